#pragma once
// Geometric utilities on entities and in the current view: the centre of an entity, the
// view-aligned rectangle through two corners, the plane normal of one entity or of a list of
// entities, and the circle tangent to three entities. The plain-point utilities are in
// "foundation/geometry/geomu.h".

#include "foundation/geometry/pt3d.h"

class EntData;
class kvoList;

// The middle of the entity's extents box; 0 when it has no extents record.
short GEOMU_CalcCenter(EntData* ent, Pt3D* c);
// The closed outline (five points, in view coordinates) of the rectangle of the current view
// with the corners p1 and p2: p1, (p2.x, p1.y, p2.z), p2, (p1.x, p2.y, p2.z), p1. Model
// coordinates without a view. 1.
short GEOMU_CalcCorners(Pt3D const& p1, Pt3D const& p2, Pt3D* out);

// The common normal of a list of entities: the normal of the first polygon or text listed, or
// else the normal through points sampled along the curves (at 0, 0.25, 0.5, 0.75 and 1 of
// each), turned to +Z or -Z by the loop's turning sense when it lies along Z (counter-clockwise
// seen from +Z gives +Z). 0 when no normal can be found.
short GEOMU_NormFromList(kvoList* ents, Pt3D* normal);
// The unit normal of one entity: a curve's plane (the result is that of CURVE_GetPlane), a
// polygon's or a text's normal, a modeler surface's normal at its middle, a sketch's direction,
// the common normal of a group's curves; (0, 0, 1) for anything else. 0 for a null argument.
short GEOMU_NormFromEntity(EntData* ent, Pt3D* normal);

// The circle tangent to three entities near the points pts (one on each, updated in place):
// iterates from the circle through the points, moving each point to its entity's point nearest
// to the centre. 1 with the centre and the three touching points when it converged.
short GEOMU_FindTangentCircle(EntData** ents, Pt3D* pts, Pt3D* centre, Pt3D* touch);
