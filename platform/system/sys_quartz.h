#pragma once
// Images and bitmap contexts in place of the platform's Quartz images: pictures and images are
// rendered into 32-bit bitmaps (bytes red, green, blue, alpha per pixel, premultiplied, rows
// from the top, 4 x width bytes a row), images are made from such buffers, drawn into a port
// rectangle, and an area of the screen can be captured as an image.

#include "platform/system/sys_pict.h"
#include "platform/system/sys_types.h"

#include <cstddef>
#include <cstdint>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// An image of width x height pixels, reference counted.
struct SysImage;
typedef SysImage* CGImageRef;

// A new image cleared to transparent black; null when the size is not positive or too large.
CGImageRef SYS_NewImage(int width, int height);
CGImageRef SYS_RetainImage(CGImageRef image);
// Drops a reference; the last one frees the image. Null does nothing.
void SYS_ReleaseImage(CGImageRef image);
// The image's pixels as a Cairo surface (premultiplied ARGB words).
cairo_surface_t* SYS_ImageSurface(CGImageRef image);
// The image's width and height; nothing for a null image.
void SYS_GetCGImageSizes(CGImageRef image, int* width, int* height);

// A bitmap context: a surface to draw into and the caller's RGBA buffer that mirrors it.
struct SysBitmapContext;
typedef SysBitmapContext* CGContextRef;
// The Cairo context that draws into the bitmap (y downwards, (0, 0) at the top-left).
cairo_t* SYS_BitmapCairo(CGContextRef context);
int SYS_BitmapWidth(CGContextRef context);
int SYS_BitmapHeight(CGContextRef context);
// Copies what was drawn into the RGBA buffer behind the context.
void SYS_BitmapSync(CGContextRef context);

// The record behind a bitmap drawing: its context and pixel buffer, null until filled.
struct GRAPHICSDRAWINGHANDLE {
    CGContextRef context = nullptr;
    unsigned char* buffer = nullptr;
};
// Frees the buffer, the context and the record, and sets the caller's pointer to null.
void ReleaseGraphDrawHandle(GRAPHICSDRAWINGHANDLE** handle);

// Platform error codes of the makers.
inline constexpr int32_t kQuartzParamErr = -50;
inline constexpr int32_t kQuartzMemFullErr = -108;
inline constexpr int32_t kQuartzBadPictErr = -11000;

// Largest bitmap the makers accept, in pixels; a larger size is refused before any allocation.
inline constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;

// Renders the picture (its frame fixed first) scaled into a new bitmap one pixel wider and
// taller than its frame. 0 with the handle filled, else an error code (handle unfilled).
int32_t CreateCGContextFromPicHandle(CGContextRef* context, GRAPHICSDRAWINGHANDLE** handle,
                                     PicHandle picture, const char* colourSpaceName,
                                     short bytesPerPixel);
// The image of that bitmap; the handle stays filled for the caller to release. On failure the
// handle is released and the result is null.
CGImageRef CreateCGImageFromPicHandle(GRAPHICSDRAWINGHANDLE** handle, PicHandle picture,
                                      const char* colourSpaceName, short bytesPerPixel);
// A bitmap of the image's size with the image drawn into it (alpha byte 255 for an opaque
// image). 0 with the handle filled, else an error code.
int32_t CreateCGContextFromCGImageRef(CGContextRef* context, GRAPHICSDRAWINGHANDLE** handle,
                                      CGImageRef image, const char* colourSpaceName,
                                      short bytesPerPixel);
// An opaque image (fourth bytes ignored) from a caller's buffer of 4 x width bytes a row; an
// independent copy. Null for a bad size or no memory.
CGImageRef CreateCGImageFromRGBABitmap(int width, int height, const unsigned char* pixels);

// A picture object over size bytes of picture data (not copied: the data must outlive it).
struct SysPictObject;
typedef SysPictObject* QDPictRef;
QDPictRef CreateQDPictWithData(const unsigned char* data, size_t size);
void SYS_ReleaseQDPict(QDPictRef picture);
// Draws the picture scaled into the rectangle of the Cairo context.
void SYS_DrawQDPict(QDPictRef picture, cairo_t* cr, double x, double y, double width,
                    double height);

// Draws the image into the current port scaled into (left - 1, top) .. (right - 1, bottom),
// clipped to the port's clip.
void G2D_DrawCGImage(short left, short top, short right, short bottom, CGImageRef image);
// Copies an opaque image pixel for pixel with its top-left at the port's (left, top), inside the
// port's clip: no scaling and no compositing, for pictures already made at their drawn size.
// False when there is no port or no image (nothing drawn).
bool G2D_BlitCGImage(short left, short top, CGImageRef image);

// A rectangle in floating point, origin and size.
struct CGRect {
    double x = 0, y = 0, width = 0, height = 0;
};
// Captures a rectangle of the screen (display pixels, origin at the bottom-left) as a top-down
// image; a display of 0 becomes the one screen (1). Null when there is no screen or the
// rectangle has no pixels.
CGImageRef grabViaOGLToCGImage(CGRect rect, uint32_t* display);
