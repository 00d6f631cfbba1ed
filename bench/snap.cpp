// The cursor snap search over drawings of random short lines at one density and one zoom:
// 100,000 lines (the window shows a tenth of the drawing) against 10,000 (the window shows all
// of it), through the index over the entities' window extents and, as the baseline beneath it,
// through the plain walk of the whole list. Each iteration is one search at the next of 1,000
// cursor positions; median_us is the median over those positions.
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr short kWindow = 1000;     // pixels a side; one model unit a pixel
constexpr double kPerSquare = 0.01; // lines per square unit
constexpr int kPositions = 1000;

struct Drawing {
    explicit Drawing(long n) {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWindow, kWindow);
        curview = curDrawView = view.get();
        cp = &plane;
        SmartCursor = new SCData;
        const double side = std::sqrt(static_cast<double>(n) / kPerSquare);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0, side), step(-12, 12);
        for (long i = 0; i < n; ++i) {
            const Pt3D a(at(rng), at(rng), 0);
            thelist->Insert(new LineClass(a, Pt3D(a.x + step(rng), a.y + step(rng), 0)));
        }
        std::uniform_int_distribution<int> pixel(0, kWindow - 1);
        for (int i = 0; i < kPositions; ++i)
            positions.push_back({static_cast<short>(pixel(rng)), static_cast<short>(pixel(rng))});
    }
    ~Drawing() {
        delete SmartCursor;
        SmartCursor = nullptr;
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        cp = nullptr;
        globals = nullptr;
        app.reset();
        PREFS_CleanUp();
        SNAPINDEX_Invalidate();
    }
    void Search(int i) {
        short x = positions[i % kPositions].first, y = positions[i % kPositions].second;
        SCData::ClearOldLocations();
        SmartCursor->CheckCursorSnaps(&x, &y, 0, '~');
    }

    std::unique_ptr<GlobalClass> app;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
    CPClass plane;
    std::vector<std::pair<short, short>> positions;
};

void Run(benchmark::State& state, bool indexed) {
    Drawing d(state.range(0));
    SNAPINDEX_Use(indexed);
    d.Search(0); // builds the index once, as the first move after a change does
    std::vector<double> times;
    for (int i = 0; i < kPositions; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        d.Search(i);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + kPositions / 2, times.end());
    int i = 0;
    for (auto _ : state) {
        d.Search(i++);
        benchmark::DoNotOptimize(SmartCursor->cur.point);
    }
    state.counters["median_us"] = times[kPositions / 2];
    SNAPINDEX_Use(true);
}

void BM_SnapIndexed(benchmark::State& state) {
    Run(state, true);
}
void BM_SnapPlainWalk(benchmark::State& state) {
    Run(state, false);
}

// A new percent point applied to every line of the drawing, as the Drafting Assistant page does
// after OK (SC_UpdatePercentChange), against the snap engine building the same lines' snap data
// from nothing, measured side by side in one run: "ratio" is the first over the second.
void BM_PercentPointChange(benchmark::State& state) {
    Drawing d(state.range(0));
    SC_UpdatePercentChange(); // every line has its data, as in a drawing in use
    using Clock = std::chrono::steady_clock;
    double change = 0, fresh = 0;
    double step = 0.25;
    for (auto _ : state) {
        SmartCursor->percentStep = step;
        step = step == 0.25 ? 0.2 : 0.25;
        auto t0 = Clock::now();
        SC_UpdatePercentChange();
        change += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            SC_FreeSCData(e->Data()->SnapCache());
            e->Data()->SnapCache(nullptr);
        }
        state.ResumeTiming();
        t0 = Clock::now();
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            benchmark::DoNotOptimize(SmartCursor->GetSCData(e->Data(), 0));
        fresh += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["ratio"] = fresh > 0 ? change / fresh : 0;
}

} // namespace

BENCHMARK(BM_PercentPointChange)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapIndexed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPlainWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
