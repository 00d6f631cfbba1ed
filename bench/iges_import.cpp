// The IGES import of a block with 2,000 holes (Open CASCADE's writer makes the file once),
// healing on as a person's import has it, into an empty drawing, against Open CASCADE's
// IGESControl_Reader reading and transferring the same file, same run: the import within 2
// times of the reader. A fourth case imports the same file with healing off.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include "bench/gei_bench_session.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/exchange/iges/igesrw.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/filemgr/filenamerec.h"

namespace {

// Times the reading of one IGES file by the drawing's import, with healing on and off, and by Open
// CASCADE's own reader. The cases share a Session, built on first use, that starts the modeler and
// preferences, sets the global objects and finds or writes the file. An empty path means that the
// file could not be written, and a case then reports an error before its loop.
constexpr int kColumns = 50, kRows = 40; // 2,000 holes

// The block, 2 mm between holes of 0.6 mm across, written in millimetres; kept in the temporary
// folder between runs, as writing it takes a while.
std::string Fixture() {
    // Whatever non-empty file has this name is used as it stands, so after a change to the block
    // or its holes, delete it or change the name.
    const std::string path = "/tmp/qm_bench_iges_holes_2000.igs";
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && st.st_size > 0) return path;
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(2.0 * kColumns, 2.0 * kRows, 5).Shape();
    TopTools_ListOfShape args, tools;
    args.Append(block);
    // Centres run from 1 to 99 in x and 1 to 79 in y, inside the 100 x 80 block. Each cylinder
    // spans z from -1 to 6 through a block from 0 to 5, so no end face coincides with a face of
    // the block.
    for (int i = 0; i < kColumns; ++i)
        for (int k = 0; k < kRows; ++k)
            tools.Append(BRepPrimAPI_MakeCylinder(
                             gp_Ax2(gp_Pnt(1 + 2.0 * i, 1 + 2.0 * k, -1), gp_Dir(0, 0, 1)), 0.3, 7)
                             .Shape());
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    // All cylinders go into a single cut as its tools, rather than one cut per hole on an ever
    // larger shape.
    cut.SetTools(tools);
    cut.Build();
    // Comes before the settings below, because it defines the parameters they set; setting an
    // undefined one has no effect.
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("write.iges.unit", "MM");
    // Mode 1, here and in the writer's second argument, writes the solid as a B-rep entity rather
    // than as separate trimmed surfaces.
    Interface_Static::SetIVal("write.iges.brep.mode", 1);
    IGESControl_Writer writer("MM", 1);
    writer.AddShape(cut.Shape());
    writer.ComputeModel();
    // Written under another name and renamed only when complete, so an interrupted run leaves no
    // partial file that the size test above would accept.
    const std::string temporary = path + ".part";
    if (!writer.Write(temporary.c_str()) || std::rename(temporary.c_str(), path.c_str()) != 0)
        return std::string();
    return path;
}

struct Session {
    Session() {
        gei_bench::StartSession();
        // Keeps the library's messages out of the benchmark's output and out of its times.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        path = Fixture();
    }
    std::unique_ptr<GlobalClass> app;
    std::unique_ptr<LayerClass> layers;
    std::string path;
};

Session& S() {
    static Session s;
    return s;
}

void BM_OccIgesRead(benchmark::State& state) {
    Session& s = S();
    if (s.path.empty()) {
        state.SkipWithError("the fixture was not written");
        return;
    }
    int faces = 0;
    for (auto _ : state) {
        IGESControl_Reader reader;
        reader.ReadFile(s.path.c_str());
        reader.TransferRoots();
        const TopoDS_Shape shape = reader.OneShape();
        // Reset so that the counter shows the faces of one read, not the sum over the iterations.
        faces = 0;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
            ++faces;
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = faces;
}
BENCHMARK(BM_OccIgesRead)->Unit(benchmark::kMillisecond);

void Import(benchmark::State& state, short heal) {
    Session& s = S();
    if (s.path.empty()) {
        state.SkipWithError("the fixture was not written");
        return;
    }
    IGES_Settings settings;
    settings.autoHeal = heal;
    long made = 0;
    for (auto _ : state) {
        EntListClass list;
        // The import's entities are counted in this list afterwards, so it has to be the current
        // one before the read.
        thelist = &list;
        benchmark::DoNotOptimize(IGES_Read(FileNameSpec(s.path.c_str()), &settings));
        made = 0;
        for (EntListElement* el = list.GetFirst(); el; el = el->Next())
            ++made;
        // The entities are freed and the global cleared while the list still exists, or thelist
        // would be left pointing at a dead local. Counting and freeing fall within the timed part.
        list.FreeList(1);
        thelist = nullptr;
    }
    state.counters["entities"] = double(made);
}

void BM_IgesImportHealing(benchmark::State& state) {
    Import(state, 1);
}
BENCHMARK(BM_IgesImportHealing)->Unit(benchmark::kMillisecond);

void BM_IgesImportNoHealing(benchmark::State& state) {
    Import(state, 0);
}
BENCHMARK(BM_IgesImportNoHealing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
