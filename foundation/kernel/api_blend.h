#pragma once
// Round and chamfer blends of edges of a solid: in one call, or in two phases (marks set on
// edges, then fixed together by one builder).

#include <memory>
#include <vector>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class ENTITY;
class FACE;
class ENTITY_LIST;

// Rounds the edges (all of one body) with the radius; the body changes in place. Faces and edges
// the blend leaves keep their entities; the blend faces are new.
outcome api_blend_edges(int count, EDGE* edges[], double radius);
outcome api_blend_edges(const ENTITY_LIST& edges, double radius);

// Chamfers the edges (all of one body): left_range is measured on left_face when it is a face of
// the edge, else on the edge's first face (the first api_get_faces lists), right_range on the
// other; a right_range below 0 means equal ranges.
outcome api_chamfer_edges(const ENTITY_LIST& edges, double left_range, double right_range = -1.0,
                          FACE* left_face = nullptr);

// Chamfers one chain of convex edges (tangent where they meet, open, listed as api_smooth_edge_seq
// gives it) with ranges that run linearly along the chain from the first listed edge's start to
// the far end (the left ranges on left_face when it is a face of that edge, else on its first
// face; further on, on the faces that go on from it). A range is measured across the chain on its
// face's surface. The chamfer face is ruled between the two lines the ranges mark, cut from the
// body; Open CASCADE chamfers only with constant ranges. Edges that form no tangent chain, or a
// concave edge: NOT_SUPPORTED. A range not above 0 or a closed chain (the ranges could not meet
// where it closes): BAD_ARGUMENT. Ranges that leave their faces: ALGORITHM_FAILED.
outcome api_chamfer_edge_varying(const ENTITY_LIST& edges, double left_start, double left_end,
                                 double right_start, double right_end, FACE* left_face = nullptr);

// As api_blend_edges and api_chamfer_edges (equal or first-face ranges), but the edges' body
// stays as it is: the result is a new body, placed as that one, whose entities carry copies of
// the attributes of what they came from (as a copy of the body blended in place would).
outcome api_blend_edges_copy(const ENTITY_LIST& edges, double radius, BODY*& result);
outcome api_chamfer_edges_copy(const ENTITY_LIST& edges, double left_range, double right_range,
                               BODY*& result);

// Two-phase blending. The set_ calls mark each edge of the list with a round or a chamfer (a new
// mark replaces the edge's earlier one); api_fix_blends then blends every marked edge of the list
// at once and takes the marks off. Setbacks other than 0 are NOT_SUPPORTED. A round may have two
// radii: the edge's radius runs from start_radius at its start to end_radius at its end.
outcome api_set_const_rounds(const ENTITY_LIST& edges, double radius, double start_setback = 0.0,
                             double end_setback = 0.0);
outcome api_set_var_rounds(const ENTITY_LIST& edges, double start_radius, double end_radius);
outcome api_set_const_chamfers(const ENTITY_LIST& edges, double left_range, double right_range,
                               double start_setback = 0.0, double end_setback = 0.0);
// The marked edges of the body of `from` that are connected to it through marked edges sharing
// vertices, `from` first. `from` must be marked.
outcome api_blend_graph(EDGE* from, ENTITY_LIST& graph);
// Blends the marked edges of the list (all of one body, rounds or chamfers but not both): edges
// without a mark are left out, and a list without marked edges fails. A body of the list makes
// the round between two of its faces it is marked with (api_face_blend.h). Tolerances loosened
// above their starting values loosen the builder's own.
outcome api_fix_blends(const ENTITY_LIST& edges);

// Whether the edge carries a blend mark (for tests and callers that check before fixing).
bool blend_marked(const EDGE* edge);
// Takes every blend mark off the entity: an edge's, a body's face-pair round and the marks of
// all its edges.
outcome api_remove_blend_marks(ENTITY* entity);

// The tangent-continuous chain of edges through `edge` (within 0.01 radians at each vertex, the
// edges of one body that meet there), `edge` first, then the edges beyond its end in order, then
// those beyond its start. An edge with no tangent neighbour gives a chain of itself alone.
outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& chain);

// ---- Radius laws of the two-phase blends

// How a blend's radius runs along its chain. Positions are in model space; parameters are on the
// chain's path (0 at its first edge's free end, 1 at its last edge's, by arc length).
struct var_radius {
    enum class form { constant, two_ends, positions, parameters, fixed_width, ellipse };
    form kind = form::constant;
    double first = 0, second = 0; // the radius (or width); the end radius of two_ends; the
                                  // ellipse's ranges on the edge's first and second face
    std::vector<SPAposition> positions;
    std::vector<double> params;
    std::vector<double> radii;
};

outcome api_make_radius_constant(double radius, std::unique_ptr<var_radius>& out);
outcome api_make_radius_two_ends(double start_radius, double end_radius,
                                 std::unique_ptr<var_radius>& out);
// At least two positions, each radius above 0.
outcome api_make_radius_pos_rads(int count, const SPAposition positions[], const double radii[],
                                 std::unique_ptr<var_radius>& out);
outcome api_make_radius_param_rads(int count, const double params[], const double radii[],
                                   std::unique_ptr<var_radius>& out);
// A chord of the width between the blend's two contact lines, so the radius follows the angle
// between the faces.
outcome api_make_radius_fixed_width(double width, std::unique_ptr<var_radius>& out);
// A round whose section is the ellipse touching the edge's first face `first` from the edge and
// its second face `second` from it, tangent to both. Fixed on one straight convex edge between
// planar faces at a time; other edges fail the fix with NOT_SUPPORTED.
outcome api_make_radius_rot_ellipse(double first, double second, std::unique_ptr<var_radius>& out);

// The chain a list of edges forms, from one free end to the other.
struct blend_path {
    std::vector<EDGE*> edges;   // in chain order
    std::vector<bool> reversed; // the edge runs against the chain
    std::vector<double> lengths;
    double length = 0;
    // Model-space position at t in [0, 1] by arc length; (0, 0, 0) for an empty path.
    SPAposition eval(double t) const;
};
// Orders the edges (of one body) into one chain; a list that branches or falls apart fails.
outcome api_smooth_edges_to_curve(const ENTITY_LIST& edges, blend_path& path);

// Marks each edge of the list with a round (or with `chamfer_section` a chamfer) whose radius
// follows the law, placed on the path when the law needs one (parameters, two ends, fixed width;
// without a path the list's own chain is used). Setbacks other than 0 are NOT_SUPPORTED, and so is
// a chamfer whose distance would vary along the edge.
outcome api_set_abh_blends(const ENTITY_LIST& edges, const var_radius& radius,
                           const blend_path* path = nullptr, bool chamfer_section = false,
                           double start_setback = 0.0, double end_setback = 0.0);

// How the faces meet at the edge's middle: 1 convex, 2 concave, 0 tangent or unknown.
int bl_edge_mid_convex(EDGE* edge);

// Fixes the marked edges of the list and makes a sheet of copies of the faces the blend made;
// the body keeps its blends.
outcome api_make_blend_sheet(const ENTITY_LIST& edges, BODY*& sheet);
