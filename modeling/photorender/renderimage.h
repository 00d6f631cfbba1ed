#pragma once
// LEAST FORM of the render model's image, until the rendering model is built: width x height
// RGB pixels in memory, row 0 the top row. Reading and writing files needs the render engine,
// which is not included: both answer failure.

#include <cstdint>
#include <vector>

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
    // An image read from a file: always empty without an engine.
    explicit kvoRenderImage(const char*) {}

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // The three bytes of pixel (x, y); null outside the image.
    unsigned char* Pixel(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
        return m_rgb.data() + (size_t(y) * m_width + x) * 3;
    }
    const unsigned char* Pixel(int32_t x, int32_t y) const {
        return const_cast<kvoRenderImage*>(this)->Pixel(x, y);
    }
    // 1 written; 0 here, there is no engine to write with.
    short SaveToFile(const char*) const { return 0; }

private:
    int32_t m_width = 0, m_height = 0;
    std::vector<unsigned char> m_rgb;
};
