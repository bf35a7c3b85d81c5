#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/platform/com_names.h"
#include "core/platform/serial_line.h"
#include "core/platform/win32_common.h"

namespace platform {
namespace {

using Steady = std::chrono::steady_clock;

// The driver's queues; the largest reply (the settings dump) fits twice.
constexpr DWORD kQueueBytes = 16384;

int MsLeft(Steady::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads return at once with what is queued, however little; with
// `readWaitMs` a read that finds nothing waits up to that long for its first
// byte and returns with it at once (the system's own timed wait for input).
COMMTIMEOUTS Timeouts(int readWaitMs, int writeMs) {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = readWaitMs > 0 ? MAXDWORD : 0;
    t.ReadTotalTimeoutConstant = static_cast<DWORD>(readWaitMs > 0 ? readWaitMs : 0);
    t.WriteTotalTimeoutMultiplier = 0;
    // Zero would mean no limit at all.
    t.WriteTotalTimeoutConstant = static_cast<DWORD>(writeMs > 0 ? writeMs : 1);
    return t;
}

// How long past its own limit a read or write is waited for before it is
// cancelled: the driver ends it at the limit, this only guards against one
// that does not.
constexpr DWORD kDriverGraceMs = 500;

// One read or write on the port's overlapped handle, with its own event.
// Every call waits for the operation's end before it returns, so the buffer
// and this block never outlive it.
class PortIo {
public:
    explicit PortIo(HANDLE port) : m_port(port) {
        m_ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~PortIo() {
        if (m_ov.hEvent) CloseHandle(m_ov.hEvent);
    }
    PortIo(const PortIo&) = delete;
    PortIo& operator=(const PortIo&) = delete;

    bool Ready() const { return m_ov.hEvent != nullptr; }

    // The result of a ReadFile or WriteFile just started with Overlapped():
    // waits for its end up to `waitMs`, or until `stop` (may be null) is set,
    // and cancels it then. True when it ended without an error; `done` is
    // the count it moved either way.
    bool Finish(BOOL started, DWORD* done, DWORD waitMs, HANDLE stop) {
        *done = 0;
        if (!started && GetLastError() != ERROR_IO_PENDING) return false;
        if (!started) {
            const HANDLE events[] = {m_ov.hEvent, stop};
            const DWORD woke = WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, waitMs);
            if (woke != WAIT_OBJECT_0) CancelIoEx(m_port, &m_ov);
        }
        // After a cancel the operation still ends (cancelled, or done just
        // before it) and says what it moved.
        const BOOL ok = GetOverlappedResult(m_port, &m_ov, done, TRUE);
        return ok != FALSE;
    }

    OVERLAPPED* Overlapped() {
        ResetEvent(m_ov.hEvent);
        m_ov.Internal = m_ov.InternalHigh = 0;
        m_ov.Offset = m_ov.OffsetHigh = 0;
        return &m_ov;
    }

private:
    HANDLE m_port;
    OVERLAPPED m_ov{};
};

// The port is opened for overlapped use, so that a write the device holds
// can be cancelled at a Ctrl-C instead of running out its limit. Every read
// and write then goes through PortIo. A read of what is queued returns at
// once on Windows; Wine instead keeps it pending until a byte comes and
// takes no read limit for it, so every read is bounded here and cancelled.
class Win32Line : public SerialLine {
public:
    Win32Line(HANDLE handle, const DCB& savedState, const COMMTIMEOUTS& savedTimeouts)
        : m_handle(handle), m_savedState(savedState), m_savedTimeouts(savedTimeouts), m_io(handle) {}

    ~Win32Line() override {
        // Bytes of a write that gave up are still queued: the line is not
        // taking them, and the next opener must not see them go out. After a
        // complete write nothing is thrown away (a virtual port's far end
        // may not have read it yet).
        if (m_writeGaveUp) PurgeComm(m_handle, PURGE_TXABORT | PURGE_TXCLEAR);
        SetCommState(m_handle, &m_savedState);
        SetCommTimeouts(m_handle, &m_savedTimeouts);
        CloseHandle(m_handle);
    }

    bool Configure() override {
        if (!m_io.Ready()) return false;
        SetupComm(m_handle, kQueueBytes, kQueueBytes); // a wish the driver may ignore
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!GetCommState(m_handle, &dcb)) return false;
        dcb.BaudRate = CBR_115200;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        // Raw bytes: the fax image and the system log are binary, so no
        // software flow control, no replaced or dropped bytes, and a line
        // error does not stop the reads. Hardware flow control stays as the
        // driver has it.
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        if (!SetCommState(m_handle, &dcb)) return false;
        m_writeTimeoutMs = m_readWaitMs = -1; // set afresh on the configured port
        if (!SetTimeouts(0, 1)) return false;
        DWORD errors = 0;
        ClearCommError(m_handle, &errors, nullptr);
        return true;
    }

    long QueuedBytes() override {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(m_handle, &errors, &status)) return -1; // unplugged
        const long queued = static_cast<long>(status.cbInQue) + (m_hasPeeked ? 1 : 0);
        if (queued > 0) return queued;
        // Some drivers (and Wine on a pseudo-terminal) report an empty queue
        // for a line whose far end has gone; only a read tells. It returns at
        // once, and a byte it gets is kept for the next Read.
        char byte = 0;
        const long got = ReadQueued(&byte, 1);
        if (got <= 0) return got;
        m_peeked = byte;
        m_hasPeeked = true;
        return 1;
    }

