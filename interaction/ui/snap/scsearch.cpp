// The cursor snap search: per cursor move, the cached points, projections onto curves, input
// points and origins, intersections, guides, the grid and faces, in that order.

#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/scgeom.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curvesubtypes.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/pointlist.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_projectpt.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"

#include <algorithm>
#include <cstring>

using namespace snapgeom;

namespace {

// Turns a cursor position into one snap result, held in cur with the entities it came from.
// CheckCursorSnaps drives the stages: cached points come first, and projections run when those
// give nothing. The stages share cur, the per-kind tables foundKinds and kindPts, and bestDist,
// the squared pixel distance to beat. The first two also leave snapCurve and snapCurve2, so they
// must run before CheckIntersections. Faces are judged last, by depth against whatever has already
// won.
short oldX = -1, oldY = -1;

enum Stage { kHard, kProjected, kFace };

bool IsBody(EntData const* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}
bool Selected(EntData const* e) {
    return e->m_flags.selected != 0;
}
bool HasSelectedParts(EntData const* e) {
    return e->m_numSelectPIds > 0;
}

std::vector<SolidEdgeCurve> const* EdgeCurves(EntData* e) {
    if (e->m_flags.type == ENT_SOLID)
        if (auto* s = dynamic_cast<SolidClass*>(e)) return &s->data.EdgeCurves;
    if (e->m_flags.type == ENT_ASURF)
        if (auto* s = ASURF_Cast(e)) return &s->m_edgeCurves;
    return nullptr;
}

// Squared pixels between the cursor and p as seen in the window, enough to rank distances without
// a root: 3 across and 4 down give 25.
long Dist2(short x, short y, Pt3D const& p) {
    short wx, wy;
    ToWin(p, &wx, &wy);
    const long dx = std::labs(static_cast<long>(wx) - x), dy = std::labs(static_cast<long>(wy) - y);
    return dx * dx + dy * dy;
}

double Depth(Pt3D const& p) {
    if (!curview) return 0;
    return Dot(p - curview->eyePt, curview->viewNorm);
}

bool LayerVisible(EntData const* e) {
    return !layerlist || layerlist->IsVisible(e->m_flags.layerId);
}

} // namespace

// Compares straight-line distances to the eye. A tie answers 1, as does a missing view, so a new
// point at an equal distance replaces the one held.
short CloserToEye(Pt3D const& a, Pt3D const& b) {
    if (!curview) return 1;
    return (a - curview->eyePt).length() <= (b - curview->eyePt).length() ? 1 : 0;
}

// Climbs from a member to its group and on through nested groups, answering 0 at the first one
// hidden, deleted or on an invisible layer. The first non-null link decides, since the loop
// returns on it; with no such link the answer is 1.
short CheckGroupHideFlag(EntData const& e) {
    if (e.m_flags.membership != 2) return 1;
    kvoList groups;
    LINK_GetLinks(groups, const_cast<EntData*>(&e), LINK_DIR_CHILD, LINK_GROUP);
    for (long i = 0; i < groups.Qty(); ++i) {
        auto* g = static_cast<EntData*>(groups.Data(i));
        if (!g) continue;
        if (!g->m_flags.shown || g->m_flags.deleted || !LayerVisible(g)) return 0;
        return CheckGroupHideFlag(*g);
    }
    return 1;
}

// Curves use their own projection, polygons their display points. Other entities give 0 and leave
// out unwritten, so the result must be tested first.
short GetPerp(EntData* e, Pt3D* from, Pt3D* out) {
    if (!e || !from || !out) return 0;
    if (e->ClassType() == ENT_CLASS_CURVE) {
        auto* c = dynamic_cast<CurveClass*>(e);
        if (!c) return 0;
        c->ProjectPoint(0, *from, out, nullptr, nullptr);
        return 1;
    }
    if (e->m_flags.type == ENT_POLY && e->m_dpts && e->m_numDPts > 0) {
        // The projection fills its direction and parameter whether asked or not.
        Pt3D dir;
        double param = 0;
        return GEOMU_ProjectPoint(e->m_dpts, e->m_numDPts, *from, out, &dir, &param);
    }
    return 0;
}

