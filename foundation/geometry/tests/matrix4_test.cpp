/*
 * Matrix4 is checked here by what it does to points and by what happens to its description: type,
 * scale, angle, axes and origin. Points act as row vectors, so p * m puts the translation in row
 * 3, and in a * b the left matrix works first. The helpers compare at three depths: a point, the
 * sixteen entries, or the entries plus the description. Described supplies a matrix whose
 * description differs from the default, and the tests watch which operations keep, reset or copy
 * it. Much of the suite pins down the turning sense, which differs between the ways of building a
 * rotation.
 */
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// A tol of 0 asks for equal values, though 0 and -0 still match.
void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// The description is left out on purpose, so matrices of different types can be compared by effect
// alone.
void ExpectEntriesNear(Matrix4 const& a, Matrix4 const& b, double tol, const char* what = "") {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a(i, j), b(i, j), tol) << what << " (" << i << j << ")";
}

// Entries, type, scale and angle must match exactly. The axes and the origin go through Pt3D's ==,
// which forgives small differences in each component.
void ExpectSameState(Matrix4 const& a, Matrix4 const& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(a(i, j), b(i, j)) << i << j;
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_EQ(a.Scale(), b.Scale());
    EXPECT_EQ(a.Angle(), b.Angle());
    EXPECT_TRUE(a.XAxis() == b.XAxis());
    EXPECT_TRUE(a.YAxis() == b.YAxis());
    EXPECT_TRUE(a.Origin() == b.Origin());
}

// Starting from the identity, the result keeps type 32, because translate does not touch the type.
Matrix4 Translation(double x, double y, double z) {
    Matrix4 t;
    t.translate(x, y, z);
    return t;
}

// A matrix with every field set, for state checks.
Matrix4 Described(short type) {
    // The three vectors become the columns of the upper block, so m(1, 0) is 2 and m(0, 1) is 0.
    // The determinant is 13, hence the matrix is invertible until a test spoils a row or a column.
    Matrix4 m(Pt3D(1, 2, 0), Pt3D(0, 1, 3), Pt3D(2, 0, 1));
    m.translate(4, 5, 6);
    m.Type(type);
    // None of the values from here on equals its default (scale 1, angle 0, zero points), so a
    // field that is lost or reset shows up in ExpectSameState.
    m.Scale(2.5);
    m.Angle(30);
    m.XAxis(Pt3D(1, 0, 0));
    m.YAxis(Pt3D(0, 1, 0));
    m.Origin(Pt3D(7, 8, 9));
    return m;
}

// A fresh matrix has type 32, and its axes are zero points rather than unit vectors.
TEST(Matrix4State, DefaultIsTheIdentity) {
    Matrix4 m;
    EXPECT_EQ(m.Type(), 32);
    EXPECT_EQ(m.Scale(), 1.0);
    EXPECT_EQ(m.Angle(), 0.0);
    EXPECT_TRUE(m.XAxis() == Pt3D() && m.YAxis() == Pt3D() && m.Origin() == Pt3D());
    ExpectNear(Pt3D(1, -2, 3) * m, Pt3D(1, -2, 3), 0);

    Matrix4 d = Described(2);
    // id() restores the entries and also puts the type back from 2 to 32.
    d.id();
    EXPECT_EQ(d.Type(), 32);
    EXPECT_EQ(d.Scale(), 2.5); // id() leaves the description
    EXPECT_TRUE(d.Origin() == Pt3D(7, 8, 9));
    ExpectEntriesNear(d, Matrix4(), 0);
    // ResetMatrix goes further than id(): scale 2.5, angle 30 and the three points return to their
    // defaults too.
    d.ResetMatrix();
    ExpectSameState(d, Matrix4());

    Matrix4 copy(Described(8));
    ExpectSameState(copy, Described(8));
}

