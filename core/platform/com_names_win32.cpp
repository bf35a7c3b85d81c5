/*
 * On Windows, each number from 1 to 99 resolves through the system's DOS device names. Listing
 * asks for every number in turn and keeps those that lead somewhere.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "core/platform/com_names.h"
#include "core/platform/win32_common.h"

namespace platform {
namespace {

constexpr int kMaxCom = 99;

} // namespace

std::string ResolveComName(int number) {
    if (number < 1 || number > kMaxCom) return "";
    return win32::DosDeviceTarget("COM" + std::to_string(number));
}

// No per-user port folder exists here, so no entry can belong to another user.
std::string OthersPortEntry(int) { return ""; }

std::vector<ComPort> ListComPorts() {
    std::vector<ComPort> ports;
    for (int n = 1; n <= kMaxCom; ++n) {
        std::string path = ResolveComName(n);
        if (!path.empty()) ports.push_back({n, path});
    }
    return ports;
}

} // namespace platform
