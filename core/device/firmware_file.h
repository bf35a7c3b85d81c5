#pragma once
#include <cstdint>
#include <string>

#include "core/platform/input_file.h"

// The firmware file is a Motorola S-record text file. What is sent is the
// range from the first line through the first line holding "S9"; every line
// of it goes out with a CR in one write, so it may hold at most
// kMaxFirmwareLine bytes. Nothing else in the records is examined: the device
// checks them itself.
//
// These are compiled with the transfer (device/zel_com_firmware.cpp): the
// transfer runs the same check again right before it sends, since the file
// may have changed after the menu procedure looked at it.

constexpr std::size_t kMaxFirmwareLine = 299;
// The device's flash is a few megabytes; anything far beyond is not firmware.
constexpr std::uint64_t kMaxFirmwareFileBytes = 64ull * 1024 * 1024;

struct FirmwareFileCheck {
    bool ok = false;
    int lineCount = 0;   // lines of the transfer range (N)
    std::string message; // CP932; the reason shown to the user when !ok
};

// Reads the whole range once and tells whether the device may be switched to
// download mode for it. The messages are the transfer's own: they end by
// telling the user that the update is cancelled.
FirmwareFileCheck CheckFirmwareFile(const std::string& path);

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
