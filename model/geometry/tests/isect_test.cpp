/*
 * Checks the intersection routines for rays, segments, facets and planes against facet lists,
 * using coordinates simple enough to verify by hand. Tri and Quad build the facets, whose indices
 * point into vertex and normal arrays local to each test. The ray and segment routines fill
 * buffers of the caller, whereas the facet and plane routines hand back a new point array that the
 * test releases with SafeFree. Ray mode 1 also reads the global RenderOptions, which its test
 * resets at the end.
 */
#include "model/geometry/isect.h"

#include "foundation/base/safemalloc.h"
#include "model/solids/solid.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// The fourth index of -1 marks a triangle. Normals use the same indices as vertices, so a normal
// array has to run parallel to its vertex array.
FacetStruct Tri(int a, int b, int c) {
    return FacetStruct{{a, b, c, -1}, {a, b, c, -1}, 0, nullptr};
}

FacetStruct Quad(int a, int b, int c, int d) {
    return FacetStruct{{a, b, c, d}, {a, b, c, d}, 0, nullptr};
}

const Pt3D kDown(0, 0, -1);

TEST(IsectRay, HitsTheUnitTriangleOnlyAhead) {
    DPt3D verts[3] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)};
    DPt3D normals[3] = {DPt3D(0, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 0, 1)};
    FacetStruct f = Tri(0, 1, 2);
    Pt3D hit, normal;
    ASSERT_EQ(ISECT_RAY_Facet(Pt3D(0.2, 0.2, 5), kDown, 0, &f, verts, normals, 1, &hit, &normal),
              1);
    ExpectNear(hit, Pt3D(0.2, 0.2, 0), 1e-6);
    ExpectNear(normal, Pt3D(0, 0, 1), 1e-6);
    EXPECT_EQ(
        ISECT_RAY_Facet(Pt3D(0.2, 0.2, 5), Pt3D(0, 0, 1), 0, &f, verts, normals, 1, &hit, &normal),
        0)
        << "behind the origin";
    // The point is past the sloping edge x + y = 1, since 0.8 + 0.8 = 1.6; the hit above has 0.2 +
    // 0.2 = 0.4.
    EXPECT_EQ(ISECT_RAY_Facet(Pt3D(0.8, 0.8, 5), kDown, 0, &f, verts, normals, 1, &hit, &normal), 0)
        << "beside the triangle";
}

TEST(IsectRay, NormalsAreInterpolatedAndQuadsUseTheirSecondHalf) {
    // A square of two halves: a ray near corner 3 passes only through the half 2, 3, 0.
    Pt3D verts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    Pt3D normals[4] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 1)};
    FacetStruct q = Quad(0, 1, 2, 3);
    Pt3D hit, normal;
    ASSERT_EQ(ISECT_RAY_DFacet(Pt3D(0.1, 0.9, 2), kDown, 0, &q, verts, normals, 1, &hit, &normal),
              1);
    ExpectNear(hit, Pt3D(0.1, 0.9, 0), 1e-12);
    // The hit has the weights 0.1, 0.8 and 0.1 for corners 2, 3 and 0. A plain blend of their
    // normals is (0.1, 0, 0.9), about 0.906 long, so the length check below fails unless the
    // result is scaled to 1.
    EXPECT_GT(normal.x, 0.0) << "weighted toward corner 2's normal";
    EXPECT_NEAR(normal.length(), 1.0, 1e-12);

    // At corner 2 itself the normal is that corner's.
    ASSERT_EQ(ISECT_RAY_DFacet(Pt3D(1, 1, 2), kDown, 0, &q, verts, normals, 1, &hit, &normal), 1);
    ExpectNear(normal, Pt3D(1, 0, 0), 1e-9);
}

TEST(IsectRay, NearestHitUnlessTheFirstIsAskedFor) {
    DPt3D verts[6] = {DPt3D(0, 0, -1), DPt3D(1, 0, -1), DPt3D(0, 1, -1),
                      DPt3D(0, 0, 0),  DPt3D(1, 0, 0),  DPt3D(0, 1, 0)};
    DPt3D normals[6] = {DPt3D(0, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 0, 1),
                        DPt3D(0, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 0, 1)};
    // The hits lie 6 and 5 units along the ray. With the farther facet first, the nearest-hit and
    // first-hit modes must give different answers.
    FacetStruct facets[2] = {Tri(0, 1, 2), Tri(3, 4, 5)}; // the farther one first
    Pt3D hit, normal;
    ASSERT_EQ(
        ISECT_RAY_Facet(Pt3D(0.2, 0.2, 5), kDown, 0, facets, verts, normals, 2, &hit, &normal), 1);
    EXPECT_NEAR(hit.z, 0.0, 1e-6) << "the nearer facet";
    ASSERT_EQ(ISECT_RAY_Facet(Pt3D(0.2, 0.2, 5), kDown, ISECT_RAY_FIRST_HIT, facets, verts, normals,
                              2, &hit, &normal),
              1);
    EXPECT_NEAR(hit.z, -1.0, 1e-6) << "the first facet in list order";
}

