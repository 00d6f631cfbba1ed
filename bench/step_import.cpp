// A STEP file of 2,004 faces (334 coloured blocks) read through the layer's STEP import against
// Open CASCADE's STEPCAFControl_Reader reading and transferring it with colours, same run: the
// layer within 3 times of it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Pnt.hxx>

#include "foundation/kernel/api_step.h"
#include "foundation/kernel/kernapi.h"

namespace {

// One static Session writes a temporary STEP file of boxes with Open CASCADE's own writer, and
// both benchmarks read that file through its path. Whichever benchmark calls S() first pays for
// starting the modeller and writing the file, before its timed loop begins. Every timed pass
// covers reading and also releasing the result, so documents or items do not pile up between
// passes. The file is removed when the static Session is destroyed at normal process exit.
Handle(TDocStd_Document) NewDocument() {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("BinXCAF", doc);
    return doc;
}

struct Session {
    Session() {
        api_start_modeller(0);
        path = "/tmp/bench_step_import-" + std::to_string(getpid()) + ".stp";
        Handle(TDocStd_Document) doc = NewDocument();
        Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
        Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
        for (int i = 0; i < 334; ++i) {
            // Boxes of side 2 stand at a pitch of 3, twenty to a row, so a gap of 1 keeps them
            // separate bodies. The last, i = 333, starts at x = 39, y = 48. Standard_False adds
            // each as a simple shape, not as an assembly.
            const TDF_Label l = shapes->AddShape(
                BRepPrimAPI_MakeBox(gp_Pnt(3.0 * (i % 20), 3.0 * (i / 20), 0), 2, 2, 2).Shape(),
                Standard_False);
            // Colours alternate, blue for even i and red for odd.
            colors->SetColor(l, Quantity_Color(i % 2, 0, 1 - i % 2, Quantity_TOC_RGB),
                             XCAFDoc_ColorSurf);
        }
        STEPCAFControl_Writer writer;
        writer.Transfer(doc);
        writer.Write(path.c_str());
    }
    ~Session() { std::remove(path.c_str()); }
    std::string path;
};

Session& S() {
    static Session s;
    return s;
}

void BM_OccStepRead(benchmark::State& state) {
    Session& s = S();
    for (auto _ : state) {
        STEPCAFControl_Reader reader;
        reader.SetColorMode(Standard_True);
        reader.ReadFile(s.path.c_str());
        Handle(TDocStd_Document) doc = NewDocument();
        reader.Transfer(doc);
        benchmark::DoNotOptimize(doc.get());
        // The application holds on to each open document, so dropping the handle alone would leave
        // one more in memory after every pass.
        XCAFApp_Application::GetApplication()->Close(doc);
    }
}
BENCHMARK(BM_OccStepRead)->Unit(benchmark::kMillisecond);

void BM_StepImport(benchmark::State& state) {
    Session& s = S();
    size_t bodies = 0;
    for (auto _ : state) {
        std::vector<xchg_item> items;
        api_xstep_read(s.path.c_str(), items);
        bodies = items.size();
        xchg_delete_items(items);
    }
    state.counters["bodies"] = double(bodies);
}
BENCHMARK(BM_StepImport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
