// Moving 100,000 selected lines by the transform engine (undo recorded, no windows on screen)
// against the raw baseline beneath it in the same run: saving their points, transforming them
// with MAT_MultPts and drawing them twice (erase and redraw) straight with Cairo. Not run by CI
// (no test registers it).
#include "tools/transform/xform.h"
#include "foundation/geometry/mat.h"
#include "interaction/selection/entsel.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/testing/pixelview.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

namespace {

// Moves the same selected lines by a small step in two ways: by hand with a save, a matrix and two
// Cairo drawings, and through TransformList with an undo list around it. Both work on one shared
// Drawing, whose constructor fills the global list, selects the lines and gathers them into
// gXFormQList, the queue both loops read.
constexpr long kLines = 100000;
constexpr short kWindow = 1000;

struct Drawing {
    Drawing() {
        PREFS_Init();
        prefs->m_general->m_autoRegen = 0;
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWindow, kWindow);
        curview = curDrawView = view.get();
        cp = &plane;
        undo = &undoList;
        ENTSEL_Startup();
        for (long i = 0; i < kLines; ++i) {
            const Pt3D a(double(i % 1000), double(i / 1000), 0);
            auto* line = new LineClass(a, Pt3D(a.x + 0.5, a.y + 0.4, 0));
            thelist->Insert(line);
            line->m_flags.selected = 1;
        }
        // Comes after the loop, since the queue is gathered from lines already inserted and
        // selected.
        Update_gXFormQList();
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindow, kWindow);
        cr = cairo_create(surface);
    }
    // The undo records and the transform queue are emptied while the lines still exist; only then
    // are the lines freed and the global pointers cleared.
    ~Drawing() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        undoList.Clear();
        undo = nullptr;
        ENTSEL_Shutdown();
        XFORM_ResetState();
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        cp = nullptr;
        globals = nullptr;
        app.reset();
        PREFS_CleanUp();
    }
    // Collects all lines into one path and strokes it once. cairo_stroke also clears the path, so
    // the next call starts empty.
    void DrawAll() {
        for (long i = 0; i < gXFormQList.Qty(); ++i) {
            auto* e = static_cast<EntData*>(gXFormQList.Data(i));
            cairo_move_to(cr, e->m_pts[0].x, e->m_pts[0].y);
            cairo_line_to(cr, e->m_pts[1].x, e->m_pts[1].y);
        }
        cairo_stroke(cr);
    }

    std::unique_ptr<GlobalClass> app;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
    CPClass plane;
    UndoList undoList;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

// Built at the first use and kept until exit, so the lines are not put back between benchmarks:
// 1,000 baseline passes of 0.001 shift them by one unit.
Drawing& TheDrawing() {
    static Drawing d;
    return d;
}

void BM_Baseline(benchmark::State& state) {
    Drawing& d = TheDrawing();
    const Matrix4 m = XFORM_Translation(Pt3D(0.001, 0, 0));
    // Two points a line, allocated once outside the timed loop.
    std::vector<Pt3D> saved(size_t(kLines) * 2);
    for (auto _ : state) {
        d.DrawAll();
        for (long i = 0; i < gXFormQList.Qty(); ++i) {
            auto* e = static_cast<EntData*>(gXFormQList.Data(i));
            // Saved before MAT_MultPts overwrites the points in place.
            saved[size_t(i) * 2] = e->m_pts[0];
            saved[size_t(i) * 2 + 1] = e->m_pts[1];
            MAT_MultPts(2, e->m_pts, m);
        }
        d.DrawAll();
        benchmark::DoNotOptimize(saved.data());
    }
}

void BM_TransformList(benchmark::State& state) {
    // d is not used by name, but the call has to stay: it sets up undo and the queue if no other
    // benchmark has done so.
    Drawing& d = TheDrawing();
    (void)d;
    const Matrix4 m = XFORM_Translation(Pt3D(0.001, 0, 0));
    for (auto _ : state) {
        undo->InitList("Translate", 1);
        TransformList(gXFormQList, m, 0, 0, nullptr);
        undo->CloseList();
        state.PauseTiming();
        // The record is dropped with the clock stopped, so records do not pile up over the passes
        // and their freeing is not timed.
        undo->Clear();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
