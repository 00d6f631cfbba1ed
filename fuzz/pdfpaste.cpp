// Random bytes as PDF data pasted from another program: measuring the first page and drawing
// it into a bitmap must neither crash nor draw outside the bitmap, a refusal leaves the image
// as it was, and a drawn page is an image of the page's own size. Pages larger than the fuzzer can
// afford to draw by the thousand are left out (the bitmap's own limit lies far above).
#include "platform/system/sys_pdf.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
constexpr int64_t kFuzzMaxPagePixels = int64_t(1) << 18;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so that a read past its end shows.
    std::vector<unsigned char> bytes(data, data + size);
    CGRect measured{0, 0, -1, -1};
    const bool page = Q2D_DrawPDFDataToContext(nullptr, bytes.data(), bytes.size(), &measured);
    // A page too large to draw by the thousand, which the bitmap would take, is left out.
    const double area = std::ceil(measured.width) * std::ceil(measured.height);
    if (page && area > double(kFuzzMaxPagePixels) && area <= double(kMaxBitmapPixels)) return 0;
    CGImageRef const untouched = reinterpret_cast<CGImageRef>(0x1);
    CGImageRef image = untouched;
    CGRect box{0, 0, -1, -1};
    if (!Q2D_DrawPDFDataToCGImage(&image, bytes.data(), bytes.size(), &box)) {
        if (image != untouched) std::abort();
        return 0;
    }
    if (!page) std::abort();
    int w = 0, h = 0;
    SYS_GetCGImageSizes(image, &w, &h);
    if (w != int(std::ceil(box.width)) || h != int(std::ceil(box.height))) std::abort();
    SYS_ReleaseImage(image);
    return 0;
}
