#pragma once
// Imprints of one body on another, the points where an edge meets a face, and an edge projected
// normally onto a face.

#include <vector>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class FACE;

// Splits the faces and edges of each body where the other body meets them, without changing
// either shape: both bodies keep their ids (split pieces keep the id they had; edges made by
// the imprint carry none). A body without faces (a wire) only imprints. On failure both stay
// as they were.
outcome api_imprint(BODY* tool, BODY* blank);
// The wires (bodies without faces) imprinted on the blank one after the other, leaving it as
// that many api_imprint calls in turn would (the same pieces, ids and listing order), with one
// install at the end (none without wires). When any one fails the blank stays as it was.
outcome api_imprint_wires(const std::vector<BODY*>& wires, BODY* blank);

// The points where the edge crosses or touches the face, in model space, in the edge's order;
// stretches where the edge runs along the face are left out.
outcome api_edfa_int(EDGE* edge, FACE* face, std::vector<SPAposition>& points);

// A new free edge: the edge projected normally onto the face (the first piece that lands when
// the projection falls apart). Fails when nothing lands.
outcome api_project_curve_to_surface(EDGE* edge, FACE* face, EDGE*& projected);

// Whether every point lies within `within` (above 0) of a face of the body, told by each point's
// foot on a face's surface falling inside that face. false may also mean the feet alone could
// not tell (a point off every face's surface near its boundary): ask for the distances then.
outcome api_points_on_body(BODY* body, const std::vector<SPAposition>& points, double within,
                           bool& on);
// The same for several sets of points at once, the faces set up once: on[i] answers sets[i].
outcome api_points_on_body(BODY* body, const std::vector<std::vector<SPAposition>>& sets,
                           double within, std::vector<bool>& on);
