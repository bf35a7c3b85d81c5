#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include <chrono>
#include <ctime>

#include "core/platform/clock.h"

namespace platform {
namespace {

class RealClock : public Clock {
public:
    // The system timer ticks every 15.6 ms unless asked for more: a 1 ms
    // poll would last sixteen times as long and stretch every timeout unit.
    RealClock() { timeBeginPeriod(1); }
    ~RealClock() override { timeEndPeriod(1); }

    void SleepMs(unsigned ms) override { Sleep(ms); }

    std::uint64_t TickMs() override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    std::tm LocalTime() override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_s(&local, &now);
        return local;
    }
};

} // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

} // namespace platform
