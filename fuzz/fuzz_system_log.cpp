// The system log: the saved file decoded back (header checked, every byte
// unscrambled, nothing added or lost), and the output from the device saved
// as the lines came (each line up to its first zero byte; the unfinished
// line kept only when the device went away).
#include "core/maintenance/system_log.h"
#include "fuzz/fuzz_device.h"

namespace {

std::string Scrambled(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(c ^ kSystemLogKey);
    return bytes;
}

const std::string& Header() {
    static const std::string header = Scrambled(std::string(kSystemLogHeader, 13));
    return header;
}

// What the saved log holds for the bytes read: ReadLineCrLf's lines, each up
// to its first zero byte, and a last line without CR LF as it came;
// `dropped` counts the bytes left out after the zero bytes.
std::string LogOf(const std::string& read, std::uint64_t& dropped) {
    dropped = 0;
    std::string log;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = pos;
        bool complete = false;
        while (end < read.size()) {
            ++end;
            if (end - pos >= 2 && read[end - 1] == '\n' && read[end - 2] == '\r') {
                complete = true;
                break;
            }
            if (end - pos == CCom::kLineBufferSize - 1) {
                complete = true;
                break;
            }
        }
        const std::string line = read.substr(pos, end - pos);
        const std::string kept = line.substr(0, line.find('\0'));
        log += kept;
        dropped += line.size() - kept.size();
        pos = end;
        if (!complete) break;
    }
    return log;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange(0, 1);
    const std::string logPath = FuzzScratchPath("syslog.bin");
    const std::string textPath = FuzzScratchPath("syslog.txt");
    RecordingUi ui;

    if (mode == 0) {
        // Decoding any file.
        const bool withHeader = in.ConsumeBool();
        const std::string body = in.ConsumeRemainingBytesAsString();
        const std::string file = withHeader ? Header() + body : body;
        WriteWholeFile(logPath, file);
        const LogDecodeResult r = DecodeSystemLogFile(ui, logPath);
        const bool valid = file.compare(0, Header().size(), Header()) == 0;
        FUZZ_CHECK((r.outcome == LogDecodeResult::Outcome::Decoded) == valid);
        FUZZ_CHECK(ui.Boxes().size() == 1);
        if (valid) {
            FUZZ_CHECK(r.textPath == textPath);
            FUZZ_CHECK(ReadWholeFile(textPath) == Scrambled(file.substr(Header().size())));
        }
        FUZZ_CHECK(ReadWholeFile(logPath) == file);
        return 0;
    }

    // The device's output saved, then decoded.
    const FuzzPacing pacing = ConsumePacing(in);
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    FuzzDevice dev;
    dev.ReplyToNextWrite(bytes, pacing);
    const SystemLogResult r = SaveSystemLog(dev.com, dev.ui, logPath);
    FUZZ_CHECK(dev.ui.openWindows == 0);
    FUZZ_CHECK(r.outcome == SystemLogResult::Outcome::Saved || r.outcome == SystemLogResult::Outcome::Incomplete);
    std::uint64_t dropped = 0;
    const std::string log = LogOf(dev.line.AllRead(), dropped);
    // Incomplete: the device went away, or bytes after a zero byte were left out.
    FUZZ_CHECK((r.outcome == SystemLogResult::Outcome::Incomplete) == (!dev.com.IsOpen() || dropped > 0));
    FUZZ_CHECK(r.droppedBytes == dropped);
    FUZZ_CHECK(r.logBytes == log.size());
    FUZZ_CHECK(ReadWholeFile(logPath) == Header() + Scrambled(log));

    const LogDecodeResult decoded = DecodeSystemLogFile(ui, logPath);
    FUZZ_CHECK(decoded.outcome == LogDecodeResult::Outcome::Decoded);
    FUZZ_CHECK(ReadWholeFile(decoded.textPath) == log);
    return 0;
}
