/*
 * Builds circles and arcs from points, tangency conditions, polylines and curves, and also
 * intersects circles and samples points along them. A typical maker creates a CircleClass, sets
 * its subtype, assigns the defining points in the order that subtype expects, and calls Regen to
 * derive centre, radius and plane. The tangent makers first find touch points, by offsetting the
 * curves or by projecting a trial centre onto them, and then fit a circle through those points.
 * Makers return null when the input gives no circle. The globals cp and thelist supply the default
 * plane and receive the circle recognised from a polyline.
 */
#include "model/curves/circleconstruct.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curvevec.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_curve_constructions.h"

namespace {

// The tangent circle tool's room for candidates.
constexpr long kVariantSlots = 8;

Pt3D FirstAxis(Pt3D const& n) {
    Pt3D x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    return x;
}

// The common plane normal of two curves; false when they are not coplanar.
bool CommonNormal(EntData** two, Pt3D* n) {
    kvoList pair;
    pair.Add(two[0]);
    pair.Add(two[1]);
    return GEOMU_NormFromList(&pair, n) != 0;
}

// The circle through three points, the first guess of the tangent constructions; null when the
// points fix no circle.
CircleClass* CircleThrough(Pt3D const* three) {
    // The subtype must be set before Regen, which chooses its derivation by it. The caller owns
    // the result and may move its points and regenerate it again.
    auto* c = new CircleClass();
    c->m_flags.SetSubType(3);
    c->AssignPts(three, 3);
    if (!c->Regen()) {
        delete c;
        return nullptr;
    }
    return c;
}

// Gives 0 for an entity that is not a circle, so the variants can compute their distance table
// before knowing whether it applies.
double RadiusOf(EntData* e) {
    auto* c = dynamic_cast<CircleClass*>(e);
    return c ? c->Radius() : 0.0;
}

} // namespace

// two is [centre, point on the circle]. Two points leave the plane open, so the normal comes from
// the current work plane, or is Z without one, and is set before Regen.
CircleClass* CIRCLE_CreateCenterPtOn(Pt3D* two) {
    if (!two) return nullptr;
    auto* c = new CircleClass();
    c->m_flags.SetSubType(2);
    c->SetAxis(cp ? cp->CurNormal() : Pt3D(0, 0, 1));
    c->AssignPts(two, 2);
    c->Angle(360);
    c->Radius((two[0] - two[1]).length());
    c->Regen();
    return c;
}

// three is [centre, start, point giving the end direction]; only the first two become defining
// points, since subtype 5 takes its end from the sweep. The circle is returned without a Regen.
CircleClass* CIRCLE_Create2Pt(Pt3D* three) {
    if (!three) return nullptr;
    auto* c = new CircleClass();
    c->m_flags.SetSubType(5);
    c->Center(three[0]);
    c->AssignPts(three, 2);
    // The sweep is negative because the normal below is end direction cross start direction. With
    // centre 0, start (1,0,0) and end (0,1,0) the normal is (0,0,-1), and -90 degrees about it
    // carries start to end.
    c->Angle(-getangle(three[1], three[2], three[0], 0));
    const Pt3D n = ((three[2] - three[0]) ^ (three[1] - three[0])).normal();
    c->Normal(n);
    c->XAxis(FirstAxis(n));
    c->Radius((three[0] - three[1]).length());
    return c;
}

// Fits a circle through the three points, projects its centre onto the curve, and refits with that
// foot in place of three[0]. three[1] and three[2] stay on the result. The projection is done
// once, not repeated as in CIRCLE_2TanPtOn.
CircleClass* CIRCLE_1Tangent(EntData* curve, Pt3D* three, short arc) {
    CurveClass* target = CRV_AsCurve(curve);
    if (!target || !three) return nullptr;
    CircleClass* c = CircleThrough(three);
    if (!c) return nullptr;
    Pt3D touch;
    double t = 0;
    target->ProjectPoint(1, c->Center(), &touch, nullptr, &t);
    Pt3D pts[3] = {touch, three[1], three[2]};
    c->AssignPts(pts, 3);
    c->m_flags.SetSubType(arc ? 4 : 3);
    if (!c->Regen()) {
        delete c;
        return nullptr;
    }
    return c;
}

