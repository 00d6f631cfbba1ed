// What ties a dimension to what it measures: point ids on the parent entities and the clues
// that re-find a measured solid edge after the solid was rebuilt.
#include "model/dimensions/ndim.h"

#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/ellipse.h"
#include "model/entities/featclues.h"
#include "model/solids/solid.h"

#include <new>

namespace {

// Parents whose ClassType() equals this are addressed by point ids; the clue code passes over them
// and works on the other parents.
constexpr short kCurveClass = 1;

double Distance(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

} // namespace

// Turns a picked point into an id that DIMEN_IdToPt can resolve again after the parent has moved.
// The ids are -1 start, -2 middle of a line, -3 end, -4 centre, 0 and up an index into m_pts, and
// -10 no match. Centre and curve ids are tried first, so a line's end gives -3 even where m_pts
// stores that point too.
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
            // A sweep of 360 or more has no distinct ends, so the start and end ids are withheld
            // and only the centre or a stored point can match. The negated test also counts a NaN
            // sweep as closed.
            closedEllipse = !(e->EndAngle() - e->StartAngle() < 360);
        }
    if (parent->ClassType() == kCurveClass && !closedEllipse)
        if (auto* curve = dynamic_cast<CurveClass*>(parent)) {
            Pt3D foot;
            double t = 0;
            curve->ProjectPoint(0, p, &foot, nullptr, &t);
            if (Distance(foot, p) < 0.001) {
                // The parameter is compared exactly. On a line from (0,0) to (10,0), the point
                // (5,0) with t 0.5 gives -2, while (4,0) matches none of the three and falls
                // through to the stored points.
                if (t == 0.0) return -1;
                if (type == ENT_LINE && t == 0.5) return -2;
                if (t == 1.0) return -3;
            }
        }
    // The tolerance here is half the one used above, and the lowest matching index wins.
    for (int32_t i = 0; parent->m_pts && i < parent->NumDefPts; ++i)
        if (Distance(parent->m_pts[i], p) < 0.0005) return i;
    return -10;
}

// Reverses DIMEN_PtToId. An id that can't be resolved yields the origin, so the result alone
// doesn't tell failure from a real point at (0,0,0).
Pt3D DIMEN_IdToPt(EntData* parent, long id) {
    if (!parent) return Pt3D(0, 0, 0);
    if (id >= 0 && id < parent->NumDefPts && parent->m_pts) return parent->m_pts[id];
    if (parent->ClassType() == kCurveClass || parent->m_flags.type == ENT_POINT) {
        auto* curve = dynamic_cast<CurveClass*>(parent);
        if (!curve) return Pt3D(0, 0, 0);
        switch (id) {
        case -1:
        // The no-match id falls back to the curve's start instead of failing.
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

// Records how edgeId looks now so that UpdateClue can find it later. Returns 0 for a null parent,
// a null clue or an id of 0 or less, and otherwise edgeId itself, even when nothing could be
// recorded. The clue is allocated on first use and stays with the caller's pointer.
long AttachClue(EntData* parent, long edgeId, FeatureClues** clue) {
    if (!parent || edgeId <= 0 || !clue) return 0;
    if (!*clue) *clue = new (std::nothrow) FeatureClues();
    auto* solid = dynamic_cast<SolidClass*>(parent);
    FeatureClueQueries const& q = FEATU_ClueQueries();
    if (!*clue || !solid || !q.edgeProperties || !q.getFaceFromEdge) return edgeId;
    FeatureStruct found;
    long kind = 0, count = 0, face1 = 0, face2 = 0;
    double length = 0;
    // Either lookup failing leaves the clue as it was.
    if (!q.edgeProperties(parent, edgeId, &kind, &found.pointA, &found.pointB, &found.pointC,
                          &found.pointD, &length, &count) ||
        !q.getFaceFromEdge(solid, edgeId, &face1, &face2))
        return edgeId;
    found.geometryKind = int32_t(kind);
    found.count = int32_t(count);
    found.value = length;
    found.neighbourA = int32_t(face1);
    found.neighbourB = int32_t(face2);
    found.id = int32_t(edgeId);
    // Assigns just the FeatureStruct part, so whatever else FeatureClues holds keeps its value.
    static_cast<FeatureStruct&>(**clue) = found;
    return edgeId;
}

// Looks for the edge by its recorded geometry first, then by its two faces, and hands back edgeId
// when both fail. The clue is only read here; AttachClue is what rewrites it.
long UpdateClue(long edgeId, EntData* parent, FeatureClues* clue) {
    if (!parent || !clue || clue->id <= 0) return edgeId;
    FeatureClueQueries const& q = FEATU_ClueQueries();
    if (q.edgeIdFromProperties) {
        long kind = clue->geometryKind;
        // The query takes addresses, so it gets copies and can't alter the stored clue.
        Pt3D a = clue->pointA, b = clue->pointB, ta = clue->pointC, tb = clue->pointD;
        double length = clue->value;
        const long id = q.edgeIdFromProperties(parent, &kind, &a, &b, &ta, &tb, &length);
        if (id > 0) return id;
    }
    // The stored edge still between the same two faces is the same edge.
    auto* solid = dynamic_cast<SolidClass*>(parent);
    long face1 = 0, face2 = 0;
    if (solid && q.getFaceFromEdge && q.getFaceFromEdge(solid, clue->id, &face1, &face2) &&
        face1 == clue->neighbourA && face2 == clue->neighbourB)
        return clue->id;
    return edgeId;
}

long DimenClass::AttachClues() {
    EntData *first = nullptr, *second = nullptr;
    GetDimParents(&first, &second);
    if (first && first->ClassType() != kCurveClass)
        parentEdgeId1 = int32_t(AttachClue(first, parentEdgeId1, &parentClue1));
    if (second && second->ClassType() != kCurveClass)
        parentEdgeId2 = int32_t(AttachClue(second, parentEdgeId2, &parentClue2));
    return 1;
}

// Meant for after a rebuild, with clues that AttachClues recorded before it. An edge id of 0 means
// no edge is tied to that parent and is left alone.
long DimenClass::UpdateClues() {
    EntData *first = nullptr, *second = nullptr;
    GetDimParents(&first, &second);
    if (first && first->ClassType() != kCurveClass && parentEdgeId1 > 0)
        parentEdgeId1 = int32_t(UpdateClue(parentEdgeId1, first, parentClue1));
    if (second && second->ClassType() != kCurveClass && parentEdgeId2 > 0)
        parentEdgeId2 = int32_t(UpdateClue(parentEdgeId2, second, parentClue2));
    return 1;
}
