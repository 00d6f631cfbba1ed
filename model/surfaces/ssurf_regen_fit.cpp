// The regeneration routines built on the system's own fitting and matching.

#include "model/surfaces/ssurf_regen_fit.h"

#include "model/entities/linkmgr.h"
#include "model/filemgr/fileformats.h"
#include "model/modeler/gei_binding.h"
#include "model/surfaces/edgematch.h"
#include "model/surfaces/netfit.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen.h"
#include "model/surfaces/surfu_derived.h"
#include "model/surfaces/surfu_railsweep.h"
#include "model/surfaces/surfu_rebuild.h"
#include "model/surfaces/surfutil.h"
#include "platform/filemgr/filenamerec.h"

#include <string>

// Regenerates matched surfaces and connects the fitting library to the surface regeneration. The
// match routine builds a temporary surface, copies its body onto the one being regenerated and
// deletes it. The install function runs the basic installation, then fills the two slots, adds its
// own table entries and registers a reader for one text format.
short SURFU_RegenMatchSurface(ASurfClass* s) {
    EntData *change = nullptr, *match = nullptr;
    LINK_GetPLink(s->m_links, LINK_SURFACE_MATCH, 1, &change);
    LINK_GetPLink(s->m_links, LINK_SURFACE_MATCH, 2, &match);
    ASurfClass* toChange = ASURF_Cast(change);
    ASurfClass* toMatch = ASURF_Cast(match);
    // A parent that does not cast to a constructed surface ends the work before anything is
    // computed.
    if (!toChange || !toMatch) return 0;
    // The match runs along edge curves: a surface not yet displayed has none.
    for (ASurfClass* e : {toChange, toMatch})
        if (e->m_edgeCurves.empty()) e->CalcDisplayPts(1, 0);
    ASurfClass* result = nullptr;
    // The surface that stays comes first in the call, the reverse of the link order, where link 1
    // is the one to change.
    if (!SURFU_MatchEdgeTangency(toMatch, toChange, long(s->m_constructDoubles[0]), s->m_s1,
                                 &result) ||
        !result)
        return 0;
    // The temporary result belongs to this routine. Whether it has a body is noted before it is
    // deleted, and the copy must come before the delete because it reads from the result.
    const bool made = GEI_GetEntity(result) != nullptr;
    if (made) GEI_CopyEntity(result, s, 0);
    delete result;
    return made ? 1 : 0;
}

void SURFU_InstallFittedRoutines() {
    SURFU_InstallConstructionRoutines();
    // The skin routine entered by the call above reaches its fitter through this slot.
    SURFU_ClosedSkinSlot() = NETFIT_ClosedSkin;
    SURFU_SetRegenRoutine(62, SURFU_RegenMatchSurface);
    SURFU_SetRegenRoutine(63, SURFU_RegenTangentCoons);
    for (unsigned char kind : {15, 17, 23, 24, 26, 31, 32, 56, 59, 61, 65})
        SURFU_SetRegenRoutine(kind, SURFU_RegenFitSkin);
    SURFU_RailSweepSlot() = SSURFU_RegenRailSweepGuides;
    SURFU_SetRegenRoutine(50, SURFU_RegenCrvSurfProj);
    SURFU_SetRegenRoutine(51, SURFU_RegenSurfSurfIsect);
    SURFU_SetRegenRoutine(52, SURFU_RegenPlnSurfIsect);
    SURFU_SetRegenRoutine(53, SURFU_RegenCrvSurfIsect);
    SURFU_SetRegenRoutine(55, SURFU_RegenTrimSurf);
    SURFU_SetRegenRoutine(72, SURFU_RegenClipPlane);
    SURFU_SetRegenRoutine(223, SURFU_RegenOffset);
    // Surface-grid text files (type 44) open as one fitted surface.
    FILE_SetFormatReader(44, [](FileNameSpec& file) {
        // Path and name are joined with no separator, so the path must already end in one. The
        // joined string lives only until the import returns.
        return SURFU_ImportSurface((std::string(file.path) + file.name).c_str());
    });
}
