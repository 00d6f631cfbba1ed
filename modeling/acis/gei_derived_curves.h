#pragma once
// Curve entities derived from a body's geometry: iso-parameter curves of its faces and the
// edges of the coedges that fail the modeler's check.

class EntData;
class kvoList;

// nu by nv iso curves of every face of the entity's object, in model space, as curve entities
// with the entity's layer and pen appended to out (the caller's; not in the drawing). Nothing
// when both counts are 0 or less. 1 when the entity has an object.
short GEI_CalcIsoCurves(EntData* entity, long nu, long nv, kvoList* out);
// The edge of every coedge of the object that fails the check, as a new curve entity appended
// to out. 1 when the entity has an object.
short GEI_CheckBadFaces(EntData* entity, kvoList* out);
