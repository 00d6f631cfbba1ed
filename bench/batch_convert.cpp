// A batch conversion of 200 small DXF files (the tree listed, every output checked against the
// inputs and the outputs already written, each file read into a drawing of its own, written and
// closed) against the same imports and exports called directly through the same filters, in
// the same run: what the run's bookkeeping costs on top of the conversions.
#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "interaction/dialogs/batchconvert.h"
#include "interaction/dialogs/iofilesdlg.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/selection/entsel.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFiles = 200;

// The headless program state both benchmarks share: a tree of folders under /tmp, one open
// drawing, the two DXF filters and the input files they convert.
struct Environment {
    Environment() {
        // The process id keeps two runs at the same time out of each other's folders.
        root = "/tmp/qm-bench-batch-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"user/Environ", "all", "install", "in", "out", "direct"})
            std::filesystem::create_directories(root + folder);
        // Redirected before PREFS_Init, with the folders already made, so the setup works on the
        // bench's own tree.
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1024, 768));
        WINDOW_Init();
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        // globals is a plain pointer into app, which must therefore live as long as anything uses
        // it.
        globals = app.get();
        ENTSEL_Startup();
        short status = -1;
        WINDOW_Create(0, 700, 200, 720, kWinStatus, nullptr, &status);
        WINDOW_AddDrawing(0);
        owner = std::make_unique<kvoIOFilesDlgC>(kvoIdDialog, "Bench", kvoRect(0, 0, 100, 100), 0,
                                                 0, "Bench");
        input = std::make_unique<kvoDXFFilterC>(owner.get(), 0, nullptr, "*.DXF");
        output = std::make_unique<kvoDXFFilterC>(owner.get(), 0, nullptr, "*.DXF");
        // Twenty short lines make up the drawing; the loop after it exports that same drawing 200
        // times, as part000.dxf to part199.dxf.
        for (int i = 0; i < 20; ++i)
            thelist->Insert(new LineClass(Pt3D(0, i, 0), Pt3D(5, i + 1, 0)));
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "part%03d.dxf", i);
            FileNameSpec file((root + "in/" + name).c_str());
            output->_useSelection = 0;
            output->Export(file);
        }
    }
    ~Environment() {
        // The filters were constructed with a raw pointer to owner, so they go before it.
        input.reset();
        output.reset();
        owner.reset();
        // With an error code, a folder that cannot be removed is ignored instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    std::unique_ptr<GlobalClass> app;
    std::unique_ptr<kvoIOFilesDlgC> owner;
    std::unique_ptr<kvoFileFilterC> input, output;
};

// Built on the first call, which both benchmarks make before their timed loop; later repetitions
// reuse the same files and filters.
Environment& Env() {
    static Environment env;
    return env;
}

void BM_BatchConversion(benchmark::State& state) {
    Environment& env = Env();
    for (auto _ : state) {
        // A new run for every pass, so converted starts afresh and can be compared with kFiles.
        // The out folder is not emptied in between, so later passes find the earlier outputs
        // there.
        CONVERT_Batch run;
        run.input = env.input.get();
        run.output = env.output.get();
        run.inFolder = env.root + "in/";
        run.outFolder = env.root + "out/";
        run.Run();
        if (run.converted != kFiles) state.SkipWithError("not every file converted");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BatchConversion)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Does the batch's work by hand with the same two filters and the same inputs, writing to a folder
// of its own so that the two benchmarks never meet each other's outputs.
void BM_DirectImportsAndExports(benchmark::State& state) {
    Environment& env = Env();
    for (auto _ : state) {
        int converted = 0;
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            // Kept without the extension because it names both ends: 7 gives in/part007.dxf and
            // direct/part007.dxf.
            std::snprintf(name, sizeof name, "part%03d", i);
            FileNameSpec from((env.root + "in/" + name + ".dxf").c_str());
            const std::string target = env.root + "direct/" + name + ".dxf";
            FileNameSpec to(target.c_str());
            env.input->_useSelection = 0;
            // A failed import is not counted, so the check after the loop reports it.
            if (!env.input->Import(&from)) continue;
            // Taken after the import, when the current window is the one of the drawing just read,
            // so that the close below hits that one and not the drawing from the setup.
            const short window = globals->m_curWindow;
            VIEW_Change(9);
            env.output->_useSelection = 0;
            if (env.output->Export(to)) {
                // The line-ending pass works on the finished file, so it follows a successful
                // export and is part of the time measured.
                env.output->PostAscii(target.c_str(), "\r\n", 0);
                ++converted;
            }
            // Closed whether or not the export worked, or drawings would pile up over the passes.
            WINDOW_CloseWindow(window);
        }
        if (converted != kFiles) state.SkipWithError("not every file converted");
    }
    // Counts files, as the batch benchmark does, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_DirectImportsAndExports)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
