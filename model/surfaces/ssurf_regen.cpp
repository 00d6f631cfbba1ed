// The construction routines of the surface regeneration: parents gathered by link kind and the
// modeler interface's operation of each kind.

#include "model/surfaces/ssurf_regen.h"

#include "foundation/base/kvolist.h"
#include "model/curves/curve.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_deform.h"
#include "model/modeler/gei_surface_combine.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/modeler/gei_surface_curves.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/surfaces/surfutil.h"

namespace {

// Rebuilds constructed surfaces from the entities they are linked to. The routines look up parents
// by link kind and 1-based index, arrange them in lists or roles such as profile and path, and
// return what the modeler operation returns. Option words and construction values are read from
// the surface itself, and a few routines also write points or values back to it before the modeler
// call. SURFU_InstallConstructionRoutines enters the routines by subtype and has to run before the
// regeneration table can reach them. The two slots hold function pointers filled from outside, so
// the fitting library can be called without including it here.
EntData* Parent(EntData* s, short kind, long n) {
    EntData* p = nullptr;
    // A failed lookup gives null whatever it left in p, so callers need only one test for a
    // missing parent.
    if (!LINK_GetPLink(s->m_links, kind, n, &p)) return nullptr;
    return p;
}

// The parents of the kind from index `from` up to the first missing one.
long ParentsFrom(EntData* s, short kind, long from, kvoList& out) {
    // A gap ends the search: with links at 1, 2 and 4 the loop stops at 3 and link 4 is not
    // collected.
    for (long n = from;; ++n) {
        EntData* p = Parent(s, kind, n);
        if (!p) break;
        out.Add(p);
    }
    // The list is appended to, not cleared, so the count includes whatever the caller had already
    // put in it.
    return out.Qty();
}

// The first defining point of an entity that has one.
bool FirstPoint(EntData* e, Pt3D* p) {
    // On false the target point is left untouched, so the caller must look at the result before
    // using it.
    if (!e || !e->AllocatedPts() || e->NumDefPts < 1) return false;
    *p = e->GetPts(0);
    return true;
}

short RegenFillet(ASurfClass* s) {
    return SURFU_RegenFillet(s);
}

} // namespace

long SURFU_CollectParents(EntData* surface, short linkKind, kvoList& out) {
    return surface ? ParentsFrom(surface, linkKind, 1, out) : out.Qty();
}

short SURFU_RegenRuled(ASurfClass* s) {
    kvoList curves;
    return SURFU_CollectParents(s, LINK_RULED_SURF, curves) >= 2 ? GEI_RuledSurface(&curves, s) : 0;
}

short SURFU_RegenLathe(ASurfClass* s) {
    EntData* profile = Parent(s, LINK_SOR_SURF, 1);
    return profile ? GEI_LatheSurface(profile, s) : 0;
}

SurfClosedSkinFn& SURFU_ClosedSkinSlot() {
    // A function-local static exists from the first call on, so the slot can be filled whatever
    // the order in which source files are initialised. The reference lets one accessor serve both
    // for setting and for reading.
    static SurfClosedSkinFn fn = nullptr;
    return fn;
}

SurfRailSweepFn& SURFU_RailSweepSlot() {
    static SurfRailSweepFn fn = nullptr;
    return fn;
}

short SURFU_RegenSkin(ASurfClass* s) {
    kvoList profiles, guides;
    SURFU_CollectParents(s, LINK_SURFACE_SKIN, profiles);
    SURFU_CollectParents(s, LINK_SURFACE_GUIDECURVE, guides);
    // Option 1 closes the skin through its first profile again.
    if (s->m_s2 == 1 && profiles.Qty() > 0) profiles.Add(profiles.Data(0));
    // The count includes a repeated first profile: one profile with option 1 makes two entries and
    // passes, while one profile without it fails.
    if (profiles.Qty() <= 1) return 0;
    // Guides decide the route. A closed skin that has them still goes to the modeler below, with
    // its first profile repeated at the end of the list.
    if (s->m_s2 == 1 && guides.Qty() == 0) {
        SurfClosedSkinFn fit = SURFU_ClosedSkinSlot();
        return fit ? fit(&profiles, s) : 0;
    }
    // Without guides the modeler gets null, not an empty list.
    return GEI_SkinSurface(&profiles, guides.Qty() ? &guides : nullptr, s, 1);
}

short SURFU_RegenCover(ASurfClass* s) {
    kvoList boundary;
    return SURFU_CollectParents(s, LINK_COONS_SURF, boundary) >= 1 ? GEI_NSidedSurf(&boundary, s)
                                                                   : 0;
}

