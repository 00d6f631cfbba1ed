/*
 * Implements a vector of three floats with length operations, comparison and stream input and
 * output. Vectors shorter than MATHU_ZERO_GUARD are handled apart wherever a length is divided by.
 * The multiplying operators set the length instead of multiplying it. The tagged Write and Read
 * wrap the plain ones in a named block, and a record must be read in the form, mode and order in
 * which it was written.
 */
#include "foundation/geometry/dpt3d.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/pt3d.h"

#include <cmath>

namespace {

constexpr float kFloatPointTol = 1e-4f;

bool Within(float a, float b) {
    return std::fabs(a - b) < kFloatPointTol;
}

} // namespace

DPt3D::DPt3D(Pt3D const& p)
    : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)), z(static_cast<float>(p.z)) {}

DPt3D::DPt3D(float const* p) {
    QM_ASSERT(p != nullptr);
    x = p[0];
    y = p[1];
    z = p[2];
}

DPt3D& DPt3D::operator=(float const* p) {
    QM_ASSERT(p != nullptr);
    x = p[0];
    y = p[1];
    z = p[2];
    return *this;
}

float DPt3D::length() const {
    return static_cast<float>(MATHU_sqrt(x * x + y * y + z * z));
}

// Returns 1 on success; a near-zero vector becomes all zeros and gives 0. normal() drops this
// result, so its callers see only the zero vector.
short DPt3D::normalize() {
    float s = x * x + y * y + z * z;
    if (static_cast<double>(s) < MATHU_ZERO_GUARD) {
        x = y = z = 0.0f;
        return 0;
    }
    float len = static_cast<float>(MATHU_sqrt(s));
    if (static_cast<double>(len) < MATHU_ZERO_GUARD) {
        x = y = z = 0.0f;
        return 0;
    }
    x /= len;
    y /= len;
    z /= len;
    return 1;
}

DPt3D DPt3D::normal() const {
    DPt3D copy(*this);
    copy.normalize();
    return copy;
}

DPt3D& DPt3D::negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

// Changes this vector to length s and returns a copy of it. Without a usable direction the result
// is (0, 0, 1), whatever s is.
DPt3D DPt3D::scale(float s) {
    float len = static_cast<float>(MATHU_sqrt(x * x + y * y + z * z));
    if (static_cast<double>(len) < MATHU_ZERO_GUARD) {
        x = 0.0f;
        y = 0.0f;
        z = 1.0f;
    } else {
        x = s * x / len;
        y = s * y / len;
        z = s * z / len;
    }
    return *this;
}

// The old length is divided out: (3, 0, 4) *= 10 gives (6, 0, 8), not (30, 0, 40). A near-zero
// vector stays as it is.
DPt3D& DPt3D::operator*=(float s) {
    float len = static_cast<float>(MATHU_sqrt(x * x + y * y + z * z));
    if (static_cast<double>(len) < MATHU_ZERO_GUARD) return *this;
    float k = s / len;
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

DPt3D operator*(DPt3D const& v, float s) {
    DPt3D r(v);
    r *= s;
    return r;
}

// Each component may differ by less than 1e-4, so equality is not transitive: a can equal b and b
// equal c while a and c differ.
short operator==(DPt3D const& a, DPt3D const& b) {
    return Within(a.x, b.x) && Within(a.y, b.y) && Within(a.z, b.z);
}

short operator!=(DPt3D const& a, DPt3D const& b) {
    return !(a == b);
}

short DPt3D::Write(long stream, char mode) const {
    if (stream == 0) return 0;
    FILEIO_write_float(stream, mode, x);
    FILEIO_write_float(stream, mode, y);
    FILEIO_write_float(stream, mode, z);
    return 1;
}

short DPt3D::Write(long stream, char mode, char const* tag) const {
    if (stream == 0) return 0;
    FILEIO_write_start(stream, mode, tag);
    Write(stream, mode);
    FILEIO_write_end(stream, mode);
    return 1;
}

short DPt3D::Read(long stream, char mode) {
    if (stream == 0) return 0;
    x = FILEIO_read_float(stream, mode);
    y = FILEIO_read_float(stream, mode);
    z = FILEIO_read_float(stream, mode);
    return 1;
}

short DPt3D::Read(long stream, char mode, char const* tag) {
    if (stream == 0) return 0;
    FILEIO_read_start(stream, mode);
    Read(stream, mode);
    FILEIO_read_end(stream, mode);
    return 1;
}
