// Image files of pictures through FreeImage, the only file that sees its header (and that of
// libtiff, which FreeImage reads and writes TIFF with): reading with tone-mapping and the 2048
// limit, writing per format through a temporary file beside the target, resampling and
// file-to-file conversion.
#include "model/annotations/pict.h"

#include "foundation/basics/replacefile.h"

#include "model/exchange/bmpread.h"
#include "model/render/renderimage.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_quartz.h"

#include "foundation/applog/msglog.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Ext {
    const char* ext;
    FREE_IMAGE_FORMAT format;
};

// The lookup compares lower-case text exactly and takes the first match, so an entry must be
// written in lower case and without its dot. Several spellings may share one format, as jpg, jif,
// jpeg and jpe do.
const Ext kExtensions[] = {
    {"bmp", FIF_BMP},   {"cut", FIF_CUT},   {"dds", FIF_DDS},     {"g3", FIF_FAXG3},
    {"gif", FIF_GIF},   {"hdr", FIF_HDR},   {"ico", FIF_ICO},     {"iff", FIF_IFF},
    {"lbm", FIF_IFF},   {"jng", FIF_JNG},   {"jpg", FIF_JPEG},    {"jif", FIF_JPEG},
    {"jpeg", FIF_JPEG}, {"jpe", FIF_JPEG},  {"koa", FIF_KOALA},   {"mng", FIF_MNG},
    {"pbm", FIF_PBM},   {"pcd", FIF_PCD},   {"pcx", FIF_PCX},     {"pgm", FIF_PGM},
    {"png", FIF_PNG},   {"ppm", FIF_PPM},   {"psd", FIF_PSD},     {"ras", FIF_RAS},
    {"sgi", FIF_SGI},   {"tga", FIF_TARGA}, {"targa", FIF_TARGA}, {"tif", FIF_TIFF},
    {"tiff", FIF_TIFF}, {"wbmp", FIF_WBMP}, {"xbm", FIF_XBM},     {"xpm", FIF_XPM},
};

// Sole owner of one FreeImage bitmap, unloaded when the holder goes out of scope, so that every
// early return in this file frees what it has made. Copying is deleted because two holders of one
// pointer would unload it twice.
struct Bitmap {
    FIBITMAP* b = nullptr;
    explicit Bitmap(FIBITMAP* bitmap = nullptr) : b(bitmap) {}
    Bitmap(Bitmap const&) = delete;
    Bitmap& operator=(Bitmap const&) = delete;
    ~Bitmap() { reset(nullptr); }
    void reset(FIBITMAP* n) {
        // Resetting to the pointer already held must not unload it, or the holder would keep a
        // dead bitmap.
        if (b && b != n) FreeImage_Unload(b);
        b = n;
    }
    FIBITMAP* release() {
        FIBITMAP* r = b;
        b = nullptr;
        return r;
    }
};

// libtiff's messages (tags it does not know, in the files that FreeImage writes too) go to
// the log, not to standard error: FreeImage leaves the library's printers in place.
std::string TiffText(const char* module, const char* format, va_list args) {
    // A longer message is cut at 511 characters; vsnprintf still terminates it.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    return module && *module ? std::string(module) + ": " + text : std::string(text);
}

void TiffWarning(const char* module, const char* format, va_list args) {
    MSGLOG_AddWarningMsg(TiffText(module, format, args).c_str(), __FILE__, __LINE__);
}

void TiffError(const char* module, const char* format, va_list args) {
    MSGLOG_AddErrorMsg(TiffText(module, format, args).c_str(), __FILE__, __LINE__);
}

void RouteTiffMessages() {
    // The handlers belong to the whole process, so they are installed once, by the initialiser of
    // a local static; later calls only pass over it. The comma expression ends in true to give the
    // static a value.
    static const bool routed =
        (TIFFSetWarningHandler(TiffWarning), TIFFSetErrorHandler(TiffError), true);
    (void)routed;
}

