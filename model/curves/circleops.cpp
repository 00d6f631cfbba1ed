// The circle's own curve operations: projection, tangent and quadrant points, reversal,
// trimming, breaking, offsets, projection onto a plane and the editing setters.

#include "model/curves/circle.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/circleconstruct.h"
#include "model/curves/crvfit.h"
#include "model/curves/curvevec.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_curve_services.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <cmath>

namespace {

// q - centre set to length r (a zero direction stays zero).
Pt3D OnRadius(Pt3D const& centre, Pt3D const& q, double r) {
    // Multiplying by r sets the vector's length here rather than scaling it, so the direction
    // needs no normal() first: centre 0, q at (3,4,0) and r 10 give (6,8,0).
    return centre + (q - centre) * r;
}

bool Within(Pt3D const& a, Pt3D const& b, double d) {
    return (a - b).length() < d;
}

// An arc from a start, its tangent handle and an end at radius r about c: both ends move onto
// the radius and the handle keeps its offset from the start.
void HandleArcOnRadius(Pt3D* p, Pt3D const& c, double r) {
    // The handle offset is taken before p[0] moves; read afterwards it would include the shift of
    // the start.
    const Pt3D t = p[1] - p[0];
    p[0] = OnRadius(c, p[0], r);
    p[1] = p[0] + t;
    p[2] = OnRadius(c, p[2], r);
}

} // namespace

// Drops p onto the circle's plane, then pushes it out to the radius. Returns 1 when the foot lies
// on the curve (or extend allows the whole circle) and 0 when it was moved to an arc's end. With a
// sweep under 1e-6 it also returns 0, with foot and tangent set but t not written.
short CircleClass::ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) {
    // Callers that want only the foot pass null for the rest.
    Pt3D footLocal, tangentLocal;
    double tLocal = 0;
    if (!foot) foot = &footLocal;
    if (!tangent) tangent = &tangentLocal;
    if (!t) t = &tLocal;
    const CircleStruct& c = m_circle;
    const Pt3D q = V3ProjPtPlane(p, c.Normal, c.Center);
    Pt3D v = q - c.Center;
    v.scale(c.Radius);
    *foot = c.Center + v;
    *tangent = (c.Normal ^ v).normal();
    if (std::fabs(c.Angle) < 1e-6) return 0;
    const Pt3D s = StartPt(), e = EndPt();
    if (c.Angle > 359.999 || extend) {
        const double a = V3_3PtAngle(c.Center + c.XAxis, c.Center, *foot, c.Normal);
        const double d = std::fabs(c.Angle - c.StartAngle);
        *t = d > 1e-5 ? (a - c.StartAngle) / d : 0.0;
        // An extended arc measures t over its own span, so t may leave 0 to 1: with StartAngle 30,
        // EndAngle 120 and the foot at 165 degrees, t is 135 / 90 = 1.5.
        if (!(c.Angle > 359.999) && extend) {
            const double span = c.EndAngle - c.StartAngle;
            if (std::fabs(span) > 1e-12) *t = (a - c.StartAngle) / span;
        }
        return 1;
    }
    if (PointOnCircle(this, *foot, t, 0)) return 1;
    // The foot is off the arc, so the end nearer to the in-plane point q takes its place; a tie
    // goes to the end point.
    if ((q - e).length() > (q - s).length()) {
        *foot = s;
        *tangent = (s - c.Center) ^ c.Normal;
        *t = 0.0;
    } else {
        *foot = e;
        *tangent = (e - c.Center) ^ c.Normal;
        *t = 1.0;
    }
    return 0;
}

// Writes the points where lines from p touch the circle and returns how many there are: 0 when the
// construction fails, 2 for a full circle, and 0 to 2 for an arc. The array needs room for two
// even when fewer are kept.
short CircleClass::TangentPoints(Pt3D p, Pt3D* points, short* count) {
    *count = 0;
    if (!GEOMU_CirTangentFromPt(m_circle.Normal, m_circle.Center, m_circle.Radius, p, points))
        return 0;
    *count = 2;
    if (std::fabs(m_circle.Angle - 360.0) <= 3.6e-5) return 2;
    short kept = 0;
    for (short i = 0; i < 2; ++i) {
        Pt3D foot, tangent;
        double t = 0.0;
        ProjectPoint(0, points[i], &foot, &tangent, &t);
        // Without extend, a point beyond the arc projects to an arc end and so lies away from its
        // foot; that gap drops it. Kept points are packed in place, which works because kept never
        // passes i.
        if ((foot - points[i]).length() > 0.01) continue;
        points[kept++] = points[i];
    }
    *count = kept;
    return kept;
}

