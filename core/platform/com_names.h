#pragma once
#include <string>
#include <vector>

namespace platform {

// COMn (n = 1..99). On Windows the system names the ports itself: COMn
// resolves when the system has a device of that name (the device it leads
// to, as QueryDosDevice tells), and opens as \\.\COMn.
//
// On Linux: first an entry "COMn" (upper case) in the per-user port
// folder (a link to a device file, or a device file); otherwise the machine's
// USB serial devices (/dev/ttyACM*, then /dev/ttyUSB*, in name order) take the
// lowest numbers that the folder leaves free, each device once.
// Returns the device path, or "" when the number resolves to nothing.
//
// An entry in the folder keeps its number even when it leads nowhere (a
// dangling link: its device is unplugged); that number then resolves to
// nothing, so the other devices do not shift around. A device that a folder
// entry already names gets no second number.
std::string ResolveComName(int number);

// Every number that resolves, in order, with its path.
struct ComPort {
    int number;
    std::string path;
};
std::vector<ComPort> ListComPorts();

// Linux: the port folder's entry COMn, or the folder itself, when it is
// another user's: the entry keeps its
// number but is not followed, so ResolveComName gives "" for it. "" when
// there is no such entry (and on Windows).
std::string OthersPortEntry(int number);
std::string OthersPortEntry(int number, const std::string& folder);

// "COM7" -> 7; 0 when the text is not a COM name of 1..99. Letters in any
// case, as on the old platform ("com7"); no leading zeros, blanks or colon.
int ComNumber(const std::string& name);

// Linux only (the port folder and the USB devices below): the same rule over
// a given port folder and a given list of USB serial device paths (in any
// order: they are sorted as the machine's would be).
std::string ResolveComName(int number, const std::string& folder, const std::vector<std::string>& devices);
std::vector<ComPort> ListComPorts(const std::string& folder, const std::vector<std::string>& devices);

// The machine's USB serial devices: /dev/ttyACM*, then /dev/ttyUSB*, each
// group in natural name order (ttyACM2 before ttyACM10).
std::vector<std::string> UsbSerialDevices();

} // namespace platform