bool Floating(FIBITMAP* b) {
    const FREE_IMAGE_TYPE t = FreeImage_GetImageType(b);
    return t == FIT_RGBF || t == FIT_RGBAF || t == FIT_FLOAT || t == FIT_DOUBLE;
}

// The file's bitmap, refused from its header when it holds more pixels than any picture may
// or than its file could code.
FIBITMAP* LoadChecked(FREE_IMAGE_FORMAT format, const char* path) {
    RouteTiffMessages();
    // The header tests stand before FreeImage_Load because loading decodes and allocates the whole
    // raster: refusing afterwards would be too late for the memory.
    if (!SYS_ImageHeaderFits(path, FreeImage_GetFormatFromFIF(format))) return nullptr;
    if (FreeImage_FIFSupportsNoPixels(format)) {
        int64_t w = 0, h = 0;
        if (!SYS_ImageHeaderSize(path, FreeImage_GetFormatFromFIF(format), &w, &h)) return nullptr;
        std::error_code ec;
        if (!SYS_ImagePixelsFit(w, h, std::filesystem::file_size(path, ec))) return nullptr;
    }
    FIBITMAP* b = FreeImage_Load(format, path, 0);
    // The decoded bitmap is measured again, since its size is what the callers allocate for. The
    // cast comes before the product: two unsigned 32-bit sides of 65536 would otherwise multiply
    // to 0 and pass.
    if (b && int64_t(FreeImage_GetWidth(b)) * FreeImage_GetHeight(b) > kMaxBitmapPixels) {
        FreeImage_Unload(b);
        return nullptr;
    }
    return b;
}

// A 32-bit copy of any bitmap: floating point tone-mapped first, 16-bit channels scaled down.
FIBITMAP* To32(FIBITMAP* b) {
    if (!b) return nullptr;
    // Tone mapping yields an ordinary 24-bit image, which is then widened. The holder frees that
    // intermediate whether or not the second step succeeds; the caller owns only the returned
    // bitmap and still owns its input.
    if (Floating(b)) {
        Bitmap mapped(FreeImage_ToneMapping(b, FITMO_DRAGO03, 0, 0));
        return mapped.b ? FreeImage_ConvertTo32Bits(mapped.b) : nullptr;
    }
    if (FreeImage_GetImageType(b) == FIT_UINT16 || FreeImage_GetImageType(b) == FIT_INT16 ||
        FreeImage_GetImageType(b) == FIT_UINT32 || FreeImage_GetImageType(b) == FIT_INT32) {
        // These types hold one grey channel. TRUE stretches the image's own minimum and maximum
        // over 0 to 255; without it, values above 255 would be clipped to white.
        Bitmap standard(FreeImage_ConvertToStandardType(b, TRUE));
        return standard.b ? FreeImage_ConvertTo32Bits(standard.b) : nullptr;
    }
    return FreeImage_ConvertTo32Bits(b);
}

// The bitmap as the format writes it.
FIBITMAP* Prepare(FREE_IMAGE_FORMAT format, FIBITMAP* b) {
    // Each case returns a new bitmap or null, never the input itself, so the caller can free
    // source and result independently. That is why even the default case makes a full copy.
    switch (format) {
    case FIF_ICO:
        // The icon is always 128 by 128, whatever the proportions: a 400 x 200 picture is squeezed
        // in width more than in height.
        return FreeImage_Rescale(b, 128, 128, FILTER_CATMULLROM);
    case FIF_JPEG:
    case FIF_PBM:
    case FIF_PGM:
    case FIF_PPM:
        // These formats have no alpha channel, so the fourth byte is dropped before the writer
        // sees the bitmap.
        return FreeImage_ConvertTo24Bits(b);
    case FIF_WBMP:
        // WBMP holds one bit per pixel; Floyd-Steinberg dithering spreads the rounding error so
        // that grey tones survive as patterns of dots.
        return FreeImage_Dither(b, FID_FS);
    case FIF_GIF: {
        // GIF needs a palette. The quantizer takes 24-bit colour, so alpha is dropped first and
        // the intermediate freed on return.
        Bitmap rgb(FreeImage_ConvertTo24Bits(b));
        return rgb.b ? FreeImage_ColorQuantize(rgb.b, FIQ_WUQUANT) : nullptr;
    }
    case FIF_HDR:
        return FreeImage_ConvertToRGBF(b);
    default:
        return FreeImage_Copy(b, 0, 0, int(FreeImage_GetWidth(b)), int(FreeImage_GetHeight(b)));
    }
}

