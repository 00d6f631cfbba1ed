#pragma once
// A calendar time in whole seconds since 1970, as the system clock gives it. The clock can be
// replaced (tests stamp messages with a fixed time).

#include <ctime>

class TimeStamp {
public:
    struct Local {
        int year;   // e.g. 2009
        int month;  // 1 to 12
        int day;    // 1 to 31
        int hour;   // 0 to 23
        int minute; // 0 to 59
        int second; // 0 to 60
    };

    TimeStamp() = default;
    explicit TimeStamp(std::time_t seconds) : seconds_(seconds) {}

    static TimeStamp Now();
    // Installs the clock that Now() reads; null restores the system clock.
    static void SetClock(std::time_t (*clock)());

    std::time_t Seconds() const { return seconds_; }
    // The broken-down local time.
    Local LocalTime() const;

private:
    std::time_t seconds_ = 0;
};
