// The maintenance console on a terminal: standard input goes to the device
// line by line, the device's lines come out time-stamped.
#include <cstdint>
#include <ctime>
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/maintenance/console.h"
#include "core/maintenance/line_text.h"
#include "core/platform/codepage.h"
#include "core/platform/terminal.h"

namespace {

constexpr unsigned kTickMs = 200;
// After the end of the input: stop once the device has been quiet this long,
// and in any case after the longer limit.
constexpr std::uint64_t kDrainQuietMs = 1000;
constexpr std::uint64_t kDrainLimitMs = 5000;
// A line of input longer than this (UTF-8; a CP932 byte is at most three)
// can never be sent: it is refused as soon as it is this long, and the rest
// of it skipped as it comes, so a binary file or /dev/zero piped in by
// mistake keeps memory small.
constexpr std::size_t kMaxInputLineBytes = 3 * kMaxConsoleCommandBytes;
// Input read between two ticks; what is skipped beyond it waits for the
// next tick, so endless input does not take a whole core.
constexpr std::size_t kInputBytesPerTick = 1024 * 1024;

class Console {
public:
    explicit Console(CliContext& ctx) : m_ctx(ctx), m_clock(ctx.com.Clock()) {}

    int Run() {
        if (!Discover(m_ctx)) return kExitFailed;
        InstallInterruptHandler();
        std::uint64_t nextTick = m_clock.TickMs() + kTickMs;
        std::uint64_t eofAt = 0;
        std::uint64_t lastOutput = 0;
        while (!Interrupted()) {
            const std::uint64_t now = m_clock.TickMs();
            if (now < nextTick) {
                WaitForInput(static_cast<int>(nextTick - now));
                continue;
            }
            nextTick = now + kTickMs;
            m_readThisTick = 0;

            if (Tick()) lastOutput = now;
            if (!m_ctx.com.IsOpen()) {
                m_ctx.ui.Message(J("Ovraが接続されていません。"));
                Flush();
                return kExitFailed;
            }
            // One line per tick, so that the device's answers come in between.
            std::string line;
            if (TakeInputLine(line) && !Send(line)) {
                Flush();
                return kExitFailed;
            }
            if (m_eof && !HasInputLine()) {
                if (eofAt == 0) eofAt = now;
                const std::uint64_t quietSince = lastOutput > eofAt ? lastOutput : eofAt;
                if (now - quietSince >= kDrainQuietMs || now - eofAt >= kDrainLimitMs) break;
            }
        }
        Flush();
        return kExitDone;
    }

private:
    // Waits for standard input or the time of the next tick, whichever comes
    // first. Nothing more is read while a whole line waits to be sent (one
    // goes per tick), so the input held stays within one line.
    void WaitForInput(int timeoutMs) {
        if (m_eof || HasInputLine() || m_readThisTick >= kInputBytesPerTick) {
            m_clock.SleepMs(static_cast<unsigned>(timeoutMs));
            return;
        }
        char buffer[4096];
        const long n = platform::ReadStandardInput(buffer, sizeof buffer, timeoutMs);
        if (n < 0) {
            m_eof = true;
        } else if (n > 0) {
            m_readThisTick += static_cast<std::size_t>(n);
            TakeInput(std::string(buffer, static_cast<std::size_t>(n)));
        }
    }

    void TakeInput(std::string chunk) {
        if (m_skipping) {
            const std::size_t end = chunk.find('\n');
            if (end == std::string::npos) return;
            chunk.erase(0, end + 1);
            m_skipping = false;
        }
        m_input += chunk;
        const std::size_t end = m_input.find('\n');
        const std::size_t lineLength = end == std::string::npos ? m_input.size() : end;
        if (lineLength <= kMaxInputLineBytes) return;
        // Too long to be sent whatever follows: refused now, not once its end came.
        RefuseTooLong();
        if (end == std::string::npos) {
            m_input.clear();
            m_skipping = true;
        } else {
            m_input.erase(0, end + 1);
        }
    }

    void RefuseTooLong() { m_ctx.ui.Message(ConsoleCommandTooLongText()); }

    bool HasInputLine() const { return m_input.find('\n') != std::string::npos || (m_eof && !m_input.empty()); }

    // The next line of input (UTF-8, without its line end); the last line
    // needs no line end once the input has ended.
    bool TakeInputLine(std::string& line) {
        if (!HasInputLine()) return false;
        std::size_t end = m_input.find('\n');
        if (end == std::string::npos) end = m_input.size();
        line = m_input.substr(0, end);
        m_input.erase(0, end < m_input.size() ? end + 1 : end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    // False when the device can no longer be written to.
    bool Send(const std::string& utf8) {
        std::string command;
        if (!ArgumentToCp932(m_ctx, utf8, command)) return true; // told; the next line goes on
        if (command.size() > kMaxConsoleCommandBytes) {
            RefuseTooLong();
            return true;
        }
        if (m_ctx.com.WriteString(command + "\r")) return true;
        m_ctx.ui.Message(J("Ovraが接続されていません。"));
        return false;
    }

    // One polling tick: at most one read of what is queued. True when bytes came.
    bool Tick() {
        std::string chunk;
        if (!m_ctx.com.ReadAvailable(chunk)) return false;
        for (const auto& line : m_lines.Feed(chunk)) Print(line);
        return true;
    }

    // The text of a line the device did not end before we stopped.
    void Flush() {
        const std::string rest = TrimSpace(m_lines.Pending());
        if (!rest.empty()) Print(rest);
        m_lines.Clear();
    }

    void Print(const std::string& line) {
        const std::tm local = m_clock.LocalTime();
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &local);
        PrintResult(m_ctx, stamp + line);
    }

    CliContext& m_ctx;
    platform::Clock& m_clock;
    ConsoleLineAssembler m_lines;
    std::string m_input;          // at most one line and one read
    bool m_skipping = false;      // the rest of a refused line is dropped up to its end
    std::size_t m_readThisTick = 0;
    bool m_eof = false;
};

} // namespace

int CmdConsole(CliContext& ctx) { return Console(ctx).Run(); }
