#pragma once
// A face bounded by a closed wire, and the disk body of a plane entity.

#include "foundation/geometry/pt3d.h"

class BODY;
class EntData;
class FACE;

// The face bounded by the closed wire: a planar wire gives its planar face facing along the
// normal (a zero normal: the way the wire turns); any other closed wire a face on a surface the
// modeler chooses, not turned. A free face the caller deletes (api_del_entity). 0 when the wire
// is open or no surface covers it (reported).
short GEI_WireToFace(BODY* wire, Pt3D normal, FACE** face);

// A one-face sheet body holding the disk of the radius about the plane's first defining point,
// facing along its normal; null for anything but a plane (an own-data surface of subtype 10)
// and when the modeler refuses (not reported).
BODY* GEI_GetPlaneBody(EntData* plane, double radius);
