#pragma once
#include <string>

// A firmware file that passes every check of the transfer: S0, `dataRecords`
// data records, S9, each line ended by CR LF (250 lines with the default).
inline std::string FirmwareFileText(int dataRecords = 248) {
    std::string text = "S00F000068656C6C6F202020202000003C\r\n";
    for (int i = 0; i < dataRecords; ++i) text += "S1130000285F245F2212226A000424290008237C2A\r\n";
    return text + "S9030000FC\r\n";
}
