#pragma once
// The window table of the application shell: every window object (drawing windows, palettes,
// the trackball, the prompt and the status window) in creation order, found by window id (the
// platform slot, never the table slot, which closing compacts).

#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_windows.h"
#include "platform/windows/kvowindowclass.h"
#include "platform/windows/windowhooks.h"

// The table holds at most this many windows.
inline constexpr short kWindowTableSize = 100;

// Empties the table (the objects are not released).
void WINDOW_Init();
// Keeps the platform's window slot 0 taken (start-up, before any window is made), so that no
// window gets id 0, which every lookup takes for "no window".
void WINDOW_ReserveSlotZero();
// Creates a window object of the kind with the global content bounds and its platform window;
// non-zero with its id in *id. owner is the palette of palette kinds (unused here). A full table
// is refused with an alert.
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
// The number of windows, and the window in a table slot (null outside the used slots).
short WINDOW_Count();
kvoWindowClass* WINDOW_AtSlot(short slot);
// Bounds and slot of the first drawing window in the table; 0 when there is none.
short WINDOW_FindFirstDrawWindow(short* left, short* top, short* right, short* bottom, short* slot);
// The status window along the bottom of the screen (screen bottom - 42 to the bottom).
short WINDOW_CreateStatusWindow();
// The drawing area of a window, inside its scroll bars: 0, 0, width - 16, height - 16; 0, 0,
// 400, 400 when the id is unknown.
void WINDOW_GetDrawLimits(short window, short* left, short* top, short* right, short* bottom);
// Repaints every window in table order (drawing windows only when includeDrawings is set).
void WINDOW_DrawAllWindows(short includeDrawings);

// Makes the window the drawing port (mode 2 and 3 also show, raise and highlight it, 4 hides,
// 5 selects, 6 highlights); nothing for -1 or while printing.
inline void WINDOW_SetCurrentWindow(short id, short mode) {
    SYS_SelectCurrentWindow(id, mode);
}
// The application went to the background or came back: the pending tool ends.
inline void WINDOW_Suspend() {
    NewOption = 1;
}
inline void WINDOW_Resume() {
    NewOption = 1;
}

// The palette windows' flip-and-collapse pop-up (WINDOW_paletteFlipHook, sys_windowobject.h)
// and the collapsing of floating windows: the palette layer stands above this table and
// installs them at start-up; nothing happens before.
inline void (*WINDOW_checkCollapseHook)(short id) = nullptr;

class SysToolkitControl;

// The flip-and-collapse pop-up's state for a window (dialog null) or a dialog (window id 0).
struct DoFlipMenuData {
    short flipAllowed = 0;
    short flipped2 = 0, flipped3 = 0;
    short collapseTop = 0, collapseRight = 0, collapseBottom = 0, collapseLeft = 0;
    const SysToolkitControl* dialog = nullptr;
    short windowId = 0;
};
// The same pop-up over a dialog, which applies the chosen collapse itself: the chosen item (its
// flag inverted in data), 0 or less for none; installed with the palette commands.
inline short (*WINDOW_dialogFlipHook)(DoFlipMenuData& data, short x, short y) = nullptr;
inline short WINDOW_DoFlip(short id, short h, short v) {
    return WINDOW_paletteFlipHook ? WINDOW_paletteFlipHook(id, h, v) : -1;
}
// Uncollapses the window with the id and collapses every other one that has a direction.
inline void WINDOW_CheckCollapse(short id) {
    if (WINDOW_checkCollapseHook) WINDOW_checkCollapseHook(id);
}
