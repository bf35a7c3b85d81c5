#include "core/maintenance/mail_test.h"

#include <algorithm>
#include <string>

#include "core/maintenance/line_text.h"
#include "core/platform/codepage.h"

namespace {

// "Result:" at the start of the line, blanks allowed, then the number: only
// decimal digits, to the end of the line. Nothing else is a result: a line
// cut or garbled on its way ("Result:0x", "Result:-0", "Result:1\x7f") must
// not pass for the number it starts with.
bool ParseResult(const std::string& line, int& result) {
    static const std::string kTag = "Result:";
    if (line.compare(0, kTag.size(), kTag) != 0) return false;
    const std::size_t start = line.find_first_not_of(" \t", kTag.size());
    if (start == std::string::npos) return false;
    const std::string digits = line.substr(start);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    result = std::stoi(digits);
    return true;
}

} // namespace

void MailTestSession::Start(CCom& com) {
    // Output queued before the test (an idle line left from an earlier
    // restart wait, say) would end it at the first poll.
    com.Purge();
    com.WriteString("testmail\r");
}

MailTestPoll MailTestSession::Poll(CCom& com) {
    std::string chunk;
    if (com.ReadAvailable(chunk)) return Feed(chunk);
    // A read that found the device gone has closed the port: nothing more can
    // come, so the test ends here rather than polling a dead line for ever.
    MailTestPoll poll;
    if (!com.IsOpen()) {
        poll.finished = true;
        poll.message = J("Ovraが接続されていません。");
    }
    return poll;
}

MailTestPoll MailTestSession::Feed(const std::string& chunk) {
    MailTestPoll poll;
    std::string rest = chunk;
    std::size_t cr;
    while ((cr = rest.find('\r')) != std::string::npos) {
        // The CR and the byte after it (the LF) end the line.
        m_strLine += rest.substr(0, cr);
        rest.erase(0, std::min(rest.size(), cr + 2));
        m_strLine = TrimSpace(m_strLine);
        if (m_strLine.empty()) continue;
        poll.lines.push_back(m_strLine);
        // A result line that is not a whole number counts as a failed test.
        if (m_strLine.compare(0, 7, "Result:") == 0 && !ParseResult(m_strLine, m_nResult)) m_nResult = -1;
        if (m_strLine.find(J("RING 待機中")) != std::string::npos) {
            poll.finished = true;
            poll.success = m_nResult == 0;
            poll.message = poll.success ? J("正常にメール送信が完了しました。") : J("メール送信が異常終了しました。");
            m_strLine.clear();
            return poll;
        }
        m_strLine.clear();
    }
    m_strLine += rest;
    return poll;
}
