/*
 * Orders, joins, tests and measures curves, largely through points and unit tangents sampled at
 * parameters from 0 to 1, so that one path serves different curve types. The plane tests build on
 * each other: straightness is settled first, then the planarity of one curve, then whether several
 * share a plane. The direction sorts can reverse the curves they are given, and the tangent join
 * deletes those it replaces. The work plane, the current view and the drawing's entity list are
 * read from globals, with a fallback or an early return when they are null.
 */
#include "model/curves/curveutil.h"
#include "foundation/entities/drawmodes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_relations.h"
#include "model/annotations/poly.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/curvevec.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_entity_relations.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/views/view.h"

namespace {

constexpr long kEntityTag = 12345;
// Also a cosine: unit tangents within about 2.6 degrees of each other agree. The callers take no
// absolute value, so opposite tangents (-1) do not agree.
constexpr double kTangentAgree = 0.999;
// The cosine of 0.01 radian: lines and planes closer to parallel count as parallel.
constexpr double kParallel = 0.9999500004166653;

Pt3D At(CurveClass* c, double t) {
    Pt3D p;
    c->CalcOnePoint(1, t, &p, nullptr);
    return p;
}
Pt3D UnitTangent(CurveClass* c, double t) {
    Pt3D p, d;
    c->CalcOnePoint(2, t, &p, &d);
    d.normalize();
    return d;
}

Pt3D WorkNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// ends: a start, a end, b start, b end.
short PointsConnected(Pt3D* ends, double tol) {
    return (ends[0] - ends[2]).length() < tol || (ends[0] - ends[3]).length() < tol ||
                   (ends[1] - ends[2]).length() < tol || (ends[1] - ends[3]).length() < tol
               ? 1
               : 0;
}

// The order of d matters to the callers: bit 0 of the index picks a's end, bit 1 picks b's. So
// d[1] is the gap from a's end to b's start, which is near 0 when the two run head to tail.
void CurveDistances(CurveClass* a, CurveClass* b, double* d) {
    const Pt3D a0 = At(a, 0), a1 = At(a, 1), b0 = At(b, 0), b1 = At(b, 1);
    d[0] = (a0 - b0).length();
    d[1] = (a1 - b0).length();
    d[2] = (a0 - b1).length();
    d[3] = (a1 - b1).length();
}

// The doubled width lasts only for this drawing; the pen gets its own width back, so the entity is
// left as it was.
void DrawOutOfPlaneCurve(EntData* e) {
    const float width = e->m_flags.pen.GetWidth();
    e->m_flags.pen.SetWidth(width * 2);
    e->DrawAllWindows(kDrawNormal);
    e->m_flags.pen.SetWidth(width);
}

// The tangents at two parameters of a planar curve span its plane, so their cross product is the
// plane's normal. Parallel tangents span nothing: the answer is then 0 with the work plane's
// normal, and the caller can try another pair. The point at t1 is filled in either way.
short FindNormal(CurveClass* c, Pt3D* point, Pt3D* normal, double t1, double t2) {
    Pt3D u, v, q;
    c->CalcOnePoint(2, t1, point, &u);
    c->CalcOnePoint(2, t2, &q, &v);
    if (!normal) return 1;
    Pt3D n = u.normal() ^ v.normal();
    if (n.length() < 1e-14) {
        *normal = WorkNormal();
        return 0;
    }
    *normal = n.normal();
    return 1;
}

// Both tests are needed: the direction must be perpendicular to the normal, and one point of the
// line must have the plane's offset along it. The normal must be of unit length for that second
// difference to be a distance.
short LineLiesInPlane(Pt3D const& direction, Pt3D const& linePoint, Pt3D const& normal,
                      Pt3D const& planePoint) {
    return std::fabs(CRV_Dot(normal, direction)) < 1e-4 &&
                   std::fabs(CRV_Dot(normal, planePoint) - CRV_Dot(normal, linePoint)) < 1e-4
               ? 1
               : 0;
}

// The foot of the perpendicular is found with a dot product, which needs a unit direction. A
// direction of almost no length stands for a line shrunk to its origin, so the distance to that
// point is taken.
double PointToLineDistance(Pt3D& p, Pt3D& origin, Pt3D& direction) {
    if (direction.length() < 1e-4) return (p - origin).length();
    return (p - CRV_Along(origin, CRV_Dot(p - origin, direction), direction)).length();
}

// What the plane tests measure of an entry: a curve at t = i / 9, a polygon along its outline.
std::vector<Pt3D> PlaneSamples(EntData* e) {
    std::vector<Pt3D> out;
    if (CurveClass* c = CRV_AsCurve(e)) {
        for (int i = 0; i <= 9; ++i)
            out.push_back(At(c, i / 9.0));
        return out;
    }
    auto* poly = e && e->m_flags.type == ENT_POLY ? dynamic_cast<PolyClass*>(e) : nullptr;
    if (!poly) return out;
    const unsigned char kind = poly->m_flags.subtype;
    // For these two kinds the defining points serve as the outline; for the others the outline is
    // computed into a buffer sized beforehand.
    if (kind == POLY_ARBITRARY || kind == POLY_FROM_CURVES) {
        if (poly->m_pts) out.assign(poly->m_pts, poly->m_pts + poly->NumDefPts);
        return out;
    }
    out.resize(static_cast<size_t>(POLY_OutlineRoom(poly)));
    long n = 0;
    poly->GetDFloatPts(out.data(), &n);
    // The reported count is clamped to the room, so the resize can neither take a negative size
    // nor append points that were not computed.
    out.resize(static_cast<size_t>(std::clamp(n, 0L, static_cast<long>(out.size()))));
    return out;
}

// A polygon is planar by construction when its outline lies in the plane of its own axes.
bool PolygonInItsPlane(PolyClass* poly) {
    const std::vector<Pt3D> pts = PlaneSamples(poly);
    if (pts.empty()) return false;
    const Pt3D normal = poly->Normal().normal();
    for (Pt3D const& p : pts)
        if (std::fabs(V3DistPtPlaneNormal(p, normal, pts.front())) > 0.001) return false;
    return true;
}

} // namespace