// A centre that lies radius away from both curves is where their offsets by radius cross. Both
// curves are offset towards pick, and the crossing nearest pick becomes the centre. Null when the
// curves share no plane or the offsets do not meet.
CircleClass* CIRCLE_2Tangents(double radius, EntData** two, Pt3D pick, short arc) {
    if (!two || !CRV_AsCurve(two[0]) || !CRV_AsCurve(two[1])) return nullptr;
    Pt3D n;
    if (!CommonNormal(two, &n)) return nullptr;
    CurveClass* a = CRV_AsCurve(two[0]);
    CurveClass* b = CRV_AsCurve(two[1]);
    CurveClass* oa = a->Offset(3, 0.01, radius, n, pick);
    CurveClass* ob = oa ? b->Offset(3, 0.01, radius, n, pick) : nullptr;
    // ob is tried only after oa succeeded, so oa is the one offset that can need deleting here.
    if (!oa || !ob) {
        delete oa;
        return nullptr;
    }
    Pt3D hits[kCurveIsectMax];
    long count = 0;
    CURVE_IntersectObjects(oa, ob, 1, hits, &count);
    CircleClass* result = nullptr;
    if (count > 0) {
        Pt3D c;
        V3GetClosestPt(pick, hits, count, &c);
        Pt3D t0, t1;
        double u = 0;
        a->ProjectPoint(1, c, &t0, nullptr, &u);
        b->ProjectPoint(1, c, &t1, nullptr, &u);
        const double r = (t0 - c).length();
        // The middle point is taken from the centre towards the midpoint of the two touch points,
        // so an arc runs the shorter way between them.
        Pt3D toMid = CRV_Times(0.5, t0 + t1) - c;
        Pt3D m = c + toMid.scale(r);
        Pt3D three[3] = {t0, m, t1};
        result = CIRCLE_Create3Pt(three, arc ? 2 : 1, nullptr, &n);
    }
    delete oa;
    delete ob;
    return result;
}

// On entry a positive *count is the room in out, otherwise kVariantSlots is assumed; on return it
// is the number stored. The candidates are new full circles that the caller must delete.
void CIRCLE_2Tangents_variants(double radius, EntData** two, Pt3D side, short, CircleClass** out,
                               long* count) {
    if (!two || !out || !count || !CRV_AsCurve(two[0]) || !CRV_AsCurve(two[1])) return;
    Pt3D n;
    if (!CommonNormal(two, &n)) return;
    const long room = *count > 0 ? *count : kVariantSlots;
    *count = 0;
    CurveClass* a = CRV_AsCurve(two[0]);
    CurveClass* b = CRV_AsCurve(two[1]);
    const bool circles = a->m_flags.type == ENT_CIRCLE && b->m_flags.type == ENT_CIRCLE;
    const double r0 = RadiusOf(a), r1 = RadiusOf(b);
    // The offset pairs cover the ways to touch two circles. If an offset grows a circle of radius
    // 3 and the wanted radius is 10, a distance of 10 gives 13, the centres for touching from
    // outside, and 10 - 2 * 3 = 4 gives 7, the centres for enclosing it. The rows are both
    // outside, both enclosed, then the two mixed cases.
    const double pairs[4][2] = {{radius, radius},
                                {radius - 2 * r0, radius - 2 * r1},
                                {radius, radius - 2 * r1},
                                {radius - 2 * r0, radius}};
    // The reduced distances need a radius on both sides, so with any other curve only the plain
    // offset is tried.
    const int tries = circles ? 4 : 1;
    for (int k = 0; k < tries && *count < room; ++k) {
        CurveClass* oa = a->Offset(3, 1e-14, pairs[k][0], n, side);
        CurveClass* ob = b->Offset(3, 1e-14, pairs[k][1], n, side);
        if (oa && ob) {
            Pt3D hits[kCurveIsectMax];
            long hitCount = 0;
            CURVE_IntersectObjects(oa, ob, 1, hits, &hitCount);
            for (long i = 0; i < hitCount && *count < room; ++i)
                out[(*count)++] = new CircleClass(hits[i], radius, n);
        }
        delete oa;
        delete ob;
    }
}

