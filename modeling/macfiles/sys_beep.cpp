/*
 * Rings the terminal bell, but only when stderr is a terminal; the argument is ignored.
 */
#include "modeling/macfiles/sys_beep.h"

#include <cstdio>
#include <unistd.h>

void SYS_Beep(short) {
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}
