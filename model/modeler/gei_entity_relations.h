#pragma once
// Questions about how two drawing entities lie to each other, answered by the modeler.

#include "foundation/geometry/pt3d.h"

class EntData;

// The modeler's least distance between two entities (curves, points, polygons, groups, modeler
// bodies), with the closest point of each. 0, the outputs untouched, when either has no modeler
// form or the modeler cannot measure it.
short GEI_EntityDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* dist);
