// Curve approximation: fitting a B-spline to an arc (the refinement's projections dominate),
// and the spline text reader over a file of many points.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "foundation/curves/splinetext.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/circle.h"
#include "model/curves/curvefit.h"
#include "model/globals/globals.h"

namespace {

// Times two independent jobs: turning an arc into a spline curve, and parsing in-memory text into
// a counting sink. The arc case first starts the modeller and makes the globals through a
// function-local static, so that set-up runs once per process and before the timed loop. The text
// case makes no session.
struct Session {
    Session() {
        api_start_modeller(0);
        globals = new GlobalClass();
    }
};

void BM_ConvertArc(benchmark::State& state) {
    static Session session;
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0, 270);
    for (auto _ : state) {
        CurveClass* out = nullptr;
        CRVFit_ConvertCurve(&arc, &out, 0);
        benchmark::DoNotOptimize(out);
        // The caller owns the converted curve, so freeing it is part of each timed pass.
        delete out;
    }
}
BENCHMARK(BM_ConvertArc)->Unit(benchmark::kMillisecond);

class CountingSink : public SplineTextSink {
public:
    void Section(const Pt3D*, long count, short, double) override { points += count; }
    void LawSpline(const char*, double, double) override {}
    void LawSurface(const char*, const double*) override {}
    void BadLine(long, const char*) override {}
    long points = 0;
};

void BM_ReadSplineText(benchmark::State& state) {
    // Built before timing starts; i = 3 gives the line "1.500000 0.750000 1.5".
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += std::to_string(i * 0.5) + " " + std::to_string(i * 0.25) + " 1.5\n";
    for (auto _ : state) {
        // A fresh stream per pass starts again at the first byte; opening and closing it count in
        // the time.
        FILE* f = fmemopen(text.data(), text.size(), "rb");
        CountingSink sink;
        SPLINE_ReadText(f, sink);
        std::fclose(f);
        benchmark::DoNotOptimize(sink.points);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_ReadSplineText)->Arg(100000);

} // namespace
