#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/platform/codepage.h"
#include "tests/support/fixtures/device_fixture.h"
#include "tests/support/helpers/files.h"

// The device object on one scripted port (COM1) and a scratch folder.
class MaintenanceTest : public ::testing::Test, protected DeviceOnVirtualClock {
protected:
    // For procedures that run on the port left open by an earlier operation.
    void OpenPort() { ASSERT_TRUE(com.Open("COM1")); }
    // Discovery's "?" gets its answer (the next write's reply).
    void AnswerProbe() { line.Reply("ZEL Ovra Version 1.20\r\n"); }

    std::string Path(const std::string& name) const { return dir.File(name); }

    TempDir dir;
};

// Position of the first event of a kind in what the user saw (-1: none).
inline int FirstEvent(const RecordingUi& ui, RecordingUi::Event::Kind kind) {
    for (std::size_t i = 0; i < ui.events.size(); ++i)
        if (ui.events[i].kind == kind) return static_cast<int>(i);
    return -1;
}
