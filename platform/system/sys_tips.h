#pragma once
// Tool tips: a light-yellow floating window under the mouse with one line of text, or several
// lines parted by "/", shown by the palettes' tip timer and the journal's tool-tip directive.

#include "platform/system/sys_types.h"

// op 0 hides the tip (nothing at all when none is up); 1 shows a one-line tip for the screen
// point (x, y); 2 makes the 400 x 80 save buffer (once, at start-up: tips show only after it);
// 3 disposes of it; 4 shows a tip of the parts of text between "/" (at most 10 lines of at most
// 79 characters). An empty or null text shows nothing. The caller's port and its text font and
// size are kept.
void SYS_ToolTip(short op, short x, short y, const char* text);
// Whether a tip is up, with its rectangle in screen coordinates.
bool SYS_ToolTipRect(Rect* r);
