#pragma once
// The window table: the 100 slots of the system's top-level windows by window id, and the
// window operations by id: creation and disposal, geometry and coordinate conversion, titles,
// highlighting, the current window (the drawing port), the screen, invalidation and clipping,
// and the scroll bars of drawing windows with their mouse tracking. An id outside 0-99 or an
// empty slot makes an operation do nothing (results 0, outputs left as they are unless stated).

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_types.h"

class kvoWindowClass;
struct kvoRect;
struct SysControl;

inline constexpr short kSysWindowSlots = 100;
// The height of a title strip.
inline constexpr short gMacTitleHeight = 13;

// Empties all 100 slots.
void SYS_InitWindows();
// Takes the first empty slot from 0 and makes the platform window for the object's bounds and
// kind; the slot becomes the object's id. 1 created; 0 for a null object or a full table.
short SYS_CreateWindow(kvoWindowClass* w);
void SYS_destroywindow(short id);
// The window object a platform window carries, null when it carries none.
kvoWindowClass* SYS_GetWindowClass(WindowRef w);
// The platform window of a slot, null for an empty slot or a bad id.
WindowRef SYS_WindowOfId(short id);
// id 100 stands for the current drawing window; ref receives the slot's window handle (0 for an
// empty slot, still answering 1); 0 for ids outside 0-100.
short SYS_GetOSWinId(short id, long& ref);
// The platform window of a handle from SYS_GetOSWinId, null when it is gone.
WindowRef SYS_WindowFromRef(long ref);

// Makes the window the current port; mode 2 or 3 also shows, raises and highlights it, 4 hides
// it, 5 selects it, 6 highlights it. 1 done (also, changing nothing, while printing), 0 bad id.
short SYS_SetCurrentWindow(short id, short mode);
// The same for the program's windows: nothing for -1 or while the application-wide state prints
// (WINDOW_SetCurrentWindow).
inline void SYS_SelectCurrentWindow(short id, short mode) {
    const SysAppStateRefs* state = SYS_AppState();
    if (id == -1 || (state && *state->printing)) return;
    SYS_SetCurrentWindow(id, mode);
}
// The part of the screen palettes open in: between the prompt and the status windows.
Rect SYS_PaletteArea();
// Where a palette opening with its content's top-left at `preferred` (global) goes: moved onto
// the palettes' part of the screen, and from there to the nearest
// place where it covers no other floating window (WM_FreePlace); its frame stays on the screen.
Point SYS_PalettePlace(WindowRef w, Point preferred);
void SYS_movewindow(short id, short x, short y, short flag);
void SYS_setwinsize(short id, short width, short height);
// The title, from UTF-8 (Mac Roman when it is not UTF-8).
void SYS_SetWinName(short id, const char* title);
void SYS_SetWindowHilite(short id, unsigned char on);
// Content width and height (0, 0 for a bad id).
void SYS_GetWinWidthHeight(short id, short* w, short* h);
// The content rectangle in global coordinates; nothing while no port is current.
void SYS_getwininfo(short id, short* x1, short* y1, short* x2, short* y2, short unused);
// The outer rectangle in global coordinates: a drawing window's content less its scroll bars,
// every other window's content with the frame (title strip 13, opposite side 6, others 7).
void SYS_GetWindowRect(short id, kvoRect& r);
// Convert in place with the current port (not id's); id only needs to lie in -1 to 99.
void SYS_GlobalToLocal(short id, short* x, short* y);
void SYS_LocalToGlobal(short id, short* x, short* y);
// Makes the window current and marks the local rectangle for an update (x2 < x1: all of it).
void SYS_InvalidRect(short id, short x1, short y1, short x2, short y2);
// Makes the window current and clips drawing to the local rectangle; x1 -1: the whole content,
// less the 15-pixel scroll-bar bands of the current drawing window.
void SYS_2DWinClip(short id, short x1, short y1, short x2, short y2);
// Bits per pixel of the screen and its resolution (the larger of the two when it lies in 36 to
// 144, else 72; 72 while printing).
short SYS_GetPixelDepth();
double SYS_GetScreenDPI();
short SYS_IsIconic(short id);
short SYS_IsMaximized(short id);

// Every control of the window, in order: shown or hidden; drawn; activated or deactivated.
void SYS_ShowHideControls(short id, short show);
void SYS_DrawControls(short id, short unused);
void SYS_ActivateControls(short id, short on);
// 1 lay the scroll bars out again, 2 reset the first two controls to 50 and redraw, 4 both, 3
// show every control.
void SYS_UpdateScroll(short what, short id, short hShow, short vShow);
// Sets the horizontal (which 1) or vertical (which 2) bar and shows it.
void SYS_SetScrollValues(short id, short which, short value);
// Lays the bars out for the current size; a show argument 1 shows the bar, 0 hides it, any
// other leaves it; both values go back to 50.
void ResizeScroll(WindowRef w, short hShow, short vShow);
// The scroll-bar tracker for a pending press: 1 when a control was tracked.
short SYS_CheckControls(const EventRecord& e, WindowRef w, short kind);
// The content rectangle in local coordinates.
Rect MacGetWinBounds(WindowRef w);
// The first, or the n-th (from 1), control of the window; null when there is none.
SysControl* GetWinControl(WindowRef w);
SysControl* GetControlIndex(WindowRef w, long n);
// The control's title as UTF-8, " " when it has none.
void GetControlTitleExt(SysControl* c, char* buf, int size);
void SetDialogItemTextExt(SysControl* c, const char* text);
