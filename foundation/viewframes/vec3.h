#pragma once
// A generic three-component vector for the camera-frame code (used with double).

#include <cmath>

template <typename T> class Vec3 {
public:
    T x{}, y{}, z{};

    Vec3() = default;
    Vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    Vec3 operator-(Vec3 const& b) const { return Vec3(x - b.x, y - b.y, z - b.z); }

    Vec3& operator-=(Vec3 const& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }

    T Dot(Vec3 const& b) const { return x * b.x + y * b.y + z * b.z; }

    T Length() const { return std::sqrt(Dot(*this)); }

    // Divides by the length unless it is exactly 0; returns the length.
    T Normalize() {
        T len = Length();
        if (len != T(0)) {
            x /= len;
            y /= len;
            z /= len;
        }
        return len;
    }

    // this := v / |v|, unless |v| is exactly 0 (then this is left as it was); returns |v|.
    T Normalize(Vec3 const& v) {
        T len = v.Length();
        if (len != T(0)) {
            x = v.x / len;
            y = v.y / len;
            z = v.z / len;
        }
        return len;
    }

    // this := s v
    void Scale(Vec3 const& v, T s) {
        x = s * v.x;
        y = s * v.y;
        z = s * v.z;
    }

    // this := a x b
    void Cross(Vec3 const& a, Vec3 const& b) {
        T cx = a.y * b.z - a.z * b.y;
        T cy = a.z * b.x - a.x * b.z;
        T cz = a.x * b.y - a.y * b.x;
        x = cx;
        y = cy;
        z = cz;
    }
};
