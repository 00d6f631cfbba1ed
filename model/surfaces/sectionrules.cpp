// The section rules of section fitting: polyconic sections between edge curves in planes normal
// to a spine, revolved arcs, swept and two-rail copies of a profile, and hold-line conics.
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/geometry/geomu_entity.h"
#include "model/geometry/v3view.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_entity_relations.h"
#include "model/modeler/gei_face_queries.h"
#include "model/surfaces/sectionfit.h"
#include "model/surfaces/ssurf.h"

#include <cmath>

namespace {

// Turns a value of t and a set of inputs into one cross-section, with one function per
// construction. The polyconic rules cut their inputs with the plane normal to the spine at t and
// join the cut points by a line or a conic; the others place an arc, a moved copy of the profile
// or a conic resting on two bodies. A rule only reads SurfRules and keeps no state between calls,
// so SurfFit may ask for values of t in any order. Null means that there is no usable section at
// t, and a returned entity is new and belongs to the caller.
constexpr short kPlaneRoom = 9;
constexpr double kLineTol = 0.0001;
constexpr double kDegenerate = 1e-06;
constexpr double kTwoRailFit = 0.01, kTwoRailFit3 = 0.001;
constexpr double kHoldLineRho = 0.707;

Pt3D mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
double dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D unit(Pt3D v) {
    v.normalize();
    return v;
}
CurveClass* curve(EntData* e) {
    return dynamic_cast<CurveClass*>(e);
}
bool at(EntData* e, double t, Pt3D* p, Pt3D* tangent = nullptr) {
    CurveClass* c = curve(e);
    if (!c) return false;
    // Mode 2 asks for the tangent as well.
    if (tangent) return c->CalcOnePoint(2, t, p, tangent) != 0;
    Pt3D scratch;
    return c->CalcOnePoint(1, t, p, &scratch) != 0;
}
// The point of the curve in the plane nearest to P.
bool in_plane(EntData* e, Pt3D const& P, Pt3D const& T, Pt3D* out) {
    CurveClass* c = curve(e);
    if (!c) return false;
    Pt3D pts[kPlaneRoom];
    // The count carries the room in, negated, and the number of points found out. A curve may
    // cross the plane several times, and taking the point nearest P keeps the section on the
    // branch beside the spine.
    short count = -kPlaneRoom;
    if (!CURVE_PlnIntersection(c, P, T, pts, &count) || count < 1) return false;
    V3GetClosestPt(P, pts, count, out);
    return true;
}
// The meeting point of the lines a + s A and b + t B.
bool apex(Pt3D const& a, Pt3D const& A, Pt3D const& b, Pt3D const& B, Pt3D* out) {
    Pt3D pts[4] = {a, a + A, b, b + B};
    return V3Intersect(pts, out, nullptr, 0, 1, kLineTol) != 0;
}
// The end tangents of the conic meet at a. With all three points on one line that triangle has no
// area, so a straight line takes the conic's place.
EntData* line_or_conic(Pt3D const& c0, Pt3D const& c1, Pt3D const& a, double rho) {
    if (V3Colinear(c0, c1, a)) return new LineClass(c0, c1);
    const Pt3D three[3] = {c0, c1, a};
    return CONIC_Create3Pt(three, rho);
}
Pt3D bounded_foot(CurveClass* c, Pt3D const& p, double* t = nullptr) {
    Pt3D foot = p, dir;
    double u = 0.0;
    c->ProjectPoint(0, p, &foot, &dir, &u);
    if (t) *t = u;
    return foot;
}
Matrix4 shift(Pt3D const& d) {
    Matrix4 m;
    m.translate(d.x, d.y, d.z);
    return m;
}
// Turns the copy about `centre` so that (q - centre) points along (to - centre).
void turn_about(EntData* copy, Pt3D const& centre, Pt3D const& q, Pt3D const& to) {
    // Points are row vectors, so the product applies from left to right: centre to the origin,
    // turn, and back again.
    const Matrix4 m =
        shift(centre.neg()) * Matrix4(unit(q - centre), unit(to - centre)) * shift(centre);
    copy->Modify(2, m, nullptr);
}

// The shared polyconic steps: spine plane, edge points, rho.
struct Plane {
    Pt3D P, T;
    double rho = 0.0;
};
// P is the spine point and T its unit tangent, which serves as the normal of the section plane.
// The rho curve stores its value as the height z in percent, so z = 50 gives 0.5. Without a rho
// curve rho stays 0, which suits the callers that pass null because they do not read it. A spine
// point without a tangent fails.
bool spine_plane(EntData* rho, EntData* spine, double t, Plane* out) {
    Pt3D R(0, 0, 0);
    if (rho && !at(rho, t, &R)) return false;
    if (!at(spine, t, &out->P, &out->T) || !out->T.normalize()) return false;
    out->rho = R.z / 100.0;
    return true;
}

// Conic tangent to a surface at each end. The edge points in the plane are projected onto the
// surfaces, and the cross product of surface normal and plane normal gives a direction lying both
// in the surface's tangent plane and in the section plane. The lines from the two feet along these
// directions meet at the apex; without a meeting point there is no section.
EntData* tangent_section(double t, SurfRules* r, EntData* edgeA, EntData* edgeB, EntData* surfA,
                         EntData* surfB, EntData* rho, EntData* spine) {
    Plane pl;
    Pt3D c0, c1, f0, f1, na, nb, a;
    if (!spine_plane(rho, spine, t, &pl) || !in_plane(edgeA, pl.P, pl.T, &c0) ||
        !in_plane(edgeB, pl.P, pl.T, &c1) || !ProjectPt(surfA, c0, &f0, &na) ||
        !ProjectPt(surfB, c1, &f1, &nb) || !apex(f0, na ^ pl.T, f1, nb ^ pl.T, &a))
        return nullptr;
    // A NaN length fails this form of the test too.
    if (!((f0 - f1).length() > r->tolerance)) return nullptr;
    return line_or_conic(f0, f1, a, pl.rho);
}

} // namespace