// Chains greedily: the first unplaced curve that touches either end of the curve placed last comes
// next, and the scan starts again from it. Curves the chain does not reach follow in list order
// unless onlyChained is set. No curve is reversed here; CURVE_SortDirections can do that on the
// sorted list.
short CURVE_SortList(kvoList* in, kvoList* out, double tol, short onlyChained) {
    if (!in || !out || in->Qty() == 0) return 0;
    const long n = in->Qty();
    if (n == 1) {
        out->Add(in->Data(0));
        return 1;
    }
    std::vector<CurveClass*> curves(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        curves[i] = CRV_AsCurve(in->Data(i));
        // A single entry that is not a curve calls off the sorting: the whole list is passed on in
        // its given order, even with onlyChained.
        if (!curves[i]) {
            for (long j = 0; j < n; ++j)
                out->Add(in->Data(j));
            return 1;
        }
    }
    // The placed marks are kept here rather than in the entities' flags.
    std::vector<bool> placed(static_cast<size_t>(n), false);
    std::vector<Pt3D> s(static_cast<size_t>(n)), e(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        s[i] = At(curves[i], 0);
        e[i] = At(curves[i], 1);
    }
    auto connected = [&](long i, Pt3D const& p0, Pt3D const& p1, double t) {
        Pt3D ends[4] = {p0, p1, s[i], e[i]};
        return PointsConnected(ends, t) != 0;
    };
    // An open chain must start at one of its ends, or the walk would run off to one side and miss
    // the other. An end curve has exactly one neighbour: in the list B, A, C joined as A-B-C, B
    // has two and A has one, so A starts. A closed loop has no such curve and starts with entry 0.
    long start = 0;
    for (long i = 0; i < n; ++i) {
        int neighbours = 0;
        for (long j = 0; j < n; ++j)
            if (j != i && connected(j, s[i], e[i], 1e-4)) ++neighbours;
        if (neighbours == 1) {
            start = i;
            break;
        }
    }
    out->Add(curves[start]);
    placed[start] = true;
    Pt3D end0 = s[start], end1 = e[start];
    for (bool found = true; found;) {
        found = false;
        for (long i = 0; i < n; ++i) {
            if (placed[i] || !connected(i, end0, end1, tol)) continue;
            out->Add(curves[i]);
            placed[i] = true;
            // Both ends of the new curve stay open to the next one, as its direction is not known;
            // the placed marks keep the walk from turning back.
            end0 = s[i];
            end1 = e[i];
            found = true;
            break;
        }
    }
    if (!onlyChained)
        for (long i = 0; i < n; ++i)
            if (!placed[i]) out->Add(curves[i]);
    return 1;
}

