// ovra-bench: how the device link behaves against the simulated device on a
// pseudo-terminal, each figure next to a reference taken in the same run.
//
//   waits      processor time per second of device silence (reference: one core)
//   latency    from a reply line's last byte leaving the device to the tool
//              having it (reference: a plain poll-and-read client)
//   bulk       the settings table read and written (reference: the same
//              exchange by a plain client with the same device, and the same
//              bytes through a bare pseudo-terminal); the checked write (two
//              reads before, one after) next to the unchecked one, measured
//              and modelled on a 115200 baud line
//   transfers  firmware sending, log and image reception (reference: the
//              same bytes through a bare pseudo-terminal, and what the same
//              simulated device gives a plain reader or takes from a plain writer)
//   discovery  COM1..COM99 with no device, and with 1, 3 and 8 silent ports
//              asked at once (reference: the limit of one probe)
//
// The simulator runs as its own process (ovra-sim, or a forked engine for the
// latency stamps), so its processor time never counts as the tool's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/device/zel_com.h"
#include "core/maintenance/console.h"
#include "core/platform/clock.h"
#include "core/platform/codepage.h"
#include "core/settings/table_check.h"
#include "core/settings/table_transfer.h"
#include "sim/sim_device.h"

namespace {

// ---------------------------------------------------------------------------
// Time

double Now() // CLOCK_MONOTONIC seconds
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::uint64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<std::uint64_t>(ts.tv_nsec);
}

double ThreadCpu() // this thread's processor seconds
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// ---------------------------------------------------------------------------
// The report

struct Row {
    std::string group, what, value, reference, ratio, target, verdict;
};
std::vector<Row> g_rows;
bool g_missed = false;

std::string Fmt(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string Rate(double bytesPerSecond) {
    if (bytesPerSecond >= 1e6) return Fmt("%.1f MB/s", bytesPerSecond / 1e6);
    return Fmt("%.0f kB/s", bytesPerSecond / 1e3);
}

void Add(std::vector<std::string> cells, bool met, bool hasTarget = true) {
    cells.resize(6);
    Row row{cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], ""};
    row.verdict = !hasTarget ? "" : met ? "ok" : "MISSED";
    if (hasTarget && !met) g_missed = true;
    g_rows.push_back(row);
    std::fprintf(stderr, "  %-10s %-46s %s\n", row.group.c_str(), row.what.c_str(), row.value.c_str());
}

