/*
 * Stores rows of values and hands columns in and out as Vec3, which is how a camera frame sets and
 * reads its axes.
 */
#pragma once
// A generic 3x3 matrix for the camera-frame code (used with double), row-major.

#include "foundation/viewframes/vec3.h"

template <typename T> class Mat3 {
public:
    T m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Mat3() = default;
    Mat3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    static Mat3 Identity() { return Mat3(1, 0, 0, 0, 1, 0, 0, 0, 1); }

    // Both indices must be 0 to 2; this overload returns a reference, so an element can be
    // assigned in place.
    T& operator()(unsigned row, unsigned col) { return m[row][col]; }
    T operator()(unsigned row, unsigned col) const { return m[row][col]; }

    void SetCol(unsigned i, Vec3<T> const& v) {
        m[0][i] = v.x;
        m[1][i] = v.y;
        m[2][i] = v.z;
    }

    Vec3<T> GetCol(unsigned i) const { return Vec3<T>(m[0][i], m[1][i], m[2][i]); }
};
