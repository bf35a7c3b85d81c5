#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// The saved system log: the 13 bytes "OvraSystemLog" and then the log bytes
// as the device sent them, every byte XORed with one key byte.
constexpr unsigned char kSystemLogKey = 0xC6;
extern const char kSystemLogHeader[14]; // "OvraSystemLog"

// "Ovra_syslog_%Y%m%d_%H%M%S.bin" for the given local time.
std::string SystemLogFileName(const std::tm& local);
// The save dialog of the output, proposing `proposedName` on the desktop.
FileDialogSpec SystemLogSaveDialog(const std::string& proposedName);

struct SystemLogResult {
    enum class Outcome {
        NoDevice,   // discovery failed (it has shown its message)
        Cancelled,  // the dialog was cancelled
        FileError,  // the file could not be created or written
        Saved,      // the device fell silent: the whole log is in the file
        Incomplete, // the device went away mid-stream, the log did not end in
                    // time, or bytes after a zero byte were left out: the file
                    // holds what came (less droppedBytes)
        Stopped,    // the user stopped it (Ctrl-C): nothing saved
    } outcome = Outcome::Cancelled;
    std::string path;
    std::uint64_t logBytes = 0;     // log bytes written after the header
    std::uint64_t droppedBytes = 0; // bytes received but not written (after a zero byte in their line)
};

// The output ends after one second of silence, and in any case after this
// long: a device that streams on without end does not hold it for ever.
constexpr std::uint64_t kSystemLogLimitMs = 10 * 60 * 1000;

// Command 32848: discovery, the default name from the com's clock, the save
// dialog, then SaveSystemLog.
// How much of the log has come, for the window over the transfer (CP932):
// "受信 12345 バイト".
std::string ReceivedText(std::uint64_t bytes);

SystemLogResult RunSystemLogOutput(CZelCom& com, IUserInterface& ui);
// Fetches the log ("logread") into `path` on the open port, with the message
// window and the closing message. The log ends after one second of silence
// (or kSystemLogLimitMs). A line is kept up to its first zero byte, as the
// old tool did; bytes so left out are counted and told.
SystemLogResult SaveSystemLog(CZelCom& com, IUserInterface& ui, const std::string& path);

// The text file the decoding writes for `logPath`: the last three characters
// of a three-character extension replaced by "txt" (abc.log -> abc.txt); a
// name without such an extension gets ".txt" added. It can equal `logPath`
// (x.txt): DecodeSystemLogFile then writes elsewhere.
std::string DecodedLogPath(const std::string& logPath);
// Where DecodeSystemLogFile writes the text of `logPath`: DecodedLogPath,
// or another name when that would be the input itself.
std::string DecodeTargetPath(const std::string& logPath);
// The open dialog of the decoding ("SystemLog.bin" on the desktop).
FileDialogSpec SystemLogOpenDialog();

struct LogDecodeResult {
    enum class Outcome { Cancelled, Failed, Decoded } outcome = Outcome::Cancelled;
    std::string textPath; // the file written
};

// Command 32851 of the console (which stops its polling around the call):
// the open dialog, then DecodeSystemLogFile.
LogDecodeResult RunLogDecoding(IUserInterface& ui);
// Decodes `logPath` into a text file beside it (DecodeTargetPath). The input
// is only read, and only when it is a regular file. When the text goes to
// another name than the usual one, the completion message tells it.
LogDecodeResult DecodeSystemLogFile(IUserInterface& ui, const std::string& logPath);
