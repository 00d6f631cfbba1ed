/*
 * Loads an image file into three bytes per pixel, replacing the held image only once the decoded
 * size and pixel count agree.
 */
#include "modeling/photorender/renderimage.h"

#include "modeling/macfiles/sys_images.h"

kvoRenderImage::kvoRenderImage(const char* path) {
    Read(path);
}

short kvoRenderImage::Read(const char* path) {
    if (!path || !path[0]) return 0;
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!SYS_ReadImageFile(path, &w, &h, &pixels) || w <= 0 || h <= 0 ||
        pixels.size() != size_t(w) * size_t(h))
        return 0;
    m_width = w;
    m_height = h;
    m_rgb.resize(size_t(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The lowest byte comes first and the top one is dropped: 0xFF332211 is stored as 0x11,
        // 0x22, 0x33.
        m_rgb[i * 3] = static_cast<unsigned char>(pixels[i] & 0xFF);
        m_rgb[i * 3 + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
        m_rgb[i * 3 + 2] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
    }
    return 1;
}
