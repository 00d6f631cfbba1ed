#pragma once
// The facet access of surfaces, solids and meshes (the flat facet arrays, faceting a body that
// has none through its own facet calculation) and the facet services that stand above the
// modeler: reversal, counts, the flat facet block, the quick transform, control nets and the
// regeneration routines by kind.

#include "foundation/base/safemalloc.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/mesh.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/ssurf.h"

// All outputs are written. A mesh gives its own arrays. A solid or modeler surface is faceted
// first when level is 1, when its facet list is empty, or when a solid has none (levels 2 and 0
// keep the facets it has), by its own CalcFacets with its facets due for the call; it then gives
// its facet list flattened (valid until the list is flattened again). Other entities give counts of
// 0 and nulls. The answer is the facet count.
long SURFU_GetFacetPtr(EntData* e, FacetStruct** facets, long* nVerts, long* nFacets, long* nNorms,
                       DPt3D** verts, DPt3D** norms, short level);

// The facets of a solid or modeler surface for a picture whose pixels are `pixel` model units
// across where it comes nearest: those it keeps when they were made for a picture no further
// than 0.15 of that from its faces (so a picture a little nearer, as a movie's next frame, takes
// them too), else made anew within a tenth of it (and 45 degrees between neighbouring normals,
// on several threads) and kept, so that later pictures and the shaded display take them. An entity
// on precise facets (the user's own settings) or without a body keeps what it has. 1 when the
// facets are there, 0 when none were made (another faceting may try), -1 when the user stopped the
// faceting.
short SURFU_FacetsForPicture(EntData* e, double pixel);

class Matrix4;
class NurbSurfClass;

// Reverses the corner order of each facet, each vertex keeping its normal.
void FlipFacets(long count, FacetStruct* facets);
// Reverses the facets of a solid, modeler surface (every face: normals negated, corners
// flipped) or mesh; other entities are left alone.
void SURFU_ReverseFacetPtr(EntData* e);
// The vertex and facet counts of a solid's or surface's facet list, a mesh, or a group's live
// members (recursively); 0 and 0 for anything else.
void SURFU_GetFacetCounts(EntData* e, long* vertexCount, long* facetCount);
// The flat facet block of an entity's facets (nothing without facets). 1.
short SURFU_WriteFacetData(long file, char mode, EntData* e);
// Reads a flat block of the counts into new arrays (the caller's, through the outputs). 0 for a
// zero count, a count the stream cannot hold, an index outside its array or no memory.
short SURFU_ReadFacetData(long file, char mode, long vertexCount, long normalCount, long facetCount,
                          DPt3D** vertices, DPt3D** normals, FacetStruct** facets);
// Applies a shape-keeping transform to the surface's facets (and with curves to its curve
// lists) in place; 1 when applied, 0 when the surface must be regenerated instead.
short SURFU_QuickModify(ASurfClass* surface, Matrix4 const& m, short withCurves);

// The rebuilding routine of a construction kind (1, or 2 for a closed stitched body; 0 failed
// with the old body kept). Kinds without one fail their regeneration.
using ASurfRegenFn = short (*)(ASurfClass* surface);
ASurfRegenFn SURFU_RegenRoutine(unsigned char kind);
ASurfRegenFn SURFU_SetRegenRoutine(unsigned char kind, ASurfRegenFn fn);
