/*
 * Starts ovractl as a child process and collects what it prints, either over three pipes or on a
 * pseudo-terminal. RunOvractl forks; the child applies the run's environment and working folder
 * and execs the program. The parent then polls stdout and stderr while feeding stdin and sending
 * scheduled signals, until both streams end or the timeout kills the child. WaitExit then reaps
 * the child and turns its status into the result. Lines splits the collected text for the tests.
 */
#include "tests/support/drivers/cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Runs in the child only, so the test process's own environment stays unchanged. Exit code 126
// means the working folder could not be entered, and 127 means execv returned, which it does only
// on failure.
[[noreturn]] void ExecOvractl(const CliRun& run) {
    std::string program = std::string(OVRA_BIN_DIR) + "/ovractl";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    for (const auto& [name, value] : run.env) ::setenv(name.c_str(), value.c_str(), 1);
    if (!run.workDir.empty() && ::chdir(run.workDir.c_str()) != 0) ::_exit(126);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
    cargs.push_back(nullptr);
    ::execv(program.c_str(), cargs.data());
    ::_exit(127);
}

using Deadline = std::chrono::steady_clock::time_point;

Deadline DeadlineIn(int ms) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); }

int MsLeft(Deadline deadline) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
}

// Returns the exit status, or -1 when the timeout killed the child or a signal ended it. The
// signal is reported only when the timeout did not send it.
int WaitExit(pid_t pid, bool killed, int* signal = nullptr) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (signal && !killed && WIFSIGNALED(status)) *signal = WTERMSIG(status);
    return (!killed && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

// The input is typed ahead: the terminal keeps it until the program reads.
CliResult RunOnTerminal(const CliRun& run) {
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) ExecOvractl(run);
    if (!run.input.empty() && ::write(master, run.input.data(), run.input.size()) < 0)
        throw std::runtime_error("write to the terminal failed");
    CliResult result;
    const Deadline deadline = DeadlineIn(run.timeoutMs);
    bool killed = false;
    for (;;) {
        const int left = MsLeft(deadline);
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd fd{master, POLLIN, 0};
        // A poll timeout or error goes back to the deadline check instead of reading.
        if (::poll(&fd, 1, left) <= 0) continue;
        char buf[4096];
        ssize_t r = ::read(master, buf, sizeof buf);
        if (r <= 0) break; // EIO once the program has ended
        result.out.append(buf, static_cast<std::size_t>(r));
    }
    ::close(master);
    result.exitCode = WaitExit(pid, killed);
    return result;
}

} // namespace

CliResult RunOvractl(const CliRun& run) {
    if (run.terminal) return RunOnTerminal(run);
    int in[2], out[2], err[2];
    // O_CLOEXEC keeps the pipe ends out of the executed program. The dup2 copies on descriptors 0
    // to 2 do not carry the flag, so they survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ExecOvractl(run);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Non-blocking stdin keeps a large input from stalling the loop. With SIGPIPE ignored, writing
    // to a child that closed its stdin fails with an error, and that stream is closed, instead of
    // the test process being killed.
    int inFd = in[1], outFd = out[0], errFd = err[0];
    ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);

    CliResult result;
    std::size_t written = 0;
    // With no input, stdin closes at once so the program reads end of file, unless holdInput keeps
    // it open.
    if (run.input.empty() && !run.holdInput) CloseFd(inFd);
    const Deadline start = DeadlineIn(0);
    const Deadline deadline = DeadlineIn(run.timeoutMs);
    std::size_t nextSignal = 0;
    bool killed = false;
    while (outFd >= 0 || errFd >= 0) {
        int left = MsLeft(deadline);
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // At most one due signal is sent per pass. Otherwise poll waits no longer than the next
        // one: with signals at 100 and 300 ms, the first wait is at most 100 ms.
        if (nextSignal < run.signals.size()) {
            const int due = MsLeft(start + std::chrono::milliseconds(run.signals[nextSignal].afterMs));
            if (due <= 0) {
                ::kill(pid, run.signals[nextSignal++].signal);
                continue;
            }
            left = std::min(left, due);
        }
        pollfd fds[3];
        int n = 0;
        if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
        if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
        // Stdin is polled for writing only while unwritten input remains.
        if (inFd >= 0 && written < run.input.size()) fds[n++] = {inFd, POLLOUT, 0};
        if (::poll(fds, n, left) < 0) continue;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                ssize_t w = ::write(inFd, run.input.data() + written, run.input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 || (written == run.input.size() && !run.holdInput)) CloseFd(inFd);
                continue;
            }
            char buf[4096];
            ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
            std::string& to = fds[i].fd == outFd ? result.out : result.err;
            if (r > 0) {
                to.append(buf, static_cast<std::size_t>(r));
            } else {
                // A read of 0 or an error closes that stream, and the loop ends once both output
                // streams are closed.
                if (fds[i].fd == outFd)
                    CloseFd(outFd);
                else
                    CloseFd(errFd);
            }
        }
    }
    CloseFd(inFd);
    CloseFd(outFd);
    CloseFd(errFd);
    result.exitCode = WaitExit(pid, killed, &result.signal);
    // MsLeft of the start is negative after it, so 250 ms after the start this gives 250.
    result.elapsedMs = -MsLeft(start);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Dropping a trailing carriage return makes CRLF endings, as a terminal prints them, give
        // the same lines as LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
