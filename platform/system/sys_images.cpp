/*
 * Turns pictures and images into three separate colour planes and builds images and pictures back
 * from such planes, each plane raw or run-length packed. The outward calls render into a four-byte
 * bitmap and split it, while the inward calls spread the planes over an interleaved buffer and
 * make the result from that. A packed plane is a row of (count, value) byte pairs with its byte
 * count as a positive length; one that packing would enlarge stays raw and carries its length
 * negated. Without packing the raw length is positive, so the flag given on the way back must
 * match the one used on the way out.
 */
#include "platform/system/sys_images.h"

#include "foundation/base/safemalloc.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace {

constexpr long kTag = 0;
constexpr const char* kGenericRGB = "kCGColorSpaceGenericRGB";

unsigned char* Alloc(size_t bytes) {
    // The size is cast to long for the allocator, which may be 32 bits wide, so anything larger is
    // refused before the cast.
    if (bytes > size_t(0x7FFFFFFF)) return nullptr;
    return reinterpret_cast<unsigned char*>(SafeMalloc(long(std::max<size_t>(bytes, 1)), kTag));
}

void Free(unsigned char* p) {
    if (p) SafeFree(reinterpret_cast<long*>(p));
}

bool PixelCountAllowed(int64_t width, int64_t height) {
    // The product is taken in 64 bits, so two 32-bit sizes cannot overflow it.
    return width > 0 && height > 0 && width * height <= kMaxBitmapPixels;
}

// Decodes a plane into every stride-th byte of out (pixels pixels), never reading past the
// plane's length nor writing past the last pixel. A plane without packing is read raw.
void DecodePlane(const unsigned char* plane, int32_t length, bool packed, unsigned char* out,
                 size_t stride, size_t pixels) {
    if (!plane) return;
    size_t at = 0;
    // A negative length marks a plane the encoder left raw, so it is copied byte for byte even
    // when packing is on. It is widened before being negated, because the lowest 32-bit value has
    // no positive counterpart.
    if (!packed || length < 0) {
        const size_t n =
            std::min(pixels, static_cast<size_t>(length < 0 ? -int64_t(length) : length));
        for (; at < n; ++at)
            out[at * stride] = plane[at];
        return;
    }
    // An odd last byte has no partner and is ignored. A count running past the picture is cut: 200
    // with 50 pixels left writes 50. Pixels the plane does not reach keep what the caller put
    // there.
    for (int32_t i = 0; i + 1 < length && at < pixels; i += 2) {
        const size_t count = std::min<size_t>(plane[i], pixels - at);
        for (size_t k = 0; k < count; ++k, ++at)
            out[at * stride] = plane[i + 1];
    }
}

// Splits an RGBA bitmap into planes, packed when asked; false (nothing left allocated) when a
// plane cannot be had.
bool BitmapToPlanes(const unsigned char* rgba, int32_t width, int32_t height, unsigned char** r,
                    unsigned char** g, unsigned char** b, int32_t* rLen, int32_t* gLen,
                    int32_t* bLen, bool pack) {
    const size_t n = size_t(width) * size_t(height);
    unsigned char* planes[3] = {Alloc(n), Alloc(n), Alloc(n)};
    // Free skips null, so whichever planes were obtained are released together.
    if (!planes[0] || !planes[1] || !planes[2]) {
        for (unsigned char* p : planes)
            Free(p);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        planes[0][i] = rgba[i * 4];
        planes[1][i] = rgba[i * 4 + 1];
        planes[2][i] = rgba[i * 4 + 2];
    }
    // These casts cannot overflow, since Alloc has already refused any larger n.
    int32_t lengths[3] = {int32_t(n), int32_t(n), int32_t(n)};
    // Each plane is packed or left raw on its own, and the sign of its length tells which. The
    // encoder may free the plane and return another, so the pointer has to be replaced.
    if (pack)
        for (int c = 0; c < 3; ++c)
            planes[c] = RunLengthEncode(planes[c], int32_t(n), &lengths[c]);
    *r = planes[0];
    *g = planes[1];
    *b = planes[2];
    *rLen = lengths[0];
    *gLen = lengths[1];
    *bLen = lengths[2];
    return true;
}

} // namespace

