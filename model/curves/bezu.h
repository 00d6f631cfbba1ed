#pragma once
// Bezier conversion: a curve's B-spline form sampled into Bezier points with slopes, Bezier
// B-splines (subtype 4) made from them, and such a B-spline turned into the degree-5 NURBS curve
// with continuous second derivatives that is its modeler curve. The fitting of a fit spline to
// any curve (CRVFit_BezierCurve) is with the curve approximation (curvefit.h).

#include <vector>

#include "foundation/geometry/pt3d.h"

class CurveClass;

// A point or an end derivative, and one Hermite segment as six degree-5 control points.
struct BPt3DStruct {
    double x, y, z;
};
struct BezierDeg5Struct {
    double x, y, z;
};

// Q[0..5] of the quintic from P0 to P1 with end derivatives T0 and T1 (the cubic Hermite
// segment raised to degree 5).
void ptslope_to_deg5(BPt3DStruct* P0, BPt3DStruct* T0, BPt3DStruct* P1, BPt3DStruct* T1,
                     BezierDeg5Struct* Q);
// The cosine of the corner at b: -1 straight on, +1 folded back.
double turning_cosangle(double* a, double* b, double* c, double eps);

// The degree-5 NURBS data of a Bezier B-spline of n through-points and their n handles: 3n + 4
// knots (the end knots five times, the inner ones three times) and 3n control points. False
// for fewer than two points.
bool BEZU_NurbDataFromBezierPts(const Pt3D* through, const Pt3D* handles, long n,
                                std::vector<double>& knots, std::vector<Pt3D>& control);
// Builds the degree-5 modeler curve of a subtype-4 B-spline (defining points: n through-points,
// then n handles) and installs it as the entity's modeler curve: 1 when installed, 0 when the
// curve is not such a B-spline or the modeler refused the curve.
short BEZU_NurbFromBezierPts(CurveClass* bezier);

// The Bezier points and slopes of the curve's modeler B-spline, one per distinct knot span
// (knots closer than 0.001 are one), in two new arrays of the checked allocator (tag 12345) that
// the caller frees with SafeFree. 0, both arrays null, when the curve has no B-spline form.
short BEZU_CurveToBezierPts(CurveClass* curve, Pt3D** points, Pt3D** slopes, long* count);
// A new Bezier B-spline (subtype 4) of the curve, belonging to no list: 1, or 0 when the curve
// has no B-spline form or gives 2000 Bezier points or more.
short BEZU_CurveToBezier(CurveClass* curve, CurveClass** result);
