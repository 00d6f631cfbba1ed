// The progress report as long jobs call it: a million kind-1 reports with one label against the
// same 248 strips painted straight with Cairo, and a million wait-cursor reports against a
// million reads of the tick clock.
#include "display/windows/window.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/progress.h"
#include "interaction/ui/promptbar.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace {

constexpr long kReports = 1000000;

struct Screen {
    Screen() {
        SYSTEST_StartHeadlessScreen(1024, 768);
        WINDOW_Init();
        SYS_ResetInterface();
        SYS_InitInterface();
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        DLGC_Init();
        short id = -1;
        WINDOW_Create(0, 100, 400, 400, kWinDrawing, nullptr, &id);
        fields.curWindow = drawingId = id;
        PROMPT_CreateWindow();
        PROMPT_Init();
    }
    ~Screen() {
        PROMPT_CleanUp();
        WINDOW_Destroy(PromptWindowId);
        WINDOW_Destroy(drawingId);
        PromptWindowId = -1;
        SYS_SetAppState(nullptr);
        SYS_ResetInterface();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }
    SysAppStateFields fields;
    SysAppStateRefs refs;
    short drawingId = -1;
};

void BM_StatusReports(benchmark::State& state) {
    Screen screen;
    // The window is shown once, as for one long job; each pass runs the bar from empty.
    PROMPT_ShowStatus(1, "Regenerating", kReports, 1, 0);
    for (auto _ : state)
        for (long i = 0; i <= kReports; ++i)
            PROMPT_ShowStatus(1, "Regenerating", kReports, 1, i);
    PROMPT_ClearStatus(1);
    state.SetItemsProcessed(state.iterations() * kReports);
}
BENCHMARK(BM_StatusReports)->Unit(benchmark::kMillisecond);

// The baseline: the same values, one strip for each newly covered pixel, straight Cairo.
void BM_CairoStrips(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 281, 152);
    cairo_t* cr = cairo_create(surface);
    const kvoRect& R = ProgRect1;
    const int w = R.right - R.left + 1;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, R.left, R.top, w, R.bottom - R.top + 1);
        cairo_fill(cr);
        int last = 0;
        cairo_set_source_rgb(cr, 0, 0, 1);
        for (long i = 0; i <= kReports; ++i) {
            const int px = static_cast<int>(w * (static_cast<double>(i) / kReports));
            if (px == last) continue;
            cairo_rectangle(cr, R.left + last - 1, R.top, px - last + 1, R.bottom - R.top + 1);
            cairo_fill(cr);
            cairo_surface_flush(surface);
            last = px;
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(state.iterations() * kReports);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoStrips)->Unit(benchmark::kMillisecond);

void BM_WaitCursorReports(benchmark::State& state) {
    Screen screen;
    for (auto _ : state)
        for (long i = 0; i < kReports; ++i)
            PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    state.SetItemsProcessed(state.iterations() * kReports);
}
BENCHMARK(BM_WaitCursorReports)->Unit(benchmark::kMillisecond);

// The baseline: the tick clock read as often.
void BM_TickClockReads(benchmark::State& state) {
    for (auto _ : state)
        for (long i = 0; i < kReports; ++i)
            benchmark::DoNotOptimize(SYS_Timer(nullptr));
    state.SetItemsProcessed(state.iterations() * kReports);
}
BENCHMARK(BM_TickClockReads)->Unit(benchmark::kMillisecond);

} // namespace
