// Section, aligned section and detail views: the source view's model cut by the plane of a
// section line (its outline hatched per cut body) or trimmed to a detail circle.
#include "model/drafting/auxview.h"

#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/hatch.h"
#include "model/annotations/xhatchhooks.h"
#include "model/curves/circle.h"
#include "model/curves/curveisect.h"
#include "model/curves/curvevec.h"
#include "model/curves/line.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_phl_list.h"
#include "model/modeler/gei_plane_split.h"
#include "model/modeler/gei_primitives.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_surface_combine.h"
#include "model/preferences/prefs.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfu_derived.h"
#include "model/views/viewscope.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

// The marker a detail's cut sheet carries in its construction integer, so the next
// regeneration finds the previous one.
constexpr int32_t kDetailSheetMarker = 555;
// Alone this subtype does not identify the detail sheet: RegenDetail marks an earlier surface as
// deleted only when its type, this subtype and the marker all agree, so TrimSolidToCircle must set
// both on every sheet it makes.
constexpr unsigned char kDetailSheetSubtype = 225;
constexpr unsigned char kCylinderByEnds = 141;

// Normal and point give the cutting plane; target, up and eye give the camera. PositionOf fills it
// and PlaceOwnView uses the camera part. The normal points towards the viewer, so kept material
// has a negative distance along it.
struct ViewPosition {
    Pt3D normal, point, target, up, eye;
};

// A vector no longer than 1e-12 comes back unscaled instead of dividing by zero. Callers detect
// that case by testing the squared length of the result against 0.5: it is about 1 for a real
// direction and about 0 otherwise.
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-12 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}

Pt3D Cross(Pt3D a, Pt3D b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Dot(Pt3D a, Pt3D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

RGB8 Foreground() {
    return prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
}

// Links are counted from 1. One that yields no entity is passed over rather than ending the
// search, and e is cleared so that a stale pointer is not taken for the next link's.
EntData* FirstParent(AuxViewClass* view, short kind) {
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(view->m_links, kind, n, &e); ++n) {
        if (e) return e;
        e = nullptr;
    }
    return nullptr;
}

AuxViewClass* SourceOf(AuxViewClass* view) {
    return AUXVIEW_Cast(FirstParent(view, LINK_AUXVIEW_PARENT));
}

// Keeps of the curves the parts on the side of the plane through at that along points to: a
// curve crossing the plane is broken there (a segment-pairs line segment by segment), a piece
// keeps its curve's pen, layer and model edge. What is left out is freed.
void KeepPast(kvoList& curves, Pt3D const& at, Pt3D const& along) {
    const Pt3D n = Unit(along);
    // Without a usable direction there is no side to choose, so the curves stay as they are.
    if (Dot(n, n) < 0.5) return;
    struct Item {
        EntData* e;
        int breaks;
    };
    // A stack of curves still to be tested. Pieces of a broken curve go back on it, so a piece
    // that crosses the plane again is broken again; breaks counts how many breaks led to the
    // piece.
    std::vector<Item> work;
    auto piece = [&](CurveClass* from, EntData* e, int breaks) {
        ENTU_CopyLayerFonts(from, e);
        if (CurveClass* c = CRV_AsCurve(e)) c->EdgeId(from->EdgeId());
        work.push_back({e, breaks});
    };
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* e = static_cast<EntData*>(curves.Data(i));
        // Segment pairs are taken apart first, because the side is later judged from one point per
        // curve, which would say nothing about separate segments. Points 0-1, 2-3 and so on make
        // one line each; an odd last point makes none.
        if (e->m_flags.type != ENT_LINE || e->m_flags.subtype != ENT_SUB_LINE_SEGMENTS) {
            work.push_back({e, 0});
            continue;
        }
        auto* pairs = static_cast<CurveClass*>(e);
        for (int32_t k = 0; e->m_pts && k + 1 < e->NumDefPts; k += 2)
            piece(pairs, new LineClass(e->m_pts[k], e->m_pts[k + 1]), 0);
        delete e;
    }
    // The work stack now holds everything the list did, so the list can be emptied and refilled
    // with what survives.
    curves.Reset();
    // A closed curve breaks into pieces that may cross again: a few breaks are enough.
    constexpr int kMostBreaks = 8;
    while (!work.empty()) {
        const Item item = work.back();
        work.pop_back();
        // Entities that are not curves cannot be broken or judged here and are kept as they are.
        CurveClass* c = CRV_AsCurve(item.e);
        if (!c) {
            curves.Add(item.e);
            continue;
        }
        Pt3D hits[16];
        short count = -16;
        bool broken = false;
        if (item.breaks < kMostBreaks && CURVE_PlnIntersection(c, at, n, hits, &count))
            for (short k = 0; k < count && !broken; ++k) {
                Pt3D foot;
                double t = 0;
                c->ProjectPoint(0, hits[k], &foot, nullptr, &t);
                // A hit at either end is no crossing. Every piece made below ends on the plane, so
                // without this test it would be broken at that same end again, leaving slivers.
                if (t < 1e-4 || t > 1 - 1e-4) continue;
                // EntBreak hands its two pieces back through this global array. It is cleared
                // first so that pointers left by an earlier break cannot pass for a result; unless
                // both slots are filled the next hit is tried.
                EntList[0] = EntList[1] = nullptr;
                c->EntBreak(0, t, foot);
                if (!EntList[0] || !EntList[1]) continue;
                // A modeler curve's pieces go into the drawing; these are the view's to place.
                for (EntData* made : EntList) {
                    if (thelist) thelist->Remove(made);
                    piece(c, made, item.breaks + 1);
                }
                // The curve can go only now, after both pieces have copied its pen, layer and
                // edge. The remaining hits were computed for it, so the loop over them ends as
                // well.
                delete c;
                broken = true;
            }
        if (broken) continue;
        // An unbroken piece lies on one side, so its middle decides. With the plane at x = 5 and
        // along = (1,0,0), a line from x = 0 to 10 becomes two pieces with middles 2.5 and 7.5;
        // their distances are -2.5 and 2.5, and only the second stays. The small tolerance keeps
        // curves that lie in the plane.
        if (Dot(c->CalcOnePoint(0.5) - at, n) >= -1e-9)
            curves.Add(c);
        else
            delete c;
    }
}

