// The reads of CCom mixed in any order on one stream: lines (ReadLineCrLf,
// which fetches ahead), blocks, single bytes, what is queued, purges and
// reply lines. Every byte taken off the line is handed out or discarded
// exactly once and in order, whichever read comes next.
#include <memory>

#include "fuzz/fuzz_device.h"

namespace {

// Sees how many bytes the last read moved.
class ProbeCom : public CZelCom {
public:
    unsigned long Moved() const { return m_byteCount; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kTerminators[] = {"\r\n", "\r", "OK", ">"};
    FuzzedDataProvider in(data, size);
    const FuzzPacing pacing = ConsumePacing(in);
    const std::string ops = in.ConsumeRandomLengthString(48);
    const std::string stream = in.ConsumeRemainingBytesAsString();

    VirtualClock clock;
    RecordingLine line{clock};
    ScriptedPorts ports;
    ports.Add("COM1", line);
    ProbeCom com;
    com.SetPortOpener(ports);
    com.SetClock(clock);
    FUZZ_CHECK(com.Open("COM1"));
    line.After(pacing.delayMs, stream, pacing.pace);
    if (pacing.unplug) line.UnplugAt(LastArrival(pacing, stream.size()) + pacing.unplugAfterMs);

    const auto lineBuffer = std::make_unique<char[]>(CCom::kLineBufferSize);
    const auto block = std::make_unique<char[]>(CCom::kBlockSize);
    std::size_t pos = 0; // bytes of the stream handed out or discarded so far
    for (unsigned char op : ops) {
        FUZZ_CHECK(pos <= stream.size());
        const std::string rest = stream.substr(pos);
        switch (op % 6) {
        case 0: {
            int length = -1;
            const bool ok = com.ReadLineCrLf(lineBuffer.get(), length);
            FUZZ_CHECK(length >= 0 && length <= static_cast<int>(CCom::kLineBufferSize) - 2);
            // A finished line is the CR LF one or 257 bytes; a failed one what came.
            const std::size_t n = static_cast<std::size_t>(length) + (ok ? 1 : 0);
            FUZZ_CHECK(rest.compare(0, n, lineBuffer.get(), n) == 0 && lineBuffer[n] == '\0');
            pos += n;
            break;
        }
        case 1: {
            const int n = com.ReadBlock(block.get());
            FUZZ_CHECK(n == -1 || (n >= 1 && n <= static_cast<int>(CCom::kBlockSize)));
            if (n > 0) {
                FUZZ_CHECK(rest.compare(0, static_cast<std::size_t>(n), block.get(), static_cast<std::size_t>(n)) == 0);
                pos += static_cast<std::size_t>(n);
            }
            break;
        }
        case 2: {
            std::string out = "unchanged";
            if (com.ReadChar(out)) {
                FUZZ_CHECK(com.Moved() == 1 && !rest.empty());
                FUZZ_CHECK(out == (rest[0] ? rest.substr(0, 1) : std::string()));
                ++pos;
            } else {
                FUZZ_CHECK(out == "unchanged");
            }
            break;
        }
        case 3: {
            std::string out = "unchanged";
            if (com.ReadAvailable(out)) {
                const std::size_t n = com.Moved();
                FUZZ_CHECK(n >= 1 && n <= 255 && n <= rest.size());
                FUZZ_CHECK(out == rest.substr(0, std::min(n, rest.find('\0'))));
                pos += n;
            } else {
                FUZZ_CHECK(out == "unchanged");
            }
            break;
        }
        case 4:
            if (com.Purge()) {
                FUZZ_CHECK(com.Moved() >= 1 && com.Moved() <= 2047 && com.Moved() <= rest.size());
                pos += com.Moved();
            }
            break;
        default: {
            const std::string& terminator = kTerminators[op / 6 % 4];
            std::string out;
            if (!com.ReadUntil(out, terminator, 99, 300)) return 0; // how much it took is not told
            std::string text;
            std::size_t used = 0;
            while (used < rest.size() &&
                   (text.size() < terminator.size() ||
                    text.compare(text.size() - terminator.size(), terminator.size(), terminator) != 0)) {
                if (rest[used] != '\0') text += rest[used];
                ++used;
            }
            FUZZ_CHECK(text.size() >= terminator.size());
            FUZZ_CHECK(out == text.substr(0, text.size() - terminator.size()));
            pos += used;
            break;
        }
        }
    }
    FUZZ_CHECK(pos <= line.AllRead().size());
    FUZZ_CHECK(line.AllRead().compare(0, std::string::npos, stream, 0, line.AllRead().size()) == 0);
    return 0;
}
