/*
 * Turns pictures, RGBA buffers and screen areas into Cairo image surfaces, and paints or copies
 * those surfaces into the current port. Picture data is parsed into a small object, expanded to a
 * premultiplied raster, scaled into a new bitmap and then written out as bytes, while images are
 * bare reference-counted surfaces. A bitmap exists twice, as the Cairo surface that drawing
 * changes and as the byte buffer callers read, so a sync must follow drawing before the bytes are
 * current. The handle owns both copies, and a context pointer given to a caller is borrowed from
 * it.
 */
#include "platform/system/sys_quartz.h"

#include "platform/system/sys_backend.h"
#include "platform/system/sys_draw2d_paper.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// Created with one reference that belongs to the caller of SYS_NewImage. The count is a plain int,
// so retains and releases from several threads need outside locking.
struct SysImage {
    int refs = 1;
    cairo_surface_t* surface = nullptr;
};

// Owns surface and cr. The pixel buffer belongs to the handle and is freed through it, so a
// context must not be used once its handle is released.
struct SysBitmapContext {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    unsigned char* rgba = nullptr; // the handle's buffer
    bool opaque = false;           // the fourth byte is not used
};

// The frame is the picture's coordinate area, which gets mapped to the target rectangle. The
// bounds say where the raster lies in those coordinates, and width and height count the raster's
// own pixels, so bounds and raster may differ in size. The pixels are borrowed from the parsed
// data.
struct SysPictObject {
    Rect frame;
    Rect bounds;
    int32_t width = 0;
    int32_t height = 0;
    const unsigned char* pixels = nullptr;
};

namespace {

// Each side is limited before the product is taken, so the 64-bit multiplication cannot overflow.
// With a limit of 2^26 pixels, 8192 x 8192 just passes and 8193 x 8192 is refused although both
// sides are in range.
bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
           width * height <= kMaxBitmapPixels;
}

