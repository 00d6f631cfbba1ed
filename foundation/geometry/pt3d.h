#pragma once
// Double-precision point or vector: the type of all model geometry. A plain value of three
// doubles with no other members, so an array of Pt3D is an array of doubles, three per point.
//
// Conventions the whole system relies on:
//   - multiplying a vector by a number sets its length; it does not scale the components
//     (V3ScalMult scales);
//   - equality is tolerant: 1e-6 per component, 1e-4 when a DPt3D takes part;
//   - lengths and normalisation treat a squared length below 1e-14 as zero.

#include "foundation/geometry/dpt3d.h"

class Pt3D {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    Pt3D() = default;
    Pt3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    Pt3D(DPt3D const& p) : x(p.x), y(p.y), z(p.z) {}
    Pt3D(double const* p);
    Pt3D(float const* p);
    Pt3D& operator=(double const* p);

    double length() const;
    // 1 on success; 0 when the vector was (near) zero and has been set to (0, 0, 0).
    short normalize();
    Pt3D normal() const;
    Pt3D& negate();
    Pt3D neg() const { return Pt3D(-x, -y, -z); }
    // Sets the length to s; a near-zero vector becomes (0, 0, 1) so callers always get a
    // usable direction. Returns a copy of the result.
    Pt3D scale(double s);
    // Sets the length to s; a near-zero vector is left unchanged.
    Pt3D& operator*=(double s);

    // File records through the typed file stream; 0 when stream is 0, else 1. The tagged forms
    // wrap the three values in a named block (the tag is not compared on reading).
    short Write(long stream, char mode) const;
    short Write(long stream, char mode, char const* tag) const;
    short Read(long stream, char mode);
    short Read(long stream, char mode, char const* tag);
};

inline Pt3D operator+(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline Pt3D operator-(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Cross product.
inline Pt3D operator^(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A copy with its length set to s (a near-zero vector stays as it is).
Pt3D operator*(Pt3D const& v, double s);
Pt3D operator*(double s, Pt3D const& v);

// Component-wise division, for averages of n points.
inline Pt3D operator/(Pt3D const& v, int const& n) {
    double d = static_cast<double>(n);
    return Pt3D(v.x / d, v.y / d, v.z / d);
}

short operator==(Pt3D const& a, Pt3D const& b);
short operator!=(Pt3D const& a, Pt3D const& b);
short operator==(Pt3D const& a, DPt3D const& b);
short operator==(DPt3D const& a, Pt3D const& b);
short operator!=(Pt3D const& a, DPt3D const& b);
short operator!=(DPt3D const& a, Pt3D const& b);
