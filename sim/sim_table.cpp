// The device's factory table and its state file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "core/platform/codepage.h"
#include "core/platform/user_paths.h"
#include "sim/sim_device.h"

#ifndef OVRA_SIM_DATA_DIR
#define OVRA_SIM_DATA_DIR "sim/data"
#endif

std::string SimDefaultFaxPath() {
    // The installed copy beside the program, else the source tree's one: an
    // installed program must not read the build machine's sources.
    const std::string installed = platform::ProgramFolder() + "../share/ovra-sim/fax.tiff";
    if (::access(installed.c_str(), R_OK) == 0) return installed;
    return OVRA_SIM_DATA_DIR "/fax.tiff";
}

std::vector<std::string> SimFactoryTable() {
    // Slot by slot, texts in UTF-8; the slots not named stay empty.
    static const struct {
        int index;
        const char* value;
    } kFactory[] = {
        {0, "0570001234"}, // dial-up access point
        {1, "ovra0001"},
        {2, "dialup01"},
        {3, "ovra@example.jp"},   // sender address
        {4, "fax@example.jp"},    // forwarding address (1)
        {5, "fax.tif"},           // attachment name
        {6, "1"},                 // report mail on
        {7, "report@example.jp"}, // report address
        {8, "3"},                 // device-internal: redial count
        {9, "0"},
        {10, ""},
        {11, "0"},
        {12, "0"},
        {13, ""},
        {14, "1"},  // speaker on
        {15, "2"},  // rings
        {16, "0"},  // line type
        {17, "60"}, // device-internal: line idle timeout
        {18, "192.0.2.53"},
        {19, "198.51.100.53"},
        {20, "smtp.example.jp"},
        {21, "1"},
        {22, "ovra-user"},
        {23, "mailpass1"},
        {24, "Ovra"},
        {25, "1"}, // fax forwarding on
        {26, "0"},
        {27, "8"}, // report at 8:30
        {28, "30"},
        {29, "notify@example.jp"}, // notification address
        {30, "587"},
        {31, "pop.example.jp"},
        {32, "110"},
        {33, "ovra-user"},
        {34, "mailpass1"},
        {35, "1"},
        {36, "03-1234-5678"},   // FAX-ID
        {37, "サンプルネット"}, // provider
        {38, "OV2024-001234"},  // product serial number
        {39, "1"},              // report Monday to Friday
        {40, "1"},
        {41, "1"},
        {42, "1"},
        {43, "1"},
        {44, "0"},
        {45, "0"},
        {46, "fax2@example.jp"}, // forwarding address (2)
        {47, "0"},
        {48, "0"}, // FAX-ID from the fax number
        {49, ""},
        {50, "V1.3.2"},   // device-internal: firmware of the last write
        {51, "20240131"}, // device-internal: date of manufacture
        {52, "0x3F"},     // device-internal: modem options
    };
    std::vector<std::string> t(kSimItemCount);
    for (const auto& slot : kFactory) t[static_cast<std::size_t>(slot.index)] = J(slot.value);
    return t;
}

int SimTagIndex(const std::string& line) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (line.size() < 4 || line[0] != '[' || !digit(line[1]) || !digit(line[2]) || line[3] != ']') return -1;
    return (line[1] - '0') * 10 + (line[2] - '0');
}

std::string SimTag(int index) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "[%02d]", index);
    return tag;
}

namespace {

std::string Escape(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == '0' ? '\0' : c;
    }
    return out;
}

} // namespace

bool SimLoadTable(const std::string& path, std::vector<std::string>& table, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    table = SimFactoryTable();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const int index = line.size() >= 5 && line[4] == '=' ? SimTagIndex(line) : -1;
        if (index < 0 || index >= kSimItemCount) {
            if (error) *error = path + ": line " + std::to_string(lineNo) + " is not an item line";
            return false;
        }
        table[index] = Unescape(line.substr(5));
    }
    return true;
}

bool SimSaveTable(const std::string& path, const std::vector<std::string>& table, std::string* error) {
    // Written beside and renamed, so a crash never leaves half a table.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << "# ovra-sim settings table (CP932; \\\\ \\r \\n \\0 escaped)\n";
        for (int i = 0; i < kSimItemCount && i < static_cast<int>(table.size()); ++i)
            out << SimTag(i) << '=' << Escape(table[i]) << '\n';
        out.flush();
        if (!out) {
            if (error) *error = temp + ": " + std::strerror(errno);
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
