#pragma once
// A camera frame: an orientation whose columns are the right, up and back axes (back is the
// opposite of the viewing direction), a position and a viewing distance. The views build each
// standard view from a frame at the origin (see Orient).

#include "foundation/viewframes/mat3.h"
#include "foundation/viewframes/vec3.h"

class CoordinateFrame {
public:
    Mat3<double> orientation = Mat3<double>::Identity();
    Vec3<double> position{0, 0, 0};
    float distance = 1.0f;

    CoordinateFrame() = default;
    ~CoordinateFrame() = default;

    // Orients the frame at its position toward target with up as the up hint; an up hint
    // parallel or opposite to the viewing direction is replaced by another axis.
    void LookAt(Vec3<double> const& target, Vec3<double> const& up);

    // The vector from the position to the point looked at.
    Vec3<double> GetLookVector() const;

    // Rows 0..2 = (orientation row, 0), row 3 = (position, 1): in the row-vector convention it
    // maps p to (p.right, p.up, p.back) + position.
    void ToMatrix4(double (*m)[4]) const;
};
