#pragma once
// The screen: the application's one top-level window, inside which the platform layer keeps its
// own windows. Its size is the screen window's (1024 x 768 until the screen is opened); a band
// at its top belongs to the menu bar when one is installed.

#include "platform/system/sys_types.h"

// The window system reports the screen's size when it opens the screen and whenever the screen
// window is resized.
void SYS_SetScreenSize(short width, short height);
void SYS_GetScreenPixels(short* width, short* height);
// Height of the menu bar band at the top of the screen (0 while there is no menu bar).
void SYS_SetMenuBarHeight(short height);
short SYS_MenuBarHeight();

// The screen area available to windows (below the menu bar), with its top then set to 0.
void SYS_GetDeviceSettings(Rect* r);
// The screen rectangle for placing windows: in mode 2 (and with an inset) the top is lowered by
// 37 pixels for the menu bar band; any other mode without inset gives the available area
// itself. ok is always set to 1.
void SYS_GetScreenSize(short& left, short& top, short& right, short& bottom, short& ok,
                       unsigned char mode, short inset);
// One screen.
short SYS_GetNumMontiors();
