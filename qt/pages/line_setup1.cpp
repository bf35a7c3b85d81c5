#include "qt/pages/line_setup1.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>


CDialogLineSetup1::CDialogLineSetup1(QWidget* owner, LineSetup1Logic& logic)
    : CSetupPage(owner, logic, "回線の基本設定", 20) {
    m_editPart1 = MakeEdit(IDC_FAX_PART1, 6, true);
    m_editPart2 = MakeEdit(IDC_FAX_PART2, 6, true);
    m_editPart3 = MakeEdit(IDC_FAX_PART3, 6, true);
    m_editFree = MakeEdit(IDC_FAX_FREE, 24, true);
    m_radioNumber = new QRadioButton(this);
    m_radioFree = new QRadioButton(this);
    SetControlId(m_radioNumber, IDC_FAX_KIND_NUMBER);
    SetControlId(m_radioFree, IDC_FAX_KIND_FREE);
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->addButton(m_radioNumber, 0);
    m_modeGroup->addButton(m_radioFree, 1);

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, "Ovraをご使用される回線のＦＡＸ番号を市外局番から入力してください。");
    AddText(body, "入力内容はＦＡＸ－ＩＤとして使用します。");
    auto* numberRow = new QHBoxLayout;
    numberRow->setContentsMargins(24, 6, 0, 10);
    numberRow->addWidget(m_radioNumber);
    numberRow->addSpacing(4);
    numberRow->addWidget(m_editPart1);
    numberRow->addWidget(new QLabel(QString::fromUtf8("－"), this));
    numberRow->addWidget(m_editPart2);
    numberRow->addWidget(new QLabel(QString::fromUtf8("－"), this));
    numberRow->addWidget(m_editPart3);
    numberRow->addStretch(1);
    body->addLayout(numberRow);
    AddText(body,
            "海外からのＦＡＸ受信があって国番号を付けたい場合や、ハイフンではなくスペースで区切りたい場合などは、");
    AddText(body, "こちらに自由入力してください。半角２０文字まで。");
    auto* freeRow = new QHBoxLayout;
    freeRow->setContentsMargins(24, 6, 0, 10);
    freeRow->addWidget(m_radioFree);
    freeRow->addSpacing(4);
    freeRow->addWidget(m_editFree);
    freeRow->addStretch(1);
    body->addLayout(freeRow);
    AddText(body, "ＦＡＸ－ＩＤについて詳しくお知りになりたい場合は、OvraオフィシャルサイトのFAQをご参照ください。");
    body->addSpacing(6);

}