    long Read(void* buffer, std::size_t max) override {
        if (max == 0) return 0;
        char* out = static_cast<char*>(buffer);
        std::size_t taken = 0;
        if (m_hasPeeked) {
            out[taken++] = m_peeked;
            m_hasPeeked = false;
        }
        if (taken == max) return static_cast<long>(taken);
        const long got = ReadQueued(out + taken, max - taken);
        if (got < 0) return taken > 0 ? static_cast<long>(taken) : -1;
        return static_cast<long>(taken) + got;
    }

    // The write returns once the driver has sent the bytes (or the device
    // has taken them, on a USB port), or when the limit runs out, or at a
    // Ctrl-C (the write is cancelled then); what was not sent by then is
    // not sent.
    long Write(const void* data, std::size_t size, int timeoutMs) override {
        if (size == 0) return 0;
        if (!SetTimeouts(0, timeoutMs)) return -1;
        DWORD written = 0;
        const BOOL started = WriteFile(m_handle, data, static_cast<DWORD>(size), nullptr, m_io.Overlapped());
        const DWORD waitMs = static_cast<DWORD>(m_writeTimeoutMs) + kDriverGraceMs;
        if (!m_io.Finish(started, &written, waitMs, win32::InterruptEvent())) {
            const DWORD error = GetLastError();
            // A port whose device went away mid-write is an error. One held
            // up until the limit (which some drivers report as an error) or
            // until a Ctrl-C gives up with what it sent.
            if (written == 0 && error != ERROR_TIMEOUT && error != ERROR_SEM_TIMEOUT &&
                error != ERROR_OPERATION_ABORTED)
                return -1;
            m_writeGaveUp = true;
            return static_cast<long>(written);
        }
        if (written < size) m_writeGaveUp = true;
        return static_cast<long>(written);
    }

    // A one-byte read that waits for its first byte up to the limit: the
    // thread sleeps in the driver and wakes with the byte. The byte is kept
    // for the next Read.
    bool WaitForInput(int timeoutMs) override {
        if (QueuedBytes() != 0) return true; // a byte, or the line is gone
        if (timeoutMs <= 0) return false;
        if (!SetTimeouts(timeoutMs, m_writeTimeoutMs)) {
            Sleep(static_cast<DWORD>(timeoutMs)); // a driver without the timed read: look once more after the wait
            return QueuedBytes() != 0;
        }
        char byte = 0;
        DWORD got = 0;
        const BOOL started = ReadFile(m_handle, &byte, 1, nullptr, m_io.Overlapped());
        const bool ok = m_io.Finish(started, &got, static_cast<DWORD>(timeoutMs), nullptr);
        SetTimeouts(0, m_writeTimeoutMs);
        if (got == 1) {
            m_peeked = byte;
            m_hasPeeked = true;
            return true;
        }
        // Gone (the next look at the queue says so), or nothing in time.
        return !ok && GetLastError() != ERROR_OPERATION_ABORTED;
    }

private:
    // What is queued, at most `max` bytes, at once: the count, 0 when
    // nothing is there, -1 when the line is gone.
    long ReadQueued(char* buffer, std::size_t max) {
        DWORD got = 0;
        const BOOL started = ReadFile(m_handle, buffer, static_cast<DWORD>(max), nullptr, m_io.Overlapped());
        if (m_io.Finish(started, &got, 0, nullptr) || GetLastError() == ERROR_OPERATION_ABORTED)
            return static_cast<long>(got);
        return got > 0 ? static_cast<long>(got) : -1;
    }