// Takes over data, which must come from Alloc, and returns either it or a packed replacement after
// freeing it; the caller may use only the returned pointer. For example 5 5 5 9 becomes 3 5 1 9
// with length 4, while 1 2 3 would need six bytes and comes back untouched with length -3.
unsigned char* RunLengthEncode(unsigned char* data, int32_t length, int32_t* outLength) {
    // Set first, so that every early return already reports a raw plane.
    if (outLength) *outLength = -length;
    if (!data || length <= 0) return data;
    // In the worst case every byte differs from the one before and takes a pair of its own.
    unsigned char* packed = Alloc(size_t(length) * 2);
    if (!packed) return data;
    size_t out = 0;
    unsigned char value = data[0];
    int count = 0;
    for (int32_t i = 0; i < length; ++i) {
        // The count is stored in one byte, so a run of 300 is split into 255 and 45.
        if (data[i] == value && count < 255) {
            ++count;
            continue;
        }
        packed[out++] = static_cast<unsigned char>(count);
        packed[out++] = value;
        value = data[i];
        count = 1;
    }
    // The loop writes a run only when the next one starts, so the last is still pending here.
    packed[out++] = static_cast<unsigned char>(count);
    packed[out++] = value;
    if (out > size_t(length)) {
        Free(packed);
        return data;
    }
    Free(data);
    if (outLength) *outLength = int32_t(out);
    return packed;
}

short SYS_PictToRGB(PicHandle* picture, unsigned char** r, unsigned char** g, unsigned char** b,
                    int32_t* rLen, int32_t* gLen, int32_t* bLen, void*, bool pack) {
    if (!picture || !r || !g || !b || !rLen || !gLen || !bLen) return 0;
    PreparePicHandleForiMac(*picture);
    Rect frame;
    if (!SYS_GetPictureFrame(*picture, &frame)) return 0;
    // Both edges of the frame count as pixels: 0 to 99 gives 100. The split below reads width *
    // height * 4 bytes of the handle's buffer, so this size has to agree with it.
    const int64_t width = int64_t(frame.right) - frame.left + 1;
    const int64_t height = int64_t(frame.bottom) - frame.top + 1;
    if (!PixelCountAllowed(width, height)) return 0; // refused before anything is allocated
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE* handle = nullptr;
    int32_t err = CreateCGContextFromPicHandle(&context, &handle, *picture, kGenericRGB, 4);
    // A first failure is reported and tried once more; only a second one gives up.
    if (err != 0) {
        DLG_MessageBox("Failed to create QDPict object, try next time!", "Error", 1);
        err = CreateCGContextFromPicHandle(&context, &handle, *picture, kGenericRGB, 4);
    }
    if (err != 0) return 0;
    const bool ok = BitmapToPlanes(handle->buffer, int32_t(width), int32_t(height), r, g, b, rLen,
                                   gLen, bLen, pack);
    ReleaseGraphDrawHandle(&handle);
    return ok ? 1 : 0;
}

// Like SYS_PictToRGB but sized by the image itself and without a second try. On success the three
// planes belong to the caller.
short SYS_CGImageRefToRGB(CGImageRef* image, unsigned char** r, unsigned char** g,
                          unsigned char** b, int32_t* rLen, int32_t* gLen, int32_t* bLen, void*,
                          bool pack) {
    if (!image || !*image || !r || !g || !b || !rLen || !gLen || !bLen) return 0;
    int width = 0, height = 0;
    SYS_GetCGImageSizes(*image, &width, &height);
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE* handle = nullptr;
    if (CreateCGContextFromCGImageRef(&context, &handle, *image, kGenericRGB, 4) != 0) {
        DLG_MessageBox("Failed to create QDPict object, try next time!", "Error", 1);
        return 0;
    }
    const bool ok = BitmapToPlanes(handle->buffer, width, height, r, g, b, rLen, gLen, bLen, pack);
    ReleaseGraphDrawHandle(&handle);
    return ok ? 1 : 0;
}

