#pragma once
// Display facets of bodies: tessellation settings (refinements) attached to bodies and faces,
// and the faceter, which hands its triangles face by face to the registered mesh manager.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class ENTITY;

// Tessellation settings. Surface tolerance: the largest distance of a facet from its surface
// (0: a thousandth of the body's box diagonal). Normal tolerance: the faceter's angular
// deflection, in degrees (0: 30 degrees); the normals of neighbouring facet corners lie at most
// half of it apart (20 gives 36 facets round a circle, 60 gives 12). Maximum edge length: facets
// with longer edges are split until none is longer (0: no limit). The grid aspect ratio, grid
// mode and triangulation mode are kept for the callers that set them; the faceter always makes
// triangles. For a picture, the faces are meshed on several threads by the quicker
// triangulator (one whose time grows with the points of a face, not with their square), which
// makes the same facets whatever the threads do; a face it leaves without facets is meshed
// again as the display's are.
class REFINEMENT {
public:
    void set_for_picture(bool on) { for_picture_ = on; }
    bool for_picture() const { return for_picture_; }
    void set_surface_tol(double t) { surface_tol_ = t; }
    void set_normal_tol(double degrees) { normal_tol_ = degrees; }
    void set_max_edge_length(double l) { max_edge_length_ = l; }
    void set_grid_aspect_ratio(double r) { grid_aspect_ratio_ = r; }
    void set_grid_mode(int m) { grid_mode_ = m; }
    void set_triang_mode(int m) { triang_mode_ = m; }
    double surface_tol() const { return surface_tol_; }
    double normal_tol() const { return normal_tol_; }
    double max_edge_length() const { return max_edge_length_; }
    double grid_aspect_ratio() const { return grid_aspect_ratio_; }
    int grid_mode() const { return grid_mode_; }
    int triang_mode() const { return triang_mode_; }

private:
    double surface_tol_ = 0.0;
    double normal_tol_ = 0.0;
    double max_edge_length_ = 0.0;
    double grid_aspect_ratio_ = 0.0;
    int grid_mode_ = 0;
    int triang_mode_ = 0;
    bool for_picture_ = false;
};

// The receiver of the faceter's output. For each face of a body, in the body's listing order:
// begin_mesh_output(face), announce_counts, every node (announce_indexed_node, in model space,
// with the outward unit normal there), then every triangle (start_indexed_polygon, three
// announce_indexed_polynode calls with the handles the nodes were given, end_indexed_polygon),
// then end_mesh_output(face). Triangles run counter-clockwise seen from outside. Node and
// polygon numbers start at 0 in each face. An error raised from a callback (sys_error) ends the
// faceting call with that error.
class MESH_MANAGER {
public:
    virtual ~MESH_MANAGER() = default;
    virtual void begin_mesh_output(ENTITY* entity, ENTITY* app_ref, ENTITY* format) {}
    virtual void end_mesh_output(ENTITY* entity, ENTITY* app_ref, ENTITY* format) {}
    virtual void announce_counts(int polygons, int nodes, int polynodes) {}
    virtual bool need_indexed_polygons() { return true; }
    virtual void* announce_indexed_node(int node, const SPApar_pos& uv, const SPAposition& pos,
                                        const SPAunit_vector& normal) {
        return nullptr;
    }
    virtual void start_indexed_polygon(int polygon, int polynodes, int shared) {}
    virtual void announce_indexed_polynode(int polygon, int index, void* handle) {}
    virtual void end_indexed_polygon(int polygon) {}
    virtual bool need_global_indexed_polygons() { return false; }
    virtual bool need_precount_of_global_indexed_polygons() { return false; }
    virtual void* null_node_id() { return nullptr; }
};

// A new refinement (the caller's; delete it with api_delete_refinement).
outcome api_create_refinement(REFINEMENT*& refinement);
outcome api_delete_refinement(REFINEMENT* refinement);
// The settings used where neither a face nor its body has a refinement (null: the defaults).
outcome api_set_default_refinement(REFINEMENT* refinement);
// Attaches the refinement to a body or a face (null detaches); with `all_parts` the faces of a
// body lose theirs as well. The refinement stays the caller's and must outlive the attachment.
outcome api_set_entity_refinement(ENTITY* entity, REFINEMENT* refinement, bool all_parts);

// The manager faceting reports to (null: none; faceting then fails).
outcome api_set_mesh_manager(MESH_MANAGER* manager);
MESH_MANAGER* api_get_mesh_manager();

// Facets a body (or one face of it) and hands the facets to the mesh manager. A body's faces
// are meshed together, so neighbouring faces share the points of their common edges; the body
// refinement gives the surface and normal tolerance, a face's own refinement may ask for a
// shorter maximum edge length. Runs single-threaded unless the refinement is for a picture;
// polls the interrupt check on the calling thread.
outcome api_facet_entity(ENTITY* entity);
// Drops the tessellation the faceter left in the body's shapes.
outcome api_delete_entity_facets(ENTITY* entity);
