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

#include <algorithm>
#include <array>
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

// The pieces of r's one-pixel frame as the frame paints them (top and bottom rows, then the
// sides between them): each pixel of the frame lies in one.
std::array<RasterRect, 4> Sides(const RasterRect& r) {
    if (r.Empty()) return {};
    const RasterRect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (inner.Empty()) return {r, RasterRect{}, RasterRect{}, RasterRect{}};
    return {RasterRect{r.left, r.top, r.right, inner.top},
            RasterRect{r.left, inner.bottom, r.right, r.bottom},
            RasterRect{r.left, inner.top, inner.left, inner.bottom},
            RasterRect{inner.right, inner.top, r.right, inner.bottom}};
}

// The part `side` of r's frame in the phase, inverted.
void SideXor(SysWindow* port, const RasterRect& r, const RasterRect& side, int phase) {
    if (side.Empty()) return;
    RasterPaint paint = RAS_PenPaint(port);
    std::memcpy(paint.pattern.pat, kMarching + phase, 8);
    paint.mode = patXor;
    RasterPainter m(port, paint, side);
    RAS_FrameRect(m, r, 1, 1);
}

// Takes the frame of `was` (in its phase) off and puts that of `now` on, and sends them to the
// screen side by side: together the changed area would be the whole rectangle, sent again at
// each step of the ants. The loop reads no events, so the screen shows the marquee only when it
// is sent there.
void Reframe(SysWindow* port, const RasterRect& was, int wasPhase, const RasterRect& now,
             int phase) {
    const std::array<RasterRect, 4> off = Sides(was), on = Sides(now);
    for (size_t k = 0; k < off.size(); ++k) {
        SideXor(port, was, off[k], wasPhase);
        SideXor(port, now, on[k], phase);
        WM_Flush();
    }
}

// The ants step every three ticks of the clock (a twentieth of a second).
constexpr unsigned kAntsTicks = 3;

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
    Reframe(port, RasterRect{}, 0, drawn, phase);
    JOURN_SetNoDelay();
    unsigned lastTick = SYS_Timer(nullptr);
    SysEventSource* source = SYS_EventSource();
    while (source && source->StillDown()) {
        const unsigned now = SYS_Timer(nullptr);
        const bool step = now - lastTick >= kAntsTicks;
        // With nothing to show the loop sleeps until the pointer moves, the button is let go or
        // the ants step.
        const int untilStep = step ? 0 : int(((lastTick + kAntsTicks - now) * 1000 + 59) / 60);
        kvoPoint p;
        short button = 0, under = -1;
        SYS_GetMousePos(p, &button, &under);
        WM_SetPort(port); // the poll made the window under the mouse current
        if (!button || under != windowId || windowId < 0) {
            source->AwaitInput(std::max(untilStep, 1));
            continue;
        }
        short lx = p.x, ly = p.y;
        SYS_GlobalToLocal(windowId, &lx, &ly);
        const RasterRect r = RAS_Normalise(x, y, lx, ly);
        const bool changed = r.left != drawn.left || r.top != drawn.top || r.right != drawn.right ||
                             r.bottom != drawn.bottom;
        if (step || changed) {
            if (step) lastTick = now;
            const int was = phase;
            phase = (phase + 1) % 8;
            Reframe(port, drawn, was, r, phase);
            drawn = r;
        } else {
            source->AwaitInput(untilStep);
        }
        if (x2) *x2 = lx;
        if (y2) *y2 = ly;
    }
    JOURN_RestoreDelay();
    SYS_SetButtonHit(0);
    WM_SetPort(port);
    Reframe(port, drawn, phase, RasterRect{}, 0);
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