short ProjectPt(EntData* entity, Pt3D const& p, Pt3D* foot, Pt3D* normal) {
    if (!entity || !ASURF_Cast(entity)) return 0;
    double u = 0, v = 0;
    long face = -1;
    Pt3D closest;
    // The face found by the search must go on to the normal call together with u and v, because
    // the parameters have a meaning only on their own face.
    if (!GEI_FindClosestPoint(entity, p, &closest, &u, &v, &face)) return 0;
    return GEI_SolidPtNorm(entity, face, u, v, foot, normal);
}

// Needs a non-null curve and returns 1 whatever the evaluation does. By length, t = 0.25 on a
// curve 8 long is the point 2 along it, so equal steps of t give equal steps along the curve.
short GetPointSlope(CurveClass* c, short byLength, double t, Pt3D* point, Pt3D* tangent) {
    if (!byLength) {
        c->CalcOnePoint(1, t, point, tangent);
        return 1;
    }
    double param = 0.0;
    c->CalcPointAtLength(t * c->GetCurveLength(0.0, 1.0), point, tangent, &param);
    return 1;
}

// The fourth input runs through the apexes: its point in the plane is where the end tangents meet.
EntData* GetPolyRhoSCSection(double t, SurfRules* r) {
    Plane pl;
    Pt3D c0, c1, a;
    if (!spine_plane(r->inputs[2], r->inputs[4], t, &pl) ||
        !in_plane(r->inputs[0], pl.P, pl.T, &c0) || !in_plane(r->inputs[1], pl.P, pl.T, &c1) ||
        !in_plane(r->inputs[3], pl.P, pl.T, &a))
        return nullptr;
    if (!((c0 - c1).length() > r->tolerance)) return nullptr;
    return line_or_conic(c0, c1, a, pl.rho);
}

// No input gives the apex here, so it is the corner between one plane axis through c0 and the
// other through c1. In plane coordinates c0 = (0, 2) and c1 = (3, 0) give the apex (3, 2).
EntData* GetPolyRhoSection(double t, SurfRules* r) {
    Plane pl;
    Pt3D c0, c1, X, Y, a;
    if (!spine_plane(r->inputs[2], r->inputs[3], t, &pl) ||
        !in_plane(r->inputs[0], pl.P, pl.T, &c0) || !in_plane(r->inputs[1], pl.P, pl.T, &c1))
        return nullptr;
    if ((c0 - c1).length() < r->tolerance) return nullptr;
    GEOMU_AxisFromNormal(pl.T, &X, &Y);
    if (!apex(c0, X, c1, Y, &a)) return nullptr;
    return line_or_conic(c0, c1, a, pl.rho);
}

EntData* GetPolyFlatSection(double t, SurfRules* r) {
    Plane pl;
    Pt3D c0, c1;
    if (!spine_plane(nullptr, r->inputs[3], t, &pl) || !in_plane(r->inputs[0], pl.P, pl.T, &c0) ||
        !in_plane(r->inputs[1], pl.P, pl.T, &c1))
        return nullptr;
    if ((c0 - c1).length() < r->tolerance) return nullptr;
    return new LineClass(c0, c1);
}

