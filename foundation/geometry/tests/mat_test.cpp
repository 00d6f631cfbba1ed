/*
 * Checks the matrix helpers against hand-worked results and independently rebuilt matrices. Points
 * are row vectors, so p * m applies m, and a * b applies a first; translation sits in row 3 and w
 * comes from column 3. MAT_RotateArbAxis has its own tests and also supplies the target frames for
 * the coordinate transform tests, so an error in it can surface there too.
 */
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The bound is inclusive, so a tolerance of 0 demands equal coordinates, though 0.0 and -0.0 still
// pass as equal.
void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

Matrix4 Translation(double x, double y, double z) {
    Matrix4 t;
    t.translate(x, y, z);
    return t;
}

TEST(MatBatch, PointsAndNormals) {
    Matrix4 t = Translation(1, 2, 3);
    std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(-5, 0, 2)};
    MAT_MultPts(3, pts.data(), t);
    ExpectNear(pts[0], Pt3D(1, 2, 3), 0);
    ExpectNear(pts[1], Pt3D(2, 3, 4), 0);
    ExpectNear(pts[2], Pt3D(-4, 2, 5), 0);

    DPt3D dpts[2] = {DPt3D(0, 0, 0), DPt3D(0.5f, 0, 0)};
    MAT_MultDPts(2, dpts, t);
    EXPECT_EQ(dpts[0].z, 3.0f);
    EXPECT_EQ(dpts[1].x, 1.5f);

    // Normals ignore the translation and come back unit length.
    Pt3D normals[3] = {Pt3D(1, 0, 0), Pt3D(0, 0.6, 0.8), Pt3D(0, 0, 0)};
    // The zero vector has no direction and must come back as zero, not as NaN from dividing by its
    // length.
    MAT_MultNormals(3, normals, t);
    ExpectNear(normals[0], Pt3D(1, 0, 0), 0);
    ExpectNear(normals[1], Pt3D(0, 0.6, 0.8), 1e-15);
    ExpectNear(normals[2], Pt3D(0, 0, 0), 0);
    Matrix4 s;
    s.scale(2);
    Pt3D n(0, 0.6, 0.8);
    MAT_MultNormals(1, &n, s);
    ExpectNear(n, Pt3D(0, 0.6, 0.8), 1e-15);

    DPt3D sn(0, 3, 4);
    // The scale acts first: (0, 3, 4) becomes (0, 6, 8). Matrix4(3, 90) then carries +Y onto +X,
    // giving (6, 0, 8), or (0.6, 0, 0.8) at unit length. That is the opposite sense to
    // MAT_RotateArbAxis by 90 about +Z, which carries +X onto +Y.
    MAT_MultSNormals(1, &sn, s * Matrix4(3, 90));
    EXPECT_NEAR(sn.x, 0.6f, 1e-6);
    EXPECT_NEAR(sn.y, 0.0f, 1e-6);
    EXPECT_NEAR(sn.z, 0.8f, 1e-6);
}

TEST(MatBatch, NullArraysAndEmptyCountsDoNothing) {
    Matrix4 t = Translation(1, 2, 3);
    MAT_MultPts(5, nullptr, t);
    MAT_MultDPts(5, nullptr, t);
    MAT_MultNormals(5, nullptr, t);
    MAT_MultSNormals(5, nullptr, t);
    Pt3D p(1, 1, 1);
    // With a zero or negative count the point must stay put; processing even one element would
    // give (2, 3, 4).
    MAT_MultPts(0, &p, t);
    MAT_MultPts(-3, &p, t);
    Mat_MultPtsW(0, &p, t);
    ExpectNear(p, Pt3D(1, 1, 1), 0);
}

TEST(MatBatch, HomogeneousTransformDividesByW) {
    Matrix4 half;
    half(3, 3) = 2;
    Pt3D p(2, 4, 6);
    Mat_MultPtsW(1, &p, half);
    ExpectNear(p, Pt3D(1, 2, 3), 0);

    Matrix4 tinyW;
    // A w of 1e-8 is too near zero to divide by, so the undivided coordinates are expected instead
    // of (2e8, 4e8, 6e8).
    tinyW(3, 3) = 1e-8;
    Pt3D q(2, 4, 6);
    Mat_MultPtsW(1, &q, tinyW);
    ExpectNear(q, Pt3D(2, 4, 6), 0);

    // w taken from the point: a perspective-like column.
    Matrix4 persp;
    // Here w = 0.5 * z + 1, so z = 2 gives w = 2 and halves the point.
    persp(2, 3) = 0.5;
    Pt3D r(2, 2, 2);
    Mat_MultPtsW(1, &r, persp);
    ExpectNear(r, Pt3D(1, 1, 1), 0);
}

