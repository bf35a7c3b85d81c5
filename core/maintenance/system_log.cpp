#include "core/maintenance/system_log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/device/file_dialog_row.h"
#include "core/maintenance/file_reason.h"
#include "core/maintenance/line_text.h"
#include "core/maintenance/transfer_window.h"
#include "core/platform/codepage.h"
#include "core/platform/input_file.h"
#include "core/platform/safe_file.h"
#include "core/platform/user_paths.h"

const char kSystemLogHeader[14] = "OvraSystemLog";

namespace {

constexpr std::size_t kHeaderSize = 13;
constexpr std::size_t kDecodeBlock = 1024;

void Scramble(char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(bytes[i] ^ kSystemLogKey);
}

// A dot followed by exactly three characters (UTF-8 code points) at the end
// of the file name.
bool HasThreeCharExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < platform::FileNameStart(path)) return false;
    int chars = 0;
    for (std::size_t i = dot + 1; i < path.size(); ++i)
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) ++chars;
    return chars == 3;
}

// Up to `size` bytes, fewer only at the end of the file; -1 on a read error.
long ReadFull(platform::InputFile& in, char* block, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const long n = in.Read(block + got, size - got);
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::u8path(a), std::filesystem::u8path(b), ec) && !ec;
}

} // namespace

std::string SystemLogFileName(const std::tm& local) {
    char name[64];
    std::strftime(name, sizeof name, "Ovra_syslog_%Y%m%d_%H%M%S.bin", &local);
    return name;
}

FileDialogSpec SystemLogSaveDialog(const std::string& proposedName) {
    // ".txt" added to a name typed without an extension, as the old tool
    // did, though the file is binary.
    return FileDialogOf(
        {FileDialogSpec::Kind::Save, "システムログ出力の格納ファイルを指定。",
         "バイナリファイル(*.bin)|*.bin|全てのファイル(*.*)|*.*||", "txt", FileDialogSpec::StartFolder::Desktop},
        proposedName);
}

std::string ReceivedText(std::uint64_t bytes) {
    return J("受信 ") + std::to_string(bytes) + J(" バイト");
}

SystemLogResult RunSystemLogOutput(CZelCom& com, IUserInterface& ui) {
    SystemLogResult result;
    if (!com.Connect()) {
        result.outcome = SystemLogResult::Outcome::NoDevice;
        return result;
    }
    const auto path = ui.ChooseFile(SystemLogSaveDialog(SystemLogFileName(com.Clock().LocalTime())));
    if (!path) return result;
    return SaveSystemLog(com, ui, *path);
}

SystemLogResult SaveSystemLog(CZelCom& com, IUserInterface& ui, const std::string& path) {
    SystemLogResult result;
    result.path = path;
    TransferWindow window(ui);
    // The log streams into a new file beside the chosen one, which takes its
    // place only at the end: a failed save leaves an older file as it was.
    // A file chosen to be replaced is; one that appears under the name while
    // the log comes in (a second run in the same second) is not.
    const auto existing = platform::PathExists(path) ? platform::ExistingFile::Replace : platform::ExistingFile::Keep;
    platform::SafeFileWriter out;
    if (!out.Begin(path, existing)) {
        window.FailWhileOpen(WithReason("システムログ出力が保存できません", out.Reason()));
        result.outcome = SystemLogResult::Outcome::FileError;
        return result;
    }
    char header[kHeaderSize];
    std::memcpy(header, kSystemLogHeader, kHeaderSize);
    Scramble(header, kHeaderSize);
    out.Write(header, kHeaderSize);

    com.Purge();
    com.WriteString("logread\r");
    char line[CCom::kLineBufferSize];
    int length = 0;
    // A line is kept up to its first zero byte; what follows it is counted.
    auto writeLine = [&](std::size_t size) {
        std::string text = LineText(line, size);
        result.droppedBytes += size - text.size();
        Scramble(text.data(), text.size());
        out.Write(text);
        result.logBytes += text.size();
        window.Progress(ReceivedText(result.logBytes));
    };
    const std::uint64_t deadline = com.Clock().TickMs() + kSystemLogLimitMs;
    bool timedOut = false;
    for (;;) {
        length = 0;
        line[0] = '\0';
        if (com.Clock().TickMs() >= deadline) {
            timedOut = true;
            break;
        }
        if (!com.ReadLineCrLf(line, length, deadline)) {
            // A line cut by the deadline is kept with the rest, as one cut by silence.
            timedOut = com.Clock().TickMs() >= deadline;
            break;
        }
        // The bytes of the line: through the LF, or the 257 of a piece.
        writeLine(std::min(sizeof line - 1, static_cast<std::size_t>(length) + 1));
    }
    if (com.StopRequested()) {
        out.Abandon();
        window.Close();
        result.outcome = SystemLogResult::Outcome::Stopped;
        return result;
    }
    // One second of silence ends the log; a port closed under the loop means
    // the device went away. Either way keep what came: a last line without
    // CR LF is still part of the log.
    const bool gone = !com.IsOpen();
    if (length > 0) writeLine(std::min(sizeof line - 1, static_cast<std::size_t>(length)));

    if (!out.Commit()) {
        window.CloseAndTell(WithReason("システムログ出力が保存できません", out.Reason()));
        result.outcome = SystemLogResult::Outcome::FileError;
    } else if (gone || timedOut) {
        window.CloseAndTell(J(gone ? "Ovraとの通信が途中で切れたため、システムログが不完全な可能性があります。\r\n"
                                     "受信できた分を指定のフォルダに保存しました。"
                                   : "システムログが終わらないため、途中で受信を打ち切りました。\r\n"
                                     "受信できた分を指定のフォルダに保存しました。"));
        result.outcome = SystemLogResult::Outcome::Incomplete;
    } else if (result.droppedBytes > 0) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "システムログ出力が完了し、指定のフォルダに保存しましたが、"
                      "ゼロバイトを含む行があったため %llu バイトを保存できませんでした。",
                      static_cast<unsigned long long>(result.droppedBytes));
        window.CloseAndTell(J(text));
        result.outcome = SystemLogResult::Outcome::Incomplete;
    } else {
        window.CloseAndTell(J("システムログ出力が完了し、指定のフォルダに保存しました。"));
        result.outcome = SystemLogResult::Outcome::Saved;
    }
    return result;
}