// The third input gives the shoulder s and the fourth the apex a, and the fourth point takes the
// place of rho. CONIC_Create4Pt gets them after the two ends, apex first.
EntData* GetPolySHSCSection(double t, SurfRules* r) {
    Plane pl;
    Pt3D c0, c1, s, a;
    if (!spine_plane(nullptr, r->inputs[4], t, &pl) || !in_plane(r->inputs[0], pl.P, pl.T, &c0) ||
        !in_plane(r->inputs[1], pl.P, pl.T, &c1) || !in_plane(r->inputs[2], pl.P, pl.T, &s) ||
        !in_plane(r->inputs[3], pl.P, pl.T, &a))
        return nullptr;
    if (!((c0 - c1).length() > r->tolerance)) return nullptr;
    const Pt3D four[4] = {c0, c1, a, s};
    return CONIC_Create4Pt(four);
}

// Same construction as GetPolyEdgeTangentSection with another input order: the edges come last
// here because SURFIT_Sections looks them up after the links.
EntData* GetPolyTangentSection(double t, SurfRules* r) {
    return tangent_section(t, r, r->inputs[4], r->inputs[5], r->inputs[0], r->inputs[1],
                           r->inputs[2], r->inputs[3]);
}

EntData* GetPolyEdgeTangentSection(double t, SurfRules* r) {
    return tangent_section(t, r, r->inputs[0], r->inputs[1], r->inputs[2], r->inputs[3],
                           r->inputs[4], r->inputs[5]);
}

// Revolves the profile point at t about the axis, with Q as its foot there. A point within the
// tolerance of the axis has no usable arc and gives null, which start_end_section answers by
// stepping away from the end.
EntData* GetSORSection(double t, SurfRules* r) {
    Pt3D P, Q, D;
    CurveClass* axis = curve(r->inputs[1]);
    if (!axis || !at(r->inputs[0], t, &P)) return nullptr;
    double u = 0.0;
    Q = P;
    axis->ProjectPoint(1, P, &Q, &D, &u);
    if (!D.normalize()) return nullptr;
    if (!((Q - P).length() > r->tolerance)) return nullptr;
    double angle = r->values[0];
    // Turning by -90 degrees about D equals turning by 90 about the reversed D, so the arc is made
    // with a positive angle.
    if (angle < 0.0) {
        D = D.neg();
        angle = -angle;
    }
    Pt3D X, Y;
    GEOMU_AxisFromNormal(D, &X, &Y);
    Pt3D two[2] = {Q, P};
    return CIRCLE_Create2PtAngle(two, D, X, angle, 2);
}

EntData* GetSweepSection(double t, SurfRules* r) {
    CurveClass* profile = curve(r->inputs[0]);
    if (!profile || !curve(r->inputs[1])) return nullptr;
    Pt3D P, T, S, N;
    if (!at(r->inputs[1], t, &P, &T) || !at(profile, 0.0, &S) || !T.normalize()) return nullptr;
    if (!GEOMU_NormFromEntity(profile, &N) || !N.normalize()) return nullptr;
    EntData* copy = profile->Copy(Matrix4());
    if (!copy) return nullptr;
    // The turn from N to T is about the origin, so the profile's start S has to be moved there
    // first and to the path point P afterwards; in another order the start would leave the path.
    // Each section is placed from the original profile, so rounding does not add up along the
    // path.
    copy->Modify(2, shift(S.neg()) * Matrix4(N, T) * shift(P), nullptr);
    return copy;
}

namespace {

bool full_circle(EntData* e) {
    auto* c = dynamic_cast<CircleClass*>(e);
    return c && c->Angle() == 360.0;
}

// The rail points are the ends of a diameter: (0, 0, 0) and (4, 0, 0) give the centre (2, 0, 0)
// and radius 2. Coinciding points would give radius 0, so a point entity is made instead.
EntData* circle_between(Pt3D const& R1, Pt3D const& R2, Pt3D const& N) {
    if ((R1 - R2).length() < kDegenerate) return new PointClass(R1);
    return new CircleClass(mul(R1 + R2, 0.5), 0.5 * (R1 - R2).length(), N);
}

} // namespace

