#pragma once
// Small questions about modeler edges and a few curve operations through the modeler: edge
// lengths and properties, the edge that matches recorded properties (how the feature history
// finds an edge again after its body was rebuilt), the start of a wire, the evaluator curve
// fitting uses, a B-spline cut to an interval, curve and plane, a point onto a cubic through
// points, and a face moved to a point.

#include "foundation/geometry/pt3d.h"

class ASurfClass;
class BODY;
class CurveClass;
class EDGE;
class EntData;
class FACE;
class bs3_curve_def;
struct CrvRules;

// The length from the edge's start to its end (negative when it runs backwards); 0 without an
// edge or geometry.
long double GetEdgeLength(EDGE* edge);
// The absolute length of the entity's edge with the persistent id; 0 when there is none.
long double GEI_EdgeLength(EntData* entity, long edgeId);
// Curve type, end points, end derivatives and length of the entity's edge with the persistent
// id (-1: its first edge), and the number of its edges.
short GEI_EdgeProperties(EntData* entity, long edgeId, long* type, Pt3D* start, Pt3D* end,
                         Pt3D* startDeriv, Pt3D* endDeriv, double* length, long* edgeCount);
// The persistent id of the entity's first edge whose properties match the recorded ones within
// 0.005 (-1 when it carries none); 0 when none matches.
long GEI_EdgeIDFromProperties(EntData* entity, long& type, Pt3D& start, Pt3D& end, Pt3D& startDeriv,
                              Pt3D& endDeriv, double& length);
// Start point and direction (first derivative) of the body's first edge, or of the edge when
// the body has none, in model space.
short GEI_GetStartDirection(BODY* body, EDGE* edge, Pt3D* point, Pt3D* direction);
// The fitting evaluator: position and first derivative at t of the edge in ent0 over its
// parameter interval [val0, val1], in model space.
short GetACISPt(double t, CrvRules* rules, Pt3D* point, Pt3D* derivative);
// A new B-spline: a copy of bs cut to [t0, t1], or uncut when that is its range (also taken
// backwards) or the edge is closed over it. The caller deletes it.
bs3_curve_def* truncate_bs3_curve(EDGE* edge, bs3_curve_def*& bs, double t0, double t1);
// Reparameterises the first edge of the entity's body that is far from arc length (the copy is
// not kept; a beep when even the copy is not close). 1 when such an edge was found.
short GEI_SmoothParameterization(EntData* entity);
// The points where the plane cuts the curve. On entry a negative count -n gives room for n
// points (10 otherwise); at most room - 1 are written. 0 when the curve has no wire or the
// modeler could not cut it.
short GEI_CurvePlaneIntersection(CurveClass* curve, Pt3D point, Pt3D normal, Pt3D* points,
                                 short* count);
// The index of the point nearest p (the first of equally near ones); -1 for none.
long GetClosestPoint(Pt3D p, const Pt3D* points, long count);
// The foot of p on the cubic through the points with the given end directions (null: free).
short GEI_ProjectPolyPts(const Pt3D* points, long count, Pt3D p, const Pt3D* directions,
                         Pt3D* foot);
// A surface from a law expression; law expressions are not available in this modeler layer, so
// this reports that and answers 0.
short GEI_SurfaceFromLaw(const char* law, double uFrom, double uTo, double vFrom, double vTo,
                         ASurfClass** out);
// Moves a four-sided face so that its middle lies at the target. 0, reported, when the modeler
// refuses (a single face cannot be moved alone in this layer).
short TranslateFace(FACE* face, Pt3D target);
