// The shadow edges of ellipses: conic quarters joined into a closed B-spline, or a modeler
// ellipse.

#include "modeling/acis/gei_ellipse_edges.h"

#include <cmath>
#include <utility>

#include "modeling/acis/gei_curve_util.h"
#include "modeling/acis/gei_session.h"
#include "modeling/acis/gei_shadow_edges.h"
#include "modeling/acis/gei_values.h"
#include "modeling/acis/kernel/api_edges.h"
#include "modeling/acis/kernel/bracket.h"
#include "modeling/acis/kernel/bs3_curve.h"
#include "modeling/acis/kernel/curve.h"
#include "modeling/acis/kernel/options.h"
#include "modeling/acis/kernel/topology.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/math/v3.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 0.017453292519943295;
// The modeler rho of a conic quarter: the conic mapping applied to a rho of 0.707.
constexpr double kQuarterRho = 0.4139999999999999;

Pt3D mid(const Pt3D& a, const Pt3D& b) {
    return V3AffComb(0.5, a, b);
}

// An angle as a fraction of the perimeter; angles outside 0 to 360 are taken round.
double turn_fraction(double degrees) {
    // 360 stays 1.0, the end of the curve, and does not wrap to its start. Outside the range, 450
    // gives 1.25 and then 0.25, and -90 gives -0.25 and then 0.75.
    if (degrees >= 0.0 && degrees <= 360.0) return degrees / 360.0;
    const double f = std::fmod(degrees / 360.0, 1.0);
    return f < 0.0 ? f + 1.0 : f;
}

// The closed edge of four conic quarters inscribed in the parallelogram, trimmed to the
// ellipse's angles; null when any step fails.
EDGE* quarters(EllipseClass* ellipse) {
    if (!ellipse->m_pts || ellipse->NumDefPts < 3) return nullptr;
    const Pt3D* p = ellipse->m_pts;
    Pt3D c[4];
    // Here the points are three corners in turn and the fourth completes the parallelogram: (0,0),
    // (4,0), (4,2) give (0,2).
    if (ellipse->m_flags.IsSubType(255) == 4) {
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[2];
        c[3] = p[0] + p[2] - p[1];
    } else {
        // Here the points are the centre, the middle of a side and a corner next to it. (0,0),
        // (2,0), (2,1) give u = (2,0) and v = (0,1), so the corners are (-2,-1), (2,-1), (2,1) and
        // (-2,1).
        const Pt3D u = p[1] - p[0], v = p[2] - p[1];
        c[0] = p[0] - v - u;
        c[1] = p[0] - v + u;
        c[2] = p[2];
        c[3] = p[0] + v - u;
    }
    // Opposite sides are equal, so two neighbouring sides are enough to find a collapsed
    // parallelogram.
    if ((c[0] - c[1]).length() < 0.001 || (c[1] - c[2]).length() < 0.001) return nullptr;
    EDGE* q[4] = {nullptr, nullptr, nullptr, nullptr};
    // Each quarter runs between the middles of two sides that meet in its corner: quarter 0 from
    // the middle of c1-c2 to the middle of c2-c3, around c2. Quarter 1 starts where it ends, and
    // this order is what lets the joins below work end to start.
    for (int i = 0; i < 4; ++i) {
        const Pt3D corner = c[(i + 2) % 4];
        const Pt3D three[3] = {mid(c[(i + 1) % 4], corner), mid(corner, c[(i + 3) % 4]), corner};
        q[i] = ConicFrom3Pts(three);
    }
    EDGE* j1 = nullptr;
    EDGE* j2 = nullptr;
    EDGE* j3 = nullptr;
    EDGE* trimmed = nullptr;
    if (q[0] && q[1] && q[2] && q[3] && JoinTwoEdges(q[0], q[1], j1) &&
        JoinTwoEdges(j1, q[2], j2) && JoinTwoEdges(j2, q[3], j3)) {
        trimmed = TrimToAngles(ellipse, j3);
    }
    // The joins and the trim make new edges and leave their inputs, so all but the result are
    // deleted here. After a failure trimmed is null, and the comparison then also skips the edges
    // that were never made.
    for (EDGE* e : {q[0], q[1], q[2], q[3], j1, j2, j3})
        if (e != trimmed) GEI_DeleteObject(e);
    return trimmed;
}

} // namespace

// p[0] and p[1] are the ends and p[2] the corner where the two tangents meet.
EDGE* ConicFrom3Pts(const Pt3D* p) {
    EDGE* edge = nullptr;
    const outcome r = api_mk_ed_conic(PtPos(p[0]), PtUVec(p[2] - p[0]), PtPos(p[1]),
                                      PtUVec(p[2] - p[1]), kQuarterRho, edge);
    if (!r.ok() || !edge) {
        // A call that succeeds without giving an edge is reported as API_FAILED, so the failure
        // does not pass as an ok outcome.
        ReportError(r.ok() ? outcome(API_FAILED) : r, nullptr, nullptr);
        return nullptr;
    }
    return edge;
}

