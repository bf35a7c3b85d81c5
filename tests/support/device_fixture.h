#pragma once
#include <string>

#include "core/device/zel_com.h"
#include "tests/support/recording_ui.h"
#include "tests/support/scripted_line.h"
#include "tests/support/virtual_clock.h"

// One device object on a scripted COM1 (at /dev/ttyACM0), its time virtual
// and its user interface recording. The port is not opened.
struct DeviceOnVirtualClock {
    DeviceOnVirtualClock() {
        ports.Add("COM1", line, "/dev/ttyACM0");
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
    }

    VirtualClock clock;
    ScriptedLine line{clock};
    ScriptedPorts ports;
    RecordingUi ui;
    CZelCom com;
};

inline std::string Repeat(char c, std::size_t n) { return std::string(n, c); }
