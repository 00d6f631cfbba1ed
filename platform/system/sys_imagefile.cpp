// Image files through FreeImage, checked against their own headers, and pictures made from and
// read back into plain pixels.
#include "platform/system/sys_images.h"

#include "platform/system/sys_draw2d_state.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint16_t Be16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t Be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A GIF's logical screen and its first frame, the sizes its decoder allocates.
bool GifHeaderFits(std::ifstream& in, uintmax_t fileSize) {
    unsigned char h[13] = {};
    if (!in.read(reinterpret_cast<char*>(h), 13)) return false;
    if (!SYS_ImagePixelsFit(Le16(h + 6), Le16(h + 8), fileSize)) return false;
    if (h[10] & 0x80) in.seekg(3 << ((h[10] & 7) + 1), std::ios::cur);
    for (int c; (c = in.get()) != EOF;) {
        if (c == 0x2C) {
            unsigned char d[9] = {};
            if (!in.read(reinterpret_cast<char*>(d), 9)) return false;
            return SYS_ImagePixelsFit(Le16(d + 4), Le16(d + 6), fileSize);
        }
        if (c != 0x21 || in.get() == EOF) return true; // the decoder judges the rest
        for (int n; (n = in.get()) > 0;)               // an extension's sub-blocks
            in.seekg(n, std::ios::cur);
    }
    return true; // no frame: the decoder refuses it
}

// The width and height stated by the headers of the formats whose decoders only learn them by
// decoding; false when the format states none here.
bool HeaderSize(const std::string& format, const unsigned char* h, size_t n, int64_t* w,
                int64_t* h2) {
    if (format == "SGI" && n >= 10) {
        *w = Be16(h + 6), *h2 = Be16(h + 8);
    } else if (format == "DDS" && n >= 20) {
        *h2 = Le32(h + 12), *w = Le32(h + 16);
    } else if ((format == "MNG" || format == "JNG") && n >= 24) {
        *w = Be32(h + 16), *h2 = Be32(h + 20);
    } else if (format == "IFF") {
        for (size_t at = 0; at + 12 <= n; ++at)
            if (std::memcmp(h + at, "BMHD", 4) == 0) {
                *w = Be16(h + at + 8), *h2 = Be16(h + at + 10);
                return true;
            }
        return false;
    } else if (format == "WBMP" && n >= 2) {
        // Multi-byte integers after the type and header bytes.
        size_t at = 2;
        int64_t v[2] = {0, 0};
        for (int64_t& x : v) {
            for (int k = 0;; ++k) {
                if (at >= n || k == 5) return true; // damaged: the decoder refuses it
                x = x << 7 | (h[at] & 0x7F);
                if (!(h[at++] & 0x80)) break;
            }
        }
        *w = v[0], *h2 = v[1];
    } else if (format == "XBM") {
        const std::string text(reinterpret_cast<const char*>(h), n);
        const size_t wAt = text.find("_width"), hAt = text.find("_height");
        if (wAt == std::string::npos || hAt == std::string::npos) return false;
        *w = std::strtoll(text.c_str() + wAt + 6, nullptr, 10);
        *h2 = std::strtoll(text.c_str() + hAt + 7, nullptr, 10);
    } else {
        return false;
    }
    return true;
}

// A BMP's header against the file's size: the pixel rows an uncompressed file names must be in
// it, and a run-length file cannot give more than 255 pixels for two bytes.
bool BmpHeaderFits(const std::string& path, uintmax_t fileSize) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[54] = {};
    if (!in.read(reinterpret_cast<char*>(h), 2)) return false;
    if (h[0] != 'B' || h[1] != 'M') return true; // not a BMP: FreeImage's own checks hold
    if (fileSize < 54 || !in.read(reinterpret_cast<char*>(h + 2), 52)) return false;
    const uint32_t offset = Le32(h + 10);
    const uint32_t infoSize = Le32(h + 14);
    if (infoSize < 40 || offset > fileSize) return false;
    const int64_t width = static_cast<int32_t>(Le32(h + 18));
    int64_t height = static_cast<int32_t>(Le32(h + 22));
    if (height < 0) height = -height;
    const uint16_t bpp = Le16(h + 28);
    const uint32_t compression = Le32(h + 30);
    if (!SYS_ImagePixelsFit(width, height, fileSize)) return false;
    const uintmax_t data = fileSize - offset;
    if (compression == 0 || compression == 3) {
        if (bpp == 0 || bpp > 32) return false;
        const uintmax_t row = ((uintmax_t(width) * bpp + 31) / 32) * 4;
        return row * uintmax_t(height) <= data;
    }
    return uintmax_t(width) * uintmax_t(height) <= data * 128;
}

