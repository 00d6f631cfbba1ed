// Profiles from curve chains through the planar face services of the modeler interface.

#include "model/modeler/prof_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "foundation/geometry/v3.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/curves/crvfit.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/point.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

namespace {

constexpr double kClosedCurve = 1e-4;
constexpr double kSnapTolerance = 0.01;
constexpr double kSharedEnd = 5e-5;
constexpr double kSelfClosed = 1e-6;
constexpr int kMostPasses = 100;
constexpr unsigned char kProfileSubtype = 36;
constexpr unsigned char kGapMarker = 11;
constexpr double kCoverSort = 0.001;

// A profile surface's placement lives in its construction record: the kind in S1, the face id
// in integer B, the (u, v) on that face in values 1 and 2, the normal it was built with in its
// axis records and its anchor in its first defining point.
constexpr int16_t kOnSolidFace = 1;
constexpr int16_t kCoverCurves = 10;

// The work field of the flag block marks the curves the sort has used or found open: the
// link count is scratch between file writes (the writer sets it before each record).
bool Marked(EntData* e) {
    return e->m_flags.linkCount != 0;
}
void Mark(EntData* e, bool on) {
    e->m_flags.linkCount = on ? 1 : 0;
}

GroupClass* AsGroup(EntData* e) {
    return e && e->m_flags.type == ENT_GROUP ? dynamic_cast<GroupClass*>(e) : nullptr;
}

CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? static_cast<CurveClass*>(e) : nullptr;
}

Pt3D StartOf(CurveClass* c) {
    return c->CalcOnePoint(0.0);
}
Pt3D EndOf(CurveClass* c) {
    return c->CalcOnePoint(1.0);
}

bool SelfClosed(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kSelfClosed && std::fabs(a.y - b.y) < kSelfClosed &&
           std::fabs(a.z - b.z) < kSelfClosed;
}

// The walk both closure checks share; gap ends go to onGap (start before end).
template <class Gap> short ClosureWalk(kvoList* curves, kvoList* closed, Gap& onGap, bool markers) {
    if (!curves || curves->Qty() == 0) return 1;
    // A group closes when its own curves do; it is never added to the closed list.
    auto groupCloses = [&](GroupClass* group) {
        kvoList inner;
        GROUP_Expand(group, inner);
        return ClosureWalk(&inner, nullptr, onGap, markers) != 0;
    };
    if (curves->Qty() == 1) {
        EntData* e = static_cast<EntData*>(curves->Data(0));
        if (GroupClass* group = AsGroup(e)) return groupCloses(group) ? 1 : 0;
        CurveClass* c = AsCurve(e);
        if (!c) return 1;
        const Pt3D s = StartOf(c), t = EndOf(c);
        if ((s - t).length() < kClosedCurve) {
            if (closed) closed->Add(c);
            return 1;
        }
        if (markers) {
            onGap(t);
            onGap(s);
        }
        return 0;
    }
    short result = 1;
    for (long i = 0; i < curves->Qty(); ++i) {
        EntData* e = static_cast<EntData*>(curves->Data(i));
        if (GroupClass* group = AsGroup(e)) {
            if (!groupCloses(group)) result = 0;
            continue;
        }
        CurveClass* c = AsCurve(e);
        if (!c) {
            if (closed) closed->Add(e);
            continue;
        }
        const Pt3D s = StartOf(c), t = EndOf(c);
        if (SelfClosed(s, t)) {
            if (closed) closed->Add(c);
            continue;
        }
        const bool startShared = SharedEnd(s, curves, c), endShared = SharedEnd(t, curves, c);
        if (!startShared) onGap(s);
        if (!endShared) onGap(t);
        if (!startShared || !endShared) {
            Mark(c, true);
            result = 0;
            continue;
        }
        if (closed) closed->Add(c);
    }
    return result;
}

// Moves one defining point of the curve onto p, recorded for undo; the curve regenerates.
void MovePoint(CurveClass* n, long i, const Pt3D& p) {
    if (!n->m_pts || i < 0 || i >= n->NumDefPts) return;
    n->Undo(UNDO_PTS, UNDO_FLG_NONE);
    n->m_pts[i] = p;
    n->Regen();
}

