#pragma once
// Plane stations: flat section planes (own-data surfaces of kind 10) along the model axes,
// through three points, square to a direction, or spaced along a curve.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class SurfClass;

// The plane-station tool loop (option 0 of the primitives family).
void SURFUIO_uio();
// The axis-aligned stations of kind 1 (normal x), 2 (y) or 3 (z).
void PlaneStation(short kind);
void planestation_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                           short flag);

// A station through base with the normal, in the drawing and drawn, not yet recorded for undo;
// null (with a message) when the normal is zero.
SurfClass* SURFUIO_MakePlane(Pt3D const& base, Pt3D normal);
// A station through p1 square to (p1 - p2) x (p3 - p2), in one undo command; null with a
// message when the points coincide or lie on one line.
SurfClass* SURFUIO_PlaneThrough(Pt3D const& p1, Pt3D const& p2, Pt3D const& p3);
// n stations along the curve from its start to its end, square to it, in one undo command; how
// many were made.
long SURFUIO_StationsAlong(CurveClass* curve, long n);
