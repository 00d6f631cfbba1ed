// Corner geometry: the corner of two curves and their extension to it, the pieces that survive a
// split, fillet arcs of two and three curves, chamfers and corner trims.
#include "tools/corners/corner.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/curves/circle.h"
#include "model/curves/circleconstruct.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/entities/linkuio.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Dist(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

// Needs n of at least 1: pts[0] is read before the search and stands as the answer if the search
// sets nothing.
Pt3D Nearest(Pt3D const& p, Pt3D* pts, long n) {
    Pt3D out = pts[0];
    V3GetClosestPt(p, pts, n, &out);
    return out;
}

// A flag of 1 (a dropped piece) and a flag of 2 (a curve replaced by its pieces) both count as not
// live.
bool Live(CurveClass const* c) {
    return c && c->m_flags.deleted == 0;
}

// The parameter of p's projection on the piece, snapped onto its ends.
double SnappedParam(CurveClass* piece, Pt3D const& p, double* distance) {
    Pt3D foot;
    double t = 0;
    piece->ProjectPoint(0, p, &foot, nullptr, &t);
    // The tests below treat 0 and 1 as off the piece's inside, so rounding must not leave a foot
    // just within an end. A t of 0.999999995 is 5e-9 short of 1 and becomes exactly 1; 0.9999
    // stays as it is.
    if (t > -1e-8 && t < 1e-8) t = 0;
    if (1 - t > -1e-8 && 1 - t < 1e-8) t = 1;
    if (distance) *distance = Dist(p, foot);
    return t;
}

// The two results of cutting one curve. Either may be null, and a piece may be flagged deleted
// later while its pointer stays here, so Any tells whether the cut gave something and Kept tells
// what is left of it. If both pieces are live, Kept returns b.
struct Pieces {
    CurveClass* a = nullptr;
    CurveClass* b = nullptr;
    bool Any() const { return a || b; }
    CurveClass* Kept() const { return Live(b) ? b : Live(a) ? a : nullptr; }
};

// Splits c at its point nearest to p; the pieces are inserted with c's layer and pen.
Pieces Split(CurveClass* c, Pt3D p) {
    Pieces out;
    Pt3D foot = p;
    // The cut point is moved onto the curve first, since callers pass points that may lie off it,
    // such as the end of an arc built on projected curves.
    c->ProjectPoint(0, p, &foot, nullptr, nullptr);
    kvoList list;
    c->Break(&foot, 1, &list);
    auto piece = [&](long i) { return static_cast<CurveClass*>(list.Data(i)); };
    out.a = piece(0);
    out.b = piece(1);
    for (CurveClass* e : {out.a, out.b}) {
        if (!e) continue;
        // Once inserted, a piece is dropped by its deleted flag. One that could not be inserted is
        // freed here and its pointer cleared, so callers see it as a piece that was never made.
        if (!thelist || !thelist->Insert(e)) {
            delete e;
            if (e == out.a) out.a = nullptr;
            if (e == out.b) out.b = nullptr;
            continue;
        }
        ENTU_CopyLayerFonts(c, e);
    }
    return out;
}

// Pieces already flagged deleted get no undo entry, so this must run after the choice of what to
// keep.
void RecordLive(Pieces const& p) {
    for (CurveClass* e : {p.a, p.b})
        if (Live(e)) e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
}

// The common normal of the curves, or the first one's plane.
Pt3D CommonNormal(CurveClass* c1, CurveClass* c2) {
    kvoList both;
    both.Add(c1);
    both.Add(c2);
    Pt3D n(0, 0, 1);
    if (!GEOMU_NormFromList(&both, &n)) CURVE_GetPlane(c1, &n, nullptr);
    const double len = n.length();
    return len > 0 ? n * 1.0 : Pt3D(0, 0, 1);
}

