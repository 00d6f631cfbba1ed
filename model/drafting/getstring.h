#pragma once
// The on-canvas line editor: one line typed at a window point, with a text cursor, drawn in the
// port current when it starts and in that port's foreground colour. The text tools type their
// texts with it, the prompt bar its fields.

#include "model/globals/globals.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// What the editor needs of the views and the palettes, installed by the interface (null: no
// drawing view, and a click in another window only ends the line).
struct G2DLineEditorHooks {
    // The drawing point under a window point of the current view, and the window point of a
    // drawing point; false without a current view.
    bool (*toDrawing)(short x, short y, double* point) = nullptr;
    bool (*toWindow)(const double* point, short* x, short* y) = nullptr;
    // A click in a window other than the editor's: chooses there (a palette).
    void (*select)(short window, short x, short y) = nullptr;
    // The pointer at a window point of the editor's window: the readouts follow it.
    void (*moved)(short x, short y) = nullptr;
};
inline G2DLineEditorHooks gLineEditorHooks;

// The text cursor: a vertical line in exclusive-or mode one pixel right of s (of "|" when
// hasText is 0), from y - 1 up to y - h + 1 with h the line's height; twice removes it.
inline void g2d_DrawTextCursor(short x, short y, const char* s, short hasText) {
    short h = 0;
    const short w = G2D_getstrwidth(hasText ? s : "|", &h);
    G2D_pendrawmode(2, 1, 1);
    G2D_line2d(short(x + w + 1), short(y - 1), short(x + w + 1), short(y - h + 1));
    G2D_pendrawmode(1, 1, 1);
}

namespace getstring_detail {

// The window id of a port, -1 when it is none of the program's windows.
inline short WindowOf(const SysWindow* port) {
    for (short id = 0; id < 100; ++id) {
        long ref = 0;
        if (SYS_GetOSWinId(id, ref) && ref && SYS_WindowFromRef(ref) == port) return id;
    }
    return -1;
}

} // namespace getstring_detail

