#pragma once
#include <fstream>
#include <string>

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

struct FirmwareFileCheck {
    bool ok = false;
    int lineCount = 0;     // lines of the transfer range (N)
    std::string message;   // CP932; the reason shown to the user when !ok
};

// Reads the whole range once and tells whether the device may be switched to
// download mode for it. The messages are the transfer's own: they end by
// telling the user that the update is cancelled.
FirmwareFileCheck CheckFirmwareFile(const std::string& path);

// Reads a text file line by line: the LF ends a line and is not part of it,
// and a CR right before it is dropped too (files written with CR LF).
class FirmwareFileReader {
public:
    explicit FirmwareFileReader(const std::string& path) : m_in(path, std::ios::binary) {}
    bool IsOpen() const { return m_in.is_open(); }
    bool Next(std::string& line)
    {
        if (!std::getline(m_in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    std::ifstream m_in;
};
