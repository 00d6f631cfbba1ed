// The curvature and draft-angle colours of bodies, and the principal curvatures they come from.
#include "display/views/falsecolor.h"
#include "display/views/rndfacets.h"
#include "model/entities/surfanal.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/solids/solid.h"
#include "model/surfaces/surfutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A body of one face: a grid of quadrilaterals over (u, v), with the given point and unit normal.
SolidClass* Grid(int nu, int nv, std::function<void(double, double, double*, double*)> at) {
    auto* s = new SolidClass;
    // A row has one more point than it has cells, so 24 by 12 cells take 25 * 13 = 325 vertices,
    // as many normals, and 288 facets. On a closed shape the first and last columns coincide in
    // space but stay separate vertices.
    s->data.Facets.Prepare(1, (nu + 1) * (nv + 1), nu * nv, (nu + 1) * (nv + 1), false);
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            double p[3], n[3];
            at(double(i) / nu, double(j) / nv, p, n);
            s->data.Facets.AddVertex(1, p[0], p[1], p[2]);
            s->data.Facets.AddNormal(1, n[0], n[1], n[2]);
        }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Vertices went in row by row with i running fastest, so the next row starts nu + 1
            // further on. With nu = 24, i = 0 and j = 1 the corners are 25, 26, 51, 50, in order
            // round the cell. Each vertex was added with its normal, so the same four indices
            // serve for both.
            const int32_t a = j * (nu + 1) + i;
            const int32_t v[4] = {a, a + 1, a + nu + 2, a + nu + 1};
            s->data.Facets.AddFacet(1, v, v);
        }
    return s;
}

// A sphere of radius r at the origin, without its polar caps.
SolidClass* Sphere(double r) {
    return Grid(24, 12, [r](double u, double v, double* p, double* n) {
        // The latitude runs from -0.45 pi to 0.45 pi, 81 degrees either way. At a pole a whole row
        // would fall on one point and its quadrilaterals would collapse.
        const double lon = u * 2 * kPi, lat = (v - 0.5) * 0.9 * kPi;
        n[0] = std::cos(lat) * std::cos(lon);
        n[1] = std::cos(lat) * std::sin(lon);
        n[2] = std::sin(lat);
        for (int k = 0; k < 3; ++k)
            p[k] = r * n[k];
    });
}

// A cylinder of radius r and height h around the z axis.
SolidClass* Cylinder(double r, double h) {
    return Grid(32, 4, [r, h](double u, double v, double* p, double* n) {
        const double a = u * 2 * kPi;
        // The normal points away from the axis and does not change with height, so the principal
        // curvatures are 1/r around and 0 along, whatever h is.
        n[0] = std::cos(a);
        n[1] = std::sin(a);
        n[2] = 0;
        p[0] = r * n[0];
        p[1] = r * n[1];
        p[2] = h * v;
    });
}

// Asks for the vertex count alone and passes null for the other outputs; the result stays 0 if the
// call writes nothing.
long Vertices(EntData* e) {
    long nv = 0;
    SURFU_GetFacetPtr(e, nullptr, &nv, nullptr, nullptr, nullptr, nullptr, 2);
    return nv;
}

// The distinct colours among the first n. The channels go into a tuple because a set needs an
// ordering; a size of 1 means the body is evenly coloured.
std::set<std::tuple<int, int, int>> Colours(RGB8 const* c, long n) {
    std::set<std::tuple<int, int, int>> out;
    for (long i = 0; i < n; ++i)
        out.insert({c[i].red, c[i].green, c[i].blue});
    return out;
}

// The hooks are shared by the whole program, so a curvature hook set in one test would feed its
// values to the next; resetting them here covers tests that stop early on a failed assertion too.
class FalseColors : public EntityTest {
protected:
    void TearDown() override {
        RND_FalseColorHooks() = RND_FalseColorServices{};
        EntityTest::TearDown();
    }
};

