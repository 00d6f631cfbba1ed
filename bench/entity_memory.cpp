// The memory a drawing of 1,000,000 two-point lines holds: the process's resident size once
// the lines are in the entity list (from /proc/self/statm), the growth per line and the size of
// one line object.
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr long kLines = 1000000;

// The resident set in bytes, 0 when it cannot be read.
double ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return got == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

void BM_MillionLines(benchmark::State& state) {
    PREFS_Init();
    auto app = std::make_unique<GlobalClass>();
    globals = app.get();
    ViewClass view;
    CPClass plane;
    curview = curDrawView = &view;
    cp = &plane;
    LayerClass layers{1, nullptr};
    layerlist = &layers;
    double resident = 0, perLine = 0;
    for (auto _ : state) {
        EntListClass drawing;
        thelist = &drawing;
        const double before = ResidentBytes();
        for (long i = 0; i < kLines; ++i)
            drawing.Insert(new LineClass(Pt3D(double(i), 0.5 * double(i), 0),
                                         Pt3D(double(i) + 1.25, -0.5 * double(i), 3)));
        resident = ResidentBytes();
        perLine = (resident - before) / double(kLines);
        thelist = nullptr;
    }
    layerlist = nullptr;
    curview = curDrawView = nullptr;
    cp = nullptr;
    globals = nullptr;
    if (resident == 0) state.SkipWithError("/proc/self/statm could not be read");
    state.counters["resident_MB"] = resident / (1024.0 * 1024.0);
    state.counters["bytes_per_line"] = perLine;
    state.counters["sizeof_line"] = double(sizeof(LineClass));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
