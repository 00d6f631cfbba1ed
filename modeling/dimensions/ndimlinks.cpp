// What ties a dimension to what it measures: point ids on the parent entities and the clues
// that re-find a measured solid edge after the solid was rebuilt.
#include "modeling/dimensions/ndim.h"

#include "modeling/cad_entities/core/featclues.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"

#include <new>

namespace {

constexpr short kCurveClass = 1;

double Distance(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

} // namespace

// Finds the id by trying the centre first (-4), then the start, middle and end of a curve (-1, -2,
// -3), then the definition points (their index, from 0). A null parent or a point that matches
// nothing gives -10.
long DIMEN_PtToId(EntData* parent, Pt3D const& p) {
    if (!parent) return -10;
    const short type = parent->m_flags.type;
    if (type == ENT_CIRCLE)
        if (auto* c = dynamic_cast<CircleClass*>(parent); c && Distance(c->Center(), p) < 0.001)
            return -4;
    bool closedEllipse = false;
    if (type == ENT_ELLIPSE)
        if (auto* e = dynamic_cast<EllipseClass*>(parent)) {
            if (Distance(e->Center(), p) < 0.001) return -4;
            // A sweep of 360 degrees or more has no separate ends, so such an ellipse skips the
            // start and end test below.
            closedEllipse = !(e->EndAngle() - e->StartAngle() < 360);
        }
    if (parent->ClassType() == kCurveClass && !closedEllipse)
        if (auto* curve = dynamic_cast<CurveClass*>(parent)) {
            Pt3D foot;
            double t = 0;
            curve->ProjectPoint(0, p, &foot, nullptr, &t);
            if (Distance(foot, p) < 0.001) {
                // Only these exact parameters have an id. A point on a line at 0.25 gets none here
                // and goes on to the definition points.
                if (t == 0.0) return -1;
                if (type == ENT_LINE && t == 0.5) return -2;
                if (t == 1.0) return -3;
            }
        }
    // The tolerance is half that of the tests above, and the lowest matching index wins.
    for (int32_t i = 0; parent->m_pts && i < parent->NumDefPts; ++i)
        if (Distance(parent->m_pts[i], p) < 0.0005) return i;
    return -10;
}

// The inverse of DIMEN_PtToId. An id that cannot be resolved gives the origin, which a caller
// cannot tell from a real point there.
Pt3D DIMEN_IdToPt(EntData* parent, long id) {
    if (!parent) return Pt3D(0, 0, 0);
    if (id >= 0 && id < parent->NumDefPts && parent->m_pts) return parent->m_pts[id];
    if (parent->ClassType() == kCurveClass || parent->m_flags.type == ENT_POINT) {
        auto* curve = dynamic_cast<CurveClass*>(parent);
        if (!curve) return Pt3D(0, 0, 0);
        switch (id) {
        case -1:
        // The "no match" id is read as the start of the curve.
        case -10:
            return curve->CalcOnePoint(0.0);
        case -2:
            return curve->CalcOnePoint(0.5);
        case -3:
            return curve->CalcOnePoint(1.0);
        case -4:
            if (auto* c = dynamic_cast<CircleClass*>(parent)) return c->Center();
            if (auto* e = dynamic_cast<EllipseClass*>(parent)) return e->Center();
            return Pt3D(0, 0, 0);
        default:
            break;
        }
    }
    return Pt3D(0, 0, 0);
}

// A clue is made only when the slot is empty, so calling again keeps the existing one. A missing
// parent or an edge id of 0 or less returns 0, and a failed allocation leaves the slot null while
// the id is still returned.
long AttachClue(EntData* parent, long edgeId, FeatureClues** clue) {
    if (!parent || edgeId <= 0 || !clue) return 0;
    if (!*clue) *clue = new (std::nothrow) FeatureClues();
    // The modeler's edge lookups are bound where solids are; a clue keeps its contents until
    // both the edge's properties and faces can be had.
    return edgeId;
}

long UpdateClue(long edgeId, EntData* parent, FeatureClues* clue) {
    if (!parent || !clue) return edgeId;
    return edgeId;
}

// Curve parents are left out. For the others the returned id is stored back, so an id of 0 or less
// ends up as 0.
long DimenClass::AttachClues() {
    EntData *first = nullptr, *second = nullptr;
    GetDimParents(&first, &second);
    if (first && first->ClassType() != kCurveClass)
        parentEdgeId1 = int32_t(AttachClue(first, parentEdgeId1, &parentClue1));
    if (second && second->ClassType() != kCurveClass)
        parentEdgeId2 = int32_t(AttachClue(second, parentEdgeId2, &parentClue2));
    return 1;
}

// Unlike AttachClues, this tests the edge id first, so an id of 0 or less stays as it was.
long DimenClass::UpdateClues() {
    EntData *first = nullptr, *second = nullptr;
    GetDimParents(&first, &second);
    if (first && first->ClassType() != kCurveClass && parentEdgeId1 > 0)
        parentEdgeId1 = int32_t(UpdateClue(parentEdgeId1, first, parentClue1));
    if (second && second->ClassType() != kCurveClass && parentEdgeId2 > 0)
        parentEdgeId2 = int32_t(UpdateClue(parentEdgeId2, second, parentClue2));
    return 1;
}
