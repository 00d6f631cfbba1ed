// Local face, wall, deformation and array features regenerated from their parents.

#include "model/solids/solidu_local.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "model/curves/curve.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_deform.h"
#include "model/modeler/gei_feature_arrays.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_move_faces.h"
#include "model/modeler/gei_shell.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_other.h"
#include "model/solids/solidu_profile.h"

namespace {

// Numbers parents from 1. Null means either that there is no n-th link or that the link has no
// target, so callers cannot tell the two apart.
EntData* parent(SolidClass* s, short kind, long n = 1) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->m_links, kind, n, &e) ? e : nullptr;
}
// A parent that is not a solid also comes back as null, so the callers treat a wrong type like a
// missing input.
SolidClass* solid_parent(SolidClass* s, short kind) {
    return dynamic_cast<SolidClass*>(parent(s, kind));
}

// The link kind and body operation are fixed at compile time, one pair for each case of the
// dispatcher. A missing solid parent gives 0, a failure, and not -1, which would tell the caller
// that the subtype is not handled here.
template <short Kind, short (*Op)(SolidClass*, SolidClass*)> short regen(SolidClass* s) {
    SolidClass* p = solid_parent(s, Kind);
    return p ? Op(p, s) : 0;
}

// The second parent picks the form of the call: a curve brings in all parents from the second up
// to the first gap, anything else is passed alone in place of the curve list.
short regen_parting_line(SolidClass* s) {
    SolidClass* p = solid_parent(s, LINK_SOLID_PARTINGLINE);
    if (!p) return 0;
    EntData* second = parent(s, LINK_SOLID_PARTINGLINE, 2);
    if (!second) return 0;
    if (!dynamic_cast<CurveClass*>(second)) return GEI_SolidPartingLine(p, nullptr, second, s);
    kvoList curves;
    for (long n = 2; EntData* c = parent(s, LINK_SOLID_PARTINGLINE, n); ++n)
        curves.Add(c);
    return GEI_SolidPartingLine(p, &curves, nullptr, s);
}

short regen_bend(SolidClass* s) {
    EntData* owner = parent(s, LINK_SOLID_BEND, 1);
    if (!owner) return 0;
    // The axis parent is optional: without it the bend uses the direction and point the solid
    // already keeps. An axis from (1, 0, 0) to (1, 0, 5) sets XAxis to (0, 0, 5), not scaled to
    // unit length here, and moves the solid's second point to (1, 0, 0).
    if (EntData* axis = parent(s, LINK_SOLID_BEND, 2); axis && axis->NumDefPts >= 2) {
        const Pt3D a = axis->GetPts(0), b = axis->GetPts(1);
        s->data.XAxis = b - a;
        if (s->NumDefPts >= 2) s->SetPts(1, a);
    }
    return GEI_BendSolid(owner, s);
}

// Shares its link kind with the plain bend, but here the second parent is required and must be a
// curve.
short regen_bend_to_curve(SolidClass* s) {
    EntData* owner = parent(s, LINK_SOLID_BEND, 1);
    auto* curve = dynamic_cast<CurveClass*>(parent(s, LINK_SOLID_BEND, 2));
    return owner && curve ? GEI_BendToCurve(owner, curve, s) : 0;
}

template <short (*Op)(SolidClass*, SolidClass*)> short regen_array(SolidClass* s) {
    EntData* e = nullptr;
    auto* p = LINK_GetFeatureParent(s, 1, &e) ? dynamic_cast<SolidClass*>(e) : nullptr;
    if (!p) {
        MSGLOG_AddErrorMsg("(!LINK_GetPLink (solid->Links, LINK_SOLID_FEATURE_ARRAY, 1, &pTemp))",
                           __FILE__, __LINE__);
        return 0;
    }
    return Op(p, s);
}

} // namespace

// SOLIDU_RegenFeature asks here first and tries its own subtypes only after -1, so a failed
// operation must not be reported as -1.
short SOLIDU_RegenLocalFeature(SolidClass* solid) {
    if (!solid) return 0;
    switch (solid->m_flags.subtype) {
    case 225:
        return regen<LINK_SOLID_REPLACE_FACE, &GEI_SolidTweakFace>(solid);
    case 231:
        return regen<LINK_SOLID_TAPER, &GEI_SolidTaper>(solid);
    case 232:
        return regen_parting_line(solid);
    case 233:
        return regen<LINK_SOLID_REMOVE_FACE, &GEI_SolidRemoveFace>(solid);
    case 234:
        return regen<LINK_SOLID_MOVE_FACE, &GEI_SolidMoveFace>(solid);
    case 239:
        return regen<LINK_SOLID_OFFSET_FACE, &GEI_SolidOffsetFace>(solid);
    case 243:
        return regen<LINK_SOLID_REPLACE_FACE, &GEI_SolidReplaceFace>(solid);
    case 230:
        return regen<LINK_SOLID_SHELL, &GEI_ShellSolid>(solid);
    case 241:
        return SOLIDU_RegenThin(solid);
    // SOLIDU_RegenThicken finds its own input and must not go through ThroughLocal, which would
    // lead back to this case without end.
    case 242:
        return SOLIDU_RegenThicken(solid);
    case 238:
        return regen<LINK_SOLID_WARP, &GEI_SolidWarp>(solid);
    case 50:
        return regen_bend(solid);
    case 51:
        return regen<LINK_SOLID_TWIST, &GEI_TwistSolid>(solid);
    case 52:
        return regen<LINK_SOLID_STRETCH, &GEI_StretchSolid>(solid);
    case 54:
        return regen_bend_to_curve(solid);
    case 247:
        return regen_array<&GEI_FeatureArray>(solid);
    case 251:
        return regen_array<&GEI_FACylindrical>(solid);
    case 252:
        return regen_array<&GEI_FASpherical>(solid);
    case 253:
        return regen_array<&GEI_FALArray>(solid);
    case 254:
        return regen_array<&GEI_FAPolar>(solid);
    default:
        return -1;
    }
}
