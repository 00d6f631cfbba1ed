#include "foundation/viewframes/coordinateframe.h"

#include "foundation/basics/qm_assert.h"

#include <cmath>

namespace {

// Beyond this the up hint is too close to the viewing direction to define a right axis.
constexpr double kParallelLimit = 0.99;

} // namespace

void CoordinateFrame::LookAt(Vec3<double> const& target, Vec3<double> const& up) {
    Vec3<double> u;
    u.Normalize(up);

    Vec3<double> f = target - position;
    double len = f.Length();
    distance = static_cast<float>(len);
    f.Normalize();

    // Opposite counts as parallel: either way the up hint has no component across the view.
    if (std::fabs(f.Dot(u)) > kParallelLimit) {
        u = Vec3<double>(1, 0, 0);
        if (std::fabs(f.Dot(u)) > kParallelLimit) u = Vec3<double>(0, 1, 0);
    }

    Vec3<double> along;
    along.Scale(f, f.Dot(u));
    u -= along;
    u.Normalize();

    Vec3<double> right;
    right.Cross(f, u);
    Vec3<double> back;
    back.Scale(f, -1.0);
    Vec3<double> upAxis;
    upAxis.Cross(back, right);

    orientation.SetCol(0, right);
    orientation.SetCol(1, upAxis);
    orientation.SetCol(2, back);
}

Vec3<double> CoordinateFrame::GetLookVector() const {
    Vec3<double> v;
    v.Scale(orientation.GetCol(2), -static_cast<double>(distance));
    return v;
}

void CoordinateFrame::ToMatrix4(double (*m)[4]) const {
    QM_ASSERT(m != nullptr);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = orientation(i, j);
        m[i][3] = 0.0;
    }
    m[3][0] = position.x;
    m[3][1] = position.y;
    m[3][2] = position.z;
    m[3][3] = 1.0;
}
