#pragma once
// LEAST FORM of the mesh entity, until meshes are built: its single-precision vertices and
// normals and its facets.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/surfaces/facelist.h"
#include "modeling/math/facet.h"

#include <vector>

class MeshClass : public EntData {
public:
    MeshClass() { m_flags.SetType(ENT_MESH); }
    // One facet through the n corners (3 or 4) with one normal.
    MeshClass(Pt3D* corners, long n, Pt3D* normal) : MeshClass() {
        if (!corners || n < 3 || n > 4) return;
        AssignPts(corners, n);
        AssignVertex(corners, n);
        if (normal) AssignNormals(normal, 1);
        const int32_t fourth = n == 4 ? 3 : -1, fourthNormal = n == 4 ? 0 : -1;
        const FacetStruct f{{0, 1, 2, fourth}, {0, 0, 0, fourthNormal}, 0, nullptr};
        AssignFacets(&f, 1);
    }

    // Copies of the vertices, the normals (single precision) and the facets.
    void AssignVertex(Pt3D const* pts, long n) {
        m_vertices.clear();
        for (long i = 0; pts && i < n; ++i)
            m_vertices.push_back(DPt3D(pts[i]));
    }
    void AssignNormals(Pt3D const* normals, long n) {
        m_normals.clear();
        for (long i = 0; normals && i < n; ++i)
            m_normals.push_back(DPt3D(normals[i]));
    }
    void AssignFacets(FacetStruct const* facets, long n) {
        m_facets.assign(facets, facets + (facets && n > 0 ? n : 0));
    }

    std::vector<DPt3D> m_vertices;
    std::vector<DPt3D> m_normals;
    std::vector<FacetStruct> m_facets;
    // The shaded display's triangles, rebuilt when the arrays above change.
    TriangleCache m_triangles;
    // An extruded mesh (subtype 4): its extrusion vector and segment count.
    Pt3D m_extrusion;
    long m_segments = 0;
};

// A grid mesh of rows x cols quadrilateral cells from the (rows + 1) x (cols + 1) points, row by
// row, with a normal at every point.
inline void MESH_FromGrid(MeshClass* mesh, long rows, long cols, Pt3D const* pts,
                          Pt3D const* normals, short, short) {
    if (!mesh || !pts || rows < 1 || cols < 1) return;
    const long n = (rows + 1) * (cols + 1);
    mesh->AssignPts(pts, n);
    mesh->AssignVertex(pts, n);
    mesh->AssignNormals(normals, normals ? n : 0);
    mesh->m_facets.clear();
    for (long j = 0; j < rows; ++j)
        for (long k = 0; k < cols; ++k) {
            const int32_t a = static_cast<int32_t>(j * (cols + 1) + k);
            const int32_t b = a + 1, d = static_cast<int32_t>(a + cols + 1), c = d + 1;
            mesh->m_facets.push_back(FacetStruct{{a, b, c, d}, {a, b, c, d}, 0, nullptr});
        }
}

// Builds the mesh by sweeping the profile's defining points along the mesh's extrusion vector:
// one band of quadrilaterals; 0 when the profile has fewer than two points.
inline short MESH_Extrude(MeshClass* mesh, EntData* profile) {
    if (!mesh || !profile || !profile->m_pts || profile->NumDefPts < 2) return 0;
    const long n = profile->NumDefPts;
    std::vector<Pt3D> pts(profile->m_pts, profile->m_pts + n);
    for (long i = 0; i < n; ++i)
        pts.push_back(profile->m_pts[i] + mesh->m_extrusion);
    MESH_FromGrid(mesh, 1, n - 1, pts.data(), nullptr, 1, 1);
    return 1;
}