// Appends to out without emptying it, so calls for several link kinds can gather into one list, as
// RegenDetail does.
void Children(EntData* parent, short kind, kvoList* out) {
    EntData* e = nullptr;
    for (long n = 1; LINK_GetCLink(parent->m_links, kind, n, &e); ++n) {
        if (e) out->Add(e);
        e = nullptr;
    }
}

// For lists that own their entities: frees them and empties the list, so that no dangling pointer
// stays behind.
void DeleteAll(kvoList& list) {
    for (long i = 0; i < list.Qty(); ++i)
        delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

// Frees only the inner lists. The curves in them are the same objects as in the section's curve
// list and must outlive the loops.
void FreeLoops(kvoList& loops) {
    for (long i = 0; i < loops.Qty(); ++i)
        delete static_cast<kvoList*>(loops.Data(i));
    loops.Reset();
}

// Segment index of the view's line: the section annotation's points, else the view's own
// points index+2 and index+3.
bool LineOf(AuxViewClass* view, int index, Pt3D* a, Pt3D* b) {
    // The annotation wins when it has enough points. For index 1 it needs three points, while the
    // view itself needs five, because its line starts at point 2.
    EntData* note = FirstParent(view, LINK_AUXVIEW_DIMENSION);
    if (note && note->m_pts && note->NumDefPts > index + 1) {
        *a = note->m_pts[index], *b = note->m_pts[index + 1];
        return true;
    }
    if (!view->m_pts || view->NumDefPts < index + 4) return false;
    *a = view->m_pts[index + 2], *b = view->m_pts[index + 3];
    return true;
}

// The plane of segment index (it holds the segment and the source's viewing direction) and the
// own view looking at the cut face, the material kept behind the plane.
bool PositionOf(AuxViewClass* source, AuxViewClass* view, int index, ViewPosition* pos) {
    Pt3D a, b;
    if (!source || !LineOf(view, index, &a, &b)) return false;
    const Pt3D none(0, 0, 0);
    // The fields start at zero so that what GetViewPosition leaves unset can be recognised
    // afterwards: a zero normal makes the call fail, and an eye equal to the target selects the
    // default camera below.
    pos->normal = pos->eye = pos->target = pos->up = none;
    pos->point = a;
    GetViewPosition(source, view, &pos->normal, &pos->point, &pos->target, &pos->up, &pos->eye,
                    index);
    if (Dot(pos->normal, pos->normal) < 0.5) return false;
    // Views the position gives no eye for look along the normal at the cut face.
    if (Dot(pos->eye - pos->target, pos->eye - pos->target) < 1e-12) {
        pos->target = none;
        pos->eye = pos->normal * 300.0;
        pos->up = Unit(b - a);
    }
    return true;
}

void PlaceOwnView(AuxViewClass* view, ViewPosition const& pos) {
    if (view->OwnView()) view->OwnView()->MakeView(pos.eye - pos.target, pos.target, pos.up);
}

// Links what the view generated below it (kind 91): earlier curves matched keep their place,
// the others are replaced when replace is set.
void UpdateCurveList(AuxViewClass* view, kvoList* curves, bool replace) {
    // New curves live on the view's layer; a match takes over its earlier curve's.
    for (long i = 0; i < curves->Qty(); ++i)
        static_cast<EntData*>(curves->Data(i))->m_flags.layerId = view->m_flags.layerId;
    kvoList old;
    // Without replace the old list stays empty, so there are no earlier curves to match or to
    // remove.
    if (replace) Children(view, LINK_AUXVIEW_CHILD, &old);
    AUXVIEW_ReplaceGenerated(view, &old, curves);
    UpdateDimensionLinks(view);
}

// A link of another kind between the two does not count. AdoptCurves relies on this to avoid
// linking a curve below the view twice.
bool IsChildOf(AuxViewClass* view, EntData* e, short kind) {
    SmartStruct const* link = LINK_GetLinkFromObjects(view, e);
    return link && link->kind == kind;
}

void HatchLoops(AuxViewClass* view, kvoList& loops) {
    LINK_SetDueMark(view, 0);
    kvoList children;
    Children(view, LINK_AUXVIEW_VIEWDEPEND, &children);
    // Only hatches of the view's own subtype are reused; other hatches below the view are left
    // alone. Loops and hatches are paired by position: with three loops and two hatches, two are
    // reused and one is made; with one loop, the second hatch is retired at the end.
    std::vector<HatchClass*> existing;
    for (long i = 0; i < children.Qty(); ++i) {
        auto* e = static_cast<EntData*>(children.Data(i));
        if (e->m_flags.type == ENT_HATCH && e->m_flags.subtype == HATCH_VIEW)
            existing.push_back(static_cast<HatchClass*>(e));
    }
    // -1 means that no hatch has been made in this run yet. The first new one keeps its own angle
    // and later ones add 45 degrees to it: 45, then 90, then 135. Reused hatches are not turned
    // and do not advance the angle.
    double rotation = -1.0;
    for (long i = 0; i < loops.Qty(); ++i) {
        auto* loop = static_cast<kvoList*>(loops.Data(i));
        if (static_cast<size_t>(i) < existing.size()) {
            HatchClass* hatch = existing[size_t(i)];
            hatch->m_flags.deleted = 0;
            std::vector<EntData*> boundary;
            for (long k = 0; k < loop->Qty(); ++k)
                boundary.push_back(static_cast<EntData*>(loop->Data(k)));
            // Curves matched to the last cut already bound the hatch: unlinked first, so that
            // replacing the boundary does not strip and delete them (and the hatch with them).
            for (EntData* e : boundary)
                LINK_RemovePCLink(e, hatch);
            hatch->ReplaceCurves(boundary, LINK_HATCH);
            // The boundary curves are also the view's outline, so a delete mark left on them while
            // the boundary was exchanged is removed before the hatch is regenerated.
            for (EntData* e : boundary)
                e->m_flags.deleted = 0;
            hatch->Regen();
            continue;
        }
        auto* hatch = static_cast<HatchClass*>(XHATCHDLG_CurvesHatch(loop, HATCH_VIEW, 1.0));
        if (!hatch) continue;
        hatch->ApplyInverseScale(view->m_flags.pen.GetScale(), 1.0);
        if (rotation == -1.0) {
            rotation = hatch->GetRotation();
        } else {
            // Neighbouring bodies are hatched in different directions.
            rotation += 45.0;
            hatch->SetRotation(rotation);
            hatch->Regen();
        }
        hatch->m_flags.ownerViewId = view->m_flags.entityId;
        // This link kind is what the next run follows to find the hatch again for reuse.
        LINK_AddPCLink(view, hatch, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    }
    // Hatches beyond the number of loops belong to bodies the plane no longer cuts. They are
    // marked and unlinked here, not freed.
    for (size_t i = size_t(loops.Qty()); i < existing.size(); ++i) {
        existing[i]->m_flags.deleted = 2;
        existing[i]->RemoveLinks(0, 0);
    }
}

// Every curve linked below the view, owned by it and in the foreground colour.
void AdoptCurves(AuxViewClass* view, kvoList& curves) {
    const RGB8 fore = Foreground();
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* e = static_cast<EntData*>(curves.Data(i));
        // Curves that replacing the earlier result has already linked must not get a second link.
        if (!IsChildOf(view, e, LINK_AUXVIEW_CHILD))
            LINK_AddPCLink(view, e, LINK_AUXVIEW_CHILD, 0, 1);
        e->m_flags.ownerViewId = view->m_flags.entityId;
        e->Color(fore);
    }
}

} // namespace

