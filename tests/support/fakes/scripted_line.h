#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/serial_line.h"
#include "tests/support/fakes/virtual_clock.h"

// How the bytes of one arrival are spread out: `chunk` bytes every `gapMs`
// milliseconds (chunk 0: all at once).
struct LinePace {
    std::size_t chunk = 0;
    unsigned gapMs = 0;
};

// A serial line whose far end is a script, running on a VirtualClock.
//
// Bytes arrive at virtual times the test chooses; until the clock reaches
// that time they are not queued. Everything written is recorded. The line can
// be unplugged at a given time, after which the queue query and reads give -1
// and WaitForInput returns at once, as a real unplugged port does.
//
//   VirtualClock clock;
//   ScriptedLine line(clock);
//   line.Reply("OK\r\n");                 // queued right after the next write
//   line.Reply("ZEL\r\n", 30);            // ... after the write after that, 30 ms later
//   line.At(500, "RING\r\n");             // at virtual time 500 ms
//   line.After(100, big, {16, 5});        // from now + 100 ms, 16 bytes every 5 ms
//   line.Device([](const std::string& cmd) { return cmd == "?" ? "ZEL\r\n" : ""; });
//   line.UnplugAt(2000);
//   ... line.Written() == "rdsetup\r"
//
// ScriptedPorts hands such lines out by name to code that opens ports
// (CCom::Open). The line itself stays owned by the test, so the test can keep
// scripting it and can see whether the code under test still holds it open.
class ScriptedLine : public platform::SerialLine {
public:
    using Pace = LinePace;
    // A tiny device: given one line the PC wrote (without its CR), the bytes
    // it answers with (may be empty).
    using DeviceFn = std::function<std::string(const std::string& line)>;

    explicit ScriptedLine(VirtualClock& clock) : m_clock(clock) {}

    // --- the script ---
    // `bytes` become queued at virtual time `t`.
    void At(std::uint64_t t, const std::string& bytes, Pace pace = {});
    // `bytes` become queued `delayMs` from now.
    void After(std::uint64_t delayMs, const std::string& bytes, Pace pace = {}) {
        At(m_clock.Now() + delayMs, bytes, pace);
    }
    // Answers, in order, one per write: the n-th Reply is queued `delayMs`
    // after the n-th write that follows (an empty text: that write gets none).
    void Reply(const std::string& bytes, unsigned delayMs = 0, Pace pace = {});
    // Every line written (the bytes up to each CR; a write may hold several
    // lines or part of one) goes to `fn`; its answer is queued `delayMs`
    // later. Replies set with Reply() are used first.
    void Device(DeviceFn fn, unsigned delayMs = 0) {
        m_device = std::move(fn);
        m_deviceDelay = delayMs;
    }
    // The device installed now (a test wraps it to act at a given line).
    const DeviceFn& CurrentDevice() const { return m_device; }
    // From virtual time `t` on the device is gone.
    void UnplugAt(std::uint64_t t) { m_unplugAt = t; }
    void Unplug() { m_unplugAt = m_clock.Now(); }
    // Unplugs right after the n-th write from now (1: the next one).
    void UnplugAfterWrites(int n) { m_unplugAfterWrites = m_writes.size() + static_cast<std::size_t>(n); }
    // Right after the n-th write from now the device holds the line (busy,
    // flow control) for `ms` (kForever: never lets go). A write meanwhile
    // waits, moving the clock, until the hold ends or its limit runs out; a
    // write the line did not take is not recorded, only counted (heldWrites).
    static constexpr std::uint64_t kForever = UINT64_MAX;
    void HoldAfterWrites(int n, std::uint64_t ms) {
        m_holdAfterWrites = m_writes.size() + static_cast<std::size_t>(n);
        m_holdMs = ms;
    }
    // The device holds the line from now on for `ms` (kForever: never lets go).
    void HoldFor(std::uint64_t ms) { m_holdUntil = ms == kForever ? kForever : m_clock.Now() + ms; }
    // What Configure reports (false: the driver refused the timeouts).
    bool configureResult = true;
    // Writes fail (-1) while this is set; they are still recorded as attempts.
    bool failWrites = false;

