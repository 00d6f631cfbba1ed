#pragma once
// Off-screen worlds: the small off-screen buffers of the platform layer (the render result on
// its way to the screen, the palette button buffer, picture rebuilding). A world is a port of
// its own; the world made by SYS_MakeOffscreen is copied back into the port that was current
// before it.

#include "platform/system/sys_pict.h"
#include "platform/system/sys_types.h"

class SysWindow;
typedef SysWindow* GWorldPtr;

// Saves the current port, makes a world of width x height pixels current (foreground black,
// background white) and returns it; null when it cannot be made.
GWorldPtr SYS_MakeOffscreen(short width, short height);
// Makes the saved port current again (foreground black, background white), copies the world's
// (0, 0, srcWidth, srcHeight) scaled into (x, y, x + dstWidth, y + dstHeight) of it, disposes
// of the world and returns 1; 0 (the world kept) when the saved port is gone.
short SYS_StretchBltGWorld(GWorldPtr world, short x, short y, short srcWidth, short srcHeight,
                           short dstWidth, short dstHeight);
// A world of the rectangle (0, 0, width - 1, height - 1), also stored in rect when given; with
// a picture, width and height come from its frame (right - left + 1, bottom - top + 1). Null
// when it cannot be made.
GWorldPtr PictGWorld(PicHandle picture, Rect* rect, short width, short height);
void SYS_DisposeGWorld(GWorldPtr world);
// Draws a palette button: painted by the palettes' button painter into a 150 x 150 world (made
// on first use and kept) at (0, 0, x2 - x1, y2 - y1) and copied into the current port's
// (x1, y1, x2, y2), its white pixels leaving the port as it was.
void SYS_DrawButton(short x1, short y1, short x2, short y2, short state);
