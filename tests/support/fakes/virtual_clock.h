#pragma once
#include <cstdint>
#include <ctime>

#include "core/platform/clock.h"

// A clock for tests: time stands still until something advances it.
//
//   VirtualClock clock;                  // tick 0, local time 2026-01-01 00:00:00
//   clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
//   com.SetClock(clock);
//   ... clock.Now() tells how much virtual time the code under test spent.
//
// SleepMs advances it by the amount asked for; ScriptedLine::WaitForInput
// advances it to the next arrival or by its timeout. Nothing ever really
// sleeps, so timing rules of seconds or minutes are tested in microseconds.
class VirtualClock : public platform::Clock {
public:
    void SleepMs(unsigned ms) override;
    std::uint64_t TickMs() override { return m_now; }
    // The local time set last, moved on by the virtual time passed since.
    std::tm LocalTime() override;

    // Moves time on by `ms` (what a sleep does).
    void Advance(std::uint64_t ms) { m_now += ms; }
    // Moves time on to `t` when it lies ahead; never backwards.
    void AdvanceTo(std::uint64_t t) {
        if (t > m_now) m_now = t;
    }
    std::uint64_t Now() const { return m_now; }

    // The local date and time from now on (month 1..12, as on a calendar).
    void SetLocalTime(int year, int month, int day, int hour, int minute, int second);
    void SetLocalTime(const std::tm& local);

    // Number of SleepMs calls and the milliseconds they asked for.
    int sleepCalls = 0;
    std::uint64_t sleptMs = 0;

private:
    std::uint64_t m_now = 0;
    std::tm m_local{};
    std::uint64_t m_localSetAt = 0;
    bool m_localSet = false;
};
