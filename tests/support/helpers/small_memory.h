#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

// Runs `check` in a child process whose address space is capped at
// `megabytes`: a reader that tried to hold a huge input in memory would fail
// there (or be killed) instead of slowing the machine. True when the check
// held within `seconds`. Under the sanitizers the cap is left out (their
// shadow memory alone takes terabytes of address space); the time bound
// still catches a reader that goes on reading.
inline bool HoldsWithSmallMemory(const std::function<bool()>& check, unsigned megabytes = 256, unsigned seconds = 2) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
#ifndef OVRA_SANITIZED
        const rlim_t limit = static_cast<rlim_t>(megabytes) * 1024 * 1024;
        const rlimit as{limit, limit};
        setrlimit(RLIMIT_AS, &as);
#else
        (void)megabytes;
#endif
        alarm(seconds + 5); // a reader that hangs is ended, and fails
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && took < std::chrono::seconds(seconds);
}
