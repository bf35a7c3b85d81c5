// The raw reads of the fax image and the system log: CCom::ReadLineCrLf and
// CCom::ReadBlock, into buffers of exactly the documented size (so that any
// write past them is caught). Every byte taken off the line is delivered
// once, in order, and each line ends at its CR LF or after 257 bytes.
#include <memory>

#include "fuzz/fuzz_device.h"

namespace {

// Checks one ReadLineCrLf result and returns the bytes it delivered.
std::string CheckLine(bool ok, const char* buffer, int length) {
    FUZZ_CHECK(length >= 0 && length <= static_cast<int>(CCom::kLineBufferSize) - 2);
    const std::size_t n = static_cast<std::size_t>(length);
    if (!ok) {
        FUZZ_CHECK(buffer[n] == '\0');
        return std::string(buffer, n);
    }
    if (n >= 1 && buffer[n - 1] == '\r' && buffer[n] == '\n') {
        FUZZ_CHECK(buffer[n + 1] == '\0');
        const std::string line(buffer, n + 1);
        FUZZ_CHECK(line.find("\r\n") == n - 1); // the first CR LF ends the line
        return line;
    }
    // 257 bytes without a CR LF.
    FUZZ_CHECK(n == CCom::kLineBufferSize - 2);
    FUZZ_CHECK(buffer[n + 1] == '\0');
    const std::string line(buffer, n + 1);
    FUZZ_CHECK(line.find("\r\n") == std::string::npos);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const FuzzPacing pacing = ConsumePacing(in);
    // 0: lines until one fails; 1: blocks until none comes; 2: one line,
    // then blocks (the fax image); 3: lines and blocks as the input says.
    const int mode = in.ConsumeIntegralInRange(0, 3);
    const std::string choices = mode == 3 ? in.ConsumeRandomLengthString(64) : std::string();
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    FuzzDevice dev;
    dev.Send(bytes, pacing);
    const auto line = std::make_unique<char[]>(CCom::kLineBufferSize);
    const auto block = std::make_unique<char[]>(CCom::kBlockSize);

    std::string delivered;
    std::size_t step = 0;
    for (int guard = 0; guard < 100000; ++guard, ++step) {
        bool wantLine = mode == 0 || (mode == 2 && step == 0);
        if (mode == 3) wantLine = step < choices.size() ? (choices[step] & 1) != 0 : false;
        if (wantLine) {
            int length = -1;
            const bool ok = dev.com.ReadLineCrLf(line.get(), length);
            delivered += CheckLine(ok, line.get(), length);
            if (!ok) break;
        } else {
            const int n = dev.com.ReadBlock(block.get());
            FUZZ_CHECK(n == -1 || (n >= 1 && n <= static_cast<int>(CCom::kBlockSize)));
            if (n < 0) break;
            delivered.append(block.get(), static_cast<std::size_t>(n));
        }
    }

    FUZZ_CHECK(delivered == dev.line.AllRead());
    FUZZ_CHECK(bytes.compare(0, delivered.size(), delivered) == 0);
    // Gaps under a second never end a read early.
    const bool inTime = !pacing.unplug && pacing.delayMs < 1000 && (pacing.pace.chunk == 0 || pacing.pace.gapMs < 1000);
    if (inTime) FUZZ_CHECK(delivered == bytes);
    return 0;
}
