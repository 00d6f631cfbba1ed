// Flat facet arrays of meshes, solids and modeler surfaces.

#include "modeling/acis/gei_facet_arrays.h"

#include <vector>

#include "modeling/acis/gei_facets.h"
#include "modeling/acis/gei_solid_values.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/cad_entities/core/mesh.h"
#include "modeling/cad_entities/surfaces/facelist.h"
#include "modeling/math/facet.h"

namespace {

struct Flat {
    std::vector<DPt3D> vertices, normals;
    std::vector<FacetStruct> facets;
};
// One set of arrays serves all calls, so the pointers given out for a solid or surface hold only
// until the next such call refills it.
Flat& Shared() {
    static Flat flat;
    return flat;
}

bool HasFacets(EntData* e) {
    FaceListClass* list = e->GetFaceList();
    for (long i = 0; list && i < list->NumFaces(); ++i)
        if (list->NumFacetsIndex(i) > 0) return true;
    return false;
}

} // namespace

// The outputs are cleared first, so an early return leaves null pointers and zero counts. The
// caller never frees the arrays: they belong to the mesh itself or to the shared set. The result
// is 1 only when there are facets.
short SURFU_GetFacetPtr(EntData* entity, FacetStruct** facets, long* vertexCount, long* facetCount,
                        long* normalCount, DPt3D** vertices, DPt3D** normals, short recompute) {
    if (facets) *facets = nullptr;
    if (vertices) *vertices = nullptr;
    if (normals) *normals = nullptr;
    if (vertexCount) *vertexCount = 0;
    if (facetCount) *facetCount = 0;
    if (normalCount) *normalCount = 0;
    if (!entity) return 0;
    if (auto* mesh = dynamic_cast<MeshClass*>(entity)) {
        // These point into the mesh, so writing through them changes it, and resizing its arrays
        // makes them stale.
        if (facets) *facets = mesh->m_facets.empty() ? nullptr : mesh->m_facets.data();
        if (vertices) *vertices = mesh->m_vertices.empty() ? nullptr : mesh->m_vertices.data();
        if (normals) *normals = mesh->m_normals.empty() ? nullptr : mesh->m_normals.data();
        if (vertexCount) *vertexCount = static_cast<long>(mesh->m_vertices.size());
        if (facetCount) *facetCount = static_cast<long>(mesh->m_facets.size());
        if (normalCount) *normalCount = static_cast<long>(mesh->m_normals.size());
        return mesh->m_facets.empty() ? 0 : 1;
    }
    const int type = entity->m_flags.type;
    if (type != ENT_SOLID && type != ENT_ASURF) return 0;
    // Only a recompute of exactly 1 forces new facets; otherwise existing ones are kept, and one
    // face with facets is enough to count as existing.
    if (recompute == 1 || !HasFacets(entity)) {
        double values[5];
        short precise = 0;
        SOLIDU_GetValues(entity, values, &precise);
        GEI_EntityMesh(entity, values, 0, precise, nullptr);
    }
    // Fetched after the meshing, which may be what fills the list.
    FaceListClass* list = entity->GetFaceList();
    if (!list) return 0;
    Flat& flat = Shared();
    flat = Flat();
    for (long i = 0; i < list->NumFaces(); ++i) {
        // The bases are taken before this face's points are appended. Facet indices count from 0
        // within their face: after a first face of 4 vertices, index 0 of the second becomes 4.
        const auto vbase = static_cast<int32_t>(flat.vertices.size());
        const auto nbase = static_cast<int32_t>(flat.normals.size());
        const DPt3D* v = list->VertPtrIndex(i);
        const DPt3D* n = list->NormPtrIndex(i);
        const FacetStruct* f = list->FacePtrIndex(i);
        flat.vertices.insert(flat.vertices.end(), v, v + list->NumVertsIndex(i));
        flat.normals.insert(flat.normals.end(), n, n + list->NumNormsIndex(i));
        for (long k = 0; k < list->NumFacetsIndex(i); ++k) {
            FacetStruct g = f[k];
            for (int c = 0; c < 4; ++c) {
                // A negative index refers to no point and has to stay negative; with a base of 4,
                // -1 would become 3, a vertex of another face.
                if (g.vertex[c] >= 0) g.vertex[c] += vbase;
                if (g.normal[c] >= 0) g.normal[c] += nbase;
            }
            flat.facets.push_back(g);
        }
    }
    // The addresses are taken only now, since appending can move a vector's storage.
    if (facets) *facets = flat.facets.empty() ? nullptr : flat.facets.data();
    if (vertices) *vertices = flat.vertices.empty() ? nullptr : flat.vertices.data();
    if (normals) *normals = flat.normals.empty() ? nullptr : flat.normals.data();
    if (vertexCount) *vertexCount = static_cast<long>(flat.vertices.size());
    if (facetCount) *facetCount = static_cast<long>(flat.facets.size());
    if (normalCount) *normalCount = static_cast<long>(flat.normals.size());
    return flat.facets.empty() ? 0 : 1;
}