// Turns the curves to run head to tail, taking the list order as the chain order. The list must
// therefore be chained already: a start that is away from the previous curve's end is taken to
// mean that the curve runs backwards.
short CURVE_SortDirections(kvoList* list, double tol) {
    if (!list || list->Qty() < 2) return 0;
    // All entries are checked before the first one is turned, so an answer of 0 leaves every curve
    // as it was.
    std::vector<CurveClass*> curves;
    for (long i = 0; i < list->Qty(); ++i) {
        CurveClass* c = CRV_AsCurve(list->Data(i));
        if (!c) return 0;
        curves.push_back(c);
    }
    double d[4];
    CurveDistances(curves[0], curves[1], d);
    // The first curve has no predecessor to follow. It is turned when its start, rather than its
    // end, touches the second curve.
    if (d[0] < tol || d[2] < tol) curves[0]->Direction(0);
    for (size_t i = 1; i < curves.size(); ++i) {
        // The distances are measured anew for each pair because the predecessor may just have been
        // turned; going through the list in order is what makes this work.
        CurveDistances(curves[i - 1], curves[i], d);
        if (d[1] > tol) curves[i]->Direction(0);
    }
    return 1;
}

// Sorts and orients in one go. The first curve keeps its place and direction, and the chain grows
// only from its end at t = 1. Curves that never connect and entries that are not curves are left
// out of the result, yet the answer is still 1, so a caller who needs them all has to compare the
// counts.
short CURVE_SortDirectionList(kvoList* in, kvoList* out, double tol) {
    if (!in || !out || in->Qty() == 0) return 0;
    const long n = in->Qty();
    if (n == 1) {
        out->Add(in->Data(0));
        return 1;
    }
    CurveClass* first = CRV_AsCurve(in->Data(0));
    if (!first) return 0;
    std::vector<bool> placed(static_cast<size_t>(n), false);
    out->Add(first);
    placed[0] = true;
    Pt3D end = At(first, 1);
    for (bool found = true; found;) {
        found = false;
        for (long i = 1; i < n && !found; ++i) {
            CurveClass* c = placed[i] ? nullptr : CRV_AsCurve(in->Data(i));
            if (!c) continue;
            const Pt3D s = At(c, 0), e = At(c, 1);
            if ((e - end).length() < tol) {
                c->Direction(0);
                // s was measured before the turn, so it is now the free end. With the chain ending
                // at (10,0,0), a curve from (20,0,0) to (10,0,0) is reversed and the chain goes on
                // from (20,0,0).
                end = s;
            } else if ((s - end).length() < tol) {
                end = e;
            } else {
                continue;
            }
            out->Add(c);
            placed[i] = true;
            found = true;
        }
    }
    return 1;
}

// Walks through the drawing from start: the first eligible curve that touches either end of the
// current one is added and becomes the current one. There is no going back, so at a branch, or
// with neighbours on both sides of start, only the one found first in list order is followed.
// Without an entity list the chain is start alone.
short CURVE_ChainList(CurveClass* start, kvoList* out) {
    if (!start || !out) return 0;
    out->Add(start);
    if (!thelist) return 1;
    // This check is what ends the walk on a closed loop. Curves that were in the list before the
    // call are passed over too.
    auto contains = [&](EntData* e) {
        for (long i = 0; i < out->Qty(); ++i)
            if (out->Data(i) == e) return true;
        return false;
    };
    CurveClass* current = start;
    for (bool found = true; found;) {
        found = false;
        const Pt3D c0 = At(current, 0), c1 = At(current, 1);
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            CurveClass* c = e ? CRV_AsCurve(e) : nullptr;
            if (!c || c == current || !c->CheckFlags() || !AUXVIEW_IsActiveEntity(c) || contains(c))
                continue;
            const Pt3D s = At(c, 0), t = At(c, 1);
            if ((s - c0).length() < 1e-6 || (s - c1).length() < 1e-6 || (t - c0).length() < 1e-6 ||
                (t - c1).length() < 1e-6) {
                out->Add(c);
                current = c;
                found = true;
                break;
            }
        }
    }
    return 1;
}

