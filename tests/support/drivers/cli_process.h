#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/support/helpers/files.h"

// Runs build/bin/ovractl as a child process with the given arguments,
// standard input and extra environment, and collects what it printed.
struct CliResult {
    int exitCode = -1; // -1: killed (timeout or signal)
    int signal = 0;    // the signal that ended it (0: it exited, or the timeout killed it)
    int elapsedMs = 0; // from the start to its end
    std::string out;
    std::string err;
};

// A signal sent to the running program `afterMs` after its start.
struct CliSignal {
    int afterMs;
    int signal;
};

struct CliRun {
    std::vector<std::string> args;
    std::string input;                      // fed to stdin, then closed
    std::map<std::string, std::string> env; // set on top of the test's environment
    std::string workDir;                    // "" : the test's own
    // On a pseudo-terminal: stdin, stdout and stderr are the terminal, whose
    // output (both streams, as the terminal shows them) goes to `out`.
    bool terminal = false;
    int timeoutMs = 60000;
    // Sent in order (not on a terminal run).
    std::vector<CliSignal> signals;
    // Standard input stays open after `input` until the program ends.
    bool holdInput = false;
};

CliResult RunOvractl(const CliRun& run);

// Lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
