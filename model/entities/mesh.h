#pragma once
// The polygon-mesh entity (type 3): facets over single-precision vertex and normal arrays, built
// facet by facet, from points, from section curves or by extruding a profile.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/facet.h"
#include "model/entities/entdata.h"
#include "model/surfaces/facelist.h"

#include <vector>

// Subtypes: how the mesh was made, and so how it regenerates.
enum MeshSubtype : unsigned char {
    MESH_OWN = 1,           // its own facets (picked points, imports, conversions)
    MESH_CURVES_PARAM = 2,  // section curves sampled by parameter
    MESH_CURVES = 3,        // section curves, sampled as subtype 2
    MESH_EXTRUDED = 4,      // a profile extruded along the extrusion vector
    MESH_CURVES_LENGTH = 5, // section curves sampled by arc length with a spacing kind
    MESH_CURVES_COPY = 6,   // a copy of a subtype 5 mesh, no longer linked
};

// The mesh data: what undo saves and restores as one record, and the file record's fields.
struct MeshStruct {
    std::vector<DPt3D> m_normals;
    std::vector<DPt3D> m_vertices;
    std::vector<FacetStruct> m_facets;
    // The shaded display's triangles, built by the display and dropped whenever the geometry
    // changes.
    TriangleCache m_triangles;
    unsigned char m_reversed = 0; // parity of direction changes
    int16_t m_spacingKind = 0;    // spacing of the samples along the curves of subtype 5
    int16_t m_spareShorts[3] = {0, 0, 0};
    Pt3D m_extrudeVector;
    Pt3D m_sparePoint;
    double m_numCurves = 0;  // section curves of subtype 5 (and 6 after a copy)
    double m_numSamples = 0; // points per curve (5) or along the profile (4)
    double m_spareDoubles[5] = {0, 0, 0, 0, 0};
    unsigned char m_spareByte = 0;

    long NumVertices() const { return long(m_vertices.size()); }
    long NumNormals() const { return long(m_normals.size()); }
    long NumFacets() const { return long(m_facets.size()); }
    void FreeDisplayCache() { m_triangles.Free(); }
};

class MeshClass : public EntData, public MeshStruct {
public:
    MeshClass();
    // One facet through 3 or 4 points (subtype 1), with the flat normal of the first three at
    // every corner; any other count leaves an empty mesh.
    MeshClass(Pt3D* pts, long n);
    // The same with the given normal.
    MeshClass(Pt3D* pts, long n, Pt3D* normal);
    ~MeshClass() override;

    void defaultSettings();

    // Array assembly: none of these redraws, regenerates or computes extents. AssignVertex
    // and AssignNormals answer the count stored (0 when n < 1 or the room cannot be had); a
    // null source sizes the array and leaves it for the caller to fill.
    long AssignVertex(Pt3D const* pts, long n);
    long AssignNormals(Pt3D const* normals, long n);
    void AssignFacets(FacetStruct const* f, long n);
    // Appends the triangle (p1, p2, p3) and, unless p4 lies on p1, (p3, p4, p1); 0 when
    // either append failed.
    short AddFacet(Pt3D const& p1, Pt3D const& p2, Pt3D const& p3, Pt3D const& p4);
    // Appends one facet of count (3) corners with their own vertices and a flat normal;
    // presize reserves room for that many facets on the first append.
    short AddFacet(long count, Pt3D* corners, long presize);

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* distance, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    void ChangeDirection() override;
    // A new face list (the caller's) with the whole mesh as face 1.
    FaceListClass* GetFaceList() override;

    void DrawDirection(short mode);
    // One unit normal per vertex, averaging the corner normals at the vertex's position that lie
    // within angle degrees of each other; the facets then index normals by their vertices.
    void SmoothNormals(double angle);

private:
    // One facet of k (3 or 4) corners with their own vertices and the given normal at each.
    bool AppendFacet(Pt3D const* const* corners, size_t k, Pt3D const& normal);

    bool m_firstAdd = true;
};

// Undo of the mesh data: records the mesh's arrays and fields into the open undo command.
void SaveMeshData(MeshClass* mesh);
short RestoreMeshData(EntData* ent, long* saved, long length);

// Replaces the mesh's vertices by the (rows + 1) x (cols + 1) grid points (row after row), its
// normals by the given ones (one per point; normalMode 1 indexes them by corner, any other
// value by the cell's first point) and its facets by one per cell; swap picks the corner order.
// Cells with coinciding corners become triangles.
void MESH_FromGrid(MeshClass* mesh, long rows, long cols, Pt3D const* points, Pt3D const* normals,
                   short normalMode, short swap);
// Rebuilds the mesh as the band the profile (a curve or a polygon) sweeps along the mesh's
// extrusion vector; any other profile leaves the mesh as it was.
void MESH_Extrude(MeshClass* mesh, EntData* profile);
// Swaps the first and third corner of every facet when the stored normals disagree with the
// winding.
void CheckMeshDirection(EntData* mesh);
