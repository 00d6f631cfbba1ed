// The shadow edges of ellipses (modeler ellipses), and conic quarters joined into a closed
// B-spline.

#include "model/modeler/gei_ellipse_edges.h"

#include <cmath>
#include <utility>

#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_wire_make.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/curves/ellipse.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_values.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 0.017453292519943295;
// The modeler rho of a conic quarter: the conic mapping applied to a rho of 0.707.
constexpr double kQuarterRho = 0.4139999999999999;

// An angle as a fraction of the perimeter; angles outside 0 to 360 are taken round.
double turn_fraction(double degrees) {
    if (degrees >= 0.0 && degrees <= 360.0) return degrees / 360.0;
    const double f = std::fmod(degrees / 360.0, 1.0);
    return f < 0.0 ? f + 1.0 : f;
}

} // namespace

EDGE* ConicFrom3Pts(const Pt3D* p) {
    EDGE* edge = nullptr;
    const outcome r = api_mk_ed_conic(PtPos(p[0]), PtUVec(p[2] - p[0]), PtPos(p[1]),
                                      PtUVec(p[2] - p[1]), kQuarterRho, edge);
    if (!r.ok() || !edge) {
        ReportError(r.ok() ? outcome(API_FAILED) : r, nullptr, nullptr);
        return nullptr;
    }
    return edge;
}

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

EDGE* RefitEdge(EDGE* edge, double tolerance) {
    EDGE* refit = nullptr;
    if (!edge || !api_edge_arclength_param(edge, true, tolerance, refit).ok()) return nullptr;
    return refit;
}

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

short KVOEllipseToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* ellipse = dynamic_cast<EllipseClass*>(curve);
    if (!ellipse) return 0;
    // The modeler ellipse from centre, axes and angles, for every subtype: the entity derives
    // them from its defining points (a parallelogram ellipse too), and the modeler's parameter is
    // then the entity's eccentric angle.
    Pt3D centre, n, x;
    double major = 0.0, minor = 0.0;
    ellipse->GetInfo(&centre, &n, &x, &major, &minor);
    if (std::fabs(major) < 1e-6 || std::fabs(minor) < 1e-6) return 0;
    double start = ellipse->StartAngle(), end = ellipse->EndAngle();
    Pt3D a = x * major;
    const bool swapped = minor / major > 1.0;
    if (swapped) {
        // The stored minor radius is the larger: the y axis is the major axis.
        a = ellipse->YAxis() * minor;
        std::swap(major, minor);
        start -= 90.0;
        end -= 90.0;
    }
    // A full ellipse starts at the end of the x radius (an angle of 0).
    double s = swapped ? -0.5 * kPi : 0.0, e = s + 2.0 * kPi;
    if (std::fabs(end - start) <= 359.9999) {
        s = start * kDegree;
        e = end * kDegree;
    }
    // A wire body is made at once: the same body as the edge wrapped.
    const outcome r =
        wire ? api_mk_wire_ellipse(PtPos(centre), PtUVec(n), PtVec(a), minor / major, s, e, edge,
                                   body)
             : api_mk_ed_ellipse(PtPos(centre), PtUVec(n), PtVec(a), minor / major, s, e, edge);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}
