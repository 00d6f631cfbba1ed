/*
 * Moves pixels between a packed RGB byte image and what surrounds it: callers that want single
 * colours, image files and the screen. The float and short colour forms go through the RGB8 ones,
 * which leave the bounds check to Pixel. Both ways of drawing first build an opaque platform
 * picture, and the code that asked for it releases it after use. Reading and saving convert
 * between three bytes a pixel and packed 32-bit values, whose channel order differs between the
 * two directions.
 */
#include "model/render/renderimage.h"

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

// A failed Read leaves the empty defaults in place, so IsValid is how a caller learns the outcome.
kvoRenderImage::kvoRenderImage(const char* path) {
    Read(path);
}

// Since both edges count, left 0 and right 9 give a width of 10, and equal edges give one pixel.
kvoRenderImage::kvoRenderImage(const kvoRect& r) {
    if (r.right >= r.left && r.bottom >= r.top)
        *this = kvoRenderImage(int32_t(r.right) - r.left + 1, int32_t(r.bottom) - r.top + 1);
}

// A coordinate above 0x7FFFFFFF does not fit int32_t and is turned away before the cast; Pixel
// then checks against the image's real size.
short kvoRenderImage::GetRGB(unsigned x, unsigned y, RGB8& c) const {
    const unsigned char* p =
        x <= 0x7FFFFFFFu && y <= 0x7FFFFFFFu ? Pixel(int32_t(x), int32_t(y)) : nullptr;
    if (!p) return 0;
    c = RGB8(p[0], p[1], p[2]);
    return 1;
}

short kvoRenderImage::GetRGB(unsigned x, unsigned y, RGBFloat& c) const {
    RGB8 b;
    if (!GetRGB(x, y, b)) return 0;
    c.Set(b);
    return 1;
}

short kvoRenderImage::GetRGB(unsigned x, unsigned y, short& r, short& g, short& b) const {
    RGB8 c;
    if (!GetRGB(x, y, c)) return 0;
    r = c.red, g = c.green, b = c.blue;
    return 1;
}

short kvoRenderImage::SetRGB(unsigned x, unsigned y, const RGB8& c) {
    unsigned char* p =
        x <= 0x7FFFFFFFu && y <= 0x7FFFFFFFu ? Pixel(int32_t(x), int32_t(y)) : nullptr;
    if (!p) return 0;
    p[0] = c.red, p[1] = c.green, p[2] = c.blue;
    return 1;
}

namespace {

// Drops the fraction, so callers that want rounding add 0.5 first. NaN passes through clamp and
// cannot be converted to a byte, hence the test; infinity gives 0 as well, not 255.
unsigned char Byte(double v) {
    return std::isfinite(v) ? static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)) : 0;
}

} // namespace

// Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, while 1.0 gives 255.5, which
// is cut to 255.
short kvoRenderImage::SetRGB(unsigned x, unsigned y, const RGBFloat& c) {
    return SetRGB(
        x, y, RGB8(Byte(c.red * 255 + 0.5), Byte(c.green * 255 + 0.5), Byte(c.blue * 255 + 0.5)));
}

// Out of range values are cut, not wrapped: 300 is stored as 255 and -5 as 0.
short kvoRenderImage::SetRGB(unsigned x, unsigned y, short r, short g, short b) {
    return SetRGB(x, y, RGB8(Byte(r), Byte(g), Byte(b)));
}

namespace {

// The image as a picture of the 2D layer (opaque); null for an empty image. The caller releases it.
CGImageRef Picture(const kvoRenderImage& image) {
    if (!image.IsValid()) return nullptr;
    const int w = image.Width(), h = image.Height();
    // Filling with 255 sets the alpha bytes in advance, so the loop copies only the three colours.
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 255);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const unsigned char* p = image.Pixel(col, row);
            unsigned char* q = &rgba[(size_t(row) * w + col) * 4];
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    return CreateCGImageFromRGBABitmap(w, h, rgba.data());
}

} // namespace

