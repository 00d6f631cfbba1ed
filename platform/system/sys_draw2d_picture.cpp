// Pictures and icons in the 2D layer. G2D_drawpicture kinds: 16 and 18 draw the picture
// resource |source| and 19 the picture handle source through an image, stretched from its
// (centred, for a negative source and always for 19) top-left to the box's bottom-right and
// one row lower than the box; 1 and 3 draw the picture resource source (ids 127, 147, 400, 401
// and 402 from the cache) and 2 the picture handle, scaled into the box, or centred at their
// own size when centring is asked (a negative id asks too) and, for kind 3, the picture fits.

#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw2d_paper.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_quartz.h"

#include <cairo.h>
#include <cstdlib>

namespace {

constexpr int kCacheSize = 100;
constexpr short kCachedIds[5] = {400, 401, 402, 147, 127};

PicHandle pictHandles[kCacheSize] = {};

PicHandle CachedOrLoaded(short id) {
    for (int i = 0; i < 5; ++i)
        if (kCachedIds[i] == id) return pictHandles[i];
    return SYS_GetPicture(id);
}

// The picture's frame width and height.
void FrameSize(PicHandle picture, int* width, int* height) {
    Rect frame;
    SYS_GetPictureFrame(picture, &frame);
    *width = frame.right - frame.left;
    *height = frame.bottom - frame.top;
}

void DrawPictureInto(SysWindow* port, PicHandle picture, int left, int top, int right, int bottom) {
    size_t size = 0;
    const unsigned char* data = SYS_PictureData(picture, &size);
    QDPictRef pict = CreateQDPictWithData(data, size);
    if (!pict) return;
    const sys2d::PaperPicture paper(port, RasterRect{left, top, right, bottom});
    if (paper.Cr()) {
        SYS_DrawQDPict(pict, paper.Cr(), left, top, right - left, bottom - top);
    } else if (cairo_t* cr = WM_BeginDraw(port)) {
        SYS_DrawQDPict(pict, cr, left, top, right - left, bottom - top);
        WM_EndDraw(port, cr);
    }
    SYS_ReleaseQDPict(pict);
}

} // namespace

void sys2d::LoadPictureCache() {
    for (PicHandle& h : pictHandles)
        h = 0;
    for (int i = 0; i < 5; ++i) {
        pictHandles[i] = SYS_GetPicture(kCachedIds[i]);
        if (i < 4) PreparePicHandleForiMac(pictHandles[i]);
    }
}

void G2D_drawpicture(short kind, short x1, short y1, short x2, short y2, int32_t source,
                     short centre) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port) return;
    const int w = x2 - x1;
    const int h = y2 - y1;
    const bool negative = source < 0;
    const int32_t id = negative ? -source : source;
    if (kind == 16 || kind == 18 || kind == 19) {
        const PicHandle picture = kind == 19 ? id : SYS_GetPicture(static_cast<short>(id));
        if (!SYS_IsPicture(picture)) return;
        PreparePicHandleForiMac(picture);
        int pw = 0, ph = 0;
        FrameSize(picture, &pw, &ph);
        GRAPHICSDRAWINGHANDLE* handle = nullptr;
        CGImageRef image =
            CreateCGImageFromPicHandle(&handle, picture, "kCGColorSpaceGenericRGB", 4);
        if (image) {
            int left = x1, top = y1;
            if (negative || kind == 19) {
                left = x1 + (w - pw) / 2;
                top = y1 + (h - ph) / 2;
            }
            G2D_DrawCGImage(static_cast<short>(left + 1), static_cast<short>(top + 1),
                            static_cast<short>(x2 + 1), static_cast<short>(y2 + 1), image);
            SYS_ReleaseImage(image);
        }
        ReleaseGraphDrawHandle(&handle);
        return;
    }
    if (source == 0) return;
    PicHandle picture = 0;
    if (kind == 1 || kind == 3) {
        picture = CachedOrLoaded(static_cast<short>(id));
        if (negative) centre = 1;
    } else if (kind == 2) {
        picture = id;
    } else {
        return;
    }
    if (!SYS_IsPicture(picture)) return;
    PreparePicHandleForiMac(picture);
    int pw = 0, ph = 0;
    FrameSize(picture, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    if ((kind == 3 && (ph > h || pw > w)) || !centre) {
        DrawPictureInto(port, picture, x1, y1, x2, y2);
    } else {
        const int left = x1 + (w - pw) / 2;
        const int top = y1 + (h - ph) / 2;
        DrawPictureInto(port, picture, left, top, left + pw, top + ph);
    }
}

void G2D_DrawIcon(kvoRect const& rect, CGImageRef icon) {
    SysWindow* port = sys2d::Port();
    if (!port || !icon) return;
    int w = 0, h = 0;
    SYS_GetCGImageSizes(icon, &w, &h);
    const int left = rect.left + (rect.right - rect.left - w) / 2;
    const int top = rect.top + (rect.bottom - rect.top - h) / 2;
    const sys2d::PaperPicture paper(port, RasterRect{left, top, left + w, top + h});
    if (paper.Cr()) {
        cairo_set_source_surface(paper.Cr(), SYS_ImageSurface(icon), left, top);
        cairo_paint(paper.Cr());
    } else if (cairo_t* cr = WM_BeginDraw(port)) {
        cairo_set_source_surface(cr, SYS_ImageSurface(icon), left, top);
        cairo_paint(cr);
        WM_EndDraw(port, cr);
    }
}
