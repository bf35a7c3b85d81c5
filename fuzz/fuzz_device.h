#pragma once
// A device object on a scripted line and a virtual clock, for the fuzz
// targets: the fuzz input decides what the device sends and how it is paced
// (chunk sizes, gaps around the 200 ms and 1000 ms limits, an unplug), and
// nothing ever really waits, so one input runs in microseconds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/device/zel_com.h"
#include "tests/support/drivers/recording_ui.h"
#include "tests/support/fakes/scripted_line.h"
#include "tests/support/fakes/virtual_clock.h"

// Stops the run with a message: libFuzzer saves the input that did it.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// A scripted line that keeps what every read handed out, so a target can
// tell where the chunk boundaries fell.
class RecordingLine : public ScriptedLine {
public:
    using ScriptedLine::ScriptedLine;
    long Read(void* buffer, std::size_t max) override {
        const long n = ScriptedLine::Read(buffer, max);
        if (n > 0) reads.emplace_back(static_cast<const char*>(buffer), static_cast<std::size_t>(n));
        return n;
    }
    std::string AllRead() const {
        std::string all;
        for (const auto& r : reads) all += r;
        return all;
    }
    std::vector<std::string> reads;
};

// How the device's bytes come: all at once, or in chunks with gaps.
struct FuzzPacing {
    unsigned delayMs = 0;
    LinePace pace;
    bool unplug = false;        // the device goes away ...
    unsigned unplugAfterMs = 0; // ... this long after its last byte was due
};

inline FuzzPacing ConsumePacing(FuzzedDataProvider& in) {
    // Gaps and delays that sit around the limits of the reads.
    static constexpr unsigned kTimes[] = {0,   1,   2,    99,   100,  101,  150,  199, 200,
                                          201, 999, 1000, 1001, 1999, 2000, 2001, 2500};
    FuzzPacing p;
    p.delayMs = in.PickValueInArray(kTimes);
    p.pace.chunk = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    p.pace.gapMs = p.pace.chunk ? in.PickValueInArray(kTimes) : 0;
    p.unplug = in.ConsumeBool();
    p.unplugAfterMs = in.PickValueInArray(kTimes);
    return p;
}

// When the last of `size` bytes is due, counted from the start of the reply.
inline std::uint64_t LastArrival(const FuzzPacing& p, std::size_t size) {
    if (p.pace.chunk == 0 || size == 0) return p.delayMs;
    const std::uint64_t chunks = (size + p.pace.chunk - 1) / p.pace.chunk;
    return p.delayMs + (chunks - 1) * p.pace.gapMs;
}

// True when every byte arrives at once, right after the write.
inline bool AllAtOnce(const FuzzPacing& p) {
    return p.delayMs == 0 && (p.pace.chunk == 0 || p.pace.gapMs == 0) && !p.unplug;
}

struct FuzzDevice {
    FuzzDevice() {
        ports.Add("COM1", line, "/dev/ttyACM0");
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
        FUZZ_CHECK(com.Open("COM1"));
    }

    // `bytes` answer the next write, which the code under test makes
    // before any time passes.
    void ReplyToNextWrite(const std::string& bytes, const FuzzPacing& p) {
        line.Reply(bytes, p.delayMs, p.pace);
        if (p.unplug) line.UnplugAt(clock.Now() + LastArrival(p, bytes.size()) + p.unplugAfterMs);
    }
    // `bytes` come from now on, with no write needed.
    void Send(const std::string& bytes, const FuzzPacing& p) {
        line.After(p.delayMs, bytes, p.pace);
        if (p.unplug) line.UnplugAt(clock.Now() + LastArrival(p, bytes.size()) + p.unplugAfterMs);
    }

    VirtualClock clock;
    RecordingLine line{clock};
    ScriptedPorts ports;
    RecordingUi ui;
    CZelCom com;
};

// A scratch file for targets that read or write files, in a folder of this
// process's own that is removed when it ends.
inline std::string FuzzScratchPath(const std::string& name) {
    struct Folder {
        Folder() {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ovra-fuzz-XXXXXX";
            FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static Folder folder;
    return folder.path + "/" + name;
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
