/*
 * Builds the FAX-ID page as two groups, each made of its explanatory texts and then an indented
 * row. The number group has a radio button and three short edits split by dash labels. The free
 * group has a radio button and one long edit. One closing text ends the body.
 */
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
    // Both radio buttons are children of this page, so Qt's default auto-exclusivity links them
    // with the page's other radio buttons.
    m_radioNumber = new QRadioButton(this);
    m_radioFree = new QRadioButton(this);
    SetControlId(m_radioNumber, IDC_FAX_KIND_NUMBER);
    SetControlId(m_radioFree, IDC_FAX_KIND_FREE);

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    // Each kind of FAX-ID: what it is for, then its button with its fields.
    auto addKind = [&](std::initializer_list<const char*> texts, QRadioButton* radio,
                       std::initializer_list<QWidget*> fields) {
        AddTexts(body, texts);
        auto* row = new QHBoxLayout;
        // The 24-pixel left margin indents the row under its texts.
        row->setContentsMargins(24, 6, 0, 10);
        row->addWidget(radio);
        row->addSpacing(4);
        for (QWidget* field : fields) row->addWidget(field);
        // The trailing stretch keeps the fields at their own width on the left.
        row->addStretch(1);
        body->addLayout(row);
    };
    // Makes a new label on every call, because one widget can sit in only one layout slot, so each
    // dash needs its own object.
    auto dash = [this] { return new QLabel(QString::fromUtf8(TXT_LINE1_DASH), this); };
    addKind({TXT_LINE1_TEXT1, TXT_LINE1_TEXT2}, m_radioNumber, {m_editPart1, dash(), m_editPart2, dash(), m_editPart3});
    addKind({TXT_LINE1_TEXT3, TXT_LINE1_TEXT4}, m_radioFree, {m_editFree});
    AddText(body, TXT_LINE1_TEXT5);
    body->addSpacing(6);
}
