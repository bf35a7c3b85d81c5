// The firmware file check and the transfer of the checked range. The check
// agrees with a plain reading of the file (LF-ended lines, a CR before the LF
// dropped; the range is the first line through the first line holding "S9",
// the first must hold "S0", none longer than kMaxFirmwareLine), and a
// transfer to a device that answers as it should sends every line of the
// range whole, in order, each with its CR, and nothing else.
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
    bool fits = true;
    while (range < lines.size() && !sawS9) {
        fits = fits && lines[range].size() <= kMaxFirmwareLine;
        sawS9 = lines[range].find("S9") != std::string::npos;
        ++range;
    }
    const bool ok = range > 0 && lines[0].find("S0") != std::string::npos && sawS9 && fits;
    FUZZ_CHECK(check.ok == ok);
    FUZZ_CHECK(check.message.empty() == ok);
    if (ok) FUZZ_CHECK(check.lineCount == static_cast<int>(range));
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
