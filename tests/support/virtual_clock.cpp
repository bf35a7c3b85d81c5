/*
 * A test clock that never really waits: sleeping only advances a millisecond counter and tallies
 * the calls, and the local time reads as the last set wall time plus the whole seconds slept since
 * then. The wall time is kept without daylight saving and brought into range by a calendar routine
 * of its own, so the result does not depend on the host's time zone.
 */
#include "tests/support/virtual_clock.h"

void VirtualClock::SleepMs(unsigned ms) {
    ++sleepCalls;
    sleptMs += ms;
    m_now += ms;
}

void VirtualClock::SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0, so year 2026, month 1 is stored as tm_year
    // 126, tm_mon 0.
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
    // Stored as plain wall time with daylight saving off; Normalised never reads tm_isdst and its
    // output always has it 0.
    m_local.tm_isdst = 0;
    // Remembering m_now here lets LocalTime add only the time slept after this call.
    m_localSetAt = m_now;
    m_localSet = true;
}

std::tm VirtualClock::LocalTime() {
    // Before any explicit set, the clock starts from a fixed midnight at the current virtual
    // instant.
    if (!m_localSet) SetLocalTime(2026, 1, 1, 0, 0, 0);
    std::tm t = m_local;
    // Only whole seconds count: 1999 ms slept adds 1 second; any overflow into minutes, hours or
    // days is left to Normalised.
    t.tm_sec += static_cast<int>((m_now - m_localSetAt) / 1000);
    return Normalised(t);
}

// The fields brought into their ranges, with weekday and day of the year
// filled in, without any time zone getting in the way (what timegm does;
// Windows has no timegm).
std::tm VirtualClock::Normalised(const std::tm& fields) {
    // Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
    const auto daysFromCivil = [](long long y, long long m, long long d) {
        y -= m <= 2;
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const long long yoe = y - era * 400;
        const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    // Months beyond 11 roll into years: tm_mon 14 gives year +1 and month 2, while tm_mon -1 gives
    // a remainder of -1 that becomes month 11 of the year before.
    long long year = fields.tm_year + 1900LL + fields.tm_mon / 12;
    long long month = fields.tm_mon % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    // Day, hour, minute and second are all flattened into seconds since 1970, so any of them may
    // be out of range or negative.
    long long seconds = (daysFromCivil(year, month + 1, 1) + fields.tm_mday - 1) * 86400LL + fields.tm_hour * 3600LL +
                        fields.tm_min * 60LL + fields.tm_sec;
    // Floor division: -1 second gives day -1 and secondOfDay 86399, the last second of the day
    // before.
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const long long secondOfDay = seconds - days * 86400;
    // Back from the day count to the date.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    std::tm out{};
    out.tm_year = static_cast<int>(y - 1900);
    out.tm_mon = static_cast<int>(m - 1);
    out.tm_mday = static_cast<int>(d);
    out.tm_hour = static_cast<int>(secondOfDay / 3600);
    out.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    out.tm_sec = static_cast<int>(secondOfDay % 60);
    // Adding 11 keeps the remainder non-negative: day 0 gives 4 (Thursday), day -1 gives (-1 + 11)
    // % 7 = 3.
    out.tm_wday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    out.tm_yday = static_cast<int>(days - daysFromCivil(y, 1, 1));
    return out;
}