// Only neighbours in the list are tried, the end of one against the start of the next, so the list
// should be sorted and directed first. Joined curves are deleted while the input list still holds
// their pointers: use only the output list afterwards. Curves that were not joined are passed on
// as they are.
short CURVE_JoinTangentCurves(kvoList& in, kvoList& out) {
    std::vector<CurveClass*> list;
    for (long i = 0; i < in.Qty(); ++i)
        list.push_back(static_cast<CurveClass*>(static_cast<EntData*>(in.Data(i))));
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            CurveClass* a = CRV_AsCurve(list[i]);
            CurveClass* b = CRV_AsCurve(list[i + 1]);
            if (!a || !b) continue;
            if ((At(a, 1) - At(b, 0)).length() >= 1e-4) continue;
            if (CRV_Dot(UnitTangent(a, 1), UnitTangent(b, 0)) <= kTangentAgree) continue;
            CurveClass* made = nullptr;
            if (!CRVFit_Join(a, b, 0.001, &made, 0) || !made) continue;
            // The joined curve takes the place of both, and the scan restarts because it may now
            // join a neighbour on either side. For A, B, C tangent in a row, AB replaces A and B,
            // and the next pass joins AB with C. Each join shortens the list by one, so the loop
            // ends.
            list[i] = made;
            list.erase(list.begin() + static_cast<long>(i) + 1);
            delete a;
            delete b;
            joined = true;
            break;
        }
    }
    for (CurveClass* c : list)
        out.Add(c);
    return 1;
}

short CURVE_CheckForOverlaps(kvoList* list, short show) {
    if (!list) return 0;
    const long n = list->Qty();
    for (long i = 0; i < n; ++i) {
        CurveClass* a = CRV_AsCurve(list->Data(i));
        if (!a) continue;
        // The inner loop runs over the whole list again, so each curve of a pair gets its turn as
        // the edge and as the entity compared with it.
        for (long j = 0; j < n; ++j) {
            CurveClass* b = j == i ? nullptr : CRV_AsCurve(list->Data(j));
            if (!b || CRV_ScreenBoxesDisjoint(a, b)) continue;
            EDGE* edge = GEI_GetEdge(a);
            ENTITY* other = GEI_GetCurveEntity(b);
            if (!edge || !other) continue;
            edge_entity_rel* rel = nullptr;
            if (!api_edent_rel(edge, other, rel).ok() || !rel) continue;
            // The relation handed back is owned from here on, so it is released whether the loop
            // continues or the function returns.
            const std::unique_ptr<edge_entity_rel> owned(rel);
            if (rel->status != 0 ||
                (rel->relation != edent_coincident && rel->relation != edent_overlapping))
                continue;
            if (show) DrawOutOfPlaneCurve(b);
            return 1;
        }
    }
    return 0;
}

// Compares directions only: the tangents at ten parameters against the one at the start. A slight
// bow within the tolerance counts as straight, while a curve that doubles back does not.
short CURVE_IsLinear(CurveClass* c) {
    if (!c) return 0;
    const Pt3D d0 = UnitTangent(c, 0);
    for (int i = 0; i <= 9; ++i)
        if (CRV_Dot(d0, UnitTangent(c, i / 9.0)) < kTangentAgree) return 0;
    return 1;
}

// A line entity is accepted by its type alone, other curves by their tangents. The direction is
// that of the chord from start to end, and either output may be null.
short CURVE_IsLinear(CurveClass& c, Pt3D* direction, Pt3D* middle) {
    if (c.m_flags.type != ENT_LINE && !CURVE_IsLinear(&c)) return 0;
    if (direction) *direction = (At(&c, 1) - At(&c, 0)).normal();
    if (middle) *middle = At(&c, 0.5);
    return 1;
}