// Collects the quadrant points the curve covers, in order from the arc's start. The array must
// hold four points.
void CircleClass::GetQuadrants(Pt3D* points, short* count) {
    const CircleStruct& c = m_circle;
    Pt3D a, b;
    // The quadrant directions come from the normal alone, not from the circle's XAxis, so they do
    // not turn with the arc's start.
    GEOMU_AxisFromNormal(c.Normal, &a, &b);
    const Pt3D q[4] = {c.Center + a * c.Radius, c.Center + b * c.Radius, c.Center - a * c.Radius,
                       c.Center - b * c.Radius};
    *count = 0;
    auto all = [&] {
        for (int i = 0; i < 4; ++i)
            points[i] = q[i];
        *count = 4;
    };
    if (std::fabs(c.Angle) >= 359.99) return all();
    Pt3D s, e;
    CIRCLE_GetStartEndPoints(this, &s, &e);
    const double o = V3_3PtAngle(c.Center + a, c.Center, s, c.Normal);
    const double end = V3_3PtAngle(c.Center + a, c.Center, e, c.Normal);
    // An arc that runs past the zero direction gets its end raised by a full turn, so the range is
    // ascending. Start 300 and end 100 give 300 to 460, which picks 360 (q[0]) and 450 (q[1]) in
    // the loop below; this is why the loop covers two turns.
    const double pEnd = o > end ? end + 360.0 : end;
    // A nearly closed arc starting on a quadrant counts as full; otherwise the range 0 to 360
    // could take q[0] twice, at i = 0 and i = 4.
    if (o <= 3.6e-5 && std::fabs(pEnd - 360.0) <= 3.6e-5) return all();
    for (int i = 0; i < 8; ++i) {
        const double angle = 90.0 * i;
        if (angle >= o && angle <= pEnd) points[(*count)++] = q[i % 4];
    }
}

// Mode 1 only draws the direction, mode 0 reverses the curve and returns Regen's result, and any
// other mode does nothing and returns 0. Reversal has to rewrite the defining points according to
// subtype, because the curve is regenerated afterwards.
short CircleClass::Direction(short mode) {
    if (mode == 1) return DirectionShow();
    if (mode != 0) return 0;
    Pt3D* p = m_pts;
    const long n = p ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 1:
    case 2:
        m_circle.Normal.negate();
        break;
    case 3:
    case 4:
    case 8:
        if (n > 2) std::swap(p[0], p[2]);
        break;
    case 5:
        // The old end becomes the new start. It is computed before the normal is negated, while
        // parameter 1 still means the old end.
        if (n > 1) CalcOnePoint(1, 1.0, &p[1], nullptr);
        m_circle.Normal.negate();
        break;
    case 6:
    case 9:
        if (n > 2) {
            // The old start is saved as the new end first, since the next line overwrites p[1]
            // with the old end.
            p[2] = p[1];
            CalcOnePoint(1, 1.0, &p[1], nullptr);
        }
        m_circle.Normal.negate();
        break;
    case 10:
        if (n > 2) {
            // The points are start, tangent handle and end. The new handle leaves the old end
            // against the old tangent and keeps its length d; the old start is held in a local
            // because p[0] is overwritten before p[2] is set.
            const double d = (p[0] - p[1]).length();
            const Pt3D oldStart = p[0];
            Pt3D tangent;
            CalcOnePoint(2, 1.0, &p[0], &tangent);
            p[2] = oldStart;
            p[1] = p[0] - tangent * d;
        }
        m_circle.Normal.negate();
        break;
    default:
        break;
    }
    return Regen();
}

