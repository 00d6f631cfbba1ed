// Pictures between the drawing and the system clipboard: copying the entity clipboard or a
// window area, and pasting a picture as a picture entity.
#include "model/system/sys_scrap.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/system/sys_beep.h"
#include "model/annotations/pict.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_pdf.h"
#include "platform/system/sys_pictfile.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace {

// The pointer's window position for a paste: polled once; (0, 0) without a window or a view.
void PastePosition(short* x, short* y) {
    *x = *y = 0;
    // Without a view a window position couldn't be turned into model points, so the pointer isn't
    // polled at all.
    if (!curview || !globals) return;
    short px = 0, py = 0, button = 0, win = -1;
    char key = 0;
    SYS_GetEvent(&px, &py, &key, &button, &win, 0);
    // No window was reported, so the position stays at (0, 0).
    if (win < 0) return;
    *x = px;
    *y = py;
}

// A picture entity of the image with its top-left corner at window (x, y); null (the image
// released) when the picture refuses it.
short Paste(CGImageRef image, short x, short y, EntData** entity, bool insert) {
    // From here the image belongs to the picture. Deleting a refused picture releases it, so
    // callers must not release it after this call.
    auto* picture = new PictClass(image);
    if (picture->LoadError() || !curview) {
        delete picture;
        return 0;
    }
    int w = 0, h = 0;
    // One image pixel covers one window pixel, so the model size follows the zoom at the time of
    // pasting. A 200 by 80 image at (100, 50) gets the corners (100, 50), (300, 130), (100, 130)
    // and (300, 50).
    SYS_GetCGImageSizes(picture->Image(), &w, &h);
    // The four corners in the order the picture keeps them: top-left, bottom-right,
    // bottom-left, top-right.
    const short wx[4] = {x, static_cast<short>(x + w), x, static_cast<short>(x + w)};
    const short wy[4] = {y, static_cast<short>(y + h), static_cast<short>(y + h), y};
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        curview->WinToMod(wx[i], wy[i], &corners[i].x, &corners[i].y, &corners[i].z);
    picture->AssignPts(corners, 4);
    picture->Regen();
    // Without insert the picture is in no list and not drawn; the caller gets it through entity
    // and has to keep or delete it.
    if (insert && thelist) {
        thelist->Insert(picture);
        picture->DrawAllWindows(kDrawNormal);
    }
    *entity = picture;
    return 1;
}

} // namespace

void SYS_PutScrap() {
    EntListClass* clipboard = globals ? globals->m_clipboard : nullptr;
    if (!clipboard || !clipboard->GetFirst() || !curview) return;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    // ENTLIST_Extents measures the list in thelist, so the clipboard takes its place for this one
    // call. The drawing must be back before any return, or later code would work on the clipboard.
    EntListClass* saved = thelist;
    thelist = clipboard;
    ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    thelist = saved;
    // A box whose low corner lies beyond its high one holds nothing to copy.
    if (x0 > x1 || y0 > y1) return;
    short wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
    curview->ViewToWin(x0, y0, z0, &wx0, &wy0);
    curview->ViewToWin(x1, y1, z1, &wx1, &wy1);
    Rect r;
    // The corners may change order on the way to the window, hence min and max. Ten pixels of
    // margin are added: columns 40 and 120 give 30 to 130.
    r.left = static_cast<short>(std::min(wx0, wx1) - 10);
    r.right = static_cast<short>(std::max(wx0, wx1) + 10);
    r.top = static_cast<short>(std::min(wy0, wy1) - 10);
    r.bottom = static_cast<short>(std::max(wy0, wy1) + 10);
    SysImage* image = SYS_RecordImage(r, [clipboard] {
        for (EntListElement* el = clipboard->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data()) e->Draw(1);
    });
    if (image) SYS_PutImageOnClipboard(image);
    SYS_ReleaseImage(image);
}

// Copies a window area pixel by pixel; the corners may come in any order. Without a window, or
// with an area of no width or height, no image is made and only the beep follows.
void SYS_PutPictScrap(short left, short top, short right, short bottom) {
    const short id = globals ? globals->m_curWindow : -1;
    WindowRef window = id >= 0 ? SYS_WindowOfId(id) : nullptr;
    const int w = std::abs(right - left), h = std::abs(bottom - top);
    SysPortPixels px;
    SysImage* image = window && w > 0 && h > 0 ? SYS_NewImage(w, h) : nullptr;
    bool ok = image && WM_BeginPixels(window, &px);
    if (ok) {
        cairo_surface_t* s = SYS_ImageSurface(image);
        // Cairo needs a flush before its pixels are written directly, and mark_dirty afterwards so
        // that it takes notice of them.
        cairo_surface_flush(s);
        unsigned char* dst = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const int x0 = std::min(left, right), y0 = std::min(top, bottom);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = x0 + x, sy = y0 + y;
                // The area may reach past the window's content, and those pixels become opaque
                // white. With a left edge of -5, columns 0 to 4 are white and column 5 takes
                // window column 0.
                const bool inside = sx >= 0 && sy >= 0 && sx < SYS_RectWidth(window->content) &&
                                    sy < SYS_RectHeight(window->content);
                // The image's stride counts bytes, the window's counts pixels. The alpha byte is
                // set to full whatever the window holds there.
                reinterpret_cast<uint32_t*>(dst + y * stride)[x] =
                    inside ? 0xFF000000u | px.data[(px.originY + sy) * px.stride + px.originX + sx]
                           : 0xFFFFFFFFu;
            }
        cairo_surface_mark_dirty(s);
        WM_EndPixels(window);
        // The result replaces ok, so a failed clipboard write beeps as well.
        ok = SYS_PutImageOnClipboard(image);
    }
    if (!ok) SYS_Beep(4);
    SYS_ReleaseImage(image);
}

short SYS_GetScrap(short mode, EntData** entity, bool insert) {
    const bool holds = SYS_ClipboardHoldsPicture();
    // Mode 1 only asks whether there is a picture, and answers before the pointer is polled or
    // entity is touched.
    if (mode == 1 && holds) return 1;
    short x = 0, y = 0;
    PastePosition(&x, &y);
    if (entity) *entity = nullptr;
    if (!holds || !entity) return 0;
    std::vector<unsigned char> png;
    SYS_GetClipboardFlavour(kSysPictureFlavour, &png);
    CGImageRef image = SYS_ImageFromPNGData(png.data(), png.size());
    return image ? Paste(image, x, y, entity, insert) : 0;
}

short SYS_GetPictureFromClipboard(short, EntData** entity, bool insert) {
    if (entity) *entity = nullptr;
    std::vector<unsigned char> pdf;
    if (!SYS_GetClipboardFlavour(kSysPdfFlavour, &pdf)) return 0;
    CGImageRef image = nullptr;
    CGRect box{};
    if (!Q2D_DrawPDFDataToCGImage(&image, pdf.data(), pdf.size(), &box)) return 0;
    short x = 0, y = 0;
    PastePosition(&x, &y);
    // The image has been made by now, and with no entity to hand it to, it must be released here.
    if (!entity) {
        SYS_ReleaseImage(image);
        return 0;
    }
    return Paste(image, x, y, entity, insert);
}
