/*
 * Reads the time through a replaceable clock shared by the whole process, and turns stored seconds
 * into calendar fields in the local time zone.
 */
#include "foundation/logging/timestamp.h"

namespace {
std::time_t (*g_clock)() = nullptr;
}

TimeStamp TimeStamp::Now() {
    return TimeStamp(g_clock ? g_clock() : std::time(nullptr));
}

void TimeStamp::SetClock(std::time_t (*clock)()) {
    g_clock = clock;
}

TimeStamp::Local TimeStamp::LocalTime() const {
    std::tm tm{};
    // A failed conversion gives the first day of 1970.
    if (!localtime_r(&seconds_, &tm)) return Local{1970, 1, 1, 0, 0, 0};
    return Local{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