TEST(MatRotateArbAxis, RightHandedAboutTheLine) {
    // The line runs through base along axis, which need not have unit length. For the Z line
    // through (1, 1, 0), the point (2, 1, 0) is (1, 0, 0) from the base, turns to (0, 1, 0) and
    // lands on (1, 2, 0).
    struct Case {
        const char* what;
        Pt3D base, axis;
        double degrees;
        Pt3D in, out;
    } cases[] = {
        {"about X", Pt3D(0, 0, 0), Pt3D(1, 0, 0), 90, Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {"about -X", Pt3D(0, 0, 0), Pt3D(-1, 0, 0), 90, Pt3D(0, 1, 0), Pt3D(0, 0, -1)},
        {"about Z through (1,1,0)", Pt3D(1, 1, 0), Pt3D(0, 0, 1), 90, Pt3D(2, 1, 0), Pt3D(1, 2, 0)},
        {"about Y", Pt3D(0, 0, 0), Pt3D(0, 3, 0), 90, Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
        {"about (1,1,1) by 120", Pt3D(0, 0, 0), Pt3D(1, 1, 1), 120, Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {"half turn about Z", Pt3D(0, 0, 0), Pt3D(0, 0, 1), 180, Pt3D(1, 0, 0), Pt3D(-1, 0, 0)},
        {"zero angle", Pt3D(5, 5, 5), Pt3D(1, 2, 3), 0, Pt3D(1, 2, 4), Pt3D(1, 2, 4)},
    };
    for (const Case& c : cases) {
        Matrix4 m;
        MAT_RotateArbAxis(c.base, c.axis, c.degrees, &m);
        ExpectNear(c.in * m, c.out, 1e-14, c.what);
    }

    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(1, 1, 0), Pt3D(0, 0, 2), 90, &m);
    // Besides its entries, the matrix records how it was made: type, base point, axis and angle in
    // degrees. The axis went in as (0, 0, 2), so reading back (0, 0, 1) shows that it is stored
    // normalised.
    EXPECT_EQ(m.Type(), 2);
    EXPECT_TRUE(m.Origin() == Pt3D(1, 1, 0));
    EXPECT_TRUE(m.XAxis() == Pt3D(0, 0, 1));
    EXPECT_EQ(m.Angle(), 90.0);
    EXPECT_EQ(m.Scale(), 1.0);
    EXPECT_TRUE(m.YAxis() == Pt3D());
    // The quarter turn is exact.
    Pt3D p(2, 1, 0);
    MAT_MultPts(1, &p, m);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 2.0);
}

// The rotation's entries are, bit for bit, those of the chain of elementary matrices it stands
// for (arcs' display points and stored drawings depend on the last bit).
TEST(MatRotateArbAxis, EntriesAreThoseOfTheElementaryChain) {
    // Moves the base to the origin, turns the axis onto Z with rx and ry, spins about Z, then
    // undoes the first steps in reverse. The product is evaluated left to right; grouping it
    // differently could change the last bits.
    auto chain = [](Pt3D const& base, Pt3D axis, double degrees) {
        axis.normalize();
        const double d = MATHU_sqrt(axis.y * axis.y + axis.z * axis.z);
        const double a = degrees * 0.017453292519943295;
        Matrix4 rx, iRx, ry, iRy, rz;
        // Here d is the length of the unit axis's YZ part. For an axis almost along X, rx and iRx
        // stay identity instead of dividing by a tiny d; the (1, 1e-6, 0) case takes this path.
        if (d > 1e-4) {
            rx.rotX(axis.z / d, axis.y / d);
            iRx.invX(axis.z / d, axis.y / d);
        }
        ry.rotY(d, axis.x);
        iRy.invY(d, axis.x);
        // The cosine of the rounded pi/2 is about 6e-17, not 0, so exactly 90 degrees gets exact
        // values. Other angles, 180 included, use the computed ones.
        if (degrees == 90.0)
            rz.rotZ(0.0, 1.0);
        else
            rz.rotZ(MATHU_cos(a), MATHU_sin(a));
        const Pt3D back = base.neg();
        return Translation(back.x, back.y, back.z) * rx * ry * rz * iRy * iRx *
               Translation(base.x, base.y, base.z);
    };
    struct Case {
        Pt3D base, axis;
        double degrees;
    } cases[] = {
        {Pt3D(1, -2, 3.25), Pt3D(1, 2, 2), 33.5},      {Pt3D(-0.0, 0.0, -0.0), Pt3D(0, 0, 1), 90},
        {Pt3D(7, 7, 7), Pt3D(1, 0, 0), -17.25},        {Pt3D(0.1, 0.2, 0.3), Pt3D(1, 1e-6, 0), 5},
        {Pt3D(1e6, -1e-6, 3), Pt3D(-3, 2, -1), 359.9}, {Pt3D(2, 0, 0), Pt3D(0, -1, 0), 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Matrix4 got;
        MAT_RotateArbAxis(c.base, c.axis, c.degrees, &got);
        const Matrix4 want = chain(c.base, c.axis, c.degrees);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Comparing bytes tells 0.0 from -0.0, which == does not.
                const double g = got(i, j), w = want(i, j);
                EXPECT_EQ(std::memcmp(&g, &w, sizeof g), 0)
                    << i << "," << j << ": " << g << " " << w;
            }
    }
}

TEST(MatBuildCoordXForm, CarriesOneFrameOntoAnother) {
    Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Pt3D turned[3] = {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)};
    Matrix4 m;
    EXPECT_EQ(MAT_BuildCoordXForm(Pt3D(), world, Pt3D(5, 0, 0), turned, &m), 1);
    ExpectNear(Pt3D(1, 0, 0) * m, Pt3D(5, 1, 0), 1e-15);
    ExpectNear(Pt3D(0, 1, 0) * m, Pt3D(4, 0, 0), 1e-15);

    // Opposite Z axes with equal X axes: a half turn about X, not a mirror.
    Pt3D flipped[3] = {Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, -1)};
    // The cross product of opposite Z axes is zero and names no axis to turn about, which makes
    // this a special case. A determinant of +1 rules out a reflection.
    EXPECT_EQ(MAT_BuildCoordXForm(Pt3D(), world, Pt3D(), flipped, &m), 1);
    EXPECT_NEAR(m.Determinate(), 1.0, 1e-14);
    ExpectNear(Pt3D(0, 1, 0) * m, Pt3D(0, -1, 0), 1e-14);
    ExpectNear(Pt3D(0, 0, 1) * m, Pt3D(0, 0, -1), 1e-14);
    ExpectNear(Pt3D(1, 0, 0) * m, Pt3D(1, 0, 0), 1e-14);
    EXPECT_EQ(m.Type(), 2);

    // A general frame: source origin to target origin, source axes to target axes.
    Matrix4 r;
    MAT_RotateArbAxis(Pt3D(), Pt3D(1, -2, 3), 70, &r);
    Pt3D target[3] = {world[0] * r, world[1] * r, world[2] * r};
    Pt3D from(1, 2, 3), to(-4, 0, 9);
    MAT_BuildCoordXForm(from, world, to, target, &m);
    ExpectNear(from * m, to, 1e-13);
    // The origin and the three axis tips together fix an affine transform completely.
    for (int i = 0; i < 3; ++i)
        ExpectNear((from + world[i]) * m, to + target[i], 1e-13);
}

