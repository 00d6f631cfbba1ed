/*
 * Pt3D holds three doubles and DPt3D three floats, and these tests fix the contract of both.
 * Multiplying a point by a number sets its length instead of scaling its components, and vectors
 * of about 1e-8 count as zero. Equality is tolerant, with a wider margin as soon as a float point
 * takes part. Layout is checked at compile time, because arrays of numbers are read directly as
 * points.
 */
#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// EXPECT_DOUBLE_EQ allows four units in the last place, so an expected 0 leaves practically no
// room.
void ExpectExact(Pt3D const& got, double x, double y, double z, const char* what = "") {
    EXPECT_DOUBLE_EQ(got.x, x) << what;
    EXPECT_DOUBLE_EQ(got.y, y) << what;
    EXPECT_DOUBLE_EQ(got.z, z) << what;
}

TEST(Pt3DLayout, PlainPackedValues) {
    // Without padding, pts[1] in the cast below starts at coords[3] and reads 4, 5, 6. An added
    // member or a virtual function would break this.
    static_assert(sizeof(Pt3D) == 3 * sizeof(double));
    static_assert(sizeof(DPt3D) == 3 * sizeof(float));
    static_assert(std::is_trivially_copyable_v<Pt3D>);
    static_assert(std::is_trivially_copyable_v<DPt3D>);
    // As a result, a DPt3D declared without an initializer holds indeterminate values until it is
    // assigned.
    static_assert(std::is_trivially_default_constructible_v<DPt3D>);

    double coords[6] = {1, 2, 3, 4, 5, 6};
    const Pt3D* pts = reinterpret_cast<const Pt3D*>(coords);
    ExpectExact(pts[1], 4, 5, 6);
}

TEST(Pt3DConstruction, FromArraysAndConversions) {
    ExpectExact(Pt3D(), 0, 0, 0);
    double d[3] = {1.5, -2, 3};
    ExpectExact(Pt3D(d), 1.5, -2, 3);
    float f[3] = {0.5f, 1, 2};
    ExpectExact(Pt3D(f), 0.5, 1, 2);
    Pt3D p;
    p = d;
    ExpectExact(p, 1.5, -2, 3);

    // Narrowing rounds 0.1 to the nearest float, and widening does not bring the lost digits back.
    // 1e10 survives the round trip because a float can hold it exactly.
    DPt3D narrow(Pt3D(0.1, 1e10, -3));
    EXPECT_EQ(narrow.x, 0.1f);
    EXPECT_EQ(narrow.y, 1e10f);
    EXPECT_EQ(narrow.z, -3.0f);
    ExpectExact(Pt3D(narrow), static_cast<double>(0.1f), 1e10, -3);

    DPt3D q(f);
    EXPECT_EQ(q.x, 0.5f);
    DPt3D r;
    r = f;
    EXPECT_EQ(r.z, 2.0f);
}

TEST(Pt3DDeathTest, NullArraysAreProgrammingErrors) {
    // Typed null pointers select the overload; a bare nullptr would fit the double and the float
    // constructor equally well.
    const double* nd = nullptr;
    const float* nf = nullptr;
    EXPECT_DEATH(Pt3D{nd}, "failed assertion");
    EXPECT_DEATH(Pt3D{nf}, "failed assertion");
    EXPECT_DEATH(DPt3D{nf}, "failed assertion");
    EXPECT_DEATH(
        {
            Pt3D p;
            p = nd;
        },
        "failed assertion");
}

TEST(Pt3DLength, LengthAndNormaliseTreatTinyVectorsAsZero) {
    EXPECT_DOUBLE_EQ(Pt3D(3, 4, 0).length(), 5.0);
    EXPECT_EQ(Pt3D(1e-8, 0, 0).length(), 0.0);

    Pt3D v(0, 0, 2);
    EXPECT_EQ(v.normalize(), 1);
    ExpectExact(v, 0, 0, 1);
    Pt3D tiny(1e-8, 0, 0);
    // A failed normalize returns 0 and also clears the vector, so the caller loses the tiny
    // original.
    EXPECT_EQ(tiny.normalize(), 0);
    ExpectExact(tiny, 0, 0, 0);

    Pt3D w(0, 3, 4);
    ExpectExact(w.normal(), 0, 0.6, 0.8);
    ExpectExact(w, 0, 3, 4); // normal() leaves the point alone

    DPt3D dv(0, 0, 2);
    EXPECT_EQ(dv.normalize(), 1);
    EXPECT_EQ(dv.z, 1.0f);
    DPt3D dtiny(1e-8f, 0, 0);
    EXPECT_EQ(dtiny.normalize(), 0);
    EXPECT_EQ(dtiny.x, 0.0f);
    EXPECT_FLOAT_EQ(DPt3D(3, 4, 0).length(), 5.0f);
}