// The region is a square with open borders: at the default radius of 12 an offset of 11 pixels on
// either axis counts and 12 does not.
short SCData::PointInRegion(short x, short y, Pt3D const& p) const {
    short wx, wy;
    ToWin(p, &wx, &wy);
    return std::abs(wx - x) < pickRadius && std::abs(wy - y) < pickRadius ? 1 : 0;
}

// Bodies pass even off the plane, because the search tests their edge curves and cached points one
// by one. With the restriction on and no cp, other entities fail.
short SCData::WorkPlaneOnlyCheck(EntData const* e) const {
    if (!workPlaneOnly || IsBody(e)) return 1;
    return cp && cp->EntInWorkPlane(e) ? 1 : 0;
}

namespace {

// The filters shared by the hard, projected and face stages.
bool Passes(SCData const& sc, EntData* e, short x, short y, Stage stage) {
    switch (sc.entFilter) {
    case 0:
        break;
    case 1:
        if (Selected(e) || HasSelectedParts(e)) return false;
        break;
    case 2:
        // A partly selected entity counts for the cached points, but projections and faces need
        // the whole entity selected.
        if (stage == kHard ? !(Selected(e) || HasSelectedParts(e)) : !Selected(e)) return false;
        break;
    default:
        return false;
    }
    if (stage != kFace && !sc.WorkPlaneOnlyCheck(e)) return false;
    if (!e->m_flags.shown || e->m_flags.deleted) return false;
    if (e->m_flags.membership != 0 && e->m_flags.membership != 2) return false;
    if (!LayerVisible(e)) return false;
    if (!ENTSEL_CheckMask(e, ENTSEL_Filter(), 1) || !AUXVIEW_IsActiveEntity(e)) return false;
    if (!e->CursorSelect(x, y, sc.pickRadius)) return false;
    if (stage != kFace && !CheckGroupHideFlag(*e)) return false;
    return true;
}

// One static vector serves all calls, so a loop over the returned list must not lead to another
// Candidates call, which would change it underneath. The stages therefore finish one walk before
// starting the next.
std::vector<EntData*>& Candidates(short x, short y, short tolerance) {
    static std::vector<EntData*> list;
    SNAPINDEX_Candidates(x, y, tolerance, list);
    return list;
}

} // namespace

void SCData::ClearOldLocations() {
    oldX = oldY = -1;
}

// Looks through the cached points of e and, if one beats what cur holds, stores it and returns its
// kind. A return of 0 leaves cur alone, though bestDist may already have been lowered.
short SCData::CheckPoint(short x, short y, EntData* e, short* foundKinds, Pt3D* kindPts,
                         long* bestDist) {
    SCObjectData* rec = GetSCData(e, 0);
    if (!rec || !rec->cells) return 0;
    bool accepted = false;
    Pt3D best;
    short bestKind = 0;
    for (long at = 0; at < rec->count;) {
        const SCGroup g = SC_Group(rec, at);
        const short kind = g.kind;
        if (kind >= 0 && kind < kSnapKinds && workMask[kind]) {
            for (long i = 0; i < g.n; ++i) {
                Pt3D const& p = g.pts[i];
                if (workPlaneOnly && cp &&
                    std::fabs(Dot(p - cp->CurLoc(), cp->CurNormal())) > 0.0001)
                    continue;
                if (!PointInRegion(x, y, p)) continue;
                const long d2 = Dist2(x, y, p);
                // Two units of slack let points on almost the same pixel compete by depth: with a
                // best of 25, a point at 27 stays in and 28 drops out. Because bestDist takes the
                // minimum, accepting 27 leaves it at 25 and the slack cannot add up.
                if (d2 > *bestDist + 2) continue;
                if (accepted && !CloserToEye(p, best)) continue;
                accepted = true;
                best = p;
                bestKind = kind;
                *bestDist = std::min(*bestDist, d2);
            }
        }
        at = g.next;
    }
    if (!accepted || !CloserToEye(best, cur.point)) return 0;
    cur.point = best;
    cur.kind = bestKind;
    AddWakeUpPoint(best, e);
    foundKinds[bestKind] = bestKind;
    kindPts[bestKind] = best;
    return bestKind;
}