void PrintTable() {
    const char* head[] = {"", "measure", "tool", "reference", "ratio", "target", "met"};
    std::size_t w[7] = {};
    for (int i = 0; i < 7; ++i) w[i] = std::strlen(head[i]);
    auto fields = [](const Row& r) {
        return std::vector<std::string>{r.group, r.what, r.value, r.reference, r.ratio, r.target, r.verdict};
    };
    for (const Row& r : g_rows) {
        auto f = fields(r);
        for (int i = 0; i < 7; ++i) w[i] = std::max(w[i], f[static_cast<std::size_t>(i)].size());
    }
    auto line = [&](const std::vector<std::string>& f) {
        std::string out;
        for (int i = 0; i < 7; ++i) {
            std::string cell = f[static_cast<std::size_t>(i)];
            cell.resize(w[i], ' ');
            out += cell + (i < 6 ? "  " : "");
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        std::printf("%s\n", out.c_str());
    };
    std::printf("\n");
    line({head[0], head[1], head[2], head[3], head[4], head[5], head[6]});
    std::string rule;
    for (int i = 0; i < 7; ++i) rule += std::string(w[i], '-') + (i < 6 ? "  " : "");
    std::printf("%s\n", rule.c_str());
    std::string group;
    for (const Row& r : g_rows) {
        auto f = fields(r);
        if (r.group == group) f[0].clear();
        group = r.group;
        line(f);
    }
    std::printf("\n%s\n", g_missed ? "Some targets were missed." : "Every target was met.");
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "ovra-bench: %s\n", what.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------------------
// The simulated device as a process

struct SimChild {
    pid_t pid = -1;
    std::string slave;
};

SimChild StartSim(std::vector<std::string> args) {
    args.insert(args.begin(), {OVRA_SIM_PROGRAM, "--print-path"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) Fail("pipe");
    SimChild sim;
    sim.pid = fork();
    if (sim.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char buf[256];
    pollfd pfd{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&pfd, 1, 5000) > 0) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') == std::string::npos) Fail("ovra-sim did not start (" + std::string(OVRA_SIM_PROGRAM) + ")");
    sim.slave = line.substr(0, line.find('\n'));
    return sim;
}

void StopSim(SimChild& sim) {
    if (sim.pid <= 0) return;
    kill(sim.pid, SIGTERM);
    waitpid(sim.pid, nullptr, 0);
    sim.pid = -1;
}

// What the device engine sends in answer to `input` (virtual time, no line).
std::string EngineOutput(const SimConfig& config, const std::vector<std::string>& inputs) {
    SimDevice device(config);
    std::uint64_t now = 1000;
    std::string out;
    for (const auto& input : inputs) {
        now += 1000000;
        device.Receive(input, now);
        out = device.TakeOutput(now + 1000000);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Plain clients

int OpenRaw(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(path + ": " + std::strerror(errno));
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

void WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            Fail(std::string("write: ") + std::strerror(errno));
        } else {
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, 1000);
        }
    }
}

// Reads until `done(text)` holds; false after `timeoutMs` of silence.
bool ReadUntil(int fd, std::string& text, const std::function<bool(const std::string&)>& done, int timeoutMs = 3000) {
    std::vector<char> buf(65536);
    while (!done(text)) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0) return false;
        const ssize_t n = read(fd, buf.data(), buf.size());
        if (n > 0)
            text.append(buf.data(), static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (n == 0)
            return false;
    }
    return true;
}

auto HasBytes(std::size_t count) {
    return [count](const std::string& t) { return t.size() >= count; };
}
auto HasText(const std::string& part) {
    return [part](const std::string& t) { return t.find(part) != std::string::npos; };
}

// Bytes per second of `bytes` bytes from a plain writer to a plain reader
// through a bare pseudo-terminal (the writer on the master side when
// `towardsPc`, as the device writes).
double PlainPtyRate(std::size_t bytes, bool towardsPc) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Fail("posix_openpt");
    const int slave = OpenRaw(ptsname(master));
    const int writer = towardsPc ? master : slave;
    const int reader = towardsPc ? slave : master;
    std::string data(bytes, 'x');
    for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>('A' + i % 26);
    const double start = Now();
    std::thread w([&] { WriteAll(writer, data.data(), data.size()); });
    std::string got;
    got.reserve(bytes);
    const bool ok = ReadUntil(reader, got, HasBytes(bytes));
    const double end = Now();
    w.join();
    close(slave);
    close(master);
    if (!ok) Fail("plain pseudo-terminal transfer stalled");
    return static_cast<double>(bytes) / (end - start);
}

// ---------------------------------------------------------------------------
// A user interface that shows nothing and counts the boxes.

class QuietUi : public IUserInterface {
public:
    void Message(const std::string& text) override { boxes.push_back(text); }
    bool AskOkCancel(const std::string&) override { return true; }
    bool AskYesNo(const std::string&) override { return true; }
    void ShowStatus(const std::string& text, bool showBox) override {
        if (showBox) boxes.push_back(text);
    }
    void PumpMessages() override {}
    std::optional<std::string> ChooseFile(const FileDialogSpec&) override { return std::nullopt; }
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string&, const std::string&) override {
        return std::make_unique<MessageWindow>();
    }
    std::vector<std::string> boxes;
};

std::string g_dir; // temporary folder: XDG_CONFIG_HOME and the data files

std::string File(const std::string& name) { return g_dir + "/" + name; }

// ---------------------------------------------------------------------------
// 1. Processor time while the device is silent

void BenchWaits() {
    SimChild sim = StartSim({"--silent"});
    QuietUi ui;
    CZelCom com;
    com.SetUserInterface(ui);
    if (!com.Open(sim.slave)) Fail("cannot open " + sim.slave);
    com.Configure();

    struct Wait {
        const char* what;
        std::function<void()> once; // one wait on the silent device
        int repeat;
    } waits[] = {
        {"log output: ReadLineCrLf (1 s per call)",
         [&] {
             char line[CCom::kLineBufferSize];
             int length = 0;
             com.ReadLineCrLf(line, length);
         },
         2},
        {"fax rescue: ReadBlock (1 s per call)",
         [&] {
             char block[CCom::kBlockSize];
             com.ReadBlock(block);
         },
         2},
        {"reply wait: Transact(\"?\", 10 units)", [&] { com.Transact("?", 10); }, 2},
        {"console polling, 200 ms ticks (10 ticks)",
         [&] {
             ConsoleLineAssembler assembler;
             for (int tick = 0; tick < 10; ++tick) {
                 com.Clock().SleepMs(200);
                 std::string chunk;
                 if (com.ReadAvailable(chunk)) assembler.Feed(chunk);
             }
         },
         1},
    };
    for (const Wait& w : waits) {
        const double cpu0 = ThreadCpu();
        const double t0 = Now();
        for (int i = 0; i < w.repeat; ++i) w.once();
        const double wall = Now() - t0;
        const double share = (ThreadCpu() - cpu0) / wall * 100.0;
        Add({"waits", w.what, Fmt("%.3f %% of a core", share) + Fmt(" (%.2f s)", wall), "100 % (one core)",
             Fmt("%.5f", share / 100.0), "< 1 %"},
            share < 1.0);
    }
    if (!com.IsOpen()) Fail("the silent device's port was closed");
    com.Close();
    StopSim(sim);
}

