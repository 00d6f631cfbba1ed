#pragma once
// The primitives palette's tools: surfaces shaped as a sphere, a block, a cylinder or a pyramid,
// each placed by two points and edited in the quick bar, and plane stations.

#include "modeling/math/pt3d.h"

// The primitive family: runs the tool of the primitives palette's current item.
void SURFPRIM_uio();
