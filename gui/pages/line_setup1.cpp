/*
 * Shows the FAX-ID in one of two forms and writes it back to the working values on OK. The first
 * form is three number edits and the second is one free-text edit. OnInitDialog chooses the form
 * from the stored kind item and splits a stored number across the three edits. The radio buttons
 * only clear the other form's edits. OnOK takes the kind from the radio button of that moment,
 * checks only that form's edits, and then stores the FAX-ID, its kind and the line kind.
 */
#include "gui/pages/line_setup1.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/device/item_index.h"
#include "core/platform/codepage.h"
#include "gui/pages/text_checks.h"

CDialogLineSetup1::CDialogLineSetup1(QWidget* owner) : CSetupPage(owner, SetupStep::LineBasic, "回線の基本設定", 20) {
    m_editPart1 = MakeEdit(IDC_FAX_PART1, 6, true);
    m_editPart2 = MakeEdit(IDC_FAX_PART2, 6, true);
    m_editPart3 = MakeEdit(IDC_FAX_PART3, 6, true);
    m_editFree = MakeEdit(IDC_FAX_FREE, 24, true);
    m_radioNumber = new QRadioButton(this);
    m_radioFree = new QRadioButton(this);
    SetControlId(m_radioNumber, IDC_KIND_NUMBER);
    SetControlId(m_radioFree, IDC_KIND_FREE);
    // The group's ids 0 and 1 follow m_nFaxIdMode's numbering, but OnOK reads the mode from
    // m_radioFree itself, not from the group.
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

    // The radio buttons only clear the other kind's edits.
    connect(m_radioNumber, &QRadioButton::clicked, this, [this] { m_editFree->clear(); });
    connect(m_radioFree, &QRadioButton::clicked, this, [this] {
        m_editPart1->clear();
        m_editPart2->clear();
        m_editPart3->clear();
    });
}

// For example, "03-1234-5678" gives "03", "1234" and "5678", and "0312345678" with no "-" goes
// whole into part1. The third part takes everything after the second "-", so "1-2-3-4" gives "1",
// "2" and "3-4".
CDialogLineSetup1::FaxNumberParts CDialogLineSetup1::SplitFaxNumber(const std::string& number) {
    FaxNumberParts parts;
    const std::size_t first = number.find('-');
    if (first == std::string::npos) {
        parts.part1 = number;
        return parts;
    }
    parts.part1 = number.substr(0, first);
    // A "-" at the very end leaves the later parts empty: "03-" gives "03", "" and "".
    if (first + 1 >= number.size()) return parts;
    const std::size_t second = number.find('-', first + 1);
    if (second == std::string::npos) return parts;
    parts.part2 = number.substr(first + 1, second - first - 1);
    if (second + 1 >= number.size()) return parts;
    parts.part3 = number.substr(second + 1);
    return parts;
}

bool CDialogLineSetup1::OnInitDialog() {
    CSetupPage::OnInitDialog();
    const auto& work = frame::App().m_store.m_strWorkValue;
    // Only "1" means free text; any other value, empty included, is split as a three-part number.
    if (work[kItemFaxIdKind] == "1") {
        m_nFaxIdMode = 1;
        m_editPart1->clear();
        m_editPart2->clear();
        m_editPart3->clear();
        m_editFree->setText(Work(kItemFaxId));
    } else {
        m_nFaxIdMode = 0;
        const FaxNumberParts parts = SplitFaxNumber(work[kItemFaxId]);
        m_editPart1->setText(frame::FromCp932(parts.part1));
        m_editPart2->setText(frame::FromCp932(parts.part2));
        m_editPart3->setText(frame::FromCp932(parts.part3));
        m_editFree->clear();
    }
    (m_nFaxIdMode == 1 ? m_radioFree : m_radioNumber)->setChecked(true);
    StartPlacementTimer();
    return true;
}

// The length is compared before emptiness, so a value over the limit gets the length message. With
// a limit of 4, "12345" fails on its length.
bool CDialogLineSetup1::CheckLength(const std::string& value, const char* label, int limit) {
    if (static_cast<int>(value.size()) > limit) {
        Message(pages::Format(J("%sの設定文字数が%d文字を越えています。"), J(label), limit));
        return false;
    }
    if (value.empty()) {
        Message(J(label) + J("が設定されていません。"));
        return false;
    }
    return true;
}

bool CDialogLineSetup1::CheckDigits(const std::string& value, const char* label, int limit) {
    if (!CheckLength(value, label, limit)) return false;
    // "03a" passes the length check but fails here.
    if (!pages::OnlyChars(value, "0123456789")) {
        Message(J(label) + J("は半角数値にて設定してください。"));
        return false;
    }
    return true;
}

bool CDialogLineSetup1::CheckFaxIdText(const std::string& value, const char* label, int limit) {
    if (!CheckLength(value, label, limit)) return false;
    // "+81 3 1234 5678" (15 characters, all allowed) passes with the limit of 20.
    if (!pages::OnlyChars(value, "0123456789+- ")) {
        Message(J(label) + J("に使用できる文字は半角数字,+,-,半角スペースです。"));
        return false;
    }
    return true;
}

void CDialogLineSetup1::OnOK() {
    if (!CheckEncodable()) return;
    m_nFaxIdMode = m_radioFree->isChecked() ? 1 : 0;
    auto& work = frame::App().m_store.m_strWorkValue;
    if (m_nFaxIdMode == 0) {
        // The kind is switched before the checks: a failed next keeps it.
        work[kItemFaxIdKind] = "0";
        const std::string p1 = Bytes(m_editPart1), p2 = Bytes(m_editPart2), p3 = Bytes(m_editPart3);
        // Each part must have 1 to 4 digits. The first part that fails shows its message and stops
        // OnOK, and the later parts are not checked.
        if (!CheckDigits(p1, "FAX番号の1つ目", 4) || !CheckDigits(p2, "FAX番号の2つ目", 4) ||
            !CheckDigits(p3, "FAX番号の3つ目", 4))
            return;
        // The parts are joined as "03-1234-5678", the form that SplitFaxNumber reads back.
        work[kItemFaxId] = p1 + "-" + p2 + "-" + p3;
    } else {
        // As in the number branch, the kind is written before the check, so a rejected text still
        // leaves kind "1".
        work[kItemFaxIdKind] = "1";
        const std::string text = Bytes(m_editFree);
        if (!CheckFaxIdText(text, "FAX-ID 自由入力欄", 20)) return;
        work[kItemFaxId] = text;
    }
    // The line kind is set to "0" whichever FAX-ID form was chosen, and only when all checks
    // passed.
    work[kItemLineKind] = "0";
    EndDialog(IDOK);
}