// ---------------------------------------------------------------------------
// 2. From a reply line's last byte to its handling

struct Stamps {
    std::atomic<int> count;
    std::uint64_t ns[4096];
};

// The device engine on a pseudo-terminal of its own, in a child process,
// stamping the moment each write that ends a line has returned.
pid_t StampingDevice(Stamps* stamps, std::string& slavePath) {
    int pathPipe[2];
    if (pipe(pathPipe) != 0) Fail("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(pathPipe[0]);
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(1);
        const std::string path = ptsname(master);
        const int ownSlave = OpenRaw(path); // keeps the master from seeing a hang-up
        (void)ownSlave;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        const std::string line = path + "\n";
        if (write(pathPipe[1], line.data(), line.size()) < 0) _exit(1);
        close(pathPipe[1]);
        SimDevice device;
        auto ms = [] { return NowNs() / 1000000; };
        char buf[4096];
        for (;;) {
            int timeout = -1;
            if (auto due = device.NextDue()) timeout = *due <= ms() ? 0 : static_cast<int>(*due - ms());
            pollfd pfd{master, POLLIN, 0};
            if (poll(&pfd, 1, timeout) > 0) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) device.Receive(std::string(buf, static_cast<std::size_t>(n)), ms());
            }
            const std::string out = device.TakeOutput(ms());
            if (out.empty()) continue;
            WriteAll(master, out.data(), out.size());
            const std::uint64_t t = NowNs();
            if (out.back() == '\n') {
                const int i = stamps->count.load();
                if (i < 4096) stamps->ns[i] = t;
                stamps->count.store(i + 1);
            }
        }
    }
    close(pathPipe[1]);
    std::string got;
    ReadUntil(pathPipe[0], got, HasText("\n"), 5000);
    close(pathPipe[0]);
    if (got.find('\n') == std::string::npos) Fail("the stamping device did not start");
    slavePath = got.substr(0, got.find('\n'));
    return pid;
}

