#pragma once
// LEAST FORM of the facet access of surfaces and meshes, until surfaces are built: the flat
// facet arrays of a solid, modeler surface or mesh, faceting a body that has none through the
// facet calculation the modeler interface installs; the reversal of facets; the flat facet
// block that entity records embed.

#include "modeling/base/safemalloc.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entheader.h"
#include "modeling/cad_entities/core/mesh.h"
#include "modeling/cad_entities/surfaces/facelist.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_state.h"

#include <utility>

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

// Reverses the corner order of each facet, every vertex keeping its normal.
inline void FlipFacets(long count, FacetStruct* facets) {
    for (long i = 0; facets && i < count; ++i) {
        FacetStruct& f = facets[i];
        if (f.vertex[3] == -1) {
            std::swap(f.vertex[0], f.vertex[2]);
            std::swap(f.normal[0], f.normal[2]);
        } else {
            std::swap(f.vertex[0], f.vertex[3]);
            std::swap(f.vertex[1], f.vertex[2]);
            std::swap(f.normal[0], f.normal[3]);
            std::swap(f.normal[1], f.normal[2]);
        }
    }
}

// Turns an entity's facets the other way: every normal negated, every facet flipped.
inline void SURFU_ReverseFacetPtr(EntData* e) {
    const auto reverse = [](DPt3D* norms, long nn, FacetStruct* facets, long nf) {
        for (long i = 0; norms && i < nn; ++i)
            norms[i].negate();
        FlipFacets(nf, facets);
    };
    const unsigned char type = e ? e->m_flags.type : 0;
    if (type == ENT_MESH) {
        MeshClass* m = static_cast<MeshClass*>(e);
        reverse(m->m_normals.data(), m->NumNormals(), m->m_facets.data(), m->NumFacets());
        m->FreeDisplayCache();
    } else if (type == ENT_SOLID || type == ENT_ASURF) {
        FaceListClass* list = e->GetFaceList();
        for (long i = 0; list && i < list->NumFaces(); ++i)
            reverse(list->NormPtrIndex(i), list->NumNormsIndex(i), list->FacePtrIndex(i),
                    list->NumFacetsIndex(i));
    }
}

// The flat facet block: the vertices and normals (three floats each), then per facet its four
// vertex and four normal indices. The enclosing record writes the counts; nothing without
// facets. 1.
inline short SURFU_WriteFacetData(long file, char mode, EntData* e) {
    FacetStruct* facets = nullptr;
    DPt3D *verts = nullptr, *norms = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 0);
    if (nf <= 0 || !facets) return 1;
    for (long i = 0; i < nv; ++i)
        verts[i].Write(file, mode);
    for (long i = 0; i < nn; ++i)
        norms[i].Write(file, mode);
    for (long i = 0; i < nf; ++i) {
        for (int32_t v : facets[i].vertex)
            FILEIO_write_long(file, mode, v);
        for (int32_t n : facets[i].normal)
            FILEIO_write_long(file, mode, n);
    }
    return 1;
}

// Reads a flat facet block of the given counts into three arrays from SafeMalloc (the
// caller's, also after a failure; free them with SafeFree). 0 when a count is 0 or negative,
// more than the stream can still hold, memory runs short, the stream fails, or a facet indexes
// outside its arrays (-1 only as a fourth index, on both the vertex and the normal side).
inline short SURFU_ReadFacetData(long file, char mode, long vertexCount, long normalCount,
                                 long facetCount, DPt3D** vertices, DPt3D** normals,
                                 FacetStruct** facets) {
    if (vertices) *vertices = nullptr;
    if (normals) *normals = nullptr;
    if (facets) *facets = nullptr;
    if (!vertices || !normals || !facets || vertexCount <= 0 || normalCount <= 0 || facetCount <= 0)
        return 0;
    const long floatBytes = ENTU_MinValueBytes(mode, 4);
    const long left = ENTU_StreamRemaining(file);
    if (vertexCount > left / (3 * floatBytes) || normalCount > left / (3 * floatBytes) ||
        facetCount > left / (8 * floatBytes))
        return 0;
    const auto take = [](long n, long size) { return SafeMalloc(n * size, SAFE_TAG_BLOCK); };
    *vertices = reinterpret_cast<DPt3D*>(take(vertexCount, long(sizeof(DPt3D))));
    *normals = reinterpret_cast<DPt3D*>(take(normalCount, long(sizeof(DPt3D))));
    *facets = reinterpret_cast<FacetStruct*>(take(facetCount, long(sizeof(FacetStruct))));
    if (!SafeCheckPtr(*vertices, "SURFU_ReadFacetData") || !SafeCheckPtr(*normals, "") ||
        !SafeCheckPtr(*facets, ""))
        return 0;
    for (long i = 0; i < vertexCount; ++i)
        (*vertices)[i].Read(file, mode);
    for (long i = 0; i < normalCount; ++i)
        (*normals)[i].Read(file, mode);
    const auto inRange = [](int32_t i, long n, bool fourth) {
        return (fourth && i == -1) || (i >= 0 && i < n);
    };
    for (long i = 0; i < facetCount; ++i) {
        FacetStruct& f = (*facets)[i];
        for (int32_t& v : f.vertex)
            v = FILEIO_read_long(file, mode);
        for (int32_t& n : f.normal)
            n = FILEIO_read_long(file, mode);
        f.faceId = 0;
        f.ray = nullptr;
        if (vertexCount == 3) f.vertex[3] = f.normal[3] = -1;
        if (fileio_ReadFailed()) return 0;
        for (int c = 0; c < 4; ++c)
            if (!inRange(f.vertex[c], vertexCount, c == 3) ||
                !inRange(f.normal[c], normalCount, c == 3))
                return 0;
        if ((f.vertex[3] == -1) != (f.normal[3] == -1)) return 0;
    }
    return fileio_ReadFailed() ? 0 : 1;
}