// Moves the end (start or end) of n onto p, recorded for undo; n regenerates.
void MoveEnd(CurveClass* n, bool start, const Pt3D& p) {
    const int type = n->m_flags.type;
    if (!n->m_pts || n->NumDefPts < 1) return;
    if (type != ENT_LINE && type != ENT_CIRCLE && type != ENT_BSPL) return;
    n->Undo(UNDO_PTS, UNDO_FLG_NONE);
    if (type == ENT_CIRCLE) {
        auto* arc = static_cast<CircleClass*>(n);
        if (start)
            arc->ModifyStartPt(p);
        else
            arc->ModifyEndPt(p);
    } else if (type == ENT_LINE) {
        n->m_pts[start ? 0 : n->NumDefPts - 1] = p;
    } else {
        // A B-spline ends three points from the end, before its two slope points.
        const int32_t i = start ? 0 : n->NumDefPts - 3;
        if (i < 0) return;
        n->m_pts[i] = p;
    }
    n->Regen();
}

// Snaps the joints of a chain of curves: each curve's nearest end pair with the next one.
void SnapJoints(kvoList& chain) {
    const long n = chain.Qty();
    for (long i = 0; i < n; ++i)
        if (!AsCurve(static_cast<EntData*>(chain.Data(i)))) return;
    for (long i = 0; i < n && n > 1; ++i) {
        CurveClass* c = AsCurve(static_cast<EntData*>(chain.Data(i)));
        CurveClass* m = AsCurve(static_cast<EntData*>(chain.Data((i + 1) % n)));
        const Pt3D cs = StartOf(c), ce = EndOf(c), ms = StartOf(m), me = EndOf(m);
        const double d[4] = {(cs - ms).length(), (cs - me).length(), (ce - ms).length(),
                             (ce - me).length()};
        const int k = static_cast<int>(std::min_element(d, d + 4) - d);
        if (!(d[k] > 0 && d[k] < kSnapTolerance)) continue;
        const bool startOfM = k == 0 || k == 2;
        const Pt3D& onC = k < 2 ? cs : ce;
        // An arc by its centre keeps its end as its third point: moving that point (or a line
        // onto it) keeps the arc's centre where it was.
        const unsigned char sub = m->m_flags.subtype;
        if (!startOfM && m->m_flags.type == ENT_CIRCLE && (sub == 6 || sub == 9) && m->m_pts &&
            m->NumDefPts > 2) {
            if (c->m_flags.type == ENT_LINE)
                MoveEnd(c, k < 2, m->m_pts[2]);
            else
                MovePoint(m, 2, onC);
            continue;
        }
        MoveEnd(m, startOfM, onC);
    }
}

void FreeFace(EntData* face) {
    if (!face) return;
    GEI_Delete(face);
    delete face;
}

} // namespace

short SharedEnd(const Pt3D& p, kvoList* curves, EntData* curve) {
    for (long i = 0; curves && i < curves->Qty(); ++i) {
        CurveClass* c = AsCurve(static_cast<EntData*>(curves->Data(i)));
        if (!c || c == curve) continue;
        if ((StartOf(c) - p).length() < kSharedEnd || (EndOf(c) - p).length() < kSharedEnd)
            return 1;
    }
    return 0;
}

short CheckCurveClosure(kvoList* curves, kvoList* closed, short showGaps) {
    auto onGap = [&](const Pt3D& p) {
        if (showGaps) ShowGapPosition(p);
    };
    return ClosureWalk(curves, closed, onGap, false);
}

short CheckCurveClosureGaps(kvoList* curves, kvoList* markers) {
    auto onGap = [&](const Pt3D& p) {
        if (markers) markers->Add(CreateGapPosition(p));
    };
    return ClosureWalk(curves, nullptr, onGap, true);
}

void ShowGapPosition(Pt3D p) {
    if (!curview) return;
    G2D_pendrawmode(1, 1, 1);
    if (DspOutput* out = DSP_Output())
        out->Colour(prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8{0, 0, 0});
    DSP_DrawHilitePnt(p, 1);
    short h = 0, v = 0;
    curview->ModToWin(p, &h, &v);
    G2D_Arc(static_cast<short>(h - 4), static_cast<short>(v - 4), static_cast<short>(h + 4),
            static_cast<short>(v + 4), kvoPoint(static_cast<short>(h + 4), v), 360);
    G2D_line2d(h, static_cast<short>(v - 4), h, static_cast<short>(v - 8));
    G2D_line2d(static_cast<short>(h + 4), v, static_cast<short>(h + 8), v);
    G2D_line2d(h, static_cast<short>(v + 4), h, static_cast<short>(v + 8));
    G2D_line2d(static_cast<short>(h - 4), v, static_cast<short>(h - 8), v);
}

