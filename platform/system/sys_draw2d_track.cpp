// Interaction in the 2D layer: the marching-ants marquee, snap glyphs and the tear-off outline
// of palettes.

#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_raster.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <cstring>

namespace {

// Phase p of the marquee uses bytes p to p + 7: the stripes move one row a step.
constexpr uint8_t kMarching[16] = {0xF8, 0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E, 0x7C,
                                   0xF8, 0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E, 0x00};

short WindowIdOf(const SysWindow* w) {
    for (short id = 0; id < kSysWindowSlots; ++id)
        if (w && SYS_WindowOfId(id) == w) return id;
    return -1;
}

void FrameXor(SysWindow* port, const RasterRect& r, int phase) {
    RasterPaint paint = RAS_PenPaint(port);
    std::memcpy(paint.pattern.pat, kMarching + phase, 8);
    paint.mode = patXor;
    RasterPainter m(port, paint, r);
    RAS_FrameRect(m, r, 1, 1);
}

} // namespace

void G2D_TrackMarquee(short x, short y, short* x2, short* y2) {
    SysWindow* port = sys2d::Port();
    if (port && (x < -10000 || y < -10000)) {
        const Rect bounds = MacGetWinBounds(port);
        if (x < -10000) x = static_cast<short>((bounds.left + bounds.right) / 2);
        if (y < -10000) y = static_cast<short>((bounds.top + bounds.bottom) / 2);
    }
    if (x2) *x2 = x;
    if (y2) *y2 = y;
    if (!port) return;
    const SysPortState saved = port->port;
    const short windowId = WindowIdOf(port);
    int phase = 0;
    RasterRect drawn = RAS_Normalise(x, y, x, y);
    FrameXor(port, drawn, phase);
    // The loop reads no events, so the screen shows the marquee only when it is sent there.
    WM_Flush();
    JOURN_SetNoDelay();
    unsigned lastTick = SYS_Timer(nullptr);
    SysEventSource* source = SYS_EventSource();
    while (source && source->StillDown()) {
        const unsigned now = SYS_Timer(nullptr);
        kvoPoint p;
        short button = 0, under = -1;
        SYS_GetMousePos(p, &button, &under);
        WM_SetPort(port); // the poll made the window under the mouse current
        if (!button || under != windowId || windowId < 0) continue;
        short lx = p.x, ly = p.y;
        SYS_GlobalToLocal(windowId, &lx, &ly);
        const RasterRect r = RAS_Normalise(x, y, lx, ly);
        const bool changed = r.left != drawn.left || r.top != drawn.top || r.right != drawn.right ||
                             r.bottom != drawn.bottom;
        if (now - lastTick > 2 || changed) {
            if (now - lastTick > 2) lastTick = now;
            FrameXor(port, drawn, phase);
            phase = (phase + 1) % 8;
            FrameXor(port, r, phase);
            drawn = r;
            WM_Flush();
        }
        if (x2) *x2 = lx;
        if (y2) *y2 = ly;
    }
    JOURN_RestoreDelay();
    SYS_SetButtonHit(0);
    WM_SetPort(port);
    FrameXor(port, drawn, phase);
    WM_Flush();
    port->port = saved;
}

void G2D_SnapPtDraw(short x, short y, const unsigned char* glyph, short mode) {
    SysWindow* port = sys2d::Port();
    if (!port || !glyph) return;
    const bool large = glyph[0] & 0x80;
    const int left = x - (glyph[0] & 0x7F);
    const int top = y - glyph[1];
    const int width = large ? glyph[2] : 8;
    const int height = large ? glyph[3] : 8;
    const int rowBytes = large ? (width + 15) / 8 : 1;
    const unsigned char* rows = glyph + (large ? 4 : 2);
    RasterMask m(RAS_PortClip(port, RasterRect{left, top, left + width, top + height}));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if ((rows[r * rowBytes + c / 8] >> (7 - c % 8)) & 1) m.Cover(left + c, top + r);
    RasterPaint paint = RAS_PenPaint(port);
    paint.pattern = gPatBlack;
    if (mode == 2)
        paint.kind = RasterPaint::Invert;
    else
        paint.mode = mode == 0 ? patBic : patCopy;
    RAS_Paint(port, m, paint);
}

namespace {
SysTearOffSnap gTearOffSnap = nullptr;
}

void G2D_SetTearOffSnap(SysTearOffSnap snap) {
    gTearOffSnap = snap;
}

void G2D_tearoff(short paletteId, short* x, short* y, short width, short height) {
    if (!x || !y) return;
    Rect content;
    content.left = *x;
    content.top = *y;
    content.right = static_cast<short>(*x + width - 10);
    content.bottom = static_cast<short>(*y + height - 10);
    SysWindow* outline = WM_NewWindow(content, 2, true, true, false, nullptr, kRefConNone);
    if (outline) {
        WM_SetLayer(outline, SysLayer::Top);
        WM_SetPort(outline);
        kvoPoint mouse;
        SYS_GetMousePos(mouse, nullptr, nullptr);
        Point start;
        start.h = mouse.x;
        start.v = mouse.y;
        Rect limits;
        SYS_GetDeviceSettings(&limits);
        WM_DragWindow(outline, start, limits);
        *x = outline->content.left;
        *y = outline->content.top;
        WM_DisposeWindow(outline);
    }
    if (const SysAppStateRefs* s = SYS_AppState()) SYS_SelectCurrentWindow(*s->curWindow, 0);
    if (gTearOffSnap) gTearOffSnap(paletteId, x, y, width, height);
    *x = static_cast<short>(*x + gMacTitleHeight);
    SYS_SetButtonHit(0);
}

short G2D_DragWindow(WindowRef, short, short) {
    return 0;
}
