/*
 * Has an empty body, so calling it changes no state.
 */
#include "modeling/display/window_freemem.h"

void WINDOW_ShowFreeMemory() {}
