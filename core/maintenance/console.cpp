#include "core/maintenance/console.h"

#include <algorithm>

#include "core/device/file_dialog_row.h"
#include "core/device/file_reason_text.h"
#include "core/maintenance/limit_text.h"
#include "core/maintenance/line_text.h"
#include "core/platform/codepage.h"
#include "core/platform/safe_file.h"

std::vector<std::string> ConsoleLineAssembler::Feed(const std::string& chunk) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::size_t cr;
    while ((cr = chunk.find('\r', pos)) != std::string::npos) {
        m_pending.append(chunk, pos, cr - pos);
        // The byte after the CR (the LF) goes with it when it came in the
        // same chunk; an LF of the next chunk is trimmed off the next line.
        pos = std::min(chunk.size(), cr + 2);
        m_pending = TrimSpace(m_pending);
        if (!m_pending.empty()) lines.push_back(m_pending);
        m_pending.clear();
    }
    m_pending.append(chunk, pos, std::string::npos);
    return lines;
}

FileDialogSpec ConsoleLogSaveDialog() {
    return FileDialogOf({FileDialogSpec::Kind::Save, "", "テキストファイル(*.txt)|*.txt|全てのファイル(*.*)|*.*||",
                         "txt", FileDialogSpec::StartFolder::Default},
                        J("ログ保存.txt"));
}

bool SaveConsoleLog(IUserInterface& ui, const std::string& path, const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += entry + "\r\n";
    platform::FileReason reason;
    // The file chosen is replaced; one that appears under a new name meanwhile is not.
    const auto existing = platform::PathExists(path) ? platform::ExistingFile::Replace : platform::ExistingFile::Keep;
    if (platform::WriteFileSafely(path, text, &reason, nullptr, existing)) return true;
    ui.Message(J("ログファイルが保存できません。\r\n") + platform::Utf8ToCp932(path) + "\r\n" + FileReasonText(reason));
    return false;
}

std::string ConsoleCommandTooLongText() {
    return LimitText("コマンドが長すぎます。(%zuバイトまで)\r\nコマンドは送信しませんでした。",
                     kMaxConsoleCommandBytes);
}

ConsoleSendStatus SendConsoleCommand(CZelCom& com, IUserInterface& ui, const std::string& command) {
    // A longer command would not fit the one write and reach the device cut
    // off, or not at all.
    if (command.size() > kMaxConsoleCommandBytes) {
        ui.Message(ConsoleCommandTooLongText());
        return ConsoleSendStatus::TooLong;
    }
    if (!com.Connect()) return ConsoleSendStatus::NotConnected;
    return com.WriteString(command + "\r") ? ConsoleSendStatus::Sent : ConsoleSendStatus::WriteFailed;
}
