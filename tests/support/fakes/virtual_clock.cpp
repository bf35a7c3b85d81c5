/*
 * Keeps virtual milliseconds plus a local time anchored at the tick it was set, so local time
 * advances with virtual time.
 */
#include "tests/support/fakes/virtual_clock.h"

#include "tests/support/helpers/utc_time.h"

void VirtualClock::SleepMs(unsigned ms) {
    ++sleepCalls;
    sleptMs += ms;
    m_now += ms;
}

void VirtualClock::SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    SetLocalTime(t);
}

void VirtualClock::SetLocalTime(const std::tm& local) {
    m_local = local;
    m_local.tm_isdst = 0;
    m_localSetAt = m_now;
    m_localSet = true;
}

std::tm VirtualClock::LocalTime() {
    // E.g. a time set at tick 500 and read at tick 2700 gains two whole seconds; leftover
    // milliseconds are dropped.
    if (!m_localSet) SetLocalTime(2026, 1, 1, 0, 0, 0);
    std::tm t = m_local;
    t.tm_sec += static_cast<int>((m_now - m_localSetAt) / 1000);
    return NormalisedUtc(t);
}