short CircleClass::DirectionShow() {
    G2D_pendrawmode(1, 1, 1);
    // Arrows are 4 percent of the view's width, so they look the same at any zoom: a view 200 wide
    // gives 8, and 12 for the normal drawn at the start.
    const double length = curview ? 0.04 * (curview->viewMax.x - curview->viewMin.x) : 0.0;
    Pt3D first;
    for (int i = 0; i < 10; ++i) {
        Pt3D point, tangent;
        // Ten samples divided by 9 put the first arrow at t = 0 and the last at t = 1.
        CalcOnePoint(2, i / 9.0, &point, &tangent);
        if (i == 0) first = point;
        DSP_DrawNormal(point, tangent, length, 1);
    }
    DSP_DrawNormal(first, m_circle.Normal, 1.5 * length, 1);
    return 1;
}

// Moves one end of an arc to p by rewriting its defining point: end 1 is the start. Full circle
// subtypes keep their points. The result is 1 whatever Regen returns.
short CircleClass::TrimCurve(Pt3D const& p, short end) {
    Pt3D* q = m_pts;
    const long n = q ? NumDefPts : 0;
    const Pt3D l = OnRadius(m_circle.Center, p, m_circle.Radius);
    switch (m_flags.subtype) {
    case 4:
    case 8:
        if (n > 2) q[end == 1 ? 0 : 2] = l;
        break;
    case 9:
        if (n > 2) q[end == 1 ? 1 : 2] = l;
        break;
    case 5:
        if (end != 2 && n > 1) q[1] = l;
        break;
    case 6:
        if (n > 2) {
            if (end == 2)
                q[2] = p;
            else
                q[1] = l;
        }
        break;
    case 10:
        if (n > 2) {
            // The handle is rebuilt at right angles to the radius through the start, at its former
            // length, because a moved start has a different tangent.
            const double d = (q[0] - q[1]).length();
            q[end == 1 ? 0 : 2] = l;
            q[1] = q[0] + (m_circle.Normal ^ (q[0] - m_circle.Center)) * d;
        }
        break;
    default:
        break;
    }
    Regen();
    return 1;
}

// Leaves two new three-point arcs in EntList, each entry null if its piece could not be made. This
// circle itself is not changed or removed, and only the pen is carried over to the pieces. A t
// outside 0 to 1 leaves both entries null.
void CircleClass::EntBreak(short, double t, Pt3D const&) {
    EntList[0] = EntList[1] = nullptr;
    if (t > 1.0 || t < 0.0) return;
    Pt3D p[5];
    auto at = [&](double u, Pt3D* out) { CalcOnePoint(1, u, out, nullptr); };
    // Each piece needs a start, an inner point and an end. Breaking an arc at t = 0.4 samples 0,
    // 0.2, 0.4, 0.7 and 1, with the break point p[2] shared by both pieces.
    if (std::fabs(m_circle.Angle - 360.0) > 3.6e-5) {
        at(0.0, &p[0]);
        at(t / 2.0, &p[1]);
        at(t, &p[2]);
        at((1.0 + t) / 2.0, &p[3]);
        at(1.0, &p[4]);
    } else {
        // One point cannot divide a closed circle, so it is split into two halves starting at t.
        // For t = 0.3 the samples are 0.3, 0.55, 0.8 and 1.05, which wraps to 0.05; p[4] closes
        // the ring.
        for (int i = 0; i < 4; ++i) {
            double u = t + 0.25 * i;
            if (u > 1.0) u -= 1.0;
            at(u, &p[i]);
        }
        p[4] = p[0];
    }
    Pt3D first[3] = {p[0], p[1], p[2]}, second[3] = {p[2], p[3], p[4]};
    CircleClass* pieces[2] = {CIRCLE_Create3Pt(first, 2, nullptr, nullptr),
                              CIRCLE_Create3Pt(second, 2, nullptr, nullptr)};
    for (int i = 0; i < 2; ++i) {
        if (!pieces[i]) continue;
        if (thelist) thelist->Insert(pieces[i]);
        pieces[i]->m_flags.pen = m_flags.pen;
        EntList[i] = pieces[i];
    }
}

