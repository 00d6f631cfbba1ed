#pragma once
// Curves from law expressions (law_expr.h): the position as a function of the parameter x.

#include "foundation/kernel/outcome.h"

class EDGE;

// A free edge (api_edges.h) along the law from x = start to x = end, a cubic B-spline through
// the law's positions whose parameter is x, within 1e-5 of the law. BAD_ARGUMENT when the text
// is not a law (the reason in the outcome's detail), the range is empty or the law does not
// give finite, distinct positions over it; ALGORITHM_FAILED when the law changes too fast to
// follow.
outcome api_edge_law(const char* law, double start, double end, EDGE*& edge);
