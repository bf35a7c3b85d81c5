#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/device/input_port.h"
#include "core/device/user_interface.h"
#include "core/platform/clock.h"
#include "core/platform/serial_line.h"

// The serial port: open, configure, close, write a text, and the polled reads.
// No read ever blocks; every wait is one of the loops below, each with its own
// rule. Texts are CP932 byte strings. A LineCollector reads it as an
// IInputPort.
class CCom : public IInputPort {
public:
    static constexpr std::size_t kMaxWrite = 300;       // one command, item line or S-record line
    static constexpr std::size_t kLineBufferSize = 258; // ReadLineCrLf: 257 bytes and a zero
    static constexpr std::size_t kBlockSize = 1024;     // ReadBlock
    static constexpr int kLineCount = 100;              // capacity of m_lines
    static constexpr int kWriteWaitMs = 5000;           // WriteString: a held line, at most

    CCom();
    ~CCom() override;
    CCom(const CCom&) = delete;
    CCom& operator=(const CCom&) = delete;

    // Where ports come from, how time passes, and whom to tell. Tests install
    // a scripted port system and a virtual clock; fronts install their UI.
    void SetPortOpener(platform::PortOpener& opener) { m_opener = &opener; }
    void SetClock(platform::Clock& clock) { m_clock = &clock; }
    void SetUserInterface(IUserInterface& ui) { m_ui = &ui; }
    IUserInterface& Ui() const { return *m_ui; }
    platform::Clock& Clock() const override { return *m_clock; }
    platform::PortOpener& Opener() const override { return *m_opener; }

    // Opens the port by COM name ("COM3") or device path. A port this object
    // still holds is closed first. False (nothing shown) when the port is
    // missing, held by another program or refused; LastOpenError tells which.
    bool Open(const std::string& portName);
    // 115200 8N1 and the read/write timeouts. When the driver refuses the
    // timeouts the user is told "タイムアウトの設定エラー" and the port is used
    // all the same. True whenever a port is open.
    bool Configure();
    void Close();
    bool IsOpen() const { return m_line != nullptr; }

    // The user has asked to stop (IUserInterface::StopRequested): from then on
    // every read finds nothing more (as from a device gone, though the port
    // stays open until closed), every write fails, and no wait lasts longer
    // than kStopCheckMs (IInputPort's) before it notices.
    bool StopRequested() const { return m_ui->StopRequested(); }

    // Every wait below lets the program's windows repaint and answer the
    // system through the user interface's message pump, between its polls
    // and at most once every kAnswerEveryMs, so a long receive never leaves
    // a window unanswered. Pause is a sleep that does the same.
    static constexpr std::uint64_t kAnswerEveryMs = 100;
    void KeepAnswering() override;
    void Pause(unsigned ms);

    // Every read and write below fails at once on a closed port. When a read
    // finds the device gone (unplugged, far end closed) it closes the port,
    // so later operations see "not connected", and reports failure.

