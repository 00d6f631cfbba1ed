// 100,000 lines onto a PDF page: our writer drawing line entities against Cairo's PDF surface
// drawing the same lines, each stroked on its own, both into a file in the temporary folder.
// And a mixed drawing of 10,000 entities (lines, arcs, B-splines, texts, dimensions, hatches):
// our writer against Cairo's PDF surface drawing the same paths, texts and fills (the curves as
// the cubic pieces our writer writes, the dimensions as their pieces), same run.
#include "bench/gei_bench_session.h"
#include "foundation/base/kvolist.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/curvebezier.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimlinear.h"
#include "model/exchange/pdf/pdfwriter.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr int kLines = 100000;

// Start of line i, in inches on an 800 x 600 point page. The remainder is taken on integers and
// only then divided by 72.0, so each coordinate is a whole number of points: i = 1 gives 37/72 and
// 53/72. The largest product, 99,999 * 91 in To, stays far inside an int.
Pt3D From(int i) {
    return Pt3D((i * 37) % 800 / 72.0, (i * 53) % 600 / 72.0, 0);
}
Pt3D To(int i) {
    return Pt3D((i * 91) % 800 / 72.0, (i * 17) % 600 / 72.0, 0);
}

void BM_PdfWriterLines(benchmark::State& state) {
    // The entities are made before the timed loop, so their construction is not part of the time.
    std::vector<std::unique_ptr<LineClass>> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(std::make_unique<LineClass>(From(i), To(i)));
    for (auto _ : state) {
        // Each pass writes a whole document over the file of the pass before; the file is removed
        // once, after the loop.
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
        // The version has to be set before anything is drawn on the surface.
        cairo_pdf_surface_restrict_to_version(s, CAIRO_PDF_VERSION_1_4);
        cairo_t* cr = cairo_create(s);
        for (int i = 0; i < kLines; ++i) {
            const Pt3D a = From(i), b = To(i);
            // cairo_stroke empties the path, so no two lines share a stroke; colour and width are
            // set again for each one too.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 0.02);
            // Inches become points, and y is flipped because Cairo measures it down from the top:
            // From(1) lands at (37, 600 - 53 = 547).
            cairo_move_to(cr, 72 * a.x, 600 - 72 * a.y);
            cairo_line_to(cr, 72 * b.x, 600 - 72 * b.y);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        // Finishing the surface writes out what is left of the PDF, so it has to be timed, as
        // EndDocument is for our writer.
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    }
    std::remove("/tmp/qm_bench_cairo.pdf");
}
BENCHMARK(BM_CairoPdfLines)->Unit(benchmark::kMillisecond);

constexpr int kMixed = 10000;

// What Cairo is given for one entity, in page points: stroked polylines, stroked cubic paths
// (the start, then three points a piece), filled polygons and texts.
struct Drawn {
    // The y values are kept unflipped here; BM_CairoPdfMixed takes them from the page height as it
    // draws.
    std::vector<std::vector<Pt3D>> lines, curves, fills;
    struct Text {
        Pt3D at;
        double size;
        std::string s;
    };
    std::vector<Text> texts;
};

// Inches to points, with z dropped: (1, 0.5, 3) becomes (72, 36, 0).
Pt3D Page(Pt3D const& p) {
    return Pt3D(72 * p.x, 72 * p.y, 0);
}

// What one entity (or a dimension's piece) puts on the page.
void Describe(EntData* e, Drawn& d) {
    switch (e->m_flags.type) {
    case ENT_LINE: {
        std::vector<Pt3D> path;
        for (long i = 0; i < e->NumDefPts; ++i)
            path.push_back(Page(e->m_pts[i]));
        d.lines.push_back(path);
        return;
    }
    case ENT_POLY: {
        std::vector<Pt3D> path;
        for (long i = 0; i < e->NumDefPts; ++i)
            path.push_back(Page(e->m_pts[i]));
        d.fills.push_back(path);
        return;
    }
    case ENT_TEXT: {
        auto* t = static_cast<TextClass*>(e);
        // The height is scaled to points like the position, and fabs keeps the font size from
        // going negative: 0.02 gives 1.44.
        d.texts.push_back({Page(e->m_pts[0]), 72 * std::fabs(t->GetHeight(nullptr, 1)), t->m_text});
        return;
    }
    case ENT_HATCH:
        // Points are taken in pairs, one stroke for each pair, so 40 points give 20 lines. The i +
        // 1 bound leaves out a last point that has no partner.
        for (long i = 0; i + 1 < e->m_numDPts; i += 2)
            d.lines.push_back({Page(Pt3D(e->m_dpts[i])), Page(Pt3D(e->m_dpts[i + 1]))});
        return;
    case ENT_DIMEN: {
        kvoList pieces;
        // The dimension itself adds nothing to d: each piece goes back through Describe and is
        // sorted by its own type.
        static_cast<DimenClass*>(e)->Explode(pieces);
        for (long i = 0; i < pieces.Qty(); ++i) {
            // The piece is owned here and deleted at the end of its turn. Describe copies
            // coordinates and text into d and keeps no pointer to it.
            std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
            Describe(piece.get(), d);
        }
        return;
    }
    // Every type without a case above is cast to CurveClass, so an entity that is not a curve
    // needs its own case before it may come here. The pieces are made in inches and scaled
    // afterwards; when the call returns false, nothing is added.
    default: {
        std::vector<Pt3D> pieces;
        if (CURVE_BezierPieces(static_cast<CurveClass*>(e), 1e-3, pieces)) {
            for (Pt3D& p : pieces)
                p = Page(p);
            d.curves.push_back(pieces);
        }
        return;
    }
    }
}

// One sixth each of lines, arcs, cubic B-splines, texts, linear dimensions and hatches of 20
// segments, on a grid across an 11 x 8.5 inch page.
struct Mixed {
    Mixed() {
        gei_bench::StartSession();
        for (int i = 0; i < kMixed; ++i) {
            // Cells are 0.1 x 0.08 inch, 100 to a row. Entity 1234 sits at x = 34 * 0.1 = 3.4 and
            // y = 12 * 0.08 = 0.96, and 1234 % 6 = 4 makes it a dimension.
            const double x = (i % 100) * 0.1, y = (i / 100) * 0.08;
            std::unique_ptr<EntData> e;
            // 10,000 does not divide by 6: cases 0 to 3 come up 1,667 times each, the last two
            // 1,666 times.
            switch (i % 6) {
            case 0:
                e = std::make_unique<LineClass>(Pt3D(x, y, 0), Pt3D(x + 0.08, y + 0.05, 0));
                break;
            case 1:
                e = std::make_unique<CircleClass>(Pt3D(x + 0.04, y + 0.03, 0), Pt3D(0, 0, 1),
                                                  Pt3D(1, 0, 0), 0.03, 10.0 * (i % 36), 250);
                break;
            case 2: {
                Pt3D pts[7];
                // Seven points 0.013 apart span 0.078 of the 0.1 cell, and adding i to the phase
                // gives the splines different shapes.
                for (int k = 0; k < 7; ++k)
                    pts[k] = Pt3D(x + 0.013 * k, y + 0.03 * std::sin(k + i), 0);
                auto b = std::make_unique<BSplClass>(pts, 7, 3);
                b->Regen();
                e = std::move(b);
                break;
            }
            case 3: {
                auto t = std::make_unique<TextClass>(Pt3D(x, y, 0), "Text 123");
                t->Regen();
                e = std::move(t);
                break;
            }
            case 4: {
                auto dim = std::make_unique<DimenClass>();
                dim->m_flags.SetSubType(kDimSubHorizontal);
                dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
                const Pt3D pts[3] = {Pt3D(x, y, 0), Pt3D(x + 0.08, y, 0),
                                     Pt3D(x + 0.04, y + 0.04, 0)};
                dim->AssignPts(pts, 3);
                dim->dimData.textHeight = 0.02;
                // Regen follows the axis, points and text height, and comes before Describe
                // explodes the dimension.
                dim->Regen();
                e = std::move(dim);
                break;
            }
            default: {
                auto h = std::make_unique<HatchClass>();
                Pt3D segments[40];
                // Segment k takes points 2k and 2k + 1, the pairing Describe relies on. The last
                // one ends at x + 0.076 + 0.02 = x + 0.096, still inside the cell.
                for (int k = 0; k < 20; ++k) {
                    segments[2 * k] = Pt3D(x + 0.004 * k, y, 0);
                    segments[2 * k + 1] = Pt3D(x + 0.004 * k + 0.02, y + 0.05, 0);
                }
                h->AssignDPts(segments, 2, 40);
                e = std::move(h);
                break;
            }
            }
            // This has to come before the move below, which leaves e null.
            Describe(e.get(), drawn);
            entities.push_back(std::move(e));
        }
    }
    std::vector<std::unique_ptr<EntData>> entities;
    Drawn drawn;
};

Mixed& TheMixed() {
    // Built on the first call and kept, so both mixed benchmarks work from the same entities. Both
    // call this ahead of their timed loops, which keeps the building out of the times.
    static Mixed m;
    return m;
}

void BM_PdfWriterMixed(benchmark::State& state) {
    Mixed& m = TheMixed();
    for (auto _ : state) {
        kvoPdf::PDFWriter writer;
        writer.BeginDocument(std::string("/tmp/qm_bench_mixed.pdf"));
        writer.BeginPage(800, 620, 1, 0, 0, 0, 0, 0, 0);
        for (auto& e : m.entities)
            writer.DrawEntity(e.get());
        writer.EndPage();
        benchmark::DoNotOptimize(writer.EndDocument());
    }
    struct stat st {};
    // The size of the last pass's file, so it is read before the file is removed.
    if (stat("/tmp/qm_bench_mixed.pdf", &st) == 0) state.counters["bytes"] = double(st.st_size);
    std::remove("/tmp/qm_bench_mixed.pdf");
}
BENCHMARK(BM_PdfWriterMixed)->Unit(benchmark::kMillisecond);

void BM_CairoPdfMixed(benchmark::State& state) {
    const Drawn& d = TheMixed().drawn;
    // Only adds to the current path; the caller's stroke or fill uses it up. pts must hold at
    // least one point.
    auto path = [](cairo_t* cr, const std::vector<Pt3D>& pts) {
        cairo_move_to(cr, pts[0].x, 620 - pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x, 620 - pts[i].y);
    };
    for (auto _ : state) {
        cairo_surface_t* s = cairo_pdf_surface_create("/tmp/qm_bench_cairo_mixed.pdf", 800, 620);
        cairo_pdf_surface_restrict_to_version(s, CAIRO_PDF_VERSION_1_4);
        cairo_t* cr = cairo_create(s);
        cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        auto pen = [&] {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 0.02);
        };
        // Cairo draws kind by kind, while our writer gets the kinds interleaved.
        for (const auto& l : d.lines) {
            pen();
            path(cr, l);
            cairo_stroke(cr);
        }
        for (const auto& c : d.curves) {
            pen();
            cairo_move_to(cr, c[0].x, 620 - c[0].y);
            // After the start c[0], each piece takes two control points and an end. With 7 points,
            // i = 1 and i = 4 draw two pieces and the loop stops at i = 7.
            for (size_t i = 1; i + 2 < c.size(); i += 3)
                cairo_curve_to(cr, c[i].x, 620 - c[i].y, c[i + 1].x, 620 - c[i + 1].y, c[i + 2].x,
                               620 - c[i + 2].y);
            cairo_stroke(cr);
        }
        for (const auto& f : d.fills) {
            pen();
            path(cr, f);
            // Filling closes an open outline by itself, so the path needs no repeated first point.
            cairo_fill(cr);
        }
        for (const auto& t : d.texts) {
            pen();
            cairo_set_font_size(cr, t.size);
            // cairo_show_text moves the current point, so each text sets its own.
            cairo_move_to(cr, t.at.x, 620 - t.at.y);
            cairo_show_text(cr, t.s.c_str());
        }
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    }
    std::remove("/tmp/qm_bench_cairo_mixed.pdf");
    // These count paths, not entities: the 1,667 lines and 1,666 hatches of 20 segments alone give
    // 1,667 + 33,320 = 34,987.
    state.counters["lines"] = double(d.lines.size());
    state.counters["curves"] = double(d.curves.size());
    state.counters["fills"] = double(d.fills.size());
    state.counters["texts"] = double(d.texts.size());
}
BENCHMARK(BM_CairoPdfMixed)->Unit(benchmark::kMillisecond);

} // namespace
