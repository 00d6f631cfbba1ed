// Solving a sketch of 200 lines and 400 constraints (50 rectangles: four coincident, two
// horizontal and two vertical constraints each) after one drag step of a corner, and fully
// defined staircases of 100 and 500 lines from slightly spoilt geometry, with and without the
// analysis of rank and states that follows every release of a drag, in our solver and in
// libslvs on the same systems in the same run.
#include "model/sketchsolver/tests/slvs_fixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRectangles = 50;

dcm::System OurRectangles() {
    dcm::System s;
    auto add = [&](int16_t kind, int a, int b, int32_t ea, int32_t eb) {
        dcm::Constraint c;
        c.kind = kind;
        c.a = a;
        c.b = b;
        c.endA = ea;
        c.endB = eb;
        s.Add(c);
    };
    for (int r = 0; r < kRectangles; ++r) {
        const double x = r * 6.0, w = 4, h = 2;
        const int l[4] = {s.AddLine(x, 0, x + w, 0), s.AddLine(x + w, 0, x + w, h),
                          s.AddLine(x + w, h, x, h), s.AddLine(x, h, x, 0)};
        for (int i = 0; i < 4; ++i)
            add(dcm::kCoincident, l[i], l[(i + 1) % 4], dcm::kEnd, dcm::kStart);
        add(dcm::kHorizontal, l[0], -1, 0, 0);
        add(dcm::kHorizontal, l[2], -1, 0, 0);
        add(dcm::kVertical, l[1], -1, 0, 0);
        add(dcm::kVertical, l[3], -1, 0, 0);
    }
    return s;
}

void SlvsRectangles(dcmtest::SlvsSketch& s, Slvs_hEntity* corner) {
    for (int r = 0; r < kRectangles; ++r) {
        const double x = r * 6.0, w = 4, h = 2;
        const double c[5][2] = {{x, 0}, {x + w, 0}, {x + w, h}, {x, h}, {x, 0}};
        Slvs_hEntity ends[4][2], lines[4];
        for (int i = 0; i < 4; ++i) {
            ends[i][0] = s.Point(c[i][0], c[i][1]);
            ends[i][1] = s.Point(c[i + 1][0], c[i + 1][1]);
            lines[i] =
                s.Entity(Slvs_MakeLineSegment(s.NextEntity(), 2, s.plane, ends[i][0], ends[i][1]));
        }
        if (r == 0) *corner = ends[1][1];
        for (int i = 0; i < 4; ++i)
            s.Constrain(SLVS_C_POINTS_COINCIDENT, 0, ends[i][1], ends[(i + 1) % 4][0], 0, 0);
        s.Constrain(SLVS_C_HORIZONTAL, 0, 0, 0, lines[0], 0);
        s.Constrain(SLVS_C_HORIZONTAL, 0, 0, 0, lines[2], 0);
        s.Constrain(SLVS_C_VERTICAL, 0, 0, 0, lines[1], 0);
        s.Constrain(SLVS_C_VERTICAL, 0, 0, 0, lines[3], 0);
    }
}

void BM_OurSolverDragStep(benchmark::State& state) {
    const dcm::System base = OurRectangles();
    for (auto _ : state) {
        dcm::System s = base;
        s.Drag(1, dcm::kEnd, 4.1, 2.1);
        benchmark::DoNotOptimize(s.Solve(state.range(0) != 0));
    }
}
BENCHMARK(BM_OurSolverDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibslvsDragStep(benchmark::State& state) {
    dcmtest::SlvsSketch base;
    Slvs_hEntity corner = 0;
    SlvsRectangles(base, &corner);
    for (auto _ : state) {
        dcmtest::SlvsSketch s = base;
        const Slvs_hParam px = s.entities[corner - 1].param[0],
                          py = s.entities[corner - 1].param[1];
        s.params[px - 1].val = 4.1;
        s.params[py - 1].val = 2.1;
        s.sys.dragged[0] = px;
        s.sys.dragged[1] = py;
        benchmark::DoNotOptimize(s.Solve());
    }
}
BENCHMARK(BM_LibslvsDragStep)->Unit(benchmark::kMillisecond);

// Arguments: lines, and for ours whether the analysis runs.
void BM_OurStaircase(benchmark::State& state) {
    dcmtest::Twin t;
    dcmtest::Staircase(t, int(state.range(0)));
    for (auto _ : state) {
        dcm::System s = t.ours;
        benchmark::DoNotOptimize(s.Solve(state.range(1) != 0));
    }
}
BENCHMARK(BM_OurStaircase)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

// The analysis alone, at the solved geometry.
void BM_OurStaircaseAnalysis(benchmark::State& state) {
    dcmtest::Twin t;
    dcmtest::Staircase(t, int(state.range(0)));
    t.ours.Solve(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.ours.Analyse());
}
BENCHMARK(BM_OurStaircaseAnalysis)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LibslvsStaircase(benchmark::State& state) {
    dcmtest::Twin t;
    dcmtest::Staircase(t, int(state.range(0)));
    for (auto _ : state) {
        dcmtest::SlvsSketch s = t.theirs;
        benchmark::DoNotOptimize(s.Solve());
    }
}
BENCHMARK(BM_LibslvsStaircase)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