// Projections of both curves onto c1's plane when either leaves it by more than 0.001.
bool CurvesOutOfPlane(CurveClass* c1, CurveClass* c2, std::unique_ptr<EntData>* p1,
                      std::unique_ptr<EntData>* p2) {
    const Pt3D n = CommonNormal(c1, c2);
    Pt3D o;
    // The plane runs through the start of c1, so a curve parallel to it but shifted along the
    // normal counts as out of plane too.
    c1->CalcOnePoint(0, 0.0, &o, nullptr);
    for (CurveClass* c : {c1, c2})
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p;
            c->CalcOnePoint(0, t, &p, nullptr);
            const double d = Dot(p - o, n);
            if (d > 0.001 || d < -0.001) {
                p1->reset(c1->ProjectCurve(o, n, 0));
                p2->reset(c2->ProjectCurve(o, n, 0));
                return *p1 && *p2;
            }
        }
    return false;
}

} // namespace

CurveClass *gCurve1 = nullptr, *gCurve2 = nullptr, *gSaveCurve1 = nullptr, *gSaveCurve2 = nullptr;
Pt3D gSelPts[2];
Pt3D gDig;

// Lengthens a line or circle in place until it reaches target; other types are left alone.
void ExtendOneCurve(CurveClass* c, Pt3D const& target) {
    if (!c || (c->m_flags.type != ENT_LINE && c->m_flags.type != ENT_CIRCLE)) return;
    double t = 0;
    c->ProjectPoint(1, target, nullptr, nullptr, &t);
    // A parameter within 0 to 1 means the curve already reaches the target, and trimming there
    // would shorten it.
    if (t >= 0 && t <= 1) return;
    Pt3D s, e;
    c->CalcOnePoint(0, 0.0, &s, nullptr);
    c->CalcOnePoint(0, 1.0, &e, nullptr);
    // The end nearer the target is the one to move. For a line from 0 to 10 and a target at 14 the
    // distances are 14 and 4, so the second argument is 2; for a target at -3 they are 3 and 13,
    // and it is 1.
    c->TrimCurve(target, Dist(s, target) > Dist(e, target) ? 2 : 1);
}

// Returns 1 with the corner nearest to near, or 0 if the curves do not meet even when extended.
// The corner pointer may be null when only the extension is wanted.
short ExtendCurves(CurveClass* c1, CurveClass* c2, Pt3D near, Pt3D* corner) {
    if (!c1 || !c2) return 0;
    Pt3D pts[kCurveIsectMax];
    long n = 0;
    // Crossings within the curves as they stand come first, so curves that already meet are not
    // changed, even if an extended crossing would lie closer to near.
    CURVE_IntersectObjects(c1, c2, 0, pts, &n);
    if (n > 0) {
        if (corner) *corner = Nearest(near, pts, n);
        return 1;
    }
    CURVE_IntersectObjects(c1, c2, 1, pts, &n);
    if (n <= 0) return 0;
    const Pt3D x = Nearest(near, pts, n);
    ExtendOneCurve(c1, x);
    ExtendOneCurve(c2, x);
    if (corner) *corner = x;
    return 1;
}

// Keeps the piece the user picked: it survives if the pick projects strictly inside it, otherwise
// it is flagged deleted. The distance returned is from the pick to its foot on the piece, 0 for a
// null piece.
double CheckForCornerDelete(CurveClass* piece, Pt3D const& pick) {
    if (!piece) return 0;
    double d = 0;
    const double t = SnappedParam(piece, pick, &d);
    if (t > 0 && t < 1)
        piece->DrawAllWindows(kDrawNormal);
    else
        piece->m_flags.deleted = 1;
    return d;
}

// The reverse of CheckForCornerDelete: the piece that has the point strictly inside it is the one
// dropped. The point is the middle of the fillet arc, which projects onto the stretch between the
// tangent point and the corner.
double CheckForTrimDelete(CurveClass* piece, Pt3D point) {
    if (!piece) return 0;
    double d = 0;
    const double t = SnappedParam(piece, point, &d);
    if (t > 0 && t < 1)
        piece->m_flags.deleted = 1;
    else
        piece->DrawAllWindows(kDrawNormal);
    return d;
}

