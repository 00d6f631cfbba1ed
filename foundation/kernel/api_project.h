#pragma once
// Planar faces, sheets made of faces, wires projected onto sheets, and silhouettes of faces.

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class FACE;

// A free planar face: the rectangle with one corner at `corner`, `width` along the plane's x axis
// and `height` along its y axis, facing `normal` (the +z axis when null). The x axis is the one
// the normal gives: the world x axis made perpendicular to it, or the world y axis when the normal
// runs along x. The face belongs to no body until api_mk_by_faces puts it into one; api_del_entity
// deletes it.
outcome api_face_plane(const SPAposition& corner, double width, double height,
                       const SPAunit_vector* normal, FACE*& face);

// A new sheet body of free faces (used up; on success faces[i] is replaced by the body's face it
// became). `in_body` must be null.
outcome api_mk_by_faces(BODY* in_body, int count, FACE* faces[], BODY*& body);

// Projects the edges of `wire` along `dir` onto the planar faces of `target`, each point moving
// forward along dir by at most `dist`: the parts that land inside a face are added to `target` as
// new wire edges (the faces are not cut). The wire is left as it is. Non-planar faces are not
// projected onto; fails when nothing lands.
outcome api_project_wire(BODY* wire, BODY* target, const SPAunit_vector& dir, double dist);

// The silhouette of a face seen from `from` looking at `to`: the curves of the face where its
// surface turns away from the view (projection 0: a parallel view along to - from; 1: a
// perspective view from `from`). The face is taken in its body's space mapped by `transf` (its
// body's transform gives model space). The curves are appended to `edges` as free edges in that
// space: straights and circles where the surface gives them exactly, B-splines through the traced
// points elsewhere. A face that shows no silhouette (a plane) appends nothing.
outcome api_silhouette_edges(FACE* face, const SPAtransf& transf, const SPAposition& from,
                             const SPAposition& to, int projection, ENTITY_LIST& edges);
