#pragma once
// Curves where curves meet modeler bodies or two bodies meet: projections along a direction,
// to the nearest points and normally onto one face, the space curve of two extrusions, the
// points where a curve pierces a body, and the sections of a body by a plane or a second body.
// Curves made here are new entities in no list; they belong to the caller.

#include "foundation/geometry/pt3d.h"

class BODY;
class CurveClass;
class EDGE;
class EntData;
class FACE;
class kvoList;

// The curve projected along the direction onto every face of the target (the nearest points
// for a direction shorter than 1e-7), appended to curves. 1 or 0; the double is not used.
short GEI_CurveSurfaceProject(EntData* curve, EntData* target, Pt3D direction, double,
                              kvoList* curves);
// A spline through the points of the target nearest to 50 points of the curve. 1 or 0.
short ProjectMinCurve(CurveClass* curve, EntData* target, EntData** result);
// The curve projected normally onto the target's face with that id (-1: the first face).
short GEI_ProjectCurve(CurveClass* curve, EntData* target, long faceId, CurveClass** result);
// The first curve where the extrusions of the two curves along their vectors cross.
short GEI_SpaceSpline(CurveClass* first, CurveClass* second, Pt3D firstDirection,
                      Pt3D secondDirection, double, CurveClass** result);
// The points where the curve meets the target's faces, face by face, at most capacity of them
// (a full buffer is no error). 1 with *count set, or 0 when the target has no body or the
// modeler failed (reported).
short GEI_CurveSurfaceIntersect(EntData* target, EntData* curve, short capacity, Pt3D* points,
                                long* count);
// The section curves of the entity's body by the plane, each with the id of the face it lies
// on. 1 when the slice was made (a plane that misses gives no curves), else 0.
short GEI_PlaneSurfaceIntersect(EntData* entity, Pt3D point, Pt3D normal, double, kvoList* curves);
// The intersection curves of two entities' bodies (a plane of the own kind stands as a disk of
// radius 20), each with the id of the first body's face it lies on. The entities' own bodies
// are left as they are. 1 when the slice was made, else 0 (also for one entity given twice).
short GEI_SurfaceSurfaceIntersect(EntData* first, EntData* second, double, kvoList* curves);
// Gives curve i the id of the first face of the body that edge i of the intersection lies on
// (first face id and edge id); nothing when the counts differ.
void AssignIsectFaceIds(BODY* intersection, BODY* body, kvoList* curves);
// 1 when six points of the edge lie within 1e-4 of the face.
short EdgeOnFace(EDGE* edge, FACE* face);