// A Targa file's header against the file's size (FreeImage reads past the end of a file whose
// header names more than it holds): the image id and the colour map must be in the file, and
// after them the pixels, uncompressed, or one byte at least for every 128 run-length coded.
bool TgaHeaderFits(const std::string& path, uintmax_t fileSize) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[18] = {};
    if (fileSize < 18 || !in.read(reinterpret_cast<char*>(h), 18)) return false;
    const int64_t width = Le16(h + 12), height = Le16(h + 14);
    const uintmax_t pixelBytes = (uintmax_t(h[16]) + 7) / 8;
    if (!SYS_ImagePixelsFit(width, height, fileSize) || pixelBytes == 0) return false;
    const uintmax_t colourMap = h[1] ? uintmax_t(Le16(h + 5)) * ((uintmax_t(h[7]) + 7) / 8) : 0;
    const uintmax_t head = 18 + uintmax_t(h[0]) + colourMap;
    if (head > fileSize) return false;
    const uintmax_t data = fileSize - head, pixels = uintmax_t(width) * uintmax_t(height);
    return h[2] >= 9 ? pixels <= data * 128 : pixels * pixelBytes <= data;
}

} // namespace

// No coding packs more than deflate's best (about 1032 bytes to one) on one-bit pixels, so a
// header naming more pixels than that from its file is damaged; up to 4096 x 4096 is let
// through unchecked, so tiny files of one colour still read.
bool SYS_ImagePixelsFit(int64_t w, int64_t h, uintmax_t fileSize) {
    if (w <= 0 || h <= 0 || w * h > kMaxBitmapPixels) return false;
    const uintmax_t pixels = uintmax_t(w) * uintmax_t(h);
    return pixels <= uintmax_t(4096) * 4096 || pixels <= fileSize * 8 * 1032;
}

bool SYS_ImageHeaderFits(const char* path, const char* format) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) return false;
    const std::string name = format ? format : "";
    if (!BmpHeaderFits(path, size)) return false;
    if (name == "TARGA") return TgaHeaderFits(path, size);
    std::ifstream in(path, std::ios::binary);
    if (name == "GIF") return GifHeaderFits(in, size);
    unsigned char h[512] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    int64_t w = 0, ht = 0;
    return !HeaderSize(name, h, size_t(in.gcount()), &w, &ht) || SYS_ImagePixelsFit(w, ht, size);
}

bool SYS_ImageHeaderSize(const char* path, const char* format, int64_t* w, int64_t* h) {
    const FREE_IMAGE_FORMAT fif =
        format ? FreeImage_GetFIFFromFormat(format) : FreeImage_GetFileType(path, 0);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(fif)) return false;
    FIBITMAP* header = FreeImage_Load(fif, path, FIF_LOAD_NOPIXELS);
    if (!header) return false;
    *w = FreeImage_GetWidth(header), *h = FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    return true;
}