short POLYSURF_Regen(ASurfClass* s) {
    if (s->m_flags.subtype != kASurfPolyconicNet) return 1;
    kvoList first, second;
    // These two are looked up one by one, so a missing link 1 does not hide link 2 as it would in
    // ParentsFrom.
    for (long n = 1; n <= 2; ++n)
        if (EntData* p = Parent(s, LINK_POLY_SURF, n)) first.Add(p);
    // With m_s1 equal to 2 the second list starts at link 3, so links 1 to 4 split into 1, 2 and
    // 3, 4. With another value it starts at link 6, and links 3 to 5 are not read.
    ParentsFrom(s, LINK_POLY_SURF, s->m_s1 == 2 ? 3 : 6, second);
    return GEI_NetSurface(&first, &second, s, 1);
}

short SURFU_RegenTube(ASurfClass* s) {
    EntData* path = Parent(s, LINK_TUBE_SURF, 1);
    return path ? GEI_TubeSurface(path, s) : 0;
}

short SURFU_RegenSweep(ASurfClass* s) {
    EntData* profile = Parent(s, LINK_SWEEP_SURF, 1);
    EntData* path = Parent(s, LINK_SWEEP_SURF, 2);
    if (!profile || !path) return 0;
    // Two defining points mark the swept stretch of the path by its parameters.
    if (s->GetNumDefPts() == 2 && s->AllocatedPts()) {
        // Only a curve can be evaluated at a parameter; with another kind of path the stored
        // points stay as they are.
        if (auto* curve = dynamic_cast<CurveClass*>(path)) {
            Pt3D a, b;
            // Both ends are computed into temporaries first, so the stretch moves as a whole or,
            // if either evaluation fails, not at all. Construction values 4 and 5 hold the
            // parameters, which lets the points follow a path that has changed.
            if (curve->CalcOnePoint(2, s->m_constructDoubles[4], &a, nullptr) &&
                curve->CalcOnePoint(2, s->m_constructDoubles[5], &b, nullptr)) {
                s->m_pts[0] = a;
                s->m_pts[1] = b;
            }
        }
    }
    Pt3D origin;
    // The origin is optional: without a marker, or with one that has no points, the sweep receives
    // null.
    const bool hasOrigin = FirstPoint(Parent(s, LINK_ORIGIN_MARKER, 1), &origin);
    return GEI_SweepSurface(profile, path, s, hasOrigin ? &origin : nullptr);
}

short SURFU_RegenBlend(ASurfClass* s) {
    kvoList parents;
    SURFU_CollectParents(s, LINK_BLEND_SURF, parents);
    // Only the low 16 bits choose the operation. Zero lofts through the collected parents;
    // anything else needs exactly two, taken in link order, for an edge blend.
    if (static_cast<int16_t>(s->m_intB) == 0) return GEI_LoftedSkin(&parents, s);
    if (parents.Qty() != 2) return 0;
    return GEI_EdgeBlend(static_cast<EntData*>(parents.Data(0)),
                         static_cast<EntData*>(parents.Data(1)), s);
}

short SURFU_RegenDraft(ASurfClass* s) {
    EntData* owner = Parent(s, LINK_TANGENT_SURF, 1);
    if (!owner) return 0;
    // The replacement is stored in the surface, so the next regeneration starts from it. With
    // value 4 at 0 and m_s1 at 3, 3.0 is stored and 3 is passed on.
    if (s->m_constructDoubles[4] < 1.0 && s->m_s1 != 0) s->m_constructDoubles[4] = s->m_s1;
    // The second parent may be missing and is then passed as null. The conversion to long cuts off
    // any fraction.
    return GEI_DraftSurface(owner, Parent(s, LINK_TANGENT_SURF, 2), long(s->m_constructDoubles[4]),
                            s->m_constructDoubles[0], s->m_constructDoubles[2],
                            s->m_constructDoubles[3], s);
}

short SURFU_RegenSweep2Pts(ASurfClass* s) {
    kvoList curves;
    // The link kind is the same as in SURFU_RegenSweep, but here the links form one list with no
    // separate path.
    return SURFU_CollectParents(s, LINK_SWEEP_SURF, curves) >= 1 ? GEI_Sweep2Pts(&curves, s) : 0;
}

short SURFU_RegenCap(ASurfClass* s) {
    kvoList boundary;
    // Covers use this link kind too; the subtype in the regeneration table tells the two apart.
    SURFU_CollectParents(s, LINK_COONS_SURF, boundary);
    return GEI_SurfaceFill(s, boundary);
}

short SURFU_RegenStitch(ASurfClass* s) {
    kvoList surfaces;
    return SURFU_CollectParents(s, LINK_SURFACE_JOIN, surfaces) >= 1
               ? GEI_StitchFaceList(&surfaces, s)
               : 0;
}

