#include <cerrno>
#include <ctime>

#include "core/platform/clock_system.h"

namespace platform::detail {

void SleepWholeMs(unsigned ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts nanosleep short; sleep the rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

std::tm LocalTimeOf(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// The system's sleeps and waits are fine already.
void HoldFineTimer() {}
void ReleaseFineTimer() {}

} // namespace platform::detail
