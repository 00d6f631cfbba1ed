// The construction routines of the surface regeneration: parents gathered by link kind and the
// modeler interface's operation of each kind.

#include "modeling/cad_entities/surfaces/ssurf_regen.h"

#include "modeling/acis/gei_surface_combine.h"
#include "modeling/acis/gei_surface_covers.h"
#include "modeling/acis/gei_surface_curves.h"
#include "modeling/acis/gei_surface_skins.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/cad_entities/surfaces/surfutil.h"

namespace {

// The surface's parents of the link kind, in link order.
long Parents(ASurfClass* s, short kind, kvoList& out) {
    // Link numbers start at 1, and the walk ends at the first number without a link. Null parents
    // are dropped, so a list position need not match its link number. The answer is the list's
    // whole count, including anything it held before.
    EntData* p = nullptr;
    for (long n = 1; LINK_GetPLink(s->m_links, kind, n, &p); ++n)
        if (p) out.Add(p);
    return out.Qty();
}

// The pointer starts as null, so a lookup that writes nothing answers null.
EntData* Parent(ASurfClass* s, short kind, long n) {
    EntData* p = nullptr;
    LINK_GetPLink(s->m_links, kind, n, &p);
    return p;
}

// Like most routines here, it answers 0 without calling the modeler when too few parents are
// linked.
short Ruled(ASurfClass* s) {
    kvoList curves;
    return Parents(s, LINK_RULED_SURF, curves) >= 2 ? GEI_RuledSurface(&curves, s) : 0;
}

short Lathe(ASurfClass* s) {
    EntData* profile = Parent(s, LINK_SOR_SURF, 1);
    return profile ? GEI_LatheSurface(profile, s) : 0;
}

// Sections are required and guide curves optional: without guides the modeler gets a null list,
// not an empty one.
short Skin(ASurfClass* s) {
    kvoList sections, guides;
    if (Parents(s, LINK_SURFACE_SKIN, sections) < 1) return 0;
    Parents(s, LINK_SURFACE_GUIDECURVE, guides);
    // Option 1 closes the skin through its first section again.
    if (s->m_s2 == 1) sections.Add(sections.Data(0));
    return GEI_SkinSurface(&sections, guides.Qty() ? &guides : nullptr, s, 1);
}

// Edge links are tried only when there are no Coons parents, so the list is still empty then and
// the two kinds never mix.
short Cover(ASurfClass* s) {
    kvoList boundary;
    // The surface tools link a cover's boundary as Coons parents.
    if (Parents(s, LINK_COONS_SURF, boundary) < 1) Parents(s, LINK_EDGE_SURF, boundary);
    return boundary.Qty() >= 1 ? GEI_NSidedSurf(&boundary, s) : 0;
}

short Tube(ASurfClass* s) {
    EntData* path = Parent(s, LINK_TUBE_SURF, 1);
    return path ? GEI_TubeSurface(path, s) : 0;
}

// Link order decides the roles: the first parent is the profile and the second the path, and both
// must be present.
short Sweep(ASurfClass* s) {
    EntData* profile = Parent(s, LINK_SWEEP_SURF, 1);
    EntData* path = Parent(s, LINK_SWEEP_SURF, 2);
    if (!profile || !path) return 0;
    // The third parent is the sweep's end (option 2) or its alignment entity.
    EntData* third = s->m_s2 == 2 ? nullptr : Parent(s, LINK_SWEEP_SURF, 3);
    Pt3D align;
    Pt3D* alignment = nullptr;
    // Only the first defining point of the third parent is used. Without one, the modeler gets a
    // null alignment.
    if (third && third->GetNumDefPts() > 0) {
        align = third->GetPts(0);
        alignment = &align;
    }
    return GEI_SweepSurface(profile, path, s, alignment);
}

short Blend(ASurfClass* s) {
    kvoList parents;
    Parents(s, LINK_BLEND_SURF, parents);
    // Only the low 16 bits choose the branch, so 65536 counts as 0. The loft takes the parents in
    // whatever number they come, while the edge blend needs exactly two.
    if (static_cast<int16_t>(s->m_intB) == 0) return GEI_LoftedSkin(&parents, s);
    if (parents.Qty() != 2) return 0;
    return GEI_EdgeBlend(static_cast<EntData*>(parents.Data(0)),
                         static_cast<EntData*>(parents.Data(1)), s);
}

short Draft(ASurfClass* s) {
    EntData* source = Parent(s, LINK_TANGENT_SURF, 1);
    if (!source) return 0;
    // The edge id comes from the double, cut to a whole number; m_s1 steps in only when the double
    // is below 1 and m_s1 is not zero. So 12.0 gives 12 whatever m_s1 holds, and 0 with m_s1 = 7
    // gives 7.
    long edgeId = long(s->m_constructDoubles[4]);
    if (s->m_constructDoubles[4] < 1 && s->m_s1 != 0) edgeId = s->m_s1;
    return GEI_DraftSurface(source, Parent(s, LINK_TANGENT_SURF, 2), edgeId,
                            s->m_constructDoubles[0], s->m_constructDoubles[2],
                            s->m_constructDoubles[3], s);
}

// Uses the same link kind as Sweep, but passes all the parents as one list of curves without
// separate roles.
short Sweep2Pts(ASurfClass* s) {
    kvoList curves;
    return Parents(s, LINK_SWEEP_SURF, curves) >= 1 ? GEI_Sweep2Pts(&curves, s) : 0;
}

short Cap(ASurfClass* s) {
    kvoList boundary;
    return Parents(s, LINK_EDGE_SURF, boundary) >= 1 ? GEI_SurfaceFill(s, boundary) : 0;
}

short Stitched(ASurfClass* s) {
    kvoList surfaces;
    return Parents(s, LINK_SURFACE_JOIN, surfaces) >= 1 ? GEI_StitchFaceList(&surfaces, s) : 0;
}

short Branched(ASurfClass* s) {
    kvoList curves;
    return Parents(s, LINK_BRANCHED_SURF, curves) >= 3 ? GEI_BranchedSurface(&curves, s) : 0;
}

short Offset(ASurfClass* s) {
    EntData* source = Parent(s, LINK_SURFACE_OFFSET, 1);
    return source ? GEI_Offset(source, s) : 0;
}

// Both families share one link kind, and m_s1 tells how many of the gathered parents form the
// first: 5 parents with m_s1 = 2 split into 2 and 3. Each family needs two, so m_s1 below 2 is
// refused.
short Net(ASurfClass* s) {
    kvoList all, first, second;
    Parents(s, LINK_SURFACE_NET, all);
    for (long i = 0; i < all.Qty(); ++i)
        (i < s->m_s1 ? first : second).Add(all.Data(i));
    if (first.Qty() < 2 || second.Qty() < 2) return 0;
    return GEI_NetSurface(&first, &second, s, 1);
}

} // namespace

// The routines above are local to this file and reached only through this table, so a new one has
// no effect until it is registered here. Kind 32 goes straight to the modeler interface, without
// gathering parents here first.
void SURFU_InstallConstructionRoutines() {
    SURFU_SetRegenRoutine(11, Ruled);
    SURFU_SetRegenRoutine(12, Lathe);
    SURFU_SetRegenRoutine(13, Skin);
    SURFU_SetRegenRoutine(14, Cover);
    SURFU_SetRegenRoutine(20, Tube);
    SURFU_SetRegenRoutine(21, Sweep);
    SURFU_SetRegenRoutine(25, Blend);
    SURFU_SetRegenRoutine(27, Draft);
    SURFU_SetRegenRoutine(28, Sweep2Pts);
    SURFU_SetRegenRoutine(32, GEI_MakeTube);
    SURFU_SetRegenRoutine(64, Cap);
    SURFU_SetRegenRoutine(66, Stitched);
    SURFU_SetRegenRoutine(69, Branched);
    SURFU_SetRegenRoutine(223, Offset);
    SURFU_SetRegenRoutine(251, Net);
}
