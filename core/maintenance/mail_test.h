#pragma once
#include <string>
#include <vector>

#include "core/device/com.h"

// The device's output during the mail sending test, as the test window and
// ovractl follow it: progress lines, "Result:" + number (0: sent), then the
// idle line "RING 待機中・・・".
//
// The window refuses to open without an open port (com.IsOpen()), calls
// Start 200 ms after opening, then Poll every 200 ms (the first after 500 ms)
// until a poll reports `finished`; it lists `lines` as they come and shows
// `message` in a box when finished.
struct MailTestPoll {
    std::vector<std::string> lines; // new non-empty lines, trimmed, in order (CP932)
    bool finished = false;          // the idle line came: stop polling, show `message`
    bool success = false;
    std::string message; // CP932; set when finished
};

class MailTestSession {
public:
    // Discards queued input, then writes "testmail" + CR (no reply wait).
    void Start(CCom& com);
    // One read of what is queued (at most 255 bytes), processed by Feed.
    // A closed port (the device went away) finishes the test without
    // success, with the message "Ovraが接続されていません。".
    MailTestPoll Poll(CCom& com);
    // Processes one chunk of output. After the idle line the rest of the
    // chunk is ignored: the test is over.
    MailTestPoll Feed(const std::string& chunk);

    int m_nResult = -1;    // the number of the last "Result:" line
    std::string m_strLine; // text of the current line without its end yet
};
