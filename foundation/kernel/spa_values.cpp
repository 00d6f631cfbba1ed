/*
 * Implements the arithmetic behind the modeler's points, vectors, intervals and boxes, one
 * component at a time in double precision. The binary operators return new values, while the
 * compound assignments change the left operand and return it so that calls can be chained. Unit
 * vectors are scaled to length in one constructor, which normalise also goes through. A box is
 * known to be empty by its flag and not by its corners, so the range, containment and growth code
 * tests that flag before it reads them.
 */
#include "foundation/kernel/spa_values.h"

#include <algorithm>
#include <cmath>

SPAposition& SPAposition::operator+=(const SPAvector& v) {
    c_[0] += v.x();
    c_[1] += v.y();
    c_[2] += v.z();
    return *this;
}

SPAposition& SPAposition::operator-=(const SPAvector& v) {
    c_[0] -= v.x();
    c_[1] -= v.y();
    c_[2] -= v.z();
    return *this;
}

double SPAvector::len() const {
    return std::sqrt(len_sq());
}

SPAvector& SPAvector::operator+=(const SPAvector& v) {
    for (int i = 0; i < 3; ++i)
        c_[i] += v.c_[i];
    return *this;
}

SPAvector& SPAvector::operator-=(const SPAvector& v) {
    for (int i = 0; i < 3; ++i)
        c_[i] -= v.c_[i];
    return *this;
}

SPAvector& SPAvector::operator*=(double s) {
    for (double& c : c_)
        c *= s;
    return *this;
}

SPAvector& SPAvector::operator/=(double s) {
    for (double& c : c_)
        c /= s;
    return *this;
}

SPAunit_vector::SPAunit_vector(double x, double y, double z) : c_{x, y, z} {
    const double l = std::sqrt(x * x + y * y + z * z);
    // Without this test a zero vector would give 0/0 and fill the components with NaN. Otherwise
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (l > 0.0) {
        for (double& c : c_)
            c /= l;
    }
}

SPAinterval operator-(const SPAinterval& i) {
    // An empty interval comes back with its bounds unchanged. For the others the ends swap as they
    // change sign, so [2, 5] becomes [-5, -2] and start stays below end.
    if (i.empty()) return i;
    return SPAinterval(-i.end_pt(), -i.start_pt());
}

// The corners are sorted axis by axis, so (3, 0, 1) and (1, 2, 1) give low (1, 0, 1) and high (3,
// 2, 1). Equal coordinates make a flat box, which still counts as non-empty.
SPAbox::SPAbox(const SPAposition& a, const SPAposition& b)
    : lo_(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())),
      hi_(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())), empty_(false) {}

SPAposition SPAbox::mid() const {
    return SPAposition(0.5 * (lo_.x() + hi_.x()), 0.5 * (lo_.y() + hi_.y()),
                       0.5 * (lo_.z() + hi_.z()));
}

SPAinterval SPAbox::x_range() const {
    // The corners of a default box both lie at the origin, so without the flag test an empty box
    // would report the range [0, 0].
    return empty_ ? SPAinterval() : SPAinterval(lo_.x(), hi_.x());
}
SPAinterval SPAbox::y_range() const {
    return empty_ ? SPAinterval() : SPAinterval(lo_.y(), hi_.y());
}
SPAinterval SPAbox::z_range() const {
    return empty_ ? SPAinterval() : SPAinterval(lo_.z(), hi_.z());
}

bool SPAbox::contains(const SPAposition& p) const {
    if (empty_) return false;
    for (int i = 0; i < 3; ++i) {
        // The bounds are closed: a point exactly on a face, edge or corner is inside, and no
        // tolerance is applied.
        if (p.coordinate(i) < lo_.coordinate(i) || p.coordinate(i) > hi_.coordinate(i))
            return false;
    }
    return true;
}

SPAbox& SPAbox::operator|=(const SPAposition& p) {
    if (empty_) {
        // The first point replaces both corners; taking min and max with the default corners would
        // wrongly pull the origin into the box.
        lo_ = hi_ = p;
        empty_ = false;
        return *this;
    }
    for (int i = 0; i < 3; ++i) {
        lo_.set_coordinate(i, std::min(lo_.coordinate(i), p.coordinate(i)));
        hi_.set_coordinate(i, std::max(hi_.coordinate(i), p.coordinate(i)));
    }
    return *this;
}

SPAbox& SPAbox::operator|=(const SPAbox& b) {
    // Adding the two extreme corners is enough to cover an axis-aligned box. An empty operand is
    // skipped because its corners are not points of anything.
    if (!b.empty_) {
        *this |= b.lo_;
        *this |= b.hi_;
    }
    return *this;
}

SPAbox operator|(const SPAbox& a, const SPAbox& b) {
    SPAbox r = a;
    r |= b;
    return r;
}

SPAposition operator+(const SPAposition& p, const SPAvector& v) {
    return SPAposition(p.x() + v.x(), p.y() + v.y(), p.z() + v.z());
}
SPAposition operator+(const SPAvector& v, const SPAposition& p) {
    return p + v;
}
SPAposition operator-(const SPAposition& p, const SPAvector& v) {
    return SPAposition(p.x() - v.x(), p.y() - v.y(), p.z() - v.z());
}
SPAvector operator-(const SPAposition& a, const SPAposition& b) {
    return SPAvector(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}
SPAvector operator+(const SPAvector& a, const SPAvector& b) {
    return SPAvector(a.x() + b.x(), a.y() + b.y(), a.z() + b.z());
}
SPAvector operator-(const SPAvector& a, const SPAvector& b) {
    return SPAvector(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}
SPAvector operator-(const SPAvector& v) {
    return SPAvector(-v.x(), -v.y(), -v.z());
}
SPAvector operator*(double s, const SPAvector& v) {
    return SPAvector(s * v.x(), s * v.y(), s * v.z());
}
SPAvector operator*(const SPAvector& v, double s) {
    return s * v;
}
SPAvector operator/(const SPAvector& v, double s) {
    return SPAvector(v.x() / s, v.y() / s, v.z() / s);
}
double operator%(const SPAvector& a, const SPAvector& b) {
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}
SPAvector operator*(const SPAvector& a, const SPAvector& b) {
    // Operand order sets the sign: (1, 0, 0) * (0, 1, 0) is (0, 0, 1), and swapping the two gives
    // (0, 0, -1).
    return SPAvector(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
                     a.x() * b.y() - a.y() * b.x());
}

SPAunit_vector normalise(const SPAvector& v) {
    return SPAunit_vector(v);
}

double distance_to_point(const SPAposition& a, const SPAposition& b) {
    return (a - b).len();
}
