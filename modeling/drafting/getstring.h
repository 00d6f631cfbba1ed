#pragma once
// LEAST FORM of the in-place one-line text entry, until the text tools build their line editor:
// typed characters are collected over the event poll and drawn at the point; Return or Enter,
// Escape, a click or a raised new-option flag ends the entry.

#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_fonts.h"
#include "modeling/macfiles/sys_getevent.h"

#include <cstring>

// Starts from an empty text; writes what was typed (at most 254 characters) into text. Returns
// 7 for Return or Enter, 1 for a click elsewhere, 0 for Escape or a new option (the caller then
// keeps its old text). size 1 draws in the prompt font at 10 points.
inline short G2D_getstring(short x, short y, short size, char* text, unsigned char mode) {
    (void)mode;
    char typed[255] = {};
    size_t n = 0;
    bool wasDown = true; // the press that opened the entry is not a click elsewhere
    short result = 0;
    for (;;) {
        if (NewOption) break;
        short px = 0, py = 0, button = 0, win = -1;
        char key = '~';
        SYS_GetEvent(&px, &py, &key, &button, &win, 0);
        if (NewOption) break;
        if (button && !wasDown) {
            result = 1;
            break;
        }
        wasDown = button != 0;
        const unsigned char k = static_cast<unsigned char>(key);
        if (k == '~') continue;
        if (k == 7) {
            result = 7;
            break;
        }
        if (k == 5) break;
        if (k == 8) {
            if (n) typed[--n] = 0;
        } else if (k >= 32 && k < 127 && n < sizeof typed - 1) {
            typed[n++] = static_cast<char>(k);
            typed[n] = 0;
        } else {
            continue;
        }
        if (size == 1) SYS_SetFont(gPromptFont, 10, 0);
        short h = 0;
        const short w = G2D_getstrwidth(typed, &h);
        G2D_rect(7, x, static_cast<short>(y - 11), static_cast<short>(x + w + 12),
                 static_cast<short>(y + 3), 0);
        G2D_setRGBcolor(RGB8{0, 0, 0});
        G2D_writes(x, y, typed);
    }
    if (text) std::memcpy(text, typed, n + 1);
    return result;
}
