// Splitting a plate sheet by 50 lines lying on it from edge to edge through the modeler interface
// (each cutter imprinted in turn on a copy, then one sheet per face with fresh ids) against the raw
// Open CASCADE sequence beneath it in the same run: 50 BRepAlgoAPI_Splitter runs on the growing
// shape with the modeler's options (fuzzy value 0.01), then a copy of every face with its
// sub-shapes numbered.

#include <benchmark/benchmark.h>

#include <vector>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Pln.hxx>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/line.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/gei_session.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr int kLines = 50;

double line_y(int i) {
    return -9.8 + 19.6 * (i + 0.5) / kLines;
}

struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        GEI_SetShowErrorDialog(0);
        FACE* f = nullptr;
        api_face_plane(SPAposition(-10, -10, 0), 20, 20, nullptr, f);
        BODY* sheet = nullptr;
        api_mk_by_faces(nullptr, 1, &f, sheet);
        GEI_AssignBody(&plate, sheet, 0);
        for (int i = 0; i < kLines; ++i) {
            lines.push_back(new LineClass(Pt3D(-10, line_y(i), 0), Pt3D(10, line_y(i), 0)));
            cutters.Add(lines.back());
        }
    }
    ASurfClass plate;
    std::vector<LineClass*> lines;
    kvoList cutters;
};

Session& session() {
    static Session s;
    return s;
}

void BM_GEISplitPlateBy50Lines(benchmark::State& state) {
    Session& ses = session();
    for (auto _ : state) {
        kvoList sheets;
        benchmark::DoNotOptimize(GEI_SplitFaces(&ses.plate, &ses.cutters, &sheets));
        if (sheets.Qty() != kLines + 1) state.SkipWithError("the plate did not split");
        for (long i = 0; i < sheets.Qty(); ++i)
            api_del_entity(static_cast<BODY*>(sheets.Data(i)));
    }
}
BENCHMARK(BM_GEISplitPlateBy50Lines)->Unit(benchmark::kMillisecond);

void BM_RawSplitterPlateBy50Lines(benchmark::State& state) {
    const TopoDS_Shape plate =
        BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), -10, 10, -10, 10).Shape();
    std::vector<TopoDS_Shape> edges;
    for (int i = 0; i < kLines; ++i)
        edges.push_back(
            BRepBuilderAPI_MakeEdge(gp_Pnt(-10, line_y(i), 0), gp_Pnt(10, line_y(i), 0)).Shape());
    for (auto _ : state) {
        TopoDS_Shape current = plate;
        for (const TopoDS_Shape& e : edges) {
            TopTools_ListOfShape arguments, tools;
            arguments.Append(current);
            tools.Append(e);
            BRepAlgoAPI_Splitter split;
            split.SetArguments(arguments);
            split.SetTools(tools);
            split.SetRunParallel(Standard_False);
            split.SetNonDestructive(Standard_True);
            split.SetToFillHistory(Standard_True);
            // A curve lying on the target is imprinted with the point tolerance at 0.01.
            split.SetFuzzyValue(0.01);
            split.Build();
            current = split.Shape();
        }
        int faces = 0;
        for (TopExp_Explorer x(current, TopAbs_FACE); x.More(); x.Next()) {
            const TopoDS_Shape copy = BRepBuilderAPI_Copy(x.Current()).Shape();
            TopTools_IndexedMapOfShape ids;
            TopExp::MapShapes(copy, TopAbs_EDGE, ids);
            faces += 1 + 0 * ids.Extent();
        }
        if (faces != kLines + 1) state.SkipWithError("the plate did not split");
    }
}
BENCHMARK(BM_RawSplitterPlateBy50Lines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
