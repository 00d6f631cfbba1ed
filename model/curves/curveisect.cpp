/*
 * Finds where two entities meet, and uses such intersections to align curve directions and to fair
 * control points; it also projects lists of curves onto a plane and makes splines.
 * CURVE_IntersectObjects first tries Bounded, which picks a routine by the types of the pair, and
 * goes on to Extended only when nothing was found and extension was asked for. Some steps alter
 * the caller's own circles and lines during a call and put them back before returning, so nothing
 * else may read those entities meanwhile. The point arrays for two-entity intersections need room
 * for kCurveIsectMax entries.
 */
#include "model/curves/curveisect.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/circleconstruct.h"
#include "model/curves/curve.h"
#include "model/curves/curvevec.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"
#include "model/geometry/v3view.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_edge_queries.h"

namespace {

bool IsType(EntData* e, int type) {
    return e && e->m_flags.type == type;
}

// The segment ends of a line (its defining points) or a polygon (its display points).
std::vector<Pt3D> SegmentPoints(EntData* e) {
    std::vector<Pt3D> pts;
    if (IsType(e, ENT_LINE)) {
        for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
            pts.push_back(e->m_pts[i]);
    } else {
        for (long i = 0; e->m_dpts && i < e->m_numDPts; ++i)
            pts.push_back(Pt3D(e->m_dpts[i]));
    }
    return pts;
}

// The count goes in as the room in points and comes back as the number of hits. It ends at 0 when
// either entity is not a curve, and a negative result also becomes 0, so callers can loop up to it
// directly.
void ModelerIntersect(EntData* a, EntData* b, Pt3D* points, long* count) {
    CurveClass* ca = CRV_AsCurve(a);
    CurveClass* cb = CRV_AsCurve(b);
    *count = kCurveIsectMax;
    if (ca && cb)
        GEI_CurveCurveIntersect(ca, cb, nullptr, points, count);
    else
        *count = 0;
    if (*count < 0) *count = 0;
}

// The circle and segment routines come first, and the modeler takes the remaining pairs, including
// two circles for which CIRCLE_Intersect returns -1. A polygon is met only with a line or another
// polygon; paired with anything else it gives 0 hits. The extend flag reaches the circle and line
// routine alone.
void Bounded(EntData* a, EntData* b, short extend, Pt3D* points, long* count) {
    *count = 0;
    const bool ta = IsType(a, ENT_LINE), tb = IsType(b, ENT_LINE);
    const bool ca = IsType(a, ENT_CIRCLE), cb = IsType(b, ENT_CIRCLE);
    const bool pa = IsType(a, ENT_POLY), pb = IsType(b, ENT_POLY);
    if (ca && tb && b->NumDefPts >= 2) {
        CIRCLE_LineIntersect(static_cast<CircleClass*>(a), b->m_pts, extend, count, points);
    } else if (ta && cb && a->NumDefPts >= 2) {
        CIRCLE_LineIntersect(static_cast<CircleClass*>(b), a->m_pts, extend, count, points);
    } else if (ca && cb) {
        if (CIRCLE_Intersect(static_cast<CircleClass*>(a), static_cast<CircleClass*>(b), count,
                             points) == -1)
            ModelerIntersect(a, b, points, count);
    } else if ((ta || pa) && (tb || pb)) {
        const std::vector<Pt3D> sa = SegmentPoints(a), sb = SegmentPoints(b);
        // A list of n points holds n - 1 segments, so four points against a two-point line make 3
        // x 1 tests. Lists with fewer than two points make none.
        for (size_t i = 0; i + 1 < sa.size(); ++i)
            for (size_t j = 0; j + 1 < sb.size(); ++j) {
                Pt3D four[4] = {sa[i], sa[i + 1], sb[j], sb[j + 1]};
                Pt3D hit;
                if (!V3Intersect(four, &hit, nullptr, 0, 0, 1e-4)) continue;
                // Hits beyond the room overwrite the last slot.
                points[*count] = hit;
                if (*count < kCurveIsectMax - 1) ++*count;
            }
    } else if (pa || pb) {
        *count = 0;
    } else {
        ModelerIntersect(a, b, points, count);
    }
}

// A full-circle copy of an arc, regenerated; the caller deletes it.
CircleClass* FullCircle(CircleClass* arc) {
    // The copy is what gets opened to a full circle, so the arc itself keeps its angles and
    // points. Regen comes last because it has to see the new subtype, the angles and the single
    // defining point together.
    CircleClass* full = arc->Copy(Matrix4());
    if (!full) return nullptr;
    full->m_flags.SetSubType(1);
    full->StartAngle(0);
    full->EndAngle(360);
    full->Angle(360);
    const Pt3D centre = arc->Center();
    full->AssignPts(&centre, 1);
    full->Regen();
    return full;
}

// The early exits leave the count untouched, so it must be 0 on entry; CURVE_IntersectObjects
// calls this only in that state.
void Extended(EntData* a, EntData* b, Pt3D* points, long* count) {
    const bool la = IsType(a, ENT_LINE), lb = IsType(b, ENT_LINE);
    if (la && lb && a->NumDefPts == 2 && b->NumDefPts == 2) {
        Pt3D four[4] = {a->m_pts[0], a->m_pts[1], b->m_pts[0], b->m_pts[1]};
        *count = V3Intersect(four, points, nullptr, 0, 1, 1e-4) ? 1 : 0;
        return;
    }
    if (la || lb) {
        EntData* line = la ? a : b;
        EntData* other = la ? b : a;
        if (!a->m_extents || a->m_extents->ModelEmpty()) {
            a->CalcDisplayPts(0, 0);
            a->CalcExtents(17);
        }
        if (!a->m_extents || a->m_extents->ModelEmpty() || line->NumDefPts < 2) return;
        const double d = 1.5 * (a->m_extents->modelMax - a->m_extents->modelMin).length();
        Pt3D* p = line->m_pts;
        const long last = line->NumDefPts - 1;
        // Both ends are saved because the line is lengthened in place: an extents diagonal of 10
        // gives d = 15, added at each end. After the intersection the ends are put back and the
        // line is regenerated a second time, otherwise its derived data would still describe the
        // long line.
        const Pt3D p0 = p[0], p1 = p[last];
        const Pt3D u = (p1 - p0).normal();
        p[last] = CRV_Along(p1, d, u);
        p[0] = CRV_Along(p0, -d, u);
        line->Regen();
        ModelerIntersect(line == a ? line : other, line == a ? other : line, points, count);
        p[0] = p0;
        p[last] = p1;
        line->Regen();
        return;
    }
    const bool ca = IsType(a, ENT_CIRCLE), cb = IsType(b, ENT_CIRCLE);
    if (ca && cb) {
        auto* x = static_cast<CircleClass*>(a);
        auto* y = static_cast<CircleClass*>(b);
        // Both subtypes are saved so that the two arcs can stand in as full circles for one call.
        // The restore has to run whether or not Bounded finds a hit.
        const unsigned char sx = x->m_flags.subtype, sy = y->m_flags.subtype;
        x->m_flags.SetSubType(1);
        y->m_flags.SetSubType(1);
        Bounded(a, b, 0, points, count);
        x->m_flags.SetSubType(sx);
        y->m_flags.SetSubType(sy);
        return;
    }
    if (ca || cb) {
        // Here the other entity is neither a line nor a circle. The full circle takes the arc's
        // place in the argument order and is deleted after use.
        CircleClass* full = FullCircle(static_cast<CircleClass*>(ca ? a : b));
        if (!full) return;
        if (ca)
            Bounded(full, b, 0, points, count);
        else
            Bounded(a, full, 0, points, count);
        delete full;
    }
}

// Moves p towards target, the point's total move staying within maxMove.
void MoveOnePoint(Pt3D& p, Pt3D& target, long index, double* moved, double maxMove) {
    if (moved[index] >= maxMove) return;
    const double d = (target - p).length();
    // With maxMove 1, 0.7 already used and a target 0.5 away, the sum 1.2 is too much. The point
    // then goes only the remaining 0.3, which is 0.6 of the way, and its allowance is marked as
    // spent, so later calls return at once.
    if (moved[index] + d < maxMove) {
        p = target;
        moved[index] += d;
        return;
    }
    const double allowance = maxMove - moved[index];
    if (allowance > 0 && d > 0) p = CRV_Along(p, allowance / d, target - p);
    moved[index] = maxMove;
}

} // namespace