short SCData::FindHardSnaps(short x, short y, Pt3D* kindPts, short* foundKinds, long* bestDist) {
    const Pt3D saved = cur.point;
    // A point this far off loses CloserToEye to those of an ordinary drawing, so the first hit is
    // taken. The saved point returns if nothing hit.
    cur.point.x = -1e9;
    short curves = 0, entities = 0;
    bool found = false;
    for (EntData* e : Candidates(x, y, pickRadius)) {
        if (!Passes(*this, e, x, y, kHard)) continue;
        short t = CheckPoint(x, y, e, foundKinds, kindPts, bestDist);
        if (e->HasBBox()) {
            BBoxExtents& box = e->EditBBox();
            int32_t handle = -1;
            if (t) {
                // Box points may coincide, and the test order settles which handle wins: 0, then
                // 11 to 13, then 1 to 10. If points 4 and 12 share a place, the handle is 12.
                if (Same(cur.point, box.pts[0])) handle = 0;
                for (int k = 11; handle < 0 && k < 14; ++k)
                    if (Same(cur.point, box.pts[k])) handle = k;
                for (int k = 1; handle < 0 && k < 11; ++k)
                    if (Same(cur.point, box.pts[k])) handle = k;
            }
            box.activeHandle = handle;
        }
        long defIndex = -1;
        for (long i = 0; t && e->m_pts && i < e->NumDefPts; ++i)
            if (Same(e->m_pts[i], kindPts[t])) {
                defIndex = i;
                break;
            }
        // An own-data surface (a clipping plane) keeps which of its points was hit, for its drag.
        if (e->m_flags.type == ENT_SURF)
            if (auto* surf = dynamic_cast<SurfClass*>(e)) surf->activeHandle = int32_t(defIndex);
        EntData* curve = e;
        // A body hit on none of its own points is searched edge by edge. A later edge replaces an
        // earlier one, since CheckPoint answers only for a point at least as close to the eye.
        if (IsBody(e) && !t) {
            curve = nullptr;
            if (auto const* list = EdgeCurves(e))
                for (SolidEdgeCurve const& c : *list) {
                    if (!c.curve || !WorkPlaneOnlyCheck(c.curve) ||
                        !c.curve->CursorSelect(x, y, pickRadius))
                        continue;
                    if (short k = CheckPoint(x, y, c.curve, foundKinds, kindPts, bestDist)) {
                        t = k;
                        curve = c.curve;
                    }
                }
            if (!t) continue;
        } else if (!t) {
            continue;
        } else if (IsBody(e)) {
            curve = nullptr;
        }
        found = true;
        if (curve) {
            if (curves == 0) snapCurve = curve;
            if (curves == 1) snapCurve2 = curve;
            ++curves;
        }
        if (entities == 0) snapEntity = e;
        if (entities == 1) prevSnapEntity = e;
        ++entities;
    }
    if (!found) cur.point = saved;
    return found ? 1 : 0;
}

// A body is handled by calling this again for each edge. The result and hit are separate answers:
// hit is set once the curve is near enough, even if the result is 0 because an older point is
// closer to the eye, and callers count either as found.
short SCData::CheckCrvProjection(short x, short y, EntData* e, short* foundKinds, Pt3D* kindPts,
                                 long* bestDist, EntData** hit) {
    if (IsBody(e)) {
        short result = 0;
        if (auto const* list = EdgeCurves(e))
            for (SolidEdgeCurve const& c : *list) {
                if (!c.curve || !WorkPlaneOnlyCheck(c.curve)) continue;
                EntData* h = nullptr;
                if (short k = CheckCrvProjection(x, y, c.curve, foundKinds, kindPts, bestDist, &h);
                    k || h) {
                    result = k;
                    if (h) {
                        *hit = h;
                        // The edge's own call stored the edge as the entity. It is swapped for the
                        // body that owns it, while snapCurve keeps the edge.
                        if (snapEntity == h) snapEntity = e;
                        if (prevSnapEntity == h) prevSnapEntity = e;
                    }
                }
            }
        return result;
    }
    if (e->ClassType() != ENT_CLASS_CURVE) return 0;
    Pt3D proj;
    // Beyond a corner of the display polygon (an arc's midpoint, a circle's quadrant point seen
    // from outside) no segment holds the foot: the curve's own nearest point stands in.
    if (!GEOMU_ViewProjectPoint(e, cur.point, &proj) && !GetPerp(e, &cur.point, &proj)) return 0;
    if (!PointInRegion(x, y, proj)) return 0;
    const long d2 = Dist2(x, y, proj);
    // A curve in the region but too far to win is still noted as the second of the pair, for a
    // crossing with the winner. It does not count as found, since hit stays unset.
    if (d2 > *bestDist + 2) {
        prevSnapEntity = e;
        snapCurve2 = e;
        return 0;
    }
    *bestDist = d2;
    *hit = e;
    foundKinds[SNAP_ONENTITY] = SNAP_ONENTITY;
    auto record = [&] {
        if (snapEntity) prevSnapEntity = snapEntity;
        snapEntity = e;
        if (snapCurve) snapCurve2 = snapCurve;
        snapCurve = e;
    };
    if (!workMask[SNAP_ONENTITY]) {
        record();
        return SNAP_ONENTITY;
    }
    // CheckPrevPoint overwrites the current point, so the old one is kept to be put back if it is
    // closer to the eye. With no kind yet, the new point wins outright.
    const Pt3D oldPoint = cur.point;
    const short oldKind = cur.kind;
    Point2Struct cursor;
    cursor.x = x;
    cursor.y = y;
    cur.kind = CheckPrevPoint(e, proj, cursor);
    if (CloserToEye(cur.point, oldPoint) || oldKind == SNAP_NONE) {
        kindPts[SNAP_ONENTITY] = cur.point;
        record();
        return cur.kind;
    }
    cur.point = oldPoint;
    cur.kind = oldKind;
    return 0;
}

// Picks with a box reaching half the pick radius to each side, 6 pixels at a radius of 12, then
// projects the picked point onto the polygon. The shared pickInfo is reset before each pick.
short SCData::CheckPolygonProjection(short x, short y, EntData* e, short* foundKinds,
                                     Pt3D* kindPts) {
    if (e->m_flags.type != ENT_POLY || !curview) return 0;
    const int half = static_cast<int>(pickRadius * 0.5);
    double box[4];
    double z = 0;
    curview->WinToView(static_cast<short>(x - half), static_cast<short>(y + half), &box[0], &box[1],
                       &z);
    curview->WinToView(static_cast<short>(x + half), static_cast<short>(y - half), &box[2], &box[3],
                       &z);
    InitDefaultInfo(pickInfo.get());
    SelectStruct request = ENTSEL_Filter();
    if (!e->EntSelect(request, box, pickInfo.get())) return 0;
    Pt3D proj;
    if (!GEOMU_ViewProjectPoint(e, pickInfo->pickPoints[0], &proj) || !PointInRegion(x, y, proj))
        return 0;
    foundKinds[SNAP_ONENTITY] = SNAP_ONENTITY;
    if (snapEntity) prevSnapEntity = snapEntity;
    snapEntity = e;
    if (!workMask[SNAP_ONENTITY]) return SNAP_ONENTITY;
    Point2Struct cursor;
    cursor.x = x;
    cursor.y = y;
    cur.kind = CheckPrevPoint(e, proj, cursor);
    kindPts[SNAP_ONENTITY] = cur.point;
    return cur.kind;
}

short SCData::FindProjectedSnaps(short x, short y, Pt3D* kindPts, short* foundKinds,
                                 long* bestDist) {
    bool any = false;
    for (EntData* e : Candidates(x, y, pickRadius)) {
        if (e->m_flags.membership == 2 && LayerVisible(e)) e->m_flags.redrawMark = 1;
        if (!Passes(*this, e, x, y, kProjected)) continue;
        short r = 0;
        EntData* hit = nullptr;
        if (workMask[SNAP_ONENTITY] || workMask[SNAP_INTERSECTION])
            r = CheckCrvProjection(x, y, e, foundKinds, kindPts, bestDist, &hit);
        if (!r && !hit) r = CheckPolygonProjection(x, y, e, foundKinds, kindPts);
        if (r || hit) any = true;
    }
    return any ? 1 : 0;
}

