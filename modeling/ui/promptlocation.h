#pragma once
// LEAST FORM of the status bar's cursor-location display, until the status window exists:
// nothing is shown.

// Shows the location of a window point; mode 2 redraws the location captions.
inline void PROMPT_UpdateLocation(short mode, short x, short y) {
    (void)mode;
    (void)x;
    (void)y;
}
