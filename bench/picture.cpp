// Reading a 2048 x 2048 picture's binary record against a raw read of the same bytes: the
// record's pixels go in one block, so the two should stay within a small factor.
#include "model/annotations/pict.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// The record of a noisy 2048 x 2048 picture in a temporary file (planes unpacked).
std::FILE* RecordFile(long* bytes) {
    PictClass p;
    std::vector<unsigned char> px(size_t(2048) * 2048 * 4);
    uint32_t v = 12345;
    for (auto& c : px) {
        v = v * 1103515245u + 12345u;
        c = static_cast<unsigned char>(v >> 24);
    }
    p.SetPixels(2048, 2048, std::move(px));
    p.SetDefaultCorners();
    p.BuildDisplayFromPixels();
    std::FILE* f = std::tmpfile();
    asc_Start = 0;
    p.WriteOther(FILEIO_Handle(f), 2, 10);
    std::fflush(f);
    *bytes = std::ftell(f);
    return f;
}

void BM_PictureRecordRead(benchmark::State& state) {
    long bytes = 0;
    std::FILE* f = RecordFile(&bytes);
    for (auto _ : state) {
        std::rewind(f);
        asc_Start = 0;
        PictClass p;
        benchmark::DoNotOptimize(p.ReadOther(FILEIO_Handle(f), 2));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::fclose(f);
}
BENCHMARK(BM_PictureRecordRead)->Unit(benchmark::kMillisecond);

void BM_RawReadOfTheSameBytes(benchmark::State& state) {
    long bytes = 0;
    std::FILE* f = RecordFile(&bytes);
    std::vector<unsigned char> buf(static_cast<size_t>(bytes));
    for (auto _ : state) {
        std::rewind(f);
        benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), f));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::fclose(f);
}
BENCHMARK(BM_RawReadOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace
