/*
 * Implements the byte-level checks of CP932 values that run before storing and applying. The
 * checks build on one another: CheckText and CheckNumber start with CheckLength, and CheckAddress
 * starts with CheckText. Each returns the first failing message. IsHalfWidth, LeadingNumber and
 * Format are the helpers they share.
 */
#include "desktop/pages/text_checks.h"

#include <cctype>
#include <cstring>

#include "core/platform/codepage.h"

namespace pages {

bool IsHalfWidth(const std::string& cp932) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        // A lead byte counts as double-byte only when a non-zero byte follows it, so a lead byte
        // as the last byte passes.
        if (platform::IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() &&
            cp932[i + 1] != '\0')
            return false;
    }
    return true;
}

bool OnlyChars(const std::string& cp932, const char* allowed) {
    if (!IsHalfWidth(cp932)) return false;
    for (char c : cp932) {
        // An embedded NUL byte fails, even if `allowed` would match it.
        if (c == '\0' || std::strchr(allowed, c) == nullptr) return false;
    }
    return true;
}

long LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // No digit after the optional sign gives -1: "", "+" and "x5" all read -1, while " -12x" reads
    // -12.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Digits past the cap are still consumed but no longer added, so value cannot overflow.
        if (value < 100000000) value = value * 10 + (text[i] - '0'); // far outside every range checked
    }
    // Every CheckNumber call shown uses a low of 0, so the -1 for "no number" and a typed "-1"
    // both fail.
    return negative ? -value : value;
}

std::string Format(const std::string& format, const std::string& label, int number) {
    // Only the two forms used by the checks: "%s...%d..." and "%s...".
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' followed by anything else, or standing last, is copied as is.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                out += label;
                ++i;
                continue;
            }
            if (format[i + 1] == 'd') {
                out += std::to_string(number);
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

CheckResult CheckLength(const std::string& value, const std::string& label, int limit, bool emptyOk) {
    // Order matters: an allowed empty value passes first, then length is checked, then a value is
    // required.
    if (value.empty() && emptyOk) return std::nullopt;
    // The length is counted in bytes. With a limit of 20, a 21-byte value gets the message showing
    // 20.
    if (static_cast<int>(value.size()) > limit) return Format(J("%sの設定文字数が%d文字を越えています。"), label, limit);
    if (value.empty()) return label + J("が設定されていません。");
    return std::nullopt;
}

CheckResult CheckText(const std::string& value, const std::string& label, int limit, bool emptyOk) {
    if (auto failed = CheckLength(value, label, limit, emptyOk)) return failed;
    if (!IsHalfWidth(value)) return label + J("は半角文字にて設定してください。");
    return std::nullopt;
}

CheckResult CheckAddress(const std::string& value, const std::string& label, int limit, bool emptyOk) {
    // Returns early so that an allowed empty address skips CheckText; a required empty one gets
    // CheckLength's message.
    if (value.empty() && emptyOk) return std::nullopt;
    if (auto failed = CheckText(value, label, limit, emptyOk)) return failed;
    // Only the presence of an '@' is checked.
    if (value.find('@') == std::string::npos) return label + J("はアドレス形式で設定してください。");
    return std::nullopt;
}

CheckResult CheckNumber(const std::string& value, const std::string& label, int limit, long low, long high) {
    // With a limit of 2, "7" passes the length check, "123" fails it, and "24" passes it but then
    // fails a 0–23 range.
    if (auto failed = CheckLength(value, label, limit, false)) return failed;
    const long number = LeadingNumber(value);
    // This format has no %d, so the 0 passed is never shown.
    if (number < low || number > high) return Format(J("%sの設定値が間違っています。"), label, 0);
    return std::nullopt;
}

CheckResult CheckWeekdays(const Table& work) {
    // One weekday set to "1" is enough.
    for (int i = 0; i < 7; ++i)
        if (work[kItemReportMonday + i] == "1") return std::nullopt;
    return J("通信レポートの曜日設定は少なくとも１つ設定してください。");
}

} // namespace pages
