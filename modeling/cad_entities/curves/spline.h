#pragma once
// LEAST FORM of the fit (vector) spline entity, until the curve entities are built: an entity of
// type 12 whose first half of defining points are its through-points and whose second half holds
// one slope point per through-point, with the per-point slope data; and the mirrored control
// point of a through-point (SPLINE_GetLeftBPoint).

#include "modeling/cad_entities/curves/curve.h"

#include <vector>

// How a through-point's slope was set (kind) and how far its control points reach (magnitude).
struct SlopeData {
    unsigned char kind = 0;
    double magnitude = 0.0;
};

class SplineClass : public CurveClass {
public:
    SplineClass() { m_flags.SetType(ENT_SPLINE); }

    // The slope point of through-point i: defining point n / 2 + i.
    Pt3D GetControlSlope(long i) const { return GetPts(NumDefPts / 2 + i); }

    std::vector<SlopeData> m_slopes; // one per through-point
};

// The control point on the far side of P from its slope point S, at distance m from P.
inline Pt3D SPLINE_GetLeftBPoint(Pt3D const& P, Pt3D const& S, double m) {
    return P - (S - P) * m;
}
