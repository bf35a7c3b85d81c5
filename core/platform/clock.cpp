/*
 * Backs the Clock interface with one shared RealClock, made on the first SystemClock call, which
 * holds the fine system timer while it lives.
 */
#include "core/platform/clock.h"

#include <chrono>

#include "core/platform/clock_system.h"

namespace platform {
namespace {

class RealClock : public Clock {
public:
    RealClock() { detail::HoldFineTimer(); }
    ~RealClock() override { detail::ReleaseFineTimer(); }

    void SleepMs(unsigned ms) override { detail::SleepWholeMs(ms); }

    std::uint64_t TickMs() override {
        using namespace std::chrono;
        // Only differences between ticks mean anything; steady_clock never goes backwards.
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    std::tm LocalTime() override { return detail::LocalTimeOf(std::time(nullptr)); }
};

} // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

} // namespace platform
