// CCom::ReadLines, the settings dump split into lines: whatever the device
// sends and however its bytes are spread over the reads, the lines are the
// text between CRs (the byte after a CR dropped when it came in the same
// read, a zero byte dropped alone), and the wait never
// runs past eleven empty 200 ms polls.
#include "fuzz/fuzz_device.h"

namespace {

constexpr std::size_t kWanted = 65;

// The lines a byte-by-byte reading of the same reads gives.
std::vector<std::string> LinesOf(const std::vector<std::string>& reads) {
    std::vector<std::string> lines;
    std::string pending;
    for (const std::string& read : reads) {
        bool skip = false;
        for (char c : read) {
            if (c == '\0') continue;
            if (skip) {
                skip = false;
            } else if (c == '\r') {
                lines.push_back(pending);
                pending.clear();
                skip = true;
            } else {
                pending += c;
            }
        }
        if (lines.size() >= kWanted) break;
    }
    return lines;
}

// Where in the bytes read the CR that completes line `n` (1-based) lies;
// npos when fewer lines came.
std::size_t EndOfLine(const std::vector<std::string>& reads, std::size_t n) {
    std::size_t offset = 0;
    std::size_t lines = 0;
    for (const std::string& read : reads) {
        bool skip = false;
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (read[i] == '\0') continue;
            if (skip) {
                skip = false;
            } else if (read[i] == '\r') {
                if (++lines == n) return offset + i;
                skip = true;
            }
        }
        offset += read.size();
    }
    return std::string::npos;
}

// The empty 200 ms polls before the byte at `index` is there.
std::uint64_t EmptyPolls(const FuzzPacing& p, std::size_t index) {
    auto cost = [](std::uint64_t silence) { return silence > 0 ? (silence - 1) / 200 : 0; };
    const std::uint64_t arrivals = p.pace.chunk ? index / p.pace.chunk : 0;
    return cost(p.delayMs) + arrivals * cost(p.pace.chunk ? p.pace.gapMs : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const FuzzPacing pacing = ConsumePacing(in);
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    FuzzDevice dev;
    dev.Send(bytes, pacing);
    const bool ok = dev.com.ReadLines();

    for (const std::string& read : dev.line.reads) FUZZ_CHECK(read.size() <= 255);
    const std::vector<std::string> expected = LinesOf(dev.line.reads);
    FUZZ_CHECK(ok == (expected.size() >= kWanted));
    const std::size_t stored = std::min<std::size_t>(expected.size(), CCom::kLineCount);
    FUZZ_CHECK(dev.com.m_lineCount == static_cast<int>(stored));
    for (std::size_t i = 0; i < stored; ++i) FUZZ_CHECK(dev.com.m_lines[i] == expected[i]);
    // Only empty polls cost time beyond the last byte: eleven of 200 ms at most.
    FUZZ_CHECK(dev.clock.Now() <= LastArrival(pacing, bytes.size()) + 11 * 200);
    if (!ok && AllAtOnce(pacing)) FUZZ_CHECK(dev.line.AllRead() == bytes);
    // The dump is taken only if it came within ten empty polls.
    if (ok) FUZZ_CHECK(EmptyPolls(pacing, EndOfLine(dev.line.reads, kWanted)) <= 10);
    return 0;
}