short kvoRenderImage::BltToDlg(SysToolkitDialog& dialog, const kvoRect& at, short) const {
    SysToolkitControl* self = dialog.DialogObject();
    if (!self || !self->GetSysObj()) return 0;
    // The drawing call below names no target, so the dialog's port has to be current first.
    SYS_SetDialogPort(self->GetSysObj());
    if (CGImageRef picture = Picture(*this)) {
        G2D_DrawIcon(at, picture);
        SYS_ReleaseImage(picture);
    }
    return 0;
}

short kvoRenderImage::BltToWinId(short windowId, const kvoRect& at, short) const {
    long ref = 0;
    if (!SYS_GetOSWinId(windowId, ref)) return 0;
    const SysAppStateRefs* state = SYS_AppState();
    if (state && state->curWindow) SYS_SelectCurrentWindow(*state->curWindow, 0);
    // The corner becomes unsigned in the call, so a negative one is dropped here; an image that
    // would start off the left or top edge is not drawn even in part.
    if (at.left >= 0 && at.top >= 0)
        RND2_ImageOnScreen(*this, unsigned(at.left), unsigned(at.top), unsigned(m_width),
                           unsigned(m_height));
    return 0;
}

short RND2_ImageOnScreen(const kvoRenderImage& image, unsigned x, unsigned y, unsigned width,
                         unsigned height) {
    if (!image.IsValid() || width == 0 || height == 0 || x > 0x7FFF || y > 0x7FFF ||
        width > 0x7FFF || height > 0x7FFF)
        return 0;
    CGImageRef picture = Picture(image);
    if (!picture) return 0;
    // The 2D layer draws one pixel left of the rectangle it is given.
    const short left = short(x + 1), top = short(y);
    G2D_DrawCGImage(left, top, short(left + width), short(top + height), picture);
    SYS_ReleaseImage(picture);
    return 1;
}

short kvoRenderImage::Read(const char* path) {
    if (!path || !path[0]) return 0;
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    // The pixel count must match the size, because the loop below runs over the pixels while m_rgb
    // is sized from w and h. No member changes before these checks pass, which is how a failed
    // read keeps the old image.
    if (!SYS_ReadImageFile(path, &w, &h, &pixels) || w <= 0 || h <= 0 ||
        pixels.size() != size_t(w) * size_t(h))
        return 0;
    m_width = w;
    m_height = h;
    m_rgb.resize(size_t(w) * h * 3);
    // Red sits in the lowest byte: 0xFF332211 gives red 0x11, green 0x22 and blue 0x33, and the
    // top byte is ignored.
    for (size_t i = 0; i < pixels.size(); ++i) {
        m_rgb[i * 3] = static_cast<unsigned char>(pixels[i] & 0xFF);
        m_rgb[i * 3 + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
        m_rgb[i * 3 + 2] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
    }
    return 1;
}

short kvoRenderImage::SaveToFile(const char* path) const {
    if (!path || !path[0] || !IsValid()) return 0;
    // Here red goes above green and blue, the reverse of the order in Read: red 1, green 2, blue 3
    // become 0xFF010203.
    std::vector<uint32_t> argb(size_t(m_width) * m_height);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | uint32_t(m_rgb[i * 3]) << 16 | uint32_t(m_rgb[i * 3 + 1]) << 8 |
                  m_rgb[i * 3 + 2];
    // Written beside the target first, so that a failed write leaves what was there.
    const std::string part = std::string(path) + ".part" + std::to_string(getpid());
    // The process id in the name keeps two processes that save to the same path from sharing one
    // part file.
    if (!SYS_WritePNG(part.c_str(), argb.data(), m_width, m_height)) {
        std::remove(part.c_str());
        return 0;
    }
    // The part file lies in the target's own folder, so the rename replaces an existing target in
    // one step.
    if (std::rename(part.c_str(), path) != 0) {
        std::remove(part.c_str());
        return 0;
    }
    return 1;
}
