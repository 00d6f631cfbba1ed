#include "foundation/kernel/spa_transf.h"

#include <cmath>

namespace {

constexpr double kExact = 1e-12;

double det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void set_identity(double m[3][3]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
    }
}

// p * m for a row vector p.
SPAvector row_times(const SPAvector& p, const double m[3][3]) {
    double out[3];
    for (int c = 0; c < 3; ++c) {
        out[c] = p.x() * m[0][c] + p.y() * m[1][c] + p.z() * m[2][c];
    }
    return SPAvector(out[0], out[1], out[2]);
}

} // namespace

SPAtransf::SPAtransf() {
    set_identity(m_);
}

void SPAtransf::update_flags() {
    bool id = std::fabs(s_ - 1.0) <= kExact && t_.len() <= kExact;
    for (int r = 0; r < 3 && id; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(m_[r][c] - (r == c ? 1.0 : 0.0)) > kExact) {
                id = false;
                break;
            }
        }
    }
    identity_ = id;
    reflect_ = det3(m_) * s_ < 0.0;
    if (id) rotate_ = shear_ = false;
}

bool SPAtransf::singular() const {
    double scale_m = 0.0;
    for (const auto& row : m_) {
        for (double v : row)
            scale_m = std::fmax(scale_m, std::fabs(v));
    }
    const double d = det3(m_);
    return s_ == 0.0 || !std::isfinite(d) || std::fabs(d) <= 1e-15 * scale_m * scale_m * scale_m;
}

SPAtransf SPAtransf::inverse() const {
    if (singular()) return SPAtransf();
    SPAtransf r;
    const double d = det3(m_);
    r.m_[0][0] = (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) / d;
    r.m_[0][1] = (m_[0][2] * m_[2][1] - m_[0][1] * m_[2][2]) / d;
    r.m_[0][2] = (m_[0][1] * m_[1][2] - m_[0][2] * m_[1][1]) / d;
    r.m_[1][0] = (m_[1][2] * m_[2][0] - m_[1][0] * m_[2][2]) / d;
    r.m_[1][1] = (m_[0][0] * m_[2][2] - m_[0][2] * m_[2][0]) / d;
    r.m_[1][2] = (m_[0][2] * m_[1][0] - m_[0][0] * m_[1][2]) / d;
    r.m_[2][0] = (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]) / d;
    r.m_[2][1] = (m_[0][1] * m_[2][0] - m_[0][0] * m_[2][1]) / d;
    r.m_[2][2] = (m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]) / d;
    r.s_ = 1.0 / s_;
    // p = (q - t) * m^-1 / s
    r.t_ = -(row_times(t_, r.m_) * r.s_);
    r.rotate_ = rotate_;
    r.shear_ = shear_;
    r.update_flags();
    return r;
}

SPAtransf operator*(const SPAtransf& a, const SPAtransf& b) {
    // p * a * b = ((p * ma * sa + ta) * mb * sb + tb)
    SPAtransf r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m_[i][j] =
                a.m_[i][0] * b.m_[0][j] + a.m_[i][1] * b.m_[1][j] + a.m_[i][2] * b.m_[2][j];
        }
    }
    r.s_ = a.s_ * b.s_;
    r.t_ = row_times(a.t_, b.m_) * b.s_ + b.t_;
    r.rotate_ = a.rotate_ || b.rotate_;
    r.shear_ = a.shear_ || b.shear_;
    r.update_flags();
    return r;
}

SPAtransf restore_transf(const double affine[3][3], const SPAvector& translation, double scaling,
                         bool rotate, bool /*reflect: follows the matrix*/, bool shear) {
    SPAtransf r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m_[i][j] = affine[i][j];
    }
    r.t_ = translation;
    r.s_ = scaling;
    r.rotate_ = rotate;
    r.shear_ = shear;
    r.update_flags();
    return r;
}

SPAposition operator*(const SPAposition& p, const SPAtransf& t) {
    const SPAvector v = SPAvector(p.x(), p.y(), p.z()) * t;
    const SPAvector& tr = t.translation();
    return SPAposition(v.x() + tr.x(), v.y() + tr.y(), v.z() + tr.z());
}

SPAvector operator*(const SPAvector& v, const SPAtransf& t) {
    double out[3];
    for (int c = 0; c < 3; ++c) {
        out[c] = (v.x() * t.affine(0, c) + v.y() * t.affine(1, c) + v.z() * t.affine(2, c)) *
                 t.scaling();
    }
    return SPAvector(out[0], out[1], out[2]);
}

SPAunit_vector operator*(const SPAunit_vector& v, const SPAtransf& t) {
    return normalise(static_cast<SPAvector>(v) * t);
}

SPAtransf translate_transf(const SPAvector& v) {
    const double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return restore_transf(m, v, 1.0, false, false, false);
}

SPAtransf rotate_transf(double angle, const SPAvector& axis) {
    const SPAunit_vector k = normalise(axis);
    const double c = std::cos(angle), s = std::sin(angle), C = 1.0 - c;
    const double x = k.x(), y = k.y(), z = k.z();
    // Rodrigues' matrix R for column vectors; row vectors use its transpose.
    const double R[3][3] = {{c + x * x * C, x * y * C - z * s, x * z * C + y * s},
                            {y * x * C + z * s, c + y * y * C, y * z * C - x * s},
                            {z * x * C - y * s, z * y * C + x * s, c + z * z * C}};
    double m[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = R[j][i];
    }
    return restore_transf(m, SPAvector(), 1.0, true, false, false);
}

SPAtransf scale_transf(double s) {
    const double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return restore_transf(m, SPAvector(), s, false, false, false);
}

SPAtransf scale_transf(double sx, double sy, double sz) {
    if (sx == sy && sy == sz) return scale_transf(sx);
    const double m[3][3] = {{sx, 0, 0}, {0, sy, 0}, {0, 0, sz}};
    return restore_transf(m, SPAvector(), 1.0, false, false, true);
}

SPAtransf reflect_transf(const SPAvector& normal) {
    const SPAunit_vector n = normalise(normal);
    double m[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n.component(i) * n.component(j);
        }
    }
    return restore_transf(m, SPAvector(), 1.0, false, true, false);
}

SPAtransf coordinate_transf(const SPAposition& origin, const SPAunit_vector& x_axis,
                            const SPAunit_vector& y_axis) {
    const SPAvector x = x_axis;
    const SPAunit_vector z = normalise(x * static_cast<SPAvector>(y_axis));
    const SPAunit_vector y = normalise(static_cast<SPAvector>(z) * x);
    const double m[3][3] = {{x.x(), x.y(), x.z()}, {y.x(), y.y(), y.z()}, {z.x(), z.y(), z.z()}};
    return restore_transf(m, SPAvector(origin.x(), origin.y(), origin.z()), 1.0, true, false,
                          false);
}