// Finds the touch point on curve for a circle about centre. The line from centre through the
// middle of a circular curve meets it at two opposite points, both square to it, so near decides
// which is meant.
short GetProjPt(CurveClass* curve, Pt3D centre, Pt3D near, Pt3D& foot) {
    if (!curve) return 0;
    double t = 0;
    if (!curve->ProjectPoint(0, centre, &foot, nullptr, &t)) return 0;
    if (curve->m_flags.type == ENT_CIRCLE) {
        const Pt3D M = static_cast<CircleClass*>(curve)->Center();
        // The opposite point is the foot mirrored through M: foot (1,0) on a unit circle about the
        // origin gives (-1,0), which wins when near is (-2,0).
        const Pt3D o = M - (foot - M);
        Pt3D back;
        double u = 0;
        curve->ProjectPoint(0, o, &back, nullptr, &u);
        // Projecting o back must return nearly the same place; otherwise o lies on the part of the
        // circle that an arc leaves out, and the foot stays.
        if ((back - o).length() <= 0.005 && (o - near).length() < (foot - near).length()) foot = o;
    }
    return 1;
}

// Iterates to a circle through the fixed point three[1] that touches both curves; three[0] and
// three[2] are the picks near the touch points. Null when ten rounds do not settle.
CircleClass* CIRCLE_2TanPtOn(CurveClass* first, CurveClass* second, Pt3D* three, short arc) {
    if (!first || !second || !three) return nullptr;
    CircleClass* c = CircleThrough(three);
    if (!c) return nullptr;
    Pt3D p0 = three[0], p2 = three[2];
    // Each round projects the centre onto first and refits, then projects the new centre onto
    // second and refits. The second projection has to use the updated centre, so the steps cannot
    // be merged.
    for (int i = 0; i < 10; ++i) {
        Pt3D f0, f2;
        if (!GetProjPt(first, c->Center(), three[0], f0)) continue;
        p0 = f0;
        Pt3D pts[3] = {p0, three[1], p2};
        c->AssignPts(pts, 3);
        c->Regen();
        if (!GetProjPt(second, c->Center(), three[2], f2)) continue;
        p2 = f2;
        pts[0] = p0;
        pts[2] = p2;
        c->AssignPts(pts, 3);
        c->m_flags.SetSubType(arc ? 4 : 3);
        if (!c->Regen()) continue;
        Pt3D g0, g2;
        // Settled means that projecting the final centre again moves neither touch point by 1e-5
        // or more. The present touch points serve as near, which keeps the choice between opposite
        // points steady.
        if (GetProjPt(first, c->Center(), p0, g0) && GetProjPt(second, c->Center(), p2, g2) &&
            (p0 - g0).length() < 1e-5 && (p2 - g2).length() < 1e-5)
            return c;
    }
    delete c;
    return nullptr;
}

CircleClass* CIRCLE_3Tangents(EntData** three, Pt3D* picks, short arc) {
    if (!three || !picks) return nullptr;
    Pt3D centre, touch[3];
    // The direct solution is tried first and takes its plane from the picks. The modeler is asked
    // only when it fails, and only then must all three entities be curves.
    if (GEOMU_FindTangentCircle(three, picks, &centre, touch)) {
        const Pt3D n = ((picks[0] - picks[1]) ^ (picks[2] - picks[1])).normal();
        auto* c = new CircleClass();
        c->AssignPts(touch, 3);
        c->m_flags.SetSubType(arc ? 4 : 3);
        c->XAxis(FirstAxis(n));
        c->Normal(n);
        c->Regen();
        return c;
    }
    CurveClass* curves[3] = {CRV_AsCurve(three[0]), CRV_AsCurve(three[1]), CRV_AsCurve(three[2])};
    if (!curves[0] || !curves[1] || !curves[2]) return nullptr;
    CurveClass* made = nullptr;
    if (!GEI_CircleFrom3Curves(curves, picks, &made) || !made) return nullptr;
    auto* c = dynamic_cast<CircleClass*>(made);
    // The modeler may hand back another kind of curve, which is deleted here as the caller gets
    // null.
    if (!c) delete made;
    return c;
}

