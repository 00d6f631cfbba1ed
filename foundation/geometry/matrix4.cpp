/*
 * Builds, combines, inverts and stores 4x4 transforms for row vectors, with a description (type,
 * scale, angle, axes, origin) kept beside the entries. The constructors begin with ResetMatrix and
 * then fill in entries and type, while translate, scale, the rot and inv calls and transpose
 * change entries without touching the type. operator* decides which operand's description survives
 * a product. The point products read columns 0 to 2 and ignore column 3. Write and Read share one
 * field order, so a change to one must be matched in the other.
 */
#include "foundation/geometry/matrix4.h"

#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mathu.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Matrix angles come in degrees but the MATHU_ wrappers take radians: 90 becomes about 1.5708.
constexpr double kDegToRad = 0.017453292519943295;

// Touches entries alone, which is why inverse() can also use it on a local array.
void SetIdentity(double m[4][4]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = (i == j) ? 1.0 : 0.0;
}

// Expands along the first row; the arguments are the three rows in order. Rows (2, 0, 0), (0, 3,
// 0), (0, 0, 4) give 2 * 12 = 24.
double Det3(double a0, double a1, double a2, double b0, double b1, double b2, double c0, double c1,
            double c2) {
    return a0 * (b1 * c2 - b2 * c1) - a1 * (b0 * c2 - b2 * c0) + a2 * (b0 * c1 - b1 * c0);
}

// Cofactor (i, j) of a 4x4 array: the signed determinant of the 3x3 minor without row i and
// column j.
double Cofactor(const double m[4][4], int i, int j) {
    double minor[9];
    // n ends at exactly 9, since one row and one column of four are skipped. For (0, 1) the minor
    // takes rows 1 to 3 and columns 0, 2, 3.
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == i) continue;
        for (int c = 0; c < 4; ++c) {
            if (c == j) continue;
            minor[n++] = m[r][c];
        }
    }
    double d = Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7],
                    minor[8]);
    // The signs alternate like a chessboard: (0, 1) is negated, (1, 1) is not.
    return ((i + j) % 2 == 0) ? d : -d;
}

// Asked by operator* about the left operand. MAT_TYPE_ROTATE3 and MAT_TYPE_INVERSE are not listed,
// so such a matrix followed by a translation takes the translation's description.
bool KeepsOwnDescription(short type) {
    return type == MAT_TYPE_GENERAL || type == MAT_TYPE_ROTATE || type == MAT_TYPE_SCALE ||
           type == MAT_TYPE_MIRROR;
}

} // namespace

Matrix4::Matrix4() {
    ResetMatrix();
}

// Row 3 and column 3 keep their identity values, so there is no translation. With unit, mutually
// perpendicular a, b and c, the point a maps to (1, 0, 0).
Matrix4::Matrix4(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    ResetMatrix();
    m_[0][0] = a.x;
    m_[1][0] = a.y;
    m_[2][0] = a.z;
    m_[0][1] = b.x;
    m_[1][1] = b.y;
    m_[2][1] = b.z;
    m_[0][2] = c.x;
    m_[1][2] = c.y;
    m_[2][2] = c.z;
    type_ = MAT_TYPE_GENERAL;
}

// rows must point to four arrays of at least four doubles; this is not checked.
Matrix4::Matrix4(double** rows) {
    ResetMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_[i][j] = rows[i][j];
    type_ = MAT_TYPE_GENERAL;
}

// Row 0 is the image of X: for axis 3 and 90 degrees it is (0, -1, 0), so X turns to -Y. The
// degrees are not recorded; Angle() stays 0.
Matrix4::Matrix4(short axis, double degrees) {
    ResetMatrix();
    type_ = MAT_TYPE_ROTATE;
    double a = degrees * kDegToRad;
    double c = MATHU_cos(a);
    double s = MATHU_sin(a);
    switch (axis) {
    case 1:
        m_[1][1] = c;
        m_[1][2] = -s;
        m_[2][1] = s;
        m_[2][2] = c;
        break;
    case 2:
        m_[0][0] = c;
        m_[0][2] = s;
        m_[2][0] = -s;
        m_[2][2] = c;
        break;
    case 3:
        m_[0][0] = c;
        m_[0][1] = -s;
        m_[1][0] = s;
        m_[1][1] = c;
        break;
    default:
        break;
    }
}

