// The firmware file check and the transfer of the checked range. The check
// agrees with a plain reading of the file (LF-ended lines, a CR before the LF
// dropped): every line up to the first S9 record a sound S-record of a type
// the device takes (count and checksum right), S0 the first line and only
// there, an S5/S6 count equal to the data records before it, no line longer
// than kMaxFirmwareLine; the lines after the S9 record, whatever they hold,
// only counted (those not empty). A transfer to a device that answers as it
// should sends every line of the range whole, in order, each with its CR,
// and nothing else.
#include <vector>

#include "core/device/firmware_file.h"
#include "fuzz/fuzz_device.h"

namespace {

std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A sound record of type S0, S1, S2, S3, S5, S6 or S9.
bool SoundRecord(const std::string& line) {
    static const int kAddress[10] = {2, 2, 3, 4, 0, 2, 3, 0, 0, 2};
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9') return false;
    const int address = kAddress[line[1] - '0'];
    if (address == 0 || line.size() % 2 != 0) return false;
    int sum = 0;
    std::vector<int> bytes;
    for (std::size_t i = 2; i < line.size(); i += 2) {
        const int hi = Hex(line[i]), lo = Hex(line[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(hi * 16 + lo);
    }
    if (bytes[0] != static_cast<int>(bytes.size()) - 1 || bytes[0] < address + 1) return false;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
    return bytes.back() == (0xFF & ~sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool transfer = in.ConsumeBool();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const std::string path = FuzzScratchPath("ovrafirm.mot");
    WriteWholeFile(path, bytes);

    const FirmwareFileCheck check = CheckFirmwareFile(path);

    const std::vector<std::string> lines = FileLines(bytes);
    std::size_t range = 0;
    bool sawS9 = false;
    bool sound = true;
    long dataRecords = 0;
    while (range < lines.size() && !sawS9 && sound) {
        const std::string& l = lines[range];
        sound = l.size() <= kMaxFirmwareLine && SoundRecord(l) && ((l[1] == '0') == (range == 0));
        if (sound && l[1] >= '1' && l[1] <= '3') ++dataRecords;
        if (sound && (l[1] == '5' || l[1] == '6')) {
            long count = 0;
            for (std::size_t i = 4; i < (l[1] == '5' ? 8u : 10u); ++i) count = count * 16 + Hex(l[i]);
            sound = count == dataRecords;
        }
        sawS9 = sound && l.compare(0, 2, "S9") == 0;
        ++range;
    }
    int leftOut = 0;
    for (std::size_t i = range; i < lines.size(); ++i) leftOut += !lines[i].empty();
    const bool ok = range > 0 && sawS9 && sound;
    FUZZ_CHECK(check.ok == ok);
    FUZZ_CHECK(check.message.empty() == ok);
    if (ok) FUZZ_CHECK(check.lineCount == static_cast<int>(range));
    if (ok) FUZZ_CHECK(check.linesLeftOut == leftOut);
    if (!ok || !transfer) return 0;

    // A device that switches to download mode, confirms every 100th line and
    // reports the flash written after the last.
    FuzzDevice dev;
    dev.line.Reply("ZEL program mode\r\ntime: 5\r\ndownload mode\r\n");
    dev.line.Reply("Please send S-Recode.\r\n");
    for (std::size_t i = 1; i <= range; ++i) {
        if (i == range)
            dev.line.Reply("Complete\r\nreset\r\n", 50);
        else
            dev.line.Reply(i % 100 == 0 ? "." : "");
    }
    FUZZ_CHECK(dev.com.UpdateFirmware(path));
    const std::vector<std::string>& writes = dev.line.Writes();
    FUZZ_CHECK(writes.size() == range + 2);
    FUZZ_CHECK(writes[0] == "update\r" && writes[1] == "@");
    for (std::size_t i = 0; i < range; ++i) FUZZ_CHECK(writes[i + 2] == lines[i] + "\r");
    return 0;
}
