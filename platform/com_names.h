#pragma once
#include <string>
#include <vector>

namespace platform {

// COMn (n = 1..99) on Linux: first an entry "COMn" in the per-user port
// folder (a link to a device file, or a device file); otherwise the machine's
// USB serial devices (/dev/ttyACM*, then /dev/ttyUSB*, in name order) take the
// lowest numbers that the folder leaves free, each device once.
// Returns the device path, or "" when the number resolves to nothing.
std::string ResolveComName(int number);

// Every number that resolves, in order, with its path.
struct ComPort { int number; std::string path; };
std::vector<ComPort> ListComPorts();

// "COM7" -> 7; 0 when the text is not a COM name of 1..99.
int ComNumber(const std::string& name);

} // namespace platform
