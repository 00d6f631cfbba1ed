#pragma once
// Where an edge meets the faces of a body: the points a trim cuts a curve at when a solid or a
// surface is its boundary.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

#include <vector>

class BODY;
class EDGE;

// The points (model space) where the edge touches or crosses a face of the body, each once;
// an edge running along a face gives the points where it meets that face's boundary instead.
outcome api_edge_body_points(EDGE* edge, BODY* body, std::vector<SPAposition>& points);
