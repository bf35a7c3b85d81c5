#pragma once
#include <cstdint>
#include <string>

#include "core/platform/input_file.h"

// The firmware file is a Motorola S-record text file, checked as a whole
// before the device is switched to download mode: every line a record of a
// type the device takes (S0 header, S1/S2/S3 data, S5/S6 count, S9 end),
// its byte count and checksum right, S0 the first line and only there, an
// S5/S6 count equal to the data records before it. What is sent is the range
// from the first line through the S9 line; every line of it goes out with a
// CR in one write, so it may hold at most kMaxFirmwareLine bytes. Lines after
// the S9 record are neither checked nor sent, only counted.
//
// These are compiled with the transfer (device/zel_com_firmware.cpp): the
// transfer runs the same check again right before it sends, since the file
// may have changed after the menu procedure looked at it.

constexpr std::size_t kMaxFirmwareLine = 299;
// The device's flash is a few megabytes; anything far beyond is not firmware.
constexpr std::uint64_t kMaxFirmwareFileBytes = 64ull * 1024 * 1024;

struct FirmwareFileCheck {
    bool ok = false;
    int lineCount = 0;    // lines of the transfer range (N)
    int linesLeftOut = 0; // lines after the S9 record that are not empty
    std::string message; // CP932; the reason shown to the user when !ok
};

// Reads the whole file once and tells whether the device may be switched to
// download mode for it. The messages are the transfer's own: they end by
// telling the user that the update is cancelled; a bad record is named with
// its line ("更新ファイルエラー検出。\r\n3行目: チェックサムが合いません。...").
FirmwareFileCheck CheckFirmwareFile(const std::string& path);

// Tells that `count` lines after the S9 record are not sent (CP932).
std::string LinesLeftOutText(int count);

// What is wrong with one line as an S-record (UTF-8, for the message); empty
// when it is a sound record of a type the device takes. Where the record
// stands in the file is checked by CheckFirmwareFile.
std::string SRecordProblem(const std::string& line);

// Reads the firmware file line by line: the LF ends a line and is not part
// of it, and a CR right before it is dropped too (files written with CR LF).
// Only a regular file of at most kMaxFirmwareFileBytes is opened, and a line
// longer than kMaxFirmwareLine is never read whole.
class FirmwareFileReader {
public:
    using Result = platform::InputFile::LineResult;
    explicit FirmwareFileReader(const std::string& path) : m_open(m_in.Open(path, kMaxFirmwareFileBytes)) {}
    bool IsOpen() const { return m_open; }
    Result Next(std::string& line) { return m_in.ReadLine(line, kMaxFirmwareLine); }
    const platform::InputFile& File() const { return m_in; }

private:
    platform::InputFile m_in;
    bool m_open;
};
