// Our BMP decoder against the platform's image reader (the image library) on the same files in
// the same run: a 2048 x 2048 24-bit file and an RLE8 file of the same size.
#include "model/exchange/bmpread.h"
#include "platform/system/sys_images.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Two BMP files are built in memory, written to /tmp once, and then read back by both decoders
// inside their timing loops. The first call of File() writes them, before any loop starts, and the
// static that owns the paths removes them at exit. The benchmark argument, 24 or 8, is the bit
// depth and chooses the file. The side must stay a multiple of 16, or the runs in Write would
// overshoot the row.
constexpr int kSide = 2048;

// Least significant byte first, as BMP headers need: Put(b, 40, 4) appends 28 00 00 00.
void Put(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(char(v >> (8 * i)));
}

std::string Write(const char* name, unsigned bits) {
    const std::string path = "/tmp/qm_bench_bmp_" + std::to_string(getpid()) + name;
    std::string px;
    std::string table;
    if (bits == 24) {
        // A row takes 2048 * 3 = 6144 bytes, already a multiple of four, so the padding BMP rows
        // otherwise need is absent.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                px += {char(x), char(y), char(x ^ y)};
    } else {
        for (int i = 0; i < 256; ++i)
            Put(table, uint32_t(i * 0x010203u), 4);
        // Runs of 16 pixels, an end of line after each row.
        for (int y = 0; y < kSide; ++y) {
            // Each run is a count byte and a palette index, so a row is 128 runs plus its two-byte
            // marker, 258 bytes.
            for (int x = 0; x < kSide; x += 16)
                px += {char(16), char((x / 16 + y) & 255)};
            // The last row ends with the end of the bitmap.
            px += {char(0), char(y + 1 < kSide ? 0 : 1)};
        }
    }
    // The pixels follow a 14-byte file header, a 40-byte info header and the palette: 54 for 24
    // bits, 54 + 256 * 4 = 1078 for RLE8.
    const uint32_t offset = 54 + uint32_t(table.size());
    std::string b = "BM";
    Put(b, offset + uint32_t(px.size()), 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, kSide, 4);
    Put(b, kSide, 4);
    Put(b, 1, 2);
    Put(b, bits, 2);
    Put(b, bits == 8 ? 1 : 0, 4);
    Put(b, uint32_t(px.size()), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, 0, 4);
    Put(b, 0, 4);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << b << table << px;
    return path;
}

struct Files {
    std::string rgb = Write("_24.bmp", 24), rle = Write("_rle8.bmp", 8);
    ~Files() {
        std::remove(rgb.c_str());
        std::remove(rle.c_str());
    }
};

const std::string& File(unsigned bits) {
    static const Files files;
    return bits == 24 ? files.rgb : files.rle;
}

void BM_OurDecoder(benchmark::State& state) {
    const std::string& path = File(unsigned(state.range(0)));
    for (auto _ : state) {
        CBmpRead bmp(path.c_str());
        if (!bmp.Valid()) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(bmp.Pixels());
    }
}

void BM_ImageLibrary(benchmark::State& state) {
    const std::string& path = File(unsigned(state.range(0)));
    for (auto _ : state) {
        int32_t w = 0, h = 0;
        // Declared inside the loop so that each pass pays for its own pixel buffer.
        std::vector<uint32_t> pixels;
        if (!SYS_ReadImageFile(path.c_str(), &w, &h, &pixels)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

BENCHMARK(BM_OurDecoder)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageLibrary)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