// Adds to pieces a copy of the circle cut down to the arc between two points, as a subtype 6 arc
// (centre, start, end). Segments of 1e-4 or shorter are dropped. The copy goes into no other list
// here.
void BreakOneSegment(CircleClass* circle, Pt3D from, Pt3D to, kvoList* pieces) {
    if (!circle || !pieces || !((from - to).length() > 1e-4)) return;
    CircleClass* copy = circle->Copy(Matrix4());
    if (!copy) return;
    copy->m_flags.SetSubType(6);
    copy->m_flags.SetDeleted(0);
    const Pt3D pts[3] = {circle->Center(), from, to};
    copy->AssignPts(pts, 3);
    copy->Regen();
    pieces->Add(copy);
}

void CircleClass::Break(Pt3D* at, long n, kvoList* pieces) {
    if (n < 1 || !at || !pieces) return;
    if (m_circle.Angle > 359.999) {
        // A closed circle needs two points to come apart; the two arcs between the first two are
        // made and further points are ignored.
        if (n == 1) return;
        BreakOneSegment(this, at[0], at[1], pieces);
        BreakOneSegment(this, at[1], at[0], pieces);
        return;
    }
    Pt3D s, e;
    CalcOnePoint(1, 0.0, &s, nullptr);
    CalcOnePoint(1, 1.0, &e, nullptr);
    Pt3D prev = s;
    for (long i = 0; i < n; ++i) {
        const Pt3D f = at[i];
        if (!(Within(f, prev, 1e-6) && Within(f, e, 1e-6))) BreakOneSegment(this, prev, f, pieces);
        prev = f;
    }
    if (!Within(at[n - 1], e, 1e-6)) BreakOneSegment(this, at[n - 1], e, pieces);
}

// Sets the radius and moves the defining points to match it about the unchanged centre, then
// regenerates. Both are needed, as the points and the circle data describe the same curve.
short OffsetByRadius(CircleClass* circle, double r) {
    circle->Radius(r);
    Pt3D* p = circle->m_pts;
    const long n = p ? circle->NumDefPts : 0;
    const Pt3D c = circle->Center();
    switch (circle->m_flags.subtype) {
    case 2:
        if (n > 1) p[1] = p[0] + (p[1] - p[0]).normal() * r;
        break;
    case 3:
    case 4:
    case 8:
        for (long i = 0; i < 3 && i < n; ++i)
            p[i] = OnRadius(c, p[i], r);
        break;
    case 5:
    case 9:
        if (n > 1) p[1] = OnRadius(c, p[1], r);
        break;
    case 6:
        if (n > 2) {
            p[1] = c + (p[1] - p[0]) * r;
            p[2] = c + (p[2] - p[0]) * r;
        }
        break;
    case 7:
        if (n > 1) {
            // The two points are the ends of a diameter; placing them at c - w and c + w keeps the
            // centre fixed. ModifyRadius instead holds the first point and lets the centre move.
            const Pt3D w = (p[1] - p[0]).normal() * r;
            p[0] = c - w;
            p[1] = c + w;
        }
        break;
    case 10:
        if (n > 2) HandleArcOnRadius(p, c, r);
        break;
    default:
        break;
    }
    return circle->Regen();
}

