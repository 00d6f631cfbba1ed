#pragma once
// The shadow-edge converter of ellipses (the contract of gei_shadow_edges.h) with the pieces it
// is made of: a conic quarter from three points, two B-spline edges joined into one, an edge
// reparameterised by arc length and a closed edge trimmed to an ellipse's angles.

#include "foundation/geometry/pt3d.h"

class BODY;
class CurveClass;
class EDGE;
class EllipseClass;

// Every ellipse, a parallelogram one (subtypes 2 and 4) too, is a modeler ellipse from the
// centre, axes, radii and angles the entity derived from its defining points, so that the edge's
// parameter is the entity's eccentric angle; a full ellipse starts at the angle 0.
short KVOEllipseToWire(CurveClass* ellipse, short wire, EDGE*& edge, BODY*& body);

// The conic quarter from p[0] to p[1] whose end tangents meet at p[2] (modeler rho 0.414: the
// quarter of an ellipse inscribed in the parallelogram). Null, reported, when refused.
EDGE* ConicFrom3Pts(const Pt3D* p);
// A new edge: the B-spline of a followed by that of b (the end of a must meet the start of b).
short JoinTwoEdges(EDGE* a, EDGE* b, EDGE*& joined);
// A new edge along the same curve parameterised by arc length within the tolerance; null when
// the modeler cannot make one.
EDGE* RefitEdge(EDGE* edge, double tolerance);
// The edge for the ellipse's angles from a closed edge: the edge refit by arc length when the
// ellipse is full, else a new edge from the point at start angle / 360 of the perimeter to the
// one at end angle / 360. Null on failure.
EDGE* TrimToAngles(EllipseClass* ellipse, EDGE* closed);
