/*
 * Turns a COM port name into its number: the letters COM in any case, then one or two digits.
 */
#include "core/platform/com_names.h"

namespace platform {

int ComNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 5) return 0;
    for (int i = 0; i < 3; ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != "COM"[i]) return 0;
    }
    // A first digit of zero is refused, so COM0 and COM07 both give 0.
    if (name[3] == '0') return 0;
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

} // namespace platform
