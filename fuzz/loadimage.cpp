// Feeds random bytes as an image file to the picture's file reader: byte 0 picks the extension
// (and so the decoder), the rest is the file. A picture that reads is fitted, its display image
// made, and it is written back as PNG. Pictures the header names too large to decode by the
// thousand are left out (the reader's own limits lie far above; the unit tests hold it to them).
#include "fuzz/bmp_header.h"
#include "model/annotations/pict.h"
#include "platform/system/sys_quartz.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kExt[] = {"png", "bmp", "tif", "gif", "jpg", "hdr",
                                       "ico", "pcx", "tga", "ppm", "psd", "xpm"};
    const char* ext = kExt[data[0] % (sizeof kExt / sizeof kExt[0])];
    // Our own decoder reads BMP files: a picture too large to decode by the thousand is left out.
    const uint64_t claimed = FUZZ_BmpClaimedPixels(data + 1, size - 1);
    if (std::string(ext) == "bmp" && claimed > kFuzzMaxPixels && claimed <= kMaxBitmapPixels)
        return 0;
    const std::string base = "/tmp/fuzz_loadimage_" + std::to_string(getpid());
    const std::string path = base + "." + ext;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    // So with every decoder: a few hundred bytes may name 4096 x 4096 floating-point pixels,
    // which the reader lets through and which take most of a gigabyte to decode and fit.
    const int64_t named = PictClass::FileHeaderPixels(path);
    if (named > int64_t(kFuzzMaxPixels) && named <= kMaxBitmapPixels) {
        std::remove(path.c_str());
        return 0;
    }
    PictClass picture(path.c_str(), false);
    if (!picture.Invalid()) picture.SaveToFile(base + "_out.png");
    std::remove(path.c_str());
    std::remove((base + "_out.png").c_str());
    return 0;
}
