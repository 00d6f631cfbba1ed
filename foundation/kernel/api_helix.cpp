// Helices, springs and spirals: lines in the parameter plane of a surface of revolution, taken
// onto the surface and approximated by one B-spline.

#include "foundation/kernel/api_helix.h"

#include <cmath>
#include <vector>

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Approx_Curve3d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax3.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

constexpr double kTwoPi = 6.28318530717958647692;

// The parameter-plane path: v (the surface's second parameter) as a function of the angle turned,
// in pieces that are each a cubic in the angle. u = +-angle.
struct PathPiece {
    // Pieces must follow on from each other: each a0 and v0 repeat the previous piece's a1 and v1,
    // because path_curve takes a joint from one side only and doesn't check the other.
    double a0, a1; // angles
    double v0, v1; // v at the ends
    // These are slopes per radian, not per piece, so path_curve multiplies them by the piece's
    // span. Equal slopes on both sides of a joint keep the curve's tangent continuous there.
    double d0, d1; // dv / d(angle) at the ends
};

// One cubic B-spline in (u, v) with the angle as its parameter: each piece a Bezier segment.
Handle(Geom2d_BSplineCurve) path_curve(const std::vector<PathPiece>& pieces, bool right_handed) {
    const int n = static_cast<int>(pieces.size());
    // Four poles per cubic, with the joint pole shared between neighbours: two pieces need 7
    // poles, not 8.
    TColgp_Array1OfPnt2d poles(1, 3 * n + 1);
    TColStd_Array1OfReal knots(1, n + 1);
    TColStd_Array1OfInteger mults(1, n + 1);
    // A left-handed curve runs u backwards from 0 while v stays the same, so both hands start at
    // the same point and rise alike.
    const double sign = right_handed ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i) {
        const PathPiece& p = pieces[i];
        const double span = p.a1 - p.a0;
        // Bezier poles from end values and end slopes: each inner pole lies a third of the span
        // along the tangent. With v from 0 to 6 over one turn and both slopes 6 / (2 pi), they are
        // 0, 2, 4 and 6, a straight line.
        const double v[4] = {p.v0, p.v0 + p.d0 * span / 3.0, p.v1 - p.d1 * span / 3.0, p.v1};
        for (int k = 0; k < 4; ++k) {
            if (i > 0 && k == 0) continue;
            // Evenly spaced u poles make u exactly plus or minus the curve's parameter, so that
            // the parameter is the angle turned.
            poles(3 * i + k + 1) = gp_Pnt2d(sign * (p.a0 + span * k / 3.0), v[k]);
        }
        knots(i + 1) = p.a0;
        // Multiplicity 3 lets each cubic keep its own Bezier poles. With 4 at both ends the
        // multiplicities add up to 3n + 5, which is the pole count plus the degree plus one, as a
        // B-spline requires.
        mults(i + 1) = 3;
    }
    knots(n + 1) = pieces.back().a1;
    mults(1) = mults(n + 1) = 4;
    return new Geom2d_BSplineCurve(poles, knots, mults, 3);
}

EDGE* approximate_on(const Handle(Geom_Surface) & surface, const Handle(Geom2d_BSplineCurve) & uv) {
    const double t0 = uv->FirstParameter(), t1 = uv->LastParameter();
    Handle(Adaptor3d_CurveOnSurface) on = new Adaptor3d_CurveOnSurface(
        new Geom2dAdaptor_Curve(uv, t0, t1), new GeomAdaptor_Surface(surface));
    // The segment limit grows with the turns, since a long spring needs more spans for the same
    // tolerance: one turn gets 64, ten turns get 400.
    const int turns = static_cast<int>(std::ceil((t1 - t0) / kTwoPi));
    Approx_Curve3d approx(on, SPAresabs, GeomAbs_C2, std::max(64, 40 * turns), 8);
    // A result can exist without meeting the tolerance, so both questions are asked.
    if (!approx.IsDone() || !approx.HasResult()) {
        fail(ALGORITHM_FAILED, "the curve cannot be approximated within the tolerance");
    }
    const Handle(Geom_BSplineCurve) bs = approx.Curve();
    // The ends exactly where the surface puts them.
    bs->SetPole(1, on->Value(t0));
    // Moving the end poles is enough because a clamped spline passes through its first and last
    // pole.
    bs->SetPole(bs->NbPoles(), on->Value(t1));
    return make_free_edge(bs, bs->FirstParameter(), bs->LastParameter());
}

