/*
 * Builds one device object whose port opener offers a scripted line as COM1, with the virtual
 * clock and a recording UI attached at construction. The port is opened in SetUp, so each test
 * starts connected.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "tests/support/recording_ui.h"
#include "tests/support/scripted_line.h"
#include "tests/support/virtual_clock.h"

// A device object on one scripted port (COM1), opened and ready.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest()
    {
        ports.Add("COM1", line, "/dev/ttyACM0");
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
    }
    void SetUp() override { ASSERT_TRUE(com.Open("COM1")); }

    // Virtual milliseconds spent since `start`.
    std::uint64_t Since(std::uint64_t start) const { return clock.Now() - start; }

    VirtualClock clock;
    // Declared after clock, since it is built from it and members are built in declaration order.
    ScriptedLine line{clock};
    ScriptedPorts ports;
    RecordingUi ui;
    CZelCom com;
};

inline std::string Repeat(char c, std::size_t n) { return std::string(n, c); }
