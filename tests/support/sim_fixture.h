#pragma once
// Running the simulated device for end-to-end tests.
//
// Both fixtures give the test process a fresh XDG_CONFIG_HOME (a temporary
// folder, restored and removed at the end), so the COM name they link in the
// port folder is the one the tool under test resolves, and a fresh
// XDG_STATE_HOME below it, so the backups of the tool's bulk writes land there.
#include <sys/types.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/sim_device.h"
#include "sim/sim_pty.h"

// A temporary XDG_CONFIG_HOME (and XDG_STATE_HOME) for the lifetime of the object.
class SimConfigHome {
public:
    SimConfigHome();
    ~SimConfigHome();
    SimConfigHome(const SimConfigHome&) = delete;
    SimConfigHome& operator=(const SimConfigHome&) = delete;
    const std::string& Dir() const { return m_dir; } // ends without '/'
    std::string StateDir() const { return m_dir + "/state"; }

private:
    std::string m_dir;
    bool m_hadOld = false;
    std::string m_old;
    bool m_hadOldState = false;
    std::string m_oldState;
};

// ovra-sim as a child process (OVRA_BIN_DIR "/ovra-sim"), linked as COM<n>
// (no link for n <= 0), with --print-path, --record and --state in the
// temporary folder (unless `args` names a --state of its own). Stopped with
// SIGTERM on destruction.
class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args = {}, int comNumber = 1);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // False when the simulator did not come up; Error() says why.
    bool Ready() const { return !m_slavePath.empty(); }
    const std::string& Error() const { return m_error; }
    const std::string& SlavePath() const { return m_slavePath; }
    std::string ComName() const { return m_com > 0 ? "COM" + std::to_string(m_com) : ""; }
    std::string ComLinkPath() const;
    const std::string& ConfigHome() const { return m_home.Dir(); }
    std::string StateHome() const { return m_home.StateDir(); }
    const std::string& StatePath() const { return m_statePath; }
    pid_t Pid() const { return m_pid; }

    // What the device received so far, one entry per line (see --record).
    std::vector<std::string> Received() const;

    // SIGTERM and wait; the exit status as waitpid gives it (-1 if not running).
    int Stop();

private:
    SimConfigHome m_home;
    int m_com;
    pid_t m_pid = -1;
    std::string m_slavePath;
    std::string m_recordPath;
    std::string m_statePath;
    std::string m_error;
};

// The device engine and the pseudo-terminal server on a background thread
// of the test process, linked as COM<n> (no link for n <= 0), with its state
// file in the temporary folder unless `config` names one. The test can reach
// the engine (faults, table, what it received) while the tool under test
// talks to it.
class SimInProcess {
public:
    explicit SimInProcess(SimConfig config = {}, int comNumber = 1);
    ~SimInProcess();
    SimInProcess(const SimInProcess&) = delete;
    SimInProcess& operator=(const SimInProcess&) = delete;

    bool Ready() const { return m_running; }
    const std::string& Error() const { return m_error; }
    SimDevice& Device() { return m_device; }
    const std::string& SlavePath() const { return m_pty.SlavePath(); }
    std::string ComName() const { return m_com > 0 ? "COM" + std::to_string(m_com) : ""; }
    const std::string& ConfigHome() const { return m_home.Dir(); }
    std::string StateHome() const { return m_home.StateDir(); }
    std::string StatePath() const { return m_device.Config().statePath; }
    std::vector<std::string> Received() const { return m_device.Received(); }

    // Ends the server thread and hangs up the line.
    void Stop();

private:
    SimConfigHome m_home;
    int m_com;
    SimDevice m_device;
    SimPty m_pty;
    SimPortLink m_link;
    std::thread m_thread;
    bool m_running = false;
    std::string m_error;
};
