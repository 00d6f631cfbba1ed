// Linked linear dimensions: the measured points re-found on the parents at each regeneration,
// the dimension line carried along.
#include "model/dimensions/ndimlinear.h"

#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/ellipse.h"
#include "model/solids/solid.h"

namespace {

constexpr short kSurfaceType = 2;

Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool Centre(EntData* e, Pt3D* c) {
    if (!e) return false;
    if (auto* circle = dynamic_cast<CircleClass*>(e)) return *c = circle->Center(), true;
    if (auto* ellipse = dynamic_cast<EllipseClass*>(e)) return *c = ellipse->Center(), true;
    return false;
}

Pt3D Project(CurveClass* c, Pt3D const& p) {
    // p itself comes back when the projection writes no foot.
    Pt3D foot = p;
    double t = 0;
    c->ProjectPoint(0, p, &foot, nullptr, &t);
    return foot;
}

// The solid's shown curve of the edge (the last one carrying its id), the curves built first when
// the solid has none yet.
CurveClass* MeasuredEdgeCurve(EntData* parent, long edgeId) {
    auto* solid = dynamic_cast<SolidClass*>(parent);
    if (!solid || edgeId <= 0) return nullptr;
    if (solid->data.EdgeCurves.empty()) solid->CalcDisplayPts(1, 0);
    CurveClass* found = nullptr;
    for (::SolidEdgeCurve const& e : solid->data.EdgeCurves)
        if (e.curve && e.curve->EdgeId() == edgeId) found = e.curve;
    return found;
}

} // namespace

Pt3D DIM_GetDimPoint(DimenClass* dim, EntData* parent, short first, CurveClass** curve,
                     bool* found) {
    if (curve) *curve = nullptr;
    if (found) *found = false;
    if (!dim || !parent) return Pt3D(0, 0, 0);
    // Ids from 0 up index the parent's defining points; the negative ones accepted below name
    // places on a curve, of which -4, the centre, needs a circle or an ellipse. An id that fails
    // these tests leaves found false.
    const long id = first ? dim->parentPointId1 : dim->parentPointId2;
    // On a solid the point is taken from the curve of the measured edge.
    if (parent->m_flags.type == ENT_SOLID) {
        parent = MeasuredEdgeCurve(parent, first ? dim->parentEdgeId1 : dim->parentEdgeId2);
        if (!parent) return Pt3D(0, 0, 0);
    }
    const bool isCurve = parent->ClassType() == ENT_CLASS_CURVE;
    if (!isCurve && parent->m_flags.type != ENT_POINT && parent->m_flags.type != kSurfaceType)
        return Pt3D(0, 0, 0);
    if (curve) *curve = dynamic_cast<CurveClass*>(parent);
    bool ok = id >= 0 && parent->m_pts && id < parent->NumDefPts;
    if (!ok && dynamic_cast<CurveClass*>(parent)) {
        Pt3D c;
        ok = id == -1 || id == -2 || id == -3 || id == -10 || (id == -4 && Centre(parent, &c));
    }
    if (!ok) return Pt3D(0, 0, 0);
    if (found) *found = true;
    return DIMEN_IdToPt(parent, id);
}

void HVP_UpdateLinkedDimension(DimenClass* dim) {
    if (!dim || !dim->m_links || !dim->m_pts || dim->NumDefPts < 2) return;
    EntData *parent1 = nullptr, *parent2 = nullptr;
    dim->GetDimParents(&parent1, &parent2);
    if (!parent1) return;
    // The previous points are needed twice: for a reference that cannot be resolved, and to carry
    // P2 along.
    const Pt3D old0 = dim->m_pts[0], old1 = dim->m_pts[1];
    // With the swap flag the previous points stand the other way round.
    const bool swap = dim->dimData.dimFlags & kDimFlagSwapEnds;
    CurveClass *c1 = nullptr, *c2 = nullptr;
    bool foundA = false, foundB = false;
    Pt3D a = DIM_GetDimPoint(dim, parent1, 1, &c1, &foundA);
    Pt3D b = DIM_GetDimPoint(dim, parent2 ? parent2 : parent1, 0, &c2, &foundB);
    // A reference that cannot be resolved keeps its previous point.
    if (!foundA) a = swap ? old1 : old0;
    if (!foundB) b = swap ? old0 : old1;
    if (dim->m_flags.IsSubType(255) == kDimSubMinDistance && parent2 && c1 && c2 && foundA &&
        foundB) {
        // A reference that names a centre, a start or an end holds its point, and the other point
        // is the foot of that one on the other curve. Centres go before starts and starts before
        // ends: with -1 and -3 the start stays and the curve with the end gets a foot. Only when
        // neither is fixed are both points searched for.
        const long id1 = dim->parentPointId1, id2 = dim->parentPointId2;
        Pt3D c;
        if (id1 == -4) {
            if (Centre(c1, &c)) a = c;
            if (id2 == -4) {
                if (Centre(c2, &c)) b = c;
            } else {
                b = Project(c2, a);
            }
        } else if (id2 == -4) {
            if (Centre(c2, &c)) b = c;
            a = Project(c1, b);
        } else if (id1 == -1) {
            a = c1->CalcOnePoint(0.0);
            b = Project(c2, a);
        } else if (id2 == -1) {
            b = c2->CalcOnePoint(0.0);
            a = Project(c1, b);
        } else if (id1 == -3) {
            a = c1->CalcOnePoint(1.0);
            b = Project(c2, a);
        } else if (id2 == -3) {
            b = c2->CalcOnePoint(1.0);
            a = Project(c1, b);
        } else {
            double dist = 0;
            CURVE_MinDistance(c1, c2, &a, &b, &dist);
        }
    }
    // The swap waits until here because up to this line a belongs to the first parent and b to the
    // second.
    if (swap) std::swap(a, b);
    Pt3D z = dim->dimData.zAxis;
    if (!z.normalize()) z = Pt3D(0, 0, 1);
    // b drops along the normal to the depth of a, so the distance is measured in the dimension's
    // plane: with a at the origin, the normal (0,0,1) and b at (10,0,4), b becomes (10,0,0).
    b = b - Mul(z, Dot(b - a, z));
    dim->m_pts[0] = a;
    dim->m_pts[1] = b;
    // Points that moved by 0.001 or less leave P2 alone.
    if (dim->NumDefPts == 3 && ((a - old0).length() > 0.001 || (b - old1).length() > 0.001)) {
        Pt3D& p2 = dim->m_pts[2];
        const Pt3D d = old1 - old0;
        const double l = Dot(d, d);
        // P2 keeps its fraction t along the measured points and its offset from them, which is
        // neither turned nor scaled. Old points (0,0) and (10,0) with P2 (5,3) give t = 0.5 and
        // the offset (0,3); when the second point moves to (20,0), P2 goes to (10,3). Coinciding
        // old points give t = 0.
        const double t = l > 1e-24 ? Dot(p2 - old0, d) / l : 0.0;
        const Pt3D f = old0 + Mul(d, t);
        p2 = a + Mul(b - a, t) + (p2 - f);
    }
}
