// The sorted triangle list: clipping to the view window, splitting, back faces of solids,
// colours, growth, the heap sort's order.

#include "display/views/trifacets.h"
#include "model/entities/mesh.h"
#include "model/solids/solid.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A top view (view coordinates are model coordinates) whose window is 10 x 10: pieces longer
// than 0.5 are split.
class TriFacets : public ::testing::Test {
protected:
    // Sets the current view before the list is started. The list begins with room for 4 facets,
    // and TearDown frees it.
    void SetUp() override {
        view.viewMin = Pt3D(0, 0, -100);
        view.viewMax = Pt3D(10, 10, 100);
        view.viewNorm = Pt3D(0, 0, -1);
        curview = &view;
        ASSERT_TRUE(RENDER_StartFacets(4));
    }
    void TearDown() override {
        RENDER_FreeFacets();
        curview = nullptr;
    }
    static bool Inside(double x, double y) { return x >= 0 && x <= 10 && y >= 0 && y <= 10; }
    ViewClass view;
};

// Triangles go through AddFacet3 one at a time, and each piece left in the list is checked for
// position, edge length, colour and normal. An edge of 1.2 halves to 0.6 and then 0.3, so two
// rounds of four pieces make 16.
TEST_F(TriFacets, PiecesAreSplitToTheLimitAndKeptOnlyWhollyInside) {
    const double h = 1.2 * std::sqrt(3.0) / 2;
    struct Case {
        const char* what;
        Pt3D p[3];
        // The large triangle yields nothing although it covers the window, because none of its
        // corners is inside. The straddling one loses some of its 16 pieces but not all.
        long count; // -1: some, each inside
    };
    const Case cases[] = {
        {"edges of 0.12 width split twice each way", {{2, 2, 0}, {3.2, 2, 0}, {2.6, 2 + h, 0}}, 16},
        {"short edges are kept whole", {{2, 2, 0}, {2.4, 2, 0}, {2.2, 2.3, 0}}, 1},
        {"all corners outside, covering the window",
         {{-50, -50, 0}, {80, -50, 0}, {-50, 80, 0}},
         0},
        {"wholly beside the window", {{20, 2, 0}, {21.2, 2, 0}, {20.6, 2 + h, 0}}, 0},
        {"degenerate", {{2, 2, 0}, {3, 2, 0}, {4, 2, 0}}, 0},
        {"straddling the edge", {{-0.3, 3, 0}, {0.9, 3, 0}, {0.3, 3 + h, 0}}, -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again empties the list for each case. Room for one facet also makes the
        // 16-piece case grow it.
        ASSERT_TRUE(RENDER_StartFacets(1));
        // True is expected even where no piece is kept: dropping a triangle is not a failure.
        EXPECT_TRUE(AddFacet3(c.p, 0, RGB8(1, 2, 3), 0));
        if (c.count >= 0) {
            EXPECT_EQ(NumFacets, c.count);
        } else {
            EXPECT_GT(NumFacets, 0);
            EXPECT_LT(NumFacets, 16);
        }
        for (long i = 0; i < NumFacets; ++i) {
            TriFacet const& t = FacetPtr[i];
            EXPECT_TRUE(Inside(t.x0, t.y0) && Inside(t.x1, t.y1) && Inside(t.x2, t.y2));
            for (double e :
                 {std::hypot(t.x1 - t.x0, t.y1 - t.y0), std::hypot(t.x2 - t.x1, t.y2 - t.y1),
                  std::hypot(t.x0 - t.x2, t.y0 - t.y2)})
                EXPECT_LE(e, 0.5 + 1e-9);
            EXPECT_EQ(t.colour, RGB8(1, 2, 3));
            // The triangles lie in a plane of constant z, so the unit normal is along z; its sign
            // is left open.
            EXPECT_NEAR(std::fabs(t.normal.z), 1.0, 1e-6);
        }
    }
}

TEST_F(TriFacets, TheHeapSortLeavesTheFarthestFirst) {
    // Covers the empty list, one and two items, sorted and reversed input, and repeated depths.
    const std::vector<std::vector<double>> cases = {
        {}, {4}, {2, 1}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {3, -1, 3, 7, 0, 3, -8, 7, 2}};
    for (auto const& depths : cases) {
        SCOPED_TRACE(depths.size());
        ASSERT_TRUE(RENDER_StartFacets(long(depths.size())));
        for (double d : depths) {
            // The three corners share one z, so the facet's depth is d itself. The longest side is
            // about 0.42, under the splitting limit, so each depth gives exactly one facet.
            const Pt3D p[3] = {{1, 1, d}, {1.3, 1, d}, {1, 1.3, d}};
            AddFacet3(p, 0, RGB8(), 0);
        }
        ASSERT_EQ(NumFacets, long(depths.size()));
        SortTriFacet();
        std::vector<double> got;
        for (long i = 0; i < NumFacets; ++i)
            got.push_back(FacetPtr[i].depth);
        std::vector<double> want = depths;
        std::sort(want.begin(), want.end());
        // Ascending depth means farthest first, as the viewer looks along -z: -8 comes before 7.
        EXPECT_EQ(got, want);
    }
}

// One quadrilateral in the plane z = 1 facing +z or -z, as a solid face and as a mesh.
void QuadSolid(SolidClass* s, float nz) {
    s->data.Facets.Prepare(10, 4, 1, 4, false);
    // Sides of 0.3 have a diagonal of about 0.42, so the face becomes two triangles and is split
    // no further.
    const float c[4][2] = {{1, 1}, {1.3f, 1}, {1.3f, 1.3f}, {1, 1.3f}};
    for (auto const& p : c) {
        s->data.Facets.AddVertex(10, p[0], p[1], 1);
        s->data.Facets.AddNormal(10, 0, 0, nz);
    }
    const int32_t v[4] = {0, 1, 2, 3};
    s->data.Facets.AddFacet(10, v, v);
}

void QuadMesh(MeshClass* m, float nz) {
    const float c[4][2] = {{1, 1}, {1.3f, 1}, {1.3f, 1.3f}, {1, 1.3f}};
    for (auto const& p : c) {
        m->m_vertices.push_back(DPt3D(p[0], p[1], 1));
        m->m_normals.push_back(DPt3D(0, 0, nz));
    }
    // The braces zero the members not set here. Corner i uses vertex i and normal i.
    FacetStruct f{};
    for (int i = 0; i < 4; ++i)
        f.vertex[i] = f.normal[i] = i;
    m->m_facets.push_back(f);
}

// A face turned away (nz = -1) vanishes from a solid but stays as 2 triangles in a mesh. Edges are
// marked for meshes in modes 4 and 6, and not for the solid in mode 4.
TEST_F(TriFacets, SolidsLoseTheirBackFacesAndMeshesShowEdgesInTheEdgedModes) {
    struct Case {
        bool solid;
        float nz; // the viewer looks along -z
        short mode;
        long count;
        short edges;
    };
    const Case cases[] = {
        {true, 1, 5, 2, 0},  {true, -1, 5, 0, 0}, {true, 1, 4, 2, 0},  {false, -1, 5, 2, 0},
        {false, 1, 4, 2, 1}, {false, 1, 6, 2, 1}, {false, 1, 3, 2, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solid << " " << c.nz << " mode " << c.mode);
        SolidClass solid;
        MeshClass mesh;
        EntData* e = &solid;
        if (c.solid) {
            QuadSolid(&solid, c.nz);
        } else {
            QuadMesh(&mesh, c.nz);
            e = &mesh;
        }
        ASSERT_TRUE(RENDER_StartFacets(1));
        AddEntityFacets(e, RGB8(9, 9, 9), c.mode);
        ASSERT_EQ(NumFacets, c.count);
        for (long i = 0; i < NumFacets; ++i)
            EXPECT_EQ(FacetPtr[i].edges, c.edges);
    }
}

// Runs the whole path through RENDER_SortFacets: splitting, growth, colouring and sorting. Pure
// white and pure black both come out as 128 grey, while other colours pass unchanged.
TEST_F(TriFacets, SortFacetsGreysBlackAndWhiteAndGrowsPastItsCapacity) {
    struct Case {
        RGB8 colour, shown;
    };
    const Case cases[] = {{RGB8(255, 255, 255), RGB8(128, 128, 128)},
                          {RGB8(0, 0, 0), RGB8(128, 128, 128)},
                          {RGB8(10, 200, 30), RGB8(10, 200, 30)}};
    for (auto const& c : cases) {
        MeshClass mesh;
        // A 3 x 3 grid of quadrilaterals, each split into 4 x 4 x 2 pieces.
        for (int j = 0; j <= 3; ++j)
            for (int i = 0; i <= 3; ++i) {
                // Height rises with x, so the pieces differ in depth and the sort has work to do.
                mesh.m_vertices.push_back(DPt3D(1.0f + i, 1.0f + j, float(i)));
                mesh.m_normals.push_back(DPt3D(0, 0, 1));
            }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                FacetStruct f{};
                // Four vertices to a row, so i = 1, j = 2 gives 9, 10, 14, 13, going round the
                // cell.
                const int32_t v[4] = {j * 4 + i, j * 4 + i + 1, (j + 1) * 4 + i + 1,
                                      (j + 1) * 4 + i};
                for (int k = 0; k < 4; ++k)
                    f.vertex[k] = f.normal[k] = v[k];
                mesh.m_facets.push_back(f);
            }
        mesh.Color(c.colour);
        TriFacet* list = nullptr;
        long count = 0;
        ASSERT_EQ(RENDER_SortFacets(&mesh, 1, &list, &count), 1);
        // The caller receives the shared list, not a copy; it is released in TearDown.
        ASSERT_EQ(list, FacetPtr);
        // A lower bound of 72 pieces, well past the 4 places reserved in SetUp.
        EXPECT_GT(count, 9 * 2 * 4);
        EXPECT_EQ(count, NumFacets);
        for (long i = 0; i < count; ++i) {
            EXPECT_EQ(list[i].colour, c.shown);
            EXPECT_EQ(list[i].edges, 0);
            if (i) {
                // Neighbours may be equal, as pieces at the same height share a depth.
                EXPECT_LE(list[i - 1].depth, list[i].depth);
            }
        }
    }
}

} // namespace
