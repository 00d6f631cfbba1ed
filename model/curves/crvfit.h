#pragma once
// The fits that the curve classes and the modeler interface call: a curve projected onto a
// plane, and a rule given by the caller (a modeler edge whose interval the evaluator reads),
// both made by the curve fitter of curvefit.h.

#include "model/curves/curvefit.h"

class ASurfClass;

// The curve projected onto the plane through planePoint with the normal, fitted within 0.005 as
// a new curve. 0 with a null output when the projection is (nearly) a point.
short CRVFit_ProjectCurve(CurveClass* curve, Pt3D const& planePoint, Pt3D const& planeNormal,
                          CurveClass** out);
// The rule fitted within 0.001 with explicit end slopes: 1 with the new curve, 0 when none was
// made (no evaluator, or the evaluator failed).
short CRVFit_ConvertACIS(CrvRules rules, CrvEvaluator evaluator, CurveClass** out);
// The rule fitted with its own tolerance and end-slope choice: 1 with the new curve, 0 (and a
// null output) when none was made.
short CRVFit_FitRule(CrvRules rules, CrvEvaluator evaluator, CurveClass** out);
// The image on the surface of a curve in its parameter plane (x the surface's u, y its v),
// fitted within 0.0025 as a new curve; with straight set (a straight parameter segment on a
// planar surface) a new line between the images of the curve's ends. 0, *out untouched, when the
// surface cannot be evaluated at the curve's ends.
short CRVFit_3DCurveFromParameterCurve(ASurfClass* surface, CurveClass* uv, short straight,
                                       CurveClass** out);
// The evaluator of that fit: the surface point at the parameter curve's (u, v) at t, the
// surface normal there as the tangent (ent0 the surface, ent1 the parameter curve).
short Get3DFromUV(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