void Percentiles(std::vector<double> v, double& median, double& p99) {
    std::sort(v.begin(), v.end());
    median = v[v.size() / 2];
    p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

void BenchLatency() {
    constexpr int kRounds = 1000;
    auto* stamps =
        static_cast<Stamps*>(mmap(nullptr, sizeof(Stamps), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (stamps == MAP_FAILED) Fail("mmap");
    new (&stamps->count) std::atomic<int>(0);
    std::string slave;
    const pid_t device = StampingDevice(stamps, slave);

    auto waitStamp = [&](int index) {
        for (int i = 0; i < 1000 && stamps->count.load() <= index; ++i) usleep(100);
        if (stamps->count.load() <= index) Fail("the stamping device missed a reply");
        return stamps->ns[index];
    };

    // The tool (Transact, as every command uses it) and a plain client
    // (write, poll, read to the line end) take turns on the same line, so
    // both meet the same load on the machine.
    std::vector<double> tool;
    std::vector<double> plain;
    QuietUi ui;
    CZelCom com;
    com.SetUserInterface(ui);
    if (!com.Open(slave)) Fail("cannot open " + slave);
    com.Configure();
    const int fd = OpenRaw(slave); // no lock taken: it shares the line with the tool
    auto delayMs = [&](std::uint64_t handled, int index) {
        return static_cast<double>(static_cast<std::int64_t>(handled - waitStamp(index))) / 1e6;
    };
    for (int i = 0; i < kRounds; ++i) {
        const std::string reply = com.Transact("?", 20);
        const std::uint64_t handled = NowNs();
        if (reply.find("ZEL") == std::string::npos) Fail("no reply to ?");
        tool.push_back(delayMs(handled, 2 * i));

        WriteAll(fd, "?\r", 2);
        std::string text;
        if (!ReadUntil(fd, text, HasText("\r\n"))) Fail("no plain reply");
        plain.push_back(delayMs(NowNs(), 2 * i + 1));
    }
    close(fd);
    com.Close();
    kill(device, SIGTERM);
    waitpid(device, nullptr, 0);
    munmap(stamps, sizeof(Stamps));

    double tm = 0, t99 = 0, pm = 0, p99 = 0;
    Percentiles(tool, tm, t99);
    Percentiles(plain, pm, p99);
    // Judged against the plain client of the same run: the machine's load
    // moves both alike (a busy machine's p99 is milliseconds for any
    // reader). The 0.2 ms keeps a ratio of two tiny figures from judging noise.
    const auto near = [](double tool, double plain) { return tool <= 1.5 * plain + 0.2; };
    Add({"latency", "reply line to Transact's return, median", Fmt("%.3f ms", tm), Fmt("%.3f ms", pm),
         Fmt("%.2f", tm / pm), "<= 1.5 x plain + 0.2 ms"},
        near(tm, pm));
    Add({"latency", "reply line to Transact's return, p99", Fmt("%.3f ms", t99), Fmt("%.3f ms", p99),
         Fmt("%.2f", t99 / p99), "<= 1.5 x plain + 0.2 ms"},
        near(t99, p99));
}

// ---------------------------------------------------------------------------
// 3b. The checked bulk write: two reads that must agree before it, the read
// back after the restart, next to the same write without them.

double Median(std::vector<double> values);

void BenchCheckedWrite() {
    setenv("XDG_STATE_HOME", g_dir.c_str(), 1); // the backups every write takes
    SimChild sim = StartSim({"--com", "1", "--restart-ms", "0", "--line-gap", "0"});
    Table values;
    double checked = 0, unchecked = 0, readOnce = 0, readAgreed = 0;
    {
        QuietUi ui;
        CZelCom com;
        com.SetUserInterface(ui);
        if (!com.Connect()) Fail("discovery did not find the simulated device");
        if (!com.ReadAllSettings()) Fail("bulk read failed");
        for (int k = 0; k < kItemCount; ++k) values[k] = com.m_values[k];
        // Turn about, so that both meet the same load on the machine.
        std::vector<double> times[2];
        for (int round = 0; round < 5; ++round) {
            for (const bool check : {false, true}) {
                com.m_bVerifyWrites = check;
                const double t0 = Now();
                if (settings::SendTableToDevice(com, ui, values) != settings::SendResult::Sent)
                    Fail(check ? "checked bulk write failed" : "bulk write failed");
                times[check].push_back(Now() - t0);
            }
        }
        for (auto& t : times) std::sort(t.begin(), t.end());
        unchecked = times[0][times[0].size() / 2];
        checked = times[1][times[1].size() / 2];
        // The reads that save or show the table (dump, settings read, the
        // desktop's start-up load): until two agree, or one with --no-verify.
        std::vector<double> reads[2];
        for (int round = 0; round < 15; ++round) {
            for (const bool check : {false, true}) {
                com.m_bVerifyWrites = check;
                const double t0 = Now();
                if (settings::ReadCheckedTable(com) != AgreedRead::Agreed) Fail("table read failed");
                reads[check].push_back(Now() - t0);
            }
        }
        readOnce = Median(reads[0]);
        readAgreed = Median(reads[1]);
    }
    StopSim(sim);

    // The same exchanges on a real line: 10 bits a byte (8N1) at 115200 baud,
    // both directions counted, the device's own time (its 300 ms of flash,
    // its restart) left out.
    SimConfig config;
    config.restartMs = 0;
    config.lineGapMs = 0;
    const std::string dump = EngineOutput(config, {"rdsetup\r"});
    std::string lines = "wrsetup\r";
    for (int k = 0; k < kItemCount; ++k) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "[%02d]=", k);
        lines += tag + values[k] + "\r";
    }
    const std::string answers = EngineOutput(config, {lines});
    constexpr double kByteSeconds = 10.0 / 115200.0;
    const double readLine = static_cast<double>(8 + dump.size()) * kByteSeconds;
    const double writeLine = static_cast<double>(lines.size() + answers.size()) * kByteSeconds;
    Add({"bulk", "settings write checked: 2 reads, write, read back", Fmt("%.4f s", checked),
         Fmt("%.4f s", unchecked) + " unchecked", Fmt("%.2f", checked / unchecked), ""},
        true, false);
    Add({"bulk", Fmt("  115200 baud model (read %.0f bytes, 10 bits each)", static_cast<double>(8 + dump.size())),
         Fmt("%.4f s", writeLine + 3 * readLine), Fmt("%.4f s", writeLine) + " unchecked",
         Fmt("%.2f", (writeLine + 3 * readLine) / writeLine), Fmt("reads %.0f ms each", readLine * 1000)},
        true, false);
    Add({"bulk", "settings read checked: until two reads agree", Fmt("%.3f ms", readAgreed * 1e3),
         Fmt("%.3f ms", readOnce * 1e3) + " one read", Fmt("%.2f", readAgreed / readOnce), ""},
        true, false);
    Add({"bulk", "  115200 baud model", Fmt("%.4f s", 2 * readLine), Fmt("%.4f s", readLine) + " one read",
         "2.00", ""},
        true, false);
}

// ---------------------------------------------------------------------------
// 3. Bulk settings read and write

// One bulk read is a fraction of a millisecond on a pseudo-terminal, about
// what a single wake-up costs on a busy machine: timed one at a time, the
// tool and the plain client compare noise. So they take turns, each round
// timing kBulkReadsPerRound reads in a row by one of them, and the medians of
// the rounds are compared: the machine's moods fall on both alike.
constexpr int kBulkReadRounds = 15;
constexpr int kBulkReadsPerRound = 40;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BenchBulk() {
    const std::vector<std::string> args = {"--com", "1", "--restart-ms", "0", "--line-gap", "0"};
    SimConfig config;
    config.restartMs = 0;
    config.lineGapMs = 0;
    const std::string dump = EngineOutput(config, {"rdsetup\r"});

    SimChild sim = StartSim(args);
    QuietUi ui;
    // The port is held by one of them at a time (the tool holds it exclusively).
    std::vector<double> toolRounds, plainRounds;
    for (int round = 0; round < kBulkReadRounds; ++round) {
        {
            CZelCom com;
            com.SetUserInterface(ui);
            if (!com.Connect()) Fail("discovery did not find the simulated device");
            const double t0 = Now();
            for (int i = 0; i < kBulkReadsPerRound; ++i)
                if (!com.ReadAllSettings()) Fail("bulk read failed");
            toolRounds.push_back((Now() - t0) / kBulkReadsPerRound);
        }
        const int fd = OpenRaw(sim.slave);
        const double t0 = Now();
        for (int i = 0; i < kBulkReadsPerRound; ++i) {
            WriteAll(fd, "rdsetup\r", 8);
            std::string text;
            if (!ReadUntil(fd, text, HasBytes(dump.size()))) Fail("plain bulk read stalled");
        }
        plainRounds.push_back((Now() - t0) / kBulkReadsPerRound);
        close(fd);
    }
    const double readTool = Median(toolRounds);
    const double readPlain = Median(plainRounds);

    double writeTool = 0;
    std::size_t writeBytes = 0;
    std::vector<std::string> table;
    {
        CZelCom com;
        com.SetUserInterface(ui);
        if (!com.Connect()) Fail("discovery did not find the simulated device");
        if (!com.ReadAllSettings()) Fail("bulk read failed");
        for (int k = 0; k < 64; ++k) {
            table.push_back(com.m_values[k]);
            writeBytes += 5 + com.m_values[k].size() + 1;
        }
        const double t0 = Now();
        if (!com.WriteAllSettings()) Fail("bulk write failed");
        writeTool = Now() - t0;
        com.WaitForLine(J("RING 待機中・・・"), 100, false);
    }
    // A plain client with the same device and the same exchange.
    double writePlain = 0;
    {
        const int fd = OpenRaw(sim.slave);
        const double t0 = Now();
        WriteAll(fd, "wrsetup\r", 8);
        for (int k = 0; k < 64; ++k) {
            char tag[8];
            std::snprintf(tag, sizeof tag, "[%02d]=", k);
            const std::string line = tag + table[static_cast<std::size_t>(k)] + "\r";
            WriteAll(fd, line.data(), line.size());
            std::string yes;
            if (!ReadUntil(fd, yes, HasText("\r\n"))) Fail("plain bulk write: no YES");
        }
        std::string ok;
        if (!ReadUntil(fd, ok, HasText("OK\r\n"))) Fail("plain bulk write: no OK");
        writePlain = Now() - t0;
        std::string rest;
        ReadUntil(fd, rest, HasText(J("RING 待機中・・・")));
        close(fd);
    }
    StopSim(sim);

    // The pseudo-terminal's own rate, taken over a mebibyte: over the dump's
    // few hundred bytes it would be the writer thread's start-up.
    const double readBare = static_cast<double>(dump.size()) / PlainPtyRate(1 << 20, true);
    const double writeBare = static_cast<double>(writeBytes) / PlainPtyRate(writeBytes, false);
    Add({"bulk",
         Fmt("settings read, %.0f bytes (plain client)", static_cast<double>(dump.size())) +
             Fmt(", median of %.0f rounds", kBulkReadRounds) + Fmt(" of %.0f", kBulkReadsPerRound),
         Fmt("%.3f ms", readTool * 1e3), Fmt("%.3f ms", readPlain * 1e3), Fmt("%.2f", readPlain / readTool), ">= 0.25"},
        readPlain / readTool >= 0.25);
    Add({"bulk", "settings read (bare pseudo-terminal, same bytes)", Fmt("%.3f ms", readTool * 1e3),
         Fmt("%.4f ms", readBare * 1e3), Fmt("%.3f", readBare / readTool), ""},
        true, false);
    Add({"bulk", "settings write, 64 lines answered (plain client)", Fmt("%.4f s", writeTool),
         Fmt("%.4f s", writePlain), Fmt("%.2f", writePlain / writeTool), ">= 0.25"},
        writePlain / writeTool >= 0.25);
    Add({"bulk", "settings write (bare pty, same bytes; 300 ms flash)", Fmt("%.4f s", writeTool),
         Fmt("%.6f s", writeBare), Fmt("%.3f", writeBare / writeTool), ""},
        true, false);
}

// ---------------------------------------------------------------------------
// 4. Transfers

class StampView : public IFirmupView {
public:
    void SetStatus(const std::string& text) override {
        if (text.find(J("を更新中")) == std::string::npos) return;
        const double t = Now();
        if (first == 0) first = t;
        last = t;
        ++marks;
    }
    void SetProgress(int) override {}
    double first = 0, last = 0;
    int marks = 0;
};

void BenchFirmware() {
    constexpr int kRecords = 30000;
    const std::string record = "S1130000000102030405060708090A0B0C0D0E0F74";
    {
        std::ofstream out(File("firm.mot"), std::ios::binary);
        out << "S00600004844521B\n";
        for (int i = 0; i < kRecords; ++i) out << record << "\n";
        out << "S9030000FC\n";
    }
    const std::size_t lineBytes = record.size() + 1; // each goes out with its CR

    SimChild sim = StartSim({"--com", "1", "--restart-ms", "0", "--line-gap", "0"});
    double toolRate = 0;
    {
        QuietUi ui;
        CZelCom com;
        com.SetUserInterface(ui);
        StampView view;
        com.m_firmupDlg = &view;
        if (!com.Connect()) Fail("discovery did not find the simulated device");
        if (!com.UpdateFirmware(File("firm.mot"))) Fail("firmware transfer failed");
        // From the mark after line 100 to the last mark.
        const double lines = static_cast<double>(view.marks - 1) * 100.0;
        toolRate = lines * static_cast<double>(lineBytes) / (view.last - view.first);
        com.WaitForLine(J("RING 待機中・・・"), 100, false);
    }
    // The same device switched to download mode by a plain client, then the
    // whole file written: back to back in as few writes as the line takes;
    // or one write per line, waiting for the device's byte after every 100th
    // line as the transfer must (the device's only flow control).
    std::vector<std::string> lines = {"S00600004844521B\r"};
    for (int i = 0; i < kRecords; ++i) lines.push_back(record + "\r");
    lines.push_back("S9030000FC\r");
    std::string data;
    for (const auto& l : lines) data += l;
    const std::size_t total = data.size();
    auto plainWriter = [&](bool flowControl) {
        const int fd = OpenRaw(sim.slave);
        std::string text;
        WriteAll(fd, "update\r", 7);
        if (!ReadUntil(fd, text, HasText("send '@'"))) Fail("plain update: no download prompt");
        text.clear();
        WriteAll(fd, "@", 1);
        if (!ReadUntil(fd, text, HasText("S-Recode.\r\n"))) Fail("plain update: no S-record prompt");
        text.clear();
        const double t0 = Now();
        if (!flowControl) {
            std::thread w([&] { WriteAll(fd, data.data(), data.size()); });
            const bool ok = ReadUntil(fd, text, HasText("Writing flash"));
            w.join();
            if (!ok) Fail("plain firmware writer: the device never took the whole file");
        } else {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                WriteAll(fd, lines[i].data(), lines[i].size());
                std::string mark;
                if ((i + 1) % 100 == 0 && !ReadUntil(fd, mark, HasBytes(1), 100)) Fail("plain writer: no flow byte");
            }
            if (!ReadUntil(fd, text, HasText("Writing flash"))) Fail("plain writer: the flash write never began");
        }
        const double t1 = Now();
        ReadUntil(fd, text, HasText(J("RING 待機中・・・")));
        close(fd);
        return static_cast<double>(total) / (t1 - t0);
    };
    const double simRate = plainWriter(false);
    const double flowRate = plainWriter(true);
    StopSim(sim);
    const double bare = PlainPtyRate(total, false);
    Add({"transfer", Fmt("firmware sending, %.0f kB (bare pty)", static_cast<double>(total) / 1e3), Rate(toolRate),
         Rate(bare), Fmt("%.3f", toolRate / bare), ""},
        true, false);
    Add({"transfer", "firmware sending (device, plain writer)", Rate(toolRate), Rate(simRate),
         Fmt("%.3f", toolRate / simRate), ""},
        true, false);
    Add({"transfer", "firmware sending (device, plain writer + flow byte)", Rate(toolRate), Rate(flowRate),
         Fmt("%.3f", toolRate / flowRate), ">= 0.25"},
        toolRate / flowRate >= 0.25);
}