// Recognises a polyline of at least four points as a circle or arc and, unlike the other makers
// here, inserts it into thelist when that exists.
CircleClass* CIRCLE_FromPolyline(Pt3D* p, long n) {
    if (!p || n <= 3) return nullptr;
    Pt3D w = (p[1] - p[0]) ^ (p[2] - p[1]);
    if (w.length() < 1e-4) return nullptr;
    w.normalize();
    // Every corner must bend measurably and to the same side as the first one; a straight run or a
    // reversed bend rejects the polyline.
    for (long i = 1; i <= n - 3; ++i) {
        Pt3D u = (p[i + 1] - p[i]) ^ (p[i + 2] - p[i + 1]);
        if (u.length() < 1e-4) return nullptr;
        u.normalize();
        if (CRV_Dot(w, u) < 0) return nullptr;
    }
    Pt3D K;
    double r = 0;
    if (!CIRCLE_Calc3PtRadius(w, p[0], p[1], p[2], &K, &r)) return nullptr;
    double X = 0, Y = 0, Z = 0;
    for (long i = 0; i < n; ++i) {
        X = std::fmax(X, std::fabs(p[i].x - p[0].x));
        Y = std::fmax(Y, std::fabs(p[i].y - p[0].y));
        Z = std::fmax(Z, std::fabs(p[i].z - p[0].z));
    }
    // The tolerance follows the size: if the largest reach from p[0] along an axis is 50, the
    // centres of successive point triples may differ from the first by 0.5, and ends closer than
    // 0.25 count as closed.
    const double tol = std::fmax(X, std::fmax(Y, Z)) / 100.0;
    for (long k = 1; k <= n - 3; ++k) {
        Pt3D c;
        double rk = 0;
        if (CIRCLE_Calc3PtRadius(w, p[k], p[k + 1], p[k + 2], &c, &rk) && (c - K).length() > tol)
            return nullptr;
    }
    CircleClass* result;
    if ((p[0] - p[n - 1]).length() < tol / 2) {
        Pt3D three[3] = {p[0], p[1], p[2]};
        result = CIRCLE_Create3Pt(three, 1, nullptr, nullptr);
    } else {
        // The last point replaces the third so that the arc spans the whole polyline.
        Pt3D three[3] = {p[0], p[1], p[n - 1]};
        result = CIRCLE_Create3Pt(three, 2, nullptr, nullptr);
    }
    if (result && thelist) thelist->Insert(result);
    return result;
}

CircleClass* CIRCLE_SplineToCircle(CurveClass* curve, double tolerance) {
    if (!curve) return nullptr;
    auto at = [&](double t) {
        Pt3D p;
        curve->CalcOnePoint(1, t, &p, nullptr);
        return p;
    };
    // The fit uses 0, 0.3 and 0.6 rather than the end, because on a closed curve the end coincides
    // with the start and would fix no circle.
    const Pt3D E0 = at(0), E3 = at(0.3), E6 = at(0.6), E10 = at(1);
    const Pt3D m = V3TriNormal(E0, E3, E6);
    Pt3D c;
    double r = 0;
    if (!CIRCLE_Calc3PtRadius(m, E0, E3, E6, &c, &r)) return nullptr;
    for (int i = 0; i <= 49; ++i)
        if (std::fabs((at(i / 49.0) - c).length() - r) > tolerance) return nullptr;
    auto* result = new CircleClass();
    if ((E0 - E10).length() >= 1e-4) {
        Pt3D pts[3] = {E0, E3, E10};
        result->m_flags.SetSubType(8);
        result->AssignPts(pts, 3);
    } else {
        Pt3D pts[2] = {c, E0};
        result->m_flags.SetSubType(2);
        result->AssignPts(pts, 2);
    }
    // For the closed case the centre and one point do not fix a plane, so the fitted normal must
    // be in place before Regen.
    result->SetAxis(m);
    result->Regen();
    return result;
}

