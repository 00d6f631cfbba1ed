#pragma once
// A modeler surface's first face as NURBS data together with an edge's parameter curve, and the
// partial derivatives of that face's surface: the way in for the system's own NURBS kit.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class EntData;
class NurbSurfClass;

// Converts the entity's first face to NURBS into the fresh record `surface` (knots in full, in
// the face's own range); for an edge id other than -1 the edge with that id on the face gives its
// parameter curve as a new curve entity (x, y the face's u, v; z 0) in *pcurve, which the caller
// deletes (GEI_DeleteCurveEntity); *pcurve is left as it is when the edge has none on that face. 1
// on success, 0 when the entity has no face or the face has no B-spline form.
short GEI_Get3Dand2DCurves(EntData* entity, NurbSurfClass* surface, long edgeId,
                           CurveClass** pcurve);

// The partial derivative of order (du, dv) of the first face's surface at (u, v) in the face's
// own parameters (order 0, 0: the point). 0 when the entity has no face.
short GEI_SurfaceEvalDerivative(EntData* entity, double u, double v, int du, int dv, Pt3D* out);

// (model_modeler_features) The point of the entity's faces closest to `point` and the partial
// derivatives of that face's surface there; zero vectors (and 0) when the entity has no modeler
// body.
short GEI_SurfaceDerivatives(EntData* entity, Pt3D point, Pt3D* closest, Pt3D* du, Pt3D* dv);
