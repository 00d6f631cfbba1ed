// Writing and reading a million doubles through the typed file stream in each form.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Each benchmark takes its form from a table by the benchmark argument and works on an anonymous
// temporary file wrapped in a stream handle. writeDoubles produces the data for both: inside the
// timed loop when writing, once beforehand when reading. Every pass starts by rewinding the file
// and zeroing the global asc_Start, so no pass continues from the state the last one left.
constexpr int kDoubles = 1000000;

struct Form {
    char mode;
    bool inBlock;
};

// The position in this table is the benchmark argument, so a new form also needs the DenseRange
// bounds below widened.
const Form forms[] = {{2, false}, {1, false}, {1, true}};

void writeDoubles(long s, const Form& form) {
    if (form.inBlock) FILEIO_write_start(s, form.mode, "Values");
    for (int i = 0; i < kDoubles; ++i)
        FILEIO_write_double(s, form.mode, i * 0.001);
    if (form.inBlock) FILEIO_write_end(s, form.mode);
}

void BM_WriteDoubles(benchmark::State& state) {
    const Form& form = forms[state.range(0)];
    std::FILE* f = std::tmpfile();
    long s = FILEIO_Handle(f);
    for (auto _ : state) {
        std::rewind(f);
        asc_Start = 0;
        writeDoubles(s, form);
        FILEIO_flush(s);
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
    // Since every pass rewinds first, the final position is the size of one pass, not of all of
    // them together.
    state.SetBytesProcessed(state.iterations() * std::ftell(f));
    std::fclose(f);
}

void BM_ReadDoubles(benchmark::State& state) {
    const Form& form = forms[state.range(0)];
    std::FILE* f = std::tmpfile();
    long s = FILEIO_Handle(f);
    asc_Start = 0;
    writeDoubles(s, form);
    long bytes = std::ftell(f);
    for (auto _ : state) {
        std::rewind(f);
        asc_Start = 0;
        // The block's opening precedes the values and has to be read first; its end can stay
        // unread because the next pass rewinds.
        if (form.inBlock) FILEIO_read_start(s, form.mode);
        double sum = 0;
        for (int i = 0; i < kDoubles; ++i)
            sum += FILEIO_read_double(s, form.mode);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
    state.SetBytesProcessed(state.iterations() * bytes);
    std::fclose(f);
    asc_Start = 0;
}

// 0: binary, 1: text outside a block (a line each), 2: text inside a block.
BENCHMARK(BM_WriteDoubles)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDoubles)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
