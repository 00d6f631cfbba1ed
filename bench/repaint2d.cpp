// The wireframe repaint of a drawing of N lines through its view (Repaint(1, 1, 1, null): list
// walk, colour and pen per entity, model-to-window mapping, clipping, 2D lines) against the raw
// baseline beneath it: the same window segments stroked straight with Cairo on the same
// surface, without antialiasing, one segment at a time.
#include "display/views/viewrepaint.h"
#include "model/curves/line.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_winmgr.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

namespace {

// A line starts below x = 1000 and y = 740 and its end adds 24 and 17, so model coordinates reach
// 1023 by 756 at most, inside this size.
constexpr short kWidth = 1024, kHeight = 768;

// A drawing of n short lines scattered over the window, drawn through a pixel view.
struct Drawing {
    // The order matters because these are global pointers: the globals exist before the page
    // settings hang on them, the list is current before lines go into it, and the view is made
    // before it maps their ends.
    explicit Drawing(long n) {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        globals->m_pageProps = &page;
        G2D_initpatterns();
        world = SYS_MakeOffscreen(kWidth, kHeight);
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWidth, kHeight);
        curview = curDrawView = view.get();
        VIEW_InstallServices();
        for (long i = 0; i < n; ++i) {
            const double x = (i * 37) % 1000, y = (i * 53) % 740;
            thelist->Insert(new LineClass(Pt3D(x, y, 0), Pt3D(x + 24, y + 17, 0)));
            short x1, y1, x2, y2;
            // Mapped once here, before any timing, so the baseline pays nothing for the mapping
            // that a repaint does.
            view->ModToWin(Pt3D(x, y, 0), &x1, &y1);
            view->ModToWin(Pt3D(x + 24, y + 17, 0), &x2, &y2);
            segments.push_back({x1, y1, x2, y2});
        }
    }
    // The list is emptied while the globals, layers and preferences still stand. Each benchmark
    // run builds its own drawing, so no global pointer may be left aimed at this one.
    ~Drawing() {
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        VIEW_SetServices(ViewServices());
        SYS_DisposeGWorld(world);
        globals = nullptr;
        app.reset();
        PREFS_CleanUp();
    }
    struct Segment {
        short x1, y1, x2, y2;
    };
    std::unique_ptr<GlobalClass> app;
    DrawSizeProps page;
    GWorldPtr world = nullptr;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
    std::vector<Segment> segments;
};

void BM_Repaint2D(benchmark::State& state) {
    Drawing d(state.range(0));
    for (auto _ : state)
        curDrawView->Repaint(1, 1, 1, nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Repaint2D)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RawCairoSegments(benchmark::State& state) {
    Drawing d(state.range(0));
    cairo_t* cr = cairo_create(d.world->surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state) {
        for (const Drawing::Segment& s : d.segments) {
            // Whole coordinates fall between pixels in Cairo: the half moves a line of width 1
            // onto pixel centres, (10, 20) becoming (10.5, 20.5).
            cairo_move_to(cr, s.x1 + 0.5, s.y1 + 0.5);
            cairo_line_to(cr, s.x2 + 0.5, s.y2 + 0.5);
            cairo_stroke(cr);
        }
        // Flushed inside the timed loop, so that drawing Cairo still holds back is counted.
        cairo_surface_flush(d.world->surface);
    }
    cairo_destroy(cr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RawCairoSegments)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
