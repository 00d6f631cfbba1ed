// The 2D drawing calls on a window-sized port: a wireframe's worth of short lines, filled and
// framed shapes, and labels. Every call rasterises into a mask no larger than its shape.
#include "modeling/macfiles/sys_appstate.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_fonts.h"
#include "modeling/macfiles/sys_offscreen.h"

#include <benchmark/benchmark.h>

namespace {

struct Port {
    Port() {
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        G2D_initpatterns();
        world = SYS_MakeOffscreen(1024, 768);
        G2D_pendrawmode(1, 1, 1);
        G2D_setRGBcolor(RGB8(0, 0, 0));
    }
    ~Port() {
        SYS_DisposeGWorld(world);
        SYS_SetAppState(nullptr);
    }
    SysAppStateFields fields;
    SysAppStateRefs refs;
    GWorldPtr world = nullptr;
};

void BM_Lines(benchmark::State& state) {
    Port port;
    G2D_pendrawmode(static_cast<short>(state.range(1)), static_cast<short>(state.range(0)), 1);
    int i = 0;
    for (auto _ : state) {
        const short x = static_cast<short>((i * 37) % 1000), y = static_cast<short>((i * 53) % 740);
        G2D_line2d(x, y, static_cast<short>(x + 24), static_cast<short>(y + 17));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lines)->Args({1, 1})->Args({3, 1})->Args({1, 2});

void BM_Shapes(benchmark::State& state) {
    Port port;
    for (auto _ : state) {
        G2D_rect(2, 100, 100, 300, 250, 0);
        G2D_oval(4, 320, 100, 520, 250, 11);
        G2D_rect(5, 540, 100, 740, 250, 0);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_Shapes);

void BM_Labels(benchmark::State& state) {
    Port port;
    SYS_SetFont(SYS_GetFontNumber("DejaVu Sans"), 10, 0);
    for (auto _ : state)
        G2D_writes(100, 100, "12.500 mm");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Labels);

} // namespace
