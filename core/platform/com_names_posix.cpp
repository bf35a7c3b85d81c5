#include "core/platform/com_names.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdlib>
#include <set>

#include "core/platform/user_paths.h"

namespace platform {
namespace {

constexpr int kMaxCom = 99;

std::string Canonical(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    return out;
}

struct FolderEntry {
    bool exists = false; // the folder claims the number
    std::string device;  // what it leads to; "" for a dangling link or a non-device
    std::string others;  // the entry, or the folder, when another user's: not followed
};

// A folder of another user (root run with another user's XDG_CONFIG_HOME)
// could lead the program anywhere; so could a link to one.
bool IsOthersFolder(const std::string& folder) {
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0 && st.st_uid != geteuid()) return true;
    return stat(folder.c_str(), &st) == 0 && st.st_uid != geteuid();
}

FolderEntry LookUp(const std::string& folder, int number) {
    FolderEntry entry;
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += "COM" + std::to_string(number);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return entry;
    entry.exists = true;
    // The number stays claimed, so the other devices do not shift around.
    if (st.st_uid != geteuid()) {
        entry.others = path;
        return entry;
    }
    if (IsOthersFolder(folder)) {
        entry.others = folder;
        return entry;
    }
    if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) entry.device = Canonical(path);
    return entry;
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Group(const std::string& path) {
    std::string base = BaseName(path);
    if (base.compare(0, 6, "ttyACM") == 0) return 0;
    if (base.compare(0, 6, "ttyUSB") == 0) return 1;
    return 2;
}

// Name order with runs of digits compared as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        bool da = a[i] >= '0' && a[i] <= '9';
        bool db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
            while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
            std::size_t si = a.find_first_not_of('0', i), sj = b.find_first_not_of('0', j);
            if (si > ei) si = ei;
            if (sj > ej) sj = ej;
            if (ei - si != ej - sj) return ei - si < ej - sj;
            int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0) return c < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

bool DeviceLess(const std::string& a, const std::string& b) {
    int ga = Group(a), gb = Group(b);
    if (ga != gb) return ga < gb;
    std::string na = BaseName(a), nb = BaseName(b);
    if (na != nb) return NaturalLess(na, nb);
    return a < b;
}

// Path per number (index 1..99); "" where the number resolves to nothing.
std::array<std::string, kMaxCom + 1> Assign(const std::string& folder, const std::vector<std::string>& devices) {
    std::array<std::string, kMaxCom + 1> paths;
    std::array<bool, kMaxCom + 1> taken{};
    std::set<std::string> named;
    for (int n = 1; n <= kMaxCom; ++n) {
        FolderEntry entry = LookUp(folder, n);
        taken[n] = entry.exists;
        paths[n] = entry.device;
        if (!entry.device.empty()) named.insert(entry.device);
    }
    std::vector<std::string> sorted = devices;
    std::sort(sorted.begin(), sorted.end(), DeviceLess);
    int next = 1;
    for (const std::string& device : sorted) {
        std::string key = Canonical(device);
        if (!named.insert(key).second) continue;
        while (next <= kMaxCom && taken[next]) ++next;
        if (next > kMaxCom) break;
        paths[next] = device;
        taken[next] = true;
    }
    return paths;
}

} // namespace

std::vector<std::string> UsbSerialDevices() {
    std::vector<std::string> found;
    for (const char* pattern : {"/dev/ttyACM*", "/dev/ttyUSB*"}) {
        glob_t g{};
        if (glob(pattern, 0, nullptr, &g) == 0) {
            for (std::size_t i = 0; i < g.gl_pathc; ++i) {
                struct stat st {};
                if (stat(g.gl_pathv[i], &st) == 0 && S_ISCHR(st.st_mode)) found.push_back(g.gl_pathv[i]);
            }
        }
        globfree(&g);
    }
    std::sort(found.begin(), found.end(), DeviceLess);
    return found;
}

std::string ResolveComName(int number, const std::string& folder, const std::vector<std::string>& devices) {
    if (number < 1 || number > kMaxCom) return "";
    return Assign(folder, devices)[number];
}

std::vector<ComPort> ListComPorts(const std::string& folder, const std::vector<std::string>& devices) {
    std::vector<ComPort> ports;
    auto paths = Assign(folder, devices);
    for (int n = 1; n <= kMaxCom; ++n) {
        if (!paths[n].empty()) ports.push_back({n, paths[n]});
    }
    return ports;
}

std::string ResolveComName(int number) {
    if (number < 1 || number > kMaxCom) return "";
    // Discovery asks for all 99 numbers in turn: an entry of the folder
    // answers without a look at /dev.
    const std::string folder = PortFolder();
    FolderEntry entry = LookUp(folder, number);
    // An entry whose device is not there (a link to a USB adapter that is
    // unplugged) resolves to where it leads, so that the open can say the
    // named port is missing rather than that no such name exists.
    const std::string link = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "COM" + std::to_string(number);
    struct stat st {};
    if (entry.exists && entry.device.empty() && stat(link.c_str(), &st) != 0 && errno == ENOENT) {
        char target[512];
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) return {};
        const std::string to(target, static_cast<std::size_t>(n));
        return to[0] == '/' ? to : link.substr(0, link.rfind('/') + 1) + to;
    }
    if (entry.exists) return entry.device;
    return ResolveComName(number, folder, UsbSerialDevices());
}

std::vector<ComPort> ListComPorts() { return ListComPorts(PortFolder(), UsbSerialDevices()); }

std::string OthersPortEntry(int number, const std::string& folder) {
    if (number < 1 || number > kMaxCom) return "";
    return LookUp(folder, number).others;
}

std::string OthersPortEntry(int number) { return OthersPortEntry(number, PortFolder()); }

} // namespace platform