// Mode 1 makes the copy pass through side, mode 3 moves it by distance towards side, and other
// modes leave the radius alone. The copy takes pen, layer and display bits from the fresh flags,
// not from this circle. The caller owns the result.
CircleClass* CircleClass::Offset(short mode, double, double distance, Pt3D const&,
                                 Pt3D const& side) {
    CircleClass* copy = Copy(Matrix4());
    if (!copy) return nullptr;
    const FlagData fresh = ENTU_InitFlags();
    copy->m_flags.pen = fresh.pen;
    copy->m_flags.layerId = fresh.layerId;
    copy->m_flags.displayBits = fresh.displayBits;
    if (mode == 1 || mode == 3) {
        double r = (m_circle.Center - side).length();
        if (mode == 3) {
            Pt3D f, tangent;
            double t = 0.0;
            copy->ProjectPoint(0, side, &f, &tangent, &t);
            // A negative dot product means side lies inside the circle. Radius 5 and distance 2
            // give 3 inside and 7 outside; a distance of 8 inwards passes the centre and gives 3
            // through the absolute value.
            r = CRV_Dot(side - f, f - m_circle.Center) < 0.0 ? std::fabs(m_circle.Radius - distance)
                                                             : m_circle.Radius + distance;
        }
        OffsetByRadius(copy, r);
    }
    // An inward offset equal to the radius collapses to a point, so the copy is destroyed and null
    // returned.
    if (copy->Radius() < 1e-7) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Snaps a unit vector that almost matches a coordinate axis to exactly that axis, removing
// rounding noise: (0.001, 0, 0.9999995) becomes (0, 0, 1). Other directions pass unchanged.
Pt3D CheckTolerance(Pt3D v) {
    if (v.z > 0.99999) v = Pt3D(0, 0, 1);
    if (v.y > 0.99999) v = Pt3D(0, 1, 0);
    if (v.x > 0.99999) v = Pt3D(1, 0, 0);
    if (v.z < -0.99999) v = Pt3D(0, 0, -1);
    if (v.y < -0.99999) v = Pt3D(0, -1, 0);
    if (v.x < -0.99999) v = Pt3D(-1, 0, 0);
    return v;
}

// Chooses the result by the angle between the planes: parallel gives a circle copy, a full circle
// seen edge-on gives a line, and the rest goes to the modeler, with curve fitting as the fallback.
// The result can therefore be of another entity type, or null.
EntData* CircleClass::ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) {
    Pt3D n = m_circle.Normal;
    GEOMU_NormFromEntity(this, &n);
    const double c = CRV_Dot(planeNormal, n);
    if (std::fabs(c) > 0.999999) {
        CircleClass* copy = Copy(Matrix4());
        if (!copy) return nullptr;
        for (long i = 0; m_pts && i < NumDefPts && i < copy->NumDefPts; ++i)
            copy->m_pts[i] = V3ProjPtPlane(m_pts[i], planeNormal, planePoint);
        copy->Normal(CheckTolerance(copy->Normal()));
        copy->XAxis(CheckTolerance(copy->XAxis()));
        copy->Regen();
        return copy;
    }
    if (std::fabs(c) < 1e-7 && m_circle.Angle > 359.9999999) {
        // The edge-on image is a segment as long as the diameter. Its direction, the cross product
        // of the two normals, lies in both planes, so projecting the ends does not shorten it.
        const Pt3D w = (n ^ planeNormal) * m_circle.Radius;
        return new LineClass(V3ProjPtPlane(m_circle.Center + w, planeNormal, planePoint),
                             V3ProjPtPlane(m_circle.Center - w, planeNormal, planePoint));
    }
    CurveClass* result = nullptr;
    if (GEI_ProjectCurve(this, planePoint, planeNormal, flag, &result) && result) return result;
    // Cleared so that nothing left by the failed modeler call is taken for the fitted curve.
    result = nullptr;
    CRVFit_ProjectCurve(this, planePoint, planeNormal, &result);
    return result;
}

// This setter and the other Modify functions below change only circle data and defining points;
// none of them calls Regen, so the caller must do so once its edits are done.
void CircleClass::ModifyCenter(Pt3D const& c) {
    // The shift is measured before the centre is overwritten, then applied to every defining point
    // so the shape stays the same.
    const Pt3D d = c - m_circle.Center;
    m_circle.Center = c;
    for (long i = 0; m_pts && i < NumDefPts; ++i)
        m_pts[i] = m_pts[i] + d;
}

void CircleClass::ModifyStartPt(Pt3D const& p) {
    const long n = m_pts ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 4:
    case 8:
    case 10:
        if (n > 0) m_pts[0] = p;
        break;
    case 5:
    case 6:
    case 9:
        if (n > 1) m_pts[1] = p;
        break;
    default:
        break;
    }
}

