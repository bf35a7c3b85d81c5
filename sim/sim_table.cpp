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
    std::vector<std::string> t(kSimItemCount);
    t[0] = "0570001234"; // dial-up access point
    t[1] = "ovra0001";
    t[2] = "dialup01";
    t[3] = "ovra@example.jp";   // sender address
    t[4] = "fax@example.jp";    // forwarding address (1)
    t[5] = "fax.tif";           // attachment name
    t[6] = "1";                 // report mail on
    t[7] = "report@example.jp"; // report address
    t[8] = "3";                 // device-internal: redial count
    t[9] = "0";
    t[10] = "";
    t[11] = "0";
    t[12] = "0";
    t[13] = "";
    t[14] = "1";  // speaker on
    t[15] = "2";  // rings
    t[16] = "0";  // line type
    t[17] = "60"; // device-internal: line idle timeout
    t[18] = "192.0.2.53";
    t[19] = "198.51.100.53";
    t[20] = "smtp.example.jp";
    t[21] = "1";
    t[22] = "ovra-user";
    t[23] = "mailpass1";
    t[24] = "Ovra";
    t[25] = "1"; // fax forwarding on
    t[26] = "0";
    t[27] = "8"; // report at 8:30
    t[28] = "30";
    t[29] = "notify@example.jp"; // notification address
    t[30] = "587";
    t[31] = "pop.example.jp";
    t[32] = "110";
    t[33] = "ovra-user";
    t[34] = "mailpass1";
    t[35] = "1";
    t[36] = "03-1234-5678";                    // FAX-ID
    t[37] = J("サンプルネット");               // provider
    t[38] = "OV2024-001234";                   // product serial number
    for (int i = 39; i <= 43; ++i) t[i] = "1"; // report Monday to Friday
    t[44] = "0";
    t[45] = "0";
    t[46] = "fax2@example.jp"; // forwarding address (2)
    t[47] = "0";
    t[48] = "0"; // FAX-ID from the fax number
    t[49] = "";
    t[50] = "V1.3.2";   // device-internal: firmware of the last write
    t[51] = "20240131"; // device-internal: date of manufacture
    t[52] = "0x3F";     // device-internal: modem options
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