// Writes through a file beside the target, committed over it on success: a failed save leaves
// what was there. The libraries write the file by its name.
bool SaveReplacing(FREE_IMAGE_FORMAT format, FIBITMAP* b, std::string const& path) {
    RouteTiffMessages();
    if (!b) return false;
    FILE_ReplacingFile out(path);
    // The order of the three tests matters: nothing is written unless the temporary file is good,
    // and the target is replaced only after FreeImage reports a complete save.
    return out.Good() && FreeImage_Save(format, b, out.Temporary().c_str(), 0) && out.Commit();
}

} // namespace

int PictClass::GetFormatFromFileName(std::string const& name) {
    // Only the text after the last dot counts, and a name without a dot is taken as the extension
    // itself: both "photo.JPG" and "jpg" give FIF_JPEG.
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII names may have as plain char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (Ext const& e : kExtensions)
        if (ext == e.ext) return e.format;
    // Failure is -1 and not 0, because FIF_BMP is 0. Callers must therefore test for a negative
    // result, not for zero.
    return -1;
}

void PictClass::FitSize(int w, int h, int* outW, int* outH) {
    *outW = w;
    *outH = h;
    // Small pictures are never enlarged. Beyond the limit the longer side becomes 2048 and the
    // other follows in proportion, rounded down: 4096 x 1024 becomes 2048 x 512.
    if (w <= kPictMaxSide && h <= kPictMaxSide) return;
    const float side = float(kPictMaxSide);
    if (w > h) {
        *outW = kPictMaxSide;
        *outH = int(float(h) * (side / float(w)));
    } else if (h > w) {
        *outW = int(float(w) * (side / float(h)));
        *outH = kPictMaxSide;
    } else {
        *outW = *outH = kPictMaxSide;
    }
}

// Replaces the picture's contents with those of the bitmap, which stays the caller's to free. The
// old contents go first, so a failure leaves an invalid picture and not the previous one.
void PictClass::FreeImageToPict(void* bitmap) {
    Reset();
    auto* b = static_cast<FIBITMAP*>(bitmap);
    if (!b) {
        m_data.invalid = 1;
        return;
    }
    Bitmap converted;
    // The depth alone does not settle the layout: FIT_FLOAT and FIT_UINT32 images also have 32
    // bits per pixel, but no colour bytes.
    if (FreeImage_GetBPP(b) != 32 || FreeImage_GetImageType(b) != FIT_BITMAP) {
        converted.reset(To32(b));
        b = converted.b;
        if (!b) {
            m_data.invalid = 1;
            return;
        }
    }
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    std::vector<unsigned char> px;
    try {
        px.resize(size_t(w) * h * 4);
    } catch (std::bad_alloc const&) {
        m_data.invalid = 1;
        return;
    }
    for (int j = 0; j < h; ++j) {
        // FreeImage counts scan lines from the bottom, and the picture keeps its rows in the same
        // order, so row j goes to row j without flipping.
        const BYTE* s = FreeImage_GetScanLine(b, j);
        unsigned char* o = px.data() + size_t(j) * w * 4;
        for (int x = 0; x < w; ++x, s += 4, o += 4) {
            // The FI_RGBA indices hide the library's byte order, which depends on the platform.
            // The picture is always red, green, blue, alpha, so copying whole rows could swap red
            // and blue.
            o[0] = s[FI_RGBA_RED];
            o[1] = s[FI_RGBA_GREEN];
            o[2] = s[FI_RGBA_BLUE];
            o[3] = s[FI_RGBA_ALPHA];
        }
    }
    SetPixels(w, h, std::move(px));
}

