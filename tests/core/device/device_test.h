#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "core/platform/codepage.h"
#include "tests/support/fixtures/device_fixture.h"

// A device object on one scripted port (COM1), opened and ready.
class DeviceTest : public ::testing::Test, protected DeviceOnVirtualClock {
protected:
    void SetUp() override { ASSERT_TRUE(com.Open("COM1")); }

    // Virtual milliseconds spent since `start`.
    std::uint64_t Since(std::uint64_t start) const { return clock.Now() - start; }
};
