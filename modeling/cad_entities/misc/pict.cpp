/*
 * Turns a picture file, one colour or a ready image into a single image reference, and paints it
 * into the window between two model points. Each constructor ends by setting the load error from
 * whether an image was obtained, so a failure leaves a picture without an image rather than
 * throwing. The picture holds one reference: copies retain the same image and the destructor
 * releases it. Drawing needs that image, the definition points and a current view.
 */
#include "modeling/cad_entities/misc/pict.h"

#include "modeling/display/view.h"
#include "modeling/macfiles/sys_draw2d.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The file's pixels as an opaque image; null when the file cannot be read or is too large.
CGImageRef LoadImage(const char* path) {
    if (!path) return nullptr;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    // The file's signature is tried first; the name's extension only decides for formats that
    // carry no signature.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return nullptr;
    FIBITMAP* loaded = FreeImage_Load(format, path, 0);
    if (!loaded) return nullptr;
    // The conversion returns a new bitmap, so the loaded one is freed at once and bits on its own
    // path below.
    FIBITMAP* bits = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (!bits) return nullptr;
    const int width = static_cast<int>(FreeImage_GetWidth(bits));
    const int height = static_cast<int>(FreeImage_GetHeight(bits));
    CGImageRef image = nullptr;
    // Widened before multiplying: 65536 x 65536 would not fit in a 32-bit int and could slip under
    // the limit.
    if (width > 0 && height > 0 && int64_t(width) * height <= kMaxBitmapPixels) {
        std::vector<unsigned char> rgba(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            // FreeImage keeps its rows from the bottom.
            const BYTE* row = FreeImage_GetScanLine(bits, height - 1 - y);
            unsigned char* out = rgba.data() + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, row += 4, out += 4) {
                out[0] = row[FI_RGBA_RED];
                out[1] = row[FI_RGBA_GREEN];
                out[2] = row[FI_RGBA_BLUE];
                out[3] = 255;
            }
        }
        image = CreateCGImageFromRGBABitmap(width, height, rgba.data());
    }
    FreeImage_Unload(bits);
    return image;
}

} // namespace

PictClass::PictClass(const char* path) {
    m_flags.SetType(ENT_PICT);
    m_image = LoadImage(path);
    m_loadError = m_image ? 0 : 1;
}

PictClass::PictClass(unsigned char r, unsigned char g, unsigned char b) {
    m_flags.SetType(ENT_PICT);
    const unsigned char pixel[4] = {r, g, b, 255};
    m_image = CreateCGImageFromRGBABitmap(1, 1, pixel);
    m_loadError = m_image ? 0 : 1;
}

PictClass::PictClass(CGImageRef image) {
    m_flags.SetType(ENT_PICT);
    int w = 0, h = 0;
    SYS_GetCGImageSizes(image, &w, &h);
    // The reference is already ours, so a refused image must be released here or it leaks. A side
    // of 2048 passes, 2049 does not.
    if (image && (w > 2048 || h > 2048)) {
        SYS_ReleaseImage(image);
        image = nullptr;
    }
    m_image = image;
    m_loadError = m_image ? 0 : 1;
}

// The base starts fresh, so only the members set here carry over. Two points are read from other
// whenever it has points.
PictClass::PictClass(PictClass const& other) : EntData() {
    m_flags.SetType(ENT_PICT);
    m_image = SYS_RetainImage(other.m_image);
    m_loadError = other.m_loadError;
    m_skip3D = other.m_skip3D;
    if (other.m_pts) AssignPts(other.m_pts, 2);
}

PictClass::~PictClass() {
    SYS_ReleaseImage(m_image);
}

// The points may be any two opposite corners, since they are sorted after projection to window
// pixels.
void PictClass::Draw(short mode) {
    if (mode != 1 || !m_image || !m_pts || !curview) return;
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    curview->ModToWin(m_pts[0].x, m_pts[0].y, m_pts[0].z, &x1, &y1);
    curview->ModToWin(m_pts[1].x, m_pts[1].y, m_pts[1].z, &x2, &y2);
    // The image lands one pixel left of the rectangle it is given.
    G2D_DrawCGImage(static_cast<short>(std::min(x1, x2) + 1), std::min(y1, y2),
                    static_cast<short>(std::max(x1, x2) + 1), std::max(y1, y2), m_image);
}

short PictClass::SetGlTexture(PictClass*, void*, void*) {
    return 0;
}
