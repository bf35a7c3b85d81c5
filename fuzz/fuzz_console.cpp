// The maintenance console's line assembly: chunks as the polling reads them
// become trimmed, non-empty lines. A byte-by-byte reading of the same chunks
// must give the same lines and the same unfinished rest.
#include "core/maintenance/console.h"
#include "core/maintenance/line_text.h"
#include "fuzz/fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    ConsoleLineAssembler assembler;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
    std::string pending;
    while (in.remaining_bytes() > 0) {
        // The polling reads at most 255 bytes, cut at a zero byte.
        std::string chunk = in.ConsumeRandomLengthString(255);
        chunk = chunk.substr(0, chunk.find('\0'));
        for (std::string& l : assembler.Feed(chunk)) lines.push_back(std::move(l));

        bool skip = false;
        for (char c : chunk) {
            if (skip) {
                skip = false;
            } else if (c == '\r') {
                const std::string text = TrimSpace(pending);
                if (!text.empty()) expected.push_back(text);
                pending.clear();
                skip = true; // the LF of the same chunk
            } else {
                pending += c;
            }
        }
        FUZZ_CHECK(assembler.Pending() == pending);
    }
    FUZZ_CHECK(lines == expected);
    for (const std::string& l : lines) {
        FUZZ_CHECK(!l.empty() && l.find('\r') == std::string::npos);
        FUZZ_CHECK(TrimSpace(l) == l);
    }
    return 0;
}