// One shared object, created on first use. RegenDetail trims nothing and leaves the detail's
// contents alone while trimToCircle is not set in it.
AuxViewCutters& AUXVIEW_Cutters() {
    static AuxViewCutters cutters;
    return cutters;
}

// A history solid takes the colour of the last step in the history of its first parent, found over
// link kind 105. When that chain cannot be followed, the solid's own colour is used; null gives
// black.
RGB8 GetParentRGB(EntData* solid) {
    if (!solid) return RGB8(0, 0, 0);
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (s && s->m_flags.subtype == kSolidHistory) {
        EntData* first = nullptr;
        if (LINK_GetPLink(s->m_links, 105, 1, &first) && first)
            if (auto* fs = dynamic_cast<SolidClass*>(first))
                if (SolidClass* last = SOLIDU_GetLastHistory(fs, 0, 0, 0)) return last->Color();
    }
    return solid->Color();
}

// Cuts each body linked as a parent of the source with the plane. New curves are appended to
// curves, which owns them; loops, which may be null, gets one list per body cut, holding the same
// pointers, to be released with FreeLoops. The return value is 0 in every case.
short GetSectionLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal,
                      kvoList* curves, kvoList* loops) {
    if (!source || !view) return 0;
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(source->m_links, LINK_AUXVIEW_PARENT, n, &e); ++n) {
        EntData* shown = e;
        e = nullptr;
        if (!shown) continue;
        const short kind = shown->ClassType();
        kvoList cut;
        if (shown->m_flags.type == ENT_MESH)
            SURFU_SliceMesh(point, normal, shown, &cut);
        else if (kind == ENT_ASURF || kind == ENT_SOLID)
            GEI_PlaneSurfaceIntersect(shown, point, normal, 1e-4, &cut);
        else
            continue;
        for (long i = 0; i < cut.Qty(); ++i) {
            auto* c = static_cast<EntData*>(cut.Data(i));
            c->m_flags.pen.SetPenStyle(c, view->Data().penStyles[0]);
            curves->Add(c);
        }
        // A body the plane misses adds no loop, so loop numbers count the bodies cut and not the
        // source's parents. HatchLoops pairs its hatches by these numbers.
        if (cut.Qty() && loops) {
            auto* loop = new kvoList();
            for (long i = 0; i < cut.Qty(); ++i)
                loop->Add(cut.Data(i));
            loops->Add(loop);
        }
    }
    return 0;
}

