#include <windows.h>

#include <string>
#include <vector>

#include "core/platform/com_names.h"

namespace platform {
namespace {

constexpr int kMaxCom = 99;

// The device the system maps a DOS name to ("\Device\Serial0", or under
// Wine the Unix device); "" when it has no such name.
std::string DosDeviceTarget(const std::string& name) {
    std::vector<char> target(1024);
    for (;;) {
        const DWORD n = QueryDosDeviceA(name.c_str(), target.data(), static_cast<DWORD>(target.size()));
        if (n != 0) return std::string(target.data()); // the first of the list
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || target.size() >= 65536) return "";
        target.resize(target.size() * 2);
    }
}

} // namespace

std::string ResolveComName(int number) {
    if (number < 1 || number > kMaxCom) return "";
    return DosDeviceTarget("COM" + std::to_string(number));
}

std::vector<ComPort> ListComPorts() {
    std::vector<ComPort> ports;
    for (int n = 1; n <= kMaxCom; ++n) {
        std::string path = ResolveComName(n);
        if (!path.empty()) ports.push_back({n, path});
    }
    return ports;
}

} // namespace platform
