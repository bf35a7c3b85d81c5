#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "device/user_interface.h"
#include "platform/clock.h"
#include "platform/serial_line.h"

// The serial port: open, configure, close, write a text, and the polled reads.
// No read ever blocks; every wait is one of the loops below, each with its own
// rule. Texts are CP932 byte strings.
class CCom {
public:
    static constexpr std::size_t kMaxWrite = 300;      // one command, item line or S-record line
    static constexpr std::size_t kLineBufferSize = 258; // ReadLineCrLf: 257 bytes and a zero
    static constexpr std::size_t kBlockSize = 1024;     // ReadBlock
    static constexpr int kLineCount = 100;              // capacity of m_lines

    CCom();
    virtual ~CCom();
    CCom(const CCom&) = delete;
    CCom& operator=(const CCom&) = delete;

    // Where ports come from, how time passes, and whom to tell. Tests install
    // a scripted port system and a virtual clock; fronts install their UI.
    void SetPortOpener(platform::PortOpener& opener) { m_opener = &opener; }
    void SetClock(platform::Clock& clock) { m_clock = &clock; }
    void SetUserInterface(IUserInterface& ui) { m_ui = &ui; }
    IUserInterface& Ui() const { return *m_ui; }
    platform::Clock& Clock() const { return *m_clock; }

    bool Open(const std::string& portName);
    bool Configure();
    void Close();
    bool IsOpen() const { return m_line != nullptr; }

    // Writes the text's bytes in one write. A text longer than kMaxWrite is
    // refused whole (nothing is sent) and gives false; so does a closed port.
    bool WriteString(const std::string& text);
    bool ReadAvailable(std::string& out);
    bool ReadChar(std::string& out);
    bool Purge();
    bool ReadUntil(std::string& out, const std::string& terminator, std::size_t maxLength, int idleBudget);
    bool ReadLines();
    // `buffer` holds at least kLineBufferSize bytes.
    bool ReadLineCrLf(char* buffer, int& length);
    // `buffer` holds at least kBlockSize bytes. Count, -1 when no byte came.
    int ReadBlock(char* buffer);

    // Why the last Open failed, and the device file the name resolved to.
    platform::OpenError LastOpenError() const { return m_lastOpenError; }
    const std::string& LastOpenPath() const { return m_lastOpenPath; }

    std::string m_lines[kLineCount];
    // Number of lines the last ReadLines stored (at most kLineCount).
    int m_lineCount = 0;

protected:
    std::unique_ptr<platform::SerialLine> m_line;  // null while no port is open
    unsigned long m_byteCount = 0;                  // bytes moved by the last read or write

private:
    platform::PortOpener* m_opener;
    platform::Clock* m_clock;
    IUserInterface* m_ui;
    platform::OpenError m_lastOpenError = platform::OpenError::None;
    std::string m_lastOpenPath;
};
