// Blend, chamfer, boolean and solid-from-faces features regenerated from their parents.

#include "modeling/cad_entities/solids/solidu_feature.h"

#include "modeling/acis/gei_blends.h"
#include "modeling/acis/gei_blends_advanced.h"
#include "modeling/acis/gei_booleans.h"
#include "modeling/acis/gei_chamfers.h"
#include "modeling/acis/gei_stitch.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"

namespace {

EntData* parent(SolidClass* s, short kind, long n) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->m_links, kind, n, &e) ? e : nullptr;
}

// The solids and modeler surfaces among a group's members from member `first` on, nested
// groups descended (to a bounded depth, so a group inside itself ends); the number added.
long add_group(kvoList& out, EntData* group, long first, int depth = 0) {
    if (!group || depth > 32) return 0;
    long added = 0;
    EntData* member = nullptr;
    // The members are the group's parents of the group kind.
    for (long m = first; LINK_GetPLink(group->m_links, LINK_GROUP, m, &member); ++m) {
        if (!member) continue;
        const auto type = member->m_flags.type;
        if (type == ENT_GROUP) {
            added += add_group(out, member, 1, depth + 1);
        } else if (type == ENT_SOLID || type == ENT_ASURF) {
            out.Add(member);
            ++added;
        }
    }
    return added;
}

// The tools of a boolean: the parents of the kind from the second on, groups replaced by
// their members.
void tools_of(SolidClass* s, short kind, kvoList& tools) {
    for (long i = 2;; ++i) {
        EntData* e = parent(s, kind, i);
        if (!e) break;
        if (e->m_flags.type == ENT_GROUP)
            add_group(tools, e, 1);
        else
            tools.Add(e);
    }
}

short regen_union(SolidClass* s) {
    EntData* base = parent(s, LINK_SOLID_UNION, 1);
    if (!base) return 0;
    kvoList tools;
    tools_of(s, LINK_SOLID_UNION, tools);
    if (base->m_flags.type == ENT_GROUP) {
        kvoList members;
        add_group(members, base, 1);
        if (members.Qty() == 0) return 0;
        base = static_cast<EntData*>(members.Data(0));
        if (members.Qty() > 1) tools.Add(members.Data(1));
    }
    if (tools.Qty() == 0) return 0;
    return GEI_UnionSolid(base, &tools, s);
}

short regen_subtract(SolidClass* s) {
    EntData* base = parent(s, LINK_SOLID_SUBTRACT, 1);
    if (!base) return 0;
    kvoList tools;
    tools_of(s, LINK_SOLID_SUBTRACT, tools);
    if (tools.Qty() == 0) return 0;
    return GEI_SubtractSolid(base, &tools, s);
}

short regen_intersect(SolidClass* s) {
    EntData* first = parent(s, LINK_SOLID_INTERSECT, 1);
    EntData* second = parent(s, LINK_SOLID_INTERSECT, 2);
    if (!first || !second) return 0;
    // Only a success counts: -1 is a failure here, reported on.
    return GEI_IntersectSolid(first, second, s, 1) > 0 ? 1 : 0;
}

short regen_chamfer(SolidClass* s) {
    return GEI_CreateChamfer(s) > 0 ? 1 : 0;
}

short regen_solid_from_faces(SolidClass* s) {
    return GEI_SolidFromFaces(s);
}

} // namespace

void SOLIDU_RegisterFeatures() {
    static bool done = false;
    if (done) return;
    done = true;
    SOLIDU_RegenEntry(235) = &GEI_EdgeFillet2;
    SOLIDU_RegenEntry(210) = &GEI_EdgeFillet;
    SOLIDU_RegenEntry(221) = &GEI_FaceFillet;
    // Vertex blends and advanced blends.
    SOLIDU_RegenEntry(222) = &GEI_VertexBlend;
    SOLIDU_RegenEntry(236) = [](SolidClass* s) -> short { return GEI_AdvancedBlends(s) > 0; };
    for (unsigned char sub : {175, 176, 177, 211})
        SOLIDU_RegenEntry(sub) = &regen_chamfer;
    SOLIDU_RegenEntry(200) = &regen_union;
    SOLIDU_RegenEntry(201) = &regen_subtract;
    SOLIDU_RegenEntry(202) = &regen_intersect;
    SOLIDU_RegenEntry(223) = &regen_solid_from_faces;
}
