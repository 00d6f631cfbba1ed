// Isolines of a cylinder's side against the raw Open CASCADE edges of the same iso curves: the
// layer's cost per line must stay flat as the lines grow in number (each made edge is a body of
// the call's rollback record, found there by an index, not a search). And the rollback record
// alone: bodies made and then changed in one bracket, against a plain list of them.

#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/journal.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"

#include <vector>

namespace {

constexpr double kRadius = 1.0, kHeight = 3.0;

void BM_LayerIsolines(benchmark::State& state) {
    static const bool started = api_start_modeller().ok();
    if (!started) {
        state.SkipWithError("no modeler");
        return;
    }
    BODY* cylinder = nullptr;
    api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, kHeight), kRadius, kRadius,
                            kRadius, nullptr, cylinder);
    ENTITY_LIST faces;
    api_get_faces(cylinder, faces);
    FACE* side = nullptr;
    for (int i = 0; i < faces.count() && !side; ++i)
        if (face_surface_type(static_cast<FACE*>(faces[i])) == CONE_TYPE)
            side = static_cast<FACE*>(faces[i]);
    const int n = int(state.range(0));
    for (auto _ : state) {
        ENTITY_LIST edges;
        if (!side || !api_face_nu_nv_isolines(n, n, side, SPAtransf(), edges).ok()) {
            state.SkipWithError("isolines failed");
            break;
        }
        state.PauseTiming();
        for (int i = 0; i < edges.count(); ++i)
            api_del_entity(edges[i]);
        state.ResumeTiming();
    }
    api_del_entity(cylinder);
    state.SetComplexityN(2 * n);
}

void BM_RawIsolines(benchmark::State& state) {
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(kRadius, kHeight).Shape();
    Handle(Geom_Surface) surface;
    for (TopExp_Explorer e(cylinder, TopAbs_FACE); e.More() && surface.IsNull(); e.Next()) {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(e.Current()));
        if (!s->IsKind(STANDARD_TYPE(Geom_Plane))) surface = s;
    }
    const int n = int(state.range(0));
    for (auto _ : state) {
        double u0, u1, v0, v1;
        surface->Bounds(u0, u1, v0, v1);
        v0 = 0, v1 = kHeight;
        std::vector<TopoDS_Edge> edges;
        for (int i = 0; i < n; ++i) {
            const double u = u0 + (u1 - u0) * (i + 1) / (n + 1);
            edges.push_back(BRepBuilderAPI_MakeEdge(surface->UIso(u), v0, v1).Edge());
            const double v = v0 + (v1 - v0) * (i + 1) / (n + 1);
            edges.push_back(BRepBuilderAPI_MakeEdge(surface->VIso(v), u0, u1).Edge());
        }
        benchmark::DoNotOptimize(edges.data());
    }
    state.SetComplexityN(2 * n);
}

// What an operation that makes n edges asks of the record: each made, then changed.
void BM_JournalMadeAndTouched(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<kernel::BodyRep> reps(n);
    for (auto _ : state) {
        kernel::journal_open();
        for (kernel::BodyRep& r : reps) {
            kernel::journal_created(&r);
            kernel::journal_touch(&r);
        }
        kernel::journal_close(true);
    }
    state.SetComplexityN(int64_t(n));
}

void BM_RawMadeList(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<kernel::BodyRep> reps(n);
    for (auto _ : state) {
        std::vector<kernel::BodyRep*> made;
        for (kernel::BodyRep& r : reps)
            made.push_back(&r);
        benchmark::DoNotOptimize(made.data());
    }
    state.SetComplexityN(int64_t(n));
}

} // namespace

BENCHMARK(BM_JournalMadeAndTouched)->RangeMultiplier(8)->Range(512, 262144)->Complexity();
BENCHMARK(BM_RawMadeList)->RangeMultiplier(8)->Range(512, 262144)->Complexity();
BENCHMARK(BM_LayerIsolines)
    ->RangeMultiplier(8)
    ->Range(64, 32768)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawIsolines)
    ->RangeMultiplier(8)
    ->Range(64, 32768)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
