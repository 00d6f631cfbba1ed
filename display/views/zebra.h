#pragma once
// The striped cylinder that zebra analysis reflects in the surfaces of solids and modeler
// surfaces: its settings, the ray against it and the stripe colour at a surface point.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/pen.h"

class CZebraPlotData {
public:
    // The axis number (0 X, 1 Y, 2 Z); with dir, its unit vector for those three.
    short GetAxis(Pt3D* dir) const;
    // Values out of range are ignored: axis 0 to 2, more than one stripe, a radius above
    // 0.0001, a ratio strictly between 0 and 1.
    void SetAxis(short a);
    void SetNumStripes(short n);
    void SetRadius(double r);
    void SetRatio(double r);
    short NumStripes() const { return stripes_; }
    double Radius() const { return radius_; }
    double Ratio() const { return ratio_; }

    // The cylinder's frame and the reflection eye from the current view; once per render.
    void StartZebraRGB();
    // 2 (both ahead), -2 (one behind) or 1 (touching) with the hits; 0 for a miss.
    short InfCylIntersect(Pt3D const& p, Pt3D const& u, Pt3D* hit1, Pt3D* hit2);
    // The stripe colour where a ray leaves the point: mirrored about the unit normal seen from
    // the reflection eye (reflect), or along the normal itself.
    RGB8 CalcZebraRGB(Pt3D const& point, Pt3D const& normal, bool reflect);

    Pt3D centre;
    RGB8 dark{20, 20, 20};
    RGB8 light{190, 190, 190};
    double tolerance = 0.0001;

private:
    short axis_ = 0;
    short stripes_ = 25;
    double radius_ = 50.0;
    double ratio_ = 0.4;
    Matrix4 rotation_;
    Matrix4 placement_;
    Pt3D eye_;
    Pt3D rayOrigin_, rayDir_;
};

// The zebra settings of the run.
inline CZebraPlotData ZebraPlotData;
