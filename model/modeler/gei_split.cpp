// Splits of a solid by another or by a surface into pieces, separation into lumps, and shaves by
// a solid, a curve or a surface.

#include "model/modeler/gei_split.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_separate.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/entities/enttypes.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace gei_profile;

constexpr short kCancelled = 333;

bool interrupted() {
    return globals && globals->m_modelerInterrupt == kCancelled;
}

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// The three pieces of the solid's and the tool's bodies: solid - tool, common, tool - solid.
outcome three_pieces(EntData* solid, EntData* tool, BODY* out[3]) {
    BODY* s[3] = {};
    BODY* t[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (interrupted() || !GEI_CopyBody(solid, &s[i]) || !GEI_CopyBody(tool, &t[i])) {
            for (int k = 0; k < 3; ++k) {
                drop(s[k]);
                drop(t[k]);
            }
            return outcome(API_FAILED, "the bodies cannot be copied");
        }
    }
    // Each boolean uses its tool up.
    outcome r = api_subtract(t[0], s[0]);
    if (r.ok()) {
        t[0] = nullptr;
        r = api_intersect(s[1], t[1]);
    }
    if (r.ok()) {
        s[1] = nullptr;
        r = api_subtract(s[2], t[2]);
    }
    if (r.ok()) s[2] = nullptr;
    if (!r.ok()) {
        for (int k = 0; k < 3; ++k) {
            drop(s[k]);
            drop(t[k]);
        }
        return r;
    }
    out[0] = s[0];
    out[1] = t[1];
    out[2] = t[2];
    return r;
}

// Every face of the body bounds material on one side: a sheet cuts away what lies behind it.
void single_sided(BODY* body) {
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok()) return;
    for (int i = 0; i < faces.count(); ++i)
        api_set_face_sides(static_cast<FACE*>(faces[i]), SINGLE_SIDED);
}

// The entity's model extents, worked out when it has none yet; false when it still has none.
bool extents_of(EntData* e, Pt3D& low, Pt3D& high) {
    if (!e->m_extents || e->m_extents->ModelEmpty()) {
        e->CalcDisplayPts(1, 0);
        e->CalcExtents(17);
    }
    if (!e->m_extents || e->m_extents->ModelEmpty()) return false;
    low = e->m_extents->modelMin;
    high = e->m_extents->modelMax;
    return true;
}

// The wire of a curve, or of every curve of a group joined into one; null when a curve of it
// cannot be made a wire (a cut by part of a group would keep the wrong side).
BODY* group_wire(EntData* cutter) {
    kvoList curves;
    if (auto* group = dynamic_cast<GroupClass*>(cutter))
        GROUP_Expand(group, curves);
    else
        curves.Add(cutter);
    BODY* all = nullptr;
    for (long i = 0; i < curves.Qty(); ++i) {
        BODY* wire = nullptr;
        if (!GEI_KVOToWire(static_cast<EntData*>(curves.Data(i)), wire) || !wire) {
            drop(all);
            return nullptr;
        }
        if (!all) {
            all = wire;
            continue;
        }
        outcome r = api_unite_wires(wire, all);
        if (!r.ok()) r = api_combine_body(wire, all);
        if (!r.ok()) {
            drop(wire);
            drop(all);
            return nullptr;
        }
    }
    return all;
}

