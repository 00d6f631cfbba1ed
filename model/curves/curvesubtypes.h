#pragma once
// The subtypes of the curve entities: how each was drawn and so which defining points it keeps.
// They live in the subtype byte of the flags and in every drawing file; the values never change.
// The modeler-backed curve's (type 16) are ACURVE_MODELER ... in acurve.h.

#include "model/entities/enttypes.h"

// Lines (type 9).
enum LineSubtype : unsigned char {
    kLinePolyline = 1,                        // n points joined in order
    kLineSegments = ENT_SUB_LINE_SEGMENTS,    // 2: the pairs 0-1, 2-3, ... only
    kLineConstruction = ENT_SUB_CONSTRUCTION, // 3: the unbounded line through two points
    kLineMidpoint = ENT_SUB_LINE_7,           // 7: start, end and their derived midpoint
};

// Circles and arcs (type 10), by the points they were drawn from.
enum CircleSubtype : unsigned char {
    kCircleNew = 0,
    kCircleCentreRadius = 1,
    kCircleCentrePoint = 2,
    kCircle3Points = 3,
    kArcTangent = 4, // tangent to curves: start, a point on it, end
    kArcCentreSweep = 5,
    kArcCentreEnds = 6, // also the pieces of a broken circle or arc
    kCircleDiameter = 7,
    kArc3Points = 8,
    kArcCentreAngles = 9,
    kArcStartTangent = 10, // start, its tangent handle, end
};

// Ellipses (type 13).
enum EllipseSubtype : unsigned char {
    kEllipseNew = 0,
    kEllipseCorners = 1,       // two opposite corners of the bounding rectangle
    kEllipseCentreSides = 2,   // centre, a point on it, a corner of the parallelogram
    kEllipseParallelogram = 4, // three corners of the parallelogram
    kEllipseStored = 5,        // the centre; axes, radii and angles as stored
    kEllipseCentreCorner = 6,
};

// Conics (type 11).
enum ConicSubtype : unsigned char {
    kConicEnds = 1,     // start and end; the slope from the axes, the shoulder from rho
    kConicSlope = 2,    // start, end and the slope control
    kConicShoulder = 3, // start, end, slope control and shoulder; rho from the shoulder
};

// Fit splines (type 12).
enum SplineSubtype : unsigned char {
    kSplineFit = 3,     // what the tools make: automatic slopes recomputed on every regeneration
    kSplineFitRead = 5, // read from files only; its explicit slopes move with their points as 3's
};

// B-splines (type 17).
enum BSplSubtype : unsigned char {
    kBSplThroughPoints = 1, // an interpolating cubic with end slopes
    kBSplBezierChain = 2,
    kBSplControlPoints = 3,
    kBSplHandles = 4, // Bezier spline: through-points, then a handle for each
};

// Points (type 8).
enum PointSubtype : unsigned char {
    kPointMarker = 0,
    kPointPlaneCuts = 20,  // owner of the points where a curve crosses a plane
    kPointAlongCurve = 21, // owner of points spaced evenly along a curve
    kPointNextLayer = 50,  // a button that steps the current layer up
    kPointPrevLayer = 51,  // and down
    kPointMarker3D = 53,
};
