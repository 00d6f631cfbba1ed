// The feature dispatcher of the solid regeneration: chamfers, blends, booleans, holes and
// bosses, cut-outs and add-ons, lips, ribs and arrays, each from its inputs by link kind.

#include "model/solids/solidu_feature.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "model/annotations/dcmregen.h"
#include "model/curves/circle.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_arrays.h"
#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_chamfers.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_cutout.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_holes.h"
#include "model/modeler/gei_ribs.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_local.h"
#include "model/solids/solidu_other.h"
#include "model/solids/solidu_profile.h"

#include <string>
#include <vector>

namespace {

using solidu_regen::Parent;

// The parents of the kind from the n-th on, deleted targets skipped.
void ParentsFrom(SolidClass* s, short kind, long n, kvoList& out) {
    for (;; ++n) {
        EntData* e = nullptr;
        if (!LINK_GetPLink(s->m_links, kind, n, &e)) break;
        if (e) out.Add(e);
    }
}

// The tools of a boolean: the parents of the kind from the second on, groups replaced by
// their members.
void ToolsOf(SolidClass* s, short kind, kvoList& tools) {
    for (long i = 2;; ++i) {
        EntData* e = nullptr;
        if (!LINK_GetPLink(s->m_links, kind, i, &e)) break;
        if (!e) continue;
        if (e->m_flags.type == ENT_GROUP)
            AddGroupToList(&tools, e, 1);
        else
            tools.Add(e);
    }
}

short RegenUnion(SolidClass* s) {
    EntData* base = Parent(s, LINK_SOLID_UNION, 1);
    kvoList tools;
    ToolsOf(s, LINK_SOLID_UNION, tools);
    if (!base) {
        // Only groups left: the union has nothing to unite and stays as it is, a plain solid.
        kvoList members;
        for (long i = 2;; ++i) {
            EntData* e = nullptr;
            if (!LINK_GetPLink(s->m_links, LINK_SOLID_UNION, i, &e)) break;
            if (e && e->m_flags.type == ENT_GROUP) GetGroupList(e, &members);
        }
        if (members.Qty() == 0) return 0;
        s->m_flags.SetSubType(16);
        return 1;
    }
    if (base->m_flags.type == ENT_GROUP) {
        kvoList members;
        GetGroupList(base, &members);
        if (members.Qty() == 0) return 0;
        base = static_cast<EntData*>(members.Data(0));
        // Every further member joins the tools.
        for (long i = 1; i < members.Qty(); ++i)
            tools.Add(members.Data(i));
    }
    if (tools.Qty() == 0) return 0;
    return GEI_UnionSolid(base, &tools, s);
}

short RegenSubtract(SolidClass* s) {
    EntData* base = Parent(s, LINK_SOLID_SUBTRACT, 1);
    if (!base) return 0;
    kvoList tools;
    ToolsOf(s, LINK_SOLID_SUBTRACT, tools);
    if (tools.Qty() == 0) return 0;
    return GEI_SubtractSolid(base, &tools, s);
}

short RegenIntersect(SolidClass* s) {
    EntData* first = Parent(s, LINK_SOLID_INTERSECT, 1);
    EntData* second = Parent(s, LINK_SOLID_INTERSECT, 2);
    if (!first || !second) return 0;
    // Only a success counts: -1 is a failure here.
    return GEI_IntersectSolid(first, second, s, 1) > 0 ? 1 : 0;
}

// The point a hole or boss position stands for: a circle's centre (not every circle keeps it
// as its first point), else the first point.
Pt3D PositionPoint(EntData* e) {
    if (auto* circle = e && e->m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(e) : nullptr)
        return circle->Center();
    if (e && e->AllocatedPts() && e->NumDefPts > 0) return e->AccessPts(0)[0];
    return Pt3D();
}

short RegenHoleOrBoss(SolidClass* s) {
    const bool boss = s->m_flags.subtype == kSolidBoss;
    EntData* target = Parent(s, boss ? LINK_SOLID_BOSS : LINK_SOLID_HOLE, 1);
    if (!target) return 0;
    kvoList all;
    LINK_GetLinks(all, s, LINK_DIR_PARENT, LINK_HOLE_CENTER);
    kvoList positions;
    const long n = all.Qty() < kMaxHolePositions ? all.Qty() : kMaxHolePositions;
    if (all.Qty() > kMaxHolePositions) {
        const std::string text =
            "SOLIDU_RegenFeature: " + std::to_string(all.Qty() - kMaxHolePositions) +
            " positions beyond the first 1000 are left out";
        MSGLOG_AddWarningMsg(text.c_str(), __FILE__, __LINE__);
    }
    std::vector<Pt3D> projected(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(all.Data(i));
        positions.Add(e);
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        if (!GEI_FindClosestPoint(target, PositionPoint(e), &closest, &u, &v, &face)) {
            closest = Pt3D();
            face = -1;
        }
        projected[static_cast<size_t>(i)] = closest;
        s->AssignPts(projected.data(), n);
        s->data.RefId1 = face;
        s->data.D6 = u;
        s->data.D7 = v;
        s->AttachFeatureClues();
    }
    return static_cast<short>(boss ? GEI_Boss(target, s, &positions)
                                   : GEI_HoleSolid(target, s, &positions));
}

bool IsText(const EntData* e) {
    return e && e->m_flags.type == ENT_TEXT;
}

short RegenCutOut(SolidClass* s) {
    const bool cut = s->m_flags.subtype == kSolidCutOut;
    const short kind = cut ? LINK_SOLID_CUTOUT : LINK_SOLID_ADDON;
    EntData* target = Parent(s, kind, 1);
    EntData* profile = Parent(s, kind, 2);
    if (!target || !profile) return 0;
    if (profile->m_flags.type == ENT_SOLID && profile->m_flags.subtype == kSolidSketch) {
        // The sketch's outline stands in: its own face is made only for what is built on it.
        return SOLIDU_WithSketchProfile(profile, s, [&](EntData* face, SolidClass* into) {
            return cut ? GEI_CutOutSolid(target, face, into) : GEI_AddOnSolid(target, face, into);
        });
    }
    if (IsText(profile)) {
        // The outline's planar surface is swept as a modeler-surface profile, all letters at once.
        s->data.S1 = 4;
        return SOLIDU_WithTextProfile(profile, s, false, [&](EntData* face, SolidClass* into) {
            return cut ? GEI_CutOutSolid(target, face, into) : GEI_AddOnSolid(target, face, into);
        });
    }
    return cut ? GEI_CutOutSolid(target, profile, s) : SOLIDU_AddOnSolid(s);
}

short RegenRib(SolidClass* s) {
    // A rib standing at right angles to its draft cannot be built.
    if (s->data.D2 > 89.9 && s->data.D2 < 90.1) return 0;
    auto* target = dynamic_cast<SolidClass*>(Parent(s, LINK_SOLID_RIB, 1));
    kvoList curves;
    ParentsFrom(s, LINK_SOLID_RIB, 2, curves);
    if (curves.Qty() > 0) {
        auto* last = static_cast<EntData*>(curves.Data(curves.Qty() - 1));
        if (last->m_flags.type == ENT_SOLID && last->m_flags.subtype == kSolidSketch) {
            curves.Reset();
            DCM_GetSketchCurves(last, &curves);
        }
    }
    if (!target || curves.Qty() == 0) return 0;
    std::vector<void*> picked;
    for (long i = 0; i < curves.Qty(); ++i)
        picked.push_back(curves.Data(i));
    Pt3D direction = s->data.XAxis;
    const short made = GEI_Rib(target, s, curves, direction);
    // Curves extended to the solid took the picked ones' places; they are ours to delete.
    for (long i = 0; i < curves.Qty(); ++i)
        if (curves.Data(i) != picked[static_cast<size_t>(i)])
            GEI_DeleteCurveEntity(static_cast<EntData*>(curves.Data(i)));
    return made;
}

} // namespace

