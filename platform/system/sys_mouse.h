#pragma once
// Mouse, keyboard and window-part routing: where a mouse-down goes (menu bar, content, title
// strip, grow, close and zoom boxes), double clicks, and the direct queries of tool loops
// between polls: the pointer, the button, held keys, waiting keys and the abort key.

#include "platform/system/sys_types.h"

class kvoWindowClass;
struct kvoPoint;

// The double-click time in ticks.
inline constexpr unsigned kDoubleClickTicks = 30;

// Routes a mouse-down; writes the id of the system window hit through winId (-1 after the
// close box).
void Handle_MouseDown(EventRecord& e, short unused, short* winId);
// A click in a window's content: double-click detection and the status window's corner.
void SYS_doInContent(const EventRecord& e, kvoWindowClass* w, WindowRef win);
// Lets the user resize the window (not tool palettes, kinds 2 to 4).
void HandleGrowWindow(WindowRef win, const EventRecord& e, kvoWindowClass* w);
// For windows without a grow box: a press within 10 pixels of the content's bottom-right
// corner resizes it; 1 when it did.
short SYS_CheckFakeGrow(WindowRef win, const EventRecord& e, kvoWindowClass* w);
// Forgets the last click, so that the next one is single.
void SYS_ClearDoubleClick();

// Whether the button is still down since the last press.
short SYS_MouseStillDown();
// Clears the pending button state.
void SYS_SetMouseUp();
// The pointer in local coordinates of the current port and the button (also kept as the
// pending button state); runs the tick hook at the end.
void SYS_GetMacMousePos(Point* p, short* button);
// The pointer in global coordinates; the window under it becomes the current port, and winId
// (when given and a window is there) receives its system window id or -1. Returns 1.
short SYS_GetMousePos(kvoPoint& p, short* button, short* winId);
// The pointer in global coordinates and the button, the current port left as it is (what an
// event records while a dialog may be painting).
void SYS_PeekMousePos(kvoPoint& p, short* button);
// Takes one waiting key-down: its character (untranslated), or '~'.
char SYS_KeyHit();
// Whether a logical key is held now: 32 Space (with nothing but Shift or Caps Lock), 56 Shift
// alone, 120 'x', 121 'y', 122 'z' (the axis keys, alone or paired as the tools use them).
short SYS_KeyStillDown(short key);
// Looks at the waiting key-down without taking it: Escape sets the abort flag and answers 1.
short SYS_AbortKeyHit();
// Takes the waiting key-down when it is Escape and answers 1; another key stays waiting.
short SYS_TakeEscapeKey();

// Whether a file dropped on the application is taken (its codes are the program's, or its name
// holds ".pw" or ".PW").
bool SYS_AcceptsDroppedFile(const char* path);
// The drag receiver: a taken file would be read into the current drawing; there is no drawing
// reader yet, so it is only checked.
void SYS_ReceiveDroppedFile(const char* path);
