/*
 * Checks that a 30 ms sleep shows as at least 30 and under 200 ms of ticks, and that local time
 * converts to a calendar year.
 */
#include <gtest/gtest.h>

#include "core/platform/clock.h"

namespace {

TEST(Clock, SleepsAndTicksInMilliseconds) {
    platform::Clock& clock = platform::SystemClock();
    auto before = clock.TickMs();
    clock.SleepMs(30);
    auto slept = clock.TickMs() - before;
    EXPECT_GE(slept, 30u);
    EXPECT_LT(slept, 200u);
    std::tm now = clock.LocalTime();
    EXPECT_GE(now.tm_year + 1900, 2024);
}

} // namespace
