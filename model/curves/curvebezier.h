#pragma once
// Curves as cubic Bezier pieces for the vector writers (PDF, EPS, Illustrator): circles, arcs
// and ellipses in pieces of a quarter turn at most, any other curve from its modeler B-spline
// by knot insertion into its Bezier segments (cubics as they are, lower degrees raised, rational
// and higher-degree segments approximated within a tolerance).

#include "foundation/geometry/pt3d.h"

#include <vector>

class CurveClass;

// The pieces in model coordinates, appended to out: the start point, then three points a piece
// (the two control points and the end). tolerance (model units, > 0) bounds how far an
// approximated piece strays from the curve. false, out unchanged, for a curve that gives no
// pieces (no curve, a zero radius, no modeler form).
bool CURVE_BezierPieces(CurveClass* curve, double tolerance, std::vector<Pt3D>& out);

// The pieces of the arc from start turning by sweep degrees (negative: the other way) about
// normal round centre: at most a quarter turn each, the control points at 4/3 tan(a / 4) of the
// radius along the tangents (the usual cubic arc, within 2.7e-4 of the radius for a quarter).
void CURVE_ArcPieces(Pt3D const& centre, Pt3D const& start, Pt3D const& normal, double sweep,
                     std::vector<Pt3D>& out);
