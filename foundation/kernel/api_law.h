#pragma once
// Curves and surfaces from law expressions (law_expr.h): the position as a function of the
// parameter x, or of the two parameters u and v.

#include "foundation/kernel/outcome.h"

class EDGE;
class FACE;

// A free edge (api_edges.h) along the law from x = start to x = end, a cubic B-spline through
// the law's positions whose parameter is x, within 1e-5 of the law. BAD_ARGUMENT when the text
// is not a law (the reason in the outcome's detail), the range is empty or the law does not
// give finite, distinct positions over it; ALGORITHM_FAILED when the law changes too fast to
// follow.
outcome api_edge_law(const char* law, double start, double end, EDGE*& edge);

// A free face on the law's surface over u from u0 to u1 and v from v0 to v1: a B-spline surface
// through a grid of the law's positions, the grid made finer until the law's position at the
// middle of every cell lies within 1e-5 of the surface. BAD_ARGUMENT as for api_edge_law;
// ALGORITHM_FAILED when the law changes too fast to follow.
outcome api_face_law(const char* law, double u0, double u1, double v0, double v1, FACE*& face);
