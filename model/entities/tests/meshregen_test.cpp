// Mesh regeneration: meshes through section curves, extrusions, the grid builder, and a mesh
// following its parents through the regeneration pass.

#include "model/annotations/poly.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/document_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class MeshRegenTest : public DocumentTest {
protected:
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        return l;
    }
    // A mesh through the sections, in link order.
    MeshClass* FromCurves(std::vector<EntData*> const& sections, double samples, short spacing = 1,
                          unsigned char subtype = MESH_CURVES_LENGTH) {
        // Regen finds the sections through the LINK_CMESH links, so the links, the subtype, the
        // spacing and the counts have to be in place before it runs. The order of the links
        // decides the order of the vertex rows: the first section linked gets the lowest vertex
        // numbers.
        auto* m = new MeshClass();
        m->m_flags.SetSubType(subtype);
        m->m_spacingKind = spacing;
        for (EntData* s : sections)
            LINK_AddPCLink(s, m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        m->m_numCurves = double(sections.size());
        m->m_numSamples = samples;
        m->Regen();
        thelist->Insert(m);
        return m;
    }
};

bool Same(DPt3D const& a, Pt3D const& b, double tolerance = 1e-5) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

TEST_F(MeshRegenTest, TwoParallelLinesGiveOneRowOfQuadrilaterals) {
    MeshClass* m =
        FromCurves({Line(Pt3D(0, 0, 0), Pt3D(24, 0, 0)), Line(Pt3D(0, 1, 0), Pt3D(24, 1, 0))}, 25);
    // Two sections of 25 samples make 50 vertices stored row by row, so sample j of the second
    // line is vertex 25 + j. A facet steps across to the second line, then along it, then back:
    // facet 3 is 3, 28, 29, 4.
    ASSERT_EQ(m->NumVertices(), 50);
    EXPECT_EQ(m->NumNormals(), 50);
    ASSERT_EQ(m->NumFacets(), 24);
    for (int32_t a = 0; a < 24; ++a) {
        FacetStruct const& f = m->m_facets[size_t(a)];
        EXPECT_EQ(f.vertex[0], a);
        EXPECT_EQ(f.vertex[1], a + 25);
        EXPECT_EQ(f.vertex[2], a + 26);
        EXPECT_EQ(f.vertex[3], a + 1);
    }
    EXPECT_TRUE(Same(m->m_vertices[7], Pt3D(7, 0, 0))) << "evenly spaced";
    for (DPt3D const& n : m->m_normals)
        EXPECT_TRUE(Same(n, Pt3D(0, 0, -1))) << "across (y) crossed with along (x)";
    EXPECT_EQ(m->m_flags.regenDue, 0);
}

TEST_F(MeshRegenTest, APointSectionMakesAFanOfTriangles) {
    // The point stands in for a whole row, its position repeated for the 5 samples as vertices 5
    // to 9. Facet 2 would be 2, 7, 8, 3, but 7 and 8 coincide, so it shrinks to 2, 7, 3, and -1 in
    // the fourth slot marks a triangle.
    auto* apex = new PointClass();
    const Pt3D top(5, 5, 5);
    apex->AssignPts(&top, 1);
    thelist->Insert(apex);
    MeshClass* m = FromCurves({Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), apex}, 5);
    ASSERT_EQ(m->NumFacets(), 4);
    for (int32_t a = 0; a < 4; ++a) {
        FacetStruct const& f = m->m_facets[size_t(a)];
        EXPECT_EQ(f.vertex[0], a);
        EXPECT_EQ(f.vertex[1], a + 5) << "the apex";
        EXPECT_EQ(f.vertex[2], a + 1);
        EXPECT_EQ(f.vertex[3], -1);
        EXPECT_EQ(f.normal[3], -1);
    }
}

TEST_F(MeshRegenTest, SpacingKindsPlaceTheSamplesAlongTheCurve) {
    // With 3 samples the middle one shows the spacing. On a length of 8, kind 2 puts it at 8 * (1
    // - 0.7071) = 2.343 and kind 3 at 8 * 0.7071 = 5.657. Kind 4 is symmetric and keeps it at 4.
    const double L = 8, c45 = std::cos(std::numbers::pi / 4);
    struct Case {
        const char* name;
        short kind;
        double at[3];
        short kindAfter;
    } const cases[] = {
        {"even", 1, {0, 4, 8}, 1},
        {"crowding towards the start", 2, {0, L * (1 - c45), 8}, 2},
        {"crowding towards the end", 3, {0, L * c45, 8}, 3},
        {"crowding towards both ends", 4, {0, 4, 8}, 4},
        {"an unknown kind spaces evenly", 0, {0, 4, 8}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass* m = FromCurves(
            {Line(Pt3D(0, 0, 0), Pt3D(L, 0, 0)), Line(Pt3D(0, 1, 0), Pt3D(L, 1, 0))}, 3, c.kind);
        ASSERT_EQ(m->NumVertices(), 6);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m->m_vertices[size_t(j)].x, c.at[j], 1e-5) << j;
        // Regen writes the kind it used back to the mesh: 0 becomes 1, the known kinds stay.
        EXPECT_EQ(m->m_spacingKind, c.kindAfter);
    }
}