    // Writes the text's bytes in one write. A device that holds the line
    // (busy, flow control) is waited for, up to kWriteWaitMs for the whole
    // text; only then is the write given up, with false. A text longer than
    // kMaxWrite is refused whole (nothing is sent) and gives false; so does a
    // closed port. Callers stop their operation on false: a line that did not
    // go out must not be followed by the next one.
    bool WriteString(const std::string& text, int waitMs = kWriteWaitMs);
    // What is queued, up to 255 bytes, as text up to the first zero byte.
    // False (out unchanged) when nothing is queued.
    bool ReadAvailable(std::string& out);
    // As ReadAvailable, but a zero byte is dropped alone: the bytes after it
    // are kept, line ends included.
    bool ReadQueued(std::string& out);
    // One queued byte (empty text for a zero byte); false when none is queued.
    bool ReadChar(std::string& out);
    // Discards queued input with one read of up to 2047 bytes; true when
    // anything was queued.
    bool Purge();
    // Collects bytes one by one until `terminator` has arrived; `out` is the
    // text without it (zero bytes dropped). False when the text grows past
    // maxLength (terminator included) or when idleBudget + 1 polls found
    // nothing, each after a 1 ms wait. Polls that find a byte cost nothing
    // (see LineCollector).
    bool ReadUntil(std::string& out, const std::string& terminator, std::size_t maxLength, int idleBudget);
    // Collects the settings dump: lines split at CR (the byte after each CR
    // skipped, zero bytes dropped) into m_lines until 65 lines have come. False on the 11th poll
    // that found nothing in 200 ms (counted over the whole call).
    bool ReadLines();
    // One line ending in CR LF, raw bytes, each byte awaited at most 1000 ms.
    // What is queued is fetched in one read; the bytes beyond the line stay
    // waiting input for every later read, exactly as if still queued.
    // `buffer` holds at least kLineBufferSize bytes and receives the bytes with
    // a zero after them; `length` is the count before the LF (CR included).
    // True on CR LF, or after 257 bytes without it (length 256); false on
    // silence or a vanished device (length: the bytes stored so far).
    // With a `deadline` (a tick of Clock()), no byte is awaited past it: the
    // line ends there as on silence.
    static constexpr std::uint64_t kNoDeadline = UINT64_MAX;
    bool ReadLineCrLf(char* buffer, int& length, std::uint64_t deadline = kNoDeadline);
    // Up to kBlockSize raw bytes, each awaited at most 1000 ms (and none past
    // `deadline`). `buffer` holds at least kBlockSize bytes. Returns the
    // count; -1 when no byte came or the device went away during the block.
    int ReadBlock(char* buffer, std::uint64_t deadline = kNoDeadline);

    // True once a device has gone away from an open port (unplugged, far end
    // closed) since the last ClearLineLost.
    bool LineLost() const { return m_lineLost; }
    void ClearLineLost() { m_lineLost = false; }

    // Why the last Open failed, and the device file the name resolved to.
    platform::OpenError LastOpenError() const { return m_lastOpenError; }
    const std::string& LastOpenPath() const { return m_lastOpenPath; }

    std::string m_lines[kLineCount];
    // Number of lines the last ReadLines stored (at most kLineCount).
    int m_lineCount = 0;

protected:
    // Takes over the open port of `other`, with the input it fetched ahead;
    // `other` is left closed.
    void AdoptLine(CCom& other);
    // The input-queue length; -1 when no port is open, when the user has asked
    // to stop, or when the device has gone (the port is then closed).
    long QueueLength() override;
    // Reads up to `max` queued bytes; -1 (port closed) when the device has gone.
    long ReadRaw(char* buffer, std::size_t max) override;
    platform::SerialLine* LineToWaitOn() override;
    // Waits up to timeoutMs for input without burning CPU (false when closed).
    // A stop request ends the wait (true: the next query tells).
    bool WaitForInput(int timeoutMs);
    // Waits until a byte is queued, at most 1000 ms and not past `deadline`;
    // false on timeout or gone.
    bool WaitForByte(std::uint64_t deadline);
    // The next byte for ReadLineCrLf, fetching what is queued when nothing
    // is ahead; false when nothing came or the device has gone.
    bool NextLineByte(char& c);

    std::unique_ptr<platform::SerialLine> m_line; // null while no port is open
    unsigned long m_byteCount = 0;                // bytes moved by the last read or write
    bool m_lineLost = false;

private:
    std::size_t Ahead() const { return m_ahead.size() - m_aheadPos; }
    // Up to 255 queued bytes, made a text by `toText`; false when none are queued.
    bool ReadChunk(std::string& out, std::string (*toText)(const char*, long));
    long ReadAheadFirst(char* buffer, std::size_t max);
    // Hands out `count` bytes fetched ahead (count <= Ahead()).
    void TakeAhead(char* out, std::size_t count);

    // Input fetched by the line reader beyond its line, handed out first by
    // every read; dropped with the port.
    std::vector<char> m_ahead;
    std::size_t m_aheadPos = 0;
    platform::PortOpener* m_opener;
    platform::Clock* m_clock;
    IUserInterface* m_ui;
    platform::OpenError m_lastOpenError = platform::OpenError::None;
    std::string m_lastOpenPath;
    std::uint64_t m_lastAnswer = 0; // tick of the last pump from a wait
};