short SURFU_RegenBranched(ASurfClass* s) {
    kvoList curves;
    return SURFU_CollectParents(s, LINK_BRANCHED_SURF, curves) >= 3
               ? GEI_BranchedSurface(&curves, s)
               : 0;
}

short SURFU_RegenBend(ASurfClass* s) {
    EntData* body = Parent(s, LINK_SOLID_BEND, 1);
    EntData* guide = Parent(s, LINK_SOLID_BEND, 2);
    // Every input is checked before any is read: a missing axis or curve is no bend.
    if (!body || !guide) return 0;
    // Both bend subtypes share this routine. The subtype decides how the guide is read: its first
    // two points as an axis, or the whole of it as a curve.
    if (s->m_flags.subtype == kASurfBend) {
        if (!guide->AllocatedPts() || guide->NumDefPts < 2) return 0;
        const Pt3D a = guide->GetPts(0), b = guide->GetPts(1);
        // The axis keeps its length: points (0,0,0) and (0,0,5) give (0,0,5), not a unit vector.
        s->m_xAxis = b - a;
        // Storage is made only when the surface has no point yet, and the test after it catches a
        // failed allocation. GEI_BendSolid is given just the body and the surface, so the axis and
        // its base point must be stored in the surface before the call.
        if (!s->AllocatedPts() || s->NumDefPts < 1) s->AssignPts(nullptr, 1);
        if (!s->AllocatedPts()) return 0;
        s->m_pts[0] = a;
        return GEI_BendSolid(body, s);
    }
    if (s->m_flags.subtype == kASurfCurveBend) {
        auto* curve = dynamic_cast<CurveClass*>(guide);
        return curve ? GEI_BendToCurve(body, curve, s) : 0;
    }
    return 0;
}

short SURFU_RegenNet(ASurfClass* s) {
    kvoList all, first, second;
    SURFU_CollectParents(s, LINK_SURFACE_NET, all);
    for (long i = 0; i < all.Qty(); ++i)
        (i + 1 <= s->m_s1 ? first : second).Add(all.Data(i));
    // The first m_s1 curves run one way and the rest the other: five curves with m_s1 at 2 split
    // into two and three. Four curves with m_s1 at 3 leave a single one in the second list and
    // fail.
    if (first.Qty() < 2 || second.Qty() < 2) return 0;
    return GEI_NetSurface(&first, &second, s, 1);
}

void SURFU_CopyFont(ASurfClass* source, ASurfClass* target) {
    if (!source || !target) return;
    target->m_flags.resolution = source->m_flags.resolution;
    target->m_flags.pen = source->m_flags.pen;
    target->m_flags.layerId = source->m_flags.layerId;
    target->m_reversed = source->m_reversed;
    target->m_isoU = source->m_isoU;
    target->m_isoV = source->m_isoV;
    target->m_displayMethod = source->m_displayMethod;
}

void SURFU_InstallConstructionRoutines() {
    SURFU_SetRegenRoutine(kASurfRuled, SURFU_RegenRuled);
    SURFU_SetRegenRoutine(kASurfLathe, SURFU_RegenLathe);
    SURFU_SetRegenRoutine(kASurfSkin, SURFU_RegenSkin);
    SURFU_SetRegenRoutine(kASurfCover, SURFU_RegenCover);
    SURFU_SetRegenRoutine(kASurfPolyconicNet, POLYSURF_Regen);
    SURFU_SetRegenRoutine(kASurfTube, SURFU_RegenTube);
    SURFU_SetRegenRoutine(kASurfSweep, SURFU_RegenSweep);
    SURFU_SetRegenRoutine(kASurfBlend, SURFU_RegenBlend);
    SURFU_SetRegenRoutine(kASurfDraft, SURFU_RegenDraft);
    SURFU_SetRegenRoutine(kASurfSweep2Points, SURFU_RegenSweep2Pts);
    SURFU_SetRegenRoutine(kASurfFillet, RegenFillet);
    // This kind has no gathering step here; the modeler function sits in the table itself.
    SURFU_SetRegenRoutine(kASurfFitted, GEI_MakeTube);
    SURFU_SetRegenRoutine(kASurfCap, SURFU_RegenCap);
    SURFU_SetRegenRoutine(kASurfStitched, SURFU_RegenStitch);
    SURFU_SetRegenRoutine(kASurfBranched, SURFU_RegenBranched);
    SURFU_SetRegenRoutine(kASurfBend, SURFU_RegenBend);
    SURFU_SetRegenRoutine(kASurfCurveBend, SURFU_RegenBend);
    SURFU_SetRegenRoutine(kASurfNet, SURFU_RegenNet);
}