// Supplies the material behind the plane, for solids only; meshes and surfaces contribute just
// their section outline. The cut bodies are gathered first, then either handed to the view as
// shaded contents or turned into hidden-line curves and freed.
void GetHiddenLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal,
                    kvoList* curves) {
    if (!source || !view) return;
    kvoList cuts;
    Matrix4 identity;
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(source->m_links, LINK_AUXVIEW_PARENT, n, &e); ++n) {
        auto* solid = e && e->ClassType() == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
        e = nullptr;
        if (!solid) continue;
        kvoList pieces;
        if (GEI_SolidSplit(solid, point, normal, &pieces, 1, 1)) {
            for (long i = 0; i < pieces.Qty(); ++i) {
                auto* body = static_cast<ENTITY*>(pieces.Data(i));
                auto* piece = new SolidClass();
                piece->m_flags.SetSubType(kSolidSplitPiece);
                GEI_AssignBody(piece, body, 0);
                piece->Color(GetParentRGB(solid));
                RENU_CopyRenderProps(solid, piece, 0);
                cuts.Add(piece);
            }
            continue;
        }
        // Missed by the plane: shown whole when it lies behind it.
        const Pt3D unit = Unit(normal);
        Pt3D closest;
        double u = 0, v = 0;
        long face = 0;
        // The unsplit body lies on one side of the plane, so any one of its points tells which.
        // With normal (0,0,1) at the origin, a body between z = -5 and -2 has its closest point at
        // a negative distance and is shown; one between 2 and 5 is left out. A copy is taken
        // because the cuts are freed or owned by the view.
        if (GEI_FindClosestPoint(solid, point, &closest, &u, &v, &face) &&
            Dot(closest - point, unit) < 0) {
            if (EntData* whole = solid->Copy(identity)) {
                whole->Color(GetParentRGB(solid));
                cuts.Add(whole);
            }
        }
    }
    if (!cuts.Qty()) return;
    AuxViewData& d = view->Data();
    if (AUXVIEW_InShadedSet(d.displayMode)) {
        // The shaded contents draw them; the previous ones are the view's to free.
        DeleteAll(view->sectionCuts);
        for (long i = 0; i < cuts.Qty(); ++i)
            view->sectionCuts.Add(cuts.Data(i));
        return;
    }
    ViewClass* own = view->OwnView();
    kvoList hidden;
    // Stays 0 when there is no own view or the display mode is none of those below; the view then
    // shows the section outline alone. Only a result of 1 hands the hidden-line curves over, and
    // otherwise they are freed.
    short r = 0;
    if (own && (d.displayMode == 7 || d.displayMode == 10 || d.displayMode == 11))
        r = GEI_PHLHidden(own, 1, 0.0, 0, &cuts, &hidden, d.penStyles, short(d.simplifyCurves));
    else if (own && d.displayMode == 20)
        r = GEI_FHLHidden(own, 20, 0.0, 0, &cuts, &hidden, nullptr);
    if (r == 1)
        for (long i = 0; i < hidden.Qty(); ++i)
            curves->Add(hidden.Data(i));
    else
        DeleteAll(hidden);
    // Nothing keeps the cut bodies of a line view.
    DeleteAll(cuts);
}

