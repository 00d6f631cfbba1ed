// Vector and matrix helpers of the legacy record converters.

#include "model/exchange/lanrek/lkvect.h"

#include <cmath>
#include <vector>

// Does vector and matrix arithmetic on plain arrays of doubles, and gathers results that mix
// several inputs in local storage before storing them, so that an output array may also be an
// input.
void vectCross(const double* a, const double* b, double* out) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

double* vectNorm(int n, const double* src, double* dst, double length) {
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += src[i] * src[i];
    if (sum == 0.0) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i];
        return nullptr;
    }
    const double f = length / std::sqrt(sum);
    for (int i = 0; i < n; ++i)
        dst[i] = src[i] * f;
    return dst;
}

void vectXform(int n, const double* p, const double* m, double* out) {
    QM_ASSERT(n == 3);
    double r[3];
    // m[4 * i + 3] is the translation. The last row of m is not used, so no division by a fourth
    // coordinate takes place.
    for (int i = 0; i < 3; ++i)
        r[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    for (int i = 0; i < 3; ++i)
        out[i] = r[i];
}

void xformMult(int n, const double* a, const double* b, double* out) {
    std::vector<double> r(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0;
            // Row of b times column of a: applied to a column vector, the product has the effect
            // of a first and then b.
            for (int k = 0; k < n; ++k)
                s += b[i * n + k] * a[k * n + j];
            r[static_cast<std::size_t>(i * n + j)] = s;
        }
    for (int i = 0; i < n * n; ++i)
        out[i] = r[static_cast<std::size_t>(i)];
}

void xformTranspose(int n, const double* src, double* dst) {
    std::vector<double> r(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r[static_cast<std::size_t>(j * n + i)] = src[i * n + j];
    for (int i = 0; i < n * n; ++i)
        dst[i] = r[static_cast<std::size_t>(i)];
}

int32_t fRound(int mode, double x) {
    // Halves go up below zero too: 2.5 gives 3 and -2.5 gives -2.
    double v = mode < 0 ? std::floor(x) : mode == 0 ? std::floor(x + 0.5) : std::ceil(x);
    // NaN must leave here, because it fails both range tests below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}
