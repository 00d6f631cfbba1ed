// Curve geometry through the modeler edge: evaluation, length, projection and display points.

#include "model/modeler/gei_curve_services.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "foundation/base/safemalloc.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_curve_ops.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/geometry/pointlist.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_spline_edges.h"
#include "model/modeler/gei_values.h"

namespace {

constexpr long kTag = 12345;
constexpr long kDefaultMaxPoints = 4000;
constexpr unsigned char kFinestResolution = 4;
constexpr unsigned char kHelixFamily = 10;

Pt3D vec_pt(const SPAvector& v) {
    return Pt3D(v.x(), v.y(), v.z());
}

// This is the number of points that display buffers are taken to hold. Callers passing their own
// array to the point functions must size it by the same number, since no size is passed along.
long max_display_points() {
    return globals && globals->m_ptBufSize > 0 ? globals->m_ptBufSize : kDefaultMaxPoints;
}

// The process-wide buffers of the modeler's faceting, made on first use.
struct FacetBuffers {
    // Both pointers are set or both are null, and size counts the elements of each array.
    SPAposition* points = nullptr;
    double* params = nullptr;
    long size = 0;
};
FacetBuffers& facet_buffers() {
    static FacetBuffers buffers;
    return buffers;
}
bool ensure_facet_buffers(long size) {
    FacetBuffers& b = facet_buffers();
    if (b.points && b.size >= size) return true;
    // The buffers are not reallocated: made for 4000 points, they refuse a request for 6000, and
    // faceted_pts then spaces the points itself.
    if (b.points) return false; // the maximum never grows while the program runs
    b.points = reinterpret_cast<SPAposition*>(
        SafeMalloc(static_cast<long>(sizeof(SPAposition)) * size, kTag));
    b.params =
        reinterpret_cast<double*>(SafeMalloc(static_cast<long>(sizeof(double)) * size, kTag));
    // If one allocation fails, the other is given back, so the next call starts again from
    // nothing.
    if (!b.points || !b.params) {
        SafeFree(reinterpret_cast<long*>(b.points));
        SafeFree(reinterpret_cast<long*>(b.params));
        b.points = nullptr;
        b.params = nullptr;
        return false;
    }
    b.size = size;
    return true;
}

// Rounds half away from zero.
long round_away(double v) {
    // 2.5 gives 3 and -2.5 gives -3.
    return static_cast<long>(v < 0.0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

} // namespace

double GEI_DisplayTolerance(unsigned char resolution) {
    // The values don't fall steadily: resolution 4 is the finest, and 5 lies between 3 and 4.
    // Resolution 0 and values above 5 answer 0.0.
    static const double table[6] = {0.0, 0.075, 0.05, 0.01, 0.001, 0.005};
    return resolution >= 1 && resolution <= 5 ? table[resolution] : 0.0;
}

short GEI_CurveEvalPoint(CurveClass* curve, double t, Pt3D* pos, Pt3D* tangent) {
    if (globals) globals->m_interruptOn = 0;
    // An arc's ends are asked for by the snap data of every opened drawing: answered without
    // making its edge.
    short result = GEI_ArcEvalPoint(curve, t, pos, tangent);
    // A negative answer means the arc shortcut doesn't apply and the edge is needed; 0 and 1 are
    // final.
    if (result < 0) result = EdgeEvalPoint(GEI_GetEdge(curve), t, pos, tangent);
    if (globals) globals->m_interruptOn = 1;
    return result;
}

short GEI_EvalDerivatives(EntData* curve, double t, Pt3D* pos, Pt3D* first, Pt3D* second) {
    EDGE* edge = GEI_GetEdge(curve);
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    // Without geometry the outputs are set to zero, whereas a modeler failure further down leaves
    // them as they were.
    if (!geometry) {
        if (pos) *pos = Pt3D();
        if (first) *first = Pt3D();
        if (second) *second = Pt3D();
        return 0;
    }
    SPAtransf xf;
    GEI_GetXForm(edge, &xf);
    SPAposition p;
    SPAvector d1, d2;
    API_BEGIN
    geometry->eval(GEI_IntervalParam(GEI_EdgeInterval(edge), t), p, d1, d2);
    API_END
    if (!result.ok()) return 0;
    if (pos) *pos = PosPt(p * xf);
    // Derivatives are by the curve's own parameter, not by t: over an interval from 0 to 10 the
    // derivative by t would be ten times the first one. As vectors they take no translation from
    // the transform.
    if (first) *first = vec_pt(d1 * xf);
    if (second) *second = vec_pt(d2 * xf);
    return 1;
}

short GEI_CurveCurvature(EntData* curve, double t, Pt3D* pos, Pt3D* curvature) {
    EDGE* edge = GEI_GetEdge(curve);
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return 0;
    SPAposition p;
    SPAvector k;
    API_BEGIN
    const double u = GEI_IntervalParam(GEI_EdgeInterval(edge), t);
    p = geometry->eval_position(u);
    k = geometry->eval_curvature(u);
    API_END
    if (!result.ok()) return 0;
    if (pos) *pos = PosPt(p);
    if (curvature) *curvature = vec_pt(k);
    return 1;
}

short GEI_GetCurveLength(CurveClass* curve, double* length, double t0, double t1) {
    if (!curve || !length) return 0;
    *length = 0.0;
    EDGE* edge = GEI_GetEdge(curve);
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return 0;
    double l = 0.0;
    API_BEGIN
    const SPAinterval range = GEI_EdgeInterval(edge);
    // Both ends are fractions of the edge, so 0 and 1 measure all of it. The caller's length stays
    // 0 unless the modeler succeeds.
    l = geometry->length(GEI_IntervalParam(range, t0), GEI_IntervalParam(range, t1), true);
    API_END
    if (!result.ok()) return 0;
    *length = l;
    return 1;
}

short GEI_GetPtAtLength(CurveClass* curve, double arcLength, double* t, Pt3D* pos, Pt3D* tangent) {
    EDGE* edge = GEI_GetEdge(curve);
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return 0;
    SPAtransf xf;
    GEI_GetXForm(edge, &xf);
    const SPAinterval range = GEI_EdgeInterval(edge);
    const double u0 = range.start_pt(), u1 = range.end_pt();
    double u = u1;
    SPAposition p;
    SPAvector d;
    API_BEGIN
    const double whole = geometry->length(u0, u1, true);
    // A length at or beyond the whole answers the end of the edge: 25 along an edge 20 long gives
    // t = 1.
    u = arcLength >= whole ? u1 : geometry->length_param(u0, arcLength);
    p = geometry->eval_position(u);
    d = geometry->eval_deriv(u);
    API_END
    if (!result.ok()) return 0;
    if (pos) *pos = PosPt(p * xf);
    // The tangent is the plain derivative, so its length follows the parameterisation and is not
    // 1.
    if (tangent) *tangent = vec_pt(d * xf);
    if (u0 > u) u = u1 - std::fabs(u);
    // An edge with an empty interval answers 0 instead of dividing by zero.
    if (t) *t = u1 != u0 ? (u - u0) / (u1 - u0) : 0.0;
    return 1;
}

short GEI_CurveProjectPoint(CurveClass* curve, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t) {
    EDGE* edge = GEI_GetEdge(curve);
    if (!edge) return 0;
    SPAtransf xf, inverse;
    GEI_GetXForm(edge, &xf);
    GEI_GetInverseXForm(edge, &inverse);
    const ::curve* geometry = edge->geometry();
    if (!geometry) return 0;
    const SPAinterval range = GEI_EdgeInterval(edge);
    const double u0 = range.start_pt(), u1 = range.end_pt();
    SPAposition f;
    SPAvector d;
    double p = u0;
    API_BEGIN
    SPAunit_vector direction;
    // On a periodic curve the foot's parameter is taken in the period about the edge.
    const double guess = range.mid_pt();
    // The point is taken into the geometry's space by the inverse transform; foot and tangent are
    // brought back by the forward one.
    geometry->point_perp(PtPos(point) * inverse, f, direction, p,
                         geometry->periodic() ? &guess : nullptr);
    d = geometry->eval_deriv(p);
    API_END
    if (!result.ok()) return 0;
    Pt3D outFoot = PosPt(f * xf), outTangent = vec_pt(d * xf);
    // A foot at an end answers exactly 0 or 1.
    const double snap = 1e-12 * std::max(1.0, std::fabs(u1 - u0));
    if (std::fabs(p - u0) <= snap) p = u0;
    if (std::fabs(p - u1) <= snap) p = u1;
    double outT = t ? *t : 0.0;
    const bool hasDisplay = curve->m_dpts && curve->m_numDPts > 0;
    // *t is an input as well: exactly -10 on entry asks for the curve's own parameter instead of
    // the fraction, so callers must set it before the call.
    if (t && *t == -10.0) {
        outT = p;
    } else if (p < u0 || (p > u1 && hasDisplay)) {
        // On a full ellipse from 0 a foot before the start is counted one turn on: p = -1.5708
        // with an end at 6.2832 gives 0.75.
        if (geometry->type() == ellipse_type && std::fabs(u0) < 1e-4 && std::fabs(u1) > 6.28) {
            outT = (p + u1 - u0) / (u1 - u0);
        } else if (hasDisplay) {
            // For other curves a foot off the edge is replaced by the projection onto the display
            // points, which stay within the curve. Foot, tangent and t then all come from there.
            GEOMU_ProjectPoint(curve->m_dpts, curve->m_numDPts, point, &outFoot, &outTangent,
                               &outT);
        }
    } else if (p == u0) {
        outT = 0.0;
    } else if (p == u1) {
        outT = 1.0;
    } else {
        // Without display points a foot past the end also comes here, and its fraction exceeds 1:
        // 12 on an interval from 0 to 10 gives 1.2.
        outT = (p - u0) / (u1 - u0);
    }
    if (foot) *foot = outFoot;
    if (tangent) *tangent = outTangent;
    if (t) *t = outT;
    return 1;
}

namespace {

// What display points are made from: an edge's curve, its parameters and its body's transform,
// or the same of an edge not made.
struct CurveSpan {
    // Null means there is nothing to draw, and the point functions answer 0 for it. The curve is
    // borrowed: it belongs to the edge, or to the unique_ptr filled by display_span.
    const ::curve* geometry = nullptr;
    double start = 0.0, end = 0.0; // the edge's own parameters
    SPAinterval range;             // in the curve's direction (GEI_EdgeInterval)
    SPAtransf xf;
};

CurveSpan span_of(EDGE* edge) {
    CurveSpan span;
    span.geometry = edge ? edge->geometry() : nullptr;
    if (!span.geometry) return span;
    span.start = edge->start_param();
    span.end = edge->end_param();
    span.range = GEI_EdgeInterval(edge);
    GEI_GetXForm(edge, &span.xf);
    return span;
}

short even_pts(const CurveSpan& span, Pt3D* pts, long* count, double tolerance, short evenLength) {
    const ::curve* geometry = span.geometry;
    if (!geometry || !pts || !count) return 0;
    const SPAtransf& xf = span.xf;
    // The lower limit also keeps the division by the tolerance below from meeting zero.
    tolerance = std::max(tolerance, 0.001);
    // The flag is put back after the bracket's end, so a modeler failure restores it as well.
    const unsigned char interrupt = globals ? globals->m_interruptOn : 0;
    if (globals) globals->m_interruptOn = 0;
    const long most = max_display_points();
    const double u0 = span.range.start_pt(), u1 = span.range.end_pt();
    long n = *count;
    API_BEGIN
    const double length = std::fabs(geometry->length(u0, u1, true));
    // A negative entry count asks for exactly that many points: -25 gives 25, subject to the limit
    // below.
    if (n < 0) {
        n = -n;
    } else if (length == 0.0) {
        // the entry count stays
    } else if (length > 0.25 && length < 0.5) {
        // Short curves get fixed counts by tolerance: a length of 0.3 at tolerance 0.005 gives 60
        // points. A length of exactly 0.1, 0.25 or 0.5 goes to the sagitta branch.
        n = tolerance < 0.002 ? 90 : tolerance < 0.006 ? 60 : 30;
    } else if (length > 0.1 && length < 0.25) {
        n = tolerance < 0.002 ? 60 : tolerance < 0.006 ? 40 : 20;
    } else if (length < 0.1) {
        n = tolerance < 0.002 ? 30 : tolerance < 0.006 ? 20 : 10;
    } else {
        // The sagitta of the entry count's spacing decides how many times finer to go.
        if (n < 2) n = 10;
        // Only the first two steps from the start are measured: the sagitta is the distance of the
        // middle point from the chord between the outer two.
        const double h = 1.0 / static_cast<double>(n - 1);
        const Pt3D p0 = PosPt(geometry->eval_position(u0));
        const Pt3D p1 = PosPt(geometry->eval_position(u0 + h * (u1 - u0)));
        const Pt3D p2 = PosPt(geometry->eval_position(u0 + 2.0 * h * (u1 - u0)));
        Pt3D onChord;
        V3ProjPtToLine(p1, p0, p2, &onChord);
        const double sagitta = (p1 - onChord).length();
        if (tolerance < sagitta && sagitta < 1e12) {
            // With 10 points, a sagitta of 0.05 and a tolerance of 0.01 the factor is 5, giving 50
            // points. The test above ensures a factor of at least 1.
            const long k = round_away(sagitta / tolerance);
            n *= k;
            if (n >= 4001) n = 3997;
            if (n == 0) n = 10;
        }
    }
    // Never more points than the caller's buffer holds.
    n = std::min(n, most);
    // The fractions include both ends: five points lie at 0, 0.25, 0.5, 0.75 and 1. A single point
    // lies at the start.
    for (long i = 0; i < n; ++i) {
        const double f = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        // Even length turns the fraction into an arc length and looks up its parameter; otherwise
        // the steps are even in the parameter, which can bunch points on a spline.
        const double u = evenLength ? geometry->length_param(u0, f * length) : u0 + f * (u1 - u0);
        pts[i] = PosPt(geometry->eval_position(u) * xf);
    }
    API_END
    if (globals) globals->m_interruptOn = interrupt;
    if (!result.ok()) return 0;
    *count = n;
    return 1;
}

short faceted_pts(const CurveSpan& span, Pt3D* pts, long* count, double tolerance,
                  short evenLength) {
    const ::curve* geometry = span.geometry;
    if (!geometry || !pts || !count) return 0;
    const long most = max_display_points();
    const double s = span.start, e = span.end;
    // Faceting spaces points by tolerance, so it can't serve a request for even lengths. That case
    // and refused buffers go to even_pts, the only place where the entry count matters.
    if (evenLength || !ensure_facet_buffers(most))
        return even_pts(span, pts, count, tolerance, evenLength);
    FacetBuffers& b = facet_buffers();
    int k = 0;
    const int room = static_cast<int>(most);
    bool faceted = api_facet_curve(*geometry, s, e, tolerance, room, k, b.points, b.params).ok();
    // A count that reaches the room may mean the curve was cut short, so it is not accepted: with
    // room for 4000, at most 3999 points pass. One more try is made at twice the tolerance before
    // even_pts takes over.
    if (faceted && k >= room)
        faceted =
            api_facet_curve(*geometry, s, e, 2.0 * tolerance, room, k, b.points, b.params).ok();
    if (faceted && k > 0 && k < room) {
        for (int i = 0; i < k; ++i)
            pts[i] = PosPt(b.points[i] * span.xf);
        *count = k;
        return 1;
    }
    return even_pts(span, pts, count, tolerance, 0);
}

// What a curve's display points are made from. A control-point B-spline read from a file has no
// edge yet: its points come from the curve its edge would have (kept in unmade), which is all an
// opened drawing asks of it.
CurveSpan display_span(CurveClass* curve, std::unique_ptr<::curve>& unmade) {
    CurveSpan span;
    // The caller's unmade owns this curve and must outlive the span. The span's transform stays
    // the identity, as there is no body to take one from.
    unmade.reset(GEI_PolyBSplineCurve(curve, span.range));
    if (!unmade) return span_of(GEI_GetEdge(curve));
    span.geometry = unmade.get();
    span.start = span.range.start_pt();
    span.end = span.range.end_pt();
    return span;
}

} // namespace

short GEI_CurveCalcDisplay(CurveClass* curve) {
    if (!curve || !globals || !globals->m_ptBuf) return 0;
    const short even = curve->QryEvenDistribution() ? 1 : 0;
    std::unique_ptr<::curve> unmade;
    const CurveSpan span = display_span(curve, unmade);
    if (!span.geometry) return 0;
    const unsigned char resolution = curve->m_flags.resolution;
    // This count is only the starting value for even_pts; faceting finds its own.
    long n = std::min<long>(curve->GetResolution(), max_display_points());
    double tolerance = GEI_DisplayTolerance(resolution);
    if (curve->m_flags.type == ENT_ACURVE && curve->m_flags.IsSubType(255) == kHelixFamily &&
        resolution != kFinestResolution)
        tolerance /= 5.0;
    // No points made: the curve keeps the display points it had.
    if (!faceted_pts(span, globals->m_ptBuf, &n, tolerance, even)) return 1;
    curve->AssignDPts(globals->m_ptBuf, 1, n);
    return curve->m_dpts ? 1 : 0;
}

short GEI_CurveScreenPts(CurveClass* curve, double tolerance, long most, std::vector<Pt3D>& out) {
    // Written as a negation so that a NaN tolerance is refused too.
    if (!curve || !(tolerance > 0) || !std::isfinite(tolerance) || most < 2) return 0;
    std::unique_ptr<::curve> unmade;
    const CurveSpan span = display_span(curve, unmade);
    if (!span.geometry) return 0;
    // A buffer of its own keeps this function independent of the shared faceting buffers and of
    // the display point limit.
    std::vector<SPAposition> pts(static_cast<size_t>(most));
    const int room = static_cast<int>(std::min<long>(most, INT_MAX));
    // A tolerance that needs more points than the room is doubled until they fit: the points
    // depend only on the curve and the tolerance asked.
    for (int tries = 0; tries < 64; ++tries, tolerance *= 2) {
        int k = 0;
        if (!api_facet_curve(*span.geometry, span.start, span.end, tolerance, room, k, pts.data(),
                             nullptr)
                 .ok() ||
            k < 2)
            return 0;
        // A full buffer may be a curve cut short, so at most one point fewer than the room is
        // answered. From 0.01 the tolerance goes to 0.02, then 0.04; the result can be coarser
        // than asked.
        if (k >= room) continue;
        // out is changed only on success; a failure leaves the caller's points alone.
        out.resize(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i)
            out[static_cast<size_t>(i)] = PosPt(pts[static_cast<size_t>(i)] * span.xf);
        return 1;
    }
    return 0;
}

short GEI_GetEdgePts(EDGE* edge, Pt3D* pts, long* count, double tolerance, short approximate,
                     short evenLength) {
    (void)approximate; // the layer evaluates exactly either way
    // pts must hold as many points as the display limit allows. An edge without geometry answers
    // 0.
    return faceted_pts(span_of(edge), pts, count, tolerance, evenLength);
}

short oldGEI_GetEdgePts(EDGE* edge, Pt3D* pts, long* count, double tolerance, short approximate,
                        short evenLength) {
    (void)approximate;
    // Skips faceting and spaces the points evenly, so here the entry count matters, including a
    // negative one for an exact number.
    return even_pts(span_of(edge), pts, count, tolerance, evenLength);
}
