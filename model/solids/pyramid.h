#pragma once
// The pyramid solid (subtypes 130 base centre, 131 base and apex centres, 132 a base rectangle
// and a height point): `S1` sides, `D1` height, `D2` base radius along XAxis, `D3` the ratio of
// the radius along YAxis, `D4` the top radius. It adds no data to the solid.

#include "model/solids/solid.h"

class PyramidClass : public SolidClass {
public:
    PyramidClass();
    explicit PyramidClass(unsigned char mode);
    PyramidClass(Pt3D centre, double radius, double height, short sides);
    PyramidClass(Pt3D const& p0, Pt3D const& p1, double radius, short sides);
    PyramidClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& xAxis,
                 Pt3D const& yAxis, short sides);
    ~PyramidClass() override = default;
};
