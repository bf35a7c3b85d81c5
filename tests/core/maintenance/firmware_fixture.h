#pragma once
#include <string>

#include "core/device/zel_com.h"
#include "tests/core/maintenance/maintenance_fixture.h"
#include "tests/support/fixtures/firmware_file.h"
#include "tests/support/drivers/recording_ui.h"
#include "tests/support/fakes/scripted_line.h"
#include "tests/support/fakes/virtual_clock.h"

// The end of every message that stops a firmware update: cancelled, the
// device to be restarted.
inline const std::string kTail = J("\r\nOvraファーム更新をキャンセルします。\r\nOvraを再起動して下さい。");
// The end of a file's refusal before the device was asked to switch: it
// needs no restart.
inline const std::string kFileTail = J("\r\nOvraファーム更新をキャンセルします。");

// A device object of its own on a fresh scripted COM1, for one case of a table.
struct FreshDevice {
    explicit FreshDevice(VirtualClock& clock) : line(clock) {
        ports.Add("COM1", line);
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
    }
    ScriptedLine line;
    ScriptedPorts ports;
    CZelCom com;
    RecordingUi ui;
};
