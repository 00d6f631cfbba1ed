// Every entity's snap-point cache: groups of points tagged by snap kind, rebuilt by the entity's
// regeneration so that the per-move search only reads prepared points.

#include "foundation/base/kvolist.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/ellipse.h"
#include "model/dimensions/ndimcentre.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/views/light.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The shared point work buffer (the application's when there is one).
struct WorkBuffer {
    Pt3D* pts;
    long capacity;
};
// The storage is shared by all callers, so its contents last only until the next one fills it.
// AddLine therefore appends its midpoints before AppendPercent writes over them.
WorkBuffer Buffer() {
    static Pt3D own[4000];
    if (globals && globals->m_ptBuf && globals->m_ptBufSize > 0)
        return {globals->m_ptBuf, globals->m_ptBufSize};
    return {own, 4000};
}

bool ShowsPoints(EntData const* e) {
    return (e->m_flags.displayBits & ENT_SHOW_POINTS) != 0;
}
bool HasDefPts(EntData* e) {
    return e->m_pts && e->NumDefPts > 0;
}

// Callers pass stack arrays and the shared work buffer, so pts is good only for the length of the
// call. A negative count is dropped here, while zero still goes through.
void Append(SCObjectData* rec, short kind, Pt3D const* pts, long n) {
    if (!rec || n < 0) return;
    SCData::GetSCPoints(rec, kind, const_cast<Pt3D*>(pts), &n);
}
// Defining points first..first+n-1 (bounded by the count): the entity's own, not a copy.
void AppendDef(SCObjectData* rec, EntData* e, short kind, long first, long n) {
    if (!rec || !HasDefPts(e) || first < 0) return;
    // The count is cut to what lies beyond first, then raised to zero. A fit spline with one point
    // asks for first 1 and n -1: the smaller of -1 and 0 is -1, which becomes 0.
    n = std::min<long>(n, e->NumDefPts - first);
    if (n < 0) n = 0;
    // Indices can stand in for points only when the record belongs to the entity whose array they
    // index; another owner's record is handed the points themselves.
    if (rec->owner == e)
        SC_CacheDefPoints(rec, kind, first, n);
    else
        Append(rec, kind, e->m_pts + first, n);
}
void AppendAllDef(SCObjectData* rec, EntData* e, short kind, long limit = 1L << 30) {
    if (!HasDefPts(e)) return;
    AppendDef(rec, e, kind, 0, std::min<long>(e->NumDefPts, limit));
}
// Midpoints of consecutive points.
void AppendMidpoints(SCObjectData* rec, Pt3D const* pts, long n, short kind) {
    WorkBuffer buf = Buffer();
    long m = 0;
    // n points give n - 1 midpoints. No side is added from the last point back to the first, so a
    // closed outline must repeat its first point.
    for (long i = 0; i + 1 < n && m < buf.capacity; ++i)
        buf.pts[m++] = Pt3D((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2,
                            (pts[i].z + pts[i + 1].z) / 2);
    Append(rec, kind, buf.pts, m);
}
void AppendPercent(SCObjectData* rec, EntData* e) {
    if (SmartCursor) AddOnPercent(rec, e, SmartCursor->percentStep);
}

void AddPolygon(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (!rec) return;
    // The outline comes from the display points, not the defining ones. The bound of 74 is the
    // size of the local array below.
    const long n = e->m_numDPts;
    if (n < 1 || n > 74 || !e->m_dpts) return;
    Pt3D dpts[74];
    for (long i = 0; i < n; ++i)
        dpts[i] = Pt3D(e->m_dpts[i]);
    AppendMidpoints(rec, dpts, n, SNAP_MIDPOINT);
    Append(rec, SNAP_ENDPOINT, dpts, n);
    if (e->m_flags.subtype != 5) AppendAllDef(rec, e, SNAP_ENDPOINT);
}

void AddLine(EntData* e) {
    if (!HasDefPts(e)) {
        // The record is fetched only for its reset: a line that has lost its points must not keep
        // the old ones.
        SCData::GetSCData(e, 1);
        return;
    }
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (!rec) return;
    const unsigned char sub = e->m_flags.subtype;
    // A drawing view's line of a round model edge offers that edge's centre and its ends.
    Pt3D centre;
    if (sub == 2 && AUXVIEW_EdgeType(e, &centre, nullptr, nullptr, nullptr) == 10) {
        Append(rec, SNAP_CENTER, &centre, 1);
        AppendAllDef(rec, e, SNAP_ENDPOINT);
        return;
    }
    // Subtype 2 goes without midpoints but keeps percent points and ends, 3 offers only its
    // defining points as ends, and 6 only the first of them. Other subtypes get all three kinds.
    if (sub != 2 && sub != 3 && sub != 6)
        AppendMidpoints(rec, e->m_pts, e->NumDefPts, SNAP_MIDPOINT);
    if (sub != 3 && sub != 6) AppendPercent(rec, e);
    if (sub == 6)
        AppendDef(rec, e, SNAP_ENDPOINT, 0, 1);
    else
        AppendAllDef(rec, e, SNAP_ENDPOINT);
}

void AddCircle(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* c = dynamic_cast<CircleClass*>(e);
    if (!rec || !c || !HasDefPts(e)) return;
    const Pt3D centre = c->Center();
    Append(rec, SNAP_CENTER, &centre, 1);
    // A full circle has no ends to offer. The tolerance lets a sweep that misses 360 by rounding
    // count as full, while a 90 degree arc gets its points at parameters 0 and 1.
    if (std::fabs(c->Angle() - 360.0) > 1e-9) {
        Pt3D ends[2] = {c->CalcOnePoint(0.0), c->CalcOnePoint(1.0)};
        Append(rec, SNAP_ENDPOINT, ends, 2);
    }
    Pt3D quads[4];
    short nq = 0;
    c->GetQuadrants(quads, &nq);
    Append(rec, SNAP_QUADRANT, quads, std::clamp<short>(nq, 0, 4));
    AppendPercent(rec, e);
    // The subtype decides which defining points are offered: the second alone for 2, 8 and 10, the
    // first three for 3, the first two for 7. AppendDef shortens the run if there are fewer.
    switch (e->m_flags.subtype) {
    case 2:
    case 8:
    case 10:
        AppendDef(rec, e, SNAP_DEFPOINT, 1, 1);
        break;
    case 3:
        AppendDef(rec, e, SNAP_DEFPOINT, 0, 3);
        break;
    case 7:
        AppendDef(rec, e, SNAP_DEFPOINT, 0, 2);
        break;
    default:
        break;
    }
}

void AddConic(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* c = dynamic_cast<CurveClass*>(e);
    if (!rec || !c || !HasDefPts(e)) return;
    if (ShowsPoints(e)) {
        AppendAllDef(rec, e, SNAP_ENDPOINT);
    } else {
        Pt3D ends[2] = {c->CalcOnePoint(0.0), c->CalcOnePoint(1.0)};
        Append(rec, SNAP_ENDPOINT, ends, 2);
    }
    AppendPercent(rec, e);
}

void AddFitSpline(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (!rec || !HasDefPts(e)) return;
    const long n = e->NumDefPts;
    // With five points, 0 and 4 become ends and the three from index 1 defining points, so none is
    // filed under both kinds.
    Pt3D ends[2] = {e->m_pts[0], e->m_pts[n - 1]};
    Append(rec, SNAP_ENDPOINT, ends, 2);
    AppendDef(rec, e, SNAP_DEFPOINT, 1, n - 2);
    AppendPercent(rec, e);
}

void AddEllipse(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* el = dynamic_cast<EllipseClass*>(e);
    if (!rec || !el || !HasDefPts(e)) return;
    const Pt3D centre = el->Center();
    Append(rec, SNAP_CENTER, &centre, 1);
    // The absolute difference covers an end angle below the start: 270 to 90 gives 180, so both
    // ends are offered.
    if (std::fabs(el->EndAngle() - el->StartAngle()) < 360.0) {
        Pt3D ends[2] = {el->CalcOnePoint(0.0), el->CalcOnePoint(1.0)};
        Append(rec, SNAP_ENDPOINT, ends, 2);
    }
    Pt3D quads[4];
    short nq = 0;
    el->GetQuadrants(quads, &nq);
    Append(rec, SNAP_DEFPOINT, quads, std::clamp<short>(nq, 0, 4));
    AppendPercent(rec, e);
    if (ShowsPoints(e)) AppendAllDef(rec, e, SNAP_DEFPOINT);
}

void AddModelerCurve(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* c = dynamic_cast<CurveClass*>(e);
    if (!rec || !c) return;
    const unsigned char sub = e->m_flags.subtype;
    // Subtype 2 holds back its last two defining points while points are hidden: of 6, the first 4
    // are offered. With none the count is -2, but AppendDef returns before using it.
    if (sub == 2) {
        const long n = HasDefPts(e) ? e->NumDefPts : 0;
        AppendDef(rec, e, SNAP_DEFPOINT, 0, ShowsPoints(e) ? n : n - 2);
    } else if (sub == 20 && ShowsPoints(e)) {
        AppendAllDef(rec, e, SNAP_DEFPOINT);
    } else {
        Pt3D ends[2] = {c->CalcOnePoint(0.0), c->CalcOnePoint(1.0)};
        Append(rec, SNAP_ENDPOINT, ends, 2);
    }
    AppendPercent(rec, e);
}

// B-spline subtypes other than 1, 3 and 4 offer nothing: the cache is emptied all the same, so
// an edited curve never snaps where it used to be.
void AddBSpline(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    // With the minimum of four, subtype 1 has its second end at index 1 and an empty middle run,
    // so the index arithmetic below never goes negative.
    if (!rec || !HasDefPts(e) || e->NumDefPts < 4) return;
    const long n = e->NumDefPts;
    Pt3D* p = e->m_pts;
    switch (e->m_flags.subtype) {
    // The last two points lie outside the run: with 7 points, 0 and 4 are the ends, 1 to 3 lie
    // between, and 6 and 5 are offered only while points are shown.
    case 1: {
        Pt3D ends[2] = {p[0], p[n - 3]};
        Append(rec, SNAP_ENDPOINT, ends, 2);
        AppendDef(rec, e, SNAP_DEFPOINT, 1, n - 4);
        if (ShowsPoints(e)) {
            Pt3D last[2] = {p[n - 1], p[n - 2]};
            Append(rec, SNAP_DEFPOINT, last, 2);
        }
        break;
    }
    case 3: {
        Pt3D ends[2] = {p[0], p[n - 1]};
        Append(rec, SNAP_ENDPOINT, ends, 2);
        if (ShowsPoints(e)) AppendDef(rec, e, SNAP_DEFPOINT, 1, n - 2);
        break;
    }
    // The array is taken in halves: with 8 points, 0 to 3 are ends and 4 to 7 defining points, the
    // latter only while points are shown.
    case 4:
        AppendDef(rec, e, SNAP_ENDPOINT, 0, n / 2);
        if (ShowsPoints(e)) AppendDef(rec, e, SNAP_DEFPOINT, n / 2, n / 2);
        break;
    default:
        return;
    }
    AppendPercent(rec, e);
}

// Each edge curve has a cache of its own, so refreshing the owner goes back through UpdateEntity
// for each curve that is not null.
void AddEdgeCurves(std::vector<SolidEdgeCurve> const& curves) {
    for (SolidEdgeCurve const& c : curves)
        if (c.curve && SmartCursor) SmartCursor->UpdateEntity(c.curve);
}

// The edge curves are refreshed even if the solid gets no record, and only a primitive offers its
// own defining points. The result becomes the flag FillCache hands to UpdateBBoxSCData.
short AddSolid(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* s = dynamic_cast<SolidClass*>(e);
    if (s) AddEdgeCurves(s->data.EdgeCurves);
    if (s && s->IsPrimitive() && HasDefPts(e) && rec) AppendAllDef(rec, e, SNAP_DEFPOINT);
    return 1;
}

void AddSurface(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (auto* s = ASURF_Cast(e)) AddEdgeCurves(s->m_edgeCurves);
    if (rec && ShowsPoints(e) && HasDefPts(e)) AppendAllDef(rec, e, SNAP_DEFPOINT, 3999);
}

// A group whose points are hidden, or that carries a box, keeps no points of its own; its cache
// is emptied first so that nothing from before an edit survives.
short AddGroup(EntData* e) {
    kvoList linked;
    // Members are refreshed before the group tests its own display state, so a group that hides
    // its points or has a box does not leave theirs stale.
    LINK_GetLinks(linked, e, LINK_DIR_PARENT, LINK_GROUP);
    for (long i = 0; i < linked.Qty(); ++i)
        group_UpdateChild(static_cast<EntData*>(linked.Data(i)), nullptr);
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (!ShowsPoints(e) || e->HasBBox() || !rec) return 0;
    AppendAllDef(rec, e, SNAP_DEFPOINT);
    return 1;
}

void AddMesh(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* m = dynamic_cast<MeshClass*>(e);
    if (!rec || !m || m->m_vertices.empty()) return;
    WorkBuffer buf = Buffer();
    // A mesh of 5000 vertices with the 4000-point buffer offers its first 3999; a smaller
    // application buffer lowers the limit further.
    const long n = std::min<long>({static_cast<long>(m->m_vertices.size()), 3999, buf.capacity});
    for (long i = 0; i < n; ++i)
        buf.pts[i] = Pt3D(m->m_vertices[i]);
    Append(rec, SNAP_DEFPOINT, buf.pts, n);
}

// A text's box: the midpoints of its sides and its four corners.
void AddText(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    auto* t = dynamic_cast<TextClass*>(e);
    if (!rec || !t || !HasDefPts(e)) return;
    // The fifth entry closes the outline, so AppendMidpoints yields four sides. Only the first
    // four are filed as corners, which keeps the closing one from being offered twice.
    Pt3D box[5];
    t->GetCornerPoints(0, e->m_pts[0], box);
    AppendMidpoints(rec, box, 5, SNAP_MIDPOINT);
    Append(rec, SNAP_ENDPOINT, box, 4);
}

// A centre mark offers its centre and the ends of its centre lines.
void AddDimension(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (!rec) return;
    if (e->m_flags.subtype != kDimSubCentreMark) {
        AppendAllDef(rec, e, SNAP_DEFPOINT);
        return;
    }
    auto* d = dynamic_cast<DimenClass*>(e);
    if (!d) return;
    // The display points may not have been computed yet. Thirteen is the least count that covers
    // indices 9 to 12 read below, and the test is repeated because the calculation may still leave
    // fewer.
    if (!d->m_dpts || d->m_numDPts < 13) CenterMark::CenterCalcDisplayPts(*d);
    if (!d->m_dpts || d->m_numDPts < 13) return;
    const Pt3D centre(d->m_dpts[0]);
    Append(rec, SNAP_CENTER, &centre, 1);
    Pt3D ends[4];
    for (int i = 0; i < 4; ++i)
        ends[i] = Pt3D(d->m_dpts[9 + i]);
    Append(rec, SNAP_ENDPOINT, ends, 4);
}

void AddLight(EntData* e) {
    SCObjectData* rec = SCData::GetSCData(e, 1);
    if (!rec || !HasDefPts(e)) return;
    const unsigned char sub = e->m_flags.subtype;
    if (sub == kLightLine) {
        AppendAllDef(rec, e, SNAP_DEFPOINT);
        return;
    }
    if (sub == kLightArea) {
        // The emitter's corners, and the tips of their normals as end points.
        auto* light = dynamic_cast<LightClass*>(e);
        FaceListClass* faces = light ? light->m_faceList.get() : nullptr;
        if (!faces || faces->NumFaces() <= 0) return;
        const long nv = faces->NumVertsIndex(0), nn = faces->NumNormsIndex(0);
        DPt3D const* verts = faces->VertPtrIndex(0);
        DPt3D const* norms = faces->NormPtrIndex(0);
        if (!verts || nv <= 0) return;
        std::vector<Pt3D> corners, tips;
        for (long i = 0; i < nv; ++i) {
            corners.emplace_back(verts[i]);
            // A tip is the vertex moved by its normal: (1, 2, 0) with normal (0, 0, 1) gives (1,
            // 2, 1). Normals may be fewer than vertices, and a corner without one gets no tip.
            if (norms && i < nn) tips.push_back(Pt3D(verts[i]) + Pt3D(norms[i]));
        }
        Append(rec, SNAP_DEFPOINT, corners.data(), long(corners.size()));
        Append(rec, SNAP_ENDPOINT, tips.data(), long(tips.size()));
        return;
    }
    // The remaining light types offer their first point, and the second as a centre while points
    // are shown. With a single point, AppendDef cuts that second run to zero.
    AppendDef(rec, e, SNAP_DEFPOINT, 0, 1);
    if (ShowsPoints(e)) AppendDef(rec, e, SNAP_CENTER, 1, 1);
}

} // namespace