// Decides what a projected point becomes: a perpendicular foot from the previous point, a tangent
// point from it, or the plain nearest point. It writes the point into the global engine, which
// must exist, and leaves storing the returned kind to the caller. On 0 the point is unchanged.
short CheckPrevPoint(EntData* e, Pt3D p, Point2Struct cursor) {
    SCData& sc = *SmartCursor;
    // The tangent switch governs both the foot and the tangent points. The foot is tried first, so
    // it wins where both lie under the cursor.
    if (sc.prevPtValid && sc.workMask[SNAP_TANGENT]) {
        Pt3D foot;
        if (GetPerp(e, &sc.prevPt, &foot) && sc.PointInRegion(cursor.x, cursor.y, foot)) {
            sc.cur.point = foot;
            return SNAP_PERPENDICULAR;
        }
        if (e->ClassType() == ENT_CLASS_CURVE)
            if (auto* c = dynamic_cast<CurveClass*>(e)) {
                Pt3D pts[10];
                short n = 0;
                c->TangentPoints(sc.prevPt, pts, &n);
                for (short i = 0; i < std::min<short>(n, 10); ++i)
                    if (sc.PointInRegion(cursor.x, cursor.y, pts[i])) {
                        sc.cur.point = pts[i];
                        return SNAP_TANGENT;
                    }
            }
    }
    Pt3D nearest;
    if (!GetPerp(e, &p, &nearest)) return 0;
    sc.cur.point = nearest;
    return SNAP_ONENTITY;
}

// An origin beats the input points, and either must be strictly nearer than the best so far; a tie
// leaves the earlier snap in place.
short SCData::CheckInputPts(short x, short y, short* foundKinds, Pt3D* kindPts, long* bestDist) {
    bool origin = false;
    auto tryOrigin = [&](Pt3D const& o) {
        if (!PointInRegion(x, y, o)) return;
        const long d2 = Dist2(x, y, o);
        if (d2 < *bestDist) {
            *bestDist = d2;
            cur.point = o;
            cur.kind = SNAP_ORIGIN;
            origin = true;
        }
    };
    if (prefs && prefs->m_general && prefs->m_general->m_axisShown) tryOrigin(Pt3D(0, 0, 0));
    if (!origin && cp && cp->DisplayCP()) tryOrigin(cp->CurLoc());
    if (origin) {
        kindPts[SNAP_ORIGIN] = cur.point;
        foundKinds[SNAP_ORIGIN] = SNAP_ORIGIN;
        AddWakeUpPoint(cur.point, nullptr);
        return SNAP_ORIGIN;
    }
    for (long i = 0; i < inputCount; ++i) {
        if (!PointInRegion(x, y, inputPts[i])) continue;
        const long d2 = Dist2(x, y, inputPts[i]);
        if (d2 >= *bestDist) continue;
        *bestDist = d2;
        foundKinds[SNAP_INPUTPOINT] = SNAP_INPUTPOINT;
        kindPts[SNAP_INPUTPOINT] = cur.point = inputPts[i];
        cur.kind = SNAP_INPUTPOINT;
        return SNAP_INPUTPOINT;
    }
    return 0;
}

short SCData::CheckIntersections(short x, short y, short* foundKinds, Pt3D* kindPts,
                                 long* bestDist) {
    auto usable = [](EntData* e) {
        if (!e) return false;
        if (e->m_flags.type == ENT_LINE && e->m_flags.subtype == kLineSegments) return false;
        return e->m_flags.type == ENT_POLY || e->ClassType() == ENT_CLASS_CURVE;
    };
    if (!usable(snapCurve) || !usable(snapCurve2)) return 0;
    Pt3D pts[kCurveIsectMax];
    long n = 0;
    CURVE_IntersectObjects(snapCurve, snapCurve2, 0, pts, &n);
    n = std::clamp<long>(n, 0, kCurveIsectMax);
    // An on-entity point is a foot on the curve and usually nearer the cursor than a crossing, so
    // the distance test is waived for it: a foot 2 pixels away (4) still yields to a crossing 5
    // across and 5 down (50).
    const bool onEntity = cur.kind == SNAP_ONENTITY;
    for (long i = 0; i < n; ++i) {
        if (!PointInRegion(x, y, pts[i])) continue;
        const long d2 = Dist2(x, y, pts[i]);
        if (d2 >= *bestDist && !onEntity) continue;
        *bestDist = d2;
        cur.point = pts[i];
        cur.kind = SNAP_INTERSECTION;
        foundKinds[SNAP_INTERSECTION] = SNAP_INTERSECTION;
        kindPts[SNAP_INTERSECTION] = pts[i];
        return SNAP_INTERSECTION;
    }
    return 0;
}

