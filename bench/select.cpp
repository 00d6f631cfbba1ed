// Picking over a drawing of 1,000,000 short lines filling a 1000 x 1000 pixel window (one line
// a pixel; about 1 GB): a window taking 10,000 lines, a window taking 100 and a single click,
// through the selection manager, against the raw baseline beneath them in the same run: the
// inclusive test of every entity's cached window rectangle, setting the selected byte and
// drawing the taken lines straight with Cairo. Not run by CI (no test registers it).
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr short kWindow = 1000;
constexpr long kSide = 1000; // lines a row and rows

struct Drawing {
    Drawing() {
        PREFS_Init();
        prefs->m_select->m_ambPopup = 0;
        prefs->m_select->m_entireExtents = 1;
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWindow, kWindow);
        curview = curDrawView = view.get();
        cp = &plane;
        SmartCursor = new SCData;
        ENTSEL_Startup();
        for (long j = 0; j < kSide; ++j)
            for (long i = 0; i < kSide; ++i) {
                const Pt3D a(i + 0.2, j + 0.2, 0);
                thelist->Insert(new LineClass(a, Pt3D(a.x + 0.5, a.y + 0.4, 0)));
            }
        ENTLIST_UpdateWindowExtents(1);
        // The index is built once, with the pick box's margin, before anything is timed.
        std::vector<EntData*> warm;
        SNAPINDEX_Candidates(500, 500, prefs->m_select->m_pickBoxSize, warm);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindow, kWindow);
        cr = cairo_create(surface);
    }
    ~Drawing() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        ENTSEL_Shutdown();
        delete SmartCursor;
        SmartCursor = nullptr;
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        cp = nullptr;
        globals = nullptr;
        app.reset();
        PREFS_CleanUp();
        SNAPINDEX_Invalidate();
    }
    // The raw baseline: every cached window rectangle tested, the taken ones drawn.
    long Baseline(short const* r) {
        long taken = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            short const* w = e->m_extents->winRect;
            if (w[0] < r[0] || w[2] > r[2] || w[1] < r[1] || w[3] > r[3]) continue;
            e->m_flags.selected = 1;
            cairo_move_to(cr, w[0], w[1]);
            cairo_line_to(cr, w[2], w[3]);
            ++taken;
        }
        cairo_stroke(cr);
        return taken;
    }
    void Clear() {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            el->Data()->m_flags.selected = 0;
        gSelect->count = 0;
    }

    std::unique_ptr<GlobalClass> app;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
    CPClass plane;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

Drawing& TheDrawing() {
    static Drawing d;
    return d;
}

// A window of side pixels at the middle of the drawing.
std::vector<short> Window(short side) {
    const short l = static_cast<short>(400), t = static_cast<short>(400);
    return {l, t, static_cast<short>(l + side), static_cast<short>(t + side)};
}

void BM_BaselineScan(benchmark::State& state) {
    Drawing& d = TheDrawing();
    std::vector<short> r = Window(static_cast<short>(state.range(0)));
    long taken = 0;
    for (auto _ : state) {
        taken = d.Baseline(r.data());
        state.PauseTiming();
        d.Clear();
        state.ResumeTiming();
    }
    state.counters["taken"] = static_cast<double>(taken);
}

void BM_WindowSelect(benchmark::State& state) {
    Drawing& d = TheDrawing();
    std::vector<short> r = Window(static_cast<short>(state.range(0)));
    SelectStruct request = gSelect->filter;
    request.setCursor = 0;
    long taken = 0;
    for (auto _ : state) {
        gSelect->GetSelect(request, r.data(), 0, 1, nullptr, std::string());
        state.PauseTiming();
        taken = gSelect->count;
        d.Clear();
        state.ResumeTiming();
    }
    state.counters["taken"] = static_cast<double>(taken);
}

void BM_ClickSelect(benchmark::State& state) {
    Drawing& d = TheDrawing();
    short r[4] = {496, 496, 504, 504};
    SelectStruct request = gSelect->filter;
    request.setCursor = 0;
    long taken = 0;
    for (auto _ : state) {
        gSelect->GetSelect(request, r, 1, 1, nullptr, std::string());
        state.PauseTiming();
        taken = gSelect->count;
        d.Clear();
        state.ResumeTiming();
    }
    state.counters["taken"] = static_cast<double>(taken);
}

// 100 pixels a side take 10,000 lines, 10 a side take 100.
BENCHMARK(BM_BaselineScan)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelect)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickSelect)->Unit(benchmark::kMillisecond);

} // namespace
