#pragma once
#include <string>
#include <vector>

#include "cli/cli.h"

// Several devices at once ("--all", or "--port" given more than once): one
// worker per port, each with its own device link and terminal services, runs
// the single-device command; its lines go out prefixed with the port and the
// serial number, whole lines at a time, and a summary line per device ends
// the run.

struct FleetOptions {
    bool all = false;               // every device discovery finds
    std::vector<std::string> ports; // or these
    bool yes = false;
    bool verbose = false;
    bool force = false;
    bool noVerify = false;
    bool json = false;
    std::string valuesPath; // settings write/diff: the per-device values (CSV)
};

// The commands that may take several devices.
bool TakesSeveralDevices(const std::string& commandName);

// Runs `run` on every device. Exit status: 0 when every device succeeded, 1
// when any failed (settings diff: 1 when any differs, 2 when any failed), 2
// on trouble before any device was touched.
int RunOnDevices(const std::string& commandName, int (*run)(CliContext&), const std::vector<std::string>& args,
                 const FleetOptions& options);
