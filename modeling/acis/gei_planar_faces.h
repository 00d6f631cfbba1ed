#pragma once
// Planar modeler surfaces from curves, and booleans and relations between them: the services
// the profile builder builds faces with.

class EntData;
class kvoList;

// Covers a closed planar chain of curves (and polygons) with a face and gives its body to the
// surface entity (fresh ids). 0, the surface untouched, when the chain does not close or is not
// planar.
short GEI_NSidedSurf(kvoList* chain, EntData* surface);
// The boolean of the sheet bodies of a and b into result: op 0 unite, 1 subtract b from a, 2
// intersect. The inputs are copied, so result may be a. 0, result untouched, on failure.
short GEI_2DBoolean(EntData* a, EntData* b, short op, EntData* result);
// How the edges of a's first face lie on b's first face: 2 when none lies inside b, 3 when all
// lie inside it without touching its boundary, 1 when some touch or cross it, 0 otherwise. 1
// when answered.
short GEI_FaceFaceRelation(EntData* a, EntData* b, short* relation);
// Covers the planar edges of the curves (joined within 0.001) with faces, holes where loops
// lie inside others, and gives them to the surface. The number of edges of the faces given, 0
// on failure.
short GEI_CurveToFaces(kvoList* curves, EntData* surface);
