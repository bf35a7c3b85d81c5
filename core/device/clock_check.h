#pragma once
#include <ctime>
#include <optional>
#include <string>

class CZelCom;

// Reading the device clock back after it was set. The device gives its
// clock as text ("2031/03/07 09:05:03"); its six numbers are year (four
// digits, or two for 2000..2099), month, day, hour, minute and second (two
// digits each, always), with anything that is not a digit between them, or all in one run
// ("20310307090503"); a time given first ("09:05:03 2031/03/07") is read too.
constexpr long kClockToleranceSeconds = 2;

// The device's clock text as a calendar time; none when it does not hold
// six numbers that make a date and a time of day.
std::optional<std::tm> ParseDeviceClock(const std::string& text);

// Seconds from `a` to `b`, both calendar times without time zone.
long SecondsBetween(const std::tm& a, const std::tm& b);

struct ClockCheck {
    enum Result {
        Agrees,     // the device clock is within kClockToleranceSeconds of the PC's local time
        Differs,    // it is not (asked twice); `text` is its answer, `difference` device minus PC
        Unreadable, // the answer is not a date and time; `text` is the answer
        NoReply,    // no answer; the port is closed and the user told (the clock read's own box)
    } result = NoReply;
    std::string text; // CP932, as the device sent it
    long difference = 0;
};

// Asks the device for its clock ("T?") and compares it with the PC's local
// time when the answer came. An answer off by more than the tolerance, or
// one that is no date, is asked once more before it counts: a byte dropped
// or doubled on the line changes a digit as easily as a value.
ClockCheck CheckDeviceClock(CZelCom& com);

// The message (CP932) for a check that did not agree.
std::string ClockCheckText(const ClockCheck& check);

// The clock set as the user runs it: sets the device clock from the PC's
// (the set tells its own failures) and, when writes are verified, reads it
// back and tells a clock that does not agree. True when the device holds
// the PC's time (or took it, unchecked).
bool SetClockAndCheck(CZelCom& com);