TEST_F(MeshRegenTest, ReversedNegatesEveryNormalAndKeepsTheFacets) {
    MeshClass* m =
        FromCurves({Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), Line(Pt3D(0, 1, 1), Pt3D(4, 1, 1))}, 6);
    // Regen rebuilds the arrays inside the mesh, so the first result has to be copied before the
    // second run. The second line is raised in z as well as y, which gives the normals a non-zero
    // z to negate.
    const MeshStruct before = *m;
    m->m_reversed = 1;
    m->Regen();
    ASSERT_EQ(m->NumNormals(), before.NumNormals());
    for (size_t i = 0; i < before.m_normals.size(); ++i) {
        EXPECT_EQ(m->m_normals[i].x, -before.m_normals[i].x);
        EXPECT_EQ(m->m_normals[i].z, -before.m_normals[i].z);
    }
    ASSERT_EQ(m->NumFacets(), before.NumFacets());
    for (size_t i = 0; i < before.m_facets.size(); ++i)
        EXPECT_EQ(m->m_facets[i].vertex[1], before.m_facets[i].vertex[1]);
}

TEST_F(MeshRegenTest, TooFewCurvesOrSamplesLeaveTheArrays) {
    struct Case {
        const char* name;
        int curves;
        double samples;
        unsigned char subtype;
    } const cases[] = {
        {"one curve", 1, 10, MESH_CURVES_LENGTH},
        {"one sample", 2, 1, MESH_CURVES_LENGTH},
        {"a count too large to be meant", 2, 1e12, MESH_CURVES_LENGTH},
        {"resolution level 1 gives one sample", 2, 0, MESH_CURVES_PARAM},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntData*> sections;
        for (int i = 0; i < c.curves; ++i)
            sections.push_back(Line(Pt3D(0, i, 0), Pt3D(1, i, 0)));
        auto* m = new MeshClass();
        thelist->Insert(m);
        // Three vertices put in by hand show whether Regen touched the arrays: a refused
        // regeneration must leave exactly these. It still returns 1 and clears the due mark, so
        // such a mesh does not stay due.
        Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        m->AssignVertex(tri, 3);
        m->m_flags.SetSubType(c.subtype);
        // The resolution matters to the MESH_CURVES_PARAM case, which takes its sample count from
        // here and not from m_numSamples.
        m->m_flags.resolution = 1;
        m->m_numSamples = c.samples;
        for (EntData* s : sections)
            LINK_AddPCLink(s, m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        LINK_SetDueMark(m, 1);
        EXPECT_EQ(m->Regen(), 1);
        EXPECT_EQ(m->NumVertices(), 3);
        EXPECT_EQ(m->m_flags.regenDue, 0) << "the common end still runs";
    }
}

TEST_F(MeshRegenTest, ParameterSamplingTakesTheCountFromTheResolution) {
    auto* m = new MeshClass();
    thelist->Insert(m);
    m->m_flags.SetSubType(MESH_CURVES_PARAM);
    // The test sets neither m_numSamples nor m_numCurves. Two linked lines times 50 samples give
    // 100 vertices, and 49 gaps between samples give 49 facets.
    m->m_flags.resolution = 3; // 50 samples
    LINK_AddPCLink(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)), m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
    m->Regen();
    EXPECT_EQ(m->NumVertices(), 100);
    EXPECT_EQ(m->NumFacets(), 49);
}