Matrix4::Matrix4(Pt3D from, Pt3D to) {
    ResetMatrix();
    type_ = MAT_TYPE_ROTATE;
    // With unit vectors the cross product's length e is the sine of the angle between them and the
    // dot product f its cosine. Both parameters are copies, so the caller's vectors do not change.
    from.normalize();
    to.normalize();
    Pt3D c = from ^ to;
    double e = c.length();
    double f = from.x * to.x + from.y * to.y + from.z * to.z;

    if (e >= 1e-6) {
        double g = 1.0 - f;
        // Below about 0.0014 radians the matrix stays the identity, still typed as a rotation.
        if (g < 1e-6) return;
        double x = c.x / e, y = c.y / e, z = c.z / e;
        // The rotation by the angle between the directions about their common normal, in the
        // row-vector form, so that from x M = to.
        m_[0][0] = f + g * x * x;
        // From X to Y the normal is (0, 0, 1) with e = 1, f = 0, g = 1, so row 0 becomes (0, 1, 0)
        // and X lands on Y.
        m_[0][1] = g * x * y + e * z;
        m_[0][2] = g * x * z - e * y;
        m_[1][0] = g * x * y - e * z;
        m_[1][1] = f + g * y * y;
        m_[1][2] = g * y * z + e * x;
        m_[2][0] = g * x * z + e * y;
        m_[2][1] = g * y * z - e * x;
        m_[2][2] = f + g * z * z;
        return;
    }

    // With e near zero the directions are parallel, opposite or zero; f near 1 means parallel, and
    // the identity already fits.
    if (f > 0.99999) return;

    // Opposite directions (or a zero input): no single rotation axis exists, so use the
    // mirror in a plane whose normal is the source direction (or the axis it lies along).
    origin_ = Pt3D();
    // MAT_MirrorPlane recognises a coordinate axis by exact comparison, so a direction within
    // about 0.8 degrees of one is snapped to it. The sign can be dropped because a normal and its
    // opposite describe the same plane.
    Pt3D h = from;
    if (std::fabs(from.x) > 0.9999)
        h = Pt3D(1, 0, 0);
    else if (std::fabs(from.y) > 0.9999)
        h = Pt3D(0, 1, 0);
    else if (std::fabs(from.z) > 0.9999)
        h = Pt3D(0, 0, 1);
    // Relies on the entries still being the identity from ResetMatrix; nothing on this path has
    // written to them.
    MAT_MirrorPlane(h, this);
    // Type and normal must be set after the call, because its general branch assigns a whole new
    // matrix with type general and zero axes.
    type_ = MAT_TYPE_MIRROR;
    xAxis_ = h;
}

void Matrix4::ResetMatrix() {
    SetIdentity(m_);
    type_ = MAT_TYPE_IDENTITY;
    scale_ = 1.0;
    angle_ = 0.0;
    xAxis_ = Pt3D();
    yAxis_ = Pt3D();
    origin_ = Pt3D();
}

Matrix4 Matrix4::id() {
    SetIdentity(m_);
    type_ = MAT_TYPE_IDENTITY;
    return *this;
}

Matrix4 Matrix4::translate(double dx, double dy, double dz) {
    // Adding to row 3 equals multiplying by a translation on the right, provided column 3 is (0,
    // 0, 0, 1).
    m_[3][0] += dx;
    m_[3][1] += dy;
    m_[3][2] += dz;
    return *this;
}

Matrix4 Matrix4::scale(double s) {
    // Row 3 is included, so an earlier translation is scaled too: moving by 5 and then scaling by
    // 2 moves by 10.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            m_[i][j] *= s;
    // Replaces the recorded factor instead of accumulating it: scaling an identity by 2 and then 3
    // gives diagonal entries of 6 but Scale() of 3.
    scale_ = s;
    return *this;
}

Matrix4 Matrix4::scale(double sx, double sy, double sz) {
    for (int i = 0; i < 4; ++i) {
        m_[i][0] *= sx;
        m_[i][1] *= sy;
        m_[i][2] *= sz;
    }
    // The description has room for one factor, so sy and sz can be found in the entries alone.
    scale_ = sx;
    return *this;
}

// The four entries are assigned, not multiplied in, so what they held is lost. With c = 0 and s =
// 1, Y goes to Z.
Matrix4 Matrix4::rotX(double c, double s) {
    m_[1][1] = c;
    m_[1][2] = s;
    m_[2][1] = -s;
    m_[2][2] = c;
    return *this;
}

// With c = 0 and s = 1, X goes to Z, the same sine signs as Matrix4(2, degrees). rotX and rotZ
// have the opposite signs to the constructor for their axes.
Matrix4 Matrix4::rotY(double c, double s) {
    m_[0][0] = c;
    m_[0][2] = s;
    m_[2][0] = -s;
    m_[2][2] = c;
    return *this;
}

