#pragma once
// The window table of the application shell: the window objects by window id. LEAST FORM until
// the shell's window layer is built: the table, the current window and the pending-command
// flags, without documents, palettes or menus.

#include "modeling/display/window/kvowindowclass.h"
#include "modeling/macfiles/sys_appstate.h"
#include "modeling/macfiles/sys_windows.h"

// Non-zero after the user picked another tool, command or option; every tool loop ends then.
inline short NewOption = 0;
// Set once quitting was requested.
inline short Quitting = 0;
// The window id of the status window, -1 when none.
inline short StatusWindowId = -1;

// Empties the table.
void WINDOW_Init();
// Creates a window object of the kind with the global content bounds and its platform window;
// non-zero with its id in *id. owner is the palette of palette kinds (unused here).
short WINDOW_Create(short x1, short y1, short x2, short y2, short kind, long* owner, short* id);
// Takes over an object made by the caller (a subclass) as WINDOW_Create does; non-zero on
// success, when the table owns it.
short WINDOW_Adopt(kvoWindowClass* window, short* id);
// Destroys the window object and its platform window; unknown ids do nothing.
void WINDOW_Destroy(short id);
// The object of an id; 0 (and null) when unknown or id <= 0.
short WINDOW_IdToClass(short id, kvoWindowClass** window);
// The object of the current drawing window; 0 when there is none.
short WINDOW_CurDrawWinClass(kvoWindowClass** window);

// Makes the window the drawing port (mode 2 and 3 also show, raise and highlight it, 4 hides,
// 5 selects, 6 highlights); nothing for -1 or while printing.
inline void WINDOW_SetCurrentWindow(short id, short mode) {
    const SysAppStateRefs* state = SYS_AppState();
    if (id == -1 || (state && *state->printing)) return;
    SYS_SetCurrentWindow(id, mode);
}
// The application went to the background or came back: the pending tool ends.
inline void WINDOW_Suspend() {
    NewOption = 1;
}
inline void WINDOW_Resume() {
    NewOption = 1;
}
// LEAST FORM of the collapsing of the window table's floating windows: none float yet.
inline void WINDOW_CheckCollapse(short kind) {
    (void)kind;
}
// Offers the layout menu of a palette (Control-drag on its title strip): no palettes yet.
inline void WINDOW_DoFlip(short id, short h, short v) {
    (void)id;
    (void)h;
    (void)v;
}
