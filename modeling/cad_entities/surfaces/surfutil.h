#pragma once
// LEAST FORM of the facet access of surfaces and meshes, until surfaces are built: the flat
// facet arrays of a solid, modeler surface or mesh, faceting a body that has none through the
// facet calculation the modeler interface installs.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/surfaces/facelist.h"
#include "modeling/cad_entities/surfaces/mesh.h"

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
        const bool empty = !list || list->NumFaces() == 0;
        if ((level == 1 || empty) && SURFU_FacetterSlot()) SURFU_FacetterSlot()(e);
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
