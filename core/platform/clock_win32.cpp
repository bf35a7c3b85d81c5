#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include <ctime>

#include "core/platform/clock_system.h"

namespace platform::detail {

void SleepWholeMs(unsigned ms) { Sleep(ms); }

std::tm LocalTimeOf(std::time_t time) {
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

// The system timer ticks every 15.6 ms unless asked for more: a 1 ms poll
// would last sixteen times as long and stretch every timeout unit.
void HoldFineTimer() { timeBeginPeriod(1); }
void ReleaseFineTimer() { timeEndPeriod(1); }

} // namespace platform::detail