// A curve or group cutter swept through the whole solid along the feature's X axis: moved back
// by the reach, then swept twice the reach. Null when it cannot be made.
BODY* curve_cutter(EntData* solid, EntData* cutter, const SolidClass* feature) {
    Pt3D n = feature->data.XAxis;
    if (!n.normalize()) return nullptr;
    double reach = 50;
    Pt3D sLow, sHigh, cLow, cHigh;
    if (extents_of(solid, sLow, sHigh) && extents_of(cutter, cLow, cHigh))
        reach =
            std::max({(sHigh - cLow).length(), (sHigh - sLow).length(), (cHigh - cLow).length()});
    BODY* wire = group_wire(cutter);
    if (!wire) return nullptr;
    BODY* swept = nullptr;
    if (api_apply_transf(wire,
                         translate_transf(SPAvector(-reach * n.x, -reach * n.y, -reach * n.z)))
            .ok()) {
        const sweep_options defaults;
        const SPAvector along(2 * reach * n.x, 2 * reach * n.y, 2 * reach * n.z);
        if (!api_sweep_with_options(wire, along, &defaults, swept).ok()) swept = nullptr;
    }
    drop(wire);
    return swept;
}

// The cutter taken from the blank: a sheet cuts away what lies behind its faces, a solid
// (a closed curve swept) what lies inside it. The cutter is used up on success.
outcome cut_away(BODY* cutter, BODY* blank) {
    mass_props p;
    const bool sheet =
        api_body_mass_pr(cutter, SPAposition(), SPAunit_vector(0, 0, 1), 2, 0.0, p).ok() &&
        std::fabs(p.volume) < 1e-12;
    return sheet ? api_sheet_cut(cutter, blank) : api_subtract(cutter, blank);
}

// A copy of the modeler surface's body, reversed for side 2, single-sided.
BODY* surface_cutter(EntData* surface, short side) {
    BODY* copy = nullptr;
    if (!surface || !GEI_CopyBody(surface, &copy)) return nullptr;
    if (side == 2) GEI_ReverseBody(copy);
    return copy;
}

} // namespace

short SeparateAndAdd(BODY* body, kvoList* pieces) {
    std::vector<BODY*> lumps;
    if (!body || !pieces || !api_separate_body(body, lumps).ok()) return 1;
    for (BODY* lump : lumps) {
        if (GEI_CheckEntity(lump)) {
            pieces->Add(lump);
            continue;
        }
        // An unsound lump is healed into a piece; one that does not heal is left out.
        BODY* repaired = nullptr;
        if (GEI_RepairBody(lump, &repaired) && repaired) pieces->Add(repaired);
        drop(lump);
    }
    return 1;
}

short GEI_SolidSplitSolid(SolidClass* solid, SolidClass* tool, short filter, kvoList* pieces) {
    if (!solid || !tool || !pieces) return 0;
    // The cells of the non-regular union first; the three booleans only when it fails.
    outcome cells;
    if (GEI_NonRegBoolean(solid, tool, filter, pieces, cells)) return 1;
    if (interrupted()) return 0;
    BODY* parts[3] = {};
    const outcome r = three_pieces(solid, tool, parts);
    if (!r.ok()) {
        if (!interrupted()) ReportError(r, nullptr, nullptr);
        return 0;
    }
    const long before = pieces->Qty();
    for (BODY* p : parts) {
        SeparateAndAdd(p, pieces);
        drop(p);
    }
    return static_cast<short>(pieces->Qty() - before);
}

short GEI_SeparateSolids(SolidClass* solid, kvoList* pieces) {
    if (!solid || !pieces) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(solid, &copy)) return 0;
    std::vector<BODY*> lumps;
    const outcome r = api_separate_body(copy, lumps);
    drop(copy);
    if (!r.ok()) return 0;
    if (lumps.size() == 1) {
        drop(lumps.front());
        return 1;
    }
    for (BODY* lump : lumps) {
        double volume = -1;
        if (ACISCalcVolume(lump, &volume) && volume != 0.0)
            pieces->Add(lump);
        else
            drop(lump);
    }
    return 1;
}

