// Automatic constraints over a chain of 500 connected lines (each one turned a little from the
// last, so that no two are parallel to an axis), against the same ordered pair loop doing only
// the shared-position tests of the two coincidence passes, in the same run.
#include "foundation/base/kvolist.h"
#include "model/annotations/dcmconstrain.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kLines = 500;

// The chain, in a list of its own that owns the lines (and any records made on them).
void MakeChain(EntListClass& list, kvoList& lines) {
    Pt3D at(0, 0, 0);
    for (int i = 0; i < kLines; ++i) {
        const double a = 0.3 + 0.01 * i;
        const Pt3D next(at.x + std::cos(a), at.y + std::sin(a), 0);
        auto* line = new LineClass(at, next);
        list.Insert(line);
        lines.Add(line);
        at = next;
    }
}

void BM_AutoConstrain(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EntListClass list;
        EntListClass* saved = thelist;
        thelist = &list;
        kvoList lines;
        MakeChain(list, lines);
        state.ResumeTiming();
        DCM_AutoConstrain(lines);
        state.PauseTiming();
        thelist = saved;
        list.FreeList(1);
        state.ResumeTiming();
    }
}

void BM_SharedPositionPairs(benchmark::State& state) {
    EntListClass list;
    kvoList lines;
    MakeChain(list, lines);
    std::vector<CurveClass*> curves;
    for (long i = 0; i < lines.Qty(); ++i)
        curves.push_back(static_cast<CurveClass*>(lines.Data(i)));
    const double tolerance = DCM_DefaultCoincidence(lines);
    for (auto _ : state) {
        long found = 0;
        for (double tol : {0.0, tolerance})
            for (std::size_t i = 0; i < curves.size(); ++i)
                for (std::size_t j = 0; j < curves.size(); ++j) {
                    if (i == j) continue;
                    double t = 0;
                    Pt3D p;
                    found += CURVE_FindSharedPosition(curves[i], curves[j], nullptr, t, p, tol);
                }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_AutoConstrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedPositionPairs)->Unit(benchmark::kMillisecond);