// Returns a new 32-bit bitmap that the caller must unload, or null. The untyped pointer keeps
// FreeImage's types out of the class's interface.
void* PictClass::PictToFreeImage() const {
    const int w = m_data.width, h = m_data.height;
    // The pixel store must cover the stated size before the loops below run, since they read by
    // width and height alone.
    if (w <= 0 || h <= 0 || m_data.pixels.size() < size_t(w) * h * 4) return nullptr;
    FIBITMAP* b =
        FreeImage_Allocate(w, h, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!b) return nullptr;
    for (int j = 0; j < h; ++j) {
        BYTE* d = FreeImage_GetScanLine(b, j);
        const unsigned char* p = m_data.pixels.data() + size_t(j) * w * 4;
        for (int x = 0; x < w; ++x, d += 4, p += 4) {
            d[FI_RGBA_RED] = p[0];
            d[FI_RGBA_GREEN] = p[1];
            d[FI_RGBA_BLUE] = p[2];
            d[FI_RGBA_ALPHA] = p[3];
        }
    }
    return b;
}

short PictClass::LoadBmpFile(std::string const& path) {
    CBmpRead bmp(path.c_str());
    // The limit is divided by the height instead of multiplying the two sides, so huge values in a
    // header cannot overflow the comparison.
    if (!bmp.Valid() || bmp.Width() > unsigned(kMaxBitmapPixels) / bmp.Height()) return 0;
    const unsigned long w = bmp.Width(), h = bmp.Height();
    std::vector<unsigned char> px;
    try {
        px.resize(size_t(w) * h * 4);
    } catch (std::bad_alloc const&) {
        return 0;
    }
    // The decoder's rows run top-down, the picture's bottom-up; its pixels are taken a row at a
    // time (grey, red-green-blue or with alpha), not asked for one by one.
    const unsigned planes = bmp.Planes();
    const unsigned char* in = bmp.Pixels();
    for (unsigned long y = 0; y < h; ++y) {
        // Turns the rows over: with h = 3, decoder row 0 lands in row 2, row 1 stays and row 2
        // lands in row 0.
        unsigned char* o = px.data() + size_t(h - 1 - y) * w * 4;
        const unsigned char* p = in + size_t(y) * w * planes;
        for (unsigned long x = 0; x < w; ++x, o += 4, p += planes) {
            o[0] = p[0];
            o[1] = planes == 1 ? p[0] : p[1];
            o[2] = planes == 1 ? p[0] : p[2];
            o[3] = planes == 4 ? p[3] : 255;
        }
    }
    // The old picture is cleared only now that all pixels are decoded, so a refused or unreadable
    // BMP leaves it untouched.
    Reset();
    return SetPixels(int(w), int(h), std::move(px)) ? 1 : 0;
}

// Takes the size from the header without decoding. An unknown extension or unreadable header gives
// 0.
int64_t PictClass::FileHeaderPixels(std::string const& path) {
    const int format = GetFormatFromFileName(path);
    int64_t w = 0, h = 0;
    if (format < 0 ||
        !SYS_ImageHeaderSize(path.c_str(), FreeImage_GetFormatFromFIF(FREE_IMAGE_FORMAT(format)),
                             &w, &h))
        return 0;
    return w * h;
}

