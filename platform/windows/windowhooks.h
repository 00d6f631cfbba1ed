#pragma once
// What the entity model reaches of the drawing windows above it: the current drawing's changed
// flag, the status window's widgets and a window's drawing area. The window layer installs the
// hooks; before that a mark only sets the flag and the widgets are not drawn.

// The current drawing's changed flag (mirrored into the application state); the hook is the
// window layer's, installed once a drawing window exists, so that the entity model, which sits
// below the window layer, marks the drawing without linking it.
inline short WINDOW_fileChangedState = 0;
inline void (*WINDOW_fileChangedHook)(short changed) = nullptr;
// Marks the current drawing window's document as changed (1) or saved (0): the flag, File item
// 5 and the title follow.
inline void WINDOW_SetFileChanged(short changed) {
    WINDOW_fileChangedState = changed;
    if (WINDOW_fileChangedHook) WINDOW_fileChangedHook(changed);
}

// The status window's widgets: drawn with the window, and a click in it (1 when a widget took
// it); the status layer installs them.
inline void (*WINDOW_drawPopupsHook)() = nullptr;
inline short (*WINDOW_selectPopupsHook)(short id, short x, short y) = nullptr;
// Lays out and redraws the status-bar widgets (once the status layer installed them).
inline void WINDOW_DrawPopups() {
    if (WINDOW_drawPopupsHook) WINDOW_drawPopupsHook();
}

// A window's drawing area as WINDOW_GetDrawLimits gives it; the window table installs it with
// its first window. Before that no window is known: 0, 0, 400, 400.
inline void (*WINDOW_drawLimitsHook)(short window, short* left, short* top, short* right,
                                     short* bottom) = nullptr;
inline void WINDOW_DrawAreaLimits(short window, short* left, short* top, short* right,
                                  short* bottom) {
    if (WINDOW_drawLimitsHook) {
        WINDOW_drawLimitsHook(window, left, top, right, bottom);
        return;
    }
    if (left) *left = 0;
    if (top) *top = 0;
    if (right) *right = 400;
    if (bottom) *bottom = 400;
}
