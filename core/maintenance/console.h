#pragma once
#include <string>
#include <vector>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// The maintenance console's core: the line assembly of its polling tick, the
// log save and the sending of a typed command. The window adds the time stamp
// ("%H:%M:%S " of the tick's local time) before each completed entry and
// keeps the entries as CP932 bytes.

class ConsoleLineAssembler {
public:
    // One chunk as read by CCom::ReadAvailable. Returns the lines it
    // completed (trimmed, empty ones dropped); text after the last CR stays
    // pending for the next chunk.
    std::vector<std::string> Feed(const std::string& chunk);
    const std::string& Pending() const { return m_pending; }
    void Clear() { m_pending.clear(); }

private:
    std::string m_pending;
};

// The save dialog of the "ログ保存" button.
FileDialogSpec ConsoleLogSaveDialog();

// Writes the entries, each followed by CR LF, in place of the file (with the
// safe writer: a new file is private to the user). On failure shows the
// reason and returns false; an existing file is then as it was.
bool SaveConsoleLog(IUserInterface& ui, const std::string& path, const std::vector<std::string>& entries);

enum class ConsoleSendStatus {
    Sent,         // written; the answer comes in through the polling
    TooLong,      // refused with a message, nothing sent (keep polling)
    NotConnected, // discovery failed and showed its message (polling stays off)
    WriteFailed,  // the write failed: stop polling
};

// The longest command a console line can carry (it goes out with its CR in
// one write).
constexpr std::size_t kMaxConsoleCommandBytes = CCom::kMaxWrite - 1;
// What the user is told of a longer one (CP932).
std::string ConsoleCommandTooLongText();

// Button "コマンド送信": discovery, then `command` (CP932) + CR in one write.
ConsoleSendStatus SendConsoleCommand(CZelCom& com, IUserInterface& ui, const std::string& command);
