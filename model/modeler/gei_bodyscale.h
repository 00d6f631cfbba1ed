#pragma once
// Scaling a body by different factors along the axes.

#include "foundation/geometry/pt3d.h"

class BODY;

// A copy of the body scaled by (sx, sy, sz) about the origin point, with the body's ids and
// other attributes. 1 with the copy in *out; 0 when the modeler refused (nothing is made).
short GEI_BodyScale(BODY* body, BODY** out, Pt3D origin, double sx, double sy, double sz);
