#pragma once
// The check of an entity's topology and geometry: a body, or one entity of a body and what lies
// under it.

#include <cstdio>
#include <vector>

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"

class BODY;
class EDGE;
class ENTITY;
class FACE;

// Checks the entity and appends to `problems` every entity of it that is not sound, in the
// body's listing order by kind (lumps, shells, faces, edges, vertices); the entity itself when a
// problem belongs to none of them. With a report file, one line per problem is written to it,
// "Error: <kind> <place>: <what is wrong>". Problems found are the answer, not a failure: the
// call fails only when nothing can be checked (no entity, a stale one, an attribute) or the check
// itself breaks.
outcome api_check_entity(ENTITY* entity, ENTITY_LIST& problems, std::FILE* report = nullptr);

// What the check of one edge or face found, by number. The numbers are this layer's own,
// gathered from the shape analysis's findings:
//   0  the entity has no geometry (no curve, no surface, no curve in a face's surface)
//   3  the boundary crosses itself
//   4  a loop or wire is not closed, or runs the wrong way
//   5  a face's loops are not nested as the face needs (holes outside the outer loop)
//   6  a degenerate edge is marked wrongly
//   9  a curve's parameter range does not match the edge
//   10 a curve in a face's surface does not follow the edge's curve (same parameter, range)
//   11 a vertex lies off its curve or surface
//   12 anything else (a bad tolerance, a bad orientation flag, ...)
enum check_status {
    check_no_geometry = 0,
    check_self_intersecting = 3,
    check_not_closed = 4,
    check_bad_nesting = 5,
    check_bad_degenerate = 6,
    check_bad_range = 9,
    check_off_surface = 10,
    check_vertex_off = 11,
    check_other = 12,
};

// Checks one edge (with the faces of its body that use it) or one face, and appends one number
// per finding to `statuses`, in the order found, each number once; nothing for a sound entity.
// Fails only when nothing can be checked (no entity, a stale one, another kind).
outcome api_check_edge(EDGE* edge, std::vector<int>& statuses);
outcome api_check_face(FACE* face, std::vector<int>& statuses);

// Whether the wire body crosses itself: BAD_ARGUMENT when two of its pieces (of one edge or of
// two) come within SPAresabs of each other anywhere but where neighbouring edges join; no error
// for a wire that does not.
outcome api_check_wire_self_inters(BODY* wire);