TEST(MatBuildCoordXFormXY, AlignsXThenYAndHonoursTheTargetOrigin) {
    Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Pt3D turned[3] = {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)};
    Matrix4 m;
    EXPECT_EQ(MAT_BuildCoordXFormXY(Pt3D(), world, Pt3D(5, 0, 0), turned, &m), 1);
    ExpectNear(Pt3D(0, 0, 0) * m, Pt3D(5, 0, 0), 1e-15);
    ExpectNear(Pt3D(1, 0, 0) * m, Pt3D(5, 1, 0), 1e-15);
    ExpectNear(Pt3D(0, 1, 0) * m, Pt3D(4, 0, 0), 1e-15);

    Matrix4 r;
    MAT_RotateArbAxis(Pt3D(), Pt3D(2, 1, -1), -35, &r);
    Pt3D target[3] = {world[0] * r, world[1] * r, world[2] * r};
    Pt3D from(1, 1, 1), to(3, -2, 7);
    // Both frames are right-handed, so once X and Y are aligned Z must agree as well.
    MAT_BuildCoordXFormXY(from, world, to, target, &m);
    ExpectNear(from * m, to, 1e-13);
    for (int i = 0; i < 3; ++i)
        ExpectNear((from + world[i]) * m, to + target[i], 1e-13);
}

