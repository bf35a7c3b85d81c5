#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One open serial line. Every call returns at once except WaitForInput and
// Write, whose limits are stated below.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    // 115200 baud, 8 data bits, no parity, one stop bit, raw bytes both ways;
    // hardware flow control and the modem lines stay as the driver has them.
    // Software flow control (XON/XOFF) is switched off: the fax image and the
    // system log are binary and would lose those bytes. False when the driver
    // refuses the settings (the old SetCommTimeouts failure).
    virtual bool Configure() = 0;

    // Number of bytes waiting in the input queue; -1 when the device is gone
    // (unplugged, far end closed). This is the only readiness test.
    virtual long QueuedBytes() = 0;

    // Reads at most `max` bytes that are already queued; never blocks.
    // Returns the count (0 when nothing was there), -1 on error.
    virtual long Read(void* buffer, std::size_t max) = 0;

    // Writes all bytes, waiting up to `timeoutMs` for a device that holds the
    // line (busy, flow control) to take them; returns the count it took (0:
    // none within the limit) or -1 when the device is gone. A finished write
    // means the bytes have left the PC (or reached the driver's line buffer
    // on a pseudo-terminal), as on the old platform. A caught Ctrl-C (and on
    // Linux SIGTERM or SIGHUP; terminal.h) ends the wait within 200 ms, with
    // the count taken so far.
    virtual long Write(const void* data, std::size_t size, int timeoutMs) = 0;

    // Waits up to `timeoutMs` for input (or hang-up) without burning CPU.
    // True when a byte is queued or the line has gone away; false on timeout.
    virtual bool WaitForInput(int timeoutMs) = 0;
};

// Why a port was not opened. Busy: another program holds it (its lock, or a
// lock file of the kind serial programs leave). NotTerminal: the name leads
// to something that is not a serial port or terminal, which is never opened
// for writing.
enum class OpenError { None, Missing, Busy, PermissionDenied, NotTerminal, OthersEntry, Other };

struct OpenResult {
    std::unique_ptr<SerialLine> line; // null on failure
    OpenError error = OpenError::None;
    std::string path; // the device file the COM name resolved to (OthersEntry: the entry not followed)
};

// Opens ports by COM name ("COM3", see com_names.h) or by device path
// ("/dev/ttyACM0"); a bare name ("ttyUSB0") is looked for in /dev. A COM name
// that resolves to nothing fails at once with Missing. The line is held
// exclusively (flock) until it is destroyed, which also restores the line
// settings found at open. While open the terminal is also in exclusive mode
// (TIOCEXCL), so that programs that ignore the lock cannot open it either.
class PortOpener {
public:
    virtual ~PortOpener() = default;
    virtual OpenResult Open(const std::string& portName) = 0;

    // WaitForInput over several lines, all opened here: waits up to
    // `timeoutMs` without burning CPU until one of them has a byte queued or
    // has gone away. Returns the lowest index of such a line, -1 on timeout.
    virtual int WaitForAnyInput(const std::vector<SerialLine*>& lines, int timeoutMs) = 0;
};

// Opens real serial devices (termios, exclusive via flock), leaving alone
// those that the system's lock files (LCK..name with a live process id) say
// another program uses.
PortOpener& SystemPorts();
// The same with the lock files looked for in `lockFolder`.
std::unique_ptr<PortOpener> PortsWithLockFolder(const std::string& lockFolder);

} // namespace platform
