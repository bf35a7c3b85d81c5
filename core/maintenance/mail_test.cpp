#include "core/maintenance/mail_test.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/maintenance/line_text.h"
#include "core/platform/codepage.h"

namespace {

// "Result:%d": the line begins with "Result:", then an optional run of white
// space, an optional sign and at least one digit.
bool ParseResult(const std::string& line, int& result) {
    static const std::string kTag = "Result:";
    if (line.compare(0, kTag.size(), kTag) != 0) return false;
    const char* start = line.c_str() + kTag.size();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start) return false;
    // sscanf gives no defined value on overflow; keep the sign at least.
    result = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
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
        if (m_strLine.find("Result:") != std::string::npos) ParseResult(m_strLine, m_nResult);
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