// The rules above and the cases in FillCache ask with reset 1 before deciding what to offer, so
// leaving early still means an empty cache, not an outdated one.
SCObjectData* SCData::GetSCData(EntData* e, short reset) {
    return SC_EntityCache(e, reset);
}

Pt3D* SCData::GetSCPoints(SCObjectData* rec, short kind, Pt3D* pts, long* n) {
    return SC_CachePoints(rec, kind, pts, n);
}

// step is a fraction of the length, not a number out of 100. On a curve 100 long, 0.25 gives
// points at 25, 50 and 75; the next, at 100, is not below the length and ends the loop. The
// negated comparisons also turn away a step or length that is not a number.
void AddOnPercent(SCObjectData* rec, EntData* e, double step) {
    if (!rec || !e || !(step > 0) || e->ClassType() != ENT_CLASS_CURVE) return;
    auto* c = dynamic_cast<CurveClass*>(e);
    if (!c) return;
    const double length = c->GetCurveLength(0, 1);
    if (!(length > 0.0001)) return;
    WorkBuffer buf = Buffer();
    long m = 0;
    for (long i = 1; m < buf.capacity; ++i) {
        const double at = step * static_cast<double>(i) * length;
        if (!(at < length)) break;
        Pt3D p;
        // A position the curve cannot resolve is skipped without ending the walk; i still
        // advances, so the loop comes to its end.
        if (c->CalcPointAtLength(at, &p, nullptr, nullptr)) buf.pts[m++] = p;
    }
    Append(rec, SNAP_PERCENT, buf.pts, m);
}

