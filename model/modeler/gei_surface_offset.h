#pragma once
// Curves offset within a modeler surface: each point of the curve carried across the surface by
// a distance, measured along the surface itself.

class CurveClass;
class EntData;

// The curve (an edge curve of the surface, or one lying on it) offset within the surface by
// distance, fitted within 0.001 as a new curve in *out (the caller's). Where the curve lies on a
// boundary of the surface's parameters the points are carried along the iso line across it,
// elsewhere along the surface's section by the plane across the curve; either way from the end
// of that line nearest the curve. 0 (and a null output) when the surface or the curve is
// missing, or the distance leaves the surface somewhere along the curve.
short CRVFit_OffsetCurveOnSurface(EntData* surface, EntData* curve, double distance,
                                  CurveClass** out);
// The curve projected onto the surface point by point (each point of the curve to the nearest
// point of the surface), fitted within 0.001 as a new curve in *out (the caller's), regenerated.
// 0 (and a null output) when the surface or the curve is missing or no curve could be fitted.
short CRVFit_ProjectMinDist(EntData* surface, EntData* curve, CurveClass** out);
