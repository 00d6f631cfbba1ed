#pragma once
// The fits that the curve classes and the modeler interface call: a curve projected onto a
// plane, and a rule given by the caller (a modeler edge whose interval the evaluator reads),
// both made by the curve fitter of curvefit.h.

#include "modeling/cad_entities/curves/curvefit.h"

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