    // The read wait and the write limit are one setting of the port; it is
    // changed only when either differs from what is set.
    bool SetTimeouts(int readWaitMs, int writeMs) {
        if (writeMs <= 0) writeMs = 1;
        if (readWaitMs < 0) readWaitMs = 0;
        if (writeMs == m_writeTimeoutMs && readWaitMs == m_readWaitMs) return true;
        COMMTIMEOUTS t = Timeouts(readWaitMs, writeMs);
        if (!SetCommTimeouts(m_handle, &t)) return false;
        m_writeTimeoutMs = writeMs;
        m_readWaitMs = readWaitMs;
        return true;
    }

    HANDLE m_handle;
    DCB m_savedState;
    COMMTIMEOUTS m_savedTimeouts;
    PortIo m_io;
    int m_writeTimeoutMs = -1;
    int m_readWaitMs = -1;
    bool m_writeGaveUp = false;
    char m_peeked = 0;
    bool m_hasPeeked = false;
};

OpenError ErrorFromLastError(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST: return OpenError::Missing;
    // Windows says "access denied" for a port another program has open.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return OpenError::Busy;
    default: return OpenError::Other;
    }
}

class Win32Ports : public PortOpener {
public:
    // One look at a port's queue per millisecond, not per system tick.
    Win32Ports() { timeBeginPeriod(1); }
    ~Win32Ports() override { timeEndPeriod(1); }

    // A COM name, or the name of another device the system knows ("CNCA0",
    // "\\.\CNCA0"). Nothing else is opened: a file name would be opened for
    // writing, and Windows cannot tell a serial port from another device
    // before the open. After it, a device that is no serial port (it takes
    // no line settings) is closed again unwritten.
    OpenResult Open(const std::string& portName) override {
        OpenResult result;
        std::string device;
        if (int number = ComNumber(portName)) {
            result.path = ResolveComName(number);
            device = "\\\\.\\COM" + std::to_string(number);
        } else {
            const std::string prefix = "\\\\.\\";
            const std::string name =
                portName.compare(0, prefix.size(), prefix) == 0 ? portName.substr(prefix.size()) : portName;
            if (name.empty() || name.find_first_of("\\/:") != std::string::npos) {
                // A path is never opened; one that leads nowhere is missing.
                const bool there = !name.empty() &&
                                   GetFileAttributesW(win32::Utf8ToWide(portName).c_str()) != INVALID_FILE_ATTRIBUTES;
                result.error = there ? OpenError::NotTerminal : OpenError::Missing;
                return result;
            }
            if (!win32::DosDeviceTarget(name).empty()) result.path = prefix + name;
            device = prefix + name;
        }
        if (result.path.empty()) {
            result.error = OpenError::Missing;
            return result;
        }

        // Share mode 0: the port is ours alone until it is closed.
        // Overlapped: a held write can be cancelled (Win32Line).
        HANDLE handle = CreateFileW(win32::Utf8ToWide(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            result.error = ErrorFromLastError(GetLastError());
            return result;
        }
        DCB saved{};
        saved.DCBlength = sizeof saved;
        COMMTIMEOUTS savedTimeouts{};
        if (GetFileType(handle) != FILE_TYPE_CHAR || !GetCommState(handle, &saved) ||
            !GetCommTimeouts(handle, &savedTimeouts)) {
            CloseHandle(handle);
            result.error = OpenError::NotTerminal;
            return result;
        }
        result.line = std::make_unique<Win32Line>(handle, saved, savedTimeouts);
        return result;
    }

    int WaitForAnyInput(const std::vector<SerialLine*>& lines, int timeoutMs) override {
        const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
        for (;;) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Not one of ours: nothing to wait on, so it is the one to look at.
                auto* line = dynamic_cast<Win32Line*>(lines[i]);
                if (!line || line->QueuedBytes() != 0) return static_cast<int>(i);
            }
            if (MsLeft(deadline) == 0) return -1;
            Sleep(1);
        }
    }
};

} // namespace

PortOpener& SystemPorts() {
    static Win32Ports ports;
    return ports;
}

// Windows has no lock files: the unshared open is the lock.
std::unique_ptr<PortOpener> PortsWithLockFolder(const std::string&) { return std::make_unique<Win32Ports>(); }

} // namespace platform
