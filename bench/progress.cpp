// The progress window's bar over a long job: a million value steps across the 248-pixel bar,
// against the same loop painting the same strips straight into a Cairo surface.
#include "interaction/dialogs/progress.h"
#include "display/windows/window.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace {

constexpr int kSteps = 1000000;

struct Screen {
    Screen() {
        SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        SYS_ResetInterface();
        SYS_InitInterface();
        // The app state is given the address of the member refs, so refs is filled first and must
        // outlive its use.
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        DLGC_Init();
    }
    ~Screen() {
        // Cleared first, since the pointer leads into this object, which is about to end.
        SYS_SetAppState(nullptr);
        SYS_ResetInterface();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }
    SysAppStateFields fields;
    SysAppStateRefs refs;
};

void BM_ProgressBarSteps(benchmark::State& state) {
    // Declared before the progress window so that it is destroyed after it.
    Screen screen;
    kvoProgressDlgC progress(0, 0, 0);
    progress.SetLabel1("Working");
    progress.Manage();
    for (auto _ : state) {
        // Back to zero, so each pass runs the whole bar again.
        progress.SetProgressVal1(0.0);
        for (int i = 1; i <= kSteps; ++i)
            progress.SetProgressVal1(static_cast<double>(i) / kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    progress.Unmanage();
}
BENCHMARK(BM_ProgressBarSteps)->Unit(benchmark::kMillisecond);

// The baseline: the same values, the same strip for each newly covered pixel, straight Cairo.
void BM_CairoStrips(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 281, 152);
    cairo_t* cr = cairo_create(surface);
    const kvoRect& R = ProgRect1;
    // Both edges belong to the bar, hence the + 1.
    const int w = R.right - R.left + 1;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, R.left, R.top, w, R.bottom - R.top + 1);
        cairo_fill(cr);
        int last = 0;
        // Set again in each pass, because clearing the bar left the source white.
        cairo_set_source_rgb(cr, 0, 0, 1);
        for (int i = 1; i <= kSteps; ++i) {
            const int px = static_cast<int>(w * (static_cast<double>(i) / kSteps));
            // Most steps end here. With w = 248 a pixel takes about 4,032 steps: i = 4032 still
            // gives 0, i = 4033 gives 1. The last step gives exactly w, so the bar ends full.
            if (px == last) continue;
            // The strip also repaints the pixel before the new ones: last = 1 and px = 2 give a
            // width of 2 from R.left.
            cairo_rectangle(cr, R.left + last - 1, R.top, px - last + 1, R.bottom - R.top + 1);
            cairo_fill(cr);
            cairo_surface_flush(surface);
            last = px;
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoStrips)->Unit(benchmark::kMillisecond);

} // namespace
