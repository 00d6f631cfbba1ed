// Splits of a solid by another into pieces, separation into lumps, and shaves by a solid.

#include "modeling/acis/gei_split.h"

#include <vector>

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_face_queries.h"
#include "modeling/acis/gei_measure.h"
#include "modeling/acis/gei_profile_values.h"
#include "modeling/acis/gei_session.h"
#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/api_booleans.h"
#include "modeling/acis/kernel/api_ray.h"
#include "modeling/acis/kernel/api_separate.h"
#include "modeling/acis/kernel/topology.h"
#include "modeling/base/globals/globals.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/solids/solid.h"

namespace {

using namespace gei_profile;

// Cuts copies of two solids into three pieces and breaks the pieces into lumps. A split hands the
// lumps back through the caller's list; a shave keeps a single one, picked by a point, and assigns
// it to the feature. Separation does the same lump step on one solid without cutting. The value
// 333 in the global interrupt field ends the copying before the booleans and keeps that failure
// from being reported.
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
        // If a copy fails at i = 1, the pointers not yet reached are still null, so the loop below
        // drops just the bodies made so far.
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
    // Clearing each used-up tool right after its boolean succeeds lets the failure path drop all
    // six pointers without deleting a body twice.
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
    // The survivors are the bodies that were cut, not the tools. Two boxes of volume 8 that
    // overlap in 2 give pieces of 6, 2 and 6.
    out[0] = s[0];
    out[1] = t[1];
    out[2] = t[2];
    return r;
}

} // namespace

// The body stays with the caller, who must still delete it; the lumps put in the list are separate
// bodies that the list's user takes over.
short SeparateAndAdd(BODY* body, kvoList* pieces) {
    std::vector<BODY*> lumps;
    if (!body || !pieces || !api_separate_body(body, lumps).ok()) return 1;
    for (BODY* lump : lumps) {
        if (GEI_CheckEntity(lump))
            pieces->Add(lump);
        else
            drop(lump);
    }
    return 1;
}

short GEI_SolidSplitSolid(SolidClass* solid, SolidClass* tool, short, kvoList* pieces) {
    if (!solid || !tool || !pieces) return 0;
    BODY* parts[3] = {};
    const outcome r = three_pieces(solid, tool, parts);
    if (!r.ok()) {
        if (!interrupted()) ReportError(r, nullptr, nullptr);
        return 0;
    }
    // The list may already hold entries, so the answer is its growth: 2 before and 5 after give 3.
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
    // A single lump leaves the list as it was but still answers 1, so callers have to look at the
    // list to tell this case.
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
    if (cutter->m_flags.type != ENT_SOLID) {
        ReportError(outcome(NOT_SUPPORTED, "a shave by a curve or a surface is not available"),
                    feature, nullptr);
        return 0;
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
    // The starting value is also a limit: a piece at this distance or farther is not picked by
    // distance.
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
            // The strict comparison keeps the earlier of two equally near pieces: distances 5, 3,
            // 3 pick the second.
            if (d < best) {
                best = d;
                kept = piece;
            }
        }
    }
    // The pieces not chosen go before the test for an empty result, so the failing return leaves
    // no body behind.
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