TEST_F(FalseColors, TheSphereCurvesAlikeEverywhereAndIsOneColour) {
    SolidClass* sphere = Sphere(2.0);
    thelist->Insert(sphere);
    const long n = Vertices(sphere);
    ASSERT_GT(n, 0);
    // This has to come before the loop: the calls there fill m_curvatures, and the null check
    // below would no longer tell anything.
    RND_CurvatureEnt(n, nullptr, sphere); // no vertices: nothing
    EXPECT_EQ(sphere->data.Analysis.m_curvatures, nullptr);
    struct Case {
        int kind;
        double value;
    };
    // With radius 2 both principal curvatures are 1/2, so the product is 0.25 and the mean,
    // maximum and minimum are all 0.5.
    const Case cases[] = {{kGaussian, 0.25}, {kMean, 0.5}, {kMaximum, 0.5}, {kMinimum, 0.5}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        double mn = 0, mx = 0;
        // The call succeeds even though the body has no usable spread; that is reported by a
        // minimum above the maximum, so callers must compare the two as well as test the result.
        ASSERT_TRUE(RND_CurvatureRange({sphere}, c.kind, &mn, &mx));
        EXPECT_GT(mn, mx) << "a spread within the facets' error is no range";
        // The array holds two doubles per vertex: the pair for vertex i is at 2 * i and 2 * i + 1.
        const double* k = sphere->data.Analysis.m_curvatures;
        ASSERT_NE(k, nullptr);
        for (long i = 0; i < n; ++i)
            ASSERT_NEAR(RND_CurvatureValue(c.kind, k[2 * i], k[2 * i + 1]), c.value, 1e-3) << i;
        ASSERT_TRUE(RND_CurvatureColors(sphere, c.kind, 0, 1));
        EXPECT_EQ(sphere->data.Analysis.m_curvaturePlot, 1);
        EXPECT_EQ(Colours(sphere->data.Analysis.m_curvatureColors, n).size(), 1u);
    }
}

// The analysis display's collection keeps the bodies' curvatures; other modes leave them.
TEST_F(FalseColors, TheAnalysisDisplayKeepsTheCurvatures) {
    SolidClass* sphere = Sphere(1.0);
    thelist->Insert(sphere);
    // Mode 4 runs first because the array is still null then; after mode 9 the check could not
    // show that mode 4 leaves it alone.
    RND_3DLib(4);
    EXPECT_EQ(sphere->data.Analysis.m_curvatures, nullptr);
    RND_3DLib(9);
    ASSERT_NE(sphere->data.Analysis.m_curvatures, nullptr);
    // m_count counts vertices, not doubles, so the array is twice that long.
    EXPECT_EQ(sphere->data.Analysis.m_count, Vertices(sphere));
    EXPECT_NEAR(sphere->data.Analysis.m_curvatures[0], 1.0, 1e-3);
}

TEST_F(FalseColors, TheCylinderHasNoGaussianCurvature) {
    SolidClass* cylinder = Cylinder(4.0, 10.0);
    thelist->Insert(cylinder);
    const long n = Vertices(cylinder);
    ASSERT_TRUE(RND_CurvatureColors(cylinder, kGaussian, -1, 1));
    const double* k = cylinder->data.Analysis.m_curvatures;
    ASSERT_NE(k, nullptr);
    for (long i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // The pair is 1/4 and 0: product 0, maximum 0.25, mean 0.125. The product gets the tighter
        // tolerance because the normals do not turn at all along the axis.
        EXPECT_NEAR(RND_CurvatureValue(kGaussian, k[2 * i], k[2 * i + 1]), 0.0, 1e-6);
        EXPECT_NEAR(RND_CurvatureValue(kMaximum, k[2 * i], k[2 * i + 1]), 0.25, 1e-3);
        EXPECT_NEAR(RND_CurvatureValue(kMean, k[2 * i], k[2 * i + 1]), 0.125, 1e-3);
    }
    // Gaussian 0 sits in the middle of (-1, 1): green.
    EXPECT_EQ(cylinder->data.Analysis.m_curvatureColors[0], RND_FalseColor(0, -1, 1));
}

TEST(FalseColor, TheDraftAngleIsMeasuredFromThePullDirection) {
    struct Case {
        Pt3D normal, pull;
        double degrees;
    };
    // The angle is 90 degrees less the angle between normal and pull. For (1, 0, 1) and (0, 0, 5)
    // the dot product 5 over the lengths 1.414 * 5 gives 0.707, whose arcsine is 45 degrees.
    const Case cases[] = {
        {Pt3D(0, 0, 1), Pt3D(0, 0, 1), 90},   // facing the pull: perpendicular to it
        {Pt3D(1, 0, 0), Pt3D(0, 0, 1), 0},    // a wall along the pull
        {Pt3D(0, 0, -1), Pt3D(0, 0, 1), -90}, // an undercut
        {Pt3D(1, 0, 1), Pt3D(0, 0, 5), 45},   // neither needs unit length
        {Pt3D(0, 1, 0), Pt3D(0, 1, 0), 90},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(RND_DraftAngle(c.normal, c.pull), c.degrees, 1e-9);
    }
    // The scale runs blue, green, red; an empty range is green.
    EXPECT_EQ(RND_FalseColor(-90, -90, 90), RGB8(0, 0, 255));
    EXPECT_EQ(RND_FalseColor(0, -90, 90), RGB8(0, 255, 0));
    // Values beyond the range take the colour of the nearer end.
    EXPECT_EQ(RND_FalseColor(500, -90, 90), RGB8(255, 0, 0));
    EXPECT_EQ(RND_FalseColor(3, 1, 1), RGB8(0, 255, 0));
}

