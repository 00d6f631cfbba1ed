// Display facets and hidden lines of bodies against the Open CASCADE calls beneath them, on the
// same shapes with the same settings in the same run: GEI_EntityMesh (the mesh manager filling
// the facet list) against BRepMesh_IncrementalMesh with its triangulations read, GEI_FHLHidden
// (line entities per edge) against HLRBRep_PolyAlgo with its segments read.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "bench/gei_bench_session.h"
#include "bench/hlr_raw.h"
#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "model/curves/line.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/views/view.h"

namespace {

constexpr double kNormalTol = 16.0; // display resolution 2

BODY* Torus() {
    BODY* torus = nullptr;
    kernel::run_api("torus",
                    [&] { torus = kernel::create_body(BRepPrimAPI_MakeTorus(10, 3).Shape()); });
    return torus;
}

BODY* SplineBlock() {
    BODY* block = nullptr;
    api_make_cuboid(10, 6, 4, block);
    BODY* spline = nullptr;
    api_convert_to_spline(block, spline);
    api_del_entity(block);
    return spline;
}

struct Session {
    Session() {
        globals = new GlobalClass();
        gei_bench::StartSession();
        BODY* (*makers[])() = {gei_bench::HoledPlate, Torus, SplineBlock};
        for (auto make : makers) {
            auto* s = new SolidClass();
            GEI_AssignBody(s, make(), 0);
            solids.push_back(s);
        }
        view.eyePt = Pt3D(100, 100, 100);
        view.refPt = Pt3D(0, 0, 0);
    }
    std::vector<SolidClass*> solids;
    ViewClass view;
};

Session& session() {
    static Session s;
    return s;
}

TopoDS_Shape ShapeOf(SolidClass* s) {
    return kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(s)));
}

void BM_EntityMesh(benchmark::State& state) {
    SolidClass* s = session().solids[static_cast<size_t>(state.range(0))];
    double tolerances[4] = {0, 0, kNormalTol, 0};
    long facets = 0;
    for (auto _ : state) {
        facets = GEI_EntityMesh(s, tolerances, 0, 0, nullptr);
        benchmark::DoNotOptimize(facets);
    }
    state.counters["facets"] = static_cast<double>(facets);
}

void BM_RawIncrementalMesh(benchmark::State& state) {
    const TopoDS_Shape shape = ShapeOf(session().solids[static_cast<size_t>(state.range(0))]);
    const IMeshTools_Parameters params = gei_bench::RawParameters(shape);
    long facets = 0;
    for (auto _ : state) {
        BRepTools::Clean(shape);
        BRepMesh_IncrementalMesh mesh(shape, params);
        facets = 0;
        double sum = 0;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
            TopLoc_Location loc;
            const Handle(Poly_Triangulation) t =
                BRep_Tool::Triangulation(TopoDS::Face(x.Current()), loc);
            if (t.IsNull()) continue;
            // The layer hands over a normal at every node: the triangulation's own, here.
            t->ComputeNormals();
            for (int i = 1; i <= t->NbNodes(); ++i)
                sum += t->Node(i).Transformed(loc).X() + t->Normal(i).X();
            for (int i = 1; i <= t->NbTriangles(); ++i) {
                int a, b, c;
                t->Triangle(i).Get(a, b, c);
                sum += a + b + c;
            }
            facets += t->NbTriangles();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["facets"] = static_cast<double>(facets);
}

void BM_FHLHidden(benchmark::State& state) {
    Session& s = session();
    SolidClass* solid = s.solids[static_cast<size_t>(state.range(0))];
    kvoList in;
    in.Add(solid);
    long lines = 0;
    // Faceted once beforehand from a clean shape, as the raw side is.
    BRepTools::Clean(ShapeOf(solid));
    {
        kvoList out;
        GEI_FHLHidden(&s.view, 20, 0.1, 0, &in, &out, nullptr);
        for (long i = 0; i < out.Qty(); ++i)
            delete static_cast<LineClass*>(out.Data(i));
    }
    for (auto _ : state) {
        kvoList out;
        GEI_FHLHidden(&s.view, 20, 0.1, 0, &in, &out, nullptr);
        lines = out.Qty();
        for (long i = 0; i < out.Qty(); ++i)
            delete static_cast<LineClass*>(out.Data(i));
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["triangles"] = gei_bench::Triangles(ShapeOf(solid));
}

void BM_RawPolyAlgo(benchmark::State& state) {
    Session& s = session();
    const TopoDS_Shape shape = ShapeOf(s.solids[static_cast<size_t>(state.range(0))]);
    BRepMesh_IncrementalMesh mesh(shape, gei_bench::RawParameters(shape));
    const gp_Ax2 frame(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1));
    long segments = 0;
    for (auto _ : state) {
        segments = gei_bench::RawPolyAlgoSegments(shape, frame);
    }
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["triangles"] = gei_bench::Triangles(shape);
}

// 0 the plate with 400 holes, 1 the torus, 2 the B-spline block.
BENCHMARK(BM_EntityMesh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawIncrementalMesh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FHLHidden)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPolyAlgo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

// One pass of the plate takes seconds, and this kind of machine has slower and faster spells about
// as long: the repetitions of all cases are run in a random order, so that a spell falls on both
// sides of a comparison alike. A flag given on the command line still decides.
int main(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
