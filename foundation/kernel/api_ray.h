#pragma once
// Rays through bodies and points against entities: the faces a ray meets in order along it,
// the edges that pass within a distance of it, a face's parameter box and how a point lies to a
// body. All in model space (a body's shapes carry its transform).

#include <vector>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;
class FACE;

// One place a ray meets an entity: the entity met (a face, or an edge), the ray parameter t of
// the place (start + t * dir, dir taken at unit length), the point on the entity and, for a
// face, its surface parameters there.
struct ray_hit {
    ENTITY* entity = nullptr;
    double t = 0.0;
    SPAposition point;
    SPApar_pos uv;
};

// The faces of `body` the ray from `start` along `dir` meets, nearest first, at most
// `max_hits` of them (0: no limit); a face touched within `tol` of its boundary counts. A ray
// that meets nothing answers success with no hits.
outcome api_ray_test_body(const SPAposition& start, const SPAunit_vector& dir, double tol,
                          int max_hits, BODY* body, std::vector<ray_hit>& hits);

// The edges of `body` that pass within `tol` of the whole line through `start` along `dir`,
// ordered by the ray parameter of their nearest place; each hit's point is the edge's point
// nearest the line and t the line's parameter there.
outcome api_ray_edges(const SPAposition& start, const SPAunit_vector& dir, double tol, BODY* body,
                      std::vector<ray_hit>& hits);

// The parameter box of the face's surface over the face.
outcome api_face_uv_box(const FACE* face, SPApar_pos& low, SPApar_pos& high);

// How a point lies to an entity (a body, face, edge or vertex).
enum ptent_rel_type {
    ptent_boundary = 0, // on it: on a face, an edge or a vertex, within SPAresabs
    ptent_inside = 1,   // inside a solid, off its faces
    ptent_outside = 2,  // apart from it
};
outcome api_ptent_rel(const SPAposition& p, ENTITY* entity, ptent_rel_type& rel);
