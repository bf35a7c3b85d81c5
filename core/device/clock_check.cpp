/*
 * Checks the device clock after it was set: the device's clock text is split into runs of digits,
 * ordered and width-checked into a calendar time, then compared with the PC's local time in plain
 * seconds counted from 1970 with no time zone. CheckDeviceClock asks up to twice and keeps the
 * last result, ClockCheckText turns a failed check into the user's message, and SetClockAndCheck
 * runs the set, the optional read-back and that message in order.
 */
#include "core/device/clock_check.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"

namespace {

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long DaysFromCivil(long year, long month, long day) {
    // January and February count as months of the year before, so a leap day falls at the end of a
    // March-based year. Example: 1970-01-01 gives day of year 306 and 719468 days from year 0 of
    // the era count, which the final subtraction brings to 0.
    year -= month <= 2;
    // Rounds the era down for negative years, which plain division would round toward zero.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    // Day of the March-based year: March is month 0, and (153 * m + 2) / 5 gives the days before
    // month m.
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds from 1970-01-01 00:00:00, without time zone or daylight saving, so two times taken from
// the same kind of clock subtract directly.
long Seconds(const std::tm& t) {
    return DaysFromCivil(t.tm_year + 1900L, t.tm_mon + 1L, t.tm_mday) * 86400L + t.tm_hour * 3600L + t.tm_min * 60L +
           t.tm_sec;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

} // namespace

std::optional<std::tm> ParseDeviceClock(const std::string& text) {
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        numbers.push_back(text.substr(i, end - i));
        i = end;
    }
    // All in one run: YYYYMMDDhhmmss or YYMMDDhhmmss.
    if (numbers.size() == 1 && (numbers[0].size() == 14 || numbers[0].size() == 12)) {
        const std::string run = numbers[0];
        // Four digits of year in the 14-digit form and two in the 12-digit form; the rest are
        // split into pairs.
        const std::size_t yearDigits = run.size() - 10;
        numbers = {run.substr(0, yearDigits)};
        for (std::size_t at = yearDigits; at < run.size(); at += 2) numbers.push_back(run.substr(at, 2));
    }
    if (numbers.size() != 6) return std::nullopt;
    // The time first ("09:05:03 2031/03/07"): a colon after the first number.
    const std::size_t firstEnd = text.find_first_not_of("0123456789", text.find_first_of("0123456789"));
    // A text without digits already failed the count of six, so the search starts at a digit; the
    // rotation moves hour, minute and second behind the date.
    if (firstEnd != std::string::npos && text[firstEnd] == ':')
        std::rotate(numbers.begin(), numbers.begin() + 3, numbers.end());
    // Every field at its full width, as the device gives it: a digit lost on
    // the line ("09:05:3") must not read as another time.
    for (std::size_t n = 0; n < 6; ++n) {
        const std::size_t size = numbers[n].size();
        if (n == 0 ? size != 4 && size != 2 : size != 2) return std::nullopt;
    }
    int year = std::atoi(numbers[0].c_str());
    // Two digits of year stand for 2000..2099.
    if (numbers[0].size() <= 2) year += 2000;
    const int month = std::atoi(numbers[1].c_str());
    const int day = std::atoi(numbers[2].c_str());
    const int hour = std::atoi(numbers[3].c_str());
    const int minute = std::atoi(numbers[4].c_str());
    const int second = std::atoi(numbers[5].c_str());
    // No field can be negative, since only digits were taken.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

long SecondsBetween(const std::tm& a, const std::tm& b) { return Seconds(b) - Seconds(a); }

ClockCheck CheckDeviceClock(CZelCom& com) {
    ClockCheck check;
    // Only a second answer that agrees is trusted over a first that did not; the returned check is
    // the last one made.
    for (int ask = 0; ask < 2; ++ask) {
        const auto reply = com.ReadClockText();
        if (!reply) {
            check.result = ClockCheck::NoReply;
            return check;
        }
        // The PC's time is taken after the answer has come, so the wait for it does not count as
        // difference.
        const std::tm pc = com.Clock().LocalTime();
        check.text = *reply;
        const auto device = ParseDeviceClock(*reply);
        if (!device) {
            check.result = ClockCheck::Unreadable;
            continue;
        }
        check.difference = SecondsBetween(pc, *device);
        // Example: PC 09:05:03 and device 09:05:06 give a difference of 3, more than the 2
        // allowed, so Differs.
        check.result = std::labs(check.difference) <= kClockToleranceSeconds ? ClockCheck::Agrees : ClockCheck::Differs;
        if (check.result == ClockCheck::Agrees) return check;
    }
    return check;
}

std::string ClockCheckText(const ClockCheck& check) {
    switch (check.result) {
    case ClockCheck::Agrees: return {};
    case ClockCheck::Differs:
        return J("時刻を設定しましたが、Ovraの時刻がPCの時刻と") + std::to_string(std::labs(check.difference)) +
               J("秒ずれています。\r\n時計の内容は ") + check.text + J(" です。");
    case ClockCheck::Unreadable:
        return J("時刻を設定しましたが、Ovraから読み返した時刻が読み取れませんでした。\r\n時計の内容は ") + check.text +
               J(" です。");
    // No reply falls through to the message after the switch.
    case ClockCheck::NoReply: break;
    }
    return J("時刻を設定しましたが、Ovraから時刻を読み返せませんでした。");
}

bool SetClockAndCheck(CZelCom& com) {
    if (com.SetClock() != CommandOutcome::Done) return false;
    // Without verifying, a set that went out counts as success.
    if (!com.m_bVerifyWrites) return true;
    const ClockCheck check = CheckDeviceClock(com);
    if (check.result == ClockCheck::Agrees) return true;
    if (check.result == ClockCheck::NoReply && com.StopRequested()) {
        com.Ui().Message(J("時刻を設定しましたが、中止したため読み返して確かめていません。"));
        return false;
    }
    com.Ui().Message(ClockCheckText(check));
    return false;
}
