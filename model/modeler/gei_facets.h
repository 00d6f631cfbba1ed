#pragma once
// Display facets of solids and modeler surfaces: the program's mesh manager, which writes the
// modeler's facets straight into the entity's per-face facet list keyed by persistent face id,
// and GEI_EntityMesh, which tunes the faceter by the entity's tolerances, runs it and repairs
// each face's winding.

#include <cstdint>
#include <unordered_set>

#include "foundation/kernel/api_facet.h"

class BODY;
class EntData;
class PerFaceInfo;

class KVO_MESH_MANAGER : public MESH_MANAGER {
public:
    void begin_mesh_output(ENTITY* entity, ENTITY* app_ref, ENTITY* format) override;
    void announce_counts(int polygons, int nodes, int polynodes) override;
    bool need_indexed_polygons() override { return true; }
    void* announce_indexed_node(int node, const SPApar_pos& uv, const SPAposition& pos,
                                const SPAunit_vector& normal) override;
    void start_indexed_polygon(int polygon, int polynodes, int shared) override;
    void start_indexed_polygon(int polygon, int polynodes) {
        start_indexed_polygon(polygon, polynodes, 0);
    }
    void announce_indexed_polynode(int polygon, int index, void* handle) override;
    void end_indexed_polygon(int polygon) override;
    bool need_global_indexed_polygons() override { return false; }
    bool need_precount_of_global_indexed_polygons() override { return true; }
    void* null_node_id() override { return reinterpret_cast<void*>(intptr_t(-1)); }
    const SPAposition& addnode(int, const SPAposition& p) { return p; }

    EntData* target = nullptr;
    short countOnly = 0;
    short meshError = 0;
    int32_t polygonTotal = 0;
    int32_t nodeTotal = 0;
    int32_t vertexBase = 0;
    int32_t nodeIds[256] = {};
    int32_t nodeCount = 0;
    short emptyFace = 0;
    // The facet list's entry of the face being handed over.
    PerFaceInfo* face = nullptr;
    // Face ids whose entries this run has filled: a second face with the same id (or a second
    // face without one, -1) adds to the entry rather than emptying it.
    std::unordered_set<int32_t> filled;
};

// Installs the facet services of geifacets.h (dropping an entity's facets, evaluating a
// modeler surface); GEI_InitFacetter(1) calls it, GEI_InitFacetter(0) removes them.
void GEI_InstallFacetServices(bool on);

// With `on`: makes the refinements and registers the mesh manager; with 0: undoes that. 1.
short GEI_InitFacetter(short on);
// The registered manager (null outside a session).
KVO_MESH_MANAGER* GEI_MeshManager();

// Facets a solid or modeler surface into its facet list. tolerances: grid aspect ratio, surface
// tolerance, normal tolerance (degrees), maximum edge length (0: none). The number of facets
// made, 0 on failure (nodes, when given, receives the number of vertices). An interrupt gives 0
// without an alert; another failure is reported and marks a solid's regeneration failed.
long GEI_EntityMesh(EntData* entity, double* tolerances, short countOnly, short precise,
                    long* nodes);
// Facets a solid or modeler surface for a picture as GEI_EntityMesh does, no further than
// surfaceTol (model units, above 0) from its faces and within the normal tolerance (degrees, as
// a refinement takes it), its faces meshed on several threads; the facet list keeps surfaceTol
// as its picture chord. The number of facets made, 0 on failure.
long GEI_PictureMesh(EntData* entity, double surfaceTol, double normalTol, long* nodes);
// Tessellation settings of the body from the tolerances (see gei_facets.cpp). 1.
short SetAutoRefinement(BODY* body, double* tolerances, short precise);
// Gives every spline face of the body the second refinement with these limits. 1.
short AdjustSplineFaces(BODY* body, double maxEdgeLength, double normalTolerance, short precise);
// Stops the running faceter: sets the manager's error flag and raises the interrupt error.
[[noreturn]] void SetMeshError(KVO_MESH_MANAGER* manager);
