// Profile solids and their features regenerated from their parents.

#include "modeling/cad_entities/solids/solidu_profile.h"

#include "modeling/acis/gei_shell.h"
#include "modeling/acis/gei_sweep.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidu_other.h"
#include "modeling/cad_entities/misc/group.h"
#include "modeling/cad_entities/surfaces/ssurf_regen.h"

namespace {

EntData* parent(SolidClass* s, short kind, long n) {
    return solidu_regen::Parent(s, kind, n);
}

// The parents of one kind from the first (or second) on, until one is missing.
void parents(SolidClass* s, short kind, long from, kvoList& out) {
    // Link numbers count from 1, and the first one without a parent ends the list.
    for (long i = from;; ++i) {
        EntData* e = parent(s, kind, i);
        if (!e) break;
        out.Add(e);
    }
}

// Decided by exclusion: any type other than solid, modeler surface, text or group passes as a
// curve.
bool is_curve(const EntData* e) {
    return e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF &&
           e->m_flags.type != ENT_TEXT && e->m_flags.type != ENT_GROUP;
}

} // namespace

// Here 0 means a profile that could not be regenerated, for instance because a required parent is
// gone; -1 is kept for subtypes that are not handled.
short SOLIDU_RegenProfile(SolidClass* s) {
    if (!s) return 0;
    switch (s->m_flags.subtype) {
    case 4: {
        EntData* profile = parent(s, LINK_SOLID_EXTRUDE_VEC, 1);
        if (!profile) return 0;
        if (profile->m_flags.type == ENT_TEXT) return SOLIDU_MissingOperation(s, "text profiles");
        // The second parent is looked up only while D3 is positive; otherwise the extrusion gets a
        // null target even if that link exists.
        EntData* target = s->data.D3 > 0 ? parent(s, LINK_SOLID_EXTRUDE_VEC, 2) : nullptr;
        return GEI_ExtrudeVecSolid(profile, target, s);
    }
    case 1: {
        EntData* profile = parent(s, LINK_SOLID_LATHE_AXIS, 1);
        if (!profile) return 0;
        if (profile->m_flags.type == ENT_TEXT) return SOLIDU_MissingOperation(s, "text profiles");
        Pt3D point, direction;
        EntData* axis = parent(s, LINK_SOLID_LATHE_AXIS, 2);
        // A linked line wins over the solid's own points, so the axis follows the line when it
        // moves. A line from (1,0,0) to (1,0,5) gives the point (1,0,0) and, once normalized, the
        // direction (0,0,1).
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
        // Two coinciding axis points leave no direction, so the revolution stops here.
        if (!direction.normalize()) return 0;
        return GEI_LatheAxisSolid(profile, direction, point, s);
    }
    case 3: {
        EntData* profile = parent(s, LINK_SOLID_SWEEP_PATH, 1);
        if (!profile) return 0;
        kvoList all, path;
        parents(s, LINK_SOLID_SWEEP_PATH, 2, all);
        EntData* guide = nullptr;
        // Splits the remaining parents by type, not by link number: curves join the path in link
        // order, anything else becomes the guide, and with several of those the last one stays.
        for (long i = 0; i < all.Qty(); ++i) {
            auto* e = static_cast<EntData*>(all.Data(i));
            if (is_curve(e))
                path.Add(e);
            else
                guide = e;
        }
        // Declared outside the if because ref points to it and must stay valid until the sweep
        // call; ref stays null without an origin marker that has points.
        Pt3D reference;
        Pt3D* ref = nullptr;
        if (EntData* origin = parent(s, LINK_ORIGIN_MARKER, 1);
            origin && origin->AllocatedPts() && origin->NumDefPts > 0) {
            reference = origin->AccessPts(0)[0];
            ref = &reference;
        }
        return GEI_SweepSolid(profile, &path, s, ref, guide);
    }
    case 241: {
        kvoList inputs;
        LINK_GetLinks(inputs, s, LINK_DIR_PARENT, LINK_SOLID_THIN);
        if (inputs.Qty() == 0) return 0;
        return GEI_SolidThinFeature(&inputs, s);
    }
    case 245: {
        // Two rails, then the sections (groups by their members).
        EntData* rail1 = parent(s, LINK_SOLID_2RAIL_SWEEP, 1);
        EntData* rail2 = parent(s, LINK_SOLID_2RAIL_SWEEP, 2);
        kvoList given, sections;
        // Sections start at link 3, so the two rails must be linked first.
        parents(s, LINK_SOLID_2RAIL_SWEEP, 3, given);
        for (long i = 0; i < given.Qty(); ++i)
            GROUP_Expand(static_cast<EntData*>(given.Data(i)), &sections, 1, nullptr);
        if (!rail1 || !rail2 || sections.Qty() == 0) return 0;
        // The rail sweep is called through a slot that may be empty; then the missing operation is
        // reported instead.
        SurfRailSweepFn sweep = SURFU_RailSweepSlot();
        if (!sweep) return SOLIDU_MissingOperation(s, "rail sweeps");
        return sweep(s, rail1, rail2, sections, s->data.S2) ? 1 : 0;
    }
    default:
        return -1;
    }
}

void SOLIDU_RegisterProfiles() {
    // Profiles have no table filling of their own; the shared registration does it.
    SOLIDU_RegisterRegeneration();
}