short PictClass::LoadFromFile(std::string path) {
    const int format = GetFormatFromFileName(path);
    if (format < 0) return 0;
    // BMP goes through our own decoder.
    if (format == FIF_BMP) return LoadBmpFile(path);
    Bitmap loaded(LoadChecked(FREE_IMAGE_FORMAT(format), path.c_str()));
    if (!loaded.b) return 0;
    // To32 makes a 32-bit standard bitmap here, so FreeImageToPict finds nothing to convert. Both
    // holders free their bitmaps on return, after the pixels have been copied out.
    Bitmap bits(To32(loaded.b));
    if (!bits.b) return 0;
    FreeImageToPict(bits.b);
    return m_data.invalid ? 0 : 1;
}

PictClass::PictClass(char const* path, bool) {
    Init();
    if (!path || !LoadFromFile(path)) {
        m_data.invalid = 1;
        return;
    }
    int w = 0, h = 0;
    FitSize(m_data.width, m_data.height, &w, &h);
    if (w != m_data.width || h != m_data.height) {
        // Rescale sets the corners and the display image itself, for the final size, so the two
        // steps below serve only pictures that already fit.
        Rescale(unsigned(w), unsigned(h));
        return;
    }
    SetDefaultCorners();
    if (!BuildDisplayFromPixels()) m_data.invalid = 1;
}

void PictClass::Rescale(unsigned width, unsigned height) {
    Bitmap b(static_cast<FIBITMAP*>(PictToFreeImage()));
    if (!b.b) {
        m_data.invalid = 1;
        return;
    }
    Bitmap scaled(FreeImage_Rescale(b.b, int(width), int(height), FILTER_CATMULLROM));
    if (!scaled.b) {
        m_data.invalid = 1;
        return;
    }
    // This clears the picture, which is harmless to the source: b holds a separate copy of the old
    // pixels.
    FreeImageToPict(scaled.b);
    if (m_data.invalid) return;
    SetDefaultCorners();
    if (!m_data.display && !BuildDisplayFromPixels()) m_data.invalid = 1;
}

short PictClass::SaveToFile(std::string path) {
    const int format = GetFormatFromFileName(path);
    // An extension no writer knows is refused, the file there left as it was (the render image
    // writes PNG whatever the name says).
    if (format < 0) return 0;
    Bitmap b(static_cast<FIBITMAP*>(PictToFreeImage()));
    if (!b.b) return 0;
    Bitmap ready(Prepare(FREE_IMAGE_FORMAT(format), b.b));
    return SaveReplacing(FREE_IMAGE_FORMAT(format), ready.b, path) ? 1 : 0;
}

bool PictClass::Convert(std::string source, std::string destination) {
    const int from = GetFormatFromFileName(source);
    if (from < 0) {
        // A source whose extension is not in the table is read through the render image instead,
        // and saved from a temporary picture.
        kvoRenderImage image(source.c_str());
        PictClass picture(image, false);
        return !picture.Invalid() && picture.SaveToFile(destination) == 1;
    }
    Bitmap loaded(LoadChecked(FREE_IMAGE_FORMAT(from), source.c_str()));
    if (!loaded.b) return false;
    Bitmap working;
    FIBITMAP* b = loaded.b;
    // Standard bitmaps of 8 to 32 bits go to Prepare as they are; 1-bit and 4-bit ones, deeper
    // ones and other types are brought to 32 bits first. The 2048 limit is not applied here, so a
    // conversion keeps the full size.
    if (FreeImage_GetBPP(b) > 32 || FreeImage_GetImageType(b) != FIT_BITMAP ||
        FreeImage_GetBPP(b) <= 7) {
        working.reset(To32(b));
        b = working.b;
        if (!b) return false;
    }
    const int to = GetFormatFromFileName(destination);
    // Refused before the replacing file is opened, so an unknown target extension touches nothing
    // on disk.
    if (to < 0) return false;
    Bitmap ready(Prepare(FREE_IMAGE_FORMAT(to), b));
    return SaveReplacing(FREE_IMAGE_FORMAT(to), ready.b, destination);
}
