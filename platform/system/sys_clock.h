#pragma once
// The tick clock of the platform layer: a tick is a sixtieth of a second, counted from a
// monotonic clock. Tests and the event journal may run the layer on a manual clock instead,
// which moves only when told to (and by SYS_Delay), so that timers and double clicks are exact.

// Ticks since the system started; also stored in *t when t is given.
unsigned SYS_Timer(unsigned* t);
// Waits that many ticks without processing events; on the manual clock it advances the clock.
void SYS_Delay(long ticks);
// Microseconds since the system started (on the manual clock: its ticks in microseconds).
double SYS_MicroClock();

// Switches to the manual clock, standing at startTicks.
void SYS_UseManualClock(unsigned startTicks);
// Moves the manual clock on; nothing on the monotonic clock.
void SYS_AdvanceManualClock(unsigned ticks);
// Back to the monotonic clock.
void SYS_UseSystemClock();
bool SYS_ManualClockOn();
