#pragma once
// Planar modeler surfaces from curves, and relations between them: the services the profile
// builder builds faces with (with the cover and the planar Boolean of the surface operations).

#include "model/modeler/gei_surface_combine.h" // GEI_2DBoolean
#include "model/modeler/gei_surface_covers.h"  // GEI_NSidedSurf

class EntData;
class kvoList;

// How the edges of a's first face lie on b's first face: 2 when none lies inside b, 3 when all
// lie inside it without touching its boundary, 1 when some touch or cross it, 0 otherwise. 1
// when answered.
short GEI_FaceFaceRelation(EntData* a, EntData* b, short* relation);
// Covers the planar edges of the curves (joined within 0.001) with faces, holes where loops
// lie inside others, and gives them to the surface. The number of edges of the faces given, 0
// on failure.
short GEI_CurveToFaces(kvoList* curves, EntData* surface);