TEST(IsectRay, RayRecordsLimitTheFacetsTestedInModeOne) {
    DPt3D verts[3] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)};
    DPt3D normals[3] = {DPt3D(0, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 0, 1)};
    // The record spans x from 10 to 20 and y from 30 to 40, bounds included. The ray itself
    // pierces the triangle in every case, so a miss can come only from the record.
    RayStruct record{10, 20, 30, 40};
    FacetStruct f = Tri(0, 1, 2);
    f.ray = &record;
    Pt3D hit, normal;
    const Pt3D from(0.2, 0.2, 5);
    struct {
        short x, y, mode, want;
        const char* what;
    } cases[] = {
        {15, 35, 1, 1, "inside the record"},
        {10, 40, 1, 1, "on its bounds"},
        {9, 35, 1, 0, "left of it"},
        {15, 41, 1, 0, "below it"},
        {9, 35, 0, 1, "records ignored outside mode 1"},
        {9, 35, short(1 | ISECT_RAY_FIRST_HIT), 1, "mode 1 with the first-hit bit is not mode 1"},
    };
    for (auto const& c : cases) {
        RenderOptions.rayX = c.x;
        RenderOptions.rayY = c.y;
        // A non-fatal check is needed here: an ASSERT would leave the test before RenderOptions is
        // reset, and later tests would inherit the ray position.
        EXPECT_EQ(ISECT_RAY_Facet(from, kDown, c.mode, &f, verts, normals, 1, &hit, &normal),
                  c.want)
            << c.what;
    }
    RenderOptions = RenderClass();
}

TEST(IsectLine, SegmentPiercesFacets) {
    DPt3D verts[6] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0),
                      DPt3D(0, 0, 1), DPt3D(1, 0, 1), DPt3D(0, 1, 1)};
    FacetStruct facets[2] = {Tri(0, 1, 2), Tri(3, 4, 5)};
    Pt3D seg[2] = {Pt3D(0.2, 0.2, -1), Pt3D(0.2, 0.2, 3)};
    Pt3D out[4];
    short hits = 0;
    ASSERT_EQ(ISECT_Line_FacetPtr(seg, facets, verts, 6, 2, &hits, out), 1);
    EXPECT_EQ(hits, 2);
    ExpectNear(out[0], Pt3D(0.2, 0.2, 0), 1e-6);
    ExpectNear(out[1], Pt3D(0.2, 0.2, 1), 1e-6);

    // The count is an input too: 0 on entry collects the hits, -1 asks for the first one. In that
    // mode the return value alone reports the hit.
    hits = -1;
    ASSERT_EQ(ISECT_Line_FacetPtr(seg, facets, verts, 6, 2, &hits, out), 1);
    EXPECT_EQ(hits, 0) << "first-hit mode leaves the count at 0";
    ExpectNear(out[0], Pt3D(0.2, 0.2, 0), 1e-6);

    // The segment is 1.5 long and the facets lie 1 and 2 from its start, so the second is out of
    // reach.
    Pt3D shortSeg[2] = {Pt3D(0.2, 0.2, -1), Pt3D(0.2, 0.2, 0.5)};
    hits = 0;
    ASSERT_EQ(ISECT_Line_FacetPtr(shortSeg, facets, verts, 6, 2, &hits, out), 1);
    EXPECT_EQ(hits, 1) << "only hits within the segment's length";

    Pt3D point[2] = {Pt3D(0.2, 0.2, 0.5), Pt3D(0.2, 0.2, 0.5)};
    hits = 0;
    EXPECT_EQ(ISECT_Line_FacetPtr(point, facets, verts, 6, 2, &hits, out), 0) << "zero length";
}

TEST(IsectLine, SegmentBeyondTheVertexExtentsIsNotTested) {
    // The extents cover the first three vertices (z = 0); the facet uses three others at z = 10,
    // which the segment would pierce if it were tested.
    DPt3D verts[6] = {DPt3D(0, 0, 0),  DPt3D(1, 0, 0),  DPt3D(0, 1, 0),
                      DPt3D(0, 0, 10), DPt3D(1, 0, 10), DPt3D(0, 1, 10)};
    FacetStruct f = Tri(3, 4, 5);
    Pt3D seg[2] = {Pt3D(0.2, 0.2, 5), Pt3D(0.2, 0.2, 15)};
    Pt3D out[2];
    short hits = 0;
    // Only the vertex count differs between the two calls. Three vertices give extents at z = 0,
    // clear of the segment's 5 to 15; six give 0 to 10, which overlaps it. A count that leaves out
    // vertices used by the facets therefore loses real hits.
    EXPECT_EQ(ISECT_Line_FacetPtr(seg, &f, verts, 3, 1, &hits, out), 0);
    EXPECT_EQ(ISECT_Line_FacetPtr(seg, &f, verts, 6, 1, &hits, out), 1) << "when it is";
}