TEST(Matrix4State, VectorAndArrayConstructors) {
    Matrix4 m(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    // Nothing is assumed about the given vectors, so even this rotation is typed 0 and not 2.
    EXPECT_EQ(m.Type(), 0);
    // The coordinates of p along a, b and c.
    ExpectNear(Pt3D(1, 2, 3) * m, Pt3D(1, 3, -2), 0);

    double r0[4] = {1, 2, 3, 4}, r1[4] = {5, 6, 7, 8}, r2[4] = {9, 10, 11, 12},
           r3[4] = {13, 14, 15, 16};
    // The first index picks the row pointer: a(2, 1) is rows[2][1], which is 10. The fourth row
    // and column are taken from the arrays as well.
    double* rows[4] = {r0, r1, r2, r3};
    Matrix4 a(rows);
    EXPECT_EQ(a.Type(), 0);
    EXPECT_EQ(a(2, 1), 10);
    EXPECT_EQ(a(3, 3), 16);
}

// Axes 1, 2 and 3 are x, y and z, and a positive angle takes x to -y about z. Other axis numbers,
// such as 7 or 0, leave points where they are but still give type 2. The angle passed in is not
// recorded, so Angle() stays 0.
TEST(Matrix4Rotation, AxisConstructorTurnsClockwise) {
    struct Case {
        short axis;
        double degrees;
        Pt3D in, out;
    } cases[] = {
        {3, 90, Pt3D(1, 0, 0), Pt3D(0, -1, 0)}, {1, 90, Pt3D(0, 1, 0), Pt3D(0, 0, -1)},
        {2, 90, Pt3D(0, 0, 1), Pt3D(-1, 0, 0)}, {3, 180, Pt3D(1, 1, 0), Pt3D(-1, -1, 0)},
        {7, 30, Pt3D(1, 2, 3), Pt3D(1, 2, 3)},  {0, 45, Pt3D(1, 2, 3), Pt3D(1, 2, 3)},
    };
    for (const Case& c : cases) {
        Matrix4 m(c.axis, c.degrees);
        EXPECT_EQ(m.Type(), 2);
        EXPECT_EQ(m.Angle(), 0.0);
        ExpectNear(c.in * m, c.out, 1e-15);
    }
    // The cosine of the double nearest to a quarter turn is about 6e-17 rather than 0, which this
    // tighter tolerance still admits.
    ExpectNear(Pt3D(1, 0, 0) * Matrix4(3, 90), Pt3D(0, -1, 0), 1e-16);
}

// These take a cosine and a sine, so (0, 1) is a quarter turn. The senses are not uniform: rotZ
// and rotX turn against the axis constructor (x to y, y to z), while rotY takes x to z just as
// Matrix4(2, 90) does. The type stays 32 although the matrix now rotates.
TEST(Matrix4Rotation, CosineSineModifiers) {
    struct Case {
        const char* what;
        Matrix4 m;
        Pt3D in, out;
    } cases[] = {
        {"rotZ", Matrix4().rotZ(0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {"rotX", Matrix4().rotX(0, 1), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {"rotY", Matrix4().rotY(0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
        {"invX", Matrix4().invX(0, 1), Pt3D(0, 0, 1), Pt3D(0, 1, 0)},
        {"invY", Matrix4().invY(0, 1), Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
    };
    for (const Case& c : cases) {
        ExpectNear(c.in * c.m, c.out, 0, c.what);
        EXPECT_EQ(c.m.Type(), 32) << c.what;
    }
    // An angle with both terms nonzero exercises each entry of the block; the products hold c * c
    // + s * s, which equals 1 only up to rounding.
    double c = std::cos(0.3), s = std::sin(0.3);
    ExpectEntriesNear(Matrix4().rotX(c, s) * Matrix4().invX(c, s), Matrix4(), 1e-15, "x");
    ExpectEntriesNear(Matrix4().rotY(c, s) * Matrix4().invY(c, s), Matrix4(), 1e-15, "y");
}

TEST(Matrix4Modifiers, TranslateScaleTranspose) {
    Matrix4 m;
    m.translate(1, 2, 3);
    ExpectNear(Pt3D() * m, Pt3D(1, 2, 3), 0);
    EXPECT_EQ(m.Type(), 32);
    // Scaling comes after the translation and so multiplies it as well: (1, 2, 3) becomes (2, 4,
    // 6). Calling the two in the other order would leave the offset unscaled.
    Matrix4 r = m.scale(2);
    ExpectNear(Pt3D() * m, Pt3D(2, 4, 6), 0);
    EXPECT_EQ(m.Scale(), 2.0);
    ExpectSameState(r, m); // the modifiers return a copy of the result

    Matrix4 n;
    // Scale() holds a single number, so with factors 2, 3 and 4 it reports the x factor.
    n.scale(2, 3, 4);
    ExpectNear(Pt3D(1, 1, 1) * n, Pt3D(2, 3, 4), 0);
    EXPECT_EQ(n.Scale(), 2.0);

    Matrix4 t = Described(0);
    // This is the y offset, 5. Transposing moves it out of row 3 into the last column.
    double before = t(3, 1);
    t.transpose();
    EXPECT_EQ(t(1, 3), before);
    EXPECT_EQ(t(0, 1), Described(0)(1, 0));
}

// A binary + starts from a default description, while += keeps that of its left operand. Entries
// are added one by one, diagonal included, so a sum of two transforms is not their composition.
TEST(Matrix4Operators, EntryWiseSumsAndPoints) {
    Matrix4 a = Described(2), b = Translation(1, 1, 1);
    Matrix4 sum = a + b;
    EXPECT_EQ(sum.Type(), 32);
    EXPECT_EQ(sum.Scale(), 1.0);
    EXPECT_EQ(sum(3, 0), a(3, 0) + 1);
    EXPECT_EQ(sum(0, 0), a(0, 0) + 1);
    Matrix4 diff = a - a;
    ExpectEntriesNear(diff, Matrix4() - Matrix4(), 0);

    Matrix4 c = a;
    c += b;
    EXPECT_EQ(c.Type(), 2); // += keeps the description
    EXPECT_EQ(c(3, 2), a(3, 2) + 1);
    // The entries are small whole numbers, so adding and subtracting leaves no rounding and the
    // full state can be compared.
    c -= b;
    ExpectSameState(c, a);

    // Writing the matrix on the left does not transpose it: t * p and p * t both add the offset,
    // (1, 1, 1) giving (2, 3, 4).
    Matrix4 t = Translation(1, 2, 3);
    ExpectNear(t * Pt3D(1, 1, 1), Pt3D(2, 3, 4), 0);
    DPt3D d = DPt3D(1, 1, 1) * t;
    EXPECT_EQ(d.x, 2.0f);
    EXPECT_EQ(d.z, 4.0f);
    DPt3D e = t * DPt3D(0, 0, 0);
    EXPECT_EQ(e.y, 2.0f);
}

// With r first, (1, 0, 0) turns to (0, -1, 0) and then moves to (10, -1, 0). With t first it moves
// to (11, 0, 0) and then turns to (0, -11, 0).
TEST(Matrix4Operators, ProductAppliesTheLeftMatrixFirst) {
    Matrix4 r(3, 90);
    Matrix4 t = Translation(10, 0, 0);
    ExpectNear(Pt3D(1, 0, 0) * (r * t), Pt3D(10, -1, 0), 1e-15);
    ExpectNear(Pt3D(1, 0, 0) * (t * r), Pt3D(0, -11, 0), 1e-15);
}

// A product takes its whole description from one operand. In these cases the left one wins when
// its type is 0, 2, 4 or 8 and the right one is 1 or 32; otherwise the right one does.
TEST(Matrix4Operators, ProductDescription) {
    struct Case {
        short a, b, want;
        bool fromA;
    } cases[] = {
        {2, 1, 2, true},   {2, 32, 2, true},    {0, 1, 0, true},     {4, 32, 4, true},
        {8, 1, 8, true},   {32, 4, 4, false},   {1, 2, 2, false},    {2, 4, 4, false},
        {16, 1, 1, false}, {64, 32, 32, false}, {32, 32, 32, false},
    };
    for (const Case& c : cases) {
        Matrix4 a = Described(c.a);
        Matrix4 b;
        b.Type(c.b);
        b.Scale(9);
        b.Angle(45);
        b.Origin(Pt3D(-1, -1, -1));
        Matrix4 p = a * b;
        EXPECT_EQ(p.Type(), c.want) << c.a << " x " << c.b;
        // For 32 x 32 the type cannot tell which operand was used, so the angle (30 or 45) and the
        // origin decide it.
        EXPECT_EQ(p.Angle(), c.fromA ? 30.0 : 45.0) << c.a << " x " << c.b;
        EXPECT_TRUE(p.Origin() == (c.fromA ? Pt3D(7, 8, 9) : Pt3D(-1, -1, -1)));
    }
}

// For type 1 the inverse keeps the type and flips the origin, while scale, angle and axes fall
// back to their defaults.
TEST(Matrix4Inverse, TranslationKeepsTypeAndNegatesOrigin) {
    Matrix4 m = Translation(1, 2, 3);
    m.Type(1);
    // The origin is part of the description and does not follow from translate, so it is set by
    // hand to match the offset.
    m.Origin(Pt3D(1, 2, 3));
    m.Scale(3);
    m.XAxis(Pt3D(1, 0, 0));
    short ok = 0;
    Matrix4 r = m.inverse(&ok);
    EXPECT_EQ(ok, 1);
    ExpectNear(Pt3D() * m, Pt3D(-1, -2, -3), 1e-15);
    EXPECT_EQ(m.Type(), 1);
    EXPECT_TRUE(m.Origin() == Pt3D(-1, -2, -3));
    EXPECT_EQ(m.Scale(), 1.0);
    EXPECT_EQ(m.Angle(), 0.0);
    EXPECT_TRUE(m.XAxis() == Pt3D());
    ExpectSameState(r, m);
}

TEST(Matrix4Inverse, GeneralAndPivotingMatrices) {
    // Two rotations, unequal scale factors and an offset leave no special structure that an
    // inverse could lean on.
    Matrix4 g = Matrix4(3, 37) * Matrix4(1, -12);
    g.scale(2, 3, 0.5);
    g.translate(4, -5, 6);
    // A zero leading diagonal entry needs a row exchange.
    Matrix4 perm(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    perm.translate(1, 2, 3);
    Matrix4 cases[] = {g, perm};
    for (Matrix4 const& m : cases) {
        // inverse works in place, so the original is kept aside to multiply with.
        Matrix4 inv = m;
        short ok = 0;
        inv.inverse(&ok);
        ASSERT_EQ(ok, 1);
        ExpectEntriesNear(m * inv, Matrix4(), 1e-12);
        ExpectEntriesNear(inv * m, Matrix4(), 1e-12);
    }
    // A nearly singular matrix is still inverted.
    Matrix4 tiny;
    // The determinant is 1e-600, which underflows to 0 in a double, so singularity cannot be
    // judged by it. The tolerance of 1e188 below is a relative error of 1e-12.
    tiny.scale(1e-200);
    short ok = 0;
    tiny.inverse(&ok);
    EXPECT_EQ(ok, 1);
    EXPECT_NEAR(tiny(0, 0), 1e200, 1e188);
}

// Three ways to lose rank: a zero row, a zero column and two equal rows. The flag starts at 1 so
// that the test sees it being cleared.
TEST(Matrix4Inverse, SingularMatrixIsLeftUnchanged) {
    Matrix4 zeroRow = Described(2);
    for (int j = 0; j < 4; ++j)
        zeroRow(1, j) = 0;
    Matrix4 zeroCol = Described(4);
    for (int i = 0; i < 4; ++i)
        zeroCol(i, 2) = 0;
    Matrix4 equalRows = Described(0);
    for (int j = 0; j < 4; ++j)
        equalRows(2, j) = equalRows(0, j);
    Matrix4 cases[] = {zeroRow, zeroCol, equalRows};
    for (Matrix4 const& m : cases) {
        Matrix4 inv = m;
        short ok = 1;
        Matrix4 r = inv.inverse(&ok);
        EXPECT_EQ(ok, 0);
        ExpectSameState(inv, m);
        ExpectSameState(r, m);

        // With a separate output, failure still writes: out receives the input matrix, description
        // included.
        Matrix4 out;
        EXPECT_EQ(MAT_InverseMatrix(m, &out), 0);
        ExpectSameState(out, m);
    }
}

// Determinate covers only the upper 3x3 block and Determinate4x4 the whole matrix. With 5 in the
// corner they give 2 * 3 * 4 = 24 and 24 * 5 = 120.
TEST(Matrix4Inverse, DeterminantsAndAdjugateInverse) {
    Matrix4 m(Pt3D(1, 4, 7), Pt3D(2, 5, 8), Pt3D(3, 6, 10));
    EXPECT_NEAR(m.Determinate(), -3.0, 1e-12);
    EXPECT_NEAR(m.Determinate4x4(), -3.0, 1e-12);
    Matrix4 s;
    s.scale(2, 3, 4);
    s(3, 3) = 5;
    EXPECT_DOUBLE_EQ(s.Determinate4x4(), 120.0);
    EXPECT_DOUBLE_EQ(s.Determinate(), 24.0);

    Matrix4 g = Matrix4(2, 33) * Translation(1, 2, 3);
    // Invert4x4 fills in the entries alone, so type 16 and angle 30 remain even though they say
    // nothing about the inverse.
    Matrix4 out = Described(16);
    EXPECT_EQ(g.Invert4x4(&out), 1);
    EXPECT_EQ(out.Type(), 16); // description untouched
    EXPECT_EQ(out.Angle(), 30.0);
    ExpectEntriesNear(g * out, Matrix4(), 1e-12);

    Matrix4 singular;
    singular(2, 2) = 0;
    // On a singular matrix Invert4x4 leaves its output alone, unlike MAT_InverseMatrix, which
    // copies the input there.
    Matrix4 keep = Described(8);
    EXPECT_EQ(singular.Invert4x4(&keep), 0);
    ExpectSameState(keep, Described(8));
}

// Two points given to the constructor mean "turn the first direction onto the second". Here x goes
// to y and y to -x, a quarter turn about z.
TEST(Matrix4Directions, RotationOntoDirection) {
    Matrix4 m(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    EXPECT_EQ(m.Type(), 2);
    ExpectNear(Pt3D(1, 0, 0) * m, Pt3D(0, 1, 0), 1e-15);
    ExpectNear(Pt3D(0, 1, 0) * m, Pt3D(-1, 0, 0), 1e-15);

    Pt3D pairs[][2] = {
        {Pt3D(1, 2, 3), Pt3D(-3, 1, 0.5)},
        {Pt3D(0, 0, 5), Pt3D(1, 1, 1)},
        {Pt3D(1, 1, 0), Pt3D(0, 1, 1)},
    };
    for (auto& p : pairs) {
        Matrix4 r(p[0], p[1]);
        // Lengths play no part, so unit vectors are compared. The determinant of 1 below rules out
        // a mirror.
        ExpectNear(p[0].normal() * r, p[1].normal(), 1e-14);
        EXPECT_NEAR(r.Determinate(), 1.0, 1e-14);
    }

    // Directions 0.05 degrees apart count as the same.
    double a = 0.05 * 0.017453292519943295;
    // The result is exactly the identity and not a tiny rotation, yet it is still typed 2.
    Matrix4 close(Pt3D(1, 0, 0), Pt3D(std::cos(a), std::sin(a), 0));
    ExpectEntriesNear(close, Matrix4(), 0);
    EXPECT_EQ(close.Type(), 2);
    ExpectEntriesNear(Matrix4(Pt3D(0, 2, 0), Pt3D(0, 3, 0)), Matrix4(), 0);
}

// Opposite directions do not fix a rotation axis, so the constructor reflects instead: type 8,
// determinant -1. XAxis then holds the unit normal of the mirror plane, whose sign need not follow
// the source: from (0, -1, 0) it is (0, 1, 0).
TEST(Matrix4Directions, OppositeDirectionsMirror) {
    struct Case {
        Pt3D from, to, h;
    } cases[] = {
        {Pt3D(0, 0, 1), Pt3D(0, 0, -1), Pt3D(0, 0, 1)},
        {Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(1, 0, 0)},
        {Pt3D(0, -1, 0), Pt3D(0, 1, 0), Pt3D(0, 1, 0)},
        {Pt3D(1, 1, 0), Pt3D(-1, -1, 0), Pt3D(1, 1, 0).normal()},
    };
    for (const Case& c : cases) {
        Matrix4 m(c.from, c.to);
        EXPECT_EQ(m.Type(), 8);
        ExpectNear(m.XAxis(), c.h, 1e-15);
        ExpectNear(c.from.normal() * m, c.to.normal(), 1e-15);
        EXPECT_NEAR(m.Determinate(), -1.0, 1e-15);
    }
    Matrix4 z(Pt3D(0, 0, 1), Pt3D(0, 0, -1));
    ExpectNear(Pt3D(1, 2, 3) * z, Pt3D(1, 2, -3), 0);
}

TEST(Matrix4Directions, ZeroDirectionsGiveDegenerateBlocks) {
    // A zero source collapses the whole 3x3 block to zeros, which sends each direction to zero.
    Matrix4 zeroFrom(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(zeroFrom(i, j), 0.0);
    // A zero target with a usable source mirrors in the plane chosen from the source.
    Matrix4 zeroTo(Pt3D(0, 0, 3), Pt3D(0, 0, 0));
    EXPECT_EQ(zeroTo.Type(), 8);
    ExpectNear(Pt3D(1, 2, 3) * zeroTo, Pt3D(1, 2, -3), 0);
}

// Only an exact unit coordinate normal flips a single entry and keeps type 32. Other normals, even
// (0, 0, 2), take the general route and give type 0.
TEST(Matrix4Mirror, MirrorPlaneCases) {
    Matrix4 general;
    EXPECT_EQ(MAT_MirrorPlane(Pt3D(0, 0, 2), &general), 1);
    EXPECT_EQ(general.Type(), 0);
    ExpectNear(Pt3D(1, 2, 3) * general, Pt3D(1, 2, -3), 1e-15);

    Matrix4 exact;
    MAT_MirrorPlane(Pt3D(0, -1, 0), &exact);
    EXPECT_EQ(exact.Type(), 32); // only the entry is flipped
    ExpectNear(Pt3D(1, 2, 3) * exact, Pt3D(1, -2, 3), 0);

    // A non-unit normal with a component of exactly 1 is not a coordinate axis.
    Matrix4 diag;
    MAT_MirrorPlane(Pt3D(1, 1, 0), &diag);
    EXPECT_EQ(diag.Type(), 0);
    ExpectNear(Pt3D(1, 0, 0) * diag, Pt3D(0, -1, 0), 1e-15);
    ExpectNear(Pt3D(0, 0, 5) * diag, Pt3D(0, 0, 5), 1e-15);
    Matrix4 tilted;
    // The normal itself must reverse, while (0, 1, 3), at right angles to it since 3 * 1 - 1 * 3 =
    // 0, lies in the mirror and stays.
    MAT_MirrorPlane(Pt3D(0, 3, -1), &tilted);
    ExpectNear(Pt3D(0, 3, -1) * tilted, Pt3D(0, -3, 1), 1e-15);
    ExpectNear(Pt3D(0, 1, 3) * tilted, Pt3D(0, 1, 3), 1e-15);

    // A normal only 0.005 long counts as having no direction: the block becomes zero instead of
    // the identity, while the corner entry stays 1.
    Matrix4 tooShort;
    MAT_MirrorPlane(Pt3D(0.005, 0, 0), &tooShort);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(tooShort(i, j), 0.0);
    EXPECT_EQ(tooShort(3, 3), 1.0);
}

TEST(Matrix4Rotate, RotationAboutALineIsClockwise) {
    Matrix4 any = Described(4);
    // The line runs through (1, 0, 0) along z. The point (2, 0, 0) sits at offset (1, 0, 0), which
    // turns to (0, -1, 0) and lands on (1, -1, 0). The result has a new description and takes
    // nothing from the matrix rotate is called on.
    Matrix4 r = any.rotate(Pt3D(1, 0, 0), Pt3D(0, 0, 1), 90);
    ExpectNear(Pt3D(2, 0, 0) * r, Pt3D(1, -1, 0), 1e-15);
    EXPECT_EQ(r.Type(), 2);
    EXPECT_EQ(r.Angle(), 0.0);
    EXPECT_TRUE(r.Origin() == Pt3D());
    ExpectSameState(any, Described(4)); // the matrix it is called on is not changed

    // Axis-aligned with a negative direction turns the other way round the positive axis.
    Matrix4 neg = Matrix4().rotate(Pt3D(0, 0, 0), Pt3D(0, -2, 0), 90);
    Matrix4 pos = Matrix4().rotate(Pt3D(0, 0, 0), Pt3D(0, 2, 0), -90);
    ExpectEntriesNear(neg, pos, 1e-15);

    // A general axis agrees with the right-handed builder turned by the opposite angle.
    Pt3D base(1, -2, 0.5), axis(1, 2, -2);
    Matrix4 g = Matrix4().rotate(base, axis, 40);
    Matrix4 h;
    MAT_RotateArbAxis(base, axis, -40, &h);
    ExpectEntriesNear(g, h, 1e-13);
    // The base lies on the line, so the turn must leave it in place; an offset applied in the
    // wrong order would move it.
    ExpectNear(base * g, base, 1e-13);

    // A zero axis turns about X.
    ExpectEntriesNear(Matrix4().rotate(Pt3D(), Pt3D(), 30), Matrix4(1, 30), 1e-15);
}

// Two matrices of the same values are the same whatever their padding holds; any one field
// that differs makes them differ.
TEST(Matrix4Same, ComparesTheValuesNotThePadding) {
    // A plain byte array has no suitable alignment of its own, hence alignas. The two fill
    // patterns make any bytes that construction leaves unwritten differ between the buffers.
    alignas(Matrix4) unsigned char left[sizeof(Matrix4)], right[sizeof(Matrix4)];
    std::memset(left, 0xAA, sizeof left);
    std::memset(right, 0x55, sizeof right);
    Matrix4* a = new (left) Matrix4(Described(MAT_TYPE_GENERAL));
    Matrix4* b = new (right) Matrix4(Described(MAT_TYPE_GENERAL));
    EXPECT_TRUE(MAT_Same(*a, *b));
    struct Case {
        const char* field;
        void (*change)(Matrix4&);
    };
    // Each entry changes one field alone. The first moves a single entry by 1e-12, so the
    // comparison must be free of tolerance.
    const Case cases[] = {
        {"an entry", [](Matrix4& m) { m(3, 1) += 1e-12; }},
        {"the type", [](Matrix4& m) { m.Type(MAT_TYPE_ROTATE); }},
        {"the scale", [](Matrix4& m) { m.Scale(3); }},
        {"the angle", [](Matrix4& m) { m.Angle(31); }},
        {"the x axis", [](Matrix4& m) { m.XAxis(Pt3D(0, 0, 1)); }},
        {"the y axis", [](Matrix4& m) { m.YAxis(Pt3D(1, 0, 0)); }},
        {"the origin", [](Matrix4& m) { m.Origin(Pt3D(7, 8, 9.5)); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.field);
        Matrix4 changed = *b;
        c.change(changed);
        EXPECT_FALSE(MAT_Same(*a, changed));
        EXPECT_FALSE(MAT_Same(changed, *a));
    }
    // Objects made by placement new need an explicit destructor call; the buffers themselves are
    // local arrays and must not be deleted.
    a->~Matrix4();
    b->~Matrix4();
}

} // namespace
