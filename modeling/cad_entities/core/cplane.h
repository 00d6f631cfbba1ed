#pragma once
// The current construction (work) plane: the least form the geometry code needs until the
// work-plane entity replaces it. A plane is an origin with three unit axes; the default is
// the world XY plane.

#include "modeling/math/pt3d.h"

class EntData;
struct RGB8;

class CPClass {
public:
    CPClass() = default;
    // The plane through origin with the given X axis and normal (both made unit length); the
    // Y axis completes a right-handed frame.
    CPClass(Pt3D const& origin, Pt3D const& xAxis, Pt3D const& normal);

    Pt3D CurLoc() const { return origin_; }
    Pt3D CurXAxis() const { return xAxis_; }
    Pt3D CurYAxis() const { return yAxis_; }
    Pt3D CurNormal() const { return normal_; }

    // Model coordinates to plane coordinates (along the X axis, the Y axis and the normal).
    void ModToCon(Pt3D const& p, Pt3D* out) const;

    // While the work-plane colouring is on, fades the colour of a curve or point outside the
    // plane toward the background. This form has no work-plane colouring: the colour stays.
    void EntInWorkPlaneColor(EntData* ent, RGB8& colour) const;

    // Rounds the point to the plane's grid of spacing SnapDX by SnapDY, in place.
    void OnGrid(double* x, double* y, double* z);
    // Moves p onto a lock line through base: 1 the x axis, 2 the y axis, 3 the 45 degree line,
    // 4 the normal, 0 the nearest of the in-plane lines.
    void LockPt(short mode, Pt3D const& base, Pt3D* p);
    // 1 when the object lies in the plane.
    short EntInWorkPlane(EntData const* e);

    // Whether the plane's axis glyph is shown; setting it also sets it for planes made later.
    unsigned char DisplayCP();
    void DisplayCP(unsigned char on);

    double SnapDX = 0.25;
    double SnapDY = 0.25;

private:
    Pt3D origin_{0, 0, 0};
    Pt3D xAxis_{1, 0, 0};
    Pt3D yAxis_{0, 1, 0};
    Pt3D normal_{0, 0, 1};
};

// The construction plane of the active drawing; null with no drawing.
extern CPClass* cp;
