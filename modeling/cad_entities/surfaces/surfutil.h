#pragma once
// LEAST FORM of the facet access of surfaces and meshes, until meshes are built: the flat
// facet arrays of a solid, modeler surface or mesh, faceting a body that has none through the
// facet calculation the application installs. The facet services that stand above the modeler
// (reversal, counts, the flat facet block, the quick transform, control nets, the regeneration
// routines by kind) are declared at the end and live in surfutil.cpp.

#include "modeling/base/safemalloc.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entheader.h"
#include "modeling/cad_entities/core/mesh.h"
#include "modeling/cad_entities/surfaces/facelist.h"
#include "modeling/cad_entities/surfaces/ssurf.h"

// Facets a solid or modeler surface into its face list; the number of facets made.
using SurfFacetter = long (*)(EntData* entity);
inline SurfFacetter& SURFU_FacetterSlot() {
    static SurfFacetter facetter = nullptr;
    return facetter;
}

// level 1 facets again, level 2 keeps existing facets (facets a body that has none). Solids and
// modeler surfaces answer their face list flattened, meshes their own arrays; other entities
// counts of 0 and nulls. The answer is the facet count.
inline long SURFU_GetFacetPtr(EntData* e, FacetStruct** facets, long* nVerts, long* nFacets,
                              long* nNorms, DPt3D** verts, DPt3D** norms, short level) {
    long v = 0, f = 0, n = 0;
    DPt3D *vp = nullptr, *np = nullptr;
    FacetStruct* fp = nullptr;
    const unsigned char type = e ? e->m_flags.type : 0;
    if (type == ENT_SOLID || type == ENT_ASURF) {
        FaceListClass* list = e->GetFaceList();
        const bool empty = list && list->NumFaces() == 0;
        if ((level == 1 || empty || (!list && type == ENT_SOLID)) && SURFU_FacetterSlot()) {
            // A surface facets with its facets due for the call, and current after it.
            ASurfClass* s = ASURF_Cast(e);
            if (s) s->m_facetsDue = 1;
            SURFU_FacetterSlot()(e);
            if (s) s->m_facetsDue = 0;
        }
        if ((list = e->GetFaceList())) list->GetFacetPtr(&v, &f, &n, &vp, &np, &fp);
    } else if (type == ENT_MESH) {
        MeshClass* m = static_cast<MeshClass*>(e);
        v = long(m->m_vertices.size());
        n = long(m->m_normals.size());
        f = long(m->m_facets.size());
        vp = v ? m->m_vertices.data() : nullptr;
        np = n ? m->m_normals.data() : nullptr;
        fp = f ? m->m_facets.data() : nullptr;
    }
    if (facets) *facets = fp;
    if (nVerts) *nVerts = v;
    if (nFacets) *nFacets = f;
    if (nNorms) *nNorms = n;
    if (verts) *verts = vp;
    if (norms) *norms = np;
    return f;
}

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