// A top face takes the red end (90 degrees), a side wall green (0 degrees); a pull direction
// along x turns them round.
TEST_F(FalseColors, TheDraftColoursFollowThePullDirection) {
    auto* body = new SolidClass;
    const double normals[2][3] = {{0, 0, 1}, {1, 0, 0}};
    const double corners[2][4][3] = {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                                     {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    for (int f = 0; f < 2; ++f) {
        // Faces are numbered from 1, and each has its own four vertices, with indices that restart
        // at 0. The shared edge is therefore stored twice, which lets it be red on one face and
        // green on the other.
        body->data.Facets.Prepare(f + 1, 4, 1, 4, false);
        for (auto const& p : corners[f]) {
            body->data.Facets.AddVertex(f + 1, p[0], p[1], p[2]);
            body->data.Facets.AddNormal(f + 1, normals[f][0], normals[f][1], normals[f][2]);
        }
        const int32_t v[4] = {0, 1, 2, 3};
        body->data.Facets.AddFacet(f + 1, v, v);
    }
    thelist->Insert(body);
    ASSERT_EQ(Vertices(body), 8);
    const RGB8 red(255, 0, 0), green(0, 255, 0);
    ASSERT_TRUE(RND_DraftColors(body, Pt3D(0, 0, 1), -90, 90));
    // Held by reference, so the checks after the second colouring read the current pointer and
    // colours.
    SurfAnalData const& a = body->data.Analysis;
    EXPECT_EQ(a.m_draftPlot, 1);
    ASSERT_NE(a.m_draftColors, nullptr);
    // The colours of all faces lie in one run, face after face: 0 to 3 belong to the top, 4 to 7
    // to the wall.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.m_draftColors[i], red) << i;
        EXPECT_EQ(a.m_draftColors[4 + i], green) << i;
    }
    ASSERT_TRUE(RND_DraftColors(body, Pt3D(1, 0, 0), -90, 90));
    EXPECT_EQ(a.m_draftColors[0], green);
    EXPECT_EQ(a.m_draftColors[4], red);
}

// The modeler's curvatures are taken where it answers; the facets' estimate fills the rest.
TEST_F(FalseColors, TheModelersCurvaturesComeFirst) {
    SolidClass* sphere = Sphere(2.0);
    thelist->Insert(sphere);
    const long n = Vertices(sphere);
    FacetStruct* facets = nullptr;
    long nv = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
    SURFU_GetFacetPtr(sphere, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    ASSERT_EQ(nv, n);
    struct Case {
        const char* name;
        void (*hook)(EntData*, long, double*, DPt3D*);
        double first, second; // the first and the second vertex's k1
    };
    // The facets' estimate for radius 2 is 0.5. The hooks answer with -0.5 or 7, which it cannot
    // produce, so each expected number tells which source was used.
    const Case cases[] = {
        {"no modeler", nullptr, 0.5, 0.5},
        {"answers all",
         [](EntData*, long count, double* k, DPt3D*) {
             for (long i = 0; i < 2 * count; ++i)
                 k[i] = -0.5;
         },
         -0.5, -0.5},
        {"answers the first only",
         [](EntData*, long, double* k, DPt3D*) {
             k[0] = 7;
             k[1] = 3;
         },
         7, 0.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RND_FalseColorHooks().curvatures = c.hook;
        // A fresh zeroed buffer for each case keeps one case's answers from passing for the next
        // one's.
        std::vector<double> k(size_t(2 * n), 0.0);
        RND_PrincipalCurvatures(sphere, n, verts, k.data());
        EXPECT_NEAR(k[0], c.first, 1e-3);
        // k[2] is the second vertex's first value. In the last case the hook leaves it unwritten,
        // so 0.5 has to come from the facets.
        EXPECT_NEAR(k[2], c.second, 1e-3);
    }
}

} // namespace