// Reception: the tool's reader (`toolRead`, returning the bytes it took and
// setting the time of the last one) against a plain reader of the same
// device output and the bare pseudo-terminal.
void BenchReception(const std::string& what, const std::vector<std::string>& simArgs, const SimConfig& config,
                    const std::string& command,
                    const std::function<std::size_t(CZelCom&, double& lastByte)>& toolRead) {
    const std::string expected = EngineOutput(config, {command});
    SimChild sim = StartSim(simArgs);
    double toolRate = 0;
    {
        QuietUi ui;
        CZelCom com;
        com.SetUserInterface(ui);
        if (!com.Connect()) Fail("discovery did not find the simulated device");
        com.Purge();
        const double t0 = Now();
        com.WriteString(command);
        double last = t0;
        const std::size_t got = toolRead(com, last);
        if (got != expected.size())
            Fail(what + ": the tool took " + std::to_string(got) + " of " + std::to_string(expected.size()) + " bytes");
        toolRate = static_cast<double>(got) / (last - t0);
    }
    double simRate = 0;
    {
        const int fd = OpenRaw(sim.slave);
        const double t0 = Now();
        WriteAll(fd, command.data(), command.size());
        std::string text;
        text.reserve(expected.size());
        if (!ReadUntil(fd, text, HasBytes(expected.size()))) Fail(what + ": plain reader stalled");
        simRate = static_cast<double>(expected.size()) / (Now() - t0);
        close(fd);
    }
    StopSim(sim);
    const double bare = PlainPtyRate(expected.size(), true);
    Add({"transfer", what + Fmt(", %.0f kB (bare pty)", static_cast<double>(expected.size()) / 1e3), Rate(toolRate),
         Rate(bare), Fmt("%.3f", toolRate / bare), ""},
        true, false);
    Add({"transfer", what + " (device, plain reader)", Rate(toolRate), Rate(simRate), Fmt("%.3f", toolRate / simRate),
         ">= 0.25"},
        toolRate / simRate >= 0.25);
}

