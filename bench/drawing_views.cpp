// The regeneration of a drawing view in hidden-line mode 20 against the Open CASCADE pass
// beneath it: a model-to-sheet view of a plate with 1,000 through holes, regenerated a second
// time (its lines matched to those of the first and replaced), against HLRBRep_PolyAlgo on the
// same triangulated shape seen from the same eye with its visible segments read, in one run.
// And one step of a frame drag (the XOR outline erased, the frame moved, drawn again) on a sheet
// holding that view and 100,000 lines, against the same step on an empty sheet.

#include <benchmark/benchmark.h>

#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <gp_Ax2.hxx>

#include "bench/gei_bench_session.h"
#include "bench/hlr_raw.h"
#include "foundation/kernel/occ_body.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/view.h"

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

// A frame-drag step: the outline erased, moved one pixel (back and forth), drawn again.
void DragSteps(benchmark::State& state, AuxViewClass* view) {
    short x = 400, dx = 1;
    for (auto _ : state) {
        AUXVIEW_DrawFrame(view, 2, 0, 0);
        MoveOrResize(view, x, 300, short(x + dx), 300, 13);
        AUXVIEW_UpdateWindowFrame(view);
        AUXVIEW_DrawFrame(view, 2, 0, 0);
        x = short(x + dx);
        dx = short(-dx);
    }
}

void BM_FrameDragFullSheet(benchmark::State& state) {
    Session& s = session();
    static bool filled = false;
    if (!filled) {
        s.view->Regen();
        for (int i = 0; i < 100000; ++i)
            thelist->Insert(
                new LineClass(Pt3D(i % 300, i / 300, 0), Pt3D(i % 300 + 1, i / 300, 0)));
        filled = true;
    }
    DragSteps(state, s.view);
    state.counters["lines"] = 100000;
}

void BM_FrameDragEmptySheet(benchmark::State& state) {
    Session& s = session();
    EntListClass* full = thelist;
    EntListClass empty;
    thelist = &empty;
    Pt3D corners[2] = {Pt3D(0, 100, 0), Pt3D(100, 0, 0)};
    auto* view = new AuxViewClass(nullptr, corners, 1.0);
    view->m_flags.SetSubType(kAuxViewModelToSheet);
    empty.Insert(view);
    DragSteps(state, view);
    empty.FreeList(1);
    thelist = full;
    (void)s;
}

BENCHMARK(BM_SecondRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDragFullSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDragEmptySheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPolyAlgo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
