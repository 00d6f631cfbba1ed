// The regeneration of a drawing view in hidden-line mode 20 against the Open CASCADE pass
// beneath it: a model-to-sheet view of a plate with 1,000 through holes, regenerated a second
// time (its lines matched to those of the first and replaced), against HLRBRep_PolyAlgo on the
// same triangulated shape seen from the same eye with its visible segments read, in one run.

#include <benchmark/benchmark.h>

#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <gp_Ax2.hxx>

#include "bench/gei_bench_session.h"
#include "bench/hlr_raw.h"
#include "modeling/acis/gei_binding.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/display/view.h"
#include "modeling/drafting/auxview.h"
#include "modeling/preferences/prefs.h"

namespace {

struct Session {
    Session() {
        globals = new GlobalClass();
        PREFS_Init();
        gei_bench::StartSession();
        thelist = new EntListClass();
        curview = curDrawView = new ViewClass(); // the sheet
        curview->SetWinLimits(0, 0, 800, 600);
        plate = new SolidClass();
        GEI_AssignBody(plate, gei_bench::HoledPlate(40, 25), 0);
        thelist->Insert(plate);
        Pt3D corners[2] = {Pt3D(0, 100, 0), Pt3D(100, 0, 0)};
        view = new AuxViewClass(nullptr, corners, 1.0);
        view->m_flags.SetSubType(kAuxViewModelToSheet);
        ViewClass* own = view->OwnView();
        own->eyePt = Pt3D(100, 100, 100);
        own->refPt = Pt3D(0, 0, 0);
        view->Data().wireframeMode = 20;
        view->Data().shadedMode = 0;
        thelist->Insert(view);
        LINK_AddPCLink(plate, view, LINK_AUXVIEW_PARENT, 0, 2);
    }
    SolidClass* plate = nullptr;
    AuxViewClass* view = nullptr;
};

Session& session() {
    static Session s;
    return s;
}

TopoDS_Shape ShapeOf(SolidClass* s) {
    return kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(s)));
}

long Generated(AuxViewClass* view) {
    kvoList lines;
    view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
    return lines.Qty();
}

void BM_SecondRegen(benchmark::State& state) {
    Session& s = session();
    BRepTools::Clean(ShapeOf(s.plate));
    s.view->Regen(); // the first: its lines are what the second replaces
    for (auto _ : state)
        benchmark::DoNotOptimize(s.view->Regen());
    state.counters["lines"] = static_cast<double>(Generated(s.view));
    state.counters["triangles"] = gei_bench::Triangles(ShapeOf(s.plate));
}

void BM_RawPolyAlgo(benchmark::State& state) {
    Session& s = session();
    const TopoDS_Shape shape = ShapeOf(s.plate);
    BRepMesh_IncrementalMesh mesh(shape, gei_bench::RawParameters(shape));
    const gp_Ax2 frame(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1));
    long segments = 0;
    for (auto _ : state)
        segments = gei_bench::RawPolyAlgoSegments(shape, frame);
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["triangles"] = gei_bench::Triangles(shape);
}

BENCHMARK(BM_SecondRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPolyAlgo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
