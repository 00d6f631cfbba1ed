/*
 * Implements the parts of the point type that need a guard, a tolerance or the file stream. Length
 * changes go through MATHU_sqrt and test for a near-zero length before dividing. Comparisons share
 * one strict helper with two tolerances, and the tagged file records wrap the untagged ones.
 */
#include "foundation/geometry/pt3d.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mathu.h"

#include <cmath>

namespace {

constexpr double kPointTol = 1e-6;
// Near 100, neighbouring floats are about 7.6e-6 apart, so a coordinate that passed through float
// can miss the 1e-6 test.
constexpr double kMixedTol = 1e-4;

// Strict comparisons: a NaN difference is never within the tolerance.
bool Within(double a, double b, double tol) {
    return std::fabs(a - b) < tol;
}

} // namespace

// p must address three values; the assertion covers null alone.
Pt3D::Pt3D(double const* p) {
    QM_ASSERT(p != nullptr);
    x = p[0];
    y = p[1];
    z = p[2];
}

Pt3D::Pt3D(float const* p) {
    QM_ASSERT(p != nullptr);
    x = p[0];
    y = p[1];
    z = p[2];
}

Pt3D& Pt3D::operator=(double const* p) {
    QM_ASSERT(p != nullptr);
    x = p[0];
    y = p[1];
    z = p[2];
    return *this;
}

double Pt3D::length() const {
    return MATHU_sqrt(x * x + y * y + z * z);
}

short Pt3D::normalize() {
    double s = x * x + y * y + z * z;
    // s is a squared length, so vectors shorter than 1e-7 count as zero.
    if (s < MATHU_ZERO_GUARD) {
        x = y = z = 0.0;
        return 0;
    }
    double len = MATHU_sqrt(s);
    if (len < MATHU_ZERO_GUARD) {
        x = y = z = 0.0;
        return 0;
    }
    x /= len;
    y /= len;
    z /= len;
    return 1;
}

Pt3D Pt3D::normal() const {
    Pt3D copy(*this);
    copy.normalize();
    return copy;
}

Pt3D& Pt3D::negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

Pt3D Pt3D::scale(double s) {
    double len = MATHU_sqrt(x * x + y * y + z * z);
    if (len < MATHU_ZERO_GUARD) {
        x = 0.0;
        y = 0.0;
        z = 1.0;
    } else {
        // len was taken before x changed, so the three components share one divisor. (3, 4, 0)
        // with s = 10 has len 5 and becomes (6, 8, 0); a negative s reverses the direction.
        x = s * x / len;
        y = s * y / len;
        z = s * z / len;
    }
    return *this;
}

Pt3D& Pt3D::operator*=(double s) {
    double len = MATHU_sqrt(x * x + y * y + z * z);
    if (len < MATHU_ZERO_GUARD) return *this;
    double k = s / len;
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

Pt3D operator*(Pt3D const& v, double s) {
    Pt3D r(v);
    r *= s;
    return r;
}

Pt3D operator*(double s, Pt3D const& v) {
    return v * s;
}

// Not transitive: x values 0, 6e-7 and 1.2e-6 match their neighbours, but the first and last
// differ.
short operator==(Pt3D const& a, Pt3D const& b) {
    return Within(a.x, b.x, kPointTol) && Within(a.y, b.y, kPointTol) &&
           Within(a.z, b.z, kPointTol);
}

short operator!=(Pt3D const& a, Pt3D const& b) {
    return !(a == b);
}

short operator==(Pt3D const& a, DPt3D const& b) {
    return Within(a.x, b.x, kMixedTol) && Within(a.y, b.y, kMixedTol) &&
           Within(a.z, b.z, kMixedTol);
}

// Swapping the operands reaches the overload above, and with it the 1e-4 tolerance.
short operator==(DPt3D const& a, Pt3D const& b) {
    return b == a;
}

short operator!=(Pt3D const& a, DPt3D const& b) {
    return !(a == b);
}

short operator!=(DPt3D const& a, Pt3D const& b) {
    return !(b == a);
}

short Pt3D::Write(long stream, char mode) const {
    if (stream == 0) return 0;
    FILEIO_write_double(stream, mode, x);
    FILEIO_write_double(stream, mode, y);
    FILEIO_write_double(stream, mode, z);
    return 1;
}

short Pt3D::Write(long stream, char mode, char const* tag) const {
    if (stream == 0) return 0;
    FILEIO_write_start(stream, mode, tag);
    Write(stream, mode);
    FILEIO_write_end(stream, mode);
    return 1;
}

// Must take x, y, z in the order Write puts them out.
short Pt3D::Read(long stream, char mode) {
    if (stream == 0) return 0;
    x = FILEIO_read_double(stream, mode);
    y = FILEIO_read_double(stream, mode);
    z = FILEIO_read_double(stream, mode);
    return 1;
}

short Pt3D::Read(long stream, char mode, char const* tag) {
    if (stream == 0) return 0;
    FILEIO_read_start(stream, mode);
    Read(stream, mode);
    FILEIO_read_end(stream, mode);
    return 1;
}