bool finite(const SPAvector& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
bool finite(const SPAposition& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// A spring on a cylinder (taper 0) or cone: the axes, the start radius, the path's pieces in
// heights along the axis.
EDGE* spring_edge(const gp_Pnt& origin, const gp_Dir& axis, const gp_Dir& x_dir, double radius,
                  double taper, bool right_handed, std::vector<PathPiece> pieces) {
    const gp_Ax3 ax(origin, axis, x_dir);
    Handle(Geom_Surface) surface;
    // A cylinder's v is the height itself, but a cone's v is measured along its slanted line. At a
    // taper of 60 degrees, one unit of height is two units of v.
    double per_height = 1.0; // v per unit of height
    if (std::fabs(taper) <= 1e-12) {
        surface = new Geom_CylindricalSurface(ax, radius);
    } else {
        surface = new Geom_ConicalSurface(ax, taper, radius);
        per_height = 1.0 / std::cos(taper);
        // Read before the loop below rescales the pieces, while v1 is still a height. A radius of
        // 10 with a taper of -45 degrees reaches the apex at height 10, so a spring that high is
        // refused.
        const double height = pieces.back().v1;
        if (radius + height * std::tan(taper) <= SPAresabs) {
            fail(BAD_ARGUMENT, "the cone closes before the spring ends");
        }
    }
    for (PathPiece& p : pieces) {
        p.v0 *= per_height;
        p.v1 *= per_height;
        p.d0 *= per_height;
        p.d1 *= per_height;
    }
    return approximate_on(surface, path_curve(pieces, right_handed));
}

// Runs `make` as the named operation and hands over the edge only on success; after a failure the
// caller's pointer keeps its old value.
outcome made(const char* name, EDGE*& out, const std::function<EDGE*()>& make) {
    EDGE* e = nullptr;
    const outcome r = run_api(name, [&] { e = make(); });
    if (r.ok()) out = e;
    return r;
}

} // namespace

outcome api_edge_helix(const SPAposition& axis_start, const SPAposition& axis_end,
                       const SPAvector& start_dir, double radius, double thread_distance,
                       bool right_handed, EDGE*& helix) {
    return made("api_edge_helix", helix, [&] {
        // Checked first because a NaN would slip through the `<=` tests below, which are false for
        // it.
        if (!finite(axis_start) || !finite(axis_end) || !finite(start_dir) ||
            !std::isfinite(radius) || !std::isfinite(thread_distance)) {
            fail(BAD_ARGUMENT, "not a number");
        }
        const SPAvector axis = axis_end - axis_start;
        const double height = axis.len();
        if (height <= SPAresabs) fail(BAD_ARGUMENT, "the axis has no length");
        if (radius <= SPAresabs) fail(BAD_ARGUMENT, "the radius must be positive");
        if (thread_distance <= SPAresabs)
            fail(BAD_ARGUMENT, "the thread distance must be positive");
        // Takes away the part of start_dir along the axis. With axis (0, 0, 2) and start_dir (3,
        // 0, 1) this leaves (3, 0, 0). Only its direction is used, as the radius is given
        // separately.
        SPAvector x = start_dir - (start_dir % axis) / (height * height) * axis;
        if (x.len() <= SPAresabs) fail(BAD_ARGUMENT, "the start direction runs along the axis");
        // The turns need not be whole: height 10 at thread distance 4 gives 2.5 turns, or 5 pi
        // radians. Slope times angle gives back the height, so the single piece is a straight
        // line.
        const double angle = kTwoPi * height / thread_distance;
        const double slope = thread_distance / kTwoPi;
        return spring_edge(to_gp(axis_start), gp_Dir(to_gp(axis)), gp_Dir(to_gp(x)), radius, 0.0,
                           right_handed, {PathPiece{0.0, angle, 0.0, height, slope, slope}});
    });
}

outcome api_edge_spiral(const SPAposition& centre, const SPAvector& normal, const SPAvector& start,
                        double width, double angle, bool right_handed, EDGE*& spiral) {
    return made("api_edge_spiral", spiral, [&] {
        if (!finite(centre) || !finite(normal) || !finite(start) || !std::isfinite(width) ||
            !std::isfinite(angle)) {
            fail(BAD_ARGUMENT, "not a number");
        }
        const double nl = normal.len();
        if (nl <= SPAresabs) fail(BAD_ARGUMENT, "no normal");
        // Unlike in the helix, the length counts here too: what remains of `start` in the plane
        // sets the starting radius.
        const SPAvector x = start - (start % normal) / (nl * nl) * normal;
        const double r0 = x.len();
        if (r0 <= SPAresabs) fail(BAD_ARGUMENT, "the start vector gives no direction");
        if (width <= SPAresabs) fail(BAD_ARGUMENT, "the width must be positive");
        if (angle <= 0.0) fail(BAD_ARGUMENT, "the angle must be positive");
        // The plane in polar form: the ray from the centre along x turned about the normal.
        const gp_Pnt c = to_gp(centre);
        const gp_Dir xd(to_gp(x));
        Handle(Geom_SurfaceOfRevolution) plane =
            new Geom_SurfaceOfRevolution(new Geom_Line(c, xd), gp_Ax1(c, gp_Dir(to_gp(normal))));
        // Since v is the distance from the centre, the radius is the path's v. Starting at 5 with
        // width 2, two turns end at 9.
        const double growth = width / kTwoPi;
        return approximate_on(
            plane, path_curve({PathPiece{0.0, angle, r0, r0 + growth * angle, growth, growth}},
                              right_handed));
    });
}

outcome api_edge_spring_taper(const SPAposition& axis_point, const SPAvector& axis_vector,
                              const SPAposition& start_position, double taper_angle,
                              bool right_handed, int helix_count, const double* thread_distances,
                              const double* rotation_angles, const double* transition_heights,
                              const double* transition_angles, EDGE*& spring) {
    return made("api_edge_spring_taper", spring, [&] {
        if (!finite(axis_point) || !finite(axis_vector) || !finite(start_position) ||
            !std::isfinite(taper_angle)) {
            fail(BAD_ARGUMENT, "not a number");
        }
        if (helix_count < 1) fail(BAD_ARGUMENT, "a spring needs a section");
        if (!thread_distances || !rotation_angles) fail(NULL_ARGUMENT, "no sections");
        // A single section has no transition, so null transition arrays are accepted then.
        if (helix_count > 1 && (!transition_heights || !transition_angles)) {
            fail(NULL_ARGUMENT, "no transitions");
        }
        const double al = axis_vector.len();
        if (al <= SPAresabs) fail(BAD_ARGUMENT, "no axis");
        if (std::fabs(taper_angle) >= 0.5 * 3.14159265358979323846 - 1e-9) {
            fail(BAD_ARGUMENT, "the taper angle must lie within a right angle");
        }
        // Splits the start position into its height along the axis and its offset from it. For an
        // axis along z through the origin and a start at (5, 0, 3), the radius is 5 and the
        // spring's origin becomes (0, 0, 3).
        const SPAvector rel = start_position - axis_point;
        const SPAvector along = (rel % axis_vector) / (al * al) * axis_vector;
        const SPAvector x = rel - along;
        const double radius = x.len();
        if (radius <= SPAresabs) fail(BAD_ARGUMENT, "the start lies on the axis");

        std::vector<PathPiece> pieces;
        // Angle and height reached so far; each section or transition starts from them and moves
        // them on.
        double a = 0.0, h = 0.0;
        for (int i = 0; i < helix_count; ++i) {
            const double pitch = thread_distances[i], turn = rotation_angles[i];
            // Written as negated comparisons so that a NaN fails them as well.
            if (!(pitch > SPAresabs) || !(turn > 0.0) || !std::isfinite(pitch) ||
                !std::isfinite(turn)) {
                fail(BAD_ARGUMENT, "a section needs a positive thread distance and angle");
            }
            const double slope = pitch / kTwoPi;
            pieces.push_back(PathPiece{a, a + turn, h, h + slope * turn, slope, slope});
            a += turn;
            h += slope * turn;
            if (i + 1 < helix_count) {
                const double ta = transition_angles[i], th = transition_heights[i];
                // Read before the next section's thread distance has been checked; the next pass
                // of the loop checks it, before any curve is built from the pieces.
                const double next = thread_distances[i + 1] / kTwoPi;
                // A transition may rise by nothing, but it must turn, or its two knots would
                // coincide.
                if (!(ta > 0.0) || !(th >= 0.0) || !std::isfinite(ta) || !std::isfinite(th)) {
                    fail(BAD_ARGUMENT, "a transition needs a positive angle");
                }
                // Taking the slopes of both neighbouring sections makes the pitch run smoothly
                // from one into the other.
                pieces.push_back(PathPiece{a, a + ta, h, h + th, slope, next});
                a += ta;
                h += th;
            }
        }
        // The axis point level with the start, so that height 0 and the cone's reference radius
        // both belong to the start position.
        const gp_Pnt origin = to_gp(axis_point + along);
        return spring_edge(origin, gp_Dir(to_gp(axis_vector)), gp_Dir(to_gp(x)), radius,
                           taper_angle, right_handed, pieces);
    });
}