// A full circle or ellipse is built afresh on the chord between the rails. Another profile is
// copied, scaled by the change in rail distance, set on the first rail and turned until it meets
// the second: rails 2 apart at the start and 3 apart at t give a scale of 1.5.
EntData* GetSweep2Section2(double t, SurfRules* r) {
    CurveClass *rail1 = curve(r->inputs[0]), *rail2 = curve(r->inputs[1]);
    CurveClass* profile = curve(r->inputs[2]);
    if (!rail1 || !rail2 || !profile) return nullptr;
    if (full_circle(profile)) {
        Pt3D R1, T1, R2;
        if (!at(rail1, t, &R1, &T1)) return nullptr;
        Pt3D foot = R1, dir;
        double u = 0.0;
        // The second point is the foot of the first on the other rail; the point at the same t is
        // used only if that projection fails.
        if (!rail2->ProjectPoint(0, R1, &foot, &dir, &u) && !at(rail2, t, &foot)) return nullptr;
        R2 = foot;
        const Pt3D chord = R2 - R1;
        // The double cross product is the part of the rail tangent at right angles to the chord,
        // so the circle contains the chord and faces along the rail.
        return circle_between(R1, R2, unit((chord ^ T1) ^ chord));
    }
    if (auto* ellipse = dynamic_cast<EllipseClass*>(profile);
        ellipse && std::fabs(ellipse->EndAngle() - ellipse->StartAngle()) > 359.999) {
        Pt3D R1, T1;
        if (!at(rail1, t, &R1, &T1)) return nullptr;
        Pt3D foot = R1, dir;
        double u = 0.0;
        if (!rail2->ProjectPoint(0, R1, &foot, &dir, &u) && !at(rail2, t, &foot)) return nullptr;
        const Pt3D R2 = foot, chord = R2 - R1;
        if (chord.length() < kDegenerate) return new PointClass(R1);
        // Half the chord becomes the major axis and the ratio of the radii is kept: radii 4 and 2
        // on a chord of 6 turn into 3 and 1.5.
        const Pt3D H = mul(unit(chord), 0.5 * chord.length());
        const double ratio = ellipse->MinorRadius() / ellipse->MajorRadius();
        return new EllipseClass(mul(R1 + R2, 0.5), H, unit((chord ^ T1) ^ chord), ratio, 0.0, 360.0,
                                2);
    }
    Pt3D N, origin, A0, TA0, B0, R1, T1, R2;
    if (!CURVE_GetPlane(profile, &N, &origin)) return nullptr;
    if (!at(rail1, 0.0, &A0, &TA0) || !at(rail2, 0.0, &B0)) return nullptr;
    if ((A0 - B0).length() < kDegenerate) return new PointClass(A0);
    if (!at(rail1, t, &R1, &T1) || !at(rail2, t, &R2)) return nullptr;
    T1.normalize();
    N.normalize();
    TA0.normalize();
    EntData* copy = profile->Copy(Matrix4());
    if (!copy) return nullptr;
    Matrix4 scaling;
    scaling.scale((R1 - R2).length() / (A0 - B0).length());
    // A plane normal may point either way. It is made to agree with the rail's start tangent, or
    // the copy would be set down back to front.
    if (dot(N, TA0) < 0.0) N = N.neg();
    double u = 0.0;
    // Here u marks the profile point nearest the second rail's start. The code relies on the copy
    // keeping its parameters: the same u finds that point again after the move, and turn_about
    // swings it towards R2.
    bounded_foot(profile, B0, &u);
    copy->Modify(2, shift(A0.neg()) * scaling * Matrix4(N, T1) * shift(R1), nullptr);
    Pt3D Q;
    if (!at(copy, u, &Q)) return GEI_DeleteCurveEntity(copy), nullptr;
    turn_about(copy, R1, Q, R2);
    Pt3D end, start;
    // Either end may be the one on the second rail. If neither comes within 0.01 of R2, the copy
    // is destroyed and t has no section.
    if ((at(copy, 1.0, &end) && (end - R2).length() <= kTwoRailFit) ||
        (at(copy, 0.0, &start) && (start - R2).length() <= kTwoRailFit))
        return copy;
    GEI_DeleteCurveEntity(copy);
    return nullptr;
}

