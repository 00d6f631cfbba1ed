#pragma once
// Free-form geometry of the legacy format at the record level: a spline record built from the
// NURBS data of a curve (record A), its Bezier form by knot insertion (record B, written first,
// with A as its continuation record), and the reading of what a spline record describes. The
// entity side (curves from records, records from curves) is in the import and the export.

#include "foundation/geometry/pt3d.h"
#include "model/exchange/lanrek/lkobjects.h"

#include <memory>
#include <vector>

// The NURBS data of a curve: degree p, n control points (x, y, z each), n weights when rational
// (else empty), n + p + 1 knots.
struct lkNurbsCurve {
    int degree = 3;
    bool rational = false;
    std::vector<double> points; // 3 per control point, not weighted
    std::vector<double> weights;
    std::vector<double> knots;
    int Count() const { return static_cast<int>(points.size() / 3); }
    bool Valid() const;
};

// Record A: order p + 1, the points (weighted when rational) and the knots mapped onto [0, 1].
// False, leaving the record as it was, for data that do not make a B-spline.
bool lkSplineFromNurbs(const lkNurbsCurve& curve, lkSpline& a);
// Record B: a copy of A whose interior knots are raised to multiplicity p, so that its points
// are a chain of Bezier segments; flag 2 and its knot array compressed to the breakpoints.
std::unique_ptr<lkSpline> lkSplineBezier(const lkSpline& a);
// Both records, B holding A as its continuation record; null when the data do not serve.
std::unique_ptr<lkSpline> lkSplineRecords(const lkNurbsCurve& curve);

// What a spline record makes on import.
enum class lkSplineKind {
    None,          // nothing (the continuation record is tried instead)
    Line,          // a line between points 0 and 1
    Interpolating, // an interpolating B-spline through the points
    ControlPoints, // a uniform clamped cubic B-spline of the points
    FittedCurve,   // rational order 4: an interpolating B-spline converted to a fitted curve
    Nurbs,         // rational order 3: a modeler curve of the NURBS data
};
lkSplineKind lkSplineClassify(const lkSpline& s);
// The control points of the record ((x, y, z) divided by a weight whose magnitude exceeds 1e-6
// for rational records).
std::vector<double> lkSplinePoints(const lkSpline& s);

// The control-point grid of a NURBS surface record, nU rows of nV points (point (i, j) at
// i * nV + j). Points closer than this coincide.
inline constexpr double kLkNetCoincident = 0.001;
// The repair of a net the modeler finds invalid: a point that coincides with the next one of
// its column (or of its row) is moved a tenth of the way to the point after that (the last but
// one of a row nine tenths of the way from the one before); a row whose points all coincide
// becomes its first point. True when a coincidence was found, the grid repaired.
bool lkRepairNet(std::vector<Pt3D>& grid, int nU, int nV);
