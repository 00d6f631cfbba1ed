// Shadow-edge converters of fit splines, B-splines and modeler curves, and NURBS data bound to a
// curve entity.

#include "model/modeler/gei_spline_edges.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/geometry/geomu.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_helix.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/spline.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_values.h"

namespace {

// Turns spline-like curve entities into modeler edges and, on request, one-edge wire bodies. The
// converters clear both outputs first, read the entity's definition points into the form a modeler
// call takes, build the edge and end in a shared step that wraps it. Piecewise curves are built as
// separate Bezier edges and joined through their B-splines, while the control-point B-spline
// shares its array data between the edge and the edgeless curve. Some refusals are reported to the
// user and others just return 0, so a caller sees the same 0 for both.
constexpr double kPi = 3.14159265358979323846;
constexpr short kSolidEdgeLink = 65;
constexpr short kInterrupted = 333;
constexpr unsigned char kFollowsSolidEdge = 1;
constexpr unsigned char kCubicThroughPoints = 2;
constexpr unsigned char kHelixFamily = 10;
constexpr unsigned char kNurbsData = 20;

// Returns 0 so that a converter can report and leave in one statement.
short reported(const outcome& r) {
    ReportError(r, nullptr, nullptr);
    return 0;
}

// The converter's ending: the edge alone, or wrapped into a wire; a failed wire is reported
// when `report` is set.
short finish(EDGE*& edge, short wire, BODY*& body, bool report) {
    // Without a wire body stays null and the edge itself is the answer.
    if (!wire) return 1;
    const outcome r = GEI_EdgeToWire(edge, body);
    if (r.ok()) return 1;
    if (report) ReportError(r, nullptr, nullptr);
    return 0;
}

// One edge of the pieces' B-splines joined end to end; the pieces are deleted. Pieces without a
// B-spline are left out; false when none is left or two do not meet.
bool join_pieces(std::vector<EDGE*>& pieces, EDGE*& edge) {
    bs3_curve joined = nullptr;
    bool meets = true;
    for (EDGE* piece : pieces) {
        // The B-spline is taken before the piece is deleted, because the edge is gone afterwards.
        bs3_curve bs = GEI_EdgeBSpline(piece);
        GEI_DeleteObject(piece);
        // After a failed connection the loop still runs on, so that the remaining pieces and their
        // B-splines are freed too.
        if (!bs || !meets) {
            bs3_curve_delete(bs);
            continue;
        }
        if (!joined) {
            joined = bs;
            continue;
        }
        // Connecting gives a new curve and leaves both inputs to be deleted. Pieces A, B and C
        // become A, then AB, then ABC, and a null result ends the joining.
        bs3_curve next = bs3_curve_connect(joined, bs);
        bs3_curve_delete(bs);
        bs3_curve_delete(joined);
        joined = next;
        meets = joined != nullptr;
    }
    pieces.clear();
    if (!joined) return false;
    const bool made = api_mk_ed_bs3_curve(joined, edge).ok() && edge;
    bs3_curve_delete(joined);
    return made;
}

// The cubic through the points with the end slopes that are set (towards the slope points),
// repeated points dropped first.
outcome cubic_through(const Pt3D* pts, long count, bool startSet, const Pt3D& startSlope,
                      bool endSet, const Pt3D& endSlope, double tolerance, EDGE*& edge) {
    const std::vector<Pt3D> kept = GEI_DropDuplicates(pts, count, 1e-6);
    std::vector<SPAposition> positions;
    for (const Pt3D& p : kept)
        positions.push_back(PtPos(p));
    // A zero vector stands for an end whose slope is not set.
    const SPAunit_vector none(0, 0, 0);
    // The slope is a direction from the end point: with the first point at (1,0,0) and the slope
    // point at (3,0,0) it is (1,0,0), whatever the distance.
    const SPAunit_vector start = startSet ? PtUVec(startSlope - pts[0]) : none;
    const SPAunit_vector end = endSet ? PtUVec(endSlope - pts[count - 1]) : none;
    return api_mk_ed_cubic(static_cast<int>(positions.size()), positions.data(), start, end,
                           tolerance, edge);
}

std::vector<SPAposition> positions_of(const Pt3D* pts, long count) {
    std::vector<SPAposition> out;
    // A negative count is clamped here because it would become a huge size; the loop then adds
    // nothing and the result is empty.
    out.reserve(size_t(std::max<long>(0, count)));
    for (long i = 0; i < count; ++i)
        out.push_back(PtPos(pts[i]));
    return out;
}

// The helix, flat spiral or tapered spring of a modeler curve of the helix family.
short helix_family(ACurveClass* c, short wire, EDGE*& edge, BODY*& body) {
    if (!c->m_pts || c->NumDefPts < 2) return 0;
    const Pt3D p0 = c->m_pts[0], p1 = c->m_pts[1];
    // Coinciding points give no axis direction, so they are refused before the vector is
    // normalised.
    if ((p1 - p0).length() < 1e-6) return 0;
    // Written as a negated test so that NaN is refused as well; R1 is a divisor further down.
    if (!(c->R1 > 0.0)) return 0;
    const Pt3D g = (p1 - p0).normal();
    // The axis end is recomputed along the direction, so the second point's distance matters here
    // just when R4 is not above 0.
    const double h = c->R4 > 0.0 ? c->R4 : (p1 - p0).length();
    const Pt3D axisEnd(p0.x + h * g.x, p0.y + h * g.y, p0.z + h * g.z);
    Pt3D d;
    if (c->NumDefPts > 2) {
        d = c->m_pts[2] - p0;
    } else {
        Pt3D y;
        // With two points there is no start direction, so one is derived from the axis.
        GEOMU_AxisFromNormal(p0 - axisEnd, &d, &y);
    }
    const bool right = c->S1 != 0;
    // The branches only prepare the call, which lets the interrupt switch below surround one
    // place. Values are captured by copy because the branch locals are gone by then; edge is
    // captured by reference because it receives the result.
    std::function<outcome()> build;
    if (c->R4 > 0.0 && c->R3 == 0.0) {
        build = [=, &edge] {
            return api_edge_helix(PtPos(p0), PtPos(axisEnd), PtVec(d), c->R2 / 2.0, c->R1, right,
                                  edge);
        };
    } else if (c->R4 == 0.0) {
        // Keeps the angle below positive. With R1 = 2 and R2 = 10 it is (10 / 4 - 1) * 2 pi, or 3
        // pi; with R2 = 4 it would be 0.
        if (!(2.0 * c->R1 < c->R2)) return 0;
        Pt3D start = d;
        start.scale(c->R1);
        const double angle = (c->R2 / (2.0 * c->R1) - 1.0) * 2.0 * kPi;
        build = [=, &edge] {
            return api_edge_spiral(PtPos(p0), PtVec(p1 - p0), PtVec(start), c->R1, angle, right,
                                   edge);
        };
    } else {
        build = [=, &edge] {
            // With R1 = 5 and R4 = 20 turn is 8 pi, four full turns. Both are passed by address as
            // arrays of one, so they must live until the call returns.
            const double thread = c->R1, turn = 2.0 * kPi * c->R4 / c->R1;
            return api_edge_spring_taper(PtPos(p0), PtVec(g), PtPos(p0 + d), c->R3 * kPi / 180.0,
                                         right, 1, &thread, &turn, &thread, &turn, edge);
        };
    }
    // The curve is built without the Escape check; an interrupt already taken still counts.
    if (globals) globals->m_interruptOn = 0;
    const outcome r = build();
    if (globals) globals->m_interruptOn = 1;
    if (globals && globals->m_errorCode == kInterrupted) {
        // An edge may have been made despite the interrupt. It is deleted and nothing is reported.
        GEI_DeleteObject(edge);
        edge = nullptr;
        return 0;
    }
    // A call that succeeds without giving an edge is reported as a plain failure.
    if (!r.ok() || !edge) return reported(r.ok() ? outcome(API_FAILED) : r);
    return finish(edge, wire, body, true);
}

} // namespace

short KVOSplineToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* spline = dynamic_cast<SplineClass*>(curve);
    if (!spline || !spline->m_pts) return 0;
    // The definition points are halved: 8 of them give 4 through-points and so 3 pieces. With
    // fewer than two through-points there are no pieces and join_pieces refuses.
    const long m = spline->NumDefPts / 2;
    std::vector<EDGE*> pieces;
    for (long i = 0; i + 1 < m; ++i) {
        const Pt3D p = spline->GetPts(i), q = spline->GetPts(i + 1);
        // The magnitude belongs to the piece's far point, i + 1, and a slope list that is too
        // short gives 0.
        const double reach = i + 1 < static_cast<long>(spline->m_slopes.size())
                                 ? spline->m_slopes[static_cast<size_t>(i + 1)].magnitude
                                 : 0.0;
        const Pt3D left = SPLINE_GetLeftBPoint(q, spline->GetControlSlope(i + 1), reach);
        EDGE* piece = nullptr;
        if (api_curve_bezier(PtPos(p), PtPos(spline->GetControlSlope(i)), PtPos(left), PtPos(q),
                             piece)
                .ok())
            pieces.push_back(piece);
    }
    if (!join_pieces(pieces, edge)) return 0;
    return finish(edge, wire, body, false);
}

short KVOBezierToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    if (!curve || !curve->m_pts || curve->m_flags.IsSubType(255) != 2 || curve->NumDefPts <= 3)
        return 0;
    const Pt3D* p = curve->m_pts;
    std::vector<EDGE*> pieces;
    // Neighbouring pieces share a control point, hence the step of 3: 7 points give pieces 0 to 3
    // and 3 to 6. Points left over after the last full piece are not used.
    for (long b = 0; b + 3 < curve->NumDefPts; b += 3) {
        EDGE* piece = nullptr;
        if (api_curve_bezier(PtPos(p[b]), PtPos(p[b + 1]), PtPos(p[b + 2]), PtPos(p[b + 3]), piece)
                .ok())
            pieces.push_back(piece);
    }
    if (!join_pieces(pieces, edge)) return 0;
    return finish(edge, wire, body, false);
}

short KVOBSplineToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* spline = dynamic_cast<BSplClass*>(curve);
    if (!spline || !spline->m_pts) return 0;
    const long n = spline->NumDefPts;
    // The last two definition points are the slope points, so at least one through-point must
    // remain. With 6 points, 0 to 3 are passed through and 4 and 5 set the slopes.
    if (n - 2 < 1) return 0;
    const Pt3D* p = spline->m_pts;
    const outcome r =
        cubic_through(p, n - 2, spline->m_slopeStatus[0] != 0, p[n - 2],
                      spline->m_slopeStatus[1] != 0, p[n - 1], spline->Tolerance(), edge);
    if (!r.ok()) return reported(r);
    return finish(edge, wire, body, true);
}

namespace {

// The array form KVOPolyBSplineToWire makes a control-point B-spline's edge of.
struct PolyBSplineData {
    int degree = 3;
    bool rational = false;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<SPAposition> pts;
};

// Fills d from the stored NURBS data or from the default cubic. A null spline is refused here, so
// callers can pass the result of a cast unchecked.
bool poly_bspline_data(BSplClass* spline, PolyBSplineData& d) {
    if (!spline || !spline->m_pts) return false;
    const long n = spline->NumDefPts;
    d.weights.assign(static_cast<size_t>(n > 0 ? n : 0), 1.0);
    if (spline->S4 == BSplClass::kExplicitNurbs) {
        d.degree = spline->m_degree;
        d.knots = spline->m_knots;
        if (!spline->m_weights.empty()) d.weights = spline->m_weights;
    } else {
        // A clamped uniform cubic: four end knots each side, n - 4 even ones between.
        if (n < 4) return false;
        d.knots.assign(4, 0.0);
        // With 6 points the inner knots are 1/3 and 2/3, which makes 10 knots, the point count
        // plus degree plus 1. With 4 points there are none and the curve is one Bezier piece.
        for (long i = 1; i <= n - 4; ++i)
            d.knots.push_back(static_cast<double>(i) / static_cast<double>(n - 3));
        d.knots.insert(d.knots.end(), 4, 1.0);
    }
    d.pts = positions_of(spline->m_pts, n);
    // A short weight list is filled up with 1, because the test below reads n weights and the
    // modeler call is given the bare array.
    if (d.weights.size() < static_cast<size_t>(n)) d.weights.resize(static_cast<size_t>(n), 1.0);
    // Weights other than 1 make the curve rational; built polynomial, a circle's arcs bulge.
    d.rational = std::any_of(d.weights.begin(), d.weights.begin() + n,
                             [](double w) { return std::fabs(w - 1.0) > 1e-12; });
    return true;
}

} // namespace

short KVOPolyBSplineToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* spline = dynamic_cast<BSplClass*>(curve);
    PolyBSplineData d;
    if (!poly_bspline_data(spline, d)) return 0;
    const outcome r = api_mk_ed_int_ctrlpts(
        d.degree, d.rational, false, false, static_cast<int>(spline->NumDefPts), d.pts.data(),
        d.weights.data(), SPAresabs, static_cast<int>(d.knots.size()), d.knots.data(),
        SPAresabs / 10.0, edge);
    if (!r.ok() || !edge) return 0;
    return finish(edge, wire, body, true);
}