// A new handle with a cleared bitmap of the size and a buffer of bytes; null when either
// cannot be had.
GRAPHICSDRAWINGHANDLE* NewHandle(int width, int height, size_t bytes, bool opaque) {
    auto* h = new (std::nothrow) GRAPHICSDRAWINGHANDLE;
    auto* ctx = new (std::nothrow) SysBitmapContext;
    unsigned char* buffer = static_cast<unsigned char*>(std::calloc(bytes, 1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // All four allocations are tried first and checked together, so one branch cleans up whichever
    // succeeded. Delete and free accept null, and Cairo returns an error surface rather than null,
    // which may be destroyed too.
    if (!h || !ctx || !buffer || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        delete h;
        delete ctx;
        std::free(buffer);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    ctx->surface = surface;
    ctx->cr = cairo_create(surface);
    ctx->width = width;
    ctx->height = height;
    ctx->rgba = buffer;
    ctx->opaque = opaque;
    h->context = ctx;
    h->buffer = buffer;
    return h;
}

// The raster of a picture as a surface, premultiplied.
cairo_surface_t* RasterSurface(const SysPictObject* p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p->width, p->height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* in = p->pixels;
    for (int y = 0; y < p->height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < p->width; ++x, in += 4) {
            const uint32_t a = in[3];
            // Cairo wants colour already multiplied by alpha. Adding 127 rounds to nearest: colour
            // 200 at alpha 128 gives (25600 + 127) / 255 = 100, alpha 255 leaves the colour
            // unchanged and alpha 0 gives 0.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    // Tells Cairo that the pixels were changed behind its back, so that it does not go on using
    // cached contents.
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace

CGImageRef SYS_NewImage(int width, int height) {
    if (!SizeAllowed(width, height)) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto* image = new (std::nothrow) SysImage;
    if (!image) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    image->surface = s;
    return image;
}

CGImageRef SYS_RetainImage(CGImageRef image) {
    if (image) ++image->refs;
    return image;
}

void SYS_ReleaseImage(CGImageRef image) {
    // The short circuit keeps the count untouched for null. The surface goes with the last
    // reference, so pointers from SYS_ImageSurface, which adds no reference, end there as well.
    if (!image || --image->refs > 0) return;
    cairo_surface_destroy(image->surface);
    delete image;
}

cairo_surface_t* SYS_ImageSurface(CGImageRef image) {
    return image ? image->surface : nullptr;
}

void SYS_GetCGImageSizes(CGImageRef image, int* width, int* height) {
    // For a null image the outputs keep their old values, so callers should initialise them.
    // Either output pointer may be null.
    if (!image) return;
    if (width) *width = cairo_image_surface_get_width(image->surface);
    if (height) *height = cairo_image_surface_get_height(image->surface);
}

cairo_t* SYS_BitmapCairo(CGContextRef context) {
    return context ? context->cr : nullptr;
}

int SYS_BitmapWidth(CGContextRef context) {
    return context ? context->width : 0;
}

int SYS_BitmapHeight(CGContextRef context) {
    return context ? context->height : 0;
}

void SYS_BitmapSync(CGContextRef context) {
    if (!context || !context->rgba) return;
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(context->surface);
    const unsigned char* data = cairo_image_surface_get_data(context->surface);
    const int stride = cairo_image_surface_get_stride(context->surface);
    // The output rows are packed without padding, unlike the surface's, whose stride must be
    // honoured.
    unsigned char* out = context->rgba;
    for (int y = 0; y < context->height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < context->width; ++x, out += 4) {
            const uint32_t p = row[x];
            // Splits the native word by shifts, so the byte order of the machine does not matter:
            // 0x80402010 becomes 40 20 10 80, or 40 20 10 FF for an opaque context. The colours
            // stay premultiplied.
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out[3] = context->opaque ? 255 : static_cast<unsigned char>(p >> 24);
        }
    }
}

void ReleaseGraphDrawHandle(GRAPHICSDRAWINGHANDLE** handle) {
    if (!handle || !*handle) return;
    GRAPHICSDRAWINGHANDLE* h = *handle;
    // This is the same memory as the context's rgba pointer, so it is freed once, here.
    std::free(h->buffer);
    if (h->context) {
        cairo_destroy(h->context->cr);
        cairo_surface_destroy(h->context->surface);
        delete h->context;
    }
    delete h;
    *handle = nullptr;
}

QDPictRef CreateQDPictWithData(const unsigned char* data, size_t size) {
    SysPictObject p;
    // Null covers both data that does not parse and a failed allocation. The object keeps pointers
    // into the data, so it has to be released before the data is freed or moved.
    if (!SYS_ParsePicture(data, size, &p.frame, &p.bounds, &p.width, &p.height, &p.pixels))
        return nullptr;
    return new (std::nothrow) SysPictObject(p);
}

void SYS_ReleaseQDPict(QDPictRef picture) {
    delete picture;
}

void SYS_DrawQDPict(QDPictRef p, cairo_t* cr, double x, double y, double width, double height) {
    if (!p || !cr || p->width <= 0 || p->height <= 0) return;
    const int fw = p->frame.right - p->frame.left;
    const int fh = p->frame.bottom - p->frame.top;
    if (fw <= 0 || fh <= 0) return;
    // Scale from frame units to the target. A frame 100 wide drawn 200 wide gives 2, so bounds
    // from 10 to 60 start 20 to the right of x and cover 100.
    const double sx = width / fw;
    const double sy = height / fh;
    const double bw = (p->bounds.right - p->bounds.left) * sx;
    const double bh = (p->bounds.bottom - p->bounds.top) * sy;
    if (bw <= 0 || bh <= 0) return;
    cairo_surface_t* raster = RasterSurface(p);
    if (!raster) return;
    cairo_save(cr);
    // The bounds may reach outside the frame, and the clip keeps such parts out of the target
    // rectangle. The save and restore around it return the caller's clip, transform and source.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x + (p->bounds.left - p->frame.left) * sx,
                    y + (p->bounds.top - p->frame.top) * sy);
    // Maps raster pixels to the scaled bounds, which need not have the raster's pixel count: 50
    // pixels across a width of 100 are drawn two wide.
    cairo_scale(cr, bw / p->width, bh / p->height);
    cairo_set_source_surface(cr, raster, 0, 0);
    // Nearest keeps hard pixel edges instead of blending neighbours. The filter belongs to the
    // source pattern, so it must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(raster);
}

int32_t CreateCGContextFromPicHandle(CGContextRef* context, GRAPHICSDRAWINGHANDLE** handle,
                                     PicHandle picture, const char* colourSpaceName,
                                     short bytesPerPixel) {
    (void)colourSpaceName;
    if (!context || !handle || bytesPerPixel != 4) return kQuartzParamErr;
    if (!SYS_IsPicture(picture)) return kQuartzBadPictErr;
    // May change the picture's frame, so it has to run before the frame is read and the bitmap
    // size derived.
    PreparePicHandleForiMac(picture);
    Rect frame;
    SYS_GetPictureFrame(picture, &frame);
    // A frame from 0 to 100 gives 101 pixels, and the picture is later stretched by 101/100 to
    // fill them. The subtraction is done in 64 bits, ahead of the size check.
    const int64_t width = int64_t(frame.right) - frame.left + 1;
    const int64_t height = int64_t(frame.bottom) - frame.top + 1;
    if (!SizeAllowed(width, height)) return kQuartzParamErr;
    size_t size = 0;
    const unsigned char* data = SYS_PictureData(picture, &size);
    QDPictRef pict = CreateQDPictWithData(data, size);
    // When the whole block does not parse, it is tried again at the length held big-endian in its
    // first two bytes. Bytes 01 2C mean 300, so a 302-byte block is retried with 300 bytes. A
    // length beyond the block is not tried, which keeps the parser within the data.
    if (!pict && size >= 2) {
        const size_t stored = size_t(data[0]) << 8 | data[1];
        if (stored <= size) pict = CreateQDPictWithData(data, stored);
    }
    if (!pict) return kQuartzBadPictErr;
    GRAPHICSDRAWINGHANDLE* h =
        NewHandle(int(width), int(height), size_t(bytesPerPixel) * width * height, false);
    if (!h) {
        SYS_ReleaseQDPict(pict);
        return kQuartzMemFullErr;
    }
    SYS_DrawQDPict(pict, h->context->cr, 0, 0, double(width), double(height));
    SYS_ReleaseQDPict(pict);
    // The drawing has reached just the surface so far; this fills the byte buffer. The outputs are
    // set after it, so every error return leaves them as they were.
    SYS_BitmapSync(h->context);
    *context = h->context;
    *handle = h;
    return 0;
}

CGImageRef CreateCGImageFromPicHandle(GRAPHICSDRAWINGHANDLE** handle, PicHandle picture,
                                      const char* colourSpaceName, short bytesPerPixel) {
    if (!handle) return nullptr;
    CGContextRef context = nullptr;
    // On entry the caller's handle pointer must be null or a live handle: the failure path
    // releases whatever it points to, and success overwrites it.
    if (CreateCGContextFromPicHandle(&context, handle, picture, colourSpaceName, bytesPerPixel) !=
        0) {
        ReleaseGraphDrawHandle(handle);
        return nullptr;
    }
    CGImageRef image = SYS_NewImage(context->width, context->height);
    if (!image) {
        ReleaseGraphDrawHandle(handle);
        return nullptr;
    }
    cairo_t* cr = cairo_create(image->surface);
    cairo_set_source_surface(cr, context->surface, 0, 0);
    // Source replaces the pixels, alpha included, instead of blending. The image is thus an
    // independent copy that outlives the handle.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

int32_t CreateCGContextFromCGImageRef(CGContextRef* context, GRAPHICSDRAWINGHANDLE** handle,
                                      CGImageRef image, const char* colourSpaceName,
                                      short bytesPerPixel) {
    (void)colourSpaceName;
    if (!context || !handle || !image || bytesPerPixel != 4) return kQuartzParamErr;
    int width = 0, height = 0;
    SYS_GetCGImageSizes(image, &width, &height);
    // No size check is needed, since images are made by SYS_NewImage, which has applied it. The
    // 222 extra bytes lie after the last row and stay zero, as the sync writes width x height x 4
    // bytes. The opaque flag makes the sync write 255 as alpha whatever the image holds, so
    // half-transparent red 0x80800000 arrives as 80 00 00 FF, as if laid over black.
    GRAPHICSDRAWINGHANDLE* h =
        NewHandle(width, height, size_t(bytesPerPixel) * width * height + 222, true);
    if (!h) return kQuartzMemFullErr;
    cairo_set_source_surface(h->context->cr, image->surface, 0, 0);
    cairo_paint(h->context->cr);
    SYS_BitmapSync(h->context);
    *context = h->context;
    *handle = h;
    return 0;
}

CGImageRef CreateCGImageFromRGBABitmap(int width, int height, const unsigned char* pixels) {
    if (!pixels) return nullptr;
    CGImageRef image = SYS_NewImage(width, height);
    if (!image) return nullptr;
    // Direct writes are bracketed by this flush and the mark-dirty call below, as Cairo requires.
    cairo_surface_flush(image->surface);
    unsigned char* data = cairo_image_surface_get_data(image->surface);
    const int stride = cairo_image_surface_get_stride(image->surface);
    const unsigned char* in = pixels;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x, in += 4)
            row[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    cairo_surface_mark_dirty(image->surface);
    return image;
}

void G2D_DrawCGImage(short left, short top, short right, short bottom, CGImageRef image) {
    SysWindow* port = WM_GetPort();
    if (!image || !port) return;
    const int width = right - left;
    const int height = bottom - top;
    int iw = 0, ih = 0;
    SYS_GetCGImageSizes(image, &iw, &ih);
    if (width <= 0 || height <= 0 || iw <= 0 || ih <= 0) return;
    // Changes the transform without restoring it, so it is meant to run once per Cairo context.
    // With left 11, right 111 and an image 50 wide, it draws from x 10 to 110 at scale 2.
    auto paint = [&](cairo_t* cr) {
        cairo_translate(cr, left - 1, top);
        cairo_scale(cr, double(width) / iw, double(height) / ih);
        cairo_set_source_surface(cr, image->surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    };
    // On a printed page the image goes into the document at its own resolution.
    const sys2d::PaperPicture paper(port, RasterRect{left - 1, top, right - 1, bottom});
    if (paper.Cr()) {
        paint(paper.Cr());
        return;
    }
    // Reached when the port has no paper context. A null result means drawing did not begin, so
    // WM_EndDraw is called just for a context that was obtained.
    cairo_t* cr = WM_BeginDraw(port);
    if (!cr) return;
    paint(cr);
    WM_EndDraw(port, cr);
}

bool G2D_BlitCGImage(short left, short top, CGImageRef image) {
    SysWindow* port = WM_GetPort();
    if (!image || !port) return false;
    SysPortPixels px;
    if (!WM_BeginPixels(port, &px)) return false;
    cairo_surface_t* src = image->surface;
    cairo_surface_flush(src);
    const unsigned char* data = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    const int iw = cairo_image_surface_get_width(src), ih = cairo_image_surface_get_height(src);
    // Intersects the image with the clip in port coordinates, right and bottom edges excluded.
    // With left -5, a clip from 0 and a 20-pixel image, x runs from 0 to 15 and source columns 5
    // to 19 are copied.
    const int x0 = std::max<int>(left, px.clip.left), x1 = std::min<int>(left + iw, px.clip.right);
    const int y0 = std::max<int>(top, px.clip.top), y1 = std::min<int>(top + ih, px.clip.bottom);
    // The x test keeps an empty intersection from giving std::copy a reversed range. A fully
    // clipped image still ends the pixel access and returns true.
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        const uint32_t* from = reinterpret_cast<const uint32_t*>(data + size_t(y - top) * stride);
        // The port's stride counts 32-bit pixels, while the image's stride above counts bytes. The
        // origin turns port coordinates into positions in the pixel array.
        uint32_t* to = px.data + size_t(y + px.originY) * px.stride + px.originX;
        std::copy(from + (x0 - left), from + (x1 - left), to + x0);
    }
    WM_EndPixels(port);
    return true;
}

CGImageRef grabViaOGLToCGImage(CGRect rect, uint32_t* display) {
    // Done before anything can fail, so the display is set even when the result is null.
    if (display && *display == 0) *display = 1;
    std::vector<uint32_t> pixels;
    int sw = 0, sh = 0;
    SysBackend* backend = SYS_Backend();
    // The backend's read-back is preferred; the window manager's own pixels are used when there is
    // no backend or its read fails.
    if (!(backend && backend->ReadScreen(&pixels, &sw, &sh)) && !WM_ScreenPixels(&pixels, &sw, &sh))
        return nullptr;
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int w = static_cast<int>(std::lround(rect.width));
    const int h = static_cast<int>(std::lround(rect.height));
    // Flips the bottom-left origin to top-down rows: on a screen 1080 high, y 100 with height 200
    // starts at row 780. Origins are rounded down and sizes to nearest, so x 10.7 becomes 10 and
    // width 99.5 becomes 100.
    const int y0 = sh - static_cast<int>(std::floor(rect.y)) - h; // top-down
    // A rectangle partly off the screen is refused rather than trimmed, so the row copy below
    // stays within the captured pixels.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > sw || y0 + h > sh) return nullptr;
    CGImageRef image = SYS_NewImage(w, h);
    if (!image) return nullptr;
    cairo_surface_flush(image->surface);
    unsigned char* data = cairo_image_surface_get_data(image->surface);
    const int stride = cairo_image_surface_get_stride(image->surface);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | pixels[size_t(y0 + y) * sw + (x0 + x)];
    }
    cairo_surface_mark_dirty(image->surface);
    return image;
}
