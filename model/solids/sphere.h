#pragma once
// The sphere solid (subtypes 100 centre and radius `D1`, 101 centre and a point on it, 102 a
// rectangle it stands on); it adds no data to the solid.

#include "model/solids/solid.h"

class SphereClass : public SolidClass {
public:
    SphereClass();
    explicit SphereClass(unsigned char mode);
    SphereClass(Pt3D centre, double radius);
    SphereClass(Pt3D centre, double dx, double dy, double dz);
    SphereClass(Pt3D p0, Pt3D p1);
    ~SphereClass() override = default;

    // 1 with the centre and radius of the subtype; 0 (outputs unchanged) for another subtype.
    short CenterRadius(Pt3D& centre, double& radius) const;
    // 0 for a solid that is not a sphere.
    double Radius() const;
    double Diameter() const { return 2 * Radius(); }
    Pt3D Center() const;
};
