// Random bytes as PDF data pasted from another program: measuring the first page and drawing
// it into a bitmap must neither crash nor draw outside the bitmap, a refusal leaves the image
// as it was, and a drawn page is an image of the page's own size.
#include "modeling/macfiles/sys_pdf.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so that a read past its end shows.
    std::vector<unsigned char> bytes(data, data + size);
    CGRect measured{0, 0, -1, -1};
    const bool page = Q2D_DrawPDFDataToContext(nullptr, bytes.data(), bytes.size(), &measured);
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
