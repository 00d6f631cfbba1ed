#include "model/geometry/polygon.h"

#include "foundation/base/safemalloc.h"
#include "foundation/geometry/matrix4.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Tri = std::array<int, 3>;

void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

std::vector<Pt3D> XY(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<Pt3D> v;
    for (auto const& p : pts)
        v.emplace_back(p.first, p.second, 0);
    return v;
}

std::vector<Pt3D> Reversed(std::vector<Pt3D> v) {
    return std::vector<Pt3D>(v.rbegin(), v.rend());
}

// The facets as index triples, checking the fixed fields of every facet on the way.
std::vector<Tri> Facets(std::vector<Pt3D>& pts, Pt3D const& normal) {
    FacetStruct* facets = nullptr;
    long count = -1;
    EXPECT_EQ(GEOMU_PolygonToFacets(pts.data(), long(pts.size()), normal, &facets, &count), 1);
    std::vector<Tri> out;
    for (long i = 0; i < count; ++i) {
        FacetStruct const& f = facets[i];
        EXPECT_EQ(f.vertex[3], -1);
        EXPECT_EQ(f.normal[0], 0);
        EXPECT_EQ(f.normal[2], 0);
        EXPECT_EQ(f.normal[3], -1);
        EXPECT_EQ(f.faceId, 0);
        EXPECT_EQ(f.ray, nullptr);
        out.push_back({f.vertex[0], f.vertex[1], f.vertex[2]});
    }
    SafeFree(reinterpret_cast<long*>(facets));
    return out;
}

double FacetArea(std::vector<Pt3D> const& pts, std::vector<Tri> const& facets) {
    double sum = 0;
    for (Tri const& t : facets) {
        Pt3D tri[3] = {pts[t[0]], pts[t[1]], pts[t[2]]};
        sum += GEOMU_TriArea(tri);
    }
    return sum;
}

