// The mass properties of 200 block solids through their mass-property objects (the modeler
// layer's per-unit-density figures) against BRepGProp::VolumeProperties on the same shapes
// with the same relative accuracy.
#include "bench/gei_bench_session.h"
#include "foundation/kernel/occ_body.h"
#include "interaction/dialogs/massprop.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/primitives.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSolids = 200;

struct Session {
    // The globals object and the modeler session are in place before the first block regenerates.
    // session() keeps this in a static, so both benchmarks work on one set of solids, built on the
    // first call and outside either timed loop.
    Session() {
        globals = new GlobalClass();
        gei_bench::StartSession();
        for (int i = 0; i < kSolids; ++i) {
            // Solids stand in rows of ten at a pitch of 3, and the first size grows by 0.01 each:
            // solid 25 is at (15, 6, 0) with sizes 1.25, 2 and 3.
            auto* b = new BlockClass(Pt3D(3.0 * (i % 10), 3.0 * (i / 10), 0), 1 + 0.01 * i, 2, 3);
            b->Regen();
            solids.emplace_back(b);
        }
    }
    std::vector<std::unique_ptr<BlockClass>> solids;
};

Session& session() {
    static Session s;
    return s;
}

void BM_MassPropObjects(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        double sum = 0;
        for (auto& b : s.solids) {
            // A new object for each solid in each round keeps its construction inside the timing.
            CMassPropObj o(b.get());
            sum += o.IxIyIzX(0) + o.PrIX(0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSolids);
}

void BM_RawVolumeProperties(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        double sum = 0;
        for (auto& b : s.solids) {
            GProp_GProps g;
            // Passing an accuracy selects the overload that integrates until the relative error is
            // met.
            BRepGProp::VolumeProperties(
                kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(b.get()))), g,
                kGEIMeasureAccuracy);
            double p1 = 0, p2 = 0, p3 = 0;
            g.PrincipalProperties().Moments(p1, p2, p3);
            // gp_Mat counts from 1, so (1,1) is the first diagonal term.
            sum += g.MatrixOfInertia()(1, 1) + p1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSolids);
}

BENCHMARK(BM_MassPropObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawVolumeProperties)->Unit(benchmark::kMillisecond);

} // namespace
