#pragma once
#include <atomic>
#include <functional>
#include <string>

class SimDevice;

// Serves a SimDevice on a pseudo-terminal. The PC opens the slave side like
// a serial port; this side holds the master and one slave descriptor of its
// own, so the master never sees a hang-up while the PC has the port closed
// (discovery closes and reopens it for every operation). Waiting is poll()
// only: no CPU while the line is idle.
class SimPty {
public:
    SimPty();
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    // Creates the pseudo-terminal (slave in raw mode, 115200 8N1).
    bool Open(std::string* error);
    const std::string& SlavePath() const { return m_slavePath; }

    // Runs until Stop() or until the device's unplug fault trips (then the
    // master is closed and the PC sees the device gone). False on an I/O
    // error, with its text.
    bool Serve(SimDevice& device, std::string* error);

    // Ends Serve from another thread or a signal handler.
    void Stop();
    // Switches the device off and on (from a signal handler too).
    void PowerCycle();

    // Closes every descriptor (the PC sees a hang-up).
    void Close();

    // Where file problems of the device are reported (default: stderr).
    std::function<void(const std::string&)> onError;

private:
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;
};

// A symbolic link (a COM name in the port folder, or any path) to the slave,
// removed again on destruction if it still points there.
class SimPortLink {
public:
    SimPortLink() = default;
    ~SimPortLink() { Remove(); }
    SimPortLink(const SimPortLink&) = delete;
    SimPortLink& operator=(const SimPortLink&) = delete;

    // A link to nothing or to a pseudo-terminal is replaced; anything else
    // there is left alone and reported.
    bool Create(const std::string& linkPath, const std::string& target, std::string* error);
    void Remove();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_target;
};

// PortFolder() + "COMn".
std::string SimComLinkPath(int number);
