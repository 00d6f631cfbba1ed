#pragma once
// Single-precision point or vector: the storage of display lists, facets and shaded normals.
// A plain value of three floats, so arrays of it are packed coordinates. The default
// constructor leaves the components unset, so large arrays cost no pass over memory; every
// producer assigns all three components before use.
//
// Multiplying by a number sets the length (it does not scale the components), and equality is
// tolerant (1e-4 per component). Include "foundation/geometry/pt3d.h" for the mixed operations with
// Pt3D.

class Pt3D;

class DPt3D {
public:
    float x, y, z;

    DPt3D() = default;
    DPt3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    DPt3D(Pt3D const& p); // narrowing copy, round to nearest
    DPt3D(float const* p);
    DPt3D& operator=(float const* p);

    float length() const;
    short normalize();
    DPt3D normal() const;
    DPt3D& negate();
    DPt3D neg() const { return DPt3D(-x, -y, -z); }
    DPt3D scale(float s);
    DPt3D& operator*=(float s);

    short Write(long stream, char mode) const;
    short Write(long stream, char mode, char const* tag) const;
    short Read(long stream, char mode);
    short Read(long stream, char mode, char const* tag);
};

inline DPt3D operator+(DPt3D const& a, DPt3D const& b) {
    return DPt3D(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline DPt3D operator-(DPt3D const& a, DPt3D const& b) {
    return DPt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Cross product.
inline DPt3D operator^(DPt3D const& a, DPt3D const& b) {
    return DPt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A copy with its length set to s (a near-zero vector stays as it is).
DPt3D operator*(DPt3D const& v, float s);

short operator==(DPt3D const& a, DPt3D const& b);
short operator!=(DPt3D const& a, DPt3D const& b);
