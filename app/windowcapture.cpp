/*
 * Captures the current drawing window by reading back the pixels its port holds, then hands them
 * on as a BMP file or an RGBA buffer. Both entry points take the same path: change the background
 * and zoom in the live preferences and view, redraw so the port holds the wanted picture, copy it
 * with ReadDrawingArea, put the changed colours back, and only then act on whether the read
 * succeeded. The settings are shared program state, not a private copy, so an early return between
 * changing and restoring them would leave the user's window altered.
 */
#include "app/windowcapture.h"

#include "display/windows/window.h"
#include "foundation/basics/replacefile.h"
#include "foundation/entities/drawmodes.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Emits the low byte first whatever the host's byte order: 54 in four bytes becomes 54, 0, 0, 0.
void PutLe(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back(char((value >> (8 * i)) & 0xFF));
}

// A bottom-up 24-bit BMP of ARGB words, rows of width.
std::string Bmp(const std::vector<uint32_t>& argb, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes of colour and a
    // row of 12.
    const uint32_t row = uint32_t(width * 3 + 3) & ~3u;
    const uint32_t image = row * uint32_t(height);
    std::string out = "BM";
    PutLe(&out, 54 + image, 4);
    PutLe(&out, 0, 4);
    // The pixels start after the 14-byte file header and the 40-byte info header, 54 bytes in.
    PutLe(&out, 54, 4);
    PutLe(&out, 40, 4);
    PutLe(&out, uint32_t(width), 4);
    PutLe(&out, uint32_t(height), 4);
    PutLe(&out, 1, 2);
    PutLe(&out, 24, 2);
    PutLe(&out, 0, 4);
    PutLe(&out, image, 4);
    PutLe(&out, 2835, 4); // 72 dpi
    PutLe(&out, 2835, 4);
    PutLe(&out, 0, 4);
    PutLe(&out, 0, 4);
    // A positive height in the header means the bottom row is stored first, so the source, whose
    // row 0 is the top, is walked backwards.
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[std::size_t(y) * width + x];
            // Blue, green, red is the order of a 24-bit BMP; the alpha byte is dropped.
            out.push_back(char(p & 0xFF));
            out.push_back(char((p >> 8) & 0xFF));
            out.push_back(char((p >> 16) & 0xFF));
        }
        out.append(row - (out.size() - start), '\0');
    }
    return out;
}

// The drawing area's pixels as the window's port holds them.
bool ReadDrawingArea(short window, std::vector<uint32_t>* argb, int* width, int* height) {
    SysWindow* w = SYS_WindowOfId(window);
    short left = 0, top = 0, right = 0, bottom = 0;
    WINDOW_GetDrawLimits(window, &left, &top, &right, &bottom);
    SysPortPixels px;
    if (!w || !WM_BeginPixels(w, &px)) return false;
    const int cw = SYS_RectWidth(w->content), ch = SYS_RectHeight(w->content);
    *width = std::min<int>(right, cw) - std::max<int>(left, 0);
    *height = std::min<int>(bottom, ch) - std::max<int>(top, 0);
    // Limits that do not overlap the content give a zero or negative size, which counts as failure
    // and leaves argb untouched.
    const bool ok = *width > 0 && *height > 0;
    if (ok) {
        argb->resize(std::size_t(*width) * *height);
        for (int y = 0; y < *height; ++y)
            for (int x = 0; x < *width; ++x)
                (*argb)[std::size_t(y) * *width + x] =
                    px.data[std::size_t(px.originY + top + y) * px.stride + px.originX + left + x];
    }
    // Reached for an empty area too, so each successful WM_BeginPixels is paired with its end.
    WM_EndPixels(w);
    return ok;
}

void Redraw(short window) {
    kvoWindowClass* drawing = nullptr;
    if (WINDOW_IdToClass(window, &drawing) && drawing) drawing->Update();
}

} // namespace

bool APP_SaveScreenToBmpFile(const char* path, bool zoom, bool whiteBackground) {
    if (!path || !globals || globals->m_curWindow < 0 || !curview) return false;
    const short window = globals->m_curWindow;
    const RGB8 white{255, 255, 255};
    // False when the background is white already, so a call without zoom then needs no redraw at
    // all.
    const bool toWhite =
        whiteBackground && prefs && prefs->m_color && !(prefs->m_color->m_background == white);
    const RGB8 background = toWhite ? prefs->m_color->m_background : white;
    // Copied before Extents changes the view, for putting back below.
    const ViewStruct view = *curview;
    if (toWhite) {
        prefs->m_color->m_background = white;
        G2D_SetBackGroundColor(window, white);
    }
    if (zoom) curview->Extents(0, 0);
    const bool changed = toWhite || zoom;
    if (changed) Redraw(window);

    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    bool ok = ReadDrawingArea(window, &argb, &width, &height);

    // Restored before ok is looked at, so a failed read leaves the settings as they were too.
    if (toWhite) {
        prefs->m_color->m_background = background;
        G2D_SetBackGroundColor(window, background);
    }
    if (zoom) {
        // The cast limits the assignment to the ViewStruct part of the current view, which is all
        // that was copied.
        static_cast<ViewStruct&>(*curview) = view;
        if (VIEW_Services().markChanged) VIEW_Services().markChanged();
    }
    if (changed) Redraw(window);
    if (!ok) return false;

    // Written beside its name and committed, so a reader never finds half a picture.
    FILE_ReplacingFile out(path);
    // Commit runs only if the whole picture was written.
    return out.Write(Bmp(argb, width, height)) && out.Commit();
}

bool APP_CaptureDrawingArea(bool viewAreaOnly, bool ignoreBackground, int* width, int* height,
                            std::vector<unsigned char>* rgba) {
    if (!width || !height || !rgba || !globals || globals->m_curWindow < 0 || !curview)
        return false;
    const short window = globals->m_curWindow;
    const RGB8 white{255, 255, 255};
    kvoColorPrefsGroup* colors = prefs ? prefs->m_color : nullptr;
    const bool toWhite = ignoreBackground && colors;
    RGB8 background = white, background2 = white;
    if (toWhite) {
        // Both colours must be fetched before the next line overwrites them.
        colors->GetBackground(background, background2);
        colors->m_background = colors->m_background2 = white;
        G2D_SetBackGroundColor(window, white);
    }
    if (!viewAreaOnly) curview->Extents(0, 0);
    Redraw(window);
    std::vector<uint32_t> argb;
    const bool ok = ReadDrawingArea(window, &argb, width, height);
    if (toWhite) {
        colors->m_background = background;
        colors->m_background2 = background2;
        G2D_SetBackGroundColor(window, background);
        Redraw(window);
    }
    if (!ok) return false;
    // Filling with 255 makes every pixel opaque; the loop below writes only the three colour
    // bytes.
    rgba->assign(std::size_t(*width) * *height * 4, 255);
    for (int y = 0; y < *height; ++y) {
        // Flips the rows: with a height of 3, source row 0 lands in output row 2.
        unsigned char* o = rgba->data() + std::size_t(*height - 1 - y) * *width * 4;
        for (int x = 0; x < *width; ++x, o += 4) {
            const uint32_t p = argb[std::size_t(y) * *width + x];
            o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p);
        }
    }
    return true;
}
