#include "core/platform/clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace platform {
namespace {

class RealClock : public Clock {
public:
    void SleepMs(unsigned ms) override {
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // A signal cuts nanosleep short; sleep the rest.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
    }

    std::uint64_t TickMs() override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    std::tm LocalTime() override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
};

} // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

} // namespace platform