void CURVE_IntersectObjects(EntData* a, EntData* b, short extend, Pt3D* points, long* count) {
    if (!count) return;
    *count = 0;
    if (!a || !b || !points) return;
    if (IsType(a, ENT_CIRCLE) && IsType(b, ENT_CIRCLE) && extend) {
        auto* x = static_cast<CircleClass*>(a);
        // Only the first circle is opened in this try, while the second keeps its own extent. If
        // that gives no hit, Extended opens both.
        const unsigned char sx = x->m_flags.subtype;
        x->m_flags.SetSubType(1);
        Bounded(a, b, extend, points, count);
        x->m_flags.SetSubType(sx);
    } else {
        Bounded(a, b, extend, points, count);
    }
    if (*count == 0 && extend) Extended(a, b, points, count);
}

short CURVE_PlnIntersection(CurveClass* c, Pt3D const& planePoint, Pt3D const& normal, Pt3D* points,
                            short* count) {
    if (!c || !count) return 0;
    GEI_CurvePlaneIntersection(c, planePoint, normal, points, count);
    return *count > 0 ? 1 : 0;
}

short CURVE_AlignCurves(CurveClass* a, CurveClass* b, short keepDirection) {
    if (!CRV_AsCurve(a) || !CRV_AsCurve(b)) return 0;
    Pt3D p, v;
    // The plane through the start of a, square to its starting direction, is cut with b. Of the
    // cuts, the one nearest to the start of a decides.
    a->CalcOnePoint(2, 0, &p, &v);
    v.normalize();
    Pt3D hits[kCurveIsectMax];
    short n = -static_cast<short>(kCurveIsectMax);
    if (!CURVE_PlnIntersection(b, p, v, hits, &n)) return 0;
    Pt3D nearest;
    V3GetClosestPt(p, hits, n, &nearest);
    Pt3D foot;
    double t = 0;
    b->ProjectPoint(0, nearest, &foot, nullptr, &t);
    // At t = 0.2 the result is 1, and b is reversed unless keepDirection is set; from 0.5 on the
    // result is 0 and b stays as it is. A result of 1 therefore does not by itself mean that b was
    // reversed.
    if (t >= 0.5) return 0;
    if (!keepDirection) b->ChangeDirection();
    return 1;
}

