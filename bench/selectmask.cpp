// The selection filter's refresh after a command in show-used-only mode, on a drawing of
// 100,000 entities of a few kinds, colours and layers, against one plain walk of the list that
// reads each entity's type, layer and colour, in the same run. The refresh should stay within
// three times the walk.
#include "model/dialogs/selectmask.h"
#include "app/shell.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/selectmaskdlg.h"
#include "interaction/selection/entsel.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Both benchmarks run over this one drawing, so their times compare directly: the refresh time
// divided by the walk time is the factor the limit of three applies to.
constexpr long kEntities = 100000;

// Starts the whole program without a display, in folders of its own, and fills the drawing. The
// benchmarks reach it through Env() and must check `started` before they touch the program's
// globals.
struct Environment {
    Environment() {
        // The process id keeps two runs at the same time apart. The trailing slash matters because
        // folder names are appended to root directly.
        root = "/tmp/qm-bench-selectmask-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"user", "all", "run", "install", "docs"})
            std::filesystem::create_directories(root + folder);
        std::filesystem::copy(QM_APP_DATA, root + "install",
                              std::filesystem::copy_options::recursive);
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        // The folders, the backend and the event source are in place before SHELL_StartUp, so that
        // start-up finds the scratch folders and the headless window system.
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1600, 1000));
        SYS_SetEventSource(&quiet);
        SHELL_keepConsole = true;
        int status = 0;
        started = SHELL_StartUp({}, &status);
        // A failed start leaves `started` false and the drawing unbuilt; each benchmark then
        // reports an error instead of a time.
        if (!started) return;
        if (prefs && prefs->m_filing) prefs->m_filing->m_autoSave = 0;
        unsigned short layers[4] = {layerlist->GetWork(), 0, 0, 0};
        for (int i = 1; i < 4; ++i)
            layers[i] = layerlist->AddLayerUser(("Layer " + std::to_string(i)).c_str(), 0, 0);
        const RGB8 colours[4] = {RGB8(0, 0, 0), RGB8(255, 0, 0), RGB8(0, 0, 255), RGB8(1, 2, 3)};
        for (long i = 0; i < kEntities; ++i) {
            // A grid of 300 entities to a row, two units apart: entity 301 lands at (2, 2). A line
            // spans 1.5 by 1.0 and a circle is 1 across, so neighbours do not touch.
            const double x = double(i % 300) * 2.0, y = double(i / 300) * 2.0;
            // Every fifth entity is a circle, which gives 20,000 circles and 80,000 lines.
            EntData* e =
                i % 5 == 0
                    ? static_cast<EntData*>(new CircleClass(Pt3D(x, y, 0), 0.5, Pt3D(0, 0, 1)))
                    : new LineClass(Pt3D(x, y, 0), Pt3D(x + 1.5, y + 1.0, 0));
            // Colours change with each entity and layers after each run of seven: entity 8 gets
            // colour 0 and layer 1. Any 140 entities in a row hold all the mixes of kind, colour
            // and layer.
            e->Color(colours[i % 4]);
            e->m_flags.layerId = layers[(i / 7) % 4];
            thelist->Insert(e);
        }
        // The setting is stored before the dialog opens; BM_UsedOnlyRefresh checks that the mode
        // really took effect.
        IniFile(FILE_BuildIniFile(2, 1), true).PutBool("SelectMaskDlg", "ShowUsedOnly", true);
        DLG_SelectMask(gSelect);
    }
    ~Environment() {
        // The event source is a member of this object, so the program must let go of its address
        // before the members are destroyed.
        SYS_SetEventSource(nullptr);
        std::error_code ignored;
        // With an error code passed in, a failed removal throws nothing out of the destructor.
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    bool started = false;
    SysEventQueue quiet; // no input ever arrives
};

Environment& Env() {
    // Built on the first call, kept for all later ones and destroyed at exit.
    static Environment env;
    return env;
}

void BM_PlainWalk(benchmark::State& state) {
    if (!Env().started) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        unsigned long sum = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            const RGB8 c = e->Color();
            sum += unsigned(e->m_flags.type) + e->m_flags.layerId + c.red + c.green + c.blue;
        }
        // Using the sum keeps the compiler from dropping the whole walk as dead code.
        benchmark::DoNotOptimize(sum);
    }
}

void BM_UsedOnlyRefresh(benchmark::State& state) {
    kvoSelectMaskDlgC* palette = DLG_SelectMaskPalette();
    // Timing a hidden palette, or one in another mode, would give a figure that says nothing about
    // the refresh, so that case is an error.
    if (!Env().started || !palette || !palette->IsManaged() || !DLG_SelectMaskUsedOnly()) {
        state.SkipWithError("the palette is not shown in show-used-only mode");
        return;
    }
    for (auto _ : state)
        DLG_SelectMaskUpdate(kMaskTypes | kMaskLayers | kMaskColors); // as a command closes
}

} // namespace

BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_UsedOnlyRefresh)->Unit(benchmark::kMillisecond)->MinTime(1.0);
