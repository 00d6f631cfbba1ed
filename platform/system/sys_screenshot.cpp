/*
 * Moves 32-bit ARGB pixels between the backend's screen, memory and PNG files, with a Cairo image
 * surface as the go-between. SYS_WriteScreenshot reads the screen into a packed buffer and hands
 * it to SYS_WritePNG; SYS_ReadPNG goes the other way, from file to packed buffer. Rows are copied
 * singly, because Cairo's stride may be larger than width x 4.
 */
#include "platform/system/sys_screenshot.h"

#include "platform/system/sys_backend.h"
#include "platform/system/sys_winmgr.h"

#include <cairo.h>
#include <cstring>

bool SYS_WriteScreenshot(const char* path) {
    SysBackend* backend = SYS_Backend();
    if (!path || !backend) return false;
    WM_Flush();
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!backend->ReadScreen(&pixels, &width, &height) || width <= 0 || height <= 0) return false;
    return SYS_WritePNG(path, pixels.data(), width, height);
}

bool SYS_WritePNG(const char* path, const uint32_t* argb, int width, int height) {
    if (!path || !argb || width <= 0 || height <= 0) return false;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the surface's status and not through a null pointer; the
    // failed surface is destroyed like a good one.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<std::size_t>(y) * stride,
                    argb + static_cast<std::size_t>(y) * width,
                    static_cast<std::size_t>(width) * 4);
    // Cairo must be told that its pixels were written directly, or it may work from stale content.
    cairo_surface_mark_dirty(image);
    const bool ok = cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return ok;
}

bool SYS_ReadPNG(const char* path, std::vector<uint32_t>* argb, int* width, int* height) {
    if (!path) return false;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // The outputs are first touched here, past the failure check, so a failed read leaves the
    // caller's values as they were.
    argb->resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&(*argb)[static_cast<std::size_t>(y) * w],
                    data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(w) * 4);
    cairo_surface_destroy(image);
    *width = w;
    *height = h;
    return true;
}
