#pragma once
// Surfaces that close a boundary: the cover of a loop of curves (the N-sided surface), the cap
// that lofts from edges of surfaces up to an apex point, and the hand-over of a body to another
// surface. 1 when the surface got its new body; 0 leaves the previous one.

class ASurfClass;
class BODY;
class EntData;
class kvoList;

// The curves' wires united into one, in list order (rotate: the first curve last); null, after
// showing the union's error, when they do not unite.
BODY* GetClosedWireBody(kvoList* curves, short rotate);
// The sheet covering the loop of curves into *result. A cover of no area is tried once more with
// the first curve last; when that too has none, the curves are left selected and alert 5269
// tells so.
short GEI_CoverList(kvoList* curves, BODY** result);
// The cover of the loop given to the surface.
short GEI_NSidedSurf(kvoList* curves, EntData* surface);
// The cap: a loft from the edges of the boundary entities (at most ten, edge ids in the
// surface's ten slots) to the apex at defining point 0, construction values 1 and 2 the tangent
// factors.
short GEI_SurfaceFill(ASurfClass* surface, kvoList& boundary);
// A copy of the source's body given to the destination; the lists are not read.
short GEI_AddSurfLoops(kvoList* unused1, kvoList* unused2, ASurfClass* source,
                       ASurfClass* destination);
// The source's boundary edges (at most 20) covered again into the destination.
short GEI_CoverEdgeList(ASurfClass* source, ASurfClass* destination);
