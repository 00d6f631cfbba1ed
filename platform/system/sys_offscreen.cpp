/*
 * Gives drawing code temporary pixel buffers and copies their contents into a window port.
 * SYS_MakeOffscreen and SYS_StretchBltGWorld work as a pair: the first remembers the current port
 * and redirects drawing to a new world, the second returns to that port, scales the world into it
 * and disposes of it. There is one slot for the remembered port, so a pair must finish before the
 * next begins. SYS_DrawButton keeps its own world between calls and does not touch that slot.
 */
#include "platform/system/sys_offscreen.h"

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/btnface.h"

#include <algorithm>
#include <cairo.h>

namespace {

constexpr short kButtonWorldSize = 150;

uint32_t g_savedPort = 0;   // the port current before SYS_MakeOffscreen
uint32_t g_buttonWorld = 0; // SYS_DrawButton's buffer

void BlackOnWhite(SysWindow* port) {
    for (int i = 0; i < 3; ++i) {
        port->port.foreColor[i] = 0;
        port->backColor[i] = 65535;
    }
}

} // namespace

GWorldPtr SYS_MakeOffscreen(short width, short height) {
    SysWindow* current = WM_GetPort();
    GWorldPtr world = WM_NewOffscreen(width, height);
    if (!world) return nullptr;
    // Saved only once the world exists, so a failed call leaves the current port and the slot
    // alone. A handle is kept instead of a pointer so that the copy back can find out whether the
    // port still exists.
    g_savedPort = current ? current->handle : 0;
    WM_SetPort(world);
    BlackOnWhite(world);
    return world;
}

short SYS_StretchBltGWorld(GWorldPtr world, short x, short y, short srcWidth, short srcHeight,
                           short dstWidth, short dstHeight) {
    SysWindow* port = WM_FromHandle(g_savedPort);
    if (!port || !WM_IsPort(world)) return 0;
    WM_SetPort(port);
    BlackOnWhite(port);
    if (srcWidth > 0 && srcHeight > 0 && dstWidth > 0 && dstHeight > 0) {
        if (cairo_t* cr = WM_BeginDraw(port)) {
            cairo_rectangle(cr, x, y, dstWidth, dstHeight);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
            // From here on, units are source pixels: with srcWidth 50 and dstWidth 100 the scale
            // is 2, and source column 10 lands at x + 20.
            cairo_scale(cr, double(dstWidth) / srcWidth, double(dstHeight) / srcHeight);
            cairo_rectangle(cr, 0, 0, srcWidth, srcHeight);
            cairo_clip(cr);
            cairo_set_source_surface(cr, world->surface, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            WM_EndDraw(port, cr);
        }
    }
    // Reached even when a size was zero or drawing could not begin, so after a result of 1 the
    // caller must not use the world again.
    WM_DisposeWindow(world);
    return 1;
}

GWorldPtr PictGWorld(PicHandle picture, Rect* rect, short width, short height) {
    Rect frame;
    if (SYS_GetPictureFrame(picture, &frame)) {
        width = static_cast<short>(frame.right - frame.left + 1);
        height = static_cast<short>(frame.bottom - frame.top + 1);
    }
    Rect r;
    r.right = static_cast<short>(width - 1);
    r.bottom = static_cast<short>(height - 1);
    if (rect) *rect = r;
    return WM_NewOffscreen(r.right, r.bottom);
}

void SYS_DisposeGWorld(GWorldPtr world) {
    if (world && world->offscreen) WM_DisposeWindow(world);
}

void SYS_DrawButton(short x1, short y1, short x2, short y2, short state) {
    SysWindow* port = WM_GetPort();
    if (!port) return;
    SysWindow* world = WM_FromHandle(g_buttonWorld);
    if (!world) {
        world = WM_NewOffscreen(kButtonWorldSize, kButtonWorldSize);
        if (!world) return;
        g_buttonWorld = world->handle;
    }
    const int w = std::min<int>(x2 - x1, kButtonWorldSize);
    const int h = std::min<int>(y2 - y1, kButtonWorldSize);
    if (w <= 0 || h <= 0) return;
    WM_SetPort(world);
    // The world is reused, so drawing state left by the previous button is reset first.
    world->port = SysPortState();
    POPUP_DrawButton(0, 0, static_cast<short>(w), static_cast<short>(h), state);
    WM_SetPort(port);
    // The copy runs black on white; the background colour is put back afterwards.
    unsigned short back[3] = {port->backColor[0], port->backColor[1], port->backColor[2]};
    BlackOnWhite(port);
    SysPortPixels src, dst;
    if (WM_BeginPixels(world, &src) && WM_BeginPixels(port, &dst)) {
        for (int r = 0; r < h; ++r) {
            const int py = y1 + r;
            if (py < dst.clip.top || py >= dst.clip.bottom) continue;
            for (int c = 0; c < w; ++c) {
                const int px = x1 + c;
                if (px < dst.clip.left || px >= dst.clip.right) continue;
                const uint32_t s = src.data[size_t(r + src.originY) * src.stride + c + src.originX];
                // The top byte is ignored when testing for white and forced to 0xFF when storing:
                // 0x00C0C0C0 is written as 0xFFC0C0C0, while 0x00FFFFFF is skipped.
                if ((s & 0x00FFFFFFu) != 0x00FFFFFFu)
                    dst.data[size_t(py + dst.originY) * dst.stride + px + dst.originX] =
                        0xFF000000u | s;
            }
        }
        WM_EndPixels(port);
    }
    for (int i = 0; i < 3; ++i)
        port->backColor[i] = back[i];
}
