#pragma once
#include <cstdint>
#include <ctime>

namespace platform {

// Millisecond sleep, tick and local time behind one interface, so that the
// timing rules of the device link run on a virtual clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void SleepMs(unsigned ms) = 0;
    // Monotonic milliseconds (the old GetTickCount, without its wrap-around).
    virtual std::uint64_t TickMs() = 0;
    // The current local date and time, read once per call.
    virtual std::tm LocalTime() = 0;
};

// The real clock: steady_clock ticks, nanosleep, localtime_r.
Clock& SystemClock();

} // namespace platform
