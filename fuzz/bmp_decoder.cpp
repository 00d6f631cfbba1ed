// Random bytes as a BMP file: decoding must neither crash nor read or write outside its buffers,
// and a decoded image answers for every pixel inside it and for none outside. Pictures larger
// than the fuzzer can afford are left out (see bmp_header.h).
#include "fuzz/bmp_header.h"
#include "model/exchange/bmpread.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A picture too large to decode by the thousand, which the decoder would take, is left out.
    const uint64_t claimed = FUZZ_BmpClaimedPixels(data, size);
    if (claimed > kFuzzMaxPixels && claimed * 4 <= kBmpMaxBufferBytes) return 0;
    static const std::string path = "/tmp/fuzz_bmp_decoder-" + std::to_string(getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    CBmpRead bmp(path.c_str());
    std::remove(path.c_str());
    if (!bmp.Valid()) return 0;
    const unsigned short planes = bmp.Planes();
    if (planes != 1 && planes != 3 && planes != 4) std::abort();
    if (uint64_t(bmp.Width()) * bmp.Height() * planes > kBmpMaxBufferBytes) std::abort();
    unsigned sum = 0;
    unsigned char r, g, b, a;
    for (unsigned long y = 0; y < bmp.Height(); y += 1 + bmp.Height() / 64)
        for (unsigned long x = 0; x < bmp.Width(); x += 1 + bmp.Width() / 64) {
            if (!bmp.GetRGBA(x, y, r, g, b, a)) std::abort();
            sum += r + g + b + a;
        }
    if (bmp.GetRGB(bmp.Width(), 0, r, g, b) || bmp.GetRGB(0, bmp.Height(), r, g, b)) std::abort();
    return int(sum & 0);
}