// Returns -1 when the planes are not parallel, 0 for missing arguments, nearly coincident centres
// or circles that do not reach each other, and otherwise 1. Arcs can still leave *count at 0 with
// a result of 1.
short CIRCLE_Intersect(CircleClass* first, CircleClass* second, long* count, Pt3D* two) {
    if (count) *count = 0;
    if (!first || !second || !count || !two) return 0;
    const Pt3D C1 = first->Center(), C2 = second->Center();
    const Pt3D N1 = first->Normal().normal(), N2 = second->Normal().normal();
    const double r1 = first->Radius(), r2 = second->Radius();
    if (std::fabs(CRV_Dot(N1, N2)) < 0.9999) return -1;
    const Matrix4 toPlane(N1, Pt3D(0, 0, 1));
    const Matrix4 back(Pt3D(0, 0, 1), N1);
    const Pt3D d = (C2 - C1) * toPlane;
    const double f = d.x * d.x + d.y * d.y;
    if (f < 1e-7) return 0;
    // h and w are fractions of the centre vector d, along it and square to it. With both radii 5
    // and d = (6,0), h is 0.5 and w is 2/3, giving (3,4) and (3,-4).
    const double h = ((r1 * r1 - r2 * r2) / f + 1.0) / 2.0;
    const double w = MATHU_sqrt(r1 * r1 / f - h * h);
    Pt3D P1(h * d.x - w * d.y, h * d.y + w * d.x, 0);
    Pt3D P2(h * d.x + w * d.y, h * d.y - w * d.x, 0);
    const double D = std::sqrt(f);
    if (!(std::fabs(r1 + r2 - D) < 1e-6) && (D - r2 > r1 + 1e-7 || r1 - 1e-7 > D + r2)) return 0;
    P1 = C1 + P1 * back;
    P2 = C1 + P2 * back;
    double t = 0;
    if (PointOnCircle(first, P1, &t, 1) && PointOnCircle(second, P1, &t, 1)) {
        two[0] = P1;
        *count = 1;
    }
    // Touching circles yield two nearly equal points, of which only the first is kept.
    if ((P1 - P2).length() > 1e-4 && PointOnCircle(first, P2, &t, 1) &&
        PointOnCircle(second, P2, &t, 1))
        two[(*count)++] = P2;
    return 1;
}

