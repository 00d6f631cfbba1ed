#pragma once
// Shadow-edge converters of the spline family and of modeler curves (the contract of
// gei_shadow_edges.h), and NURBS data turned into a wire body bound to a curve entity.

#include "foundation/geometry/pt3d.h"

class BODY;
class CurveClass;
class SPAinterval;
class curve;
class EDGE;
class EntData;

// Fit spline (type 12): one cubic Bezier piece between each two through-points, joined.
short KVOSplineToWire(CurveClass* spline, short wire, EDGE*& edge, BODY*& body);
// Interpolating B-spline (type 17, subtype 1): the cubic through its through-points with the end
// slopes that are set, to the spline's fit tolerance. Repeated points are dropped first.
short KVOBSplineToWire(CurveClass* spline, short wire, EDGE*& edge, BODY*& body);
// Bezier B-spline (subtype 2): its pieces of four control points, joined.
short KVOBezierToWire(CurveClass* spline, short wire, EDGE*& edge, BODY*& body);
// Control-point B-spline (subtype 3): its stored NURBS data, or a clamped uniform cubic.
short KVOPolyBSplineToWire(CurveClass* spline, short wire, EDGE*& edge, BODY*& body);
// The modeler curve and parameter interval KVOPolyBSplineToWire's edge would have, for a
// control-point B-spline with no shadow edge yet, without making the edge; the caller deletes
// it. Null when the edge must answer (another kind, an edge already made, or data the modeler
// would not make an edge of).
curve* GEI_PolyBSplineCurve(CurveClass* spline, SPAinterval& range);
// Modeler curve (type 16) by subtype: a copy of a solid's edge (1), a cubic through points (2),
// a helix, flat spiral or tapered spring (10), its NURBS data (20), or a copy of its own edge.
// Subtypes 1 and 2 always come as a one-edge wire.
short KVOACurveToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body);

// Builds the NURBS curve as a one-edge wire body and binds it to the curve entity (its previous
// object is deleted). 1 when bound; 0, reported, when the modeler refused.
short GEI_ControlPtsToCurve(long degree, short rational, long numCtrlPts, long numKnots,
                            const double* knots, const Pt3D* ctrlPts, const double* weights,
                            EntData* curve);
