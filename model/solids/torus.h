#pragma once
// The torus solid (subtypes 150 centre and radii, 151 centre and a point at the major radius, 152
// a square and a height); it adds no data to the solid.

#include "model/solids/solid.h"

class TorusClass : public SolidClass {
public:
    TorusClass();
    explicit TorusClass(unsigned char mode);
    TorusClass(Pt3D centre, double major, double minor);
    TorusClass(Pt3D centre, double dx, double dy, double dz);
    TorusClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& xAxis, Pt3D const& yAxis);
    ~TorusClass() override = default;

    Pt3D CenterPoint() const;
    // The torus axis: the unit XAxis x YAxis.
    Pt3D UpVec() const;
    double MajorRadius() const { return data.D1; }
    double MinorRadius() const { return data.D2; }
    // 1 for subtypes 150 to 152 with the centre and the radii; else 0, outputs unchanged.
    short CenterRadii(Pt3D& centre, double& major, double& minor) const;
};
