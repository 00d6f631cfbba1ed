#pragma once
// Round blends of edges of a solid.

#include "modeling/acis/kernel/outcome.h"

class EDGE;

// Rounds the edges (all of one body) with the radius; the body changes in place. Faces and edges
// the blend leaves keep their entities; the blend faces are new.
outcome api_blend_edges(int count, EDGE* edges[], double radius);