TEST_F(MeshRegenTest, ExtrusionsSweepCurvesAndPolygons) {
    auto* poly = new PolyClass();
    const Pt3D ring[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                          Pt3D(0, 0, 0)};
    poly->AssignPts(ring, 5);
    poly->AssignDPts(ring, 1, 5);
    thelist->Insert(poly);
    auto* lone = new PolyClass();
    lone->AssignDPts(ring, 1, 1);
    thelist->Insert(lone);
    auto* other = new TestEnt();
    other->AssignPts(ring, 5);
    thelist->Insert(other);
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    struct Case {
        const char* name;
        EntData* profile;
        double samples;
        long vertices, facets;
        double samplesAfter;
    } const cases[] = {
        {"a line with one sample: its two ends", line, 1, 4, 1, 2},
        {"a line with four samples", line, 4, 8, 3, 4},
        {"a closed polygon of five points", poly, 25, 10, 4, 25},
        {"a polygon of one point is left", lone, 25, 0, 0, 25},
        {"neither curve nor polygon is left", other, 25, 0, 0, 25},
        {"a negative count is left", line, -3, 0, 0, -3},
        {"a count no array can hold is left", line, -1e300, 0, 0, -1e300},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // MESH_Extrude gets the profile as an argument, so this mesh needs no links and can live
        // on the stack. For a line, a count of 1 is raised to 2 and stored back, while a refused
        // count stays as given. A polygon uses its own points instead of m_numSamples: 5 points
        // make 2 * 5 vertices and 4 facets.
        MeshClass m;
        m.m_flags.SetSubType(MESH_EXTRUDED);
        m.m_extrudeVector = Pt3D(0, 0, 2);
        m.m_numSamples = c.samples;
        MESH_Extrude(&m, c.profile);
        EXPECT_EQ(m.NumVertices(), c.vertices);
        EXPECT_EQ(m.NumNormals(), c.vertices);
        ASSERT_EQ(m.NumFacets(), c.facets);
        EXPECT_EQ(m.m_numSamples, c.samplesAfter);
        if (c.facets == 0) continue;
        FacetStruct const& f = m.m_facets[0];
        // n is the length of one row. The bottom row is 0 to n - 1, and the top row, shifted by
        // m_extrudeVector, starts at n. Facets run along the profile first here, unlike those of
        // the curve meshes: for the polygon, facet 0 is 0, 1, 6, 5.
        const long n = c.vertices / 2;
        EXPECT_EQ(f.vertex[0], 0);
        EXPECT_EQ(f.vertex[1], 1);
        EXPECT_EQ(f.vertex[2], n + 1);
        EXPECT_EQ(f.vertex[3], n);
        EXPECT_TRUE(Same(m.m_vertices[size_t(n)], Pt3D(0, 0, 2))) << "the top row";
        if (c.profile == poly) {
            for (int32_t j = 0; j < 4; ++j)
                for (int32_t k : m.m_facets[size_t(j)].normal)
                    EXPECT_EQ(k, j) << "one normal per side";
        }
        if (c.profile == line) {
            EXPECT_TRUE(Same(m.m_normals[0], Pt3D(0, -1, 0))) << "T x V";
        }
    }
}

TEST_F(MeshRegenTest, GridCellsWithCoincidingCornersBecomeTriangles) {
    // The points are numbered 0, 1 in row 0 and 2, 3 in row 1. With swap 1 the corners run 0, 1,
    // 3, 2; with swap 0 they run 0, 2, 3, 1. When two neighbouring corners coincide, the later one
    // is dropped, the rest close up and -1 fills the end: 0, 2, 3, 1 with 2 and 3 equal becomes 0,
    // 2, 1.
    struct Case {
        const char* name;
        Pt3D pts[4]; // row 0 then row 1 of a 1 x 1 grid
        short swap;
        FacetStruct facet;
    } const cases[] = {
        {"square",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)},
         1,
         {{0, 1, 3, 2}, {0, 1, 3, 2}, 0, nullptr}},
        {"first and last corner coincide",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 1, 0)},
         1,
         {{0, 1, 3, -1}, {0, 1, 3, -1}, 0, nullptr}},
        {"first and second coincide",
         {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)},
         1,
         {{0, 3, 2, -1}, {0, 3, 2, -1}, 0, nullptr}},
        {"second and third coincide (a fan)",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(5, 5, 0), Pt3D(5, 5, 0)},
         0,
         {{0, 2, 1, -1}, {0, 2, 1, -1}, 0, nullptr}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass m;
        MESH_FromGrid(&m, 1, 1, c.pts, c.pts, 1, c.swap);
        ASSERT_EQ(m.NumFacets(), 1);
        EXPECT_EQ(std::vector<int32_t>(m.m_facets[0].vertex, m.m_facets[0].vertex + 4),
                  std::vector<int32_t>(c.facet.vertex, c.facet.vertex + 4));
        EXPECT_EQ(std::vector<int32_t>(m.m_facets[0].normal, m.m_facets[0].normal + 4),
                  std::vector<int32_t>(c.facet.normal, c.facet.normal + 4));
    }
}

TEST_F(MeshRegenTest, AMeshFollowsItsMovedSectionThroughTheRegenerationPass) {
    LineClass* low = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* high = Line(Pt3D(0, 1, 0), Pt3D(4, 1, 0));
    MeshClass* m = FromCurves({low, high}, 5);
    ASSERT_TRUE(Same(m->m_vertices[5], Pt3D(0, 1, 0)));
    Matrix4 lift;
    // Row 3 of the matrix holds the translation, so this moves the line by 3 in z.
    lift(3, 2) = 3;
    high->Modify(2, lift, nullptr);
    // Modify marks the linked mesh as due; LINKUIO_RegenAll then rebuilds it and clears the mark.
    // With 5 samples, vertex 5 is the first one on the second line and follows it to z = 3, while
    // vertex 0 on the unmoved line stays.
    EXPECT_EQ(m->m_flags.regenDue, 1);
    LINKUIO_RegenAll(0);
    EXPECT_EQ(m->m_flags.regenDue, 0);
    EXPECT_TRUE(Same(m->m_vertices[5], Pt3D(0, 1, 3)));
    EXPECT_TRUE(Same(m->m_vertices[0], Pt3D(0, 0, 0)));
}

} // namespace
