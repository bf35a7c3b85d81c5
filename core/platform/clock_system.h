#pragma once
// What the real clock (clock.cpp) asks of each system; nothing outside this
// folder includes this header.
#include <ctime>

namespace platform::detail {

// Sleeps the whole `ms` milliseconds.
void SleepWholeMs(unsigned ms);
// `time` in the local time zone.
std::tm LocalTimeOf(std::time_t time);
// Asked for while the real clock lives: sleeps and waits as fine as 1 ms.
void HoldFineTimer();
void ReleaseFineTimer();

} // namespace platform::detail