short SOLIDU_AddOnSolid(SolidClass* s) {
    EntData* target = Parent(s, LINK_SOLID_ADDON, 1);
    EntData* profile = Parent(s, LINK_SOLID_ADDON, 2);
    if (!target || !profile) return 0;
    return GEI_AddOnSolid(target, profile, s);
}

short SOLIDU_LipSolid(SolidClass* s) {
    EntData* target = Parent(s, LINK_SOLID_LIP, 1);
    kvoList profile;
    ParentsFrom(s, LINK_SOLID_LIP, 2, profile);
    auto* base = dynamic_cast<SolidClass*>(target);
    if (!base || profile.Qty() == 0) return 0;
    Pt3D reference;
    if (s->AllocatedPts() && s->NumDefPts > 0) reference = s->AccessPts(0)[0];
    return GEI_Lip(base, s, profile, reference);
}

short SOLIDU_RegenFeature(SolidClass* s) {
    if (!s) return 0;
    // Local face, wall, deformation and array features first (feature arrays among them).
    if (const short local = SOLIDU_RegenLocalFeature(s); local != -1) return local;
    switch (s->m_flags.subtype) {
    case 175:
    case 176:
    case 177:
    case 211:
        return GEI_CreateChamfer(s) > 0 ? 1 : 0;
    case 200:
        return RegenUnion(s);
    case 201:
        return RegenSubtract(s);
    case 202:
        return RegenIntersect(s);
    case 206:
        return SOLIDU_LipSolid(s);
    case 208:
        return GEI_RectArray(s);
    case 209:
        return GEI_PolarArray(s);
    case 210:
        return GEI_EdgeFillet(s);
    case 212:
    case 213:
    case 214:
    case 215:
        return RegenHoleOrBoss(s);
    case 218:
    case 219:
        return RegenCutOut(s);
    case 221:
        return GEI_FaceFillet(s);
    case 222:
        return GEI_VertexBlend(s);
    case 227:
        return RegenRib(s);
    case 235:
        return GEI_EdgeFillet2(s);
    case 236:
        return GEI_AdvancedBlends(s) > 0 ? 1 : 0;
    default:
        return -1;
    }
}

void SOLIDU_RegisterFeatures() {
    SOLIDU_RegisterRegeneration();
}
