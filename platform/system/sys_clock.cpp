/*
 * Gives the layer its time in ticks and microseconds and lets it wait, from one of two sources
 * that g_manual selects. Every reading and SYS_Delay check that flag, so switching takes effect at
 * the next call. On the manual clock a delay returns at once after moving g_manualTicks on.
 */
#include "platform/system/sys_clock.h"

#include <cerrno>
#include <ctime>

namespace {

bool g_manual = false;
unsigned g_manualTicks = 0;

unsigned long long MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
           static_cast<unsigned long long>(now.tv_nsec);
}

} // namespace

unsigned SYS_Timer(unsigned* t) {
    const unsigned ticks = g_manual
                               ? g_manualTicks
                               : static_cast<unsigned>(MonotonicNanoseconds() * 60 / 1000000000ull);
    if (t) *t = ticks;
    return ticks;
}

void SYS_Delay(long ticks) {
    if (ticks <= 0) return;
    if (g_manual) {
        g_manualTicks += static_cast<unsigned>(ticks);
        return;
    }
    // Multiplying before dividing keeps the fraction: one tick becomes 16,666,666 nanoseconds.
    const unsigned long long nanoseconds =
        static_cast<unsigned long long>(ticks) * 1000000000ull / 60;
    timespec wait{static_cast<time_t>(nanoseconds / 1000000000ull),
                  static_cast<long>(nanoseconds % 1000000000ull)};
    timespec rest;
    // A signal ends nanosleep early, so it sleeps on for the rest.
    while (nanosleep(&wait, &rest) != 0 && errno == EINTR)
        wait = rest;
}

double SYS_MicroClock() {
    if (g_manual) return static_cast<double>(g_manualTicks) * 1000000.0 / 60.0;
    return static_cast<double>(MonotonicNanoseconds() / 1000ull);
}

void SYS_UseManualClock(unsigned startTicks) {
    g_manual = true;
    g_manualTicks = startTicks;
}

void SYS_AdvanceManualClock(unsigned ticks) {
    if (g_manual) g_manualTicks += ticks;
}

void SYS_UseSystemClock() {
    g_manual = false;
}

bool SYS_ManualClockOn() {
    return g_manual;
}
