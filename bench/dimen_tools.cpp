// One step of dragging a placed dimension by its text (MoveDimension's step: the snap search at
// the pointer, the move, the two exclusive-or draws) in a drawing of 100,000 lines against the
// same step in an empty drawing, in the same run; the bound is 1.5 times. The ratio is reported
// as the counter ratio_to_empty of the big drawing's run.
#include "app/dimentools.h"
#include "app/shell.h"
#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimlinear.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Environment {
    Environment() {
        root = "/tmp/qm-bench-dimtools-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"user", "all", "run", "install"})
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
        if (started && prefs && prefs->m_filing) prefs->m_filing->m_autoSave = 0;
    }
    ~Environment() {
        SYS_SetEventSource(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    bool started = false;
    SysEventQueue quiet;
};

Environment& Env() {
    static Environment env;
    return env;
}

double gEmptySeconds = 0;

void DragStep(benchmark::State& state) {
    if (!Env().started) {
        state.SkipWithError("the application did not start");
        return;
    }
    const long lines = state.range(0);
    WINDOW_AddDrawing(0);
    const short window = globals->m_curWindow;
    // The lines lie far from the dimension: the snap search still walks them.
    for (long i = 0; i < lines; ++i) {
        const double x = 100 + double(i % 1000) * 2.0, y = 100 + double(i / 1000) * 2.0;
        thelist->Insert(new LineClass(Pt3D(x, y, 0), Pt3D(x + 1.5, y + 1.0, 0)));
    }
    Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
    HVPDim* d = CreateDimension(kDimSubHorizontal, 0, pts, 3, 0.0);
    Pt3D p = d ? d->GetPts(2) : Pt3D();
    short x = 0, y = 0;
    if (curview) curview->ModToWin(p, &x, &y);
    int k = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        short sx = static_cast<short>(x + (k & 7)), sy = y;
        ++k;
        if (SmartCursor) SmartCursor->CheckCursorSnaps(&sx, &sy, 1, 0);
        if (d) DIMEN_DragStep(d, p, EVT_Snap().GetCurSnap());
    }
    const double per =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations() ? state.iterations() : 1);
    if (lines == 0)
        gEmptySeconds = per;
    else if (gEmptySeconds > 0)
        state.counters["ratio_to_empty"] = per / gEmptySeconds;
    WINDOW_SetFileChanged(0);
    WINDOW_CloseWindow(window);
}

BENCHMARK(DragStep)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
