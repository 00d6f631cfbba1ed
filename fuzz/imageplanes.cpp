// Feeds arbitrary bytes to the colour-plane decoders and the picture parser: the planes and
// pictures of picture entities come from drawing files and the clipboard. Every decode must
// stay within its planes and its pixels, and a block taken as a picture must render.
//
// Layout of an input: width (1 byte, 1 to 64), height (1 byte, 1 to 64), a packed flag, then
// three planes, each a signed 16-bit length followed by up to that many bytes. The whole input
// is also offered as a picture block.
#include "foundation/base/safemalloc.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_quartz.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PicHandle picture = SYS_NewPicture(data, size);
    // A frame of up to the bitmap limit (64 Mpixels) is a real picture, drawn and split in
    // seconds under the fuzzer's instrumentation; drawing and splitting are the same at any
    // size, so only frames of up to a megapixel are drawn here.
    Rect frame;
    if (picture && SYS_GetPictureFrame(picture, &frame) &&
        (int64_t(frame.right) - frame.left + 1) * (int64_t(frame.bottom) - frame.top + 1) <=
            (int64_t(1) << 20)) {
        GRAPHICSDRAWINGHANDLE* handle = nullptr;
        CGImageRef image = CreateCGImageFromPicHandle(&handle, picture, "", 4);
        SYS_ReleaseImage(image);
        ReleaseGraphDrawHandle(&handle);
        unsigned char *r = nullptr, *g = nullptr, *b = nullptr;
        int32_t rl = 0, gl = 0, bl = 0;
        if (SYS_PictToRGB(&picture, &r, &g, &b, &rl, &gl, &bl, nullptr, true)) {
            SafeFree(reinterpret_cast<long*>(r));
            SafeFree(reinterpret_cast<long*>(g));
            SafeFree(reinterpret_cast<long*>(b));
        }
    }
    if (picture) SYS_KillPicture(picture);
    if (size < 3) return 0;
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 64;
    const bool packed = data[2] & 1;
    size_t at = 3;
    // Each plane is copied into a buffer of exactly its bytes, so that a read past it shows.
    std::vector<std::vector<unsigned char>> planes(3);
    int32_t lengths[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        if (at + 2 > size) break;
        lengths[c] = static_cast<int16_t>(data[at] << 8 | data[at + 1]);
        at += 2;
        const size_t n = std::min<size_t>(static_cast<size_t>(std::abs(lengths[c])), size - at);
        planes[c].assign(data + at, data + at + n);
        at += n;
        // A length that claims more than the plane holds is cut to what is there.
        if (static_cast<size_t>(std::abs(lengths[c])) > n)
            lengths[c] = lengths[c] < 0 ? -int32_t(n) : int32_t(n);
    }
    CGImageRef image = nullptr;
    if (SYS_RGBToCGImageRef(planes[0].data(), planes[1].data(), planes[2].data(), lengths[0],
                            lengths[1], lengths[2], width, height, &image, 0, packed))
        SYS_ReleaseImage(image);
    PicHandle rebuilt = 0;
    int32_t bytes = 0;
    if (SYS_RGBToPict(planes[0].data(), planes[1].data(), planes[2].data(), lengths[0], lengths[1],
                      lengths[2], width, height, &rebuilt, &bytes, packed))
        SYS_KillPicture(rebuilt);
    return 0;
}
