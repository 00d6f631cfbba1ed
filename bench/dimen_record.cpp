// Reading and writing 10,000 dimensions of three texts each in the binary form against the same
// 30,000 texts as plain text records: a dimension's own fields are few, so the two should stay
// within a factor of two.
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Four timings share one sample dimension, written over and over either whole or as its separate
// texts. The read cases fill a temporary file once, outside the timing, and rewind it for each
// pass. The write cases make, fill and close a new file within each pass. Every pass over a file,
// in either direction, begins by setting the shared asc_Start to 0.
constexpr int kDimensions = 10000;
constexpr char kBinary = 2;

std::unique_ptr<DimenClass> Sample() {
    auto d = std::make_unique<DimenClass>();
    d->m_flags.SetSubType(kDimSubTextOnly);
    d->SetTextStr(kDimTextValue, "2.500");
    d->SetTextStr(kDimTextPrefix, "R");
    d->SetTextStr(kDimTextSuffix, "TYP");
    return d;
}

void WriteDimensions(std::FILE* f, DimenClass& d) {
    asc_Start = 0;
    for (int i = 0; i < kDimensions; ++i)
        d.WriteOther(FILEIO_Handle(f), kBinary, 10);
    // Flushing here keeps the hand-over of buffered bytes inside the timed span of the write case.
    std::fflush(f);
}

// The text pointers are used unchecked, so d must hold all three texts, as one from Sample does.
void WriteTexts(std::FILE* f, DimenClass& d) {
    asc_Start = 0;
    for (int i = 0; i < kDimensions; ++i)
        for (short slot : {kDimTextValue, kDimTextPrefix, kDimTextSuffix})
            d.GetTextPtr(slot)->WriteHeader(FILEIO_Handle(f), kBinary, 10);
    std::fflush(f);
}

void BM_DimensionRecordsRead(benchmark::State& state) {
    std::unique_ptr<DimenClass> d = Sample();
    std::FILE* f = std::tmpfile();
    WriteDimensions(f, *d);
    for (auto _ : state) {
        std::rewind(f);
        asc_Start = 0;
        for (int i = 0; i < kDimensions; ++i) {
            // A new object for each record keeps one read from building on the last; its
            // construction and destruction are timed too.
            DimenClass back;
            benchmark::DoNotOptimize(back.ReadOther(FILEIO_Handle(f), kBinary));
        }
    }
    std::fclose(f);
}
BENCHMARK(BM_DimensionRecordsRead)->Unit(benchmark::kMillisecond);

void BM_TheirTextsReadAsTexts(benchmark::State& state) {
    std::unique_ptr<DimenClass> d = Sample();
    std::FILE* f = std::tmpfile();
    WriteTexts(f, *d);
    for (auto _ : state) {
        std::rewind(f);
        asc_Start = 0;
        // Must match what WriteTexts put in the file: 3 slots x 10,000 rounds = 30,000 records.
        for (int i = 0; i < 3 * kDimensions; ++i) {
            TextClass back;
            benchmark::DoNotOptimize(back.ReadHeader(FILEIO_Handle(f), kBinary));
        }
    }
    std::fclose(f);
}
BENCHMARK(BM_TheirTextsReadAsTexts)->Unit(benchmark::kMillisecond);

void BM_DimensionRecordsWrite(benchmark::State& state) {
    std::unique_ptr<DimenClass> d = Sample();
    for (auto _ : state) {
        // The file's creation and closing are timed here, as they are in the text case below, so
        // that cost falls on both sides.
        std::FILE* f = std::tmpfile();
        WriteDimensions(f, *d);
        std::fclose(f);
    }
}
BENCHMARK(BM_DimensionRecordsWrite)->Unit(benchmark::kMillisecond);

void BM_TheirTextsWrittenAsTexts(benchmark::State& state) {
    std::unique_ptr<DimenClass> d = Sample();
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        WriteTexts(f, *d);
        std::fclose(f);
    }
}
BENCHMARK(BM_TheirTextsWrittenAsTexts)->Unit(benchmark::kMillisecond);

} // namespace
