/*
 * Wraps the standard math functions with tolerances and guards, so that rounding noise near zero
 * or just past a domain limit gives a steady result. It also takes sines and cosines of angles in
 * turns and solves three linear equations. The functions keep no state.
 */
#include "foundation/geometry/mathu.h"

#include <cmath>

// The comparisons are written so that a NaN difference is never "changed" and a NaN value
// always "is zero": only a difference known to reach the tolerance counts.

short MATHU_ValChanged(double a, double b) {
    return std::fabs(a - b) >= MATHU_DOUBLE_TOL;
}

short MATHU_ValChanged(float a, float b) {
    return std::fabs(a - b) >= MATHU_FLOAT_TOL;
}

short MATHU_AngleChanged(double a, double b) {
    // The plain difference is compared, with no wrap-around: angles a full turn apart count as
    // changed.
    return std::fabs(a - b) >= MATHU_ANGLE_TOL;
}

short MATHU_AngleChanged(float a, float b) {
    return std::fabs(a - b) >= static_cast<float>(MATHU_ANGLE_TOL);
}

short MATHU_ValIsZero(double x) {
    return !(std::fabs(x) >= MATHU_DOUBLE_TOL);
}

short MATHU_ValIsZero(float x) {
    return !(std::fabs(x) >= MATHU_FLOAT_TOL);
}

short MATHU_AngleIsZero(double x) {
    return !(std::fabs(x) >= MATHU_ANGLE_TOL);
}

short MATHU_AngleIsZero(float x) {
    return !(std::fabs(x) >= static_cast<float>(MATHU_ANGLE_TOL));
}

short MATHU_ScalarChanged(double a, double b, double tol) {
    return std::fabs(a - b) >= tol;
}

short MATHU_ScalarChanged(float a, float b, float tol) {
    return std::fabs(a - b) >= tol;
}

double MATHU_sqrt(double x) {
    // Negative input gives 0 too, so a difference that rounding pushed below zero does not become
    // NaN.
    return x < MATHU_ZERO_GUARD ? 0.0 : std::sqrt(x);
}

double MATHU_sin(double a) {
    return std::fabs(a) < MATHU_ZERO_GUARD ? 0.0 : std::sin(a);
}

double MATHU_cos(double a) {
    return std::fabs(a) < MATHU_ZERO_GUARD ? 1.0 : std::cos(a);
}

double MATHU_tan(double a) {
    return std::fabs(a) < MATHU_ZERO_GUARD ? 0.0 : std::tan(a);
}

double MATHU_asin(double x) {
    // Clamping lets a ratio such as 1.0000000001 give a quarter turn instead of NaN.
    if (x > 1.0) return std::asin(1.0);
    if (x < -1.0) return std::asin(-1.0);
    if (std::fabs(x) < MATHU_ZERO_GUARD) return 0.0;
    return std::asin(x);
}

double MATHU_acos(double x) {
    if (x > 1.0) return std::acos(1.0);
    if (x < -1.0) return std::acos(-1.0);
    if (std::fabs(x) < MATHU_ZERO_GUARD) return std::acos(0.0);
    return std::acos(x);
}

double MATHU_atan(double x) {
    return std::atan(x);
}

double MATHU_atan2(double y, double x) {
    // A tiny y is pushed off zero with its sign, so (0, -1) gives pi and never -pi, and a tiny
    // x is taken as zero.
    if (y >= 0.0 && y < MATHU_ZERO_GUARD)
        y = MATHU_ZERO_GUARD;
    else if (y < 0.0 && y > -MATHU_ZERO_GUARD)
        y = -MATHU_ZERO_GUARD;
    // As y has already been moved off zero, (0, 0) gives pi/2 here, where std::atan2 gives 0.
    if (std::fabs(x) < MATHU_ZERO_GUARD) x = 0.0;
    return std::atan2(y, x);
}

double MATHU_log(double x) {
    return x < MATHU_ZERO_GUARD ? MATHU_ZERO_GUARD : std::log(x);
}

double MATHU_pow(double b, double e) {
    if (std::fabs(b) < MATHU_ZERO_GUARD) b = 0.0;
    if (std::fabs(e) < MATHU_ZERO_GUARD) e = 0.0;
    // std::pow would return 1 for this pair. A zero base with a negative exponent still goes
    // through to std::pow.
    if (b == 0.0 && e == 0.0) return 0.0;
    return std::pow(b, e);
}

double MATHU_floor(double x) {
    return std::floor(x);
}

double MATHU_ceiling(double x) {
    return std::ceil(x);
}

double MATHU_trunc(double x, double* frac) {
    double whole = 0.0;
    // Both parts take the sign of x: -2.75 splits into -2 and -0.75.
    double f = std::modf(x, &whole);
    if (frac) *frac = f;
    return whole;
}

double MATHU_round(double x) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5);
}

void MATHU_CosSin(double turns, double* c, double* s) {
    double whole = 0.0;
    double f = std::modf(turns, &whole);
    // Brings negative turns into the positive range: -0.25 becomes 0.75, which is quadrant 3 with
    // remainder 0 and gives cosine 0 and sine -1.
    if (f < 0.0) f += 1.0;

    int q = 0;
    // Taking out whole quarters first makes quarter turns exact, because only the remainder is
    // multiplied by the rounded 2 pi.
    if (f >= 0.5) {
        if (f >= 0.75) {
            q = 3;
            f -= 0.75;
        } else {
            q = 2;
            f -= 0.5;
        }
    } else if (f >= 0.25) {
        q = 1;
        f -= 0.25;
    }

    double a = f * 6.283185307179586;
    double u = std::cos(a);
    double v = std::sin(a);
    double cc = u, ss = v;
    // Each quarter turn maps (cos, sin) to (-sin, cos); q says how many to apply.
    switch (q) {
    case 1:
        cc = -v;
        ss = u;
        break;
    case 2:
        cc = -u;
        ss = -v;
        break;
    case 3:
        cc = v;
        ss = -u;
        break;
    default:
        break;
    }
    if (c) *c = cc;
    if (s) *s = ss;
}

double MATHU_Determinant(double* a, double* b, double* c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

short MATHU_LinSysEqu3(double* a, double* b, double* c, double* d, double* x) {
    // Cramer's rule over the columns a, b, c: the determinant of rows (a, b, c) equals that of
    // its transpose, so replacing a row by d replaces the matching unknown's column.
    const double tol = 1e-11;
    double D = MATHU_Determinant(a, b, c);
    double Dx = MATHU_Determinant(d, b, c);
    double Dy = MATHU_Determinant(a, d, c);
    double Dz = MATHU_Determinant(a, b, d);
    // With D near zero x is not written. The result is -1 when the other three determinants vanish
    // too, else 0; since -1 is non-zero, a plain truth test does not tell it from success.
    if (std::fabs(D) < tol) {
        if (std::fabs(Dx) < tol && std::fabs(Dy) < tol && std::fabs(Dz) < tol) return -1;
        return 0;
    }
    // The system is a x[0] + b x[1] + c x[2] + d = 0, hence the minus signs. With a = (2, 0, 0),
    // unit b and c along Y and Z, and d = (-4, 0, 0): D = 2, Dx = -4, x[0] = 2.
    x[0] = -Dx / D;
    x[1] = -Dy / D;
    x[2] = -Dz / D;
    return 1;
}
