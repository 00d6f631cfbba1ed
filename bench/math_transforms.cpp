// Throughput of the transforms every moved, copied or displayed entity goes through.
#include "foundation/geometry/mat.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A rotation about a slanted axis with a shift added, so the point and matrix benchmarks do not
// run on an identity or a plain axis turn.
Matrix4 SampleTransform() {
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(1, 2, 3), Pt3D(1, -1, 2), 33.0, &m);
    m.translate(10, -4, 2);
    return m;
}

void BM_MultPts(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<Pt3D> pts(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        pts[static_cast<size_t>(i)] = Pt3D(i * 0.5, -i * 0.25, i % 97);
    Matrix4 m = SampleTransform();
    for (auto _ : state) {
        // The points are changed in place, so each round starts from the last round's output. The
        // transform has no scale, so coordinates drift by a bounded step per round instead of
        // growing exponentially.
        MAT_MultPts(n, pts.data(), m);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MultPts)->Arg(100000);

void BM_MultDPts(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<DPt3D> pts(static_cast<size_t>(n), DPt3D(1, 2, 3));
    Matrix4 m = SampleTransform();
    for (auto _ : state) {
        MAT_MultDPts(n, pts.data(), m);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MultDPts)->Arg(100000);

void BM_Matrix4Product(benchmark::State& state) {
    Matrix4 a = SampleTransform();
    Matrix4 b(3, 12.5);
    // The scale makes the second factor more than a rigid motion.
    b.scale(1.5);
    for (auto _ : state) {
        Matrix4 c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Matrix4Product);

void BM_Matrix4Inverse(benchmark::State& state) {
    Matrix4 a = SampleTransform();
    for (auto _ : state) {
        // inverse() works in place, so it gets a copy and every round inverts the same matrix; the
        // copying is timed too.
        Matrix4 c = a;
        short ok = 0;
        c.inverse(&ok);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Matrix4Inverse);

} // namespace