short SYS_ReadImageFile(const char* path, int32_t* width, int32_t* height,
                        std::vector<uint32_t>* pixels) {
    if (pixels) pixels->clear();
    if (!path || !width || !height || !pixels) return 0;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) return 0;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return 0;
    if (!SYS_ImageHeaderFits(path, FreeImage_GetFormatFromFIF(format))) return 0;
    // Where the format can give its size from the header alone, a size beyond the limit, or
    // beyond what the file could hold, is refused before the pixels are allocated (a PNG
    // header may name 40000 x 40000, a 100-byte TIFF 8000 x 8000).
    if (FreeImage_FIFSupportsNoPixels(format)) {
        int64_t w = 0, h = 0;
        if (!SYS_ImageHeaderSize(path, FreeImage_GetFormatFromFIF(format), &w, &h) ||
            !SYS_ImagePixelsFit(w, h, size))
            return 0;
    }
    FIBITMAP* loaded = FreeImage_Load(format, path, 0);
    if (!loaded) return 0;
    const int64_t w = FreeImage_GetWidth(loaded), h = FreeImage_GetHeight(loaded);
    if (!SYS_ImagePixelsFit(w, h, size)) {
        FreeImage_Unload(loaded);
        return 0;
    }
    FIBITMAP* bits = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (!bits) return 0;
    pixels->resize(static_cast<size_t>(w * h));
    for (int64_t y = 0; y < h; ++y) {
        // FreeImage keeps its rows from the bottom.
        const BYTE* row = FreeImage_GetScanLine(bits, static_cast<int>(h - 1 - y));
        for (int64_t x = 0; x < w; ++x) {
            const BYTE* p = row + x * 4;
            (*pixels)[static_cast<size_t>(y * w + x)] = uint32_t(p[FI_RGBA_RED]) |
                                                        uint32_t(p[FI_RGBA_GREEN]) << 8 |
                                                        uint32_t(p[FI_RGBA_BLUE]) << 16;
        }
    }
    FreeImage_Unload(bits);
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return 1;
}

PicHandle SYS_PictureFromPixels(int32_t width, int32_t height, const uint32_t* pixels) {
    if (!pixels || width <= 0 || height <= 0 || int64_t(width) * height > kMaxBitmapPixels ||
        width > 32767 || height > 32767)
        return 0;
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        rgba[i * 4] = static_cast<unsigned char>(pixels[i] & 0xFF);
        rgba[i * 4 + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
        rgba[i * 4 + 2] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
        rgba[i * 4 + 3] = 255;
    }
    CGImageRef image = CreateCGImageFromRGBABitmap(width, height, rgba.data());
    if (!image) return 0;
    const PicHandle made = SYS_PictureFromImage(image, SYS_MakeRect(0, 0, width, height));
    SYS_ReleaseImage(image);
    return made;
}

short SYS_PictureToPixels(PicHandle picture, int32_t* width, int32_t* height,
                          std::vector<uint32_t>* pixels) {
    if (!width || !height || !pixels) return 0;
    size_t size = 0;
    const unsigned char* data = SYS_PictureData(picture, &size);
    Rect frame, bounds;
    int32_t w = 0, h = 0;
    const unsigned char* px = nullptr;
    if (!data || !SYS_ParsePicture(data, size, &frame, &bounds, &w, &h, &px) || w <= 0 || h <= 0)
        return 0;
    pixels->resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] =
            uint32_t(px[i * 4]) | uint32_t(px[i * 4 + 1]) << 8 | uint32_t(px[i * 4 + 2]) << 16;
    *width = w;
    *height = h;
    return 1;
}

int SYS_LoadPictureResources(const char* folder) {
    namespace fs = std::filesystem;
    if (!folder) return 0;
    std::error_code ec;
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".png") continue;
        const std::string stem = e.path().stem().string();
        char* end = nullptr;
        const long id = std::strtol(stem.c_str(), &end, 10);
        if (stem.empty() || *end || id < 1 || id > 32767) continue;
        // Decoded when first drawn: a palette's hundreds of buttons need not wait for the
        // start of the program.
        SYS_SetPictureResourceMaker(static_cast<short>(id), [path = e.path().string()] {
            int32_t w = 0, h = 0;
            std::vector<uint32_t> pixels;
            if (!SYS_ReadImageFile(path.c_str(), &w, &h, &pixels)) return PicHandle(0);
            return SYS_PictureFromPixels(w, h, pixels.data());
        });
        ++count;
    }
    // The 2D layer keeps a few pictures at hand; they may be among the new ones.
    if (count) sys2d::LoadPictureCache();
    return count;
}
