// The vector and matrix helpers of the record converters.

#include "model/exchange/lanrek/lkvect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LkVect, SetCrossAndNorm) {
    double v[3];
    vectSet(3, v, 1, 2.5, -3);
    EXPECT_EQ(v[1], 2.5);
    int32_t i[2];
    vectISet(2, i, 4, -7);
    EXPECT_EQ(i[1], -7);

    double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    // The result is written over the first operand, so the function must not read a component it
    // has already replaced.
    vectCross(a, b, a);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[2], 1);

    double n[3];
    const double s[3] = {3, 0, 4};
    // Scales to the wanted length and returns the output: 3, 0, 4 has length 5, so length 10
    // doubles it to 6, 0, 8.
    EXPECT_EQ(vectNorm(3, s, n, 10), n);
    EXPECT_DOUBLE_EQ(n[0], 6);
    EXPECT_DOUBLE_EQ(n[2], 8);
    const double zero[3] = {0, 0, 0};
    double z[3] = {9, 9, 9};
    // A zero vector has no direction: the result is null and the output is set to zero instead of
    // keeping its 9s.
    EXPECT_EQ(vectNorm(3, zero, z, 1), nullptr);
    EXPECT_EQ(z[0], 0);
}

TEST(LkVect, TransformsInPlace) {
    // Rows: a translation by (1, 2, 3) with the x axis doubled.
    const double m[16] = {2, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    double p[3] = {1, 1, 1};
    // The translation is in the fourth column, so x becomes 2 * 1 + 1 = 3.
    vectXform(3, p, m, p);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[2], 4);

    const double a[4] = {1, 2, 3, 4};
    double b[4] = {0, 1, 1, 0};
    xformMult(2, a, b, b); // b . a
    // Multiplying by the swap matrix from the left exchanges the rows. The other order would
    // exchange the columns and give 2, 1, 4, 3.
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 4);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 2);
    double t[4] = {1, 2, 3, 4};
    xformTranspose(2, t, t);
    EXPECT_EQ(t[1], 3);
    EXPECT_EQ(t[2], 2);
}

TEST(LkVect, RoundingModesAndClamps) {
    // Mode -1 rounds down, 1 rounds up, and 0 rounds to the nearest with halves going up, so -2.5
    // gives -2. Values outside the int32 range are clamped, and a NaN gives 0.
    EXPECT_EQ(fRound(-1, 2.7), 2);
    EXPECT_EQ(fRound(-1, -2.2), -3);
    EXPECT_EQ(fRound(0, 2.5), 3);
    EXPECT_EQ(fRound(0, -2.5), -2);
    EXPECT_EQ(fRound(1, 2.1), 3);
    EXPECT_EQ(fRound(0, 1e20), INT32_MAX);
    EXPECT_EQ(fRound(0, -1e20), INT32_MIN);
    EXPECT_EQ(fRound(0, std::numeric_limits<double>::quiet_NaN()), 0);
}
