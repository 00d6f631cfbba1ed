/*
 * Counts every alert, but rings the bell only when standard error is a terminal.
 */
#include "foundation/system/sys_beep.h"

#include <cstdio>
#include <unistd.h>

namespace {
long g_beeps = 0;
}

long SYS_BeepCount() {
    return g_beeps;
}

void SYS_Beep(short) {
    ++g_beeps;
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}