TEST(MatMirrorMat, MirrorsAboutALineInAPlane) {
    Matrix4 m;
    // The mirror plane contains both the line and the given normal. Here it is the XZ plane, so
    // only y changes sign.
    EXPECT_EQ(MAT_MirrorMat(&m, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)), 1);
    ExpectNear(Pt3D(1, 2, 3) * m, Pt3D(1, -2, 3), 1e-15);

    // Through a point off the origin, in a tilted plane: points on the mirror plane stay,
    // the plane's own normal direction flips.
    Pt3D point(1, 2, 3), dir(1, 1, 0), normal = Pt3D(-1, 1, 1).normal();
    EXPECT_EQ(MAT_MirrorMat(&m, point, dir, normal), 1);
    // This direction is perpendicular to both dir and normal, so it is the one that flips, while
    // steps along dir or normal stay where they are.
    Pt3D across = (dir ^ normal).normal();
    ExpectNear(point * m, point, 1e-13);
    ExpectNear((point + dir) * m, point + dir, 1e-13);
    ExpectNear((point + normal) * m, point + normal, 1e-13);
    ExpectNear((point + across) * m, point - across, 1e-13);
    EXPECT_NEAR(m.Determinate(), -1.0, 1e-13);
}

TEST(MatMirrorMat, DegenerateDirectionsLeaveTheResultAlone) {
    struct Case {
        const char* what;
        Pt3D dir, normal;
    } cases[] = {
        {"zero normal", Pt3D(1, 0, 0), Pt3D(0, 0, 0)},
        {"zero direction", Pt3D(0, 0, 0), Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        Matrix4 m;
        // The 7s and the type are marks: they would be lost if the result were reset before the
        // directions are checked.
        m.translate(7, 7, 7);
        m.Type(1);
        EXPECT_EQ(MAT_MirrorMat(&m, Pt3D(1, 1, 1), c.dir, c.normal), 0) << c.what;
        EXPECT_EQ(m(3, 0), 7.0) << c.what;
        EXPECT_EQ(m(0, 0), 1.0) << c.what;
        EXPECT_EQ(m.Type(), 1) << c.what;
    }
}

TEST(MatInverseMatrix, InvertsACopy) {
    Matrix4 m = Matrix4(3, 25) * Translation(1, 2, 3);
    Matrix4 keep = m;
    Matrix4 out;
    EXPECT_EQ(MAT_InverseMatrix(m, &out), 1);
    Matrix4 id = m * out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(id(i, j), i == j ? 1.0 : 0.0, 1e-14);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m(i, j), keep(i, j));
}

