#pragma once
// LEAST FORM of the conic entity, until the curve entities are built: an entity of type 11 that
// runs from defining point 0 to defining point 1, with its slope control point (where the end
// tangents meet) and its rho (the shoulder's place between the chord's middle and that point).

#include "modeling/cad_entities/curves/curve.h"

class ConicClass : public CurveClass {
public:
    ConicClass() { m_flags.SetType(ENT_CONIC); }
    // A conic of subtype 2 from start to end with its tangents meeting at apex.
    ConicClass(Pt3D const& start, Pt3D const& end, Pt3D const& apex, double rho) : ConicClass() {
        m_flags.SetSubType(2);
        const Pt3D pts[3] = {start, end, apex};
        AssignPts(pts, 3);
        m_slopeCtl = apex;
        m_rho = rho;
    }

    double Rho() const { return m_rho; }
    void Rho(double rho) { m_rho = rho; }
    Pt3D SlopeCtl() const { return m_slopeCtl; }
    void SlopeCtl(Pt3D const& p) { m_slopeCtl = p; }

private:
    double m_rho = 0.5;
    Pt3D m_slopeCtl;
};
