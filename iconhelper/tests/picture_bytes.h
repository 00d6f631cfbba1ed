#pragma once
// Encoded test pictures: a BMP of a given size in two colours (left half red, right half blue),
// as the program's window capture hands Trelvane, and the decoded size and corner colours of a
// picture file.
#include <FreeImage.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tvtest {

inline std::string Encoded(FIBITMAP* bits, FREE_IMAGE_FORMAT format) {
    FIMEMORY* stream = FreeImage_OpenMemory();
    std::string out;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(format, bits, stream, 0) &&
        FreeImage_AcquireMemory(stream, &data, &size))
        out.assign(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(stream);
    return out;
}

inline std::string TwoColourBMP(int width, int height) {
    FIBITMAP* bits = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            RGBQUAD c{};
            if (x < width / 2) {
                c.rgbRed = 255;
            } else {
                c.rgbBlue = 255;
            }
            FreeImage_SetPixelColor(bits, x, y, &c);
        }
    std::string bytes = Encoded(bits, FIF_BMP);
    FreeImage_Unload(bits);
    return bytes;
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A decoded picture file: its size and the colours of its left and right edges, mid-height.
struct Seen {
    int width = 0, height = 0;
    unsigned left = 0, right = 0; // 0xRRGGBB
};

inline unsigned Rgb(FIBITMAP* bits, int x, int y) {
    RGBQUAD c{};
    FreeImage_GetPixelColor(bits, x, y, &c);
    return unsigned(c.rgbRed) << 16 | unsigned(c.rgbGreen) << 8 | c.rgbBlue;
}

inline Seen Look(const std::string& path) {
    Seen seen;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* loaded = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
    if (!loaded) return seen;
    FIBITMAP* bits = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    seen.width = int(FreeImage_GetWidth(bits));
    seen.height = int(FreeImage_GetHeight(bits));
    seen.left = Rgb(bits, 1, seen.height / 2);
    seen.right = Rgb(bits, seen.width - 2, seen.height / 2);
    FreeImage_Unload(bits);
    return seen;
}

} // namespace tvtest
