#pragma once
// The automatic removal of holes and blends from a solid, one feature at a time, the gaps
// healed by the neighbouring faces; after the first removal the solid is a plain solid
// (subtype 16) without history.

class BODY;
class EDGE;
class ENTITY;
class ENTITY_LIST;
class FACE;
class SPAposition;
class SolidClass;

// 1 when at least one feature was removed.
short GEI_BuildAFRInfo(SolidClass* solid);
// 1 when the face lies on a cylinder, with its axis and radius.
short AFR_FindCylinder(FACE* face, SPAposition& axisStart, SPAposition& axisEnd, double& radius);
// 1 when the edge's two faces meet tangentially at its start.
short EdgeIsTangentLine(EDGE* edge);
// The first face with exactly two tangent edges (with `more`, or more than two); null.
FACE* AFR_FindTangentFace(ENTITY_LIST& faces, short more);
// The edges continuing `start` through shared vertices in the same direction.
void GetSmoothEdges(BODY* body, EDGE* start, ENTITY_LIST& chain);
// 1 when the face was removed (its body changed in place).
short AFR_RemoveFace(FACE* face);
long EdgeCount(ENTITY* entity);