EntData* CreateGapPosition(Pt3D p) {
    auto* point = new PointClass(p);
    point->m_flags.pen.SetArrowStart(kGapMarker);
    point->Regen();
    return point;
}

short PROF_CheckCurvesClosed(kvoList* curves, kvoList* markers) {
    return markers ? CheckCurveClosureGaps(curves, markers) : CheckCurveClosure(curves, nullptr, 0);
}

short PROF_SortAllCurveChains(kvoList* curves, kvoList* chains, short* count, short snap) {
    if (count) *count = 0;
    if (!curves || !chains || !count) return 0;
    std::vector<EntData*> input;
    for (long i = 0; i < curves->Qty(); ++i)
        if (CurveClass* c = AsCurve(static_cast<EntData*>(curves->Data(i)))) input.push_back(c);
    for (EntData* c : input)
        Mark(c, false);
    kvoList pool;
    for (EntData* c : input)
        pool.Add(c);
    const double tol = snap ? kSnapTolerance : kClosedCurve;
    for (int pass = 0; pool.Qty() > 0 && pass <= kMostPasses; ++pass) {
        while (chains->Qty() <= *count)
            chains->Add(new kvoList());
        auto* kept = static_cast<kvoList*>(chains->Data(*count));
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        kvoList chain;
        if (!CURVE_SortList(&pool, &chain, tol, 1) || chain.Qty() == 0) break;
        if (snap) SnapJoints(chain);
        CheckCurveClosure(&chain, kept, 0);
        if (kept->Qty() > 0) {
            ++*count;
            for (long i = 0; i < kept->Qty(); ++i)
                Mark(static_cast<EntData*>(kept->Data(i)), true);
        }
        // A lone open curve is done with too: the pool must shrink on every pass.
        for (long i = 0; i < chain.Qty(); ++i)
            Mark(static_cast<EntData*>(chain.Data(i)), true);
        pool.Reset();
        for (EntData* c : input)
            if (!Marked(c)) pool.Add(c);
    }
    return *count > 0 ? 1 : 0;
}

short PROF_MakePlanarSurface(kvoList* curves, EntData* surface, long* out, short snap) {
    if (!surface) return 0;
    kvoList selected;
    if (!curves) {
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.selected && AsCurve(e)) selected.Add(e);
        curves = &selected;
    }
    auto* target = dynamic_cast<ASurfClass*>(surface);
    if (target && target->m_s1 == kCoverCurves) {
        kvoList sorted;
        CURVE_SortList(curves, &sorted, kCoverSort, 1);
        for (long i = 0; i < curves->Qty(); ++i)
            if (!sorted.Find(curves->Data(i))) sorted.Add(curves->Data(i));
        if (GEI_CurveToFaces(&sorted, surface)) return 1;
    }
    kvoList chains;
    short count = 0;
    PROF_SortAllCurveChains(curves, &chains, &count, snap);
    // Polygons and modeler surfaces are faces in their own right.
    std::vector<kvoList*> own;
    for (long i = 0; i < curves->Qty(); ++i) {
        auto* e = static_cast<EntData*>(curves->Data(i));
        if (!e || (e->m_flags.type != ENT_POLY && e->m_flags.type != ENT_ASURF)) continue;
        auto* l = new kvoList();
        l->Add(e);
        own.push_back(l);
    }
    std::vector<EntData*> faces, made;
    auto addChain = [&](kvoList* chain) {
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        auto* first = static_cast<EntData*>(chain->Data(0));
        if (chain->Qty() == 1 && first && first->m_flags.type == ENT_ASURF) {
            faces.push_back(first);
            return;
        }
        auto* face = new ASurfClass();
        if (!GEI_NSidedSurf(chain, face)) {
            delete face;
            return;
        }
        face->m_flags.SetSubType(kProfileSubtype);
        Pt3D normal;
        if (GEOMU_NormFromList(chain, &normal)) face->m_normal = face->m_xAxis = normal;
        faces.push_back(face);
        made.push_back(face);
    };
    for (short i = 0; i < count; ++i)
        addChain(static_cast<kvoList*>(chains.Data(i)));
    for (kvoList* l : own)
        addChain(l);
    // Holes first, then overlapping faces, then everything else into one.
    std::vector<EntData*> work = faces;
    const size_t n = work.size();
    for (int round = 0; round < 3; ++round)
        for (size_t a = 0; a < n; ++a) {
            PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
            for (size_t b = 0; b < n && work[a]; ++b) {
                if (a == b || !work[b]) continue;
                short relation = -1;
                if (round < 2 && !GEI_FaceFaceRelation(work[b], work[a], &relation)) continue;
                const short wanted = round == 0 ? 3 : 1;
                if (round < 2 && relation != wanted) continue;
                if (GEI_2DBoolean(work[a], work[b], round == 0 ? 1 : 0, work[a])) work[b] = nullptr;
            }
        }
    EntData* result = nullptr;
    for (EntData* f : work)
        if (f) result = f;
    short answer = 0;
    if (result) {
        GEI_CopyIds(result, surface, 0);
        GEI_CopyEntity(result, surface, 0);
        auto* from = dynamic_cast<ASurfClass*>(result);
        if (target && from) {
            target->m_normal = from->m_normal;
            // A surface placed on a solid's face keeps the normal it was placed with: a chain
            // running the other way round would turn its next regeneration upside down.
            if (target->m_s1 != kOnSolidFace) target->m_xAxis = from->m_xAxis;
        }
        surface->m_flags.SetSubType(kProfileSubtype);
        if (out) *out = 0;
        answer = 1;
    }
    for (EntData* f : made)
        FreeFace(f);
    for (long i = 0; i < chains.Qty(); ++i)
        delete static_cast<kvoList*>(chains.Data(i));
    for (kvoList* l : own)
        delete l;
    return answer;
}

