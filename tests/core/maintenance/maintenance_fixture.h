#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>
#include <string>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "tests/support/recording_ui.h"
#include "tests/support/scripted_line.h"
#include "tests/support/virtual_clock.h"

// A recording UI that can act while the procedure pumps messages (the
// progress window's stop button is clicked from there).
class PumpingUi : public RecordingUi {
public:
    std::function<void()> onPump;
    void PumpMessages() override
    {
        RecordingUi::PumpMessages();
        if (onPump) onPump();
    }
};

// The device object on one scripted port (COM1) and a scratch folder.
class MaintenanceTest : public ::testing::Test {
protected:
    MaintenanceTest()
    {
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("ovra-maint-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir);
        ports.Add("COM1", line, "/dev/ttyACM0");
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
    }
    ~MaintenanceTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // For procedures that run on the port left open by an earlier operation.
    void OpenPort() { ASSERT_TRUE(com.Open("COM1")); }
    // Discovery's "?" gets its answer (the next write's reply).
    void AnswerProbe() { line.Reply("ZEL Ovra Version 1.20\r\n"); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    VirtualClock clock;
    ScriptedLine line{clock};
    ScriptedPorts ports;
    PumpingUi ui;
    CZelCom com;
    std::filesystem::path dir;
};

// Position of the first event of a kind in what the user saw (-1: none).
inline int FirstEvent(const RecordingUi& ui, RecordingUi::Event::Kind kind)
{
    for (std::size_t i = 0; i < ui.events.size(); ++i)
        if (ui.events[i].kind == kind) return static_cast<int>(i);
    return -1;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Scrambled(std::string bytes)
{
    for (char& c : bytes) c = static_cast<char>(c ^ 0xC6);
    return bytes;
}
