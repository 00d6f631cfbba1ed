// The first curvature colouring of a B-spline solid of about 100,000 facet vertices (its
// principal curvatures asked of the modeler, the range found, every vertex mapped to its band),
// as the shaded display asks it of an unseen curvature dialog, against BRepLProp_SLProps
// evaluated at the same vertices' (u, v) parameters in the same run. The colouring reports its
// time per pass over that of the plain evaluation as ratio_to_slprops (the bound is 2).

#include "bench/gei_bench_session.h"
#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/mesh_node_parameters.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "interaction/dialogs/falsecolordlg.h"
#include "model/entities/surfanal.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_facets.h"
#include "model/solids/solid.h"
#include "model/surfaces/surfutil.h"
#include "model/windows/drawsettings.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A 3 x 2 x 1 ellipsoid as one B-spline face: its curvatures change from vertex to vertex.
TopoDS_Shape Ellipsoid() {
    gp_GTrsf stretch;
    stretch.SetValue(1, 1, 3.0);
    stretch.SetValue(2, 2, 2.0);
    stretch.SetValue(3, 3, 1.0);
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
    return BRepBuilderAPI_GTransform(BRepBuilderAPI_NurbsConvert(sphere).Shape(), stretch, true)
        .Shape();
}

struct Session {
    Session() {
        globals = new GlobalClass();
        gei_bench::StartSession();
        DLG_InstallFalseColor();
        WINDOW_SetCurrentSettings(&settings);
        BODY* body = nullptr;
        kernel::run_api("ellipsoid", [&] { body = kernel::create_body(Ellipsoid()); });
        solid = new SolidClass();
        GEI_AssignBody(solid, body, 0);
        // The display's facets: an edge length that gives about 100,000 vertices.
        double tolerances[4] = {0, 0.0005, 4.0, 0.22};
        GEI_EntityMesh(solid, tolerances, 0, 0, &vertices);
        list.Add(solid);
        // The parameters of the same vertices, as the faceter handed them over.
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        face = TopoDS::Face(kernel::shape_of(faces[0]));
        DPt3D* v = nullptr;
        SURFU_GetFacetPtr(solid, nullptr, &vertices, nullptr, nullptr, &v, nullptr, 0);
        if (const kernel::NodeParameters* kept = kernel::node_parameters_of(faces[0]))
            for (long i = 0; i < vertices; ++i)
                if (auto at = kept->find(kernel::NodeKey{v[i].x, v[i].y, v[i].z});
                    at != kept->end())
                    uv.push_back(at->second);
    }
    DrawingSettings settings;
    SolidClass* solid = nullptr;
    long vertices = 0;
    kvoList list;
    TopoDS_Face face;
    std::vector<gp_Pnt2d> uv;
};

Session& session() {
    static Session s;
    return s;
}

double RawPass(Session& s) {
    const BRepAdaptor_Surface surface(s.face, false);
    double sum = 0;
    for (const gp_Pnt2d& p : s.uv) {
        BRepLProp_SLProps props(surface, p.X(), p.Y(), 2, 1e-9);
        if (props.IsCurvatureDefined()) sum += props.MaxCurvature() + props.MinCurvature();
    }
    return sum;
}

// As new: no buffers, no stored range.
void Forget(Session& s) {
    s.solid->data.Analysis.cleanUp();
    s.settings.surfAnal = SurfAnalSettings();
}

void BM_FirstCurvatureColouring(benchmark::State& state) {
    Session& s = session();
    double colour = 0, raw = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Forget(s);
        // The plain evaluation beside each pass, so that both see the same spells of the machine.
        const auto r0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RawPass(s));
        raw += std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        state.ResumeTiming();
        const auto c0 = std::chrono::steady_clock::now();
        {
            kvoCrvPlotSettingsDlgC dialog(&s.list, 0, 0);
            dialog.CheckForUpdate(0);
            benchmark::DoNotOptimize(dialog.ShownMax());
        }
        colour += std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
    }
    state.counters["vertices"] = double(s.vertices);
    state.counters["ratio_to_slprops"] = raw > 0 ? colour / raw : 0;
    if (!s.solid->data.Analysis.m_curvatureColors) state.SkipWithError("nothing was coloured");
}

void BM_RawSLProps(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawPass(s));
    state.counters["vertices"] = double(s.uv.size());
    if (s.uv.size() != size_t(s.vertices)) state.SkipWithError("vertices without parameters");
}

BENCHMARK(BM_FirstCurvatureColouring)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSLProps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
