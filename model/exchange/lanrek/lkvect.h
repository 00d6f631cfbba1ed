#pragma once
// Small vector and matrix helpers of the legacy record converters. Reals are doubles; an n x n
// matrix is n * n values, row by row.

#include "foundation/basics/qm_assert.h"

#include <cstdint>

// out[i] = the i-th value.
template <class... T> void vectSet(int n, double* out, T... values) {
    QM_ASSERT(n == static_cast<int>(sizeof...(T)));
    const double v[] = {static_cast<double>(values)..., 0.0};
    for (int i = 0; i < n; ++i)
        out[i] = v[i];
}
template <class... T> void vectISet(int n, int32_t* out, T... values) {
    QM_ASSERT(n == static_cast<int>(sizeof...(T)));
    const int32_t v[] = {static_cast<int32_t>(values)..., 0};
    for (int i = 0; i < n; ++i)
        out[i] = v[i];
}

// out = a x b; out may be a or b.
void vectCross(const double* a, const double* b, double* out);
// dst = src scaled to the length; a zero vector is copied unchanged and the result is null.
double* vectNorm(int n, const double* src, double* dst, double length);
// out = the point p through the 4 x 4 matrix m (rows): out[i] = m[i][0] x + m[i][1] y +
// m[i][2] z + m[i][3]; out may be p. Only n = 3 is meaningful.
void vectXform(int n, const double* p, const double* m, double* out);
// out = b . a; out may be a or b.
void xformMult(int n, const double* a, const double* b, double* out);
// dst = the transpose of src; dst may be src.
void xformTranspose(int n, const double* src, double* dst);
// x rounded down (mode < 0), to nearest with halves up (0) or up (> 0), clamped to 32 bits.
int32_t fRound(int mode, double x);
