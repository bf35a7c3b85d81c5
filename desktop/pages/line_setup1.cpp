/*
 * Runs the first line setup page, where the FAX-ID is entered either as a number in three digit
 * parts joined by hyphens or as free text. The radio buttons choose the form, and the kind item
 * holds it as "0" or "1". InitPage fills the edits from the working values. Next checks the entry
 * of the chosen kind, writes it back, and on success sets the line kind to "0".
 */
#include "desktop/pages/line_setup1.h"

#include "core/device/item_index.h"
#include "core/platform/codepage.h"
#include "desktop/pages/text_checks.h"

namespace {

// The number's parts: digits only.
pages::CheckResult CheckDigits(const std::string& value, const char* label, int limit) {
    if (auto failed = pages::CheckLength(value, J(label), limit, false)) return failed;
    if (!pages::OnlyChars(value, "0123456789")) return J(label) + J("は半角数値にて設定してください。");
    return std::nullopt;
}

// The free FAX-ID: digits, "+", "-" and blanks.
pages::CheckResult CheckFaxIdText(const std::string& value, const char* label, int limit) {
    if (auto failed = pages::CheckLength(value, J(label), limit, false)) return failed;
    if (!pages::OnlyChars(value, "0123456789+- ")) return J(label) + J("に使用できる文字は半角数字,+,-,半角スペースです。");
    return std::nullopt;
}

} // namespace

LineSetup1Logic::LineSetup1Logic(DesktopContext& ctx)
    : SetupPageLogic(ctx, SetupStep::LineBasic, IDD_LINE_SETUP1, "回線の基本設定") {}

std::vector<int> LineSetup1Logic::PageControls() const {
    return {IDC_FAX_PART1, IDC_FAX_PART2, IDC_FAX_PART3, IDC_FAX_FREE, IDC_FAX_KIND_NUMBER, IDC_FAX_KIND_FREE};
}

// Splits at the first two hyphens and leaves missing parts empty. "03-1234-5678" gives "03",
// "1234" and "5678". "03-1234" gives only "03", because without a second hyphen the middle part is
// dropped. "0312345678" goes whole into part1, and "a-b-c-d" gives a third part of "c-d".
LineSetup1Logic::FaxNumberParts LineSetup1Logic::SplitFaxNumber(const std::string& number) {
    FaxNumberParts parts;
    const std::size_t first = number.find('-');
    if (first == std::string::npos) {
        parts.part1 = number;
        return parts;
    }
    parts.part1 = number.substr(0, first);
    if (first + 1 >= number.size()) return parts;
    const std::size_t second = number.find('-', first + 1);
    if (second == std::string::npos) return parts;
    parts.part2 = number.substr(first + 1, second - first - 1);
    if (second + 1 >= number.size()) return parts;
    parts.part3 = number.substr(second + 1);
    return parts;
}

void LineSetup1Logic::InitPage(IWindowView& view) {
    // Any kind other than "1", empty included, is shown in the number form.
    if (Work(kItemFaxIdKind) == "1") {
        m_nFaxIdMode = 1;
        for (int id : {IDC_FAX_PART1, IDC_FAX_PART2, IDC_FAX_PART3}) view.SetText(id, "");
        ShowText(view, IDC_FAX_FREE, kItemFaxId);
    } else {
        m_nFaxIdMode = 0;
        const FaxNumberParts parts = SplitFaxNumber(Work(kItemFaxId));
        view.SetText(IDC_FAX_PART1, platform::Cp932ToUtf8(parts.part1));
        view.SetText(IDC_FAX_PART2, platform::Cp932ToUtf8(parts.part2));
        view.SetText(IDC_FAX_PART3, platform::Cp932ToUtf8(parts.part3));
        view.SetText(IDC_FAX_FREE, "");
    }
    view.SetChecked(IDC_FAX_KIND_NUMBER, m_nFaxIdMode == 0);
    view.SetChecked(IDC_FAX_KIND_FREE, m_nFaxIdMode == 1);
}

void LineSetup1Logic::PageCommand(IWindowView& view, int id) {
    // The radio buttons only clear the other kind's edits.
    if (id == IDC_FAX_KIND_NUMBER) view.SetText(IDC_FAX_FREE, "");
    if (id == IDC_FAX_KIND_FREE)
        for (int part : {IDC_FAX_PART1, IDC_FAX_PART2, IDC_FAX_PART3}) view.SetText(part, "");
}

bool LineSetup1Logic::Next(IWindowView& view) {
    if (!CheckStorable(view, {IDC_FAX_PART1, IDC_FAX_PART2, IDC_FAX_PART3, IDC_FAX_FREE})) return false;
    // The mode comes from the radio button as it stands now, not from what InitPage set.
    m_nFaxIdMode = view.IsChecked(IDC_FAX_KIND_FREE) ? 1 : 0;
    pages::CheckResult failed;
    if (m_nFaxIdMode == 0) {
        // The kind is switched before the checks: a failed next keeps it.
        Work(kItemFaxIdKind) = "0";
        const std::string p1 = Field(view, IDC_FAX_PART1), p2 = Field(view, IDC_FAX_PART2),
                          p3 = Field(view, IDC_FAX_PART3);
        // The && chain stops at the first failing part and keeps its message. The joined number
        // replaces the FAX-ID only when all three parts pass, so a failure leaves the old FAX-ID
        // beside the new kind.
        if (!(failed = CheckDigits(p1, "FAX番号の1つ目", 4)) && !(failed = CheckDigits(p2, "FAX番号の2つ目", 4)) &&
            !(failed = CheckDigits(p3, "FAX番号の3つ目", 4)))
            Work(kItemFaxId) = p1 + "-" + p2 + "-" + p3;
    } else {
        Work(kItemFaxIdKind) = "1";
        const std::string text = Field(view, IDC_FAX_FREE);
        if (!(failed = CheckFaxIdText(text, "FAX-ID 自由入力欄", 20))) Work(kItemFaxId) = text;
    }
    if (failed) {
        Message(*failed);
        return false;
    }
    // This is reached only when the chosen kind's check has passed.
    Work(kItemLineKind) = "0";
    return true;
}