short CURVE_IsPlanar(CurveClass* c) {
    if (!c || c->ClassType() != ENT_CLASS_CURVE) return 0;
    switch (c->m_flags.type) {
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_ELLIPSE:
        return 1;
    default:
        break;
    }
    // A straight curve is settled first because it lies in many planes and has no normal of its
    // own to test against.
    if (CURVE_IsLinear(c)) return 1;
    Pt3D normal;
    if (!GEOMU_NormFromEntity(c, &normal)) return 0;
    const Pt3D origin = At(c, 0);
    for (int i = 0; i <= 9; ++i)
        if (std::fabs(V3DistPtPlaneNormal(At(c, i / 9.0), normal, origin)) > 0.001) return 0;
    return 1;
}

// Works in two passes: each curve or polygon must be planar by itself, then the samples of all of
// them must lie within 5e-4 of one common plane. Other entries are passed over, and a list with
// nothing else answers 0. With show, a pass goes on after a failure so that each offender it finds
// is drawn.
short CURVE_CheckForSamePlane(kvoList* list, short show) {
    if (!list || list->Qty() == 0) return 0;
    short ok = 1;
    // Polygons bound hatches and profiles as curves do: they take part as their outlines.
    std::vector<EntData*> entries;
    for (long i = 0; i < list->Qty(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        CurveClass* c = CRV_AsCurve(e);
        PolyClass* poly =
            !c && e && e->m_flags.type == ENT_POLY ? dynamic_cast<PolyClass*>(e) : nullptr;
        if (!c && !poly) continue;
        entries.push_back(e);
        if (c ? !CURVE_IsPlanar(c) : !PolygonInItsPlane(poly)) {
            ok = 0;
            if (show) DrawOutOfPlaneCurve(e);
        }
    }
    if (!ok || entries.empty()) return 0;
    Pt3D normal;
    if (!GEOMU_NormFromList(list, &normal)) return 0;
    const std::vector<Pt3D> last = PlaneSamples(entries.back());
    if (last.empty()) return 0;
    // The list gives only a normal; a point from the middle of the last entry fixes where the
    // common plane lies.
    const Pt3D origin =
        CRV_AsCurve(entries.back()) ? At(CRV_AsCurve(entries.back()), 0.5) : last[last.size() / 2];
    for (EntData* e : entries) {
        bool in = true;
        for (Pt3D const& p : PlaneSamples(e))
            if (std::fabs(V3DistPtPlaneNormal(p, normal, origin)) > 5e-4) in = false;
        if (!in) {
            ok = 0;
            if (show) DrawOutOfPlaneCurve(e);
        }
    }
    return ok;
}

// Answers 1 when the curve itself gives the normal and 2 when the work plane's stands in, as for a
// point or a line of fewer than three points. Either output may be null; for a null curve the
// point is not written.
short CURVE_GetPlane(CurveClass* c, Pt3D* normal, Pt3D* point) {
    Pt3D n = WorkNormal(), p;
    short result = 2;
    if (!c) {
        if (normal) *normal = n;
        return 2;
    }
    const long np = c->m_pts ? c->NumDefPts : 0;
    switch (c->m_flags.type) {
    case ENT_POINT:
        if (np > 0) p = c->m_pts[0];
        break;
    case ENT_LINE:
        if (np > 0) p = c->m_pts[0];
        if (np >= 3) {
            Pt3D* q = c->m_pts;
            Pt3D cross = (q[1] - q[0]) ^ (q[2] - q[1]);
            // When the first two legs are in line their cross product vanishes, so the normal is
            // asked of all the points instead.
            if (cross.length() < 1e-4) GEOMU_NormFromPts(q, np, &cross);
            n = cross.normal();
            result = 1;
        }
        break;
    case ENT_CIRCLE: {
        auto* circle = static_cast<CircleClass*>(c);
        n = circle->Normal();
        if (circle->ReverseNormals()) n = n.neg();
        p = circle->Center();
        result = 1;
        break;
    }
    case ENT_SPLINE:
        if (auto* spline = dynamic_cast<SplineClass*>(c)) {
            spline->Normal(&n);
            if (np > 0) p = c->m_pts[0];
            result = 1;
            break;
        }
        // The casts check the class behind the type: an entity that is neither kind falls through
        // to the sampled tangents below.
        [[fallthrough]];
    case ENT_ELLIPSE: {
        auto* ellipse = dynamic_cast<EllipseClass*>(c);
        Pt3D centre, xAxis;
        double major = 0, minor = 0;
        if (ellipse && ellipse->GetInfo(&centre, &n, &xAxis, &major, &minor)) {
            if (ellipse->ReverseNormals()) n = n.neg();
            p = centre;
            result = 1;
            break;
        }
        [[fallthrough]];
    }
    default: {
        // Several pairs are tried because a curve can have parallel tangents at two parameters and
        // still bend elsewhere. If its first third is straight, the first two pairs fail and 0.3
        // with 0.6 finds the normal. The point is the one at the first parameter of the last pair
        // tried.
        const double pairs[4][2] = {{0, 0.25}, {0.1, 0.3}, {0.3, 0.6}, {0.2, 0.9}};
        result = 2;
        // Set again because GetInfo was given n to fill in before it failed.
        n = WorkNormal();
        for (auto const& pr : pairs) {
            Pt3D found;
            if (FindNormal(c, &p, &found, pr[0], pr[1])) {
                n = found;
                result = 1;
                break;
            }
        }
        break;
    }
    }
    if (normal) *normal = n;
    if (point) *point = p;
    return result;
}

// Splits into three cases: two straight curves, one straight and one planar curve, and two planar
// curves. Straight curves need their own treatment because they determine no plane by themselves.
short CURVE_AreCoplanar(CurveClass& a, CurveClass& b) {
    if (!CURVE_IsPlanar(&a) || !CURVE_IsPlanar(&b)) return 0;
    Pt3D dA, mA, dB, mB;
    const bool la = CURVE_IsLinear(a, &dA, &mA) != 0;
    const bool lb = CURVE_IsLinear(b, &dB, &mB) != 0;
    if (la && lb) {
        const double c = CRV_Dot(dA, dB);
        // Parallel lines share a plane however far apart they are. This return also keeps the
        // divisor 1 - c * c below away from zero.
        if (std::fabs(c) > kParallel) return 1;
        if (dA.length() < 1e-4) return PointToLineDistance(mA, mB, dB) < 1e-4 ? 1 : 0;
        if (dB.length() < 1e-4) return PointToLineDistance(mB, mA, dA) < 1e-4 ? 1 : 0;
        // Lines that are not parallel share a plane only if they meet, so the gap between their
        // nearest points must vanish. With mA = (0,0,0), dA along x, mB = (3,4,0) and dB along y,
        // c is 0, sA is 3 and sB is -4: both points are (3,0,0) and the gap is 0. With mB at z = 5
        // the gap would be 5.
        const Pt3D w = mB - mA;
        const double k = 1.0 / (1.0 - c * c);
        const double sA = CRV_Dot(w, dA - CRV_Times(c, dB)) * k;
        const double sB = CRV_Dot(w, CRV_Times(c, dA) - dB) * k;
        return (CRV_Along(mB, sB, dB) - CRV_Along(mA, sA, dA)).length() < 1e-4 ? 1 : 0;
    }
    Pt3D nA, pA, nB, pB;
    if (la) {
        CURVE_GetPlane(&b, &nB, &pB);
        return LineLiesInPlane(dA, mA, nB.normal(), pB);
    }
    if (lb) {
        CURVE_GetPlane(&a, &nA, &pA);
        return LineLiesInPlane(dB, mB, nA.normal(), pA);
    }
    CURVE_GetPlane(&a, &nA, &pA);
    CURVE_GetPlane(&b, &nB, &pB);
    nA = nA.normal();
    nB = nB.normal();
    // The absolute value lets opposite normals count as the same plane direction. Parallel planes
    // are then told apart by their offsets along nA.
    if (std::fabs(CRV_Dot(nA, nB)) <= kParallel) return 0;
    return std::fabs(CRV_Dot(nA, pA) - CRV_Dot(nA, pB)) < 1e-4 ? 1 : 0;
}

// A circle gives its own normal, a's before b's. Otherwise the normal is the cross product of the
// first legs of both curves, which therefore must not be parallel. Whether the curves really lie
// in one plane is not tested here.
short CURVE_Get2CrvPlane(CurveClass* a, CurveClass* b, Pt3D* normal, Pt3D* point) {
    if (!a || !b || !a->m_pts || !b->m_pts || a->NumDefPts < 2 || b->NumDefPts < 2) return 0;
    if (a->m_flags.type == ENT_POINT || b->m_flags.type == ENT_POINT) return 0;
    Pt3D n, p;
    if (a->m_flags.type == ENT_CIRCLE) {
        n = static_cast<CircleClass*>(a)->Normal();
        p = a->m_pts[0];
    } else if (b->m_flags.type == ENT_CIRCLE) {
        n = static_cast<CircleClass*>(b)->Normal();
        p = b->m_pts[0];
    } else {
        p = a->m_pts[0];
        Pt3D da = a->m_pts[1] - a->m_pts[0], db = b->m_pts[1] - b->m_pts[0];
        da.normalize();
        db.normalize();
        n = da ^ db;
        n.normalize();
    }
    if (normal) *normal = n;
    if (point) *point = p;
    return 1;
}

// Tries end against end, then b's ends on a, then a's ends on b, and stops at the first that fits.
// t belongs to a and comes out at or near 0 or 1; t and point are left alone when the answer is 0.
short CURVE_FindSharedPosition(CurveClass* a, CurveClass* b, Pt3D* near, double& t, Pt3D& point,
                               double tol) {
    if (!a || !b) return 0;
    const Pt3D a0 = At(a, 0), a1 = At(a, 1), b0 = At(b, 0), b1 = At(b, 1);
    struct Candidate {
        double t;
        Pt3D p;
        double d;
    };
    std::vector<Candidate> candidates;
    auto consider = [&](Pt3D const& pa, Pt3D const& pb, double ta) {
        const double d = (pa - pb).length();
        if (d < tol) candidates.push_back({ta, pa, d});
    };
    consider(a0, b0, 0);
    consider(a0, b1, 0);
    consider(a1, b0, 1);
    consider(a1, b1, 1);
    if (!candidates.empty()) {
        double best = 100000;
        const Candidate* chosen = &candidates[0];
        for (const Candidate& c : candidates) {
            // Two curves that close a loop meet at both ends, and near then picks the meeting
            // point closest to it. Without near the pair with the smallest gap wins, and on a tie
            // the earlier one.
            const double v = near ? (c.p - *near).length() : c.d;
            if (v < best) {
                best = v;
                chosen = &c;
            }
        }
        t = chosen->t;
        point = chosen->p;
        return 1;
    }
    if (a->ClassType() != ENT_CLASS_CURVE || b->ClassType() != ENT_CLASS_CURVE) return 0;
    // Skipped when b is closed. The foot must fall at an end of a: b touching a somewhere in the
    // middle does not count, whereas below an end of a may touch b anywhere.
    if ((b0 - b1).length() > 0.001) {
        Pt3D f0, f1;
        double u0 = 0, u1 = 0;
        a->ProjectPoint(0, b0, &f0, nullptr, &u0);
        a->ProjectPoint(0, b1, &f1, nullptr, &u1);
        if ((u0 < 1e-4 || u0 > 0.9999) && (b0 - f0).length() < tol) {
            t = u0;
            point = f0;
            return 1;
        }
        if ((u1 < 1e-4 || u1 > 0.9999) && (b1 - f1).length() < tol) {
            t = u1;
            point = f1;
            return 1;
        }
    }
    if ((a0 - a1).length() <= 1e-4) return 0;
    Pt3D g0, g1;
    double v = 0;
    b->ProjectPoint(0, a0, &g0, nullptr, &v);
    b->ProjectPoint(0, a1, &g1, nullptr, &v);
    if ((a0 - g0).length() < tol) {
        t = 0;
        // In these last two cases the point is the foot on b; in the earlier ones it lies on a.
        point = g0;
        return 1;
    }
    if ((a1 - g1).length() < tol) {
        t = 1;
        point = g1;
        return 1;
    }
    return 0;
}

// Goes from direct answers to a sampled one: a projection for points, then an intersection, the
// modeler's distance, and last a search along a. A distance of -11 means that nothing was
// measured, as for a null curve, so test for it before using the points.
void CURVE_MinDistance(CurveClass* a, CurveClass* b, Pt3D* pa, Pt3D* pb, double* dist) {
    Pt3D ra, rb;
    double d = -11.0;
    auto finish = [&] {
        if (pa) *pa = ra;
        if (pb) *pb = rb;
        if (dist) *dist = d;
    };
    if (!a || !b) return finish();
    const bool pointA = a->m_flags.type == ENT_POINT, pointB = b->m_flags.type == ENT_POINT;
    if (pointA || pointB) {
        CurveClass* pointEnt = pointB ? b : a;
        CurveClass* other = pointB ? a : b;
        const Pt3D p = pointEnt->m_pts && pointEnt->NumDefPts > 0 ? pointEnt->m_pts[0] : Pt3D();
        Pt3D foot = p;
        double t = 0;
        other->ProjectPoint(0, p, &foot, nullptr, &t);
        ra = p;
        rb = foot;
        d = (ra - rb).length();
        return finish();
    }
    if (a->ClassType() != ENT_CLASS_CURVE || b->ClassType() != ENT_CLASS_CURVE) return finish();
    Pt3D hits[50];
    long count = 50;
    GEI_CurveCurveIntersect(a, b, nullptr, hits, &count);
    if (count > 0) {
        Pt3D foot;
        double t = 0;
        a->ProjectPoint(0, hits[0], &foot, nullptr, &t);
        // The first hit counts only if it really lies on a, which is checked by projecting it
        // back.
        if ((foot - hits[0]).length() <= 1e-5) {
            ra = rb = hits[0];
            d = 0;
            return finish();
        }
    }
    Pt3D ma, mb;
    double md = 0;
    if (GEI_EntityDistance(a, b, &ma, &mb, &md)) {
        Pt3D fa, fb;
        double t = 0;
        a->ProjectPoint(0, mb, &fa, nullptr, &t);
        b->ProjectPoint(0, ma, &fb, nullptr, &t);
        // The modeler's answer is cross-checked: each of its points is projected onto the other
        // curve, and the feet may be at most 5 percent farther apart than its distance. For a
        // distance of 2.0 a gap up to 2.1 passes; otherwise the sampling below decides.
        if ((fa - fb).length() <= 1.05 * md) {
            ra = ma;
            rb = mb;
            d = md;
            return finish();
        }
    }
    // The last resort projects 300 evenly spaced points of a onto b and keeps the closest pair.
    // The result is approximate, since the true nearest point of a can lie between two samples.
    double best = 1e12;
    for (int i = 0; i <= 299; ++i) {
        const Pt3D p = At(a, i / 299.0);
        Pt3D foot;
        double t = 0;
        b->ProjectPoint(0, p, &foot, nullptr, &t);
        const double dd = (p - foot).length();
        if (dd < best) {
            best = dd;
            ra = p;
            rb = foot;
            d = dd;
        }
    }
    finish();
}

// The array is a new block from SafeMalloc that passes to the caller. It holds room for one point
// even when there are none, so it has to be released when the count is 0 as well.
long CURVE_GetPoints(CurveClass* c, long* count, Pt3D** points) {
    if (points) *points = nullptr;
    if (count) *count = 0;
    if (!c || !count || !points) return 0;
    const bool line = c->m_flags.type == ENT_LINE;
    // Lines answer with m_pts and other types with m_dpts; a missing array counts as no points.
    const long n = line ? (c->m_pts ? c->NumDefPts : 0) : (c->m_dpts ? c->m_numDPts : 0);
    auto* out = reinterpret_cast<Pt3D*>(
        SafeMalloc(static_cast<long>(sizeof(Pt3D)) * (n > 0 ? n : 1), kEntityTag));
    if (!out) return 0;
    for (long i = 0; i < n; ++i)
        out[i] = line ? c->m_pts[i] : Pt3D(c->m_dpts[i].x, c->m_dpts[i].y, c->m_dpts[i].z);
    *points = out;
    *count = n;
    return n;
}

// Projects along the current view's normal, so it needs a current view. The projection is only a
// temporary and is deleted after the fit; the fitted curve goes to the caller, or null when there
// was no curve to fit or the fit made none.
CurveClass* CURVE_ProjectIntoBezier(CurveClass* c, short) {
    if (!c || !curview) return nullptr;
    EntData* projected = c->ProjectCurve(curview->refPt, curview->viewNorm, 0);
    auto* curve = dynamic_cast<CurveClass*>(projected);
    CurveClass* fitted = nullptr;
    if (curve) CRVFit_BezierCurve(curve, &fitted);
    delete projected;
    return fitted;
}
