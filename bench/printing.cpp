// Pictures and printed pages: a drawing-sized picture encoded as a PICT picture against the raw
// copy of its pixels, and a 600 dpi page of lines ended into a PDF document against raw Cairo
// painting the same pixels onto a PDF page.
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_pictfile.h"
#include "platform/system/sys_printjob.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_winmgr.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <vector>

namespace {

// An image of w x h pixels with a drawing's worth of lines on white.
SysImage* Drawing(int w, int h) {
    SysImage* image = SYS_NewImage(w, h);
    cairo_t* cr = cairo_create(SYS_ImageSurface(image));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 400; ++i) {
        cairo_move_to(cr, (i * 37) % w, (i * 53) % h);
        cairo_line_to(cr, (i * 91) % w, (i * 17) % h);
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
    return image;
}

void BM_EncodePict(benchmark::State& state) {
    SysImage* image = Drawing(1200, 900);
    Rect frame;
    frame.right = 1200;
    frame.bottom = 900;
    for (auto _ : state)
        benchmark::DoNotOptimize(SYS_EncodePict(image, frame));
    SYS_ReleaseImage(image);
}
BENCHMARK(BM_EncodePict)->Unit(benchmark::kMillisecond);

void BM_RawCopyPixels(benchmark::State& state) {
    SysImage* image = Drawing(1200, 900);
    cairo_surface_t* s = SYS_ImageSurface(image);
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(s)) * 900;
    std::vector<unsigned char> out(bytes);
    for (auto _ : state) {
        std::memcpy(out.data(), cairo_image_surface_get_data(s), bytes);
        benchmark::DoNotOptimize(out.data());
    }
    SYS_ReleaseImage(image);
}
BENCHMARK(BM_RawCopyPixels)->Unit(benchmark::kMillisecond);

// Letter paper at 600 dpi, the usable page 4800 x 6300 dots.
SysPageFormat Letter() {
    SysPageFormat f;
    f.xdpi = f.ydpi = 600;
    return f;
}

void BM_PrintPage(benchmark::State& state) {
    SysAppStateFields fields;
    SysAppStateRefs refs = fields.Refs();
    SYS_SetAppState(&refs);
    G2D_initpatterns();
    SysPrintDestination dest;
    dest.pdfPath = "/tmp/qm_bench_page.pdf";
    for (auto _ : state) {
        SysPrintJob job;
        job.Begin(dest, Letter(), "bench");
        job.BeginPage();
        WM_SetPort(job.Port());
        for (int i = 0; i < 400; ++i)
            G2D_line2d(static_cast<short>((i * 37) % 4800), static_cast<short>((i * 53) % 6300),
                       static_cast<short>((i * 91) % 4800), static_cast<short>((i * 17) % 6300));
        WM_SetPort(nullptr);
        job.End(true);
    }
    SYS_SetAppState(nullptr);
}
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMillisecond);

cairo_status_t Discard(void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
}

void BM_RawCairoPdfPage(benchmark::State& state) {
    SysImage* image = Drawing(4800, 6300);
    for (auto _ : state) {
        cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(Discard, nullptr, 612, 792);
        cairo_t* cr = cairo_create(pdf);
        cairo_scale(cr, 72.0 / 600, 72.0 / 600);
        cairo_set_source_surface(cr, SYS_ImageSurface(image), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
    }
    SYS_ReleaseImage(image);
}
BENCHMARK(BM_RawCairoPdfPage)->Unit(benchmark::kMillisecond);

} // namespace