short PROF_ProfileFromUVCurves(ASurfClass* base, kvoList* uvCurves, kvoList* modelCurves,
                               ASurfClass* result, short snap) {
    if (!base || !uvCurves || !modelCurves || !result) return 0;
    if (modelCurves->Qty() == 0)
        for (long i = 0; i < uvCurves->Qty(); ++i) {
            CurveClass* uv = AsCurve(static_cast<EntData*>(uvCurves->Data(i)));
            CurveClass* made = nullptr;
            if (uv && CRVFit_3DCurveFromParameterCurve(base, uv, 0, &made) && made)
                modelCurves->Add(made);
        }
    if (base->IsPlanar()) return PROF_MakePlanarSurface(modelCurves, result, nullptr, snap);
    // The curves are the caller's; the result takes the base's body whole.
    return GEI_AddSurfLoops(uvCurves, modelCurves, base, result);
}

namespace {

// Moves the parent curves from the plane the surface was placed on to the plane its solid's
// face has now. False when the face is not found (the curves stay).
bool FollowFace(ASurfClass* surface, EntData* solid, kvoList& parents) {
    Pt3D found, normal;
    if (!solid || !GEI_SolidPtNorm(solid, surface->m_intB, surface->m_constructDoubles[0],
                                   surface->m_constructDoubles[1], &found, &normal))
        return false;
    const Matrix4 turn(surface->m_xAxis, normal);
    const Pt3D anchor = surface->NumDefPts > 0 && surface->m_pts ? surface->m_pts[0] : Pt3D();
    const Pt3D foot = V3ProjPtPlane(Pt3D(0, 0, 0), normal, found);
    Matrix4 toOrigin, fromOrigin;
    toOrigin.translate(-anchor.x, -anchor.y, -anchor.z);
    fromOrigin.translate(foot.x, foot.y, foot.z);
    const Matrix4 move = toOrigin * turn * fromOrigin;
    surface->m_xAxis = surface->m_yAxis = normal;
    if (surface->NumDefPts > 0 && surface->m_pts)
        surface->m_pts[0] = foot;
    else
        surface->AssignPts(&foot, 1);
    for (long i = 0; i < parents.Qty(); ++i)
        if (CurveClass* c = AsCurve(static_cast<EntData*>(parents.Data(i))))
            c->Modify(2, move, nullptr);
    return true;
}

} // namespace

short PROF_Regen(ASurfClass* surface) {
    if (!surface) return 0;
    kvoList curves;
    EntData* parent = nullptr;
    for (long n = 1; LINK_GetPLink(surface->m_links, LINK_PROFILE, n, &parent); ++n)
        if (parent) curves.Add(parent);
    if (surface->m_s1 == kOnSolidFace && surface->m_intB > 0 && curves.Qty() > 0)
        FollowFace(surface, static_cast<EntData*>(curves.Data(0)), curves);
    if (curves.Qty() == 0) {
        surface->m_flags.SetDeleted(2);
        return 1;
    }
    long out = 0;
    return PROF_MakePlanarSurface(&curves, surface, &out, 0);
}