// UpdateEntity admits membership 0 and 2 and this test removes 0, so in effect only members with
// membership 2 are refreshed.
short group_UpdateChild(EntData* member, void*) {
    if (member && member->m_flags.membership != 0 && SmartCursor) SmartCursor->UpdateEntity(member);
    return 1;
}

// The test is made here as well as in FillCache so that the index is not touched for an entity
// whose cache will not be rebuilt. Calling FillCache directly rebuilds the points without touching
// the index.
void SCData::UpdateEntity(EntData* e) {
    if (!e || (e->m_flags.membership != 0 && e->m_flags.membership != 2)) return;
    SNAPINDEX_Touch(e);
    FillCache(e);
}

void SCData::FillCache(EntData* e) {
    if (!e || (e->m_flags.membership != 0 && e->m_flags.membership != 2)) return;
    short keep = 0;
    switch (e->m_flags.type) {
    case ENT_SURF:
        if (SCObjectData* rec = GetSCData(e, 1)) {
            if (e->m_flags.subtype == SurfClass::kSketchTriad)
                AppendDef(rec, e, SNAP_DEFPOINT, 0, 1);
            else
                AppendAllDef(rec, e, SNAP_DEFPOINT);
        }
        break;
    case ENT_MESH:
        AddMesh(e);
        break;
    case ENT_SOLID:
        keep = AddSolid(e);
        break;
    case ENT_POLY:
        AddPolygon(e);
        break;
    case ENT_POINT:
        if (SCObjectData* rec = GetSCData(e, 1)) AppendAllDef(rec, e, SNAP_DEFPOINT);
        break;
    case ENT_LINE:
        AddLine(e);
        break;
    case ENT_CIRCLE:
        AddCircle(e);
        break;
    case ENT_CONIC:
        AddConic(e);
        break;
    case ENT_SPLINE:
        AddFitSpline(e);
        break;
    case ENT_ELLIPSE:
        AddEllipse(e);
        break;
    case ENT_ASURF:
        AddSurface(e);
        break;
    case ENT_ACURVE:
        AddModelerCurve(e);
        break;
    case ENT_BSPL:
        AddBSpline(e);
        break;
    case ENT_SYMBOL:
        // Hidden points leave nothing to snap to, not the points of before an edit.
        if (SCObjectData* rec = GetSCData(e, 1))
            if (ShowsPoints(e)) AppendAllDef(rec, e, SNAP_DEFPOINT);
        break;
    case ENT_GROUP:
        keep = AddGroup(e);
        break;
    case ENT_LIGHT:
        AddLight(e);
        break;
    case ENT_DECAL:
        if (SCObjectData* rec = GetSCData(e, 1); rec && HasDefPts(e)) {
            AppendDef(rec, e, SNAP_DEFPOINT, 0, 1);
            if (ShowsPoints(e)) AppendDef(rec, e, SNAP_CENTER, 1, 1);
        }
        break;
    case ENT_HATCH:
        if (SCObjectData* rec = GetSCData(e, 1); rec && HasDefPts(e) && e->NumDefPts >= 2)
            AppendAllDef(rec, e, SNAP_DEFPOINT);
        break;
    case ENT_PICT:
    case ENT_AUXVIEW:
        if (SCObjectData* rec = GetSCData(e, 1)) AppendAllDef(rec, e, SNAP_DEFPOINT);
        break;
    case ENT_DIMEN:
        AddDimension(e);
        break;
    case ENT_TEXT:
        AddText(e);
        break;
    default:
        // A type without a rule offers nothing, and keeps nothing from before.
        GetSCData(e, 1);
        break;
    }
    // Runs last, once the cache holds its new points, and for types without a rule too. The flag
    // can be true only for solids and groups.
    e->UpdateBBoxSCData(keep != 0);
}

// Percent points are stored in the caches, so a new step takes effect only after a rebuild. The
// walk itself takes undeleted entities with membership 0; group members and edge curves are
// reached through AddGroup, AddSolid and AddSurface.
void SC_UpdatePercentChange() {
    if (!thelist || !SmartCursor) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (e && e->m_flags.membership == 0 && !e->m_flags.deleted) SmartCursor->UpdateEntity(e);
    }
}
