#pragma once
// Where curves meet modeler surfaces and solids: the break points of a trim whose boundary is
// a surface or a solid.

class CurveClass;
class EntData;
class Pt3D;

// The points where the curve meets the faces of the solid or modeler surface, into points (room
// for capacity; when more exist the first capacity are given), their number in *count. 1 when
// the modeler answered (with any number of points), 0 when either has no modeler object.
short GEI_CurveSurfaceIntersect(EntData* body, CurveClass* curve, long capacity, Pt3D* points,
                                short* count);
