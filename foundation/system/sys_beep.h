#pragma once
// The system alert sound.

// Sounds the alert (the terminal bell when standard error is a terminal); n is not used.
void SYS_Beep(short n);
// How many times the alert sounded since start-up (tests).
long SYS_BeepCount();