short GEI_SolidShave(EntData* solid, EntData* cutter, SolidClass* feature) {
    if (!solid || !cutter || !feature) return 0;
    if (cutter->ClassType() != ENT_SOLID) {
        BODY* blank = nullptr;
        if (!GEI_CopyBody(solid, &blank)) return 0;
        BODY* cutting = nullptr;
        switch (cutter->ClassType()) {
        case ENT_CLASS_CURVE:
        case ENT_GROUP:
            cutting = curve_cutter(solid, cutter, feature);
            break;
        case ENT_SURF:
            cutting = GEI_GetPlaneBody(cutter, 300);
            if (cutting) GEI_ReverseBody(cutting);
            break;
        case ENT_ASURF:
            cutting = surface_cutter(cutter, 2);
            break;
        default:
            break;
        }
        if (!cutting) {
            drop(blank);
            return 0;
        }
        if (feature->data.S1 != 0) GEI_ReverseBody(cutting);
        single_sided(cutting);
        const outcome r = cut_away(cutting, blank);
        if (!r.ok()) {
            drop(cutting);
            drop(blank);
            ReportError(r, feature, nullptr);
            return 0;
        }
        GEI_AssignBody(feature, blank, 0);
        return 1;
    }
    BODY* parts[3] = {};
    const outcome r = three_pieces(solid, cutter, parts);
    if (!r.ok()) {
        if (!interrupted()) ReportError(r, nullptr, nullptr);
        return 0;
    }
    kvoList pieces;
    for (BODY* p : parts) {
        SeparateAndAdd(p, &pieces);
        drop(p);
    }
    Pt3D target(Param(feature, 3), Param(feature, 4), Param(feature, 5));
    BODY* kept = nullptr;
    double best = 100000000;
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* piece = static_cast<BODY*>(pieces.Data(i));
        Pt3D closest;
        long faceId = -1;
        // A point inside a piece picks it, whatever faces lie near.
        ptent_rel_type rel = ptent_outside;
        if (api_ptent_rel(SPAposition(target.x, target.y, target.z), piece, rel).ok() &&
            rel == ptent_inside) {
            best = 0;
            kept = piece;
            break;
        }
        if (GEI_FindClosestToBody(piece, target, &closest, nullptr, nullptr, &faceId)) {
            const double d = (closest - target).length();
            if (d < best) {
                best = d;
                kept = piece;
            }
        }
    }
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* piece = static_cast<BODY*>(pieces.Data(i));
        if (piece != kept) drop(piece);
    }
    if (!kept) {
        ReportError(outcome(API_FAILED, "the shave leaves no piece"), nullptr, nullptr);
        return 0;
    }
    GEI_AssignBody(feature, kept, 0);
    return 1;
}

short SubtractSurf(BODY* body, ASurfClass* surface, short side) {
    BODY* copy = surface_cutter(surface, side);
    if (!body || !copy) {
        drop(copy);
        return 0;
    }
    single_sided(copy);
    const outcome r = cut_away(copy, body);
    if (!r.ok()) {
        drop(copy);
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_SolidSplitSurface(SolidClass* solid, ASurfClass* surface, kvoList* pieces) {
    if (!solid || !surface || !pieces) return 0;
    BODY* a = nullptr;
    if (!GEI_CopyBody(solid, &a)) return 0;
    BODY* b = nullptr;
    outcome r = api_copy_body(a, b);
    if (!r.ok()) {
        drop(a);
        ReportError(r, solid, nullptr);
        return 0;
    }
    if (!SubtractSurf(a, surface, 1) || !SubtractSurf(b, surface, 2)) {
        drop(a);
        drop(b);
        return 0;
    }
    // Both sides' lumps, or none: a half-listed split would lose the other side.
    std::vector<BODY*> lumps[2];
    r = api_separate_body(a, lumps[0]);
    if (r.ok()) r = api_separate_body(b, lumps[1]);
    drop(a);
    drop(b);
    if (!r.ok()) {
        for (auto& side : lumps)
            for (BODY* lump : side)
                drop(lump);
        ReportError(r, solid, nullptr);
        return 0;
    }
    for (auto& side : lumps)
        for (BODY* lump : side)
            pieces->Add(lump);
    return 1;
}
