// The reply line reader: CCom::ReadUntil and CZelCom::Transact, WaitForLine
// and ExpectReply on top of it. The text handed back is exactly what came
// before the first terminator (zero bytes dropped), within the length limit;
// a reply that is all there is never missed, and no wait outlasts its budget.
#include "fuzz/fuzz_device.h"

namespace {

std::string WithoutZeros(const std::string& bytes) {
    std::string out;
    for (char c : bytes)
        if (c != '\0') out += c;
    return out;
}

// What ReadUntil must give for `stream` when all of it is there: the text
// before the first terminator when it fits within maxLength with the
// terminator; nothing otherwise.
bool Expected(const std::string& stream, const std::string& terminator, std::size_t maxLength, std::string& text) {
    const std::string s = WithoutZeros(stream);
    const std::size_t at = s.find(terminator);
    if (at == std::string::npos || at + terminator.size() > maxLength) return false;
    text = s.substr(0, at);
    return true;
}

// Where the LF of the first CR LF lies in the raw bytes (zero bytes between
// them do not count).
std::size_t FirstCrLfEnd(const std::string& bytes) {
    char last = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') continue;
        if (bytes[i] == '\n' && last == '\r') return i;
        last = bytes[i];
    }
    return bytes.size();
}

// The empty 1 ms polls a reply costs until the byte at `index` is there:
// the silence before each arrival less the poll that finds it.
std::uint64_t SilentPolls(const FuzzPacing& p, std::size_t index) {
    auto cost = [](std::uint64_t silence) { return silence > 0 ? silence - 1 : 0; };
    const std::uint64_t arrivals = p.pace.chunk ? index / p.pace.chunk : 0;
    return cost(p.delayMs) + arrivals * cost(p.pace.chunk ? p.pace.gapMs : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr int kUnits[] = {1, 2, 5, 10, 20};
    FuzzedDataProvider in(data, size);
    const FuzzPacing pacing = ConsumePacing(in);
    const int mode = in.ConsumeIntegralInRange(0, 3);
    FuzzDevice dev;

    if (mode == 0) {
        // Transact: "?" + CR, then the reply line of at most 97 characters.
        const int units = in.PickValueInArray(kUnits);
        const std::string reply = in.ConsumeRemainingBytesAsString();
        dev.ReplyToNextWrite(reply, pacing);
        const std::string got = dev.com.Transact("?", units);
        if (!pacing.unplug) FUZZ_CHECK(dev.line.Written() == "?\r");
        std::string want;
        const bool complete = Expected(reply, "\r\n", 99, want);
        if (!got.empty()) FUZZ_CHECK(complete && got == want);
        if (AllAtOnce(pacing) && complete) FUZZ_CHECK(got == want);
        FUZZ_CHECK(dev.clock.Now() <= LastArrival(pacing, reply.size()) + units * 100 + 2);
        // A timeout unit is 100 empty polls: a complete reply whose silences
        // stay within the budget is taken, one that keeps the line silent
        // longer is not (a poll either side of the limit is left open).
        if (complete && !pacing.unplug) {
            const std::uint64_t polls = SilentPolls(pacing, FirstCrLfEnd(reply));
            const std::uint64_t budget = static_cast<std::uint64_t>(units) * 100;
            if (polls + 2 <= budget) FUZZ_CHECK(got == want);
            if (polls >= budget + 3) FUZZ_CHECK(got.empty());
        }
    } else if (mode == 1) {
        // ReadUntil with any terminator and limit.
        const std::string terminator = in.ConsumeRandomLengthString(4);
        const std::size_t maxLength = in.ConsumeIntegralInRange<std::size_t>(0, 400);
        const int budget = in.ConsumeIntegralInRange(0, 3000);
        const std::string bytes = in.ConsumeRemainingBytesAsString();
        dev.Send(bytes, pacing);
        std::string got;
        const bool ok = dev.com.ReadUntil(got, terminator, maxLength, budget);
        std::string want;
        const bool complete = Expected(bytes, terminator, maxLength, want);
        if (ok) FUZZ_CHECK(complete && got == want);
        if (AllAtOnce(pacing) && complete) FUZZ_CHECK(ok && got == want);
        FUZZ_CHECK(dev.clock.Now() <= LastArrival(pacing, bytes.size()) + static_cast<std::uint64_t>(budget) + 2);
    } else if (mode == 2) {
        // WaitForLine: lines until one holds the text.
        const std::string text = in.ConsumeRandomLengthString(8);
        const bool echo = in.ConsumeBool();
        const std::string bytes = in.ConsumeRemainingBytesAsString();
        dev.Send(bytes, pacing);
        const bool found = dev.com.WaitForLine(text, 1, echo);
        if (found && !text.empty()) FUZZ_CHECK(WithoutZeros(bytes).find(text) != std::string::npos);
    } else {
        // ExpectReply: one line that must hold "YES".
        const std::string bytes = in.ConsumeRemainingBytesAsString();
        dev.Send(bytes, pacing);
        const bool yes = dev.com.ExpectReply("ctx", "YES", 5);
        std::string want;
        if (yes) FUZZ_CHECK(Expected(bytes, "\r\n", 99, want) && want.find("YES") != std::string::npos);
        FUZZ_CHECK(yes || !dev.ui.events.empty());
    }
    return 0;
}
