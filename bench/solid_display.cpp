// A solid's display curves and one edge pick on it, against what lies beneath them in the same
// run: CalcDisplayPts on a block minus a 20 x 20 grid of holes against the body's edge and iso
// curves made straight (GEI_KVOToCurves plus GEI_CalcIsoCurves), and one single edge pick
// (EntSelect) against testing the solid's edge curves one by one with the pick tests.
#include "bench/gei_bench_session.h"
#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/kernapi.h"
#include "interaction/selection/entsel.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_session.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/view.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

struct Session {
    Session() {
        globals = new GlobalClass();
        PREFS_Init();
        gei_bench::StartSession();
        ENTSEL_Startup();
        curview = &view;
        solid = new SolidClass();
        GEI_AssignBody(solid, gei_bench::HoledPlate(), 0);
        solid->data.IsoU = solid->data.IsoV = 2;
        solid->DisplayMethod(0);
        solid->CheckDisplayStatus();
    }
    SolidClass* solid = nullptr;
    ViewClass view;
};

Session& session() {
    static Session s;
    return s;
}

void FreeCurves(kvoList& list) {
    for (long i = 0; i < list.Qty(); ++i)
        delete static_cast<EntData*>(list.Data(i));
}

void BM_CalcDisplayPts(benchmark::State& state) {
    SolidClass* s = session().solid;
    for (auto _ : state) {
        s->CalcDisplayPts(1, 0);
        benchmark::DoNotOptimize(s->data.EdgeCurves.size());
    }
    state.counters["edges"] = double(s->data.EdgeCurves.size());
}
BENCHMARK(BM_CalcDisplayPts)->Unit(benchmark::kMillisecond);

void BM_RawEdgeAndIsoCurves(benchmark::State& state) {
    SolidClass* s = session().solid;
    for (auto _ : state) {
        kvoList edges, isos;
        GEI_KVOToCurves(s, 0, 0, nullptr, nullptr, &edges, nullptr);
        GEI_CalcIsoCurves(s, s->data.IsoU, s->data.IsoV, &isos);
        benchmark::DoNotOptimize(edges.Qty() + isos.Qty());
        FreeCurves(edges);
        FreeCurves(isos);
    }
}
BENCHMARK(BM_RawEdgeAndIsoCurves)->Unit(benchmark::kMillisecond);

// A pick box about the middle of the plate's last top edge (y 20), where no hole is near.
double gBox[4] = {-0.2, 19.8, 0.2, 20.2};

void BM_EdgePick(benchmark::State& state) {
    SolidClass* s = session().solid;
    SelectStruct pick;
    pick.pickFlags = 2;
    long hits = 0;
    for (auto _ : state) {
        SelectInfoStruct info;
        ENTSEL_NewRecord(&info);
        info.singlePick = 1;
        hits += s->EntSelect(pick, gBox, &info) ? 1 : 0;
        ENTSEL_FreeRecord(&info);
        s->SetSelectPIds(0, nullptr, 0);
    }
    if (!hits) state.SkipWithError("the edge was not picked");
}
BENCHMARK(BM_EdgePick);

void BM_RawEdgeCurveTests(benchmark::State& state) {
    SolidClass* s = session().solid;
    SelectStruct pick;
    pick.pickFlags = 2;
    long hits = 0;
    for (auto _ : state) {
        SelectInfoStruct info;
        ENTSEL_NewRecord(&info);
        info.singlePick = 1;
        for (SolidEdgeCurve const& e : s->data.EdgeCurves) {
            CurveClass* c = e.curve;
            const short hit = c->m_flags.type == ENT_LINE
                                  ? ENTSEL_CheckPtSegInBox(c, pick, gBox, &info)
                                  : ENTSEL_CheckDPtSegInBox(c, pick, gBox, &info);
            if (hit) {
                ++hits;
                break;
            }
        }
        ENTSEL_FreeRecord(&info);
    }
    if (!hits) state.SkipWithError("the edge was not hit");
}
BENCHMARK(BM_RawEdgeCurveTests);

} // namespace

BENCHMARK_MAIN();
