#pragma once
// LEAST FORM of the curve fitter, until curve fitting is built: the rule record that names what
// is fitted, a fit that interpolates samples of the evaluator with a cubic through points, and
// the projection of a curve onto a plane, which this form does not fit (the callers then take
// the modeler's projection).

#include "modeling/cad_entities/curves/bspline.h"

#include <vector>

class EDGE;

// What the evaluator reads: the modeler edge and the parameter interval [u0, u1] onto which it
// maps t from 0 to 1.
struct CrvRules {
    EDGE* edge = nullptr;
    double* interval = nullptr;
};

using CrvEvaluator = short (*)(double t, CrvRules* rules, Pt3D* point, Pt3D* derivative);

// A new interpolating B-spline (subtype 1) through 33 evenly spaced samples of the evaluator,
// with the end slopes of its derivatives. 1 with the curve, 0 when the evaluator failed.
inline short CRVFit_ConvertACIS(CrvRules rules, CrvEvaluator evaluator, CurveClass** out) {
    if (out) *out = nullptr;
    if (!evaluator || !out) return 0;
    constexpr int kSpans = 32;
    std::vector<Pt3D> pts;
    Pt3D d0, d1;
    for (int i = 0; i <= kSpans; ++i) {
        Pt3D p, d;
        if (!evaluator(static_cast<double>(i) / kSpans, &rules, &p, &d)) return 0;
        if (i == 0) d0 = d;
        if (i == kSpans) d1 = d;
        pts.push_back(p);
    }
    const bool startSet = d0.length() > 1e-9, endSet = d1.length() > 1e-9;
    pts.push_back(startSet ? pts.front() + d0.normal() : pts.front());
    pts.push_back(endSet ? pts[kSpans] + d1.normal() : pts[kSpans]);
    auto* curve = new BSplClass();
    curve->AssignPts(pts.data(), static_cast<long>(pts.size()));
    curve->m_slopeStatus[0] = startSet ? 1 : 0;
    curve->m_slopeStatus[1] = endSet ? 1 : 0;
    *out = curve;
    return 1;
}

// The curve projected onto the plane through planePoint with the normal, fitted as a new curve.
// 0 with a null output: not fitted in this form.
inline short CRVFit_ProjectCurve(CurveClass* curve, Pt3D const& planePoint, Pt3D const& planeNormal,
                                 CurveClass** out) {
    (void)curve;
    (void)planePoint;
    (void)planeNormal;
    if (out) *out = nullptr;
    return 0;
}
