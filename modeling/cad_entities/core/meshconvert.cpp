// Change Type's mesh conversion.

#include "modeling/cad_entities/core/meshconvert.h"

#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/cad_entities/core/entutil.h"
#include "modeling/cad_entities/core/mesh.h"

// Splits a mesh into one new mesh per usable facet, each with the source's layer, fonts and
// reversed flag. A result of 0 means nothing was changed.
short mesh_to_mesh(EntData* entity) {
    if (!entity || entity->m_flags.type != ENT_MESH) return 0;
    auto* mesh = static_cast<MeshClass*>(entity);
    const long facets = mesh->NumFacets();
    if (facets < 1 || (facets == 1 && mesh->NumDefPts > 0)) return 0;
    const long nv = mesh->NumVertices(), nn = mesh->NumNormals();
    for (FacetStruct const& f : mesh->m_facets) {
        Pt3D pts[4];
        long n = 0;
        // A triangle has -1 in its fourth slot, which ends the loop. An index out of range ends it
        // too, and a facet left with fewer than three corners is skipped.
        for (int k = 0; k < 4 && f.vertex[k] != -1; ++k) {
            if (f.vertex[k] < 0 || f.vertex[k] >= nv) break;
            pts[n++] = Pt3D(mesh->m_vertices[size_t(f.vertex[k])]);
        }
        if (n < 3) continue;
        Pt3D up(0, 0, 1);
        auto* piece = new MeshClass(pts, n, &up);
        if (nn > 0 && f.normal[0] != -1) {
            Pt3D normals[4];
            long m = 0;
            while (m < 4 && f.normal[m] >= 0 && f.normal[m] < nn) {
                normals[m] = Pt3D(mesh->m_normals[size_t(f.normal[m])]);
                ++m;
            }
            // Corners beyond the last valid normal reuse it: four corners with three normals get
            // 0, 1, 2, 2. A triangle's fourth slot stays -1.
            if (m > 0 && piece->AssignNormals(normals, m) == m && !piece->m_facets.empty())
                for (int k = 0; k < 4; ++k)
                    piece->m_facets[0].normal[k] = k < n ? (k < m ? k : m - 1) : -1;
        }
        piece->m_reversed = mesh->m_reversed;
        ENTU_CopyLayerFonts(mesh, piece);
        if (thelist) thelist->Insert(piece);
        piece->Undo(UNDO_REMOVE, UndoFlagType(0));
        // With no list to hold the piece, it is freed here.
        if (!thelist) delete piece;
    }
    EraseExtents(mesh);
    return 1;
}
