/*
 * Splits a mesh into independent one-facet meshes. Each facet's corners and normals are looked up
 * through the source's index arrays and copied into a new entity, which goes into the entity list
 * before its undo record is made. The source keeps its arrays and is erased from the windows after
 * the loop.
 */
#include "model/entities/meshconvert.h"

#include "foundation/entities/drawmodes.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/mesh.h"

#include <new>

short mesh_to_mesh(EntData* mesh) {
    auto* src = mesh && mesh->m_flags.type == ENT_MESH ? dynamic_cast<MeshClass*>(mesh) : nullptr;
    if (!src || !thelist) return 0;
    // A one-facet mesh of defining points is already what this makes.
    if (src->NumFacets() <= 1 && src->NumDefPts > 0) return 0;
    if (src->NumFacets() < 1) return 0;
    for (FacetStruct const& f : src->m_facets) {
        Pt3D corners[4];
        long n = 0;
        // Reading stops at the first index out of range: a triangle's -1 in the fourth slot gives
        // n = 3, a bad second corner gives n = 1 and the facet is skipped.
        for (int k = 0; k < 4 && f.vertex[k] >= 0 && f.vertex[k] < src->NumVertices(); ++k, ++n) {
            const DPt3D& v = src->m_vertices[size_t(f.vertex[k])];
            corners[n] = Pt3D(v.x, v.y, v.z);
        }
        if (n < 3) continue;
        Pt3D up(0, 0, 1);
        auto* one = new (std::nothrow) MeshClass(corners, n, &up);
        if (!one) continue;
        if (src->NumNormals() > 0 && f.normal[0] != -1) {
            Pt3D normals[4];
            long m = 0;
            for (int k = 0; k < 4 && f.normal[k] >= 0 && f.normal[k] < src->NumNormals();
                 ++k, ++m) {
                const DPt3D& v = src->m_normals[size_t(f.normal[k])];
                normals[m] = Pt3D(v.x, v.y, v.z);
            }
            // The copied normals are numbered from 0 in corner order, so three of them give the
            // indices 0, 1, 2, -1.
            if (m > 0 && one->AssignNormals(normals, m) && !one->m_facets.empty())
                for (int k = 0; k < 4; ++k)
                    one->m_facets[0].normal[k] = k < m ? k : -1;
        }
        one->m_reversed = src->m_reversed;
        ENTU_CopyLayerFonts(src, one);
        thelist->Insert(one);
        one->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    src->DrawAllWindows(kDrawErase);
    return 1;
}