Matrix4 Matrix4::rotZ(double c, double s) {
    m_[0][0] = c;
    m_[0][1] = s;
    m_[1][0] = -s;
    m_[1][1] = c;
    return *this;
}

// Equals rotX(c, -s), so it undoes rotX with the same arguments.
Matrix4 Matrix4::invX(double c, double s) {
    m_[1][1] = c;
    m_[1][2] = -s;
    m_[2][1] = s;
    m_[2][2] = c;
    return *this;
}

Matrix4 Matrix4::invY(double c, double s) {
    m_[0][0] = c;
    m_[0][2] = -s;
    m_[2][0] = s;
    m_[2][2] = c;
    return *this;
}

Matrix4 Matrix4::transpose() {
    // Starting j past the diagonal swaps each pair once; a full double loop would swap everything
    // back. For a pure rotation the transpose is the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m_[i][j], m_[j][i]);
    return *this;
}

Matrix4 Matrix4::inverse(short* ok) {
    // Lets callers pass null when they do not want the flag.
    short unused = 0;
    if (!ok) ok = &unused;
    *ok = 1;

    // Gauss-Jordan elimination with partial pivoting on a copy, so that a singular matrix is
    // left exactly as it was instead of half reduced.
    double a[4][4];
    // Receives the same row operations as a, so it has become the inverse once a is reduced to the
    // identity.
    double w[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[i][j] = m_[i][j];
    SetIdentity(w);

    for (int k = 0; k < 4; ++k) {
        // Pivoting on the largest remaining entry of column k limits rounding error, and lets a
        // matrix with a zero on its diagonal still be inverted.
        int r = k;
        double best = std::fabs(a[k][k]);
        for (int i = k + 1; i < 4; ++i) {
            if (std::fabs(a[i][k]) > best) {
                best = std::fabs(a[i][k]);
                r = i;
            }
        }
        if (r != k) {
            for (int j = 0; j < 4; ++j) {
                std::swap(a[r][j], a[k][j]);
                std::swap(w[r][j], w[k][j]);
            }
        }
        // A zero pivot stays on the diagonal through the rest of the elimination: the matrix
        // is singular (no tolerance: a nearly singular matrix is inverted).
        if (a[k][k] == 0.0) {
            *ok = 0;
            return *this;
        }
        for (int i = k + 1; i < 4; ++i) {
            // f must be taken before the loop below, which clears a[i][k] itself.
            double f = a[i][k] / a[k][k];
            for (int j = 0; j < 4; ++j) {
                a[i][j] -= f * a[k][j];
                w[i][j] -= f * w[k][j];
            }
        }
    }

    // a is now upper triangular. Working from the bottom row up, each pivot row has nothing left
    // to the right of its diagonal, so updating a would change no value used later and w alone is
    // updated. f already contains the division by the pivot, so the rows of w are divided last.
    for (int i = 3; i >= 0; --i) {
        for (int j = 0; j < i; ++j) {
            double f = a[j][i] / a[i][i];
            for (int c = 0; c < 4; ++c)
                w[j][c] -= f * w[i][c];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            w[i][c] /= a[i][i];

    // Origin and type are saved first because ResetMatrix clears them.
    Pt3D negated = origin_.neg();
    short keepType = type_;
    ResetMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_[i][j] = w[i][j];
    type_ = keepType;
    origin_ = negated;
    return *this;
}

Matrix4& Matrix4::operator+=(Matrix4 const& b) {
    // Column 3 is added as well, so two affine matrices give m(3, 3) = 2. The left operand's
    // description stays.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_[i][j] += b.m_[i][j];
    return *this;
}

Matrix4& Matrix4::operator-=(Matrix4 const& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_[i][j] -= b.m_[i][j];
    return *this;
}

// Translation has no influence here. A negative value means the block mirrors, zero that it
// flattens.
double Matrix4::Determinate() const {
    return Det3(m_[0][0], m_[0][1], m_[0][2], m_[1][0], m_[1][1], m_[1][2], m_[2][0], m_[2][1],
                m_[2][2]);
}

double Matrix4::Determinate4x4() const {
    // Expansion along row 0. When column 3 is (0, 0, 0, 1) the result equals Determinate().
    double d = 0.0;
    for (int j = 0; j < 4; ++j)
        d += m_[0][j] * Cofactor(m_, 0, j);
    return d;
}

short Matrix4::Invert4x4(Matrix4* out) const {
    double det = Determinate4x4();
    if (det == 0.0) return 0;
    // Collecting the result locally allows out to be this matrix: the cofactors are all read
    // before an entry is written.
    double inv[4][4];
    // The inverse is the adjugate (the transposed cofactor matrix) over the determinant.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            inv[j][i] = Cofactor(m_, i, j) / det;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            (*out)(i, j) = inv[i][j];
    return 1;
}

// Moves base to the origin, turns, and moves back. The result depends on the arguments alone; the
// receiver's entries play no part.
Matrix4 Matrix4::rotate(Pt3D const& base, Pt3D const& axis, double degrees) const {
    Pt3D u = axis;
    // A zero axis becomes (0, 0, 0), which meets the first test below and rotates about X.
    u.normalize();
    Matrix4 t;
    t.translate(-base.x, -base.y, -base.z);
    Matrix4 tInv;
    tInv.translate(base.x, base.y, base.z);

    Matrix4 product;
    // Turning about -X equals turning about X by the negated angle, hence the sign choice. These
    // three branches also keep d in the last one at 1e-5 or more, so its divisions are defined.
    if (std::fabs(u.y) < 1e-5 && std::fabs(u.z) < 1e-5) {
        product = t * Matrix4(1, u.x < 0 ? -degrees : degrees) * tInv;
    } else if (std::fabs(u.x) < 1e-5 && std::fabs(u.z) < 1e-5) {
        product = t * Matrix4(2, u.y < 0 ? -degrees : degrees) * tInv;
    } else if (std::fabs(u.x) < 1e-5 && std::fabs(u.y) < 1e-5) {
        product = t * Matrix4(3, u.z < 0 ? -degrees : degrees) * tInv;
    } else {
        // Turn the axis onto Z (about X, then about Y), rotate about Z, and turn back.
        double d = std::sqrt(u.y * u.y + u.z * u.z);
        // a takes the unit axis to (u.x, 0, d) and b takes that to (0, 0, 1). For (0.6, 0, 0.8), d
        // is 0.8 and a is the identity; b then gives x = 0.6 * 0.8 - 0.8 * 0.6 = 0 and z = 0.36 +
        // 0.64 = 1.
        Matrix4 a;
        a(1, 1) = u.z / d;
        a(1, 2) = u.y / d;
        a(2, 1) = -u.y / d;
        a(2, 2) = u.z / d;
        Matrix4 b;
        b(0, 0) = d;
        b(0, 2) = u.x;
        b(2, 0) = -u.x;
        b(2, 2) = d;
        Matrix4 aInv, bInv;
        // Both are rotations with determinant 1, so the inversions cannot fail and their results
        // are not tested.
        a.Invert4x4(&aInv);
        b.Invert4x4(&bInv);
        product = t * a * b * Matrix4(3, degrees) * bInv * aInv * tInv;
    }

    // Copying entries alone drops the description that the product took from one of its factors;
    // scale stays 1 and angle 0.
    Matrix4 result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m_[i][j] = product.m_[i][j];
    result.type_ = MAT_TYPE_ROTATE;
    return result;
}

Matrix4 operator+(Matrix4 const& a, Matrix4 const& b) {
    // r starts as a fresh identity, so the sum's type code stays MAT_TYPE_IDENTITY whatever its
    // entries are.
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = a(i, j) + b(i, j);
    return r;
}

Matrix4 operator-(Matrix4 const& a, Matrix4 const& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = a(i, j) - b(i, j);
    return r;
}

Matrix4 operator*(Matrix4 const& a, Matrix4 const& b) {
    // A rotation, scale or mirror followed by a translation keeps the description of the
    // rotation, scale or mirror; otherwise the later matrix describes the product.
    Matrix4 r = (b.Type() == MAT_TYPE_IDENTITY || b.Type() == MAT_TYPE_TRANSLATE) &&
                        KeepsOwnDescription(a.Type())
                    ? a
                    : b;
    // r is a copy, so overwriting it cannot disturb a or b. Rotation times translation keeps type
    // 2; translation times rotation also gives 2, there taken from b.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
    return r;
}

// Row 3 is added for every input, so a direction passed here is translated too. (1, 0, 0) times
// Matrix4(3, 90) gives (0, -1, 0).
Pt3D operator*(Pt3D const& p, Matrix4 const& m) {
    return Pt3D(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
                p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
                p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2));
}

Pt3D operator*(Matrix4 const& m, Pt3D const& p) {
    return p * m;
}

DPt3D operator*(DPt3D const& p, Matrix4 const& m) {
    // The sums run in double and are narrowed once at the end, so float rounding does not build
    // up.
    double x = p.x, y = p.y, z = p.z;
    return DPt3D(static_cast<float>(x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0)),
                 static_cast<float>(x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1)),
                 static_cast<float>(x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + m(3, 2)));
}

