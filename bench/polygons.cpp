// Triangulation of polygon fills and point-in-polygon tests as selection runs them.
#include "foundation/base/safemalloc.h"
#include "model/geometry/polygon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A clockwise polygon of n corners about the origin; with a ripple its outline winds in and
// out (a concave corner at every other point).
std::vector<Pt3D> Outline(long n, double ripple) {
    std::vector<Pt3D> pts;
    for (long i = 0; i < n; ++i) {
        double a = -2 * M_PI * double(i) / double(n);
        double r = 1000.0 * (1.0 + ((i % 2) ? ripple : 0.0));
        pts.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    return pts;
}

void Triangulate(benchmark::State& state, double ripple) {
    const long n = state.range(0);
    std::vector<Pt3D> pts = Outline(n, ripple);
    const Pt3D normal(0, 0, 1);
    long facets = 0;
    for (auto _ : state) {
        FacetStruct* out = nullptr;
        long count = 0;
        GEOMU_PolygonToFacets(pts.data(), n, normal, &out, &count);
        facets = count;
        SafeFree(reinterpret_cast<long*>(out));
    }
    state.counters["facets"] = double(facets);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PolygonToFacetsConvex(benchmark::State& state) {
    Triangulate(state, 0.0);
}
BENCHMARK(BM_PolygonToFacetsConvex)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PolygonToFacetsRippled(benchmark::State& state) {
    Triangulate(state, -0.02);
}
// A concave corner at every other point: the ears are tested against the concave corners near
// them only, so the time grows about as fast as the corners do.
BENCHMARK(BM_PolygonToFacetsRippled)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Many points against one polygon of 2000 corners, in a grid over its box.
void BM_PtInPolygon(benchmark::State& state) {
    const long n = 2000;
    std::vector<Pt3D> pts = Outline(n, -0.02);
    Pt3D normal(0, 0, 1);
    const long side = state.range(0);
    std::vector<Pt3D> probes;
    for (long i = 0; i < side; ++i)
        for (long j = 0; j < side; ++j)
            probes.emplace_back(-1100.0 + 2200.0 * i / side, -1100.0 + 2200.0 * j / side, 0);
    long inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (Pt3D const& p : probes)
            inside += GEOMU_PtInPolygon(p, &normal, pts.data(), n);
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = double(inside);
    state.SetItemsProcessed(state.iterations() * long(probes.size()));
}
BENCHMARK(BM_PtInPolygon)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CalcAreaCG(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<Pt3D> pts = Outline(n, -0.02);
    Pt3D normal(0, 0, 1), cg;
    for (auto _ : state)
        benchmark::DoNotOptimize(GEOMU_CalcAreaCG(pts.data(), &normal, n, &cg));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CalcAreaCG)->Arg(5000);

} // namespace
