/*
 * Keeps a table of 16 x 16 cursor images and hands the one asked for to the platform backend,
 * leaving out a request that repeats the last id. SYS_SetCursor(-1) fills the table, so it has to
 * run before other ids can show the loaded pictures. Apart from the table, a fixed pointer picture
 * is painted through cairo into the current drawing window.
 */
#include "platform/system/sys_cursor.h"

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <cairo.h>

namespace {

SysCursorImage g_cursors[kCursorCount];
// -10 lies outside 0-158, so after a reset no valid id is mistaken for a repeat.
short g_lastCursor = -10;

// The tool cursor of the application's cursors: a crosshair, open at its centre.
SysCursorImage Crosshair() {
    SysCursorImage c;
    c.present = true;
    for (int r = 0; r < 16; ++r) {
        c.data[r] = (r >= 6 && r <= 8) ? 0x0000 : 0x0100;
        c.mask[r] = c.data[r];
    }
    // Row 7 is set after the loop, which left it empty: 0xFC7F has columns 0-5 and 9-15 set, so
    // columns 6-8 stay open around the hot spot.
    c.data[7] = c.mask[7] = 0xFC7F;
    c.hotSpot.h = 7;
    c.hotSpot.v = 7;
    return c;
}

// The pointer picture of recorded frames: an arrow.
const uint16_t kArrowData[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
const uint16_t kArrowMask[16] = {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80,
                                 0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x0380};

// The cursor resource of an id; false when the application has none.
bool LoadCursorResource(short resource, SysCursorImage* image) {
    const bool known = resource == 256 || resource == 257 || (resource >= 128 && resource <= 148) ||
                       (resource >= 300 && resource <= 403) || (resource >= 512 && resource <= 515);
    if (!known) return false;
    *image = Crosshair();
    return true;
}

void Load(short slot, short resource) {
    SysCursorImage image;
    // An unknown resource leaves the slot as it was.
    if (LoadCursorResource(resource, &image)) g_cursors[slot] = image;
}

} // namespace

short SYS_SetCursor(short id) {
    if (id == -1) {
        SYS_RestoreResource();
        g_cursors[0] = SysCursorImage(); // the system arrow
        Load(1, 256);
        // Slots follow the resource numbers in runs: here slot 2 takes 128 and slot 8 takes 134.
        for (short i = 2; i <= 8; ++i)
            Load(i, static_cast<short>(128 + i - 2));
        Load(9, 139);
        Load(10, 257);
        for (short i = 11; i <= 14; ++i)
            Load(i, static_cast<short>(135 + i - 11));
        for (short i = 15; i <= 18; ++i)
            Load(i, static_cast<short>(512 + i - 15));
        Load(19, 134);
        Load(20, 140);
        Load(21, 141);
        for (short i = 22; i <= 123; ++i)
            Load(i, static_cast<short>(300 + i - 22));
        Load(124, 402);
        Load(125, 403);
        for (short i = 124; i <= 129; ++i)
            Load(i, static_cast<short>(143 + i - 124));
        return 1;
    }
    if (id < 0 || id >= kCursorCount || id == g_lastCursor) return 1;
    // A slot without a picture, such as 0, sends null. The id is remembered even when there is no
    // backend.
    if (SysBackend* backend = SYS_Backend())
        backend->SetCursor(g_cursors[id].present ? &g_cursors[id] : nullptr);
    g_lastCursor = id;
    return 1;
}

void SYS_InvalidateCursor() {
    g_lastCursor = -10;
}

short SYS_LastCursor() {
    return g_lastCursor;
}

const SysCursorImage& SYS_CursorImage(short id) {
    // Static, because the reference handed out for a bad id must outlive the call.
    static const SysCursorImage none;
    return id >= 0 && id < kCursorCount ? g_cursors[id] : none;
}

void SYS_PaintPointer(cairo_t* cr, double h, double v) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const uint16_t bit = static_cast<uint16_t>(0x8000 >> c);
            // The mask decides whether a pixel is painted, the data whether it is black or white.
            // Row 1 has mask 0xE000 and data 0x4000: white, black, white, and the other 13 pixels
            // keep what was there.
            if (!(kArrowMask[r] & bit)) continue;
            const double shade = (kArrowData[r] & bit) ? 0.0 : 1.0;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, h + c, v + r, 1, 1);
            cairo_fill(cr);
        }
}

void SYS_DrawCusor(short x, short y) {
    bool hotSpot = true;
    if (x < 0 && y < 0) {
        const Point last = SYS_LastEventPosition();
        x = last.h;
        y = last.v;
        if (x == -2 && y == -1) hotSpot = false;
    }
    const SysAppStateRefs* state = SYS_AppState();
    WindowRef w = state ? SYS_WindowOfId(*state->curWindow) : nullptr;
    if (!w) return;
    short h = static_cast<short>(x - w->content.left);
    short v = static_cast<short>(y - w->content.top);
    if (hotSpot) {
        // With the content at (50, 30), the global point (108, 60) is local (58, 30) and the
        // picture's corner goes to (50, 20).
        h = static_cast<short>(h - kPointerHotSpotH);
        v = static_cast<short>(v - kPointerHotSpotV);
    }
    cairo_t* cr = WM_BeginDraw(w);
    if (!cr) return;
    SYS_PaintPointer(cr, h, v);
    WM_EndDraw(w, cr);
}

void SYS_RestoreResource() {}