std::string DecodedLogPath(const std::string& logPath) {
    if (!HasThreeCharExtension(logPath)) return logPath + ".txt";
    return logPath.substr(0, logPath.rfind('.') + 1) + "txt";
}

FileDialogSpec SystemLogOpenDialog() {
    return FileDialogOf({FileDialogSpec::Kind::Open, "", "Ovraシステムログ(*.bin)|*.bin|全てのファイル(*.*)|*.*||",
                         "bin", FileDialogSpec::StartFolder::Desktop},
                        "SystemLog.bin");
}

LogDecodeResult RunLogDecoding(IUserInterface& ui) {
    const auto path = ui.ChooseFile(SystemLogOpenDialog());
    if (!path) return {};
    return DecodeSystemLogFile(ui, *path);
}

std::string DecodeTargetPath(const std::string& logPath) {
    // Never write over the input: x.txt would become its own output.
    std::string textPath = DecodedLogPath(logPath);
    if (SameFile(textPath, logPath)) textPath = logPath + ".txt";
    if (SameFile(textPath, logPath)) textPath = logPath + "-decoded.txt";
    return textPath;
}

LogDecodeResult DecodeSystemLogFile(IUserInterface& ui, const std::string& logPath) {
    LogDecodeResult result;
    result.outcome = LogDecodeResult::Outcome::Failed;
    auto fail = [&](const std::string& message) {
        ui.Message(message);
        return result;
    };

    const std::string textPath = DecodeTargetPath(logPath);
    const bool usualName = HasThreeCharExtension(logPath) && textPath == DecodedLogPath(logPath);
    // An existing text file is replaced, as asked; one that appears while
    // the log is decoded is not.
    const auto existing =
        platform::PathExists(textPath) ? platform::ExistingFile::Replace : platform::ExistingFile::Keep;

    // Only a regular file: a pipe or a device would never end.
    platform::InputFile in;
    if (!in.Open(logPath, UINT64_MAX)) {
        const bool missing = in.GetRefusal() == platform::InputFile::Refusal::Missing;
        return fail(WithReason("システムログ読み出しができません", missing ? platform::FileReason() : in.Reason()));
    }
    char block[kDecodeBlock];
    if (ReadFull(in, block, kHeaderSize) < static_cast<long>(kHeaderSize))
        return fail(J("システムログのヘッダー読み出しができません"));
    Scramble(block, kHeaderSize);
    if (std::memcmp(block, kSystemLogHeader, kHeaderSize) != 0) return fail(J("Ovraのシステムログではありません。"));

    platform::SafeFileWriter out;
    if (!out.Begin(textPath, existing)) return fail(WithReason("システムログ出力が保存できません", out.Reason()));
    long n;
    do {
        n = ReadFull(in, block, kDecodeBlock);
        if (n < 0) return fail(WithReason("システムログ読み出しができません", in.Reason()));
        Scramble(block, static_cast<std::size_t>(n));
        out.Write(block, static_cast<std::size_t>(n));
    } while (n == static_cast<long>(kDecodeBlock));
    if (!out.Commit()) return fail(WithReason("システムログ出力が保存できません", out.Reason()));

    result.outcome = LogDecodeResult::Outcome::Decoded;
    result.textPath = textPath;
    std::string message = J("システムログの復号化が完了し、指定のフォルダに保存しました。");
    if (!usualName)
        message +=
            J("\r\n保存したファイル: ") + platform::Utf8ToCp932(textPath.substr(platform::FileNameStart(textPath)));
    ui.Message(message);
    return result;
}