short SYS_RGBToCGImageRef(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                          int32_t rLen, int32_t gLen, int32_t bLen, int32_t width, int32_t height,
                          CGImageRef* image, short, bool packed) {
    if (!image || !PixelCountAllowed(width, height)) return 0;
    const size_t n = size_t(width) * size_t(height);
    unsigned char* rgba = Alloc(n * 4);
    if (!rgba) return 0;
    // Zeroed first, so a missing or short plane leaves its colour at 0 instead of stray memory.
    std::memset(rgba, 0, n * 4);
    DecodePlane(r, rLen, packed, rgba, 4, n);
    DecodePlane(g, gLen, packed, rgba + 1, 4, n);
    DecodePlane(b, bLen, packed, rgba + 2, 4, n);
    CGImageRef made = CreateCGImageFromRGBABitmap(width, height, rgba);
    Free(rgba);
    if (!made) return 0;
    *image = made;
    return 1;
}

short SYS_RGBToPict(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                    int32_t rLen, int32_t gLen, int32_t bLen, int32_t width, int32_t height,
                    PicHandle* picture, int32_t* size, bool packed) {
    // The sides are passed on as shorts, hence the limit of 32767 beside the pixel count.
    if (!picture || !PixelCountAllowed(width, height) || width > 32767 || height > 32767) return 0;
    const size_t n = size_t(width) * size_t(height);
    unsigned char* rgb = Alloc(n * 3);
    if (!rgb) return 0;
    std::memset(rgb, 0, n * 3);
    DecodePlane(r, rLen, packed, rgb, 3, n);
    DecodePlane(g, gLen, packed, rgb + 1, 3, n);
    DecodePlane(b, bLen, packed, rgb + 2, 3, n);
    SysWindow* previous = WM_GetPort();
    Rect bounds;
    GWorldPtr world = PictGWorld(0, &bounds, static_cast<short>(width), static_cast<short>(height));
    short result = 0;
    if (world) {
        SysPortPixels px;
        if (WM_BeginPixels(world, &px)) {
            // The world is one pixel narrower and shorter than the planes.
            for (int j = 0; j < height && j < px.clip.bottom; ++j)
                for (int i = 0; i < width && i < px.clip.right; ++i) {
                    const unsigned char* p = rgb + (size_t(j) * width + i) * 3;
                    // Packs an opaque pixel with red above green above blue: 0x11, 0x22, 0x33
                    // gives 0xFF112233.
                    px.data[size_t(j + px.originY) * px.stride + i + px.originX] =
                        0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                }
            // The pixel access is closed before cairo reads the same world as its source.
            WM_EndPixels(world);
            if (CGImageRef image = SYS_NewImage(bounds.right, bounds.bottom)) {
                cairo_t* cr = cairo_create(SYS_ImageSurface(image));
                cairo_set_source_surface(cr, world->surface, 0, 0);
                // SOURCE replaces the new image's pixels, alpha included, instead of blending over
                // them.
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_paint(cr);
                cairo_destroy(cr);
                const PicHandle made = SYS_PictureFromImage(image, bounds);
                SYS_ReleaseImage(image);
                if (made) {
                    size_t bytes = 0;
                    SYS_PictureData(made, &bytes);
                    *picture = made;
                    if (size) *size = static_cast<int32_t>(bytes);
                    result = 1;
                }
            }
        }
        // Disposed of only after its surface has been painted into the image.
        SYS_DisposeGWorld(world);
    }
    // The port found on entry is put back only if it is still a valid one; otherwise none is set.
    WM_SetPort(WM_IsPort(previous) ? previous : nullptr);
    Free(rgb);
    return result;
}
