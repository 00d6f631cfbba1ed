#pragma once
// Iso-parameter lines of a face: lines of constant u and of constant v of its surface, cut to
// the parts that lie on the face.

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_transf.h"

class FACE;

// nu lines of constant u and nv of constant v, spaced evenly inside the face's parameter box
// (its boundary has edges of its own), each cut to the stretches that lie on the face. The face
// is taken in its body's space mapped by `transf` (its body's transform gives model space); the
// stretches are appended to `edges` as free edges in that space, u lines first.
outcome api_face_nu_nv_isolines(int nu, int nv, FACE* face, const SPAtransf& transf,
                                ENTITY_LIST& edges);

// The line of constant v (running along u), resp. of constant u (running along v), at that
// surface parameter, cut to the face, as api_face_nu_nv_isolines makes them.
outcome api_face_u_iso(double v, FACE* face, const SPAtransf& transf, ENTITY_LIST& edges);
outcome api_face_v_iso(double u, FACE* face, const SPAtransf& transf, ENTITY_LIST& edges);