// Entries that are neither curves nor points, and those without a projection, are skipped. The
// output can thus be shorter than the input, and 1 is returned even if nothing was added.
short CURVE_ProjectToPlane(kvoList* in, kvoList* out, Pt3D planePoint, Pt3D normal, short flag) {
    if (!in || !out) return 0;
    for (long i = 0; i < in->Qty(); ++i) {
        auto* e = static_cast<EntData*>(in->Data(i));
        CurveClass* c = e ? dynamic_cast<CurveClass*>(e) : nullptr;
        if (!c || (c->ClassType() != ENT_CLASS_CURVE && c->m_flags.type != ENT_POINT)) continue;
        Pt3D start;
        c->CalcOnePoint(1, 0, &start, nullptr);
        // The normal is turned whenever the curve's start lies on its positive side: a start at
        // distance 3 ends up at -3. The turned normal carries over to the next curve, which is
        // tested afresh against it.
        if (V3DistPtPlaneNormal(start, normal, planePoint) > 0) normal = normal.neg();
        EntData* result = c->ProjectCurve(planePoint, normal, flag);
        if (!result) continue;
        // Keep the source's kind of B-spline.
        const int type = c->m_flags.type, sub = c->m_flags.subtype;
        const int rtype = result->m_flags.type, rsub = result->m_flags.subtype;
        // A kind of 0 keeps the projection as it came. A NURBS curve that projects to a line keeps
        // the line, while a subtype 3 B-spline that projects to a line is rebuilt as kind 3.
        short kind = 0;
        if (type == ENT_BSPL && (sub == 1 || sub == 2 || sub == 3 || sub == 4)) {
            if (!(rtype == ENT_BSPL && rsub == sub)) kind = static_cast<short>(sub);
        } else if (type == ENT_ACURVE && sub == ACURVE_NURBS) {
            if ((rtype == ENT_ACURVE && rsub != sub) || (rtype == ENT_BSPL && rsub != 3)) kind = 3;
        }
        if (kind && result->m_pts && result->NumDefPts > 0) {
            std::vector<Pt3D> copy(result->m_pts, result->m_pts + result->NumDefPts);
            const long n = static_cast<long>(copy.size());
            // For kind 1, CURVE_MakeSplineCurve works with n + 2 points, so the copy gets two
            // spare entries while n keeps the true count.
            copy.resize(copy.size() + 2);
            CurveClass* made = nullptr;
            if (CURVE_MakeSplineCurve(copy.data(), n, static_cast<unsigned char>(kind), &made) &&
                made) {
                delete result;
                result = made;
            } else if (kind == 4 && made) {
                // Kind 4 returns 0 although it has made a curve, so the pointer is checked as
                // well. Without this branch that curve would leak and the unconverted projection
                // would be kept.
                delete result;
                result = made;
            }
        }
        if (auto* rc = dynamic_cast<CurveClass*>(result)) rc->EdgeId(c->EdgeId());
        ENTU_CopyLayerFonts(c, result);
        out->Add(result);
    }
    return 1;
}