// joined is set only on success, and both input edges stay with the caller.
short JoinTwoEdges(EDGE* a, EDGE* b, EDGE*& joined) {
    bs3_curve first = GEI_EdgeBSpline(a);
    bs3_curve second = GEI_EdgeBSpline(b);
    bs3_curve both = first && second ? bs3_curve_connect(first, second, 0.001) : nullptr;
    bs3_curve_delete(first);
    bs3_curve_delete(second);
    if (!both) return 0;
    bs3_curve_rem_extra_knots(both, 0.001);
    EDGE* edge = nullptr;
    const bool made = api_mk_ed_bs3_curve(both, edge).ok() && edge;
    bs3_curve_delete(both);
    if (!made) return 0;
    joined = edge;
    return 1;
}

// Arc-length parameters make a fraction of the parameter range the same fraction of the perimeter,
// which TrimToAngles needs to find its end points.
EDGE* RefitEdge(EDGE* edge, double tolerance) {
    EDGE* refit = nullptr;
    if (!edge || !api_edge_arclength_param(edge, true, tolerance, refit).ok()) return nullptr;
    return refit;
}

// Returns a new edge and leaves closed to the caller. Angles are taken as shares of the perimeter:
// 0 to 45 degrees keeps the first eighth of its length. A span above 359.99 degrees, or no
// ellipse, gives the whole refitted curve.
EDGE* TrimToAngles(EllipseClass* ellipse, EDGE* closed) {
    EDGE* refit = RefitEdge(closed, 0.001);
    if (!refit || !ellipse) return refit;
    const double start = ellipse->StartAngle(), end = ellipse->EndAngle();
    if (std::fabs(end - start) > 359.99) return refit;
    Pt3D p0, p1;
    EDGE* trimmed = nullptr;
    if (EdgeEvalPoint(refit, turn_fraction(start), &p0, nullptr) &&
        EdgeEvalPoint(refit, turn_fraction(end), &p1, nullptr)) {
        // Ends within SPAresabs of each other share one vertex: the whole curve from there.
        if (!api_make_edge_from_curve(*refit->geometry(), PtPos(p0), PtPos(p1), trimmed).ok())
            trimmed = nullptr;
    }
    GEI_DeleteObject(refit);
    return trimmed;
}

// Subtypes 2 and 4 try the joined quarters first and fall back to the modeler ellipse if those
// fail. Without wire only edge is set; with it body receives the wire as well.
short KVOEllipseToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* ellipse = dynamic_cast<EllipseClass*>(curve);
    if (!ellipse) return 0;
    const unsigned char subtype = ellipse->m_flags.IsSubType(255);
    if (subtype == 2 || subtype == 4) {
        if (EDGE* e = quarters(ellipse)) {
            if (!wire) {
                edge = e;
                return 1;
            }
            if (GEI_EdgeToWire(e, body).ok()) {
                edge = e;
                return 1;
            }
            // Without a wire the quarters are of no use here, so they go and the modeler ellipse
            // is tried from a clean body pointer.
            GEI_DeleteObject(e);
            body = nullptr;
        }
    }
    // The modeler ellipse from centre, axes and angles.
    Pt3D centre, n, x;
    double major = 0.0, minor = 0.0;
    ellipse->GetInfo(&centre, &n, &x, &major, &minor);
    if (std::fabs(major) < 1e-6 || std::fabs(minor) < 1e-6) return 0;
    double start = ellipse->StartAngle(), end = ellipse->EndAngle();
    Pt3D a = x * major;
    if (minor / major > 1.0) {
        // The stored minor radius is the larger: the y axis is the major axis.
        a = ellipse->YAxis() * minor;
        std::swap(major, minor);
        // The angles count from the major axis, which now lies a quarter turn further on: a start
        // of 90, on the y axis, becomes 0.
        start -= 90.0;
        end -= 90.0;
    }
    // A span above 359.9999 degrees keeps this exact full turn, so the two ends cannot miss each
    // other by a rounding error.
    double s = 0.0, e = 2.0 * kPi;
    if (std::fabs(end - start) <= 359.9999) {
        s = start * kDegree;
        e = end * kDegree;
    }
    const outcome r =
        api_mk_ed_ellipse(PtPos(centre), PtUVec(n), PtVec(a), minor / major, s, e, edge);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    if (!wire) return 1;
    const outcome w = GEI_EdgeToWire(edge, body);
    if (!w.ok()) {
        ReportError(w, nullptr, nullptr);
        return 0;
    }
    return 1;
}
