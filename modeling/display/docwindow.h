#pragma once
// LEAST FORM of the drawing windows' services that the entity model calls, until the window
// layer provides them: there is no window table yet, so there is no changed indicator and no
// status bar to redraw, and every window has the default drawing rectangle.

#include "modeling/display/window/window.h"

// Marks the current drawing window's document as changed (or unchanged).
inline short WINDOW_fileChangedState = 0;
inline void WINDOW_SetFileChanged(short changed) {
    WINDOW_fileChangedState = changed;
}

// Lays out and redraws the status-bar widgets.
inline void WINDOW_DrawPopups() {}

// The new-option flag and WINDOW_SetCurrentWindow are the window table's.

// The drawing rectangle of a window: 0, 0, 400, 400 when there is none.
inline void WINDOW_GetDrawLimits(short window, short* left, short* top, short* right,
                                 short* bottom) {
    (void)window;
    if (left) *left = 0;
    if (top) *top = 0;
    if (right) *right = 400;
    if (bottom) *bottom = 400;
}
