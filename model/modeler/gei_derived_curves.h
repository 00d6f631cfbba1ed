#pragma once
// Curve entities derived from a body's geometry: iso-parameter curves of its faces and the
// edges of the coedges that fail the modeler's check; circles, arcs and ellipses made through
// the modeler's elliptical edges.

class EntData;
class kvoList;

// nu by nv iso curves of every face of the entity's object, in model space, as curve entities
// with the entity's layer and pen appended to out (the caller's; not in the drawing). Nothing
// when both counts are 0 or less. 1 when the entity has an object.
short GEI_CalcIsoCurves(EntData* entity, long nu, long nv, kvoList* out);
// The edge of every coedge of the object that fails the check, as a new curve entity appended
// to out. 1 when the entity has an object.
short GEI_CheckBadFaces(EntData* entity, kvoList* out);

// The first in-plane axis of a normal: (-n.y, n.x, 0), or (n.z, 0, -n.x) when the normal is
// within 1/64 of the z axis in x and y; normalised. The second axis is n x first.
void GEI_AxisFromNormal(const double normal[3], double axis[3]);
// A curve entity in *out for the circle (from the first axis round), the arc from angle start
// to end (radians, from the first axis about the normal), or the ellipse with the given major
// axis and ratio. 1 made, 0 for a null out, a radius or ratio not positive, or a refused edge
// (reported for circles and arcs).
short GEI_AddCircle(EntData** out, double centre[3], double normal[3], double radius);
short GEI_AddArc(EntData** out, double centre[3], double normal[3], double radius, double start,
                 double end);
short GEI_AddEllipse(EntData** out, double centre[3], double normal[3], double major[3],
                     double ratio, double start, double end);
// Every face of a copy of the entity's body as a double-sided one-face sheet body, with ids
// for its face and edges, appended to out (the caller's). 0 without a body, or when the user
// cancelled after a face (the sheets made so far stay in out); 1 otherwise.
short GEI_GetFacesFromSurf(EntData* entity, kvoList* out);
