// The 2D drawing calls on a window-sized port: a wireframe's worth of short lines, filled and
// framed shapes, and labels; and the same 100,000 short segments drawn by the 2D calls and by
// raw Cairo (aliased, one pixel wide) on an image surface of the same size, side by side.
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_offscreen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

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

constexpr int kSegments = 100000;

struct Segment {
    short x1, y1, x2, y2;
};

// Short segments as BM_Lines draws them (24 by 17 pixels), turned into all eight directions and
// spread over the surface.
const std::vector<Segment>& Segments() {
    static const std::vector<Segment> all = [] {
        std::vector<Segment> s;
        s.reserve(kSegments);
        for (int i = 0; i < kSegments; ++i) {
            const short x = static_cast<short>(24 + (i * 37) % 976);
            const short y = static_cast<short>(24 + (i * 53) % 720);
            const bool steep = i & 4;
            const short dx = static_cast<short>((steep ? 17 : 24) * (i & 1 ? -1 : 1));
            const short dy = static_cast<short>((steep ? 24 : 17) * (i & 2 ? -1 : 1));
            s.push_back({x, y, static_cast<short>(x + dx), static_cast<short>(y + dy)});
        }
        return s;
    }();
    return all;
}

void BM_Segments2D(benchmark::State& state) {
    Port port;
    const std::vector<Segment>& segments = Segments();
    for (auto _ : state)
        for (const Segment& s : segments)
            G2D_line2d(s.x1, s.y1, s.x2, s.y2);
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_Segments2D)->Unit(benchmark::kMillisecond);

// The baseline: each segment stroked on its own, as the 2D calls draw them.
void BM_SegmentsCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    const std::vector<Segment>& segments = Segments();
    for (auto _ : state)
        for (const Segment& s : segments) {
            cairo_move_to(cr, s.x1 + 0.5, s.y1 + 0.5);
            cairo_line_to(cr, s.x2 + 0.5, s.y2 + 0.5);
            cairo_stroke(cr);
        }
    cairo_surface_flush(surface);
    state.SetItemsProcessed(state.iterations() * kSegments);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_SegmentsCairo)->Unit(benchmark::kMillisecond);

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
