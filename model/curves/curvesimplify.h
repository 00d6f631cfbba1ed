#pragma once
// The curve simplifier: a curve that is really a circle, an arc or a straight line, as that
// simpler curve.

class CurveClass;

// Makes a new, simpler curve within tolerance of curve into *result, with curve's layer and
// fonts (the given curve is not changed); 0 with a null result when it makes none (a line, or a
// curve that is neither circular nor straight).
short CURVE_SimplifyCurve(CurveClass* curve, CurveClass** result, double tolerance);