std::vector<Pt3D> RegularPolygon(long n, double r) {
    std::vector<Pt3D> v;
    for (long i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        v.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    return v;
}

const Pt3D kZ(0, 0, 1);

TEST(PolygonFacets, SquareAndLShapeGiveTheKnownFacets) {
    auto square = XY({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_EQ(Facets(square, kZ), (std::vector<Tri>{{0, 1, 2}, {2, 3, 0}}));

    auto ell = XY({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    EXPECT_EQ(Facets(ell, kZ), (std::vector<Tri>{{0, 1, 2}, {2, 3, 0}, {3, 4, 0}, {4, 5, 0}}));
}

// Listed the other way round, a polygon is oriented first: the same triangles come out, with
// their indices into the caller's list and the same turning sense in the plane.
TEST(PolygonFacets, ReverseOrientationIsTriangulatedToo) {
    auto square = Reversed(XY({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(Facets(square, kZ), (std::vector<Tri>{{3, 2, 1}, {1, 0, 3}}));

    auto ell = Reversed(XY({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}));
    auto facets = Facets(ell, kZ);
    ASSERT_EQ(facets.size(), 4u);
    EXPECT_NEAR(FacetArea(ell, facets), 3.0, 1e-12) << "the notch stays empty";
    for (Tri const& t : facets) {
        Pt3D tri[3] = {ell[t[0]], ell[t[1]], ell[t[2]]};
        EXPECT_GT(GEOMU_TriArea2D(tri), 0) << "clockwise like the facets of the forward list";
    }
}

TEST(PolygonFacets, OtherPlanesClosedListsAndDegenerateInput) {
    // The L-shape in the YZ plane: the plane of work drops x.
    std::vector<Pt3D> yz;
    for (Pt3D const& p : XY({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}))
        yz.emplace_back(5, p.x, p.y);
    auto facets = Facets(yz, Pt3D(-1, 0, 0));
    EXPECT_EQ(facets.size(), 4u);
    EXPECT_NEAR(FacetArea(yz, facets), 3.0, 1e-12);

    // A closed list (last point repeated): no facet on the repeated point lies over the
    // facets of the first corner.
    auto hex = Reversed(RegularPolygon(6, 1));
    hex.push_back(hex[0]);
    facets = Facets(hex, kZ);
    EXPECT_EQ(facets, (std::vector<Tri>{{0, 1, 2}, {2, 3, 0}, {3, 4, 0}, {4, 5, 0}}));

    // Too few or only collinear points: no facets, and still success with an array.
    auto two = XY({{0, 0}, {1, 0}});
    EXPECT_TRUE(Facets(two, kZ).empty());
    auto flat = XY({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_TRUE(Facets(flat, kZ).empty());
}

// Every simple polygon, from any starting corner, either way round, open or closed: n - 2
// facets that cover exactly its area (no facet over a notch, no two facets over each other).
TEST(PolygonFacets, FacetsCoverThePolygonExactlyOnce) {
    std::vector<std::vector<Pt3D>> shapes = {
        XY({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}),
        XY({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}}),
        XY({{0, 0},
            {0, 4},
            {1, 4},
            {1, 1},
            {2, 1},
            {2, 4},
            {3, 4},
            {3, 1},
            {4, 1},
            {4, 4},
            {5, 4},
            {5, 0}}),
        XY({{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}}), // a corner in the middle of a side
        XY({{0, 0}, {1, 3}, {2, 0.5}, {3, 3}, {4, 0}}),
    };
    std::vector<Pt3D> star;
    for (int i = 0; i < 10; ++i) {
        double a = M_PI * i / 5, r = (i % 2) ? 4 : 10;
        star.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    shapes.push_back(star);

    Pt3D z = kZ;
    for (size_t s = 0; s < shapes.size(); ++s) {
        const long n = long(shapes[s].size());
        Pt3D cg;
        const double area = std::fabs(GEOMU_CalcAreaCG(shapes[s].data(), &z, n, &cg));
        for (int reverse = 0; reverse < 2; ++reverse) {
            for (long start = 0; start < n; ++start) {
                for (int closed = 0; closed < 2; ++closed) {
                    std::vector<Pt3D> pts;
                    for (long i = 0; i < n; ++i)
                        pts.push_back(shapes[s][(start + i) % n]);
                    if (reverse) pts = Reversed(pts);
                    if (closed) pts.push_back(pts[0]);
                    auto facets = Facets(pts, kZ);
                    EXPECT_EQ(long(facets.size()), n - 2)
                        << "shape " << s << " start " << start << " reverse " << reverse
                        << " closed " << closed;
                    EXPECT_NEAR(FacetArea(pts, facets), area, 1e-9)
                        << "shape " << s << " start " << start << " reverse " << reverse
                        << " closed " << closed;
                }
            }
        }
    }
}

TEST(PolygonFacets, ConvexPolygonOfManyPoints) {
    // Large enough that every ear keeps the facets' minimum area of 0.001.
    auto circle = Reversed(RegularPolygon(300, 100));
    auto facets = Facets(circle, kZ);
    EXPECT_EQ(facets.size(), 298u);
    EXPECT_NEAR(FacetArea(circle, facets), 150 * 10000 * std::sin(2 * M_PI / 300), 1e-6);
}

// Outlines of many corners, most of them concave: still n - 2 facets covering the area once.
TEST(PolygonFacets, LargeConcaveOutlines) {
    std::vector<Pt3D> rippled, comb;
    for (long i = 0; i < 600; ++i) {
        const double a = -2 * M_PI * i / 600, r = 1000.0 * ((i % 2) ? 0.98 : 1.0);
        rippled.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    // A comb of 80 teeth, each 1 wide and 10 high with gaps of 1, on a base 2 high.
    comb.emplace_back(0, 0, 0);
    for (int t = 0; t < 80; ++t) {
        comb.emplace_back(2 * t, 12, 0);
        comb.emplace_back(2 * t + 1, 12, 0);
        comb.emplace_back(2 * t + 1, 2, 0);
        comb.emplace_back(2 * t + 2, 2, 0);
    }
    comb.back() = Pt3D(159, 0, 0);
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
    } cases[] = {{"rippled", rippled}, {"rippled reversed", Reversed(rippled)}, {"comb", comb}};
    Pt3D z = kZ;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long n = long(c.pts.size());
        Pt3D cg;
        const double area = std::fabs(GEOMU_CalcAreaCG(c.pts.data(), &z, n, &cg));
        auto facets = Facets(c.pts, kZ);
        EXPECT_EQ(long(facets.size()), n - 2);
        EXPECT_NEAR(FacetArea(c.pts, facets), area, 1e-6 * area);
    }
}

// A ring merged into one contour through its bridge: the facets cover the ring, not the hole.
TEST(PolygonFacets, ContourWithAMergedHole) {
    auto outer = XY({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    auto hole = XY({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}});
    long n = 0;
    Pt3D* merged = nullptr;
    ASSERT_EQ(GEOMU_PolyAddHole(long(outer.size()), outer.data(), long(hole.size()), hole.data(),
                                &n, &merged),
              1);
    std::vector<Pt3D> ring(merged, merged + n);
    SafeFree(reinterpret_cast<long*>(merged));
    auto facets = Facets(ring, kZ);
    EXPECT_NEAR(FacetArea(ring, facets), 15.0, 1e-9);
    for (Tri const& t : facets) {
        const Pt3D centre = (ring[t[0]] + ring[t[1]] + ring[t[2]]) * (1.0 / 3);
        EXPECT_FALSE(centre.x > 1 && centre.x < 2 && centre.y > 1 && centre.y < 2)
            << "a facet over the hole";
    }
}

TEST(PolygonTriangle, PtInTriangleTable) {
    Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0)};
    struct {
        Pt3D p;
        short want;
        const char* what;
    } cases[] = {
        {Pt3D(2.0 / 3, 2.0 / 3, 0), 1, "centroid"},
        {Pt3D(1, 0, 0), 2, "first edge"},
        {Pt3D(1, 1, 0), 2, "second edge"},
        {Pt3D(0, 1, 0), 2, "closing edge"},
        {Pt3D(0, 0, 0), 0, "corner"},
        {Pt3D(3, 0, 0), 0, "on the first edge's line, beyond it"},
        {Pt3D(2, 2, 0), 0, "outside"},
        {Pt3D(0.5, 0.5, 1), 0, "above the plane"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(GEOMU_PtInTriangle(c.p, tri), c.want) << c.what;

    Pt3D tiny[3] = {Pt3D(0, 0, 0), Pt3D(0.01, 0, 0), Pt3D(0, 0.01, 0)}; // area 5e-5
    EXPECT_EQ(GEOMU_PtInTriangle(Pt3D(0.002, 0.002, 0), tiny), 0);
}

TEST(PolygonTriangle, PtInTriangle2DTable) {
    Pt3D tri[3] = {Pt3D(0, 0, 5), Pt3D(2, 0, -1), Pt3D(0, 2, 3)};
    struct {
        Pt3D p;
        short want;
        const char* what;
    } cases[] = {
        {Pt3D(0.5, 0.5, 100), 1, "inside, z ignored"},
        {Pt3D(1, 0, 0), 2, "first edge"},
        {Pt3D(1, 1, 0), 2, "second edge"},
        {Pt3D(0, 1, 0), 2, "edge from the third corner back to the first"},
        {Pt3D(1.5, 1.5, 0), 0, "outside, inside the box"},
        {Pt3D(-0.1, 0.5, 0), 0, "left of the box"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(GEOMU_PtInTriangle2D(c.p, tri), c.want) << c.what;
    Pt3D flat[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 2, 0)};
    EXPECT_EQ(GEOMU_PtInTriangle2D(Pt3D(1, 1, 0), flat), 0);

    Pt3D ccw[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    EXPECT_DOUBLE_EQ(GEOMU_TriArea2D(ccw), -0.5);
    EXPECT_DOUBLE_EQ(GEOMU_TriArea(ccw), 0.5);
    Pt3D cw[3] = {ccw[0], ccw[2], ccw[1]};
    EXPECT_DOUBLE_EQ(GEOMU_TriArea2D(cw), 0.5);
    EXPECT_DOUBLE_EQ(GEOMU_TriArea(cw), 0.5);
}

TEST(PolygonInside, PtInPolygonTable) {
    auto square = XY({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    auto arrow = XY({{0, 0}, {4, 2}, {0, 4}}); // its tip (4, 2) is level with (1, 2)
    auto ell = XY({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    Pt3D z = kZ;
    struct {
        std::vector<Pt3D>* poly;
        Pt3D p;
        short want;
        const char* what;
    } cases[] = {
        {&square, Pt3D(2, 2, 0), 1, "inside"},
        {&square, Pt3D(5, 2, 0), 0, "outside the box"},
        {&square, Pt3D(2, 4, 0), 1, "on the box's border: tested further"},
        {&arrow, Pt3D(1, 2, 0), 1, "the ray through a corner counts it once"},
        {&arrow, Pt3D(3.5, 3.5, 0), 0, "in the box, outside the polygon"},
        {&ell, Pt3D(0.5, 1.5, 0), 1, "in the upright of the L"},
        {&ell, Pt3D(1.5, 1.5, 0), 0, "in the notch"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(GEOMU_PtInPolygon(c.p, &z, c.poly->data(), long(c.poly->size())), c.want)
            << c.what;
}

TEST(PolygonInside, SeenAlongTheNormalOrTheCurrentView) {
    // The square in the XZ plane: along the normal (0, 1, 0) it is a square; along the world
    // Z axis (no view, no normal) it collapses to a line and nothing is inside.
    std::vector<Pt3D> xz = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 0, 4), Pt3D(0, 0, 4)};
    Pt3D n(0, 1, 0);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(1, 7, 3), &n, xz.data(), 4), 1);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(1, 7, 5), &n, xz.data(), 4), 0);
    ASSERT_EQ(curview, nullptr);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(1, 0, 3), nullptr, xz.data(), 4), 0);

    // A view looking along -Y (its matrix turns Y onto Z) sees the square.
    ViewClass view;
    view.SetViewMatrix(Matrix4(Pt3D(0, 1, 0), Pt3D(0, 0, 1)));
    curview = &view;
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(1, 0, 3), nullptr, xz.data(), 4), 1);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(-1, 0, 3), nullptr, xz.data(), 4), 0);
    curview = nullptr;
}

TEST(PolygonArea, UnitTriangleAndItsReverse) {
    auto tri = XY({{0, 0}, {1, 0}, {0, 1}});
    Pt3D cg;
    EXPECT_NEAR(GEOMU_CalcAreaCG(tri.data(), nullptr, 3, &cg), -0.5, 1e-12);
    ExpectNear(cg, Pt3D(1.0 / 3, 1.0 / 3, 0), 1e-12);
    Pt3D z = kZ;
    EXPECT_NEAR(GEOMU_CalcAreaCG(tri.data(), &z, 3, &cg), -0.5, 1e-12);
    ExpectNear(cg, Pt3D(1.0 / 3, 1.0 / 3, 0), 1e-12);

    auto cw = Reversed(tri);
    EXPECT_NEAR(GEOMU_CalcAreaCG(cw.data(), &z, 3, &cg), 0.5, 1e-12);
    ExpectNear(cg, Pt3D(1.0 / 3, 1.0 / 3, 0), 1e-12);

    // A closed list gives the same area: the repeated point adds no closing edge.
    auto closed = tri;
    closed.push_back(tri[0]);
    EXPECT_NEAR(GEOMU_CalcAreaCG(closed.data(), &z, 4, &cg), -0.5, 1e-12);
}

TEST(PolygonArea, TiltedPlaneAndDegenerateLists) {
    // The unit square lifted into the plane x + z = 2: area 1 * sqrt(2) about its normal.
    std::vector<Pt3D> sq = {Pt3D(0, 0, 2), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 2)};
    Pt3D cg;
    EXPECT_NEAR(std::fabs(GEOMU_CalcAreaCG(sq.data(), nullptr, 4, &cg)), std::sqrt(2.0), 1e-12);
    ExpectNear(cg, Pt3D(0.5, 0.5, 1.5), 1e-12);

    auto line = XY({{0, 0}, {1, 0}, {2, 0}});
    Pt3D untouched(9, 9, 9);
    cg = untouched;
    EXPECT_EQ(GEOMU_CalcAreaCG(line.data(), nullptr, 3, &cg), 0.0);
    ExpectNear(cg, untouched, 0, "no normal: cg not written");
    Pt3D z = kZ;
    EXPECT_EQ(GEOMU_CalcAreaCG(line.data(), &z, 3, &cg), 0.0);
    ExpectNear(cg, line[0], 0, "zero area: the first point");
}

// Far more points than the application-wide work buffer holds: the true area, and points
// inside are found inside.
TEST(PolygonArea, FiveThousandPointPolygon) {
    const long n = 5000;
    auto circle = RegularPolygon(n, 3);
    const double exact = n / 2.0 * 9 * std::sin(2 * M_PI / n);
    Pt3D cg;
    EXPECT_NEAR(GEOMU_CalcAreaCG(circle.data(), nullptr, n, &cg), -exact, 1e-9);
    ExpectNear(cg, Pt3D(0, 0, 0), 1e-9);
    Pt3D z = kZ;
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(0.5, 0.5, 0), &z, circle.data(), n), 1);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(2.999, 0.1, 0), &z, circle.data(), n), 0);
}

TEST(PolygonOrder, OrderPointsInAnyPlane) {
    auto tri = XY({{0, 0}, {1, 0}, {0, 1}}); // counter-clockwise seen from +Z
    auto list = tri;
    GEOMU_OrderPoints(3, list.data(), 0);
    EXPECT_EQ(list[1].x, 1.0) << "already negative: unchanged";
    GEOMU_OrderPoints(3, list.data(), 1);
    EXPECT_EQ(list[0].y, 1.0) << "reversed to run clockwise";
    Pt3D z = kZ, cg;
    EXPECT_GT(GEOMU_CalcAreaCG(list.data(), &z, 3, &cg), 0);

    // In the YZ plane a list and its reverse must come out the same way round.
    std::vector<Pt3D> yz = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    auto rev = Reversed(yz);
    GEOMU_OrderPoints(3, yz.data(), 1);
    GEOMU_OrderPoints(3, rev.data(), 1);
    Pt3D x(1, 0, 0);
    double a = GEOMU_CalcAreaCG(yz.data(), &x, 3, &cg);
    double b = GEOMU_CalcAreaCG(rev.data(), &x, 3, &cg);
    EXPECT_NEAR(a, b, 1e-12);
    EXPECT_NEAR(std::fabs(a), 0.5, 1e-12);
}

double MergedArea(std::vector<Pt3D> outer, std::vector<Pt3D> hole, long* n) {
    Pt3D* merged = nullptr;
    EXPECT_EQ(GEOMU_PolyAddHole(long(outer.size()), outer.data(), long(hole.size()), hole.data(), n,
                                &merged),
              1);
    Pt3D z = kZ, cg;
    double area = GEOMU_CalcAreaCG(merged, &z, *n, &cg);
    EXPECT_EQ(merged[0], merged[*n - 1]) << "closed at the bridge";
    SafeFree(reinterpret_cast<long*>(merged));
    return area;
}

TEST(PolygonHole, MergedContourEnclosesTheRing) {
    auto outer = XY({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    auto hole = XY({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}});
    long n = 0;
    // Whatever way round the two lists are given, the ring's area is 16 - 1.
    EXPECT_NEAR(std::fabs(MergedArea(outer, hole, &n)), 15.0, 1e-9);
    EXPECT_EQ(n, 5 + 5 + 3);
    EXPECT_NEAR(std::fabs(MergedArea(Reversed(outer), hole, &n)), 15.0, 1e-9);
    EXPECT_NEAR(std::fabs(MergedArea(outer, Reversed(hole), &n)), 15.0, 1e-9);
    EXPECT_NEAR(std::fabs(MergedArea(Reversed(outer), Reversed(hole), &n)), 15.0, 1e-9);

    Pt3D* merged = nullptr;
    EXPECT_EQ(GEOMU_PolyAddHole(2, outer.data(), 5, hole.data(), &n, &merged), 0);
    EXPECT_EQ(merged, nullptr);
}

} // namespace