    // --- what happened ---
    std::string Written() const;                                        // every byte written, in order
    const std::vector<std::string>& Writes() const { return m_writes; } // one entry per write
    void ClearWritten() { m_writes.clear(); }
    std::size_t Queued() const;  // bytes queued now (arrived, not read)
    std::size_t Pending() const; // bytes scripted but not yet arrived
    bool Unplugged() const { return m_clock.Now() >= m_unplugAt; }
    // A wait would end now: a byte is queued or the device is gone.
    bool InputReady() const { return Unplugged() || Queued() > 0; }
    // When the next byte arrives or the device goes; UINT64_MAX when never.
    std::uint64_t NextEvent() const;
    int configureCalls = 0;
    long readCalls = 0;
    long queueQueries = 0;
    long waitCalls = 0;
    int heldWrites = 0;

    // --- held by a port opener (ScriptedPorts) ---
    bool IsOpen() const { return m_open; }
    int OpenCount() const { return m_openCount; }

    // --- platform::SerialLine ---
    bool Configure() override;
    long QueuedBytes() override;
    long Read(void* buffer, std::size_t max) override;
    long Write(const void* data, std::size_t size, int timeoutMs) override;
    bool WaitForInput(int timeoutMs) override;

    VirtualClock& Clock() const { return m_clock; }

private:
    friend class ScriptedPortsAccess;
    void Arrive() const; // moves what is due into the queue
    void Schedule(std::uint64_t t, const std::string& bytes, Pace pace);

    VirtualClock& m_clock;
    mutable std::multimap<std::uint64_t, std::string> m_arrivals;
    mutable std::string m_queue;
    std::vector<std::string> m_writes;
    struct PendingReply {
        std::string bytes;
        unsigned delayMs;
        Pace pace;
    };
    std::vector<PendingReply> m_replies;
    std::size_t m_nextReply = 0;
    DeviceFn m_device;
    unsigned m_deviceDelay = 0;
    std::string m_partialLine;
    std::uint64_t m_unplugAt = UINT64_MAX;
    std::size_t m_unplugAfterWrites = SIZE_MAX;
    std::size_t m_holdAfterWrites = SIZE_MAX;
    std::uint64_t m_holdMs = 0;
    std::uint64_t m_holdUntil = 0;
    bool m_open = false;
    int m_openCount = 0;
};

// A port system of scripted lines: COM names (and device paths) mapped to
// ScriptedLines or to open errors. Names it does not know are Missing.
//
//   ScriptedPorts ports;
//   ports.Add("COM7", line, "/dev/ttyACM0");     // openable as COM7 or by path
//   ports.Refuse("COM3", platform::OpenError::PermissionDenied, "/dev/ttyUSB0");
//   com.SetPortOpener(ports);
//
// A line already held open is Busy for a second opener, as on a real port.
// WaitForAnyInput moves the (shared) virtual clock on to the first arrival
// or unplug on any of the lines, or by the timeout.
class ScriptedPorts : public platform::PortOpener {
public:
    void Add(const std::string& name, ScriptedLine& line, const std::string& path = {});
    void Refuse(const std::string& name, platform::OpenError error, const std::string& path = {});
    platform::OpenResult Open(const std::string& portName) override;
    int WaitForAnyInput(const std::vector<platform::SerialLine*>& lines, int timeoutMs) override;

    // Every name asked for, in order.
    std::vector<std::string> requested;
    // Number of WaitForAnyInput calls.
    long anyWaitCalls = 0;

private:
    struct Entry {
        ScriptedLine* line = nullptr;
        platform::OpenError error = platform::OpenError::None;
        std::string path;
    };
    std::map<std::string, Entry> m_entries;
};
