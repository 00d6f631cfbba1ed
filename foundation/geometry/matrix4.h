#pragma once
// The single transform type of the system. Besides its 4x4 entries a matrix remembers how it
// was made (a type code, a scale, an angle, two axes and an origin) so that instance editing,
// undo and linked transforms can recover the parameters. The entries never depend on that
// description.
//
// Points are row vectors with w = 1 multiplied on the left: p' = (x, y, z, 1) x M, so row 3
// holds the translation and A x B applies A first, then B. Angles are in degrees.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

// Type codes: how a matrix was made.
enum : short {
    MAT_TYPE_GENERAL = 0,
    MAT_TYPE_TRANSLATE = 1,
    MAT_TYPE_ROTATE = 2,
    MAT_TYPE_SCALE = 4,
    MAT_TYPE_MIRROR = 8,
    MAT_TYPE_ROTATE3 = 16,  // composed about three axes
    MAT_TYPE_IDENTITY = 32, // identity, not yet set
    MAT_TYPE_INVERSE = 64,  // inverse of a transform that is neither a translation nor a scale
};

class Matrix4 {
public:
    // Identity, type 32, scale 1, angle 0, zero axes and origin.
    Matrix4();
    // Columns 0, 1, 2 of the upper 3x3 := a, b, c (p x M gives the coordinates of p along a, b
    // and c); type 0.
    Matrix4(Pt3D const& a, Pt3D const& b, Pt3D const& c);
    // m(i, j) := rows[i][j]; type 0.
    explicit Matrix4(double** rows);
    // Rotation about coordinate axis 1, 2 or 3, clockwise as seen from the positive axis;
    // any other axis gives the identity. Type 2.
    Matrix4(short axis, double degrees);
    // Turns the direction from onto the direction to: a rotation (type 2), or for opposite
    // directions a mirror (type 8).
    Matrix4(Pt3D from, Pt3D to);

    void ResetMatrix();
    // Entries := identity and type := 32; the other descriptive fields stay.
    Matrix4 id();

    short Type() const { return type_; }
    void Type(short t) { type_ = t; }
    double Scale() const { return scale_; }
    void Scale(double s) { scale_ = s; }
    double Angle() const { return angle_; }
    void Angle(double a) { angle_ = a; }
    Pt3D XAxis() const { return xAxis_; }
    void XAxis(Pt3D v) { xAxis_ = v; }
    Pt3D YAxis() const { return yAxis_; }
    void YAxis(Pt3D v) { yAxis_ = v; }
    Pt3D Origin() const { return origin_; }
    void Origin(Pt3D p) { origin_ = p; }

    // Entry m(row, column).
    double& operator()(int row, int col) { return m_[row][col]; }
    double operator()(int row, int col) const { return m_[row][col]; }

    // In-place modifiers; each returns a copy of the result.
    Matrix4 translate(double dx, double dy, double dz);
    Matrix4 scale(double s);
    Matrix4 scale(double sx, double sy, double sz);
    // Take a cosine and a sine and write only their four entries (applied to an identity).
    Matrix4 rotX(double c, double s);
    Matrix4 rotY(double c, double s);
    Matrix4 rotZ(double c, double s);
    Matrix4 invX(double c, double s);
    Matrix4 invY(double c, double s);
    Matrix4 transpose();
    // Replaces the matrix by its inverse; the inverse keeps the type and the negated origin,
    // with scale 1, angle 0 and zero axes. A singular matrix sets *ok to 0 and is left as it
    // was (the returned copy is then the unchanged matrix).
    Matrix4 inverse(short* ok);

    Matrix4& operator+=(Matrix4 const& b);
    Matrix4& operator-=(Matrix4 const& b);

    // Determinant of the upper-left 3x3 block, and of all 16 entries.
    double Determinate() const;
    double Determinate4x4() const;
    // Writes the inverse into out's entries (its description untouched) and returns 1; a zero
    // determinant returns 0 and leaves out untouched.
    short Invert4x4(Matrix4* out) const;

    // A new rotation by degrees about the line through base with direction axis, clockwise as
    // seen from the tip of the axis toward base (MAT_RotateArbAxis turns the other way).
    Matrix4 rotate(Pt3D const& base, Pt3D const& axis, double degrees) const;

    // File record: four "row %d" blocks, the block "type, scalar, angle" (type with bit 15
    // set), then the "XAxis", "YAxis" and "Origin" point records. 0 when stream is 0, else 1.
    short Write(long stream, char mode) const;
    short Write(long stream, char mode, char const* tag) const;
    short Read(long stream, char mode);
    short Read(long stream, char mode, char const* tag);

private:
    double m_[4][4];
    short type_;
    double scale_;
    double angle_;
    Pt3D xAxis_;
    Pt3D yAxis_;
    Pt3D origin_;
};

// Entry-wise sum and difference, in a matrix of the default description.
Matrix4 operator+(Matrix4 const& a, Matrix4 const& b);
Matrix4 operator-(Matrix4 const& a, Matrix4 const& b);

// a x b (a applied first). The result carries b's description, unless b is an identity or a
// translation and a is a general, rotation, scale or mirror matrix, when it carries a's.
Matrix4 operator*(Matrix4 const& a, Matrix4 const& b);

// p x M, affine (w = 1 in, no division); the order of the operands does not matter.
Pt3D operator*(Matrix4 const& m, Pt3D const& p);
Pt3D operator*(Pt3D const& p, Matrix4 const& m);
DPt3D operator*(Matrix4 const& m, DPt3D const& p);
DPt3D operator*(DPt3D const& p, Matrix4 const& m);

// Turns the identity held in m into the reflection in the plane through the origin with normal
// n; returns 1.
short MAT_MirrorPlane(Pt3D n, Matrix4* m);
