// Change Type of 10,000 arcs to line segments against inserting the same lines directly, each
// regenerated, selected, drawn and recorded for undo in one command, in the same run. Reported:
// milliseconds per 10,000 arcs; the conversion should stay within 1.5 times the direct insertion.
#include "app/shell.h"
#include "foundation/entities/drawmodes.h"
#include "interaction/dialogs/convert/convert.h"
#include "interaction/selection/entsel.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Both benchmarks work in one headless program, started by the first call of Env() and shared
// until exit. Each pass puts a fresh set of arcs into thelist with the clock paused, then times
// only the making of lines from them. One side goes through CONVERT_Entity, whose dialog is
// answered by the responder installed at start-up; the other does the same steps by hand. The
// selection is cleared before each pass, since the conversion takes its input from the selected
// flags.
constexpr long kArcs = 10000;

struct Environment {
    Environment() {
        root = "/tmp/qm-bench-changetype-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"user", "all", "run", "install", "docs"})
            std::filesystem::create_directories(root + folder);
        std::filesystem::copy(QM_APP_DATA, root + "install",
                              std::filesystem::copy_options::recursive);
        // The runtime folder, base folders, backend and event source are all set before
        // SHELL_StartUp, so that start-up already runs on the scratch folders and the headless
        // screen.
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1600, 1000));
        SYS_SetEventSource(&quiet);
        SHELL_keepConsole = true;
        int status = 0;
        started = SHELL_StartUp({}, &status);
        // Keeps an automatic save from falling into a timed pass.
        if (prefs && prefs->m_filing) prefs->m_filing->m_autoSave = 0;
        // Stands in for the user: takes the first choice, has the source arcs deleted, and presses
        // OK through the dialog's own event dispatch.
        DLG_ConvertResponderSlot() = [](kvoConvertDlgC& d) {
            d.Choose(kvoConvertDlgC::kFirstChoice);
            d.SetDeleteSources(1);
            d.SetWorkLayer(0);
            kvoEventPushBtn ok(0x500);
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            return short(1);
        };
    }
    ~Environment() {
        DLG_ConvertResponderSlot() = nullptr;
        // The source points at the member `quiet`, so it is detached before that member is
        // destroyed.
        SYS_SetEventSource(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    bool started = false;
    SysEventQueue quiet; // no input ever arrives
};

Environment& Env() {
    static Environment env;
    return env;
}

std::vector<CircleClass*> Arcs() {
    std::vector<CircleClass*> arcs;
    for (long i = 0; i < kArcs; ++i) {
        // A grid of 100 by 100 at a step of 2, where arcs of radius 0.8 stay clear of each other:
        // arc 250 has its centre at x = 100, y = 4.
        const double x = double(i % 100) * 2.0, y = double(i / 100) * 2.0;
        auto* arc = new CircleClass(Pt3D(x, y, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.8, 0, 90);
        // The returned pointers are the same entities that thelist now holds, so callers use them
        // without deleting them.
        thelist->Insert(arc);
        arcs.push_back(arc);
    }
    return arcs;
}

void BM_ChangeTypeToLines(benchmark::State& state) {
    if (!Env().started || !gSelect) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        gSelect->DeSelect(1);
        for (CircleClass* arc : Arcs())
            arc->m_flags.selected = 1;
        state.ResumeTiming();
        CONVERT_Entity();
    }
    gSelect->DeSelect(1);
}

void BM_InsertLinesDirectly(benchmark::State& state) {
    if (!Env().started || !gSelect) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        gSelect->DeSelect(1);
        // New arcs are needed each pass because the loop below marks the ones it used as deleted.
        const std::vector<CircleClass*> arcs = Arcs();
        state.ResumeTiming();
        const bool opened = undo && undo->InitList("Lines", 1);
        for (CircleClass* arc : arcs) {
            // Joins neighbouring points, so five points give four lines; with none or one the loop
            // makes nothing.
            for (long k = 0; k + 1 < arc->m_numDPts; ++k) {
                const DPt3D& a = arc->m_dpts[k];
                const DPt3D& b = arc->m_dpts[k + 1];
                auto* line = new LineClass(Pt3D(a.x, a.y, a.z), Pt3D(b.x, b.y, b.z));
                line->Regen();
                ENTU_CopyLayerFonts(arc, line);
                thelist->Insert(line);
                line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                gSelect->SelectOne(line, 0, 1, 0);
                line->DrawAllWindows(kDrawNormal);
            }
            // The arc is not freed: it is erased from the windows and recorded for undo with the
            // delete flag, the counterpart of SetDeleteSources(1) in the dialog.
            arc->DrawAllWindows(kDrawErase);
            arc->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        }
        // Closed once after the last arc, so the whole set is a single undo command, and only if
        // the list was opened here.
        if (opened) undo->CloseList();
    }
    gSelect->DeSelect(1);
}

} // namespace

// The pass count is fixed because the drawing grows: each pass adds another 10,000 arcs and their
// lines to the same thelist.
BENCHMARK(BM_InsertLinesDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChangeTypeToLines)->Unit(benchmark::kMillisecond)->Iterations(3);