void CircleClass::ModifyEndPt(Pt3D const& p) {
    const long n = m_pts ? NumDefPts : 0;
    CircleStruct& c = m_circle;
    switch (m_flags.subtype) {
    case 5:
        if (n > 1) {
            // Subtype 5 stores no end point, so the end is kept as angles: EndAngle from the x
            // axis and Angle from the start point. With the start at 30 degrees and p at 120, they
            // become 120 and 90.
            c.EndAngle = V3_3PtAngle(c.Center + c.XAxis, c.Center, p, c.Normal);
            c.Angle = V3_3PtAngle(m_pts[1], c.Center, p, c.Normal);
        }
        break;
    case 6:
    case 9:
        if (n > 2) {
            Pt3D mid, centre;
            double r = 0.0;
            // The new arc runs through the old start, the old middle and the new end, which fixes
            // a new centre. The middle is read before any point changes; if no circle passes
            // through the three, the points stay as they were.
            CalcOnePoint(1, 0.5, &mid, nullptr);
            if (CIRCLE_Calc3PtRadius(c.Normal, m_pts[1], mid, p, &centre, &r)) {
                m_pts[0] = centre;
                m_pts[2] = p;
            }
        }
        break;
    case 4:
    case 8:
    case 10:
        if (n > 2) m_pts[2] = p;
        break;
    default:
        break;
    }
}

void CircleClass::ModifyRadius(double r) {
    const double old = m_circle.Radius;
    m_circle.Radius = r;
    Pt3D* p = m_pts;
    const long n = p ? NumDefPts : 0;
    const Pt3D c = m_circle.Center;
    switch (m_flags.subtype) {
    case 2:
    case 5:
    case 6:
    case 9:
        if (n > 1) p[1] = p[0] + (p[1] - p[0]).normal() * r;
        break;
    case 3:
        for (long i = 0; i < 3 && i < n; ++i)
            p[i] = OnRadius(c, p[i], r);
        break;
    case 4:
    case 8:
        if (n > 2) {
            const double chord = (p[0] - p[2]).length();
            // Start and end stay put, so the radius must reach at least half the chord; otherwise
            // the old radius is restored. Chord 8 and radius 5 put the middle point 5 - sqrt(25 -
            // 16) = 2 from the chord, on the side away from the centre. Radius 3 is refused, since
            // 6 is less than 8.
            if (2.0 * r >= chord) {
                const Pt3D m = V3AffComb(0.5, p[0], p[2]);
                p[1] = m + (m - c) * (r - std::sqrt(r * r - chord * chord / 4.0));
            } else {
                m_circle.Radius = old;
            }
        }
        break;
    case 7:
        // The first point stays fixed and the second moves to a full diameter away, hence twice
        // the radius.
        if (n > 1) p[1] = p[0] + (p[1] - p[0]).normal() * (2.0 * r);
        break;
    case 10:
        if (n > 2) HandleArcOnRadius(p, c, r);
        break;
    default:
        break;
    }
}

void CircleClass::ModifyStartAngle(double a) {
    m_circle.StartAngle = a;
    // The point is worked out from the current centre, radius and axes, so those must be up to
    // date before an angle is edited.
    const Pt3D at = PolarPoint(a);
    const long n = m_pts ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 4:
    case 8:
        if (n > 0) m_pts[0] = at;
        break;
    case 5:
    case 6:
    case 9:
        if (n > 1) m_pts[1] = at;
        break;
    case 10:
        if (n > 1) {
            m_pts[0] = at;
            m_pts[1] = m_pts[0] + (m_circle.Normal ^ (m_pts[0] - m_circle.Center));
        }
        break;
    default:
        break;
    }
}

void CircleClass::ModifyEndAngle(double a) {
    m_circle.EndAngle = a;
    const unsigned char sub = m_flags.subtype;
    if ((sub == 4 || sub == 6 || sub == 8 || sub == 9 || sub == 10) && m_pts && NumDefPts > 2)
        m_pts[2] = PolarPoint(a);
}

void CircleClass::ModifyAngle(double a) {
    // A sweep this close to zero would leave no arc, so the request is ignored and the old sweep
    // kept.
    if (std::fabs(a) < 1e-4) return;
    m_circle.Angle = a;
    const long n = m_pts ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 4:
    case 6:
    case 9:
    case 10:
        if (n > 2) m_pts[2] = CRV_Turned(m_pts[2], m_pts[0], m_circle.Normal, a);
        break;
    case 1:
    case 2:
    case 3:
    case 7:
        if (n > 0) {
            const Pt3D start = m_pts[0] + m_circle.XAxis * m_circle.Radius;
            // The three points are built in a local array because they are read from m_pts, which
            // AssignPts then replaces.
            const Pt3D pts[3] = {m_pts[0], start, CRV_Turned(start, m_pts[0], m_circle.Normal, a)};
            m_flags.SetSubType(6);
            AssignPts(pts, 3);
        }
        break;
    default:
        break;
    }
}

