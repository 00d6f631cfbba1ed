#pragma once
// LEAST FORM of the B-spline entity, until the curve entities are built: an entity of type 17.
// Subtype 1 interpolates its through-points (the last two defining points are the start and end
// slope points, each used when its slope status is set, to the fit tolerance); subtype 2 holds
// Bezier control points, four per piece with shared ends; subtype 3 holds control points, with
// explicit NURBS data (degree, knots, weights) when S4 is 10 and as a uniform cubic otherwise;
// subtype 4 is a degree-5 NURBS made from its points, kept as its own modeler object.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/curves/curve.h"

#include <vector>

class BSplClass : public CurveClass {
public:
    // An empty B-spline of subtype 1.
    BSplClass() {
        m_flags.SetType(ENT_BSPL);
        m_flags.SetSubType(1);
    }
    // A control-point B-spline (subtype 3, explicit NURBS data) holding copies of the control
    // points (records of Pt3D), the weights (none for a null list) and the knots (doubles); the
    // lists stay the caller's.
    BSplClass(short degree, kvoList* points, kvoList* weights, kvoList* knots) : BSplClass() {
        m_flags.SetSubType(3);
        m_s4 = kExplicitNurbs;
        m_degree = degree;
        if (points) {
            std::vector<Pt3D> pts;
            for (long i = 0; i < points->Qty(); ++i)
                pts.push_back(*static_cast<const Pt3D*>(points->Data(i)));
            AssignPts(pts.data(), static_cast<long>(pts.size()));
        }
        if (weights)
            for (long i = 0; i < weights->Qty(); ++i)
                m_weights.push_back(*static_cast<const double*>(weights->Data(i)));
        if (knots)
            for (long i = 0; i < knots->Qty(); ++i)
                m_knots.push_back(*static_cast<const double*>(knots->Data(i)));
    }

    static constexpr short kExplicitNurbs = 10;

    double Tolerance() const { return m_tolerance; }
    void Tolerance(double tolerance) { m_tolerance = tolerance; }

    unsigned char m_slopeStatus[2] = {0, 0}; // start and end slope set (subtype 1)
    short m_s4 = 0;                          // kExplicitNurbs: the NURBS data below apply
    short m_degree = 3;
    std::vector<double> m_knots;
    std::vector<double> m_weights; // empty: all 1

private:
    double m_tolerance = 0.001;
};