// Drops the piece nearer the corner. With a line from 0 to 10 cut at 8 and the corner at 10, the
// piece 0 to 8 is 2 away and the piece 8 to 10 is 0 away, so the latter goes. On a tie pb goes.
// With one piece missing nothing is dropped.
void CheckForCornerTrim(CurveClass* pa, CurveClass* pb, Pt3D const& corner) {
    if (!pa || !pb) return;
    double da = 0, db = 0;
    SnappedParam(pa, corner, &da);
    SnappedParam(pb, corner, &db);
    CurveClass* gone = db > da ? pa : pb;
    CurveClass* stays = gone == pa ? pb : pa;
    gone->m_flags.deleted = 1;
    stays->DrawAllWindows(kDrawNormal);
}

namespace {

// A projection of the kept piece onto a surface gets a sister for the new corner curve: the
// curve its first parent, the surface its second; both projections are made again.
void ProjectCornerCurve(CurveClass* k, CurveClass* corner, CurveClass* keep1, CurveClass* keep2) {
    EntData* projection = nullptr;
    EntData* surface = nullptr;
    if (!k->m_links || !LINK_GetCLink(k->m_links, LINK_ISECT_CRVSURFPROJ, 1, &projection) ||
        !projection || !LINK_GetPLink(projection->m_links, LINK_ISECT_CRVSURFPROJ, 2, &surface) ||
        !surface)
        return;
    auto* sister = new ASurfClass();
    sister->m_flags.SetSubType(projection->m_flags.subtype);
    sister->m_flags.membership = 1;
    if (projection->m_pts && projection->NumDefPts > 0)
        sister->AssignPts(projection->m_pts, projection->NumDefPts);
    // The way it projects (its method and face) comes along with its direction.
    if (auto* from = ASURF_Cast(projection)) {
        sister->m_intB = from->m_intB;
        std::copy(std::begin(from->m_constructDoubles), std::end(from->m_constructDoubles),
                  std::begin(sister->m_constructDoubles));
    }
    // The order of these two links matters: the lookup above finds the surface as parent 2, so the
    // corner curve has to be linked first.
    LINK_AddPCLink(corner, sister, LINK_ISECT_CRVSURFPROJ, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(surface, sister, LINK_ISECT_CRVSURFPROJ, 0, LINK_CLASS_NORMAL);
    if (thelist) thelist->Insert(sister);
    sister->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    sister->Regen();
    for (CurveClass* piece : {keep1, keep2}) {
        EntData* own = nullptr;
        if (piece && LINK_GetCLink(piece->m_links, LINK_ISECT_CRVSURFPROJ, 1, &own) && own)
            own->Regen();
    }
}

// What the last operation left for CORNER_FollowCorner: whether links moved to pieces, and the
// hatches bounded by both trimmed curves, whose boundary the new corner curve closes.
struct Followers {
    bool relinked = false;
    std::vector<EntData*> hatches;
};
// One shared record, filled by AdjustAssociativity and emptied by CORNER_FollowCorner. Until that
// second call the relinked flag stays set across operations.
Followers& Pending() {
    static Followers pending;
    return pending;
}

std::vector<EntData*> HatchesOfBoth(CurveClass* keep1, CurveClass* keep2) {
    std::vector<EntData*> out;
    if (!keep1 || !keep2) return out;
    kvoList hatches;
    // Starts from the hatches of keep1 and retains those that also have keep2 as parent. A hatch
    // bounded by just one of the two has no gap at this corner for the new curve to close.
    LINK_GetLinks(hatches, keep1, LINK_DIR_CHILD, LINK_HATCH);
    for (long i = 0; i < hatches.Qty(); ++i)
        if (auto* hatch = static_cast<EntData*>(hatches.Data(i));
            hatch && LINK_GetLinkFromParent(keep2, hatch, LINK_HATCH))
            out.push_back(hatch);
    return out;
}

} // namespace

// Moves the links of each curve to its kept piece, then prepares what the corner curve needs. A
// curve without a kept piece keeps its links. Returns 1 only if there is a corner curve and at
// least one kept piece; a plain corner trim passes no arc, so its links move but the result is 0.
short AdjustAssociativity(CurveClass* c1, CurveClass* c2, CurveClass* arc, CurveClass* keep1,
                          CurveClass* keep2) {
    Followers& pending = Pending();
    for (auto [c, keep] : {std::pair{c1, keep1}, std::pair{c2, keep2}})
        if (c && keep && c->m_links) {
            // Saved before the move, while the links are still on the curve.
            if (undo) undo->SaveReplaceLinks(c, keep);
            LINK_ReplaceLinks(c, keep);
            pending.relinked = true;
        }
    if (!keep1 && !keep2) return 0;
    if (!arc) return 0;
    ProjectCornerCurve(keep1 ? keep1 : keep2, arc, keep1, keep2);
    // Looked up after the links have moved, because only then are the hatches children of the kept
    // pieces.
    pending.hatches = HatchesOfBoth(keep1, keep2);
    return 1;
}

void CORNER_FollowCorner(CurveClass* made) {
    // Taking the record out and leaving an empty one keeps these hatches from being linked again
    // by a later operation. With made null the hatches are skipped, but dependants that moved to
    // pieces are still regenerated.
    Followers pending = std::exchange(Pending(), Followers());
    // Linked once the new curve is recorded, so that undo takes the link away before the curve:
    // a hatch is no dependant of a curve going away.
    bool recorded = false;
    for (EntData* hatch : pending.hatches) {
        if (!made || made->m_flags.deleted || LINK_GetLinkFromParent(made, hatch, LINK_HATCH))
            continue;
        // Straight to the undo list: a hatch's own Undo records no links.
        if (undo && !recorded) undo->SaveLinks(made);
        recorded = true;
        if (undo) undo->SaveLinks(hatch);
        LINK_AddPCLink(made, hatch, LINK_HATCH, 0, LINK_CLASS_NORMAL);
        LINK_SetRegenDue(1, hatch);
    }
    // What followed the curves to their pieces (a dimension, a hatch) is brought up to date at
    // once, as undo and redo of the operation do.
    if (pending.relinked || recorded) LINKUIO_RegenAll(0);
}

// Extends both curves to a common corner, cuts them there and keeps the side each pick lies on.
// Returns 0, with nothing cut, if there is no corner.
short CornerTrim(CurveClass* c1, CurveClass* c2, Pt3D near, Pt3D picks[2]) {
    Pt3D corner;
    if (!ExtendCurves(c1, c2, near, &corner)) return 0;
    Pieces p[2] = {Split(c1, corner), Split(c2, corner)};
    CurveClass* curves[2] = {c1, c2};
    for (int i = 0; i < 2; ++i) {
        if (p[i].Any()) {
            curves[i]->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
            curves[i]->m_flags.deleted = 2;
            // For a line from 0 to 10 with the corner at 6 and the pick at 2, the piece 0 to 6 has
            // the pick at t = 0.33 and stays; on the piece 6 to 10 the pick does not fall inside,
            // so that one is flagged deleted.
            CheckForCornerDelete(p[i].a, picks[i]);
            CheckForCornerDelete(p[i].b, picks[i]);
        } else {
            curves[i]->DrawAllWindows(kDrawNormal);
        }
    }
    // The pieces are recorded before the links move to them: undo runs backwards, so the links
    // are back on the curves before the pieces go, and the dependants stay.
    RecordLive(p[0]);
    RecordLive(p[1]);
    CurveClass* keep1 = p[0].Kept();
    CurveClass* keep2 = p[1].Kept();
    if (keep1 && keep2) AdjustAssociativity(c1, c2, nullptr, keep1, keep2);
    return 1;
}

// Lays the chamfer line between a point on each curve, both at the given length from the corner; a
// nonzero angle then moves the second point. Only trim 3 cuts the curves. The line is returned
// without being inserted or recorded here, which leaves that to the caller.
LineClass* ChamferCurves(CurveClass* c1, CurveClass* c2, double length, double angleDegrees,
                         Pt3D near, short trim) {
    if (!ExtendCurves(c1, c2, near, nullptr)) return nullptr;
    Pt3D pts[kCurveIsectMax];
    long n = 0;
    CURVE_IntersectObjects(c1, c2, 1, pts, &n);
    if (n <= 0) return nullptr;
    const Pt3D x = Nearest(near, pts, n);
    CurveClass* curves[2] = {c1, c2};
    Pt3D a[2];
    double u[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        double tX = 0, tN = 0;
        curves[i]->ProjectPoint(0, x, nullptr, nullptr, &tX);
        curves[i]->ProjectPoint(0, near, nullptr, nullptr, &tN);
        const double l = curves[i]->GetCurveLength(0, tX);
        curves[i]->CalcPointAtLength(tX > tN ? l - length : l + length, &a[i], nullptr, &u[i]);
    }
    if (angleDegrees != 0) {
        // Normal to the plane of the corner and both chamfer points. The direction from a[0] to
        // the corner is turned about it by 90 minus the angle, so 30 turns it by 60, and the
        // extended crossing with c2 gives the new second point. Without a crossing the
        // equal-length point stays.
        const Pt3D axis = (x - a[0]) ^ (a[1] - a[0]);
        Matrix4 m;
        MAT_RotateArbAxis(a[0], axis, 90 - angleDegrees, &m);
        LineClass ray(a[0], x * m);
        // The full room: a polyline curve may cross many times.
        Pt3D hits[kCurveIsectMax];
        long count = 0;
        CURVE_IntersectObjects(&ray, c2, 1, hits, &count);
        if (count > 0) {
            a[1] = hits[0];
            // The parameter must follow the moved point, since the cut below uses both.
            c2->ProjectPoint(0, a[1], nullptr, nullptr, &u[1]);
        }
    }
    auto* line = new LineClass(a[0], a[1]);
    ENTU_CopyLayerFonts(c1, line);
    line->DrawAllWindows(kDrawNormal);
    if (trim == 3) {
        Pieces p[2];
        for (int i = 0; i < 2; ++i) {
            // EntBreak hands its pieces back through the global EntList. Clearing it first keeps
            // the pieces of the first curve from being taken for those of the second.
            EntList[0] = EntList[1] = nullptr;
            curves[i]->EntBreak(1, u[i], a[i]);
            p[i].a = static_cast<CurveClass*>(EntList[0]);
            p[i].b = static_cast<CurveClass*>(EntList[1]);
        }
        for (CurveClass* c : curves) {
            c->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            c->DrawAllWindows(kDrawErase);
            c->m_flags.deleted = 2;
        }
        for (Pieces const& each : p) {
            CheckForCornerTrim(each.a, each.b, x);
            RecordLive(each);
        }
        // What depended on the curves follows their kept pieces, as in a fillet, and the
        // chamfer line joins them where they were cut.
        AdjustAssociativity(c1, c2, line, p[0].Kept(), p[1].Kept());
    }
    return line;
}

// Tries the construction guided by the picks first, then a circle tangent to both curves near the
// given point. The user is alerted only when both fail, and the result is then null.
CurveClass* CreateFilletArc(CurveClass* c1, CurveClass* c2, Pt3D near, double radius,
                            Pt3D picks[2]) {
    CurveClass* arc = nullptr;
    if (GEI_FilletCurve(c1, c2, radius, picks[0], picks[1], &arc) && arc) return arc;
    EntData* two[2] = {c1, c2};
    if (CircleClass* c = CIRCLE_2Tangents(radius, two, near, 1)) return c;
    SYS_AlertDialog(1, SS_Text(kStr608_NoFilletArcOf).c_str(), SS_Text(kStr609_Fillet).c_str());
    return nullptr;
}

// A null result does not always mean failure: a zero radius or trim 4 makes a sharp corner and has
// no arc to return. Trim 1 gives the arc and leaves the curves alone; other values cut them at the
// arc's ends. The arc is not inserted here.
CurveClass* Fillet2Curves(CurveClass* c1, CurveClass* c2, double radius, Pt3D near, Pt3D picks[2],
                          short trim) {
    if (!c1 || !c2) return nullptr;
    if (radius == 0 || trim == 4) {
        c1->DrawAllWindows(kDrawErase);
        c2->DrawAllWindows(kDrawErase);
        CornerTrim(c1, c2, near, picks);
        return nullptr;
    }
    std::unique_ptr<EntData> p1, p2;
    const bool projected = CurvesOutOfPlane(c1, c2, &p1, &p2);
    CurveClass* arc = projected
                          ? CreateFilletArc(static_cast<CurveClass*>(p1.get()),
                                            static_cast<CurveClass*>(p2.get()), near, radius, picks)
                          : CreateFilletArc(c1, c2, near, radius, picks);
    if (!arc) return nullptr;
    if (trim == 1) {
        arc->DrawAllWindows(kDrawNormal);
        return arc;
    }
    c1->DrawAllWindows(kDrawErase);
    c2->DrawAllWindows(kDrawErase);
    // The tangent points may lie beyond the present ends of the curves, so they are extended
    // before being cut.
    ExtendCurves(c1, c2, near, nullptr);
    Pt3D m, a, ta, b, tb;
    arc->CalcOnePoint(0, 0.5, &m, nullptr);
    arc->CalcOnePoint(0, 0.0, &a, &ta);
    arc->CalcOnePoint(0, 1.0, &b, &tb);
    // The start of the arc is taken as the cut on c1 and its end as the cut on c2.
    Pt3D t1 = a, t2 = b;
    if (projected) {
        Pt3D hits[10];
        short count = -10;
        // An arc built on projections does not touch the real curves. The plane through its end,
        // with the tangent there as normal, is met with the real curve, and the hit nearest that
        // end becomes the cut. Without a hit the arc's own end is used, and Split moves it onto
        // the curve.
        if (ta.length() > 0 && CURVE_PlnIntersection(c1, a, ta * 1.0, hits, &count) && count > 0) {
            t1 = Nearest(a, hits, count);
            count = -10;
            if (tb.length() > 0 && CURVE_PlnIntersection(c2, b, tb * 1.0, hits, &count) &&
                count > 0)
                t2 = Nearest(b, hits, count);
        }
    }
    CurveClass* keep[2] = {nullptr, nullptr};
    CurveClass* curves[2] = {c1, c2};
    const Pt3D at[2] = {t1, t2};
    for (int i = 0; i < 2; ++i) {
        Pieces p = Split(curves[i], at[i]);
        if (!p.Any()) continue;
        curves[i]->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        curves[i]->m_flags.deleted = 2;
        const double da = CheckForTrimDelete(p.a, m), db = CheckForTrimDelete(p.b, m);
        // If the arc's middle falls inside neither piece, both are still live here, so the nearer
        // one goes: distances of 2 for a and 5 for b drop a. Otherwise the stretch under the
        // fillet would remain.
        if (da > 0 && db > 0 && Live(p.a) && Live(p.b)) (db > da ? p.a : p.b)->m_flags.deleted = 1;
        keep[i] = p.Kept();
    }
    // Recorded before the links move, so that undo gives the links back before the pieces go.
    for (CurveClass* k : keep)
        if (k) k->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    AdjustAssociativity(c1, c2, arc, keep[0], keep[1]);
    arc->DrawAllWindows(kDrawNormal);
    return arc;
}

// Builds the arc tangent to three curves and, unless trimming is switched off, cuts the outer two
// back to it. Unlike the two-curve fillet, it opens its own undo list and inserts and records the
// arc itself. Null means no tangent circle, a failed arc or a failed insertion.
CircleClass* FILLET_3Curves(CurveClass* curves[3], Pt3D picks[3]) {
    EntData* ents[3] = {curves[0], curves[1], curves[2]};
    Pt3D centre, s[3];
    Pt3D pts[3] = {picks[0], picks[1], picks[2]};
    if (!GEOMU_FindTangentCircle(ents, pts, &centre, s)) return nullptr;
    // The arc from the first through the second to the third tangent point.
    auto* arc = new CircleClass();
    arc->m_flags.SetSubType(4);
    arc->AssignPts(s, 3);
    if (!arc->Regen()) {
        delete arc;
        return nullptr;
    }
    ENTU_CopyLayerFonts(curves[0], arc);
    // Opened only once the arc is known to exist, so the early returns above leave no open list
    // behind.
    if (undo) undo->InitList(SS_Text(kStr629_Fillet3Curves).c_str(), 1);
    if (!STORE_Families().corners.noTrim) {
        for (int i = 0; i < 3; ++i)
            curves[i]->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        int middle = -1;
        for (int i = 0; i < 3; ++i) {
            Pt3D foot;
            curves[i]->ProjectPoint(0, s[1], &foot, nullptr, nullptr);
            // The curve touched at the arc's middle point is not split. It is flagged deleted with
            // the others and gets no piece back, so the arc takes its place. If several curves
            // pass within 1e-4 of that point, the last one counts.
            if (Dist(foot, s[1]) < 1e-4) middle = i;
        }
        for (int i = 0; i < 3; ++i) {
            curves[i]->DrawAllWindows(kDrawErase);
            curves[i]->m_flags.deleted = 2;
        }
        for (int i = 0; i < 3; ++i) {
            if (i == middle) continue;
            kvoList list;
            // Break is given a copy, so s[i] stays as computed for the side test below.
            Pt3D at = s[i];
            curves[i]->Break(&at, 1, &list);
            auto* a = static_cast<CurveClass*>(list.Data(0));
            auto* b = static_cast<CurveClass*>(list.Data(1));
            CurveClass* stays = a;
            if (a && b) {
                Pt3D foot, ta;
                a->ProjectPoint(0, s[i], &foot, &ta, nullptr);
                Pt3D d = s[1] - s[i];
                if (ta.length() > 0) ta = ta * 1.0;
                if (d.length() > 0) d = d * 1.0;
                const double la = a->GetCurveLength(0, 1), lb = b->GetCurveLength(0, 1);
                const Pt3D step = ta * (0.1 * (la < lb ? la : lb));
                // A probe point is set a little way from the cut towards the arc's middle point,
                // scaled by a tenth of the shorter piece so that it does not run past it: 0.4 for
                // pieces of 4 and 6. The sign of the dot product picks the direction along the
                // tangent.
                const Pt3D q = Dot(ta, d) > 0 ? s[i] + step : s[i] - step;
                Pt3D fa, fb;
                a->ProjectPoint(0, q, &fa, nullptr, nullptr);
                b->ProjectPoint(0, q, &fb, nullptr, nullptr);
                // The piece farther from the probe lies away from the arc and stays. The other was
                // never inserted or recorded, so it is simply freed.
                stays = Dist(q, fb) > Dist(q, fa) ? b : a;
                delete (stays == a ? b : a);
            }
            if (!stays) {
                // No piece: the curve keeps its shape, as in a fillet of two curves.
                curves[i]->m_flags.deleted = 0;
                curves[i]->DrawAllWindows(kDrawNormal);
                continue;
            }
            if (!thelist || !thelist->Insert(stays)) {
                delete stays;
                continue;
            }
            ENTU_CopyLayerFonts(curves[i], stays);
            stays->DrawAllWindows(kDrawNormal);
            stays->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
    }
    if (thelist && thelist->Insert(arc)) {
        arc->DrawAllWindows(kDrawNormal);
        arc->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    } else {
        delete arc;
        arc = nullptr;
    }
    if (undo) undo->CloseList();
    return arc;
}
