// Random bytes as an image file (the picture import and the raster backgrounds read them):
// reading must neither crash nor allocate for pixels the file cannot hold, a refused file
// leaves no pixels, and a read image has exactly width x height of them and makes a picture.
#include "fuzz/bmp_header.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_pict.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file's name carries no extension: its kind comes from its own bytes.
    static const std::string path = "/tmp/fuzz_imagefile-" + std::to_string(getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    // A picture the header names too large to decode by the thousand is left out (a few hundred
    // bytes may name 4096 x 4096 floating-point pixels, which the reader lets through).
    int64_t namedW = 0, namedH = 0;
    if (SYS_ImageHeaderSize(path.c_str(), nullptr, &namedW, &namedH) &&
        namedW * namedH > int64_t(kFuzzMaxPixels) && namedW * namedH <= kMaxBitmapPixels) {
        std::remove(path.c_str());
        return 0;
    }
    int32_t width = -1, height = -1;
    std::vector<uint32_t> pixels(3, 7u);
    const short read = SYS_ReadImageFile(path.c_str(), &width, &height, &pixels);
    std::remove(path.c_str());
    if (!read) {
        if (!pixels.empty()) std::abort();
        return 0;
    }
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) std::abort();
    if (PicHandle picture = SYS_PictureFromPixels(width, height, pixels.data()))
        SYS_KillPicture(picture);
    return 0;
}
