#pragma once
// LEAST FORM of the ellipse entity, until the curve entities are built: an entity of type 13 with
// its centre, x and y axes, the radii along them and its start and end angles in degrees. The
// parallelogram subtypes keep their corners as defining points (subtype 4: three consecutive
// corners; subtype 2: the centre, the end of the first half axis and the corner beyond it).

#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/curves/curve.h"

#include <cmath>

class EllipseClass : public CurveClass {
public:
    // The axes of the current construction plane (the world axes without one).
    EllipseClass() {
        m_flags.SetType(ENT_ELLIPSE);
        if (cp) {
            m_xAxis = cp->CurXAxis().normal();
            m_yAxis = (cp->CurNormal() ^ m_xAxis).normal();
        }
    }
    // An ellipse of subtype 5 about centre: x axis along majorAxis, y axis normal x majorAxis,
    // major radius |majorAxis|, minor radius ratio times that, angles in degrees (0 and 360 for a
    // full ellipse). The centre is its defining point.
    EllipseClass(Pt3D centre, Pt3D majorAxis, Pt3D normal, double ratio, double startAngle,
                 double endAngle, unsigned char resolution)
        : EllipseClass() {
        m_flags.SetSubType(5);
        m_flags.resolution = resolution;
        AssignPts(&centre, 1);
        m_centre = centre;
        m_major = majorAxis.length();
        m_minor = ratio * m_major;
        m_xAxis = majorAxis.normal();
        m_yAxis = (normal ^ majorAxis).normal();
        m_start = startAngle;
        m_end = endAngle;
    }

    // Centre, normal (x axis x y axis), x axis, major radius (along x) and minor radius (along
    // y); any output may be null.
    void GetInfo(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major, double* minor) const {
        if (centre) *centre = m_centre;
        if (normal) *normal = (m_xAxis ^ m_yAxis).normal();
        if (xAxis) *xAxis = m_xAxis;
        if (major) *major = m_major;
        if (minor) *minor = m_minor;
    }
    Pt3D Center() const { return m_centre; }
    void Center(Pt3D const& c) { m_centre = c; }
    Pt3D XAxis() const { return m_xAxis; }
    void XAxis(Pt3D const& x) { m_xAxis = x.normal(); }
    Pt3D YAxis() const { return m_yAxis; }
    void YAxis(Pt3D const& y) { m_yAxis = y.normal(); }
    double MajorRadius() const { return m_major; }
    double MinorRadius() const { return m_minor; }
    void Radii(double major, double minor) {
        m_major = major;
        m_minor = minor;
    }
    double StartAngle() const { return m_start; }
    double EndAngle() const { return m_end; }
    void Angles(double start, double end) {
        m_start = start;
        m_end = end;
    }

    Pt3D CalcOnePoint(double t) override {
        const double a = (m_start + t * (m_end - m_start)) * 0.017453292519943295;
        const double c = std::cos(a) * m_major, s = std::sin(a) * m_minor;
        return Pt3D(m_centre.x + c * m_xAxis.x + s * m_yAxis.x,
                    m_centre.y + c * m_xAxis.y + s * m_yAxis.y,
                    m_centre.z + c * m_xAxis.z + s * m_yAxis.z);
    }

private:
    Pt3D m_centre;
    Pt3D m_xAxis{1, 0, 0};
    Pt3D m_yAxis{0, 1, 0};
    double m_major = 1.0;
    double m_minor = 1.0;
    double m_start = 0.0;
    double m_end = 360.0;
};
