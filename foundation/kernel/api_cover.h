#pragma once
// Planar faces from edges: closed planar loops covered, loops inside others made their holes;
// and how the edges of one planar face lie to another face.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class FACE;

// A new sheet body covering the edges (left as they are): they are joined into loops where
// their ends meet within `tol`; every loop must close up and lie in a plane. A loop inside
// another becomes its hole (a loop inside a hole a face of its own again). Faces point along
// `normal` when given, else all the way the first, largest one points.
outcome api_cover_edges(int count, EDGE* const edges[], const SPAunit_vector* normal, double tol,
                        BODY*& sheet);
// A new free planar face covering the edges of the wire body (as api_cover_edges, its largest
// face, holes included).
outcome api_cover_planar_wire(BODY* wire, const SPAunit_vector* normal, FACE*& face);

// Where the edges of face `a` lie on face `b` (both planar, one plane): the number of edges of
// a wholly inside b, wholly outside it, and partly inside (touching or crossing its boundary).
struct face_face_edges {
    int inside = 0;
    int outside = 0;
    int crossing = 0;
};
outcome api_face_edges_in_face(FACE* a, FACE* b, face_face_edges& result);