short CircleClass::ChangePts(Pt3D centre, Pt3D p, double angle, Pt3D const& normal) {
    m_circle.Center = centre;
    const long n = m_pts ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 2:
        if (n > 1) {
            m_pts[1] = p;
            m_circle.Radius = (m_pts[0] - m_pts[1]).length();
        }
        break;
    case 3:
    case 4:
        if (n > 0) m_pts[0] = p;
        break;
    case 5:
    case 6:
        if (n > 1) m_pts[1] = p;
        break;
    default:
        break;
    }
    Angle(angle);
    m_circle.Normal = normal;
    Regen();
    return 1;
}

// The constructions declared with the circle: three points, centre with start and sweep, and
// the end points of a circle.
CircleClass* CIRCLE_Create3Pt(Pt3D* three, short mode, CircleClass* reuse, Pt3D* normal) {
    if (!three) return nullptr;
    // Mode 5 takes the first two points as centre and point on the circle and ignores reuse and
    // normal. Mode 1 makes a full circle through the three points, mode 2 an arc from the first
    // through the second to the third.
    if (mode == 5) {
        CircleClass* c = CIRCLE_CreateCenterPtOn(three);
        if (c) c->Regen();
        return c;
    }
    // The order of the points sets the normal, so that the turn from first to third is
    // counterclockwise about it: (1,0,0), (0,1,0), (-1,0,0) give +z.
    Pt3D n = normal ? *normal : ((three[2] - three[1]) ^ (three[0] - three[1])).normal();
    Pt3D centre;
    double r = 0.0;
    // This test comes before reuse is touched, so a failed construction leaves the caller's circle
    // unchanged.
    if (!CIRCLE_Calc3PtRadius(n, three[0], three[1], three[2], &centre, &r)) return nullptr;
    CircleClass* c = reuse ? reuse : new CircleClass();
    double sweep = 0.0;
    if (mode == 1) {
        c->AssignPts(three, 3);
        c->m_flags.SetSubType(3);
        sweep = 360.0;
    } else if (mode == 2) {
        sweep = circle_FindNumDegrees(three[0], three[1], three[2], centre);
        c->AssignPts(three, 3);
        c->m_flags.SetSubType(8);
    }
    c->SetAxis(n);
    c->Center(centre);
    c->Angle(sweep);
    c->Radius(r);
    c->Regen();
    return c;
}

// two[0] is the centre and two[1] the start; the radius is their distance. If the arc does not
// regenerate it is destroyed and null returned.
CircleClass* CIRCLE_Create2PtAngle(Pt3D* two, Pt3D const& normal, Pt3D const& xAxis, double angle,
                                   unsigned char resolution) {
    if (!two) return nullptr;
    auto* c = new CircleClass();
    c->m_flags.resolution = resolution;
    c->m_flags.SetSubType(5);
    c->AssignPts(two, 2);
    c->Angle(angle);
    c->Radius((two[0] - two[1]).length());
    const Pt3D x = xAxis.normal(), m = normal.normal();
    c->XAxis(x);
    // The double cross product keeps only the part of the normal perpendicular to x, so the axes
    // are at right angles even for sloppy input: x (1,0,0) with m (0.6,0,0.8) gives (0,0,0.8),
    // normalized to (0,0,1).
    c->Normal((x ^ (m ^ x)).normal());
    if (!c->Regen()) {
        delete c;
        return nullptr;
    }
    return c;
}

void CIRCLE_GetStartEndPoints(CircleClass* circle, Pt3D* start, Pt3D* end) {
    // With a null circle the outputs keep their old values; either output may be null when it is
    // not wanted.
    if (!circle) return;
    if (start) *start = circle->StartPt();
    if (end) *end = circle->EndPt();
}