short CIRCLE_LineIntersect(CircleClass* circle, Pt3D* line, short extend, long* count, Pt3D* two) {
    if (count) *count = 0;
    if (!circle || !line || !count || !two) return 0;
    const Pt3D a = line[0], b = line[1];
    const Pt3D N = circle->Normal().normal(), C = circle->Center();
    // With both ends in the circle's plane the crossing is computed in plane coordinates about the
    // centre; any other line goes to the modeler below.
    if (std::fabs(V3DistPtPlaneNormal(a, N, C)) <= 1e-5 &&
        std::fabs(V3DistPtPlaneNormal(b, N, C)) <= 1e-5) {
        const Matrix4 toPlane(N, Pt3D(0, 0, 1));
        const Matrix4 back(Pt3D(0, 0, 1), N);
        Pt3D A = (a - C) * toPlane, B = (b - C) * toPlane;
        A.z = B.z = 0;
        const double L = (B - A).length();
        if (L <= 1e-6) return 0;
        const double dx = B.x - A.x, dy = B.y - A.y, c = dx / L, s = dy / L;
        const double r = circle->Radius();
        Pt3D P1, P2;
        // A line parallel to the y axis has no slope dy / dx, so it is solved from its x alone.
        if (std::fabs(dx) < 1e-7) {
            const double x = A.x, q = r * r - x * x;
            const double y = q < 0 ? 0.0 : std::sqrt(q);
            P1 = Pt3D(x, y, 0);
            P2 = Pt3D(x, -y, 0);
        } else {
            // e is the signed distance of the line from the centre and w half the chord. For y = 3
            // and radius 5, e is 3 and w is 4, giving (-4,3) and (4,3).
            const double e = c * (B.y - B.x * dy / dx);
            const double q = r * r - e * e;
            const double w = q > 0 ? std::sqrt(q) : 0.0;
            P1 = Pt3D(-(s * e + c * w), c * e - s * w, 0);
            P2 = Pt3D(-(s * e - c * w), c * e + s * w, 0);
        }
        P1 = C + P1 * back;
        P2 = C + P2 * back;
        // With extend both points are stored as computed, without testing them against the segment
        // or the arc.
        if (extend) {
            two[0] = P1;
            two[1] = P2;
            *count = 2;
            return 1;
        }
        double t = 0;
        Pt3D foot;
        // A point counts only when its parameter along the segment is within 0 to 1 and it lies on
        // the arc. P2 is tested on its own, so it can be the single hit.
        const double u1 = V3ProjPtToLine(P1, a, b, &foot);
        if (u1 >= 0 && u1 <= 1 && PointOnCircle(circle, P1, &t, 1)) {
            two[0] = P1;
            *count = 1;
        }
        const bool differ = std::fabs(P1.x - P2.x) >= 1e-6 || std::fabs(P1.y - P2.y) >= 1e-6 ||
                            std::fabs(P1.z - P2.z) >= 1e-6;
        const double u2 = V3ProjPtToLine(P2, a, b, &foot);
        if (differ && u2 >= 0 && u2 <= 1 && PointOnCircle(circle, P2, &t, 1)) two[(*count)++] = P2;
        return *count ? 1 : 0;
    }
    LineClass segment(a, b);
    Pt3D hits[kCurveIsectMax];
    long n = kCurveIsectMax;
    GEI_CurveCurveIntersect(&segment, circle, nullptr, hits, &n);
    // The caller's room is two points.
    for (long i = 0; i < n && i < 2; ++i)
        two[i] = hits[i];
    *count = n < 0 ? 0 : (n > 2 ? 2 : n);
    return *count ? 1 : 0;
}

void CIRCLE_CalcPts(Pt3D const& centre, double radius, Pt3D const& normal, long n, Pt3D* out) {
    if (!out || n < 2) return;
    Pt3D start = normal ^ Pt3D(1, 2, 3).normal();
    start *= radius;
    out[0] = centre + start;
    Matrix4 turn;
    // Dividing by n - 1 makes the last point repeat the first up to rounding: n = 5 gives 90
    // degree steps.
    MAT_RotateArbAxis(centre, normal, 360.0 / (n - 1), &turn);
    for (long i = 1; i < n; ++i)
        out[i] = out[i - 1] * turn;
}

// Both ends of the sweep are included: n = 4 with 90 degrees gives points at 0, 30, 60 and 90. A
// negative angle turns the other way about normal.
void CIRCLE_CalcPtsAngles(Pt3D const& centre, Pt3D const& start, short n, double angle,
                          Pt3D const& normal, Pt3D* out) {
    if (!out || n < 2) return;
    out[0] = start;
    Matrix4 turn;
    MAT_RotateArbAxis(centre, normal, angle / (n - 1), &turn);
    for (short i = 1; i < n; ++i)
        out[i] = out[i - 1] * turn;
}

// Passes on the stored degrees without normalising them; either output may be null.
short CIRCLE_GetDXFAngles(CircleClass* circle, double* start, double* end) {
    if (!circle) return 0;
    if (start) *start = circle->StartAngle();
    if (end) *end = circle->EndAngle();
    return 1;
}
