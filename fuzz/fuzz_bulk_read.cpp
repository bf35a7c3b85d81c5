// CZelCom::ReadAllSettings: the "rdsetup" dump parsed into the 64 values.
// Raw inputs must never crash it; a well-formed dump of any 64 values (no CR
// and no zero byte in them) comes back exactly when it arrives in time,
// however it is split into reads.
#include <cstdio>

#include "fuzz/fuzz_device.h"

namespace {

std::string Dump(const std::vector<std::string>& values, const std::string& closing) {
    std::string dump;
    for (std::size_t k = 0; k < values.size(); ++k) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "[%02zu]=", k);
        dump += tag + values[k] + "\r\n";
    }
    return dump + closing + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const FuzzPacing pacing = ConsumePacing(in);
    const bool wellFormed = in.ConsumeBool();

    std::vector<std::string> values;
    std::string reply;
    if (wellFormed) {
        for (int k = 0; k < kItemCount; ++k) {
            std::string v = in.ConsumeRandomLengthString(300);
            for (char& c : v)
                if (c == '\r' || c == '\0') c = ' ';
            values.push_back(v);
        }
        reply = Dump(values, "OK");
    } else {
        reply = in.ConsumeRemainingBytesAsString();
    }

    FuzzDevice dev;
    dev.ReplyToNextWrite(reply, pacing);
    const bool ok = dev.com.ReadAllSettings();

    if (!pacing.unplug) FUZZ_CHECK(dev.line.Written() == "rdsetup\r");
    FUZZ_CHECK(ok == dev.com.m_bValuesRead);
    if (ok) {
        FUZZ_CHECK(dev.com.m_lines[kItemCount].find("OK") != std::string::npos);
        for (int k = 0; k < kItemCount; ++k) FUZZ_CHECK(dev.com.m_values[k].find('\r') == std::string::npos);
    }
    // Gaps under 200 ms never count as silence.
    const bool inTime = !pacing.unplug && pacing.delayMs < 200 && (pacing.pace.chunk == 0 || pacing.pace.gapMs < 200);
    if (wellFormed && inTime) {
        FUZZ_CHECK(ok);
        for (int k = 0; k < kItemCount; ++k) FUZZ_CHECK(dev.com.m_values[k] == values[static_cast<std::size_t>(k)]);
    }
    return 0;
}