void BenchTransfers() {
    BenchFirmware();

    // The system log, read line by line as the log output reads it.
    constexpr int kLogLines = 60000;
    SimConfig logConfig;
    logConfig.logLines = kLogLines;
    BenchReception("log reception", {"--com", "1", "--log-lines", std::to_string(kLogLines)}, logConfig, "logread\r",
                   [](CZelCom& com, double& last) {
                       std::size_t bytes = 0;
                       char line[CCom::kLineBufferSize];
                       int length = 0;
                       while (com.ReadLineCrLf(line, length)) {
                           last = Now();
                           bytes += static_cast<std::size_t>(length) + 1;
                       }
                       return bytes;
                   });

    // The fax image, read in blocks as the rescue reads it.
    std::string image(4 << 20, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(File("image.tiff"), std::ios::binary) << image;
    SimConfig faxConfig;
    faxConfig.faxPath = File("image.tiff");
    BenchReception("image reception", {"--com", "1", "--fax", File("image.tiff")}, faxConfig, "fileread\r",
                   [](CZelCom& com, double& last) {
                       char line[CCom::kLineBufferSize];
                       int length = 0;
                       if (!com.ReadLineCrLf(line, length)) return std::size_t{0};
                       last = Now();
                       const long expected = std::strtol(line, nullptr, 10);
                       std::size_t bytes = static_cast<std::size_t>(length) + 1;
                       long imageBytes = 0;
                       char block[CCom::kBlockSize];
                       while (imageBytes < expected) {
                           const int n = com.ReadBlock(block);
                           if (n <= 0) break;
                           last = Now();
                           imageBytes += n;
                       }
                       return bytes + static_cast<std::size_t>(imageBytes);
                   });
}

// ---------------------------------------------------------------------------
// 5. Discovery

void BenchDiscovery() {
    {
        QuietUi ui;
        CZelCom com;
        com.SetUserInterface(ui);
        const double t0 = Now();
        const bool found = com.Connect();
        const double wall = Now() - t0;
        if (found || ui.boxes.empty()) Fail("discovery without a device did not fail with its message");
        Add({"discovery", "COM1..COM99, none resolving", Fmt("%.2f ms", wall * 1e3), "0 ms (no waits)", "-",
             "< 100 ms"},
            wall < 0.1);
    }
    // Every port that opens is asked at once, each with its own 5 units: the
    // search costs one probe however many ports stay silent.
    for (int silent : {1, 3, 8}) {
        std::vector<SimChild> sims;
        for (int n = 1; n <= silent; ++n) sims.push_back(StartSim({"--com", std::to_string(n), "--silent"}));
        QuietUi ui;
        CZelCom com;
        com.SetUserInterface(ui);
        const double cpu0 = ThreadCpu();
        const double t0 = Now();
        const bool found = com.Connect();
        const double wall = Now() - t0;
        const double share = (ThreadCpu() - cpu0) / wall * 100.0;
        if (found) Fail("a silent port was taken for the device");
        for (SimChild& sim : sims) StopSim(sim);
        // One probe: 501 empty polls of 1 ms.
        const double probe = 0.501;
        Add({"discovery",
             "COM1..COM99, no device, " + std::to_string(silent) + (silent == 1 ? " silent port" : " silent ports"),
             Fmt("%.3f s", wall), "0.501 s (one probe, 5 units)", Fmt("%.2f", wall / probe), "<= 1.2"},
            wall / probe <= 1.2);
        // The wait sleeps in the system between its looks, one a
        // millisecond at every port: a few microseconds of work each, which
        // grow on a loaded machine (caches gone cold, each wake-up a
        // context switch). A wait that spun would show a whole core.
        if (silent == 8) {
            Add({"discovery", "  processor while they are asked", Fmt("%.3f %% of a core", share), "100 % (one core)",
                 Fmt("%.5f", share / 100.0), "< 15 %"},
                share < 15.0);
        }
    }
}

// ---------------------------------------------------------------------------
// 7. Several devices at once

// Runs ovractl with `args`, its output thrown away; its wall time, or fails
// when it does not exit 0.
double TimedOvractl(const std::string& args) {
    const std::string command = std::string(OVRA_CTL_PROGRAM) + " " + args + " >/dev/null 2>&1";
    const double t0 = Now();
    if (std::system(command.c_str()) != 0) Fail("failed: ovractl " + args);
    return Now() - t0;
}

// A bench of 8 devices written and checked with --all against one device
// written alone: one worker per port, so the run takes about one device's
// time (its table reads, its write and its restart), not eight.
void BenchFleet() {
    setenv("XDG_STATE_HOME", g_dir.c_str(), 1); // the backups every write takes
    constexpr int kDevices = 8;
    std::vector<SimChild> sims;
    for (int n = 1; n <= kDevices; ++n) sims.push_back(StartSim({"--com", std::to_string(n)}));
    const std::string file = File("fleet.txt");
    TimedOvractl("--port COM1 settings read " + file);
    // Turn about, so that both meet the same load on the machine.
    std::vector<double> one, all;
    for (int round = 0; round < 3; ++round) {
        one.push_back(TimedOvractl("--port COM1 settings write " + file));
        all.push_back(TimedOvractl("--all settings write " + file));
    }
    for (SimChild& sim : sims) StopSim(sim);
    const double single = Median(one), fleet = Median(all);
    Add({"several", "settings write checked, 8 devices with --all", Fmt("%.3f s", fleet),
         Fmt("%.3f s", single) + " one device", Fmt("%.2f", fleet / single), "<= 1.3"},
        fleet / single <= 1.3);
}

} // namespace

