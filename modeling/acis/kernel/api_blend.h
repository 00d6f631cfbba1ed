#pragma once
// Round and chamfer blends of edges of a solid: in one call, or in two phases (marks set on
// edges, then fixed together by one builder).

#include "modeling/acis/kernel/outcome.h"

class EDGE;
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
// without a mark are left out, and a list without marked edges fails. Tolerances loosened above
// their starting values loosen the builder's own.
outcome api_fix_blends(const ENTITY_LIST& edges);

// Whether the edge carries a blend mark (for tests and callers that check before fixing).
bool blend_marked(const EDGE* edge);

// The tangent-continuous chain of edges through `edge` (within 0.01 radians at each vertex, the
// edges of one body that meet there), `edge` first, then the edges beyond its end in order, then
// those beyond its start. An edge with no tangent neighbour gives a chain of itself alone.
outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& chain);