void RegenSectionView(AuxViewClass* view) {
    if (!view) return;
    // Cleared before anything can fail, so a view that cannot be cut is not tried again at each
    // image by AUXVIEW_RegenPendingSection.
    view->sectionPending = 0;
    AuxViewClass* source = SourceOf(view);
    ViewPosition pos;
    if (!source || !PositionOf(source, view, 0, &pos)) return;
    // The own view must be placed before GetHiddenLists runs, because the hidden lines are
    // computed as seen from it.
    PlaceOwnView(view, pos);
    kvoList curves, loops;
    GetSectionLists(source, view, pos.point, pos.normal, &curves, &loops);
    if (!view->Data().sectionOnly) GetHiddenLists(source, view, pos.point, pos.normal, &curves);
    {
        CurrentViewScope scope(view->OwnView());
        UpdateCurveList(view, &curves, true);
        for (long i = 0; i < curves.Qty(); ++i)
            static_cast<EntData*>(curves.Data(i))->m_flags.deleted = 0;
        if (view->Data().sectionHatch) HatchLoops(view, loops);
    }
    FreeLoops(loops);
    AdoptCurves(view, curves);
}

void RegenAlignedSectionView(AuxViewClass* view) {
    if (!view) return;
    view->sectionPending = 0;
    AuxViewClass* source = SourceOf(view);
    if (!source || !view->m_pts) return;
    const int n = view->NumDefPts;
    CurrentViewScope scope(view->OwnView());
    // The line turns about the source's viewing direction at each bend; turned is the sum of
    // its turns so far, bend where the next segment's first point lies unfolded.
    const Pt3D axis = source->OwnView() ? Unit(source->OwnView()->viewNorm) : Pt3D(0, 0, 1);
    double turned = 0;
    Pt3D bend;
    kvoList all;
    auto P = [&](int k) { return view->m_pts[k]; };
    // The view's line starts at point 2, so n points make n - 3 segments: with five points, p = 0
    // runs from point 2 to 3 and p = 1 from 3 to 4.
    for (int p = 0; p < n - 3; ++p) {
        const int q = p + 2;
        ViewPosition pos;
        if (!PositionOf(source, view, p, &pos)) {
            // When the first segment has no position the view keeps its last result untouched. A
            // later failure ends the loop, and the segments finished so far become the result.
            if (p == 0) return;
            break;
        }
        PlaceOwnView(view, pos);
        kvoList curves, loops;
        GetSectionLists(source, view, pos.point, pos.normal, &curves, &loops);
        if (!view->Data().sectionOnly) GetHiddenLists(source, view, pos.point, pos.normal, &curves);
        FreeLoops(loops);
        // The segment's share of the cut: from its first point on, and up to the next bend,
        // where the next segment's share starts.
        const Pt3D along = P(p + 3) - P(q);
        KeepPast(curves, P(q), along);
        // Cuts at the far end with the direction reversed. The last segment has no next bend, so
        // nothing limits it there.
        if (p + 1 < n - 3) KeepPast(curves, P(p + 3), along.neg());
        if (p >= 1) {
            // Unfold the segment about its bend into the plane of the first one, and lay it on
            // from where the one before ends unfolded.
            const Pt3D was = Unit(P(q) - P(p + 1)), now = Unit(P(p + 3) - P(q));
            // The signed angle from the previous segment to this one, added to earlier turns. For
            // a line (0,0), (10,0), (10,5) with the axis along z it is 90: turning back about
            // (10,0) takes the end to (15,0), the next bend. A further point (18,5) turns by -90,
            // so the sum is 0 and only the shift (5,-5) applies, ending at (23,0), the full length
            // 10 + 5 + 8.
            turned += std::atan2(Dot(Cross(was, now), axis), Dot(was, now)) * 180.0 / M_PI;
            Pt3D end = P(p + 3);
            if (std::fabs(turned) > 1e-9) {
                Matrix4 turn;
                MAT_RotateArbAxis(P(q), axis, -turned, &turn);
                for (long i = 0; i < curves.Qty(); ++i)
                    static_cast<EntData*>(curves.Data(i))->Modify(2, turn, nullptr);
                MAT_MultPts(1, &end, turn);
            }
            const Pt3D shift = bend - P(q);
            if (Dot(shift, shift) > 1e-24) {
                Matrix4 move;
                move.translate(shift.x, shift.y, shift.z);
                for (long i = 0; i < curves.Qty(); ++i)
                    static_cast<EntData*>(curves.Data(i))->Modify(2, move, nullptr);
            }
            bend = end + shift;
        } else {
            // The first segment already lies in the plane everything is unfolded into, so its end
            // is used as it is.
            bend = P(p + 3);
        }
        ViewPosition first;
        if (!PositionOf(source, view, 0, &first)) {
            DeleteAll(curves);
            break;
        }
        // Each pass turned the own view to its segment for the hidden lines. It goes back to the
        // first segment's position, which is also the view's final one, before the unfolded curves
        // are projected onto that plane.
        PlaceOwnView(view, first);
        kvoList projected;
        CURVE_ProjectToPlane(&curves, &projected, first.point, first.normal, 0);
        DeleteAll(curves);
        for (long i = 0; i < projected.Qty(); ++i)
            all.Add(projected.Data(i));
    }
    // Each segment adds to what the one before made; together they replace the last result.
    UpdateCurveList(view, &all, true);
    AdoptCurves(view, all);
}