TEST(IsectFacets, FacetCrossingAListGivesOneSegment) {
    // Facet A stands upright in the plane y = 0. Two of its edges run from z = -1 to z = 1 and
    // cross B halfway, at x = 0.5 and x = -0.5; the third stays at z = 1. The count is in points,
    // so 2 means one segment.
    DPt3D vertsA[3] = {DPt3D(0, 0, -1), DPt3D(1, 0, 1), DPt3D(-1, 0, 1)};
    DPt3D vertsB[3] = {DPt3D(-10, -10, 0), DPt3D(10, -10, 0), DPt3D(0, 10, 0)};
    FacetStruct a = Tri(0, 1, 2), b = Tri(0, 1, 2);
    Pt3D* segs = nullptr;
    long count = -1;
    ISECT_Facet_FacetPtr(&a, vertsA, 3, 1, &b, vertsB, 3, 1, &segs, &count);
    ASSERT_NE(segs, nullptr);
    ASSERT_EQ(count, 2);
    ExpectNear(segs[0], Pt3D(0.5, 0, 0), 1e-6);
    ExpectNear(segs[1], Pt3D(-0.5, 0, 0), 1e-6);
    SafeFree(reinterpret_cast<long*>(segs));

    // Lifted clear of list B: no edge pierces it.
    DPt3D above[3] = {DPt3D(0, 0, 1), DPt3D(1, 0, 2), DPt3D(-1, 0, 2)};
    segs = nullptr;
    ISECT_Facet_FacetPtr(&a, above, 3, 1, &b, vertsB, 3, 1, &segs, &count);
    EXPECT_EQ(count, 0);
    SafeFree(reinterpret_cast<long*>(segs));
}

TEST(IsectPlane, PlaneCutsTable) {
    const Pt3D xPlane(1, 0, 0);
    // Points come out in edge order: in the first case edge 0-1 is cut at (1, -0.5) before edge
    // 2-0 at (1, 0.5). A corner on the plane counts once although two edges meet there, which
    // keeps the second case at 2 points. The square is cut along its outline: its diagonal would
    // add a point at (1, 1).
    struct {
        std::vector<DPt3D> verts;
        FacetStruct facet;
        Pt3D point, normal;
        long want;
        Pt3D a, b;
        const char* what;
    } cases[] = {
        {{DPt3D(0, 0, 0), DPt3D(2, -1, 0), DPt3D(2, 1, 0)},
         Tri(0, 1, 2),
         Pt3D(1, 0, 0),
         xPlane,
         2,
         Pt3D(1, -0.5, 0),
         Pt3D(1, 0.5, 0),
         "across two edges"},
        {{DPt3D(0, 0, 0), DPt3D(1, -1, 0), DPt3D(-1, -1, 0)},
         Tri(0, 1, 2),
         Pt3D(0, 0, 0),
         xPlane,
         2,
         Pt3D(0, 0, 0),
         Pt3D(0, -1, 0),
         "through corner 0 and across the opposite edge"},
        {{DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)},
         Tri(0, 1, 2),
         Pt3D(0, 0, 0),
         Pt3D(0, 0, 1),
         0,
         Pt3D(),
         Pt3D(),
         "a facet lying in the plane"},
        {{DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)},
         Tri(0, 1, 2),
         Pt3D(5, 0, 0),
         xPlane,
         0,
         Pt3D(),
         Pt3D(),
         "a plane beside the facet"},
        {{DPt3D(0, 0, 0), DPt3D(2, 0, 0), DPt3D(2, 2, 0), DPt3D(0, 2, 0)},
         Quad(0, 1, 2, 3),
         Pt3D(0, 1, 0),
         Pt3D(0, 1, 0),
         2,
         Pt3D(2, 1, 0),
         Pt3D(0, 1, 0),
         "a four-sided facet"},
    };
    for (auto& c : cases) {
        Pt3D* segs = nullptr;
        long n = -1;
        ISECT_Pln_FacetPtr(&c.facet, c.verts.data(), 1, c.point, c.normal, &segs, &n);
        // The array is expected even when the plane cuts nothing, so it has to be freed for a
        // count of 0 as well.
        ASSERT_NE(segs, nullptr) << c.what;
        ASSERT_EQ(n, c.want) << c.what;
        if (n == 2) {
            ExpectNear(segs[0], c.a, 1e-6, c.what);
            ExpectNear(segs[1], c.b, 1e-6, c.what);
        }
        SafeFree(reinterpret_cast<long*>(segs));
    }
}

} // namespace
