// The EPS writer's output of 100,000 stroked lines (header, pattern prolog, one path a line, the
// replacing file committed) against Cairo's PostScript surface in EPS mode stroking the same
// lines into a file: the writer's cost against a mature PostScript generator.
#include "foundation/basics/replacefile.h"
#include "interaction/exchange/postscript_save.h"
#include "model/exchange/postscript.h"

#include <benchmark/benchmark.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Both benchmarks draw this count and report it per iteration, so their items-per-second figures
// compare directly.
constexpr long kLines = 100000;

const std::vector<Pt3D>& Ends() {
    static const std::vector<Pt3D> ends = [] {
        std::vector<Pt3D> v;
        for (long i = 0; i < kLines; ++i) {
            const double a = double(i) * 0.001;
            v.emplace_back(50 + 40 * std::cos(a), 50 + 40 * std::sin(a), 0);
            v.emplace_back(50 + 45 * std::cos(a * 1.1), 50 + 45 * std::sin(a * 1.3), 0);
        }
        return v;
    }();
    return ends;
}

std::string Path(const char* name) {
    return "/tmp/bench_eps_" + std::to_string(getpid()) + name;
}

void EpsWriter(benchmark::State& state) {
    const auto& ends = Ends();
    const std::string path = Path(".eps");
    for (auto _ : state) {
        FILE_ReplacingFile out(path);
        out.Write(PS_HeaderFor(0, 0, 100, 100, 1, 1));
        ps_fill_header(out);
        // PS_Draw gets no file argument, so the global must point at this iteration's file before
        // the first line and be cleared before `out` goes out of scope.
        PS_File = &out;
        for (long i = 0; i < kLines; ++i)
            PS_Draw(2, &ends[size_t(2 * i)]);
        PS_File = nullptr;
        out.Printf("showpage\n%%%%EOF\n");
        // Committing inside the loop charges the file replacement to the writer, as finishing the
        // surface does for Cairo.
        benchmark::DoNotOptimize(out.Commit());
    }
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}

void CairoEps(benchmark::State& state) {
    const auto& ends = Ends();
    const std::string path = Path("_cairo.eps");
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_ps_surface_create(path.c_str(), 120, 120);
        // Cairo wants EPS mode chosen before anything is drawn on the page.
        cairo_ps_surface_set_eps(surface, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_set_line_width(cr, 0.25);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (long i = 0; i < kLines; ++i) {
            cairo_move_to(cr, ends[size_t(2 * i)].x, ends[size_t(2 * i)].y);
            cairo_line_to(cr, ends[size_t(2 * i + 1)].x, ends[size_t(2 * i + 1)].y);
            // Stroking also clears the current path, so each line is a path of its own.
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(EpsWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(CairoEps)->Unit(benchmark::kMillisecond);

} // namespace