void TrimSolidToCircle(AuxViewClass* view, AuxViewClass* source, kvoList* items, kvoList* trimmed,
                       CircleClass* circle) {
    if (!view || !source || !circle || !AUXVIEW_InShadedSet(view->Data().displayMode)) return;
    std::vector<EntData*> bodies;
    for (long i = 0; items && i < items->Qty(); ++i) {
        auto* e = static_cast<EntData*>(items->Data(i));
        if (e->ClassType() == ENT_SOLID || e->ClassType() == ENT_ASURF) bodies.push_back(e);
    }
    // Bodies among the source's shown items come first. If there are none and the source is a line
    // view, its model bodies are used instead; the source's own section cuts are added in either
    // case.
    if (bodies.empty() && !AUXVIEW_InShadedSet(source->Data().displayMode)) {
        EntData* e = nullptr;
        for (long n = 1; LINK_GetPLink(source->m_links, LINK_AUXVIEW_PARENT, n, &e); ++n) {
            if (e && (e->ClassType() == ENT_SOLID || e->ClassType() == ENT_ASURF))
                bodies.push_back(e);
            e = nullptr;
        }
    }
    for (long i = 0; i < source->sectionCuts.Qty(); ++i)
        bodies.push_back(static_cast<EntData*>(source->sectionCuts.Data(i)));
    if (bodies.empty()) return;

    auto* sheet = new ASurfClass();
    sheet->m_flags.SetSubType(kDetailSheetSubtype);
    sheet->m_intA = kDetailSheetMarker;
    GEI_CopyEntity(bodies[0], sheet, 0);
    RENU_CopyRenderProps(bodies[0], sheet, 0);
    // From here ok carries the outcome: once a step fails, the remaining modeler calls are
    // skipped, but the cylinder is still freed and the sheet is dropped.
    bool ok = GEI_GetEntity(sheet) != nullptr;
    for (size_t i = 1; ok && i < bodies.size(); ++i)
        ok = GEI_2DBoolean(bodies[i], sheet, 0, sheet) == 1;

    const Pt3D c = circle->m_pts ? circle->m_pts[0] : Pt3D(0, 0, 0);
    const Pt3D nrm = Unit(circle->Normal());
    auto* cylinder = new SolidClass();
    cylinder->m_flags.SetSubType(kCylinderByEnds);
    // The cylinder reaches 100 to each side of the circle's centre along its normal. D4 below is
    // the resulting length of 200, so the two must change together.
    const Pt3D ends[2] = {c - nrm * 100.0, c + nrm * 100.0};
    cylinder->AssignPts(ends, 2);
    GEOMU_AxisFromNormal(nrm, &cylinder->data.XAxis, &cylinder->data.YAxis);
    cylinder->data.D1 = circle->Radius();
    cylinder->data.D2 = 1.0;
    cylinder->data.D3 = circle->Radius();
    cylinder->data.D4 = 200.0;
    ok = ok && GEI_CylinderSolid(cylinder) == 1;
    ok = ok && GEI_2DBoolean(cylinder, sheet, 2, sheet) == 1;
    delete cylinder;
    // A failed cut would show the whole untrimmed body: leave it out instead.
    if (!ok) {
        delete sheet;
        return;
    }
    trimmed->Add(sheet);
}