short SCData::CheckFaceProjection(short x, short y, EntData* e) {
    if (!IsBody(e) || !curview) return 0;
    const int half = static_cast<int>(pickRadius * 0.5);
    double ax, ay, az, bx, by, bz;
    curview->WinToView(static_cast<short>(x - half), static_cast<short>(y - half), &ax, &ay, &az);
    curview->WinToView(static_cast<short>(x + half), static_cast<short>(y + half), &bx, &by, &bz);
    const double tol = std::hypot(bx - ax, by - ay);
    const Pt3D dir = ViewDir();
    const double back = (curview->refPt - curview->eyePt).length();
    // Moving the start back by the eye's distance to the reference point lets the line also meet
    // faces that lie in front of the current point.
    const Pt3D start = Along(cur.point, dir, -back);
    Pt3D pts[20];
    Pt3D normal;
    double u = 0, v = 0;
    long id = 0;
    if (!GEI_ProjectPt(e, 1, dir, start, tol, pts, &normal, &u, &v, &id)) return 0;
    faceHit.u = u;
    faceHit.v = v;
    faceHit.faceId = id;
    faceHit.point = pts[0];
    faceHit.normal = normal;
    faceHit.faceFlag = 1;
    if (snapEntity) prevSnapEntity = snapEntity;
    snapEntity = e;
    return SNAP_FACE;
}

namespace {
short FaceWins(SCData& sc);
}

short SCData::FindFaceSnaps(short x, short y, Pt3D*, short*, long*) {
    bool hit = false;
    for (EntData* e : Candidates(x, y, pickRadius)) {
        if (e->m_flags.membership == 2 && LayerVisible(e)) e->m_flags.redrawMark = 1;
        if (!Passes(*this, e, x, y, kFace)) continue;
        if (CheckFaceProjection(x, y, e)) hit = true;
    }
    if (!hit) return 0;
    // With no snap so far the face is taken without a depth test. The cursor position is carried
    // over because the face projection does not fill it in.
    if (cur.kind == SNAP_NONE) {
        const short cx = cur.cursorX, cy = cur.cursorY;
        cur = faceHit;
        cur.cursorX = cx, cur.cursorY = cy;
        return 1;
    }
    return FaceWins(*this) ? 1 : 0;
}

namespace {
// Compares depths with a tolerance of 0.001. A face behind the snap loses, one level with it wins
// and keeps the guides, and one clearly in front also clears them. Against a snap at depth 10, a
// face at 10.002 loses, 9.9995 wins and 9.99 wins without guides.
short FaceWins(SCData& sc) {
    const double diff = Depth(sc.faceHit.point) - Depth(sc.cur.point);
    if (diff >= 0.001) return 0;
    if (diff <= -0.001) sc.align.segCount = 0;
    const short cx = sc.cur.cursorX, cy = sc.cur.cursorY;
    sc.cur = sc.faceHit;
    sc.cur.cursorX = cx, sc.cur.cursorY = cy;
    return 1;
}
} // namespace

