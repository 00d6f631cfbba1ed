#pragma once
// A render image: width x height RGB pixels (24 bits) in memory, row 0 the top row. Read from
// an image file through the platform's decoder, written as PNG (the renderer's own output).

#include "platform/system/sys_rgb.h"
#include "platform/ui/kvorect.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class SysToolkitDialog;

class kvoRenderImage {
public:
    kvoRenderImage() = default;
    // A black image; a size not above 0 gives an empty image.
    kvoRenderImage(int32_t width, int32_t height) {
        if (width > 0 && height > 0 && int64_t(width) * height <= (int64_t(1) << 26)) {
            m_width = width;
            m_height = height;
            m_rgb.assign(size_t(width) * height * 3, 0);
        }
    }
    // An image read from a file (BMP, Targa, PNG, ...); empty when it cannot be read.
    explicit kvoRenderImage(const char* path);
    // A black image the size of the rectangle, its edges included; empty when the rectangle
    // runs backwards.
    explicit kvoRenderImage(const kvoRect& r);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool IsValid() const { return m_width > 0 && m_height > 0; }
    // The three bytes of pixel (x, y); null outside the image.
    unsigned char* Pixel(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
        return m_rgb.data() + (size_t(y) * m_width + x) * 3;
    }
    const unsigned char* Pixel(int32_t x, int32_t y) const {
        return const_cast<kvoRenderImage*>(this)->Pixel(x, y);
    }
    // A pixel's colour, as 0 to 255, 0 to 1 or three shorts; 1, or 0 with the colour unchanged
    // for a pixel outside the image.
    short GetRGB(unsigned x, unsigned y, RGB8& c) const;
    short GetRGB(unsigned x, unsigned y, RGBFloat& c) const;
    short GetRGB(unsigned x, unsigned y, short& r, short& g, short& b) const;
    // Sets a pixel (each channel cut to 0 to 255); 1, or 0 for a pixel outside the image.
    short SetRGB(unsigned x, unsigned y, const RGB8& c);
    short SetRGB(unsigned x, unsigned y, const RGBFloat& c);
    short SetRGB(unsigned x, unsigned y, short r, short g, short b);
    // Draws the image at its own size with its top left at the rectangle's, into the current
    // drawing window, when the window given has a platform window; 0 (as drawing does). The
    // transparent form draws the same.
    short BltToWinId(short windowId, const kvoRect& at, short unused) const;
    short BltToWinIdTransp(short windowId, const kvoRect& at, short unused) const {
        return BltToWinId(windowId, at, unused);
    }
    // Draws the image at its own size, centred in the rectangle, into the dialog (its drawing
    // port made current); 0 (as drawing does). The transparent form draws the same.
    short BltToDlg(SysToolkitDialog& dialog, const kvoRect& at, short unused) const;
    short BltToDlgTransp(SysToolkitDialog& dialog, const kvoRect& at, short unused) const {
        return BltToDlg(dialog, at, unused);
    }
    // 1 read; 0 leaves the image as it was.
    short Read(const char* path);
    // Takes width x height x 3 bytes (row 0 the top row); 0 and the image as it was for a size
    // that does not match or an image too large to hold.
    short Assign(int32_t width, int32_t height, std::vector<unsigned char> rgb) {
        if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 26) ||
            rgb.size() != size_t(width) * size_t(height) * 3)
            return 0;
        m_width = width;
        m_height = height;
        m_rgb = std::move(rgb);
        return 1;
    }
    // Writes the image as a PNG file, whatever the name's extension; the file is replaced only
    // by a whole one. 1 written; 0 for an empty image or a file that cannot be written.
    short SaveToFile(const char* path) const;

private:
    int32_t m_width = 0, m_height = 0;
    std::vector<unsigned char> m_rgb;
};

// Draws the image into the current port, scaled into the rectangle of that top left corner and
// size; 1 drawn, 0 for an empty image or a rectangle of no size.
short RND2_ImageOnScreen(const kvoRenderImage& image, unsigned x, unsigned y, unsigned width,
                         unsigned height);