void RegenDetail(AuxViewClass* view) {
    // Mode 0 is the pass of a view without shaded contents: what the line pass made stays.
    if (!view || view->Data().displayMode == 0) return;
    AuxViewClass* source = SourceOf(view);
    if (!source) return;
    EntData* note = FirstParent(view, LINK_AUXVIEW_DIMENSION);
    AuxViewData& d = view->Data();
    if (note && note->m_pts && note->NumDefPts >= 2 && view->m_pts && view->NumDefPts >= 4) {
        // The annotation holds the detail's centre and rim point. They are copied on each run,
        // together with the source's drawing settings, so the detail follows changes to either.
        view->m_pts[2] = note->m_pts[0];
        view->m_pts[3] = note->m_pts[1];
        view->m_flags.pen.SetLineStyle(note->m_flags.pen.GetLineStyle());
        view->m_flags.pen.SetScale(note->m_flags.pen.GetScale());
        d.flatten = source->Data().flatten;
        d.simplifyCurves = source->Data().simplifyCurves;
        for (int i = 0; i < 5; ++i)
            d.penStyles[i] = source->Data().penStyles[i];
    }
    // For mode 18 the source is regenerated in mode 17 while its contents are collected, and put
    // back at the end. A return added in between would leave the source in the wrong mode.
    const unsigned short saved = source->Data().displayMode;
    if (d.displayMode == 18) {
        source->Data().displayMode = 17;
        source->RegenDependingOnSubType();
    }
    // Items mixes borrowed entities of the source with ones made here. Only the latter are also in
    // temporaries, which is what gets freed at the end.
    kvoList items, temporaries;
    {
        // What the source shows: a deleted entity still linked for undo, or a view, is not.
        kvoList children;
        Children(source, LINK_AUXVIEW_CHILD, &children);
        Children(source, LINK_AUXVIEW_COPY, &children);
        Children(source, LINK_AUXVIEW_VIEWDEPEND, &children);
        for (long i = 0; i < children.Qty(); ++i) {
            auto* e = static_cast<EntData*>(children.Data(i));
            if (!e->m_flags.deleted && e->m_flags.type != ENT_AUXVIEW) items.Add(e);
        }
    }
    // The count is fixed before the loop because the loop itself appends hatch lines to items.
    // Each pair of hatch points becomes one line, so four points give two.
    const long shown = items.Qty();
    for (long i = 0; i < shown; ++i) {
        auto* e = static_cast<EntData*>(items.Data(i));
        if (e->m_flags.type != ENT_HATCH || !e->m_dpts) continue;
        for (long k = 0; k + 1 < e->m_numDPts; k += 2) {
            DPt3D const& a = e->m_dpts[k];
            DPt3D const& b = e->m_dpts[k + 1];
            auto* l = new LineClass(Pt3D(a.x, a.y, a.z), Pt3D(b.x, b.y, b.z));
            items.Add(l);
            temporaries.Add(l);
        }
    }
    ViewClass* own = view->OwnView();
    if (note && note->m_flags.type == ENT_DIMEN && note->m_pts && note->NumDefPts >= 2 && own &&
        AUXVIEW_Cutters().trimToCircle) {
        const Pt3D centre = note->m_pts[0];
        const Pt3D rim = note->m_pts[1];
        const Pt3D r = rim - centre;
        // The radius is the distance from centre to rim: (0,0) and (3,4) give 5. The circle lies
        // in the detail's own viewing plane and lives only for this block, so nothing kept may
        // refer to it.
        CircleClass circle(centre, std::sqrt(Dot(r, r)), own->viewNorm);
        circle.Regen();
        circle.Color(Foreground());
        // A line detail of a shaded source gets its curves here, computed as the source's own view
        // sees the items. They join the items for projection and are freed with the temporaries.
        if ((d.displayMode == 7 || d.displayMode == 10 || d.displayMode == 11 ||
             d.displayMode == 20) &&
            AUXVIEW_InShadedSet(source->Data().displayMode) && source->OwnView()) {
            kvoList precise;
            if (GEI_PHLHidden(source->OwnView(), 7, 0.0, 0, &items, &precise, d.penStyles, 0) == 1)
                for (long i = 0; i < precise.Qty(); ++i) {
                    items.Add(precise.Data(i));
                    temporaries.Add(precise.Data(i));
                }
        }
        kvoList projected, trimmed;
        CURVE_ProjectToPlane(&items, &projected, centre, own->viewNorm, 0);
        {
            CurrentViewScope scope(own);
            AUXVIEW_Cutters().trimToCircle(&projected, &trimmed, &circle);
            TrimSolidToCircle(view, source, &items, &trimmed, &circle);
        }
        // The trimmer may hand back a curve it was given. Only projected curves that do not appear
        // in the result are freed; deleting them all would destroy part of the detail.
        std::set<void*> kept;
        for (long i = 0; i < trimmed.Qty(); ++i)
            kept.insert(trimmed.Data(i));
        for (long i = 0; i < projected.Qty(); ++i)
            if (!kept.count(projected.Data(i))) delete static_cast<EntData*>(projected.Data(i));
        for (long i = 0; i < trimmed.Qty(); ++i)
            static_cast<EntData*>(trimmed.Data(i))->m_flags.deleted = 0;
        kvoList old;
        Children(view, LINK_AUXVIEW_CHILD, &old);
        AUXVIEW_ReplaceGenerated(view, &old, &trimmed);
        for (long i = 0; i < old.Qty(); ++i) {
            auto* o = static_cast<EntData*>(old.Data(i));
            if (o->m_flags.type == ENT_ASURF && o->m_flags.subtype == kDetailSheetSubtype &&
                static_cast<ASurfClass*>(o)->m_intA == kDetailSheetMarker)
                o->m_flags.deleted = 2;
        }
        for (long i = 0; i < trimmed.Qty(); ++i)
            static_cast<EntData*>(trimmed.Data(i))->m_flags.ownerViewId = view->m_flags.entityId;
    }
    // Only now is nothing using the items any more; the projection and the trimming above still
    // read these entities.
    for (long i = 0; i < temporaries.Qty(); ++i)
        delete static_cast<EntData*>(temporaries.Data(i));
    if (d.displayMode == 18) {
        // If the source was itself in mode 18, it is regenerated as mode 7 and the number 18 is
        // then put back without another regeneration. With any other mode, say 10, it is simply
        // regenerated in that mode.
        source->Data().displayMode = saved == 18 ? 7 : saved;
        source->RegenDependingOnSubType();
        if (saved == 18) source->Data().displayMode = 18;
    }
}
