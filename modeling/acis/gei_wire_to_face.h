#pragma once
// A face bounded by a closed wire.

#include "modeling/math/pt3d.h"

class BODY;
class FACE;

// The planar face bounded by the closed wire, facing along the normal (a zero normal: the way
// the wire turns); a free face the caller deletes (api_del_entity). 0 when the wire is open or
// does not lie in one plane.
short GEI_WireToFace(BODY* wire, Pt3D normal, FACE** face);
