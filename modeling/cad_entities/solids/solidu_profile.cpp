// Profile solids and their features regenerated from their parents.

#include "modeling/cad_entities/solids/solidu_profile.h"

#include "modeling/acis/gei_arrays.h"
#include "modeling/acis/gei_cutout.h"
#include "modeling/acis/gei_holes.h"
#include "modeling/acis/gei_pipe_loft.h"
#include "modeling/acis/gei_split.h"
#include "modeling/acis/gei_sweep.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"

namespace {

EntData* parent(SolidClass* s, short kind, long n) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->m_links, kind, n, &e) ? e : nullptr;
}

// The parents of one kind from the first (or second) on, until one is missing.
void parents(SolidClass* s, short kind, long from, kvoList& out) {
    for (long i = from;; ++i) {
        EntData* e = parent(s, kind, i);
        if (!e) break;
        out.Add(e);
    }
}

bool is_curve(const EntData* e) {
    return e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF &&
           e->m_flags.type != ENT_TEXT && e->m_flags.type != ENT_GROUP;
}

short regen_pipe(SolidClass* s) {
    kvoList path;
    parents(s, LINK_SOLID_PIPE, 1, path);
    return GEI_PipeSolid(&path, s);
}

short regen_loft(SolidClass* s) {
    EntData* a = parent(s, LINK_SOLID_LOFT, 1);
    EntData* b = parent(s, LINK_SOLID_LOFT, 2);
    return a && b ? GEI_LoftFaces(a, b, s) : 0;
}

short regen_cutout(SolidClass* s) {
    const bool cut = s->m_flags.subtype == 218;
    const short kind = cut ? LINK_SOLID_CUTOUT : LINK_SOLID_ADDON;
    EntData* solid = parent(s, kind, 1);
    EntData* profile = parent(s, kind, 2);
    if (!solid || !profile) return 0;
    return cut ? GEI_CutOutSolid(solid, profile, s) : GEI_AddOnSolid(solid, profile, s);
}

short regen_hole(SolidClass* s) {
    const bool boss = s->m_flags.subtype == 215;
    EntData* solid = parent(s, boss ? LINK_SOLID_BOSS : LINK_SOLID_HOLE, 1);
    if (!solid) return 0;
    kvoList positions;
    parents(s, LINK_HOLE_CENTER, 1, positions);
    return static_cast<short>(boss ? GEI_Boss(solid, s, &positions)
                                   : GEI_HoleSolid(solid, s, &positions));
}

short regen_shave(SolidClass* s) {
    EntData* solid = parent(s, LINK_SOLID_SHAVE, 1);
    EntData* cutter = parent(s, LINK_SOLID_SHAVE, 2);
    return solid && cutter ? GEI_SolidShave(solid, cutter, s) : 0;
}

short regen_array(SolidClass* s) {
    return s->m_flags.subtype == 208 ? GEI_RectArray(s) : GEI_PolarArray(s);
}

} // namespace

short SOLIDU_RegenProfile(SolidClass* s) {
    if (!s) return 0;
    switch (s->m_flags.subtype) {
    case 4: {
        EntData* profile = parent(s, LINK_SOLID_EXTRUDE_VEC, 1);
        if (!profile) return 0;
        EntData* target = s->data.D3 > 0 ? parent(s, LINK_SOLID_EXTRUDE_VEC, 2) : nullptr;
        return GEI_ExtrudeVecSolid(profile, target, s);
    }
    case 1: {
        EntData* profile = parent(s, LINK_SOLID_LATHE_AXIS, 1);
        if (!profile) return 0;
        Pt3D point, direction;
        EntData* axis = parent(s, LINK_SOLID_LATHE_AXIS, 2);
        if (axis && axis->m_flags.type == ENT_LINE && axis->AllocatedPts() &&
            axis->NumDefPts >= 2) {
            point = axis->AccessPts(0)[0];
            direction = axis->AccessPts(0)[1] - point;
        } else if (s->AllocatedPts() && s->NumDefPts >= 2) {
            point = s->AccessPts(0)[0];
            direction = s->AccessPts(0)[1] - point;
        } else {
            return 0;
        }
        if (!direction.normalize()) return 0;
        return GEI_LatheAxisSolid(profile, direction, point, s);
    }
    case 3: {
        EntData* profile = parent(s, LINK_SOLID_SWEEP_PATH, 1);
        if (!profile) return 0;
        kvoList all, path;
        parents(s, LINK_SOLID_SWEEP_PATH, 2, all);
        EntData* guide = nullptr;
        for (long i = 0; i < all.Qty(); ++i) {
            auto* e = static_cast<EntData*>(all.Data(i));
            if (is_curve(e))
                path.Add(e);
            else
                guide = e;
        }
        Pt3D reference;
        Pt3D* ref = nullptr;
        if (EntData* origin = parent(s, LINK_ORIGIN_MARKER, 1);
            origin && origin->AllocatedPts() && origin->NumDefPts > 0) {
            reference = origin->AccessPts(0)[0];
            ref = &reference;
        }
        return GEI_SweepSolid(profile, &path, s, ref, guide);
    }
    default:
        return 0;
    }
}

void SOLIDU_RegisterProfiles() {
    static bool done = false;
    if (done) return;
    done = true;
    for (unsigned char sub : {1, 3, 4})
        SOLIDU_RegenEntry(sub) = &SOLIDU_RegenProfile;
    SOLIDU_RegenEntry(217) = &regen_pipe;
    SOLIDU_RegenEntry(226) = &regen_loft;
    SOLIDU_RegenEntry(218) = &regen_cutout;
    SOLIDU_RegenEntry(219) = &regen_cutout;
    for (unsigned char sub : {212, 213, 214, 215})
        SOLIDU_RegenEntry(sub) = &regen_hole;
    SOLIDU_RegenEntry(228) = &regen_shave;
    SOLIDU_RegenEntry(208) = &regen_array;
    SOLIDU_RegenEntry(209) = &regen_array;
}
