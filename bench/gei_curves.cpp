// Curve geometry through the modeler: evaluating an edge of a moved body (its owner's transform
// is looked up on every call), and recomputing a curve's display points from its shadow edge.

#include <benchmark/benchmark.h>

#include "foundation/kernel/kernapi.h"
#include "model/curves/circle.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_shadow_edges.h"

namespace {

struct Session {
    Session() {
        api_start_modeller(0);
        api_make_cuboid(1, 2, 3, block);
        api_apply_transf(block, translate_transf(SPAvector(5, 0, 0)));
        ENTITY_LIST edges;
        api_get_edges(block, edges);
        edge = static_cast<EDGE*>(edges[0]);
        globals = new GlobalClass();
    }
    BODY* block = nullptr;
    EDGE* edge = nullptr;
};

Session& session() {
    static Session s;
    return s;
}

void BM_EdgeEvalPoint(benchmark::State& state) {
    EDGE* edge = session().edge;
    Pt3D p, d;
    double t = 0.0;
    for (auto _ : state) {
        EdgeEvalPoint(edge, t, &p, &d);
        benchmark::DoNotOptimize(p);
        t = t < 1.0 ? t + 0.001 : 0.0;
    }
}
BENCHMARK(BM_EdgeEvalPoint);

void BM_CurveCalcDisplay(benchmark::State& state) {
    session();
    CircleClass arc(Pt3D(0, 0, 0), 10.0);
    arc.SetArc(Pt3D(1, 0, 0), 0, 270);
    arc.m_flags.resolution = static_cast<unsigned char>(state.range(0));
    GEI_GetEdge(&arc);
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_CurveCalcDisplay(&arc));
    state.counters["points"] = arc.m_numDPts;
    api_del_entity(GEI_GetEntity(&arc));
    GEI_SetEntity(&arc, nullptr);
}
BENCHMARK(BM_CurveCalcDisplay)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

} // namespace
