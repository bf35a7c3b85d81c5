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

class Win32Line : public SerialLine {
public:
    Win32Line(HANDLE handle, const DCB& savedState, const COMMTIMEOUTS& savedTimeouts)
        : m_handle(handle), m_savedState(savedState), m_savedTimeouts(savedTimeouts) {}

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
        DWORD got = 0;
        if (!ReadFile(m_handle, &byte, 1, &got, nullptr)) return -1;
        if (got == 0) return 0;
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
        DWORD got = 0;
        if (taken < max && !ReadFile(m_handle, out + taken, static_cast<DWORD>(max - taken), &got, nullptr)) {
            return taken > 0 ? static_cast<long>(taken) : -1;
        }
        return static_cast<long>(taken + got);
    }

    // The write returns once the driver has sent the bytes (or the device
    // has taken them, on a USB port), or when the limit runs out; what was
    // not sent by then is not sent.
    long Write(const void* data, std::size_t size, int timeoutMs) override {
        if (size == 0) return 0;
        if (!SetTimeouts(0, timeoutMs)) return -1;
        DWORD written = 0;
        const BOOL ok = WriteFile(m_handle, data, static_cast<DWORD>(size), &written, nullptr);
        if (!ok && written == 0) {
            // A port whose device went away mid-write, or one held up until
            // the limit by a driver that reports it as an error.
            if (GetLastError() == ERROR_TIMEOUT || GetLastError() == ERROR_SEM_TIMEOUT) {
                m_writeGaveUp = true;
                return 0;
            }
            return -1;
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
        const BOOL ok = ReadFile(m_handle, &byte, 1, &got, nullptr);
        SetTimeouts(0, m_writeTimeoutMs);
        if (!ok) return true; // gone: the next look at the queue says so
        if (got == 0) return false;
        m_peeked = byte;
        m_hasPeeked = true;
        return true;
    }

private:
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
        HANDLE handle = CreateFileW(win32::Utf8ToWide(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
