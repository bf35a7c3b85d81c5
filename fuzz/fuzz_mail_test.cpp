// The mail sending test's line assembly: progress lines, "Result:" numbers
// and the idle line that ends the test, from chunks as the polling reads
// them. Compared with a byte-by-byte reading of the same chunks.
#include <cctype>

#include "core/maintenance/line_text.h"
#include "core/maintenance/mail_test.h"
#include "core/platform/codepage.h"
#include "fuzz/fuzz_device.h"

namespace {

// "Result:" at the start of the line, blanks and tabs, then decimal digits
// to the end of the line (at most nine); anything else is no result.
bool ResultOf(const std::string& line, int& result) {
    const std::string tag = "Result:";
    if (line.compare(0, tag.size(), tag) != 0) return false;
    std::size_t i = tag.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line.size() - i > 9) return false;
    long long value = 0;
    for (; i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
        value = value * 10 + (line[i] - '0');
    }
    result = static_cast<int>(value);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kIdle = J("RING 待機中");
    FuzzedDataProvider in(data, size);
    MailTestSession session;
    std::string pending;
    int result = -1;
    bool finished = false;
    while (in.remaining_bytes() > 0 && !finished) {
        std::string chunk = in.ConsumeRandomLengthString(255);
        chunk = chunk.substr(0, chunk.find('\0'));
        const MailTestPoll poll = session.Feed(chunk);

        std::vector<std::string> expected;
        bool skip = false;
        for (char c : chunk) {
            if (skip) {
                skip = false;
            } else if (c == '\r') {
                const std::string text = TrimSpace(pending);
                pending.clear();
                skip = true;
                if (text.empty()) continue;
                expected.push_back(text);
                if (text.compare(0, 7, "Result:") == 0 && !ResultOf(text, result)) result = -1;
                if (text.find(kIdle) != std::string::npos) {
                    finished = true;
                    break;
                }
            } else {
                pending += c;
            }
        }
        FUZZ_CHECK(poll.lines == expected);
        FUZZ_CHECK(poll.finished == finished);
        FUZZ_CHECK(session.m_nResult == result);
        if (finished) {
            FUZZ_CHECK(poll.success == (result == 0));
            FUZZ_CHECK(!poll.message.empty());
        } else {
            FUZZ_CHECK(session.m_strLine == pending);
        }
    }
    return 0;
}