void SCData::CheckCursorSnaps(short* x, short* y, short buttons, char key) {
    if (!thelist || !x || !y) return;
    // Both starting values exceed what the pick region allows, at most 242 for a radius of 12 (11
    // squared twice), so the first point inside the region is within reach.
    long bestDist = buttons ? 520000 : 620000;
    if (!buttons && *x == oldX && *y == oldY && key == '~') {
        // Only the mark comes back: what the search found (and a press takes) is as it was.
        if (cur.winX == -1 && drawn.winX == -1 && m_resetMark.winX != -1 &&
            m_resetMark.cursorX == *x && m_resetMark.cursorY == *y &&
            m_resetMark.kind == cur.kind && !m_resetMark.faceFlag) {
            cur.winX = m_resetMark.winX;
            cur.winY = m_resetMark.winY;
            Draw(1);
        }
        m_resetMark.winX = -1;
        return;
    }
    m_resetMark.winX = -1;
    if (*x < 0) *x = static_cast<short>(-*x);
    cur.kind = 0;
    Pt3D m = FromWin(*x, *y);
    if (cp) cp->ModToCon(m, &m);
    cur.point = m;
    cur.cursorX = *x;
    cur.cursorY = *y;
    snapEntity = prevSnapEntity = snapCurve = snapCurve2 = nullptr;
    // With either switch off, callers get the plain cursor position with kind 0, and the last
    // searched position is not updated.
    if (!toolSnapsOn || !userSnapsOn) return;
    // The modeler calls of the search show no progress and take no interrupt.
    struct InterruptOff {
        // This is initialised before the constructor body clears the flag, so it holds the earlier
        // value, which the destructor restores on every way out.
        unsigned char saved = globals ? globals->m_interruptOn : 0;
        InterruptOff() {
            if (globals) globals->m_interruptOn = 0;
        }
        ~InterruptOff() {
            if (globals) globals->m_interruptOn = saved;
        }
    } interruptOff;

    // A zoom or a pan moves only the pixels, which the index does not hold.
    if (globals && globals->m_extentsStale && ENTLIST_UpdateWindowExtents(0))
        SNAPINDEX_Invalidate();
    oldX = *x;
    oldY = *y;
    align.segCount = 0;
    short foundKinds[kSnapKinds] = {};
    Pt3D kindPts[kSnapKinds];

    short found = FindHardSnaps(*x, *y, kindPts, foundKinds, &bestDist);
    if (!found) found = FindProjectedSnaps(*x, *y, kindPts, foundKinds, &bestDist);
    if (found) {
        EntData* c = snapCurve;
        if (!c && snapEntity && snapEntity->ClassType() == ENT_CLASS_CURVE) c = snapEntity;
        Pt3D centre;
        if (c && c->m_flags.type == ENT_CIRCLE) {
            if (auto* circle = dynamic_cast<CircleClass*>(c)) AddCircleWakeUps(circle->Center());
        } else if (c && c->m_flags.type == ENT_LINE &&
                   c->m_flags.subtype == ENT_SUB_LINE_SEGMENTS &&
                   AUXVIEW_EdgeType(c, &centre, nullptr, nullptr, nullptr) == 10) {
            // A drawing view's line of a round model edge wakes up the edge's centre.
            AddCircleWakeUps(centre);
        }
    }
    if (workMask[SNAP_INPUTPOINT]) CheckInputPts(*x, *y, foundKinds, kindPts, &bestDist);
    auto anyFound = [&] {
        for (short k : foundKinds)
            if (k) return true;
        return false;
    };
    short last = 0;
    bool some = anyFound();
    // Guides are tried when the tables are empty. On a plain on-entity snap with intersections on,
    // a crossing comes first and guides second; an endpoint or the like is left alone.
    if (!some) {
        last = CheckAlignments(*x, *y, &bestDist);
    } else if (workMask[SNAP_INTERSECTION] && cur.kind == SNAP_ONENTITY) {
        last = CheckIntersections(*x, *y, foundKinds, kindPts, &bestDist);
        if (!last) last = CheckAlignments(*x, *y, &bestDist);
    }
    const bool anything = some || last;

    if (userMask[SNAP_GRID] && cp) {
        Pt3D g = FromWin(*x, *y);
        cp->ModToCon(g, &g);
        cp->OnGrid(&g.x, &g.y, &g.z);
        const long d2 = Dist2(*x, *y, g);
        // The reach here is a circle, 144 at a radius of 12. A grid point beats nothing, a guide,
        // or a snap that is no nearer: one at 100 loses to a grid point at 81.
        if (d2 <= static_cast<long>(pickRadius) * pickRadius &&
            (!anything || cur.kind == SNAP_ALIGNMENT || bestDist >= d2)) {
            cur.point = g;
            cur.kind = SNAP_GRID;
            align.segCount = 0;
        }
    }

    cur.faceFlag = 0;
    if (workMask[SNAP_FACE]) cur.faceFlag = FindFaceSnaps(*x, *y, kindPts, foundKinds, &bestDist);

    // Removes the offset along the normal: for a plane through the origin with normal (0, 0, 1),
    // (2, 3, 5) becomes (2, 3, 0). It follows the face test, which compares the unprojected
    // depths.
    if (projectToWorkPlane && cur.kind != SNAP_NONE && cur.kind != SNAP_GRID && cp)
        cur.point =
            cur.point - Mul(cp->CurNormal(), Dot(cur.point - cp->CurLoc(), cp->CurNormal()));
    ToWin(cur.point, &cur.winX, &cur.winY);
    Draw(0);
    Draw(1);
    // The kind is set after drawing, so the projection above and both Draw calls still see the
    // kind copied with the face.
    if (cur.faceFlag) cur.kind = SNAP_FACE;
}