// Runs the editor at (x, y), the start of the line in window coordinates. mode 2 or 4 types in
// the current text font at the current text height's pixel height, mode 1 in the prompt font at
// 10 pixels, any other mode at a pixel height of mode. Escape (5, or 27 untranslated) always
// ends the line; Return and Enter (7, 13, 3) end it when acceptEnter is 1. A click in the editor's
// window ends it too; a click in another window chooses there and ends it with 1. Another tool
// or command ends it with 0. At most 255 characters are kept. buf receives the line; the result
// is the key that ended it. In mode 4 the typed line is erased and its area repainted at the end.
inline short G2D_getstring(short x, short y, short mode, char* buf, short acceptEnter) {
    namespace d = getstring_detail;
    if (buf) buf[0] = '\0';
    const SysAppStateRefs* state = SYS_AppState();
    SysWindow* port = WM_GetPort();
    if (!state || !port) return 0;
    if ((mode == 2 || mode == 4) && !globals) return 0;
    short fontId = 0, pixels = mode;
    unsigned char style = 0;
    auto pickFont = [&] {
        if (mode == 2 || mode == 4) {
            TextData t = globals->m_textData;
            pixels = t.GetSize();
            fontId = t.fontId;
            style = t.style;
        } else if (mode == 1) {
            fontId = gPromptFont;
            pixels = 10;
            style = globals ? globals->m_sysTextData.style : 0;
        } else {
            fontId = port->port.txFont;
            style = port->port.txFace;
        }
    };
    pickFont();
    const short window = d::WindowOf(port);
    auto usePort = [&] {
        if (!WM_IsWindow(port) && window >= 0) return false;
        WM_SetPort(port);
        SYS_SetFont(fontId, pixels > 0 ? pixels : 12, style);
        return true;
    };
    char line[256] = {};
    size_t n = 0;
    while (!NewOption && SYS_MouseStillDown()) {
    }
    // The start in drawing coordinates: the line follows it when the view changes under it.
    const bool inView = window >= 0 && window == *state->curWindow && gLineEditorHooks.toDrawing &&
                        gLineEditorHooks.toWindow;
    double start[3] = {0, 0, 0};
    bool tracked = inView && gLineEditorHooks.toDrawing(x, y, start);
    const short startX = x, startY = y;
    // Where the view puts the start now. The way back from the drawing point may land a pixel
    // off the window point it came from; only a change of it is the view moving.
    short viewX = x, viewY = y;
    if (tracked) tracked = gLineEditorHooks.toWindow(start, &viewX, &viewY);

    auto area = [&](short* r) {
        short h = 0;
        const short w = G2D_getstrwidth(line, &h);
        r[0] = short(std::max(1, x - 3));
        r[1] = short(std::max(1, y - h - 3));
        r[2] = short(x + short(std::trunc(1.1 * w)) + 3);
        r[3] = short(y + h / 2 + 3);
    };
    // Glyphs drawn again in the background colour leave their smoothed edges: the line's area
    // is filled with the background instead.
    auto eraseLine = [&] {
        short r[4];
        area(r);
        G2D_rect(1, r[0], r[1], r[2], r[3], 0);
    };
    // The cursor is drawn in exclusive-or mode, so it is taken away before a pending repaint of
    // the window (which would wipe part of it) and shown again once the window is painted.
    bool cursorShown = false;
    auto pending = [&] { return WM_IsWindow(port) && port->hasInvalid; };
    auto showCursor = [&](bool on) {
        if (on == cursorShown || !usePort()) return;
        g2d_DrawTextCursor(x, y, line, n > 0);
        cursorShown = on;
    };
    showCursor(!pending());
    short key = 0;
    while (!NewOption) {
        short px = 0, py = 0, button = 0, win = -1;
        char c = '~';
        if (pending()) showCursor(false);
        SYS_GetEvent(&px, &py, &c, &button, &win, 0);
        if (NewOption) break;
        if (win == window && gLineEditorHooks.moved) gLineEditorHooks.moved(px, py);
        if (button) {
            if (win != window && win >= 0) {
                if (gLineEditorHooks.select) gLineEditorHooks.select(win, px, py);
                while (SYS_MouseStillDown()) {
                }
                key = 1;
            }
            break;
        }
        const unsigned char k = static_cast<unsigned char>(c);
        if (k == '~') {
            // A script that ran dry ends the line as another command would.
            if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
            if (!pending()) showCursor(true);
            if (!tracked || !usePort()) continue;
            short nx = viewX, ny = viewY;
            const short oldPixels = pixels;
            pickFont();
            if (!gLineEditorHooks.toWindow(start, &nx, &ny)) continue;
            if (nx == viewX && ny == viewY && pixels == oldPixels) continue;
            const short keepPixels = pixels;
            pixels = oldPixels;
            usePort();
            showCursor(false);
            eraseLine();
            x = short(x + (nx - viewX));
            y = short(y + (ny - viewY));
            viewX = nx;
            viewY = ny;
            pixels = keepPixels;
            usePort();
            G2D_writes(x, y, line);
            showCursor(!pending());
            continue;
        }
        if (k == 5 || k == 27 || (acceptEnter == 1 && (k == 3 || k == 13 || k == 7))) {
            key = short(k);
            break;
        }
        if (k == 1 || k == 9) continue;
        if (k == 8) {
            if (!usePort()) continue;
            showCursor(false);
            eraseLine();
            if (n) line[--n] = '\0';
            G2D_writes(x, y, line);
            showCursor(!pending());
            continue;
        }
        if (n >= 255) continue;
        if (!usePort()) continue;
        showCursor(false);
        line[n++] = static_cast<char>(k);
        line[n] = '\0';
        G2D_writes(x, y, line);
        showCursor(!pending());
    }
    showCursor(false);
    if (window >= 0) SYS_SetCurrentWindow(window, 0);
    if (buf) std::memcpy(buf, line, n + 1);
    if (mode == 4 && n > 0 && usePort()) {
        short h = 0;
        const short w = G2D_getstrwidth(line, &h);
        // Measured from where the editing began.
        const short r0 = short(std::max(1, startX - 3));
        const short r1 = short(std::max(1, startY - h + 3));
        const short r2 = short(startX + short(std::trunc(1.1 * w)));
        const short r3 = short(startY + 3);
        G2D_rect(1, r0, r1, r2, r3, 0);
        if (window >= 0) SYS_InvalidRect(window, r0, r1, r2, r3);
    }
    return key;
}
