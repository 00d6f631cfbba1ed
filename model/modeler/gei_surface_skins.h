#pragma once
// Sheet bodies of modeler surfaces through series of sections: skins (also closed, perpendicular,
// drafted or guided), branched skins, lofts through edges of surfaces and solids, and nets
// through two families of curves; and the corner matching of the modeler's skins. 1 when the
// surface got its new body; 0 leaves the previous one.

#include <vector>

#include "foundation/kernel/outcome.h"

class ASurfClass;
class BODY;
class EDGE;
class EntData;
class kvoList;

// Turns the modeler's corner matching ("align_corners", "match_corners") on or off.
void SetCornerOption(short on);
// The skin through the section curves (along the guides when given). report 0 keeps the alert
// back.
short GEI_SkinSurface(kvoList* sections, kvoList* guides, ASurfClass* surface, short report);
// A trunk of construction-mode curves splitting into construction-option branches whose sizes
// are construction values 1 to 6 (at most seven branches; the sizes must match the curves).
short GEI_BranchedSurface(kvoList* curves, ASurfClass* surface);
// The loft through an edge of each section entity (edge ids in construction values 3 and 4,
// face ids of solids in 5 and 6).
short GEI_LoftedSkin(kvoList* sections, ASurfClass* surface);
// The net through the two families (curves, or edges of surfaces and solids). Curve families
// take the exact net of the slot below when it builds one, else the modeler's net.
short GEI_NetSurface(kvoList* first, kvoList* second, EntData* surface, short report);
// The exact net of curve families (the system's NURBS kit fills it in); 1 when it bound a body.
using GEI_ExactNetFn = short (*)(kvoList* first, kvoList* second, EntData* surface);
inline GEI_ExactNetFn& GEI_ExactNetSlot() {
    static GEI_ExactNetFn fn = nullptr;
    return fn;
}
// The net of section edges (edge ids in construction values 1 to 4) into `result`; a section
// without an edge fails the net.
outcome DoLoftedNetSurface(kvoList* first, kvoList* second, ASurfClass* surface, BODY** result);
// The section edge of the entity at the index: the edge of that id in a copy of a surface's
// body, in a one-face sheet of a solid's face (or the solid's own edge), or the first edge of a
// curve's wire; null when there is none. Bodies made for it go into `made` (the caller deletes
// them; without a list they stay).
EDGE* GetLoftEdge(kvoList* entities, long index, long edgeId, long faceId,
                  std::vector<BODY*>* made = nullptr);
// The edge of the body that runs along the same curve as `edge` (ten samples within SPAresabs),
// or null.
EDGE* findEdge(EDGE* edge, BODY* body);
