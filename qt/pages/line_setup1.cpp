#include "qt/pages/line_setup1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "desktop/window_texts.h"

CDialogLineSetup1::CDialogLineSetup1(QWidget* owner, LineSetup1Logic& logic)
    : CSetupPage(owner, logic, TXT_LINE1_TITLE) {
    m_editPart1 = MakeEdit(IDC_FAX_PART1, 6, true);
    m_editPart2 = MakeEdit(IDC_FAX_PART2, 6, true);
    m_editPart3 = MakeEdit(IDC_FAX_PART3, 6, true);
    m_editFree = MakeEdit(IDC_FAX_FREE, 24, true);
    m_radioNumber = new QRadioButton(this);
    m_radioFree = new QRadioButton(this);
    SetControlId(m_radioNumber, IDC_FAX_KIND_NUMBER);
    SetControlId(m_radioFree, IDC_FAX_KIND_FREE);

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, TXT_LINE1_TEXT1);
    AddText(body, TXT_LINE1_TEXT2);
    auto* numberRow = new QHBoxLayout;
    numberRow->setContentsMargins(24, 6, 0, 10);
    numberRow->addWidget(m_radioNumber);
    numberRow->addSpacing(4);
    numberRow->addWidget(m_editPart1);
    numberRow->addWidget(new QLabel(QString::fromUtf8(TXT_LINE1_DASH), this));
    numberRow->addWidget(m_editPart2);
    numberRow->addWidget(new QLabel(QString::fromUtf8(TXT_LINE1_DASH), this));
    numberRow->addWidget(m_editPart3);
    numberRow->addStretch(1);
    body->addLayout(numberRow);
    AddText(body, TXT_LINE1_TEXT3);
    AddText(body, TXT_LINE1_TEXT4);
    auto* freeRow = new QHBoxLayout;
    freeRow->setContentsMargins(24, 6, 0, 10);
    freeRow->addWidget(m_radioFree);
    freeRow->addSpacing(4);
    freeRow->addWidget(m_editFree);
    freeRow->addStretch(1);
    body->addLayout(freeRow);
    AddText(body, TXT_LINE1_TEXT5);
    body->addSpacing(6);
}