short CURVE_Fair(CurveClass* c, double maxMove) {
    if (!c) return 0;
    const int type = c->m_flags.type, sub = c->m_flags.subtype;
    ACurveClass* acurve = nullptr;
    long n = 0;
    const Pt3D* source = nullptr;
    if (type == ENT_BSPL && sub == 3) {
        n = c->m_pts ? c->NumDefPts : 0;
        source = c->m_pts;
    } else if (type == ENT_ACURVE && sub == ACURVE_NURBS) {
        acurve = dynamic_cast<ACurveClass*>(c);
        NURBCurveClass* nurb = acurve ? acurve->NurbData() : nullptr;
        n = nurb && nurb->m_points ? nurb->m_numPoints : 0;
        source = nurb ? nurb->m_points : nullptr;
    } else {
        return 0;
    }
    // The pass reads three neighbours on each side of the inner points.
    if (n < 3 || !source) return 0;
    std::vector<Pt3D> P(source, source + n);
    // Holds the distance each point has travelled over all passes, so maxMove limits the total
    // move and not the move per pass.
    std::vector<double> moved(static_cast<size_t>(n), 0.0);
    constexpr double kThird = 0.3333333333, kFourThirds = 1.3333333333;
    // The control points are written in place, so that a NURBS curve keeps its degree, knots
    // and weights.
    auto writeBack = [&] {
        if (acurve)
            for (long i = 0; i < n; ++i)
                acurve->NurbData()->m_points[i] = P[i];
        c->AssignPts(P.data(), n);
        c->Regen();
    };
    for (int pass = 0; pass < 11; ++pass) {
        // With maxMove at 0 or below no point moves; the points are written back once, the curve
        // is regenerated and the loop ends after that pass.
        if (maxMove > 0) {
            // The second and the last but one point lack two neighbours on one side, so they are
            // drawn to the mean of the three points at their end. The first and last points never
            // move.
            Pt3D t1 = CRV_Times(kThird, P[0] + P[1] + P[2]);
            MoveOnePoint(P[1], t1, 1, moved.data(), maxMove);
            Pt3D t2 = CRV_Times(kThird, P[n - 3] + P[n - 2] + P[n - 1]);
            MoveOnePoint(P[n - 2], t2, n - 2, moved.data(), maxMove);
            for (long i = 2; i <= n - 3; ++i) {
                // Each side is continued a third of a leg past its nearer neighbour, and the
                // target is the midpoint of the two results. Neighbours at 0 and 3 on the left and
                // at 9 and 12 on the right give 4 and 8, so the target is 6. The left neighbours
                // already hold this pass's moves.
                const Pt3D left = CRV_Along(P[i - 2], kFourThirds, P[i - 1] - P[i - 2]);
                const Pt3D right = CRV_Along(P[i + 2], kFourThirds, P[i + 1] - P[i + 2]);
                Pt3D target = CRV_Times(0.5, left + right);
                MoveOnePoint(P[i], target, i, moved.data(), maxMove);
            }
        }
        writeBack();
        // Another pass while the curve still crosses a leg of its control polygon.
        bool crossed = false;
        for (long i = 0; i + 1 < n && !crossed; ++i) {
            LineClass leg(P[i], P[i + 1]);
            Pt3D hits[kCurveIsectMax];
            long count = 0;
            CURVE_IntersectObjects(c, &leg, 0, hits, &count);
            // Hits within 0.001 of either end of the leg are ignored, so a curve that merely
            // touches its polygon at a control point does not cause another pass.
            for (long k = 0; k < count && !crossed; ++k)
                crossed =
                    (hits[k] - P[i]).length() > 0.001 && (hits[k] - P[i + 1]).length() > 0.001;
        }
        if (!crossed || maxMove <= 0) break;
    }
    return 1;
}

short CURVE_MakeSplineCurve(Pt3D* pts, long n, unsigned char kind, CurveClass** curve) {
    if (!pts || !curve || n < 1) return 0;
    BSplClass* existing =
        *curve && (*curve)->m_flags.type == ENT_BSPL ? dynamic_cast<BSplClass*>(*curve) : nullptr;
    if (kind == 4) {
        BSplClass* b = existing ? existing : new BSplClass();
        b->m_flags.SetSubType(4);
        b->AssignPts(pts, n);
        b->BezAutoSlopes(1);
        b->Regen();
        *curve = b;
        return 0;
    }
    // For n = 6, kind 1 gives m = 8, so refilling an existing spline reads two entries past n and
    // pts must have room for them. A new spline is given 6 points for kind 1, 4 for kind 2 and 6
    // for kind 3.
    const long m = kind == 1 ? n + 2 : n;
    // An existing B-spline is refilled in place, so pointers to it stay valid. It keeps its
    // subtype, and kind only decides how many points it takes.
    if (existing) {
        existing->SlopeStart = 0;
        existing->AssignPts(pts, m);
        existing->Regen();
        return 1;
    }
    auto* b = kind == 3 ? new BSplClass(pts, n, 3) : new BSplClass(pts, m - 2, kind);
    // A new spline that cannot be regenerated is deleted here and *curve is set to null, so the
    // caller has nothing to free.
    if (!b->Regen()) {
        delete b;
        *curve = nullptr;
        return 0;
    }
    *curve = b;
    return 1;
}
