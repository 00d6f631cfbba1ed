// Selecting every entity of a drawing of 10,000 lines with the Edit Object palette shown and
// with it hidden, in the same run: the palette's refresh after the selection is the difference.
// Reported: seconds per select-all; the shown run should stay within twice the hidden one.
#include "interaction/dialogs/entedit.h"
#include "app/shell.h"
#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "interaction/selection/entsel.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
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

struct Environment {
    Environment() {
        root = "/tmp/qm-bench-entedit-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"user", "all", "run", "install", "docs"})
            std::filesystem::create_directories(root + folder);
        std::filesystem::copy(QM_APP_DATA, root + "install",
                              std::filesystem::copy_options::recursive);
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1600, 1000));
        SYS_SetEventSource(&quiet);
        SHELL_keepConsole = true;
        int status = 0;
        started = SHELL_StartUp({}, &status);
        if (!started) return;
        if (prefs && prefs->m_filing) prefs->m_filing->m_autoSave = 0;
        for (long i = 0; i < 10000; ++i) {
            const double x = double(i % 100) * 2.0, y = double(i / 100) * 2.0;
            thelist->Insert(new LineClass(Pt3D(x, y, 0), Pt3D(x + 1.5, y + 1.0, 0)));
        }
    }
    ~Environment() {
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

void BM_SelectAll(benchmark::State& state) {
    Environment& env = Env();
    if (!env.started || !gSelect) {
        state.SkipWithError("the program did not start");
        return;
    }
    const bool shown = state.range(0) != 0;
    ENTEDIT_EditEntity(shown ? 1 : -1);
    for (auto _ : state) {
        state.PauseTiming();
        gSelect->DeSelect(1);
        state.ResumeTiming();
        // Selecting notifies the palette, which rebuilds its pages from the selection.
        gSelect->SelectAll(1, 0);
    }
    gSelect->DeSelect(1);
    state.counters["shown"] = shown ? 1 : 0;
}

} // namespace

BENCHMARK(BM_SelectAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