TEST(MatArbitraryAxis, DxfRule) {
    // Away from Z, x is world Z cross n: (1, 0, 0) gives (0, 1, 0). Near Z that product shrinks to
    // nothing, so world Y cross n serves instead: (0, 0, -1) gives (-1, 0, 0). In both cases y is
    // n cross x.
    struct Case {
        Pt3D n, x, y;
    } cases[] = {
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(0, 0, -1), Pt3D(-1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        Pt3D x, y;
        Matrix4 m;
        // The last argument picks the direction, 0 for world to plane and 1 for plane to world.
        // This function returns 0 here, whereas MAT_Arb_Matrix returns 1.
        EXPECT_EQ(oldMAT_MatrixFromAxis(c.n, &x, &y, &m, 0), 0);
        ExpectNear(x, c.x, 1e-15);
        ExpectNear(y, c.y, 1e-15);
        // World to plane coordinates: the plane's X axis reads as (1, 0, 0).
        ExpectNear(c.x * m, Pt3D(1, 0, 0), 1e-15);
        ExpectNear(c.n * m, Pt3D(0, 0, 1), 1e-15);

        Matrix4 mt;
        oldMAT_MatrixFromAxis(c.n, &x, &y, &mt, 1);
        ExpectNear(Pt3D(1, 0, 0) * mt, c.x, 1e-15);

        Matrix4 a;
        EXPECT_EQ(MAT_Arb_Matrix(c.n * 5, &a), 1);
        ExpectNear(c.y * a, Pt3D(0, 1, 0), 1e-15);
    }

    // The two thresholds differ: a normal 0.01 off Z uses world Y in the old rule only.
    Pt3D n = Pt3D(0.01, 0, 1).normal();
    Pt3D x, y;
    // World Y cross n is about (1, 0, -0.01), while world Z cross n points along (0, 1, 0). The
    // two functions thus give plane X axes a quarter turn apart for this normal and cannot replace
    // each other. The matrix pointer may be null.
    oldMAT_MatrixFromAxis(n, &x, &y, nullptr, 0);
    ExpectNear(x, (Pt3D(0, 1, 0) ^ n).normal(), 1e-15);
    Matrix4 a;
    MAT_Arb_Matrix(n, &a);
    ExpectNear((Pt3D(0, 0, 1) ^ n).normal() * a, Pt3D(1, 0, 0), 1e-15);
}

TEST(MatGauss, SolvesSmallSystems) {
    // Each row holds the coefficients and then the constant, all on one side of the equation: 2x -
    // 4 = 0 and y + 3 = 0.
    double r0[3] = {2, 0, -4}, r1[3] = {0, 1, 3};
    double* rows[2] = {r0, r1};
    double x[2] = {0, 0};
    EXPECT_EQ(MAT_Gauss(2, rows, x), 1);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_DOUBLE_EQ(x[1], -3.0);

    // A pivoting 3x3: x + y + z = 6, 2y + 5z = -4, 2x + 5y - z = 27 -> (5, 3, -2).
    double a0[4] = {0, 2, 5, 4}, a1[4] = {1, 1, 1, -6}, a2[4] = {2, 5, -1, -27};
    // The first row has no x coefficient, so elimination has to bring up another row as pivot.
    double* a[3] = {a0, a1, a2};
    double s[3];
    ASSERT_EQ(MAT_Gauss(3, a, s), 1);
    EXPECT_NEAR(s[0], 5, 1e-12);
    EXPECT_NEAR(s[1], 3, 1e-12);
    EXPECT_NEAR(s[2], -2, 1e-12);

    // Eight unknowns, the largest size accepted.
    double big[8][9];
    double* brows[8];
    for (int i = 0; i < 8; ++i) {
        // The off-diagonal entries of a row add up to less than 2, well under the diagonal 4, so a
        // unique solution exists.
        for (int j = 0; j < 8; ++j)
            big[i][j] = (i == j) ? 4.0 : 1.0 / (1 + i + j);
        big[i][8] = -(i + 1.0);
        brows[i] = big[i];
    }
    // Elimination may overwrite the rows, so the residual is computed from a copy taken before the
    // call.
    double keep[8][9];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 9; ++j)
            keep[i][j] = big[i][j];
    double bx[8];
    ASSERT_EQ(MAT_Gauss(8, brows, bx), 1);
    for (int i = 0; i < 8; ++i) {
        double sum = keep[i][8];
        for (int j = 0; j < 8; ++j)
            sum += keep[i][j] * bx[j];
        EXPECT_NEAR(sum, 0.0, 1e-12);
    }
}

TEST(MatGauss, RefusesSingularAndOversizedSystems) {
    // The second equation is twice the first, so there are infinitely many solutions; that too is
    // reported as 0.
    double r0[3] = {1, 2, 3}, r1[3] = {2, 4, 6};
    double* rows[2] = {r0, r1};
    double x[2];
    EXPECT_EQ(MAT_Gauss(2, rows, x), 0);

    double z0[3] = {0, 0, 1}, z1[3] = {1, 1, 1};
    double* zrows[2] = {z0, z1};
    EXPECT_EQ(MAT_Gauss(2, zrows, x), 0); // a row with no coefficient

    // The size has to be refused before either pointer is used.
    EXPECT_EQ(MAT_Gauss(9, nullptr, nullptr), 0);
}

} // namespace