::curve* GEI_PolyBSplineCurve(CurveClass* curve, SPAinterval& range) {
    if (!curve || curve->m_flags.type != ENT_BSPL ||
        curve->m_flags.IsSubType(255) != kBSplControlPoints || GEI_GetEntity(curve))
        return nullptr;
    auto* spline = dynamic_cast<BSplClass*>(curve);
    PolyBSplineData d;
    if (!poly_bspline_data(spline, d)) return nullptr;
    return bspline_ctrlpts_curve(d.degree, d.rational, false, false,
                                 static_cast<int>(spline->NumDefPts), d.pts.data(),
                                 d.weights.data(), SPAresabs, static_cast<int>(d.knots.size()),
                                 d.knots.data(), SPAresabs / 10.0, range);
}

short KVOACurveToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* c = dynamic_cast<ACurveClass*>(curve);
    if (!c) return 0;
    switch (c->m_flags.IsSubType(255)) {
    case kFollowsSolidEdge: {
        EntData* solid = nullptr;
        if (!LINK_GetPLink(c->m_links, kSolidEdgeLink, 1, &solid) || !solid) return 0;
        ENTITY* object = GEI_GetEntity(solid);
        if (!is_BODY(object)) return 0;
        // The edge is looked up again in the linked solid's present body by the stored id, and 0
        // is returned when it is not found. What is wrapped is a copy, so the solid keeps its own
        // edge.
        EDGE* followed = ACISIdToEdge(static_cast<BODY*>(object), c->PId, 0);
        if (!followed || !api_edge(followed, edge).ok() || !edge) return 0;
        if (!GEI_EdgeToWire(edge, body).ok()) return 0;
        return 1;
    }
    case kCubicThroughPoints: {
        if (!c->m_pts || c->NumDefPts - 2 < 1) return 0;
        const Pt3D* p = c->m_pts;
        const long n = c->NumDefPts;
        const outcome r =
            cubic_through(p, n - 2, c->S1 != 0, p[n - 2], c->S2 != 0, p[n - 1], 0.001, edge);
        if (!r.ok()) return reported(r);
        return finish(edge, 1, body, true);
    }
    case kHelixFamily:
        return helix_family(c, wire, edge, body);
    case kNurbsData: {
        if (!c->m_nurbs) return 0;
        const NURBCurveClass& d = *c->m_nurbs;
        // Checked first because the counts and bare arrays go straight to the modeler.
        if (!d.m_points || d.m_numPoints <= 0 || !d.m_knots || d.m_numKnots <= 0) return 0;
        const std::vector<SPAposition> pts = positions_of(d.m_points, d.m_numPoints);
        const outcome r = api_mk_ed_int_ctrlpts(d.m_degree, d.m_rational != 0, false, false,
                                                d.m_numPoints, pts.data(), d.m_weights, SPAresabs,
                                                d.m_numKnots, d.m_knots, SPAresabs, edge);
        if (!r.ok()) return reported(r);
        return finish(edge, wire, body, true);
    }
    default: {
        // Its own modeler object: a copy of its edge (the object itself stays the curve's).
        EDGE* own = GEI_FirstEdge(GEI_GetEntity(c));
        if (!own || !api_edge(own, edge).ok() || !edge) return 0;
        return finish(edge, wire, body, false);
    }
    }
}

short GEI_ControlPtsToCurve(long degree, short rational, long numCtrlPts, long numKnots,
                            const double* knots, const Pt3D* ctrlPts, const double* weights,
                            EntData* curve) {
    if (!ctrlPts || numCtrlPts <= 0) return 0;
    const std::vector<SPAposition> pts = positions_of(ctrlPts, numCtrlPts);
    EDGE* edge = nullptr;
    outcome r = api_mk_ed_int_ctrlpts(static_cast<int>(degree), rational != 0, false, false,
                                      static_cast<int>(numCtrlPts), pts.data(), weights, SPAresabs,
                                      static_cast<int>(numKnots), knots, SPAresabs, edge);
    if (!r.ok()) return reported(r);
    BODY* body = nullptr;
    r = GEI_EdgeToWire(edge, body);
    if (!r.ok()) {
        // No wire took the edge over, so it has to be deleted here.
        GEI_DeleteObject(edge);
        return reported(r);
    }
    return GEI_ReplaceObject(curve, body);
}
