#pragma once
// Our own Windows bitmap decoder: core, info, short extended and version 4 and 5 headers; 1, 4,
// 8, 16, 24 and 32 bits a pixel; colour tables; 4- and 8-bit run lengths; 16- and 32-bit bit
// fields. The result is a top-down buffer of
// 1 (grey), 3 (RGB) or 4 (RGBA) bytes a pixel.

#include <cstdint>

struct BitmapFileHeadRec {
    uint32_t fileSize = 0;
    uint16_t hotX = 0, hotY = 0;
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
};

struct BitmapHeadRec {
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t compression = 0, imageSize = 0, xResolution = 0, yResolution = 0;
    uint32_t colorsUsed = 0, colorsImportant = 0;
};

// The headers of the last file read (shared by every decoder: single-threaded).
extern BitmapFileHeadRec Bitmap_File_Head;
extern BitmapHeadRec Bitmap_Head;

class CBmpRead {
public:
    CBmpRead() = default;
    explicit CBmpRead(const char* path);
    CBmpRead(CBmpRead const&) = delete;
    CBmpRead& operator=(CBmpRead const&) = delete;
    ~CBmpRead();

    // 1 when the decoder holds an image afterwards. A refused file leaves the previous image; a
    // null path changes nothing.
    short LoadImageFile(const char* path);
    bool Valid() const { return m_pixels && m_width && m_height && m_planes; }

    unsigned long Width() const { return m_width; }
    unsigned long Height() const { return m_height; }
    unsigned short Planes() const { return m_planes; }
    unsigned char const* Pixels() const { return m_pixels; }

    // Row 0 is the top row; 0 and the outputs untouched outside the image.
    short GetRGB(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g,
                 unsigned char& b) const;
    // As GetRGB; a is 255 unless the image has four planes.
    short GetRGBA(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g,
                  unsigned char& b, unsigned char& a) const;

private:
    unsigned char* m_pixels = nullptr;
    unsigned long m_width = 0;
    unsigned long m_height = 0;
    unsigned short m_planes = 0;
};

// The largest pixel buffer a file may ask for.
inline constexpr uint64_t kBmpMaxBufferBytes = uint64_t(1) << 28;
// The version 4 and 5 info headers, and the compressions whose pixels are bit fields.
inline constexpr uint32_t kBmpV4Header = 108, kBmpV5Header = 124;
inline constexpr uint32_t kBmpBitFields = 3, kBmpAlphaBitFields = 6;