// Goes by fractions of the rail lengths instead of parameters, and runs a rail from its end when
// its flag in values is set: t = 0.2 then means 0.8. The scale is measured between the feet of the
// two rail starts on the profile, and the copy faces along w, the part of the rail tangent square
// to the chord.
EntData* GetSweep2Section3(double t, SurfRules* r) {
    CurveClass *rail1 = curve(r->inputs[0]), *rail2 = curve(r->inputs[1]);
    CurveClass* profile = curve(r->inputs[2]);
    if (!rail1 || !rail2 || !profile) return nullptr;
    Pt3D R1, T1, R2, T2;
    if (full_circle(profile)) {
        GetPointSlope(rail1, 1, t, &R1, &T1);
        GetPointSlope(rail2, 1, t, &R2, &T2);
        if ((R1 - R2).length() < kDegenerate) return new PointClass(R1);
        const Pt3D c = unit(R1 - R2);
        return circle_between(R1, R2, unit((c ^ T1) ^ c));
    }
    const bool back1 = r->values[0] > 0.1, back2 = r->values[1] > 0.1;
    const double t1 = back1 ? 1.0 - t : t, t2 = back2 ? 1.0 - t : t;
    Pt3D N, origin, S1, TS1, S2, TS2;
    if (!CURVE_GetPlane(profile, &N, &origin)) return nullptr;
    GetPointSlope(rail1, 1, t1, &R1, &T1);
    GetPointSlope(rail2, 1, t2, &R2, &T2);
    GetPointSlope(rail1, 1, back1 ? 1.0 : 0.0, &S1, &TS1);
    GetPointSlope(rail2, 1, back2 ? 1.0 : 0.0, &S2, &TS2);
    double u1 = 0.0, u2 = 0.0;
    const Pt3D F1 = bounded_foot(profile, S1, &u1), F2 = bounded_foot(profile, S2, &u2);
    if ((R1 - R2).length() < kDegenerate) return new PointClass(R1);
    T1.normalize();
    N.normalize();
    if (dot(N, TS1) < 0.0) N = N.neg();
    // Tested before the copy exists, so nothing has to be destroyed, and before this length is
    // used as a divisor.
    if ((F1 - F2).length() < kDegenerate) return nullptr;
    EntData* copy = profile->Copy(Matrix4());
    if (!copy) return nullptr;
    const Pt3D c = unit(R1 - R2), w = unit((c ^ T1) ^ c);
    Matrix4 scaling;
    scaling.scale((R1 - R2).length() / (F1 - F2).length());
    copy->Modify(2, shift(F1.neg()) * scaling * Matrix4(N, w) * shift(R1), nullptr);
    Pt3D Q;
    if (!at(copy, u2, &Q)) return GEI_DeleteCurveEntity(copy), nullptr;
    turn_about(copy, R1, Q, R2);
    Pt3D pa, pb;
    double d = 0.0;
    // Here the nearest distance between the whole copy and the second rail counts, not the
    // position of the copy's ends.
    if (GEI_EntityDistance(rail2, copy, &pa, &pb, &d) && d > kTwoRailFit3) {
        GEI_DeleteCurveEntity(copy);
        return nullptr;
    }
    return copy;
}

// Takes A on the first body from the hold line point, steps values[0] along the normal to Q, and
// takes B as the point of the second body closest to Q. With A at the origin, normal z and a step
// of 5, Q is (0, 0, 5); if B is (5, 0, 5), the end tangents run along x and z and meet at (5, 0,
// 0).
EntData* GetHoldLineSection(double t, SurfRules* r) {
    Pt3D H;
    if (!at(r->inputs[0], t, &H)) return nullptr;
    auto on = [](EntData* body, Pt3D p, double faceValue, Pt3D* point, Pt3D* normal) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = long(faceValue);
        return body && GEI_FindClosestPoint(body, p, &closest, &u, &v, &face) &&
               GEI_SolidPtNorm(body, face, u, v, point, normal);
    };
    Pt3D A, Na, B, Nb;
    if (!on(r->inputs[1], H, r->values[1], &A, &Na)) return nullptr;
    if (!Na.normalize()) return nullptr;
    const Pt3D Q = A + mul(Na, r->values[0]);
    if (!on(r->inputs[2], Q, r->values[2], &B, &Nb)) return nullptr;
    // Nt is normal to the plane of A, Q and B. Crossed with Q - A and Q - B it gives the lines in
    // that plane square to the two offsets, which are the end tangents of the conic.
    const Pt3D Nt = V3TriNormal(A, Q, B);
    Pt3D a;
    if (!apex(A, Nt ^ (Q - A), B, Nt ^ (Q - B), &a)) return nullptr;
    if (V3Colinear(A, B, a)) return new LineClass(A, B);
    const Pt3D three[3] = {A, B, a};
    return CONIC_Create3Pt(three, kHoldLineRho);
}