DPt3D operator*(Matrix4 const& m, DPt3D const& p) {
    return p * m;
}

short MAT_MirrorPlane(Pt3D n, Matrix4* m) {
    // A coordinate-axis normal only flips one diagonal entry of the identity held in m. The
    // other two components must be zero too: a normal such as (1, 1, 0) is not the X axis.
    if ((n.x == 1.0 || n.x == -1.0) && n.y == 0.0 && n.z == 0.0) {
        (*m)(0, 0) = -(*m)(0, 0);
        return 1;
    }
    if ((n.y == 1.0 || n.y == -1.0) && n.x == 0.0 && n.z == 0.0) {
        (*m)(1, 1) = -(*m)(1, 1);
        return 1;
    }
    if ((n.z == 1.0 || n.z == -1.0) && n.x == 0.0 && n.y == 0.0) {
        (*m)(2, 2) = -(*m)(2, 2);
        return 1;
    }

    // The reflection I - 2 n n^T / (n . n); a normal too short to trust gives a zero block.
    double s = n.x * n.x + n.y * n.y + n.z * n.z;
    double rows[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // The limit means a length above 0.01. A shorter normal still returns 1.
    if (s > 1e-4) {
        double comp[3] = {n.x, n.y, n.z};
        for (int i = 0; i < 3; ++i) {
            // Dividing by s means n need not be of unit length. For (1, 1, 0), s is 2 and k is 1,
            // so row 0 is (0, -1, 0) and X goes to -Y.
            double k = 2.0 * comp[i] / s;
            for (int j = 0; j < 3; ++j)
                rows[i][j] = (i == j ? 1.0 : 0.0) - k * comp[j];
        }
    }
    // Unlike the axis branches, this replaces all of m, its description included.
    Matrix4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = rows[i][j];
    r.Type(MAT_TYPE_GENERAL);
    *m = r;
    return 1;
}

short Matrix4::Write(long stream, char mode) const {
    if (stream == 0) return 0;
    char name[16];
    for (int r = 0; r < 4; ++r) {
        std::snprintf(name, sizeof name, "row %d", r + 1);
        FILEIO_write_start(stream, mode, name);
        for (int j = 0; j < 4; ++j)
            FILEIO_write_double(stream, mode, m_[r][j]);
        FILEIO_write_end(stream, mode);
    }
    // Bit 15 of the type marks records that carry the axes and the origin.
    FILEIO_write_start(stream, mode, "type, scalar, angle");
    // Type codes must stay below bit 15. Type 2 is stored as 0x8002, a negative short, and Read
    // masks it back to 2.
    FILEIO_write_short(stream, mode, static_cast<short>(type_ | 0x8000));
    FILEIO_write_double(stream, mode, scale_);
    FILEIO_write_double(stream, mode, angle_);
    FILEIO_write_end(stream, mode);
    xAxis_.Write(stream, mode, "XAxis");
    yAxis_.Write(stream, mode, "YAxis");
    origin_.Write(stream, mode, "Origin");
    return 1;
}

// Nests the plain record inside one named block, so it must be read with the tagged Read, which
// opens that outer block first.
short Matrix4::Write(long stream, char mode, char const* tag) const {
    if (stream == 0) return 0;
    FILEIO_write_start(stream, mode, tag);
    Write(stream, mode);
    FILEIO_write_end(stream, mode);
    return 1;
}

short Matrix4::Read(long stream, char mode) {
    if (stream == 0) return 0;
    for (int r = 0; r < 4; ++r) {
        FILEIO_read_start(stream, mode);
        for (int j = 0; j < 4; ++j)
            m_[r][j] = FILEIO_read_double(stream, mode);
        FILEIO_read_end(stream, mode);
    }
    FILEIO_read_start(stream, mode);
    short t = FILEIO_read_short(stream, mode);
    // Sign extension of a negative short leaves bit 15 set, so the test holds for the values Write
    // produces.
    bool hasAxes = (t & 0x8000) != 0;
    type_ = static_cast<short>(t & 0x7FFF);
    scale_ = FILEIO_read_double(stream, mode);
    angle_ = FILEIO_read_double(stream, mode);
    FILEIO_read_end(stream, mode);
    // Records written before the axes and origin were stored leave them as they are.
    if (hasAxes) {
        xAxis_.Read(stream, mode, "XAxis");
        yAxis_.Read(stream, mode, "YAxis");
        origin_.Read(stream, mode, "Origin");
    }
    return 1;
}

short Matrix4::Read(long stream, char mode, char const* tag) {
    if (stream == 0) return 0;
    FILEIO_read_start(stream, mode);
    Read(stream, mode);
    FILEIO_read_end(stream, mode);
    return 1;
}