int main(int argc, char** argv) {
    (void)argv;
    if (argc > 1) {
        std::printf("Usage: ovra-bench\nMeasures the device link against the simulated device (about a minute).\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/ovra-bench-XXXXXX";
    if (!mkdtemp(pattern)) Fail("mkdtemp");
    g_dir = pattern;
    // The COM names of this run live in a folder of its own.
    setenv("XDG_CONFIG_HOME", g_dir.c_str(), 1);

    // Other work on the machine shows in the latency and the rates.
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average at the start: %.2f (%u processors)\n", load[0], std::thread::hardware_concurrency());
    std::fprintf(stderr, "ovra-bench: waits\n");
    BenchWaits();
    std::fprintf(stderr, "ovra-bench: latency\n");
    BenchLatency();
    std::fprintf(stderr, "ovra-bench: bulk settings\n");
    BenchBulk();
    std::fprintf(stderr, "ovra-bench: checked settings write\n");
    BenchCheckedWrite();
    std::fprintf(stderr, "ovra-bench: transfers\n");
    BenchTransfers();
    std::fprintf(stderr, "ovra-bench: discovery\n");
    BenchDiscovery();
    std::fprintf(stderr, "ovra-bench: several devices\n");
    BenchFleet();

    PrintTable();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return g_missed ? 1 : 0;
}
