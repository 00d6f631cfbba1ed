// 100,000 lines onto a PDF page: our writer drawing line entities against Cairo's PDF surface
// drawing the same lines, each stroked on its own, both into a file in the temporary folder.
#include "modeling/cad_entities/curves/line.h"
#include "modeling/files/PDFExport/pdfwriter.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 100000;

Pt3D From(int i) {
    return Pt3D((i * 37) % 800 / 72.0, (i * 53) % 600 / 72.0, 0);
}
Pt3D To(int i) {
    return Pt3D((i * 91) % 800 / 72.0, (i * 17) % 600 / 72.0, 0);
}

void BM_PdfWriterLines(benchmark::State& state) {
    std::vector<std::unique_ptr<LineClass>> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(std::make_unique<LineClass>(From(i), To(i)));
    for (auto _ : state) {
        kvoPdf::PDFWriter writer;
        writer.BeginDocument(std::string("/tmp/qm_bench_lines.pdf"));
        writer.BeginPage(800, 600, 1, 0, 0, 0, 0, 0, 0);
        for (auto& line : lines)
            writer.DrawEntity(line.get());
        writer.EndPage();
        benchmark::DoNotOptimize(writer.EndDocument());
    }
    std::remove("/tmp/qm_bench_lines.pdf");
}
BENCHMARK(BM_PdfWriterLines)->Unit(benchmark::kMillisecond);

void BM_CairoPdfLines(benchmark::State& state) {
    for (auto _ : state) {
        cairo_surface_t* s = cairo_pdf_surface_create("/tmp/qm_bench_cairo.pdf", 800, 600);
        cairo_pdf_surface_restrict_to_version(s, CAIRO_PDF_VERSION_1_4);
        cairo_t* cr = cairo_create(s);
        for (int i = 0; i < kLines; ++i) {
            const Pt3D a = From(i), b = To(i);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 0.02);
            cairo_move_to(cr, 72 * a.x, 600 - 72 * a.y);
            cairo_line_to(cr, 72 * b.x, 600 - 72 * b.y);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    }
    std::remove("/tmp/qm_bench_cairo.pdf");
}
BENCHMARK(BM_CairoPdfLines)->Unit(benchmark::kMillisecond);

} // namespace