// The number is the wanted length: (3, 4, 0) has length 5, so * 10 doubles it to (6, 8, 0), and a
// negative number reverses the direction. For a zero vector * changes nothing, while scale(5)
// returns (0, 0, 1), of length 1 and not 5.
TEST(Pt3DLength, MultiplyingSetsTheLength) {
    struct Case {
        const char* what;
        Pt3D got;
        Pt3D want;
    } cases[] = {
        {"(3,4,0)*10", Pt3D(3, 4, 0) * 10, Pt3D(6, 8, 0)},
        {"(3,4,0)*-5", Pt3D(3, 4, 0) * -5, Pt3D(-3, -4, 0)},
        {"2*(0,0,7)", 2 * Pt3D(0, 0, 7), Pt3D(0, 0, 2)},
        {"(0,0,0)*5 stays zero", Pt3D(0, 0, 0) * 5, Pt3D(0, 0, 0)},
        {"(0,0,0).scale(5) is +Z", Pt3D(0, 0, 0).scale(5), Pt3D(0, 0, 1)},
        {"(0,3,4).scale(10)", Pt3D(0, 3, 4).scale(10), Pt3D(0, 6, 8)},
        {"(1,0,0).scale(-2)", Pt3D(1, 0, 0).scale(-2), Pt3D(-2, 0, 0)},
        {"(1e-8,0,0)*5 unchanged", Pt3D(1e-8, 0, 0) * 5, Pt3D(1e-8, 0, 0)},
    };
    for (const Case& c : cases)
        ExpectExact(c.got, c.want.x, c.want.y, c.want.z, c.what);

    Pt3D v(3, 4, 0);
    v *= 10;
    ExpectExact(v, 6, 8, 0);
    Pt3D s(0, 0, 0);
    s.scale(5);
    ExpectExact(s, 0, 0, 1); // in place too

    DPt3D d = DPt3D(3, 4, 0) * 10.0f;
    EXPECT_FLOAT_EQ(d.x, 6.0f);
    EXPECT_FLOAT_EQ(d.y, 8.0f);
    // The float type splits in the same way: * leaves zero alone, scale gives +Z.
    DPt3D dz(0, 0, 0);
    EXPECT_EQ((dz * 5.0f).z, 0.0f);
    EXPECT_EQ(dz.scale(5.0f).z, 1.0f);
}

TEST(Pt3DArithmetic, SumsCrossAndAverage) {
    ExpectExact(Pt3D(1, 2, 3) + Pt3D(4, 5, 6), 5, 7, 9);
    ExpectExact(Pt3D(1, 2, 3) - Pt3D(4, 5, 6), -3, -3, -3);
    // ^ is the right-handed cross product, so swapping the operands flips the sign.
    ExpectExact(Pt3D(1, 0, 0) ^ Pt3D(0, 1, 0), 0, 0, 1);
    ExpectExact(Pt3D(0, 1, 0) ^ Pt3D(1, 0, 0), 0, 0, -1);
    // Division works on the components, so it is not the counterpart of *, which sets the length.
    ExpectExact(Pt3D(3, 6, 9) / 3, 1, 2, 3);
    ExpectExact(Pt3D(1, -2, 3).neg(), -1, 2, -3);

    DPt3D c = DPt3D(1, 0, 0) ^ DPt3D(0, 1, 0);
    EXPECT_EQ(c.z, 1.0f);
    DPt3D s = DPt3D(1, 2, 3) - DPt3D(1, 1, 1);
    EXPECT_EQ(s.y, 1.0f);

    Pt3D z(0, 0, 0);
    // Each zero turns into -0.0, as a sign flip does and 0 - x would not; == still treats the two
    // as equal.
    z.negate();
    EXPECT_TRUE(std::signbit(z.x) && std::signbit(z.y) && std::signbit(z.z));
    EXPECT_TRUE(z == Pt3D(0, 0, 0));
}

// Two Pt3D values may differ by 1e-6 in each component; with a DPt3D on either side the margin is
// 1e-4. A NaN component fails the comparison even against itself.
TEST(Pt3DEquality, TolerantPerComponent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        short got;
        short want;
    } cases[] = {
        {"within 1e-6", Pt3D(1, 2, 3) == Pt3D(1.0000005, 2, 3), 1},
        {"beyond 1e-6", Pt3D(1, 2, 3) == Pt3D(1.000002, 2, 3), 0},
        {"z beyond", Pt3D(1, 2, 3) == Pt3D(1, 2, 3.00001), 0},
        {"!= is the negation", Pt3D(1, 2, 3) != Pt3D(1.000002, 2, 3), 1},
        {"NaN never equal", Pt3D(nan, 0, 0) == Pt3D(nan, 0, 0), 0},
        {"mixed within 1e-4", Pt3D(1, 2, 3) == DPt3D(1.00005f, 2, 3), 1},
        {"mixed reversed", DPt3D(1.00005f, 2, 3) == Pt3D(1, 2, 3), 1},
        {"mixed beyond 1e-4", Pt3D(1, 2, 3) == DPt3D(1.0002f, 2, 3), 0},
        {"mixed !=", Pt3D(1, 2, 3) != DPt3D(1.0002f, 2, 3), 1},
        {"mixed != reversed", DPt3D(1.00005f, 2, 3) != Pt3D(1, 2, 3), 0},
        {"floats within 1e-4", DPt3D(1, 2, 3) == DPt3D(1.00005f, 2, 3), 1},
        {"floats beyond", DPt3D(1, 2, 3) == DPt3D(1.0002f, 2, 3), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

} // namespace
