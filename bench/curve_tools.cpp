// One rubber-band update of a line preview (remove the old band, move the end, draw the band,
// reload the quick bar) in a drawing window on the headless screen: in a drawing of 100,000
// lines against the same update in an empty drawing, in the same run. The update touches the
// preview alone, so the two stay within a small factor of each other.
#include "display/windows/window.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "tools/curves/curvetools.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

struct Drawing {
    explicit Drawing(long n) {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        WINDOW_Create(100, 100, 500, 500, kWinDrawing, nullptr, &window);
        globals->m_curWindow = window;
        SYS_SetCurrentWindow(window, 2);
        view = std::make_unique<TestPixelView>(400, 400);
        curview = curDrawView = view.get();
        cp = &plane;
        SmartCursor = new SCData;
        gQBar = new QuickBarClass();
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0, 400), step(-12, 12);
        for (long i = 0; i < n; ++i) {
            const Pt3D a(at(rng), at(rng), 0);
            thelist->Insert(new LineClass(a, Pt3D(a.x + step(rng), a.y + step(rng), 0)));
        }
        acc = std::make_unique<EVT_DAClass>(2, 2);
        acc->SetPts(0, Pt3D(200, 200, 0));
        acc->count = 1;
        acc->userData = 1;
        UpdateLine(acc.get(), Pt3D(250, 210, 0), 1);
    }
    ~Drawing() {
        delete acc->preview;
        acc.reset();
        delete gQBar;
        gQBar = nullptr;
        delete SmartCursor;
        SmartCursor = nullptr;
        WINDOW_Destroy(window);
        WM_Reset();
        SYS_SetBackend(nullptr);
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        cp = nullptr;
        globals = nullptr;
        app.reset();
        PREFS_CleanUp();
    }

    std::unique_ptr<GlobalClass> app;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
    std::unique_ptr<EVT_DAClass> acc;
    CPClass plane;
    short window = -1;
};

void BM_LinePreviewUpdate(benchmark::State& state) {
    Drawing d(state.range(0));
    int i = 0;
    for (auto _ : state) {
        const double a = (i++ % 360) * 3.14159265358979 / 180;
        benchmark::DoNotOptimize(
            UpdateLine(d.acc.get(), Pt3D(200 + 80 * std::cos(a), 200 + 80 * std::sin(a), 0), 0));
    }
}

} // namespace

BENCHMARK(BM_LinePreviewUpdate)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);
