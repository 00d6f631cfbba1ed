#pragma once
// The block, cylinder, cone, ellipsoid and prism solids: parametric solids that keep their input
// mode (the last digit of the subtype), points, axes and sizes and rebuild their body from them.
// Each constructor stores its data and regenerates once; a caller that needs the body checks
// for it afterwards (a refused size leaves the solid without one).

#include "model/solids/solid.h"

class BlockClass : public SolidClass {
public:
    // A placeholder of the input mode: 120, 121 or any other (diagonal), 0.5 on each side.
    explicit BlockClass(unsigned char subtype);
    BlockClass(Pt3D const& base, double length, double width, double height);
    BlockClass(Pt3D const& first, Pt3D const& second, double length, double width);
    BlockClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
               Pt3D const& yAxis);
    ~BlockClass() override = default;
};

class CylinderClass : public SolidClass {
public:
    CylinderClass();
    explicit CylinderClass(unsigned char subtype);
    CylinderClass(Pt3D base, double radius, double topRadius, double height);
    CylinderClass(Pt3D const& base, Pt3D const& top, double radius, double topRadius);
    CylinderClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
                  Pt3D const& yAxis);
    ~CylinderClass() override = default;

    Pt3D BaseCenterPoint() const;
    Pt3D TopCenterPoint() const;
    double XRadius() const { return data.D1; }
    double YRadius() const { return data.D1 * data.D2; }
    double RadiusAspect() const { return data.D2; }
};

class ConeClass : public SolidClass {
public:
    ConeClass();
    explicit ConeClass(unsigned char subtype);
    ConeClass(Pt3D base, double radius, double height);
    ConeClass(Pt3D const& base, Pt3D const& top, double radius);
    ConeClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
              Pt3D const& yAxis);
    ~ConeClass() override = default;

    Pt3D BaseCenterPoint() const;
    Pt3D TopCenterPoint() const;
    double BaseXRadius() const { return data.D1; }
    double BaseYRadius() const { return data.D1 * data.D2; }
    double TopXRadius() const { return data.D3; }
    double TopYRadius() const { return data.D2 * data.D3; }
    double RadiusAspect() const { return data.D2; }
};

class EllipsoidClass : public SolidClass {
public:
    EllipsoidClass();
    explicit EllipsoidClass(unsigned char subtype);
    // Radii that are not above 0 become 1.
    EllipsoidClass(Pt3D centre, double a, double b, double c);
    EllipsoidClass(double dx, double dy, double dz, Pt3D centre, double b, double c);
    EllipsoidClass(Pt3D corner, Pt3D opposite, Pt3D height, Pt3D* axes);
    ~EllipsoidClass() override = default;

    // x along the first two points, y = work-plane normal x x (work-plane y x x when that is
    // shorter than 0.001), z = x x y, all normalised; 0 without points (vectors left alone).
    short CalcAxesFromPts(Pt3D& x, Pt3D& y, Pt3D& z);
    // Stores x and y of CalcAxesFromPts as the solid's axes.
    short SetAxesFromPts();
    Pt3D Center() const;
};

class PrismClass : public SolidClass {
public:
    PrismClass();
    explicit PrismClass(unsigned char subtype);
    PrismClass(Pt3D base, double radius, double secondRadius, double height, short sides);
    PrismClass(Pt3D const& base, Pt3D const& top, double radius, double secondRadius, short sides);
    PrismClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
               Pt3D const& yAxis, short sides);
    ~PrismClass() override = default;
};
