#pragma once
// LEAST FORM of the modeler-curve entity and of the plain NURBS data holder, until the curve
// entities are built. A modeler curve (type 16) holds its own modeler edge or wire body; by
// subtype it follows a solid's edge by persistent id (1; the solid is its parent by link kind
// 65), is a cubic through points with optional end slopes (2), a helix, spring or flat spiral
// (10: axis start, axis end and optional start point; R1 pitch, R2 diameter, R3 taper angle in
// degrees, R4 height, S1 right-handed) or a NURBS curve of its own data (20).

#include "modeling/base/safemalloc.h"
#include "modeling/cad_entities/curves/curve.h"

#include <cstdint>

// NURBS data; the arrays come from SafeMalloc and belong to the holder.
class NURBCurveClass {
public:
    NURBCurveClass() = default;
    NURBCurveClass(NURBCurveClass const&) = delete;
    NURBCurveClass& operator=(NURBCurveClass const&) = delete;
    ~NURBCurveClass() {
        SafeFree(reinterpret_cast<long*>(m_points));
        SafeFree(reinterpret_cast<long*>(m_weights));
        SafeFree(reinterpret_cast<long*>(m_knots));
    }

    int16_t m_lead1 = 0, m_lead2 = 0; // the record's two leading fields
    int16_t m_degree = 0;
    int16_t m_rational = 0;
    int16_t m_numPoints = 0;
    Pt3D* m_points = nullptr;
    double* m_weights = nullptr; // one per control point
    int16_t m_numKnots = 0;
    double* m_knots = nullptr;
    double m_paramStart = 0.0;
    double m_paramEnd = 0.0;
};

class ACurveClass : public CurveClass {
public:
    ACurveClass() { m_flags.SetType(ENT_ACURVE); }

    // Display points per resolution level.
    short GetResolution() override {
        static const short counts[6] = {10, 25, 50, 85, 250, 125};
        const unsigned level = m_flags.resolution;
        return level >= 1 && level <= 5 ? counts[level] : 10;
    }

    int32_t PId = 0;
    short S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    double R1 = 0.0, R2 = 0.0, R3 = 0.0, R4 = 0.0, R5 = 0.0, R6 = 0.0, R7 = 0.0;
    NURBCurveClass m_nurbs;
};
