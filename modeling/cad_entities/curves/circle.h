#pragma once
// LEAST FORM of the circle and arc entity, until the curve entities are built: an entity of type
// 10 with its analytic circle (centre, radius, normal, zero-angle axis, sweep and start and end
// angles in degrees), point evaluation and point projection, the circle through three points
// and the arc from a centre, a start point and a sweep (CIRCLE_Create2PtAngle).

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/math/mat.h"
#include "modeling/math/matrix4.h"
#include "modeling/math/v3.h"

#include <cmath>

class CircleClass : public CurveClass {
public:
    CircleClass() { m_flags.SetType(ENT_CIRCLE); }
    // A full circle (subtype 2) about normal.
    CircleClass(Pt3D const& centre, double radius, Pt3D const& normal = Pt3D(0, 0, 1))
        : m_normal(normal.normal()), m_radius(radius), m_center(centre) {
        m_flags.SetType(ENT_CIRCLE);
        m_flags.SetSubType(2);
    }

    Pt3D Center() const { return m_center; }
    void Center(Pt3D const& c) { m_center = c; }
    double Radius() const { return m_radius; }
    void Radius(double r) { m_radius = r; }
    double Angle() const { return m_angle; }
    Pt3D XAxis() const { return m_xAxis; }
    Pt3D Normal() const { return m_normal; }
    double StartAngle() const { return m_startAngle; }
    double EndAngle() const { return m_endAngle; }
    // An arc from start to end degrees about the normal, measured from the X axis.
    void SetArc(Pt3D const& xAxis, double start, double end) {
        m_xAxis = xAxis.normal();
        m_startAngle = start;
        m_endAngle = end;
        m_angle = end - start;
    }

    // Centre, normal, radius and the start and end angles in degrees; any output may be null.
    void GetInfo(Pt3D* centre, Pt3D* normal, double* radius, double* start, double* end) const {
        if (centre) *centre = m_center;
        if (normal) *normal = m_normal;
        if (radius) *radius = m_radius;
        if (start) *start = m_startAngle;
        if (end) *end = m_endAngle;
    }
    // The x axis, y axis and normal (the y axis follows from the other two here).
    void SetAxis(Pt3D const* axes) {
        m_xAxis = axes[0].normal();
        m_normal = axes[2].normal();
    }

    // The point at polar angle degrees.
    Pt3D PointAt(double degrees) const {
        Pt3D p = m_center + m_xAxis * m_radius;
        Matrix4 rot;
        MAT_RotateArbAxis(m_center, m_normal, degrees, &rot);
        return p * rot;
    }

    Pt3D CalcOnePoint(double t) override { return PointAt(m_startAngle + t * m_angle); }

    // The nearest point of the circle (of the arc, or its nearer end, without extend).
    short ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) override {
        Pt3D q = V3ProjPtPlane(p, m_normal, m_center);
        Pt3D v = q - m_center;
        v.scale(m_radius);
        Pt3D f = m_center + v;
        if (foot) *foot = f;
        if (tangent) *tangent = (m_normal ^ v).normal();
        if (std::fabs(m_angle) < 1e-6) return 0;
        double a = V3_3PtAngle(m_center + m_xAxis, m_center, f, m_normal) - m_startAngle;
        while (a < 0.0)
            a += 360.0;
        double u = a / m_angle;
        if (m_angle > 359.999 || extend || u <= 1.0) {
            if (t) *t = u;
            return 1;
        }
        Pt3D s = PointAt(m_startAngle), e = PointAt(m_endAngle);
        bool atStart = (q - e).length() > (q - s).length();
        if (foot) *foot = atStart ? s : e;
        if (t) *t = atStart ? 0.0 : 1.0;
        return 0;
    }

private:
    double m_angle = 360.0;
    Pt3D m_xAxis{1, 0, 0};
    Pt3D m_normal{0, 0, 1};
    double m_radius = 1.0;
    Pt3D m_center{0, 0, 0};
    double m_startAngle = 0.0;
    double m_endAngle = 360.0;
};

// The circle through three points in the plane of normal: 1 with the centre and radius, 0 for
// collinear points.
inline short CIRCLE_Calc3PtRadius(Pt3D normal, Pt3D p1, Pt3D p2, Pt3D p3, Pt3D* centre,
                                  double* radius) {
    if (V3Colinear(p1, p2, p3)) return 0;
    const bool turn = std::fabs(normal.z) < 0.9999;
    if (turn) {
        Matrix4 m(normal, Pt3D(0, 0, 1));
        p1 = p1 * m;
        p2 = p2 * m;
        p3 = p3 * m;
    }
    double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = p3.x - p1.x, by = p3.y - p1.y;
    double t = 2.0 * (bx * ay - ax * by);
    if (std::fabs(t) <= 1e-8) return 0;
    double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    double cx = (ay * b2 - by * a2) / t, cy = (bx * a2 - ax * b2) / t;
    *radius = std::sqrt(cx * cx + cy * cy);
    Pt3D c(p1.x + cx, p1.y + cy, p1.z);
    if (turn) c = c * Matrix4(Pt3D(0, 0, 1), normal);
    *centre = c;
    return 1;
}

// A new arc (subtype 5) about pts[0] starting at pts[1], sweeping angle degrees counter-clockwise
// about the part of normal perpendicular to xAxis (a sweep of 1e-4 or less keeps the full circle);
// the defining points are the centre and the start. Null when it cannot be built (a radius below
// 1e-6, or a normal along the x axis).
inline CircleClass* CIRCLE_Create2PtAngle(Pt3D* pts, Pt3D const& normal, Pt3D const& xAxis,
                                          double angle, unsigned char resolution) {
    if (!pts) return nullptr;
    Pt3D axes[3];
    axes[0] = xAxis.normal();
    const Pt3D x = axes[0];
    const double along = normal.x * x.x + normal.y * x.y + normal.z * x.z;
    Pt3D n(normal.x - along * x.x, normal.y - along * x.y, normal.z - along * x.z);
    const double radius = (pts[1] - pts[0]).length();
    if (radius < 1e-6 || x.length() < 0.5 || !n.normalize()) return nullptr;
    axes[2] = n;
    auto* arc = new CircleClass();
    arc->m_flags.SetSubType(5);
    arc->m_flags.resolution = resolution;
    arc->AssignPts(pts, 2);
    arc->Center(pts[0]);
    arc->Radius(radius);
    arc->SetAxis(axes);
    const double start = V3_3PtAngle(pts[0] + x, pts[0], pts[1], n);
    arc->SetArc(x, start, start + (std::fabs(angle) > 1e-4 ? angle : 360.0));
    return arc;
}
