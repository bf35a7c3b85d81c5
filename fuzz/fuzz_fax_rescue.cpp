// The received fax rescue: the proposed file name from the first "his" line,
// the length on the "fileread" line, and the whole transfer into a file.
// The name is always a plain file name; the file holds exactly the bytes
// that came after the length line, and the outcome matches the count.
#include <cstdint>
#include <optional>

#include "core/maintenance/fax_rescue.h"
#include "fuzz/fuzz_device.h"

namespace {

void CheckName(const std::string& name) {
    FUZZ_CHECK(name.compare(0, 5, "ovra_") == 0);
    FUZZ_CHECK(name.size() >= 10 && name.compare(name.size() - 5, 5, ".tiff") == 0);
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        FUZZ_CHECK(c != '/' && u >= 0x20 && u != 0x7F);
    }
}

// Where ReadLineCrLf ends the first line of `bytes`: after its CR LF, or
// after 257 bytes; npos when neither comes.
std::size_t FirstLineEnd(const std::string& bytes) {
    const std::size_t crlf = bytes.find("\r\n");
    if (crlf != std::string::npos && crlf + 2 <= CCom::kLineBufferSize - 1) return crlf + 2;
    return bytes.size() >= CCom::kLineBufferSize - 1 ? CCom::kLineBufferSize - 1 : std::string::npos;
}

// A length is a line of digits alone (zero bytes count as bytes of the
// line), at most kMaxFaxImageBytes.
std::optional<long> LengthOf(const std::string& field) {
    if (field.empty() || field.size() > 12) return std::nullopt;
    long long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxFaxImageBytes) return std::nullopt;
    return static_cast<long>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange(0, 2);
    if (mode == 0) {
        const std::string his = in.ConsumeRemainingBytesAsString();
        CheckName(ProposedFaxName(his));
        return 0;
    }
    if (mode == 1) {
        const std::string text = in.ConsumeRemainingBytesAsString();
        FUZZ_CHECK(ParseFileLength(text) == LengthOf(text));
        return 0;
    }

    // The device answers "his" and then "fileread".
    const FuzzPacing hisPacing = ConsumePacing(in);
    const FuzzPacing filePacing = ConsumePacing(in);
    const std::string his = in.ConsumeRandomLengthString(600);
    const std::string file = in.ConsumeRemainingBytesAsString();

    FuzzDevice dev;
    dev.line.Reply(his, hisPacing.delayMs, hisPacing.pace);
    const std::string name = QueryProposedFaxName(dev.com);
    CheckName(name);
    if (!dev.com.IsOpen()) return 0;

    dev.line.reads.clear();
    dev.ReplyToNextWrite(file, filePacing);
    const std::string path = FuzzScratchPath("fax.tiff");
    const std::string before = ReadWholeFile(path);
    const FaxRescueResult result = RescueFaxTo(dev.com, dev.ui, path);
    FUZZ_CHECK(dev.ui.openWindows == 0);

    using Outcome = FaxRescueResult::Outcome;
    if (result.outcome == Outcome::NoData) return 0;
    if (result.outcome == Outcome::BadLength) {
        FUZZ_CHECK(ReadWholeFile(path) == before); // nothing saved
        return 0;
    }
    FUZZ_CHECK(result.outcome == Outcome::Rescued || result.outcome == Outcome::Incomplete);
    const std::string saved = ReadWholeFile(path);
    FUZZ_CHECK(static_cast<long long>(saved.size()) == result.bytesWritten);
    FUZZ_CHECK(result.complete == (result.outcome == Outcome::Rescued));
    // Good only when exactly the announced length came; more is a corrupt transfer.
    if (result.complete) FUZZ_CHECK(result.bytesWritten == result.expected && !result.overlong);
    FUZZ_CHECK(result.overlong == (result.bytesWritten > result.expected));

    // With the history read to its end and nothing left over, what was read
    // is the reply: the length line, then the image.
    // (The history is let go by for a minute at most: a slow one is cut.)
    const std::size_t hisChunks = hisPacing.pace.chunk ? (his.size() + hisPacing.pace.chunk - 1) / hisPacing.pace.chunk : 1;
    const std::uint64_t hisTime =
        hisPacing.delayMs + (hisChunks > 0 ? hisChunks - 1 : 0) * static_cast<std::uint64_t>(hisPacing.pace.gapMs);
    const bool hisDrained = !hisPacing.unplug && hisPacing.delayMs < 1000 &&
                            (hisPacing.pace.chunk == 0 || hisPacing.pace.gapMs < 1000) && hisTime < 58000;
    if (hisDrained) {
        const std::size_t end = FirstLineEnd(file);
        FUZZ_CHECK(end != std::string::npos);
        std::string first = file.substr(0, end);
        if (first.size() >= 2 && first.compare(first.size() - 2, 2, "\r\n") == 0) first.resize(first.size() - 2);
        FUZZ_CHECK(LengthOf(first) == result.expected);
        FUZZ_CHECK(file.compare(end, saved.size(), saved) == 0);
    }
    return 0;
}
