/*
 * Turns a law's text into a free edge or a free face by sampling the law and interpolating the
 * samples with a B-spline. Both functions parse the text, check the range, then sample ever more
 * finely until the shape also matches the law halfway between samples. A round whose fit fails or
 * strays is dropped whole and the next one starts from a doubled count. The caller's pointer is
 * set only when the whole run succeeded.
 */
#include "foundation/kernel/api_law.h"

#include <cmath>
#include <string>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include "foundation/kernel/law_expr.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"

using namespace kernel;

namespace {

// Largest distance, in model units, allowed between the law and the fitted curve or surface at a
// check point.
constexpr double kLawTol = 1e-5;
constexpr int kFirstSpans = 16;
// Doubling from 16 up to 4096 gives at most nine rounds.
constexpr int kMostSpans = 4096;
// A surface's grid: 8 cells a side at first, at most 128.
constexpr int kFirstCells = 8;
// Doubling from 8 to 128 gives at most five rounds, the last with 129 x 129 positions.
constexpr int kMostCells = 128;

// A law without a finite value at even one sample or check point ends the whole call, since p
// would hold nothing usable.
gp_Pnt at(const law_expression& law, double x) {
    double p[3];
    if (!law.evaluate(x, p)) fail(BAD_ARGUMENT, "the law has no finite value in the range");
    return gp_Pnt(p[0], p[1], p[2]);
}

gp_Pnt at(const law_expression& law, double u, double v) {
    double p[3];
    if (!law.evaluate(u, v, p)) fail(BAD_ARGUMENT, "the law has no finite value in the range");
    return gp_Pnt(p[0], p[1], p[2]);
}

} // namespace

outcome api_edge_law(const char* text, double start, double end, EDGE*& edge) {
    EDGE* made = nullptr;
    std::string why;
    const outcome r = run_api("api_edge_law", [&] {
        if (!text) fail(NULL_ARGUMENT, "no law");
        const std::unique_ptr<law_expression> law = law_expression::parse(text, &why);
        if (!law) fail(BAD_ARGUMENT, why.c_str());
        if (!std::isfinite(start) || !std::isfinite(end) || !(end > start))
            fail(BAD_ARGUMENT, "the law's range is empty");
        // Doubling the sample count until the cubic through the samples follows the law at
        // every midpoint between them.
        for (int spans = kFirstSpans; spans <= kMostSpans; spans *= 2) {
            // Polled once a round, so a long refinement can be stopped between rounds.
            poll_interrupt("api_edge_law");
            Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, spans + 1);
            Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, spans + 1);
            for (int i = 0; i <= spans; ++i) {
                // The last sample takes end itself rather than a computed value, so rounding
                // cannot leave the curve short of the range the edge is cut to.
                const double x = i == spans ? end : start + (end - start) * i / spans;
                pts->SetValue(i + 1, at(*law, x));
                params->SetValue(i + 1, x);
                // Interpolation needs neighbouring points to be distinct. Only neighbours are
                // compared, so a law may close on itself or cross its own path.
                if (i > 0 && pts->Value(i + 1).Distance(pts->Value(i)) <= 1e-9)
                    fail(BAD_ARGUMENT, "the law gives coincident positions");
            }
            // Handing over the x values as parameters makes the curve's parameter equal to x,
            // which the midpoint check and the edge's range rely on. Standard_False asks for a
            // curve that is not periodic.
            GeomAPI_Interpolate interp(pts, params, Standard_False, 1e-9);
            interp.Perform();
            if (!interp.IsDone()) continue;
            const Handle(Geom_BSplineCurve) curve = interp.Curve();
            bool close = true;
            for (int i = 0; i < spans && close; ++i) {
                // From 0 to 16 with 16 spans the samples lie at 0, 1, 2 and so on, and the checks
                // at 0.5, 1.5 and so on; after a doubling these midpoints become samples
                // themselves.
                const double x = start + (end - start) * (i + 0.5) / spans;
                close = curve->Value(x).Distance(at(*law, x)) <= kLawTol;
            }
            if (!close) continue;
            made = make_free_edge(curve, start, end);
            return;
        }
        fail(ALGORITHM_FAILED, "the law changes too fast to follow");
    });
    if (r.ok()) edge = made;
    return r;
}

outcome api_face_law(const char* text, double u0, double u1, double v0, double v1, FACE*& face) {
    FACE* made = nullptr;
    std::string why;
    const outcome r = run_api("api_face_law", [&] {
        if (!text) fail(NULL_ARGUMENT, "no law");
        const std::unique_ptr<law_expression> law = law_expression::parse(text, &why);
        if (!law) fail(BAD_ARGUMENT, why.c_str());
        for (double d : {u0, u1, v0, v1})
            if (!std::isfinite(d)) fail(BAD_ARGUMENT, "the law's range is not finite");
        // Written as a negated comparison, so equal ends are refused along with reversed ones.
        if (!(u1 > u0) || !(v1 > v0)) fail(BAD_ARGUMENT, "the law's range is empty");
        for (int cells = kFirstCells; cells <= kMostCells; cells *= 2) {
            poll_interrupt("api_face_law");
            TColgp_Array2OfPnt pts(1, cells + 1, 1, cells + 1);
            for (int i = 0; i <= cells; ++i)
                for (int j = 0; j <= cells; ++j)
                    pts(i + 1, j + 1) =
                        at(*law, u0 + (u1 - u0) * i / cells, v0 + (v1 - v0) * j / cells);
            GeomAPI_PointsToBSplineSurface fit;
            // Only positions are passed, so the fit picks its own parameters and the surface's
            // need not equal the law's u and v.
            fit.Interpolate(pts);
            if (!fit.IsDone() || fit.Surface().IsNull()) continue;
            const Handle(Geom_BSplineSurface) surface = fit.Surface();
            // Every cell's middle, as the law gives it, on the surface.
            bool close = true;
            for (int i = 0; i < cells && close; ++i)
                for (int j = 0; j < cells && close; ++j) {
                    const gp_Pnt p = at(*law, u0 + (u1 - u0) * (i + 0.5) / cells,
                                        v0 + (v1 - v0) * (j + 0.5) / cells);
                    // As the parameters may differ, the distance is measured to the nearest point
                    // of the surface instead of comparing values at equal parameters. A projection
                    // that finds no point counts as not close, and LowerDistance is asked only
                    // when there is one.
                    GeomAPI_ProjectPointOnSurf onto(p, surface);
                    close = onto.NbPoints() > 0 && onto.LowerDistance() <= kLawTol;
                }
            if (!close) continue;
            // Without bounds given, the face covers the whole fitted surface; the tolerance
            // decides when a side counts as shrunk to a point.
            BRepBuilderAPI_MakeFace mk(surface, Precision::Confusion());
            require_done(mk, "law face");
            made = make_free_face(mk.Face());
            return;
        }
        fail(ALGORITHM_FAILED, "the law changes too fast to follow");
    });
    if (r.ok()) face = made;
    return r;
}
