// The shaded display of faceted entities on real GL: colours, the cached triangle arrays, the
// two drawing strategies and the normal rules.

#include "display/views/lights.h"
#include "display/views/rndfacets.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/enttypes.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/system/tests/draw3d_fixture.h"

#include <gtest/gtest.h>

namespace {

// A cube of side 2 about the origin: six quadrilateral faces (ids 10 to 15), outward normals.
void FillCube(FacetListHolder& h) {
    // One face: its outward normal n and its corners c. The corners run anticlockwise seen from
    // outside, so winding and normal agree. For the +z face, the step from (-1,-1) to (1,-1) and
    // on to (1,1) turns about +z.
    struct Face {
        float n[3];
        float c[4][3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
        {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
        {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
    };
    for (int i = 0; i < 6; ++i) {
        const long id = 10 + i;
        // Each face gets an id of its own and is prepared before anything is added. The ids count
        // up in table order, so the +x face, third in the table, is 12.
        h.Prepare(id, 4, 1, 4, false);
        for (const auto& c : faces[i].c) {
            h.AddVertex(id, c[0], c[1], c[2]);
            h.AddNormal(id, faces[i].n[0], faces[i].n[1], faces[i].n[2]);
        }
        // The same normal was added once per corner, so corner k and its normal share index k and
        // one index list serves for both.
        const int32_t v[4] = {0, 1, 2, 3};
        h.AddFacet(id, v, v);
    }
}

// Fixture that points the globals the renderer reads at its own g and view, with the cached
// strategy forced and the head light hooked in. Tests fill an entity, paint it through Paint or a
// frame they open themselves, then check the count, the cached arrays or the pixels.
class FacetDisplay : public Draw3DTest {
protected:
    void SetUp() override {
        Draw3DTest::SetUp();
        globals = &g;
        Look(Pt3D(0, 0, 10));
        curview = &view;
        RND_ForceCachedArrays(1);
        SYS_Set3DLightsHook(&LIGHT_SetLights);
    }
    // Undoes SetUp in the derived part before the base tears down. The global pointers are cleared
    // because g and view die with the fixture.
    void TearDown() override {
        RND_ForceCachedArrays(-1);
        SYS_Set3DLightsHook(nullptr);
        curview = nullptr;
        globals = nullptr;
        Draw3DTest::TearDown();
    }
    // Paints the entity in a frame of its own; the count RND_EntFacets answers.
    long Paint(EntData* e, short mode) {
        EXPECT_EQ(Open(mode), 1);
        // Both flags mark the 3D pass, and RND_EntFacets answers 0 outside one. They are cleared
        // again below, so a call made after Paint counts as outside the pass.
        g.m_draw3D = fields.draw3D = 1;
        const long n = RND_EntFacets(e, mode);
        g.m_draw3D = fields.draw3D = 0;
        End3DDraw();
        return n;
    }
    // The view (and the head light) looking from eye at the origin, y up.
    void Look(Pt3D const& eye) {
        view.eyePt = eye;
        // The eye must not be the origin, since its length is the divisor. An eye at (0, 0, 10)
        // gives the unit view direction (0, 0, -1).
        const double l = eye.length();
        view.viewNorm = Pt3D(-eye.x / l, -eye.y / l, -eye.z / l);
        view.upPt = Pt3D(0, 1, 0);
    }
    GlobalClass g;
    ViewClass view;
};

// Checks the colour RND_SetColor leaves current for an entity. Selection halves each channel with
// integer division: (200, 100, 51) becomes (100, 50, 25) and white becomes 127. Black turns to
// grey 120 selected or not, since half of zero would still be black, and unselected white turns to
// 150.
TEST_F(FacetDisplay, ColoursFollowTheSelectionAndAvoidPureBlackAndWhite) {
    struct Case {
        RGB8 colour;
        bool selected;
        short mode;
        RGB8 shown;
    };
    const Case cases[] = {
        {RGB8(0, 0, 0), false, 3, RGB8(120, 120, 120)},
        {RGB8(0, 0, 0), true, 3, RGB8(120, 120, 120)},
        {RGB8(255, 255, 255), false, 3, RGB8(150, 150, 150)},
        {RGB8(255, 255, 255), true, 3, RGB8(127, 127, 127)},
        {RGB8(200, 100, 51), true, 5, RGB8(100, 50, 25)},
        {RGB8(200, 100, 51), false, 7, RGB8(255, 255, 255)}, // the background
    };
    ASSERT_EQ(Open(3), 1);
    fields.draw3D = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.colour.red) << " mode " << c.mode);
        SolidClass s;
        s.Color(c.colour);
        s.m_flags.selected = c.selected ? 1 : 0;
        RND_SetColor(c.mode, 0, &s);
        EXPECT_EQ(SYS_3DLastColor(), c.shown);
    }
    fields.draw3D = 0;
    End3DDraw();
}

// The refusals are paired with a success on the same solid: mode 3 answers 0 without a pass and 12
// within one, six quadrilaterals of two triangles each. The zeros therefore come from the mode or
// the missing pass, not from an empty solid.
TEST_F(FacetDisplay, NothingIsDrawnInLineModesOrOutsideA3DPass) {
    SolidClass s;
    FillCube(s.data.Facets);
    for (short mode : {1, 7, 8, 12, 16}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Paint(&s, mode), 0);
    }
    EXPECT_EQ(RND_EntFacets(&s, 3), 0) << "outside a 3D pass";
    EXPECT_EQ(Paint(&s, 3), 12);
}

TEST_F(FacetDisplay, BothStrategiesPaintASolidAlike) {
    SolidClass s;
    FillCube(s.data.Facets);
    s.Color(RGB8(40, 120, 200));
    // Face colours are keyed by face id. Id 12 is the +x face, which the eye at (6, 5, 8) can see.
    s.data.FaceColors[12] = RGB8(200, 30, 30);
    Look(Pt3D(6, 5, 8));
    struct Case {
        short cached;
        long count;
    };
    // The cached strategy counts triangles, 12 for the cube, and the other counts faces, 6.
    const Case cases[] = {{1, 12}, {0, 6}};
    std::vector<uint32_t> images[2];
    for (int i = 0; i < 2; ++i) {
        RND_ForceCachedArrays(cases[i].cached);
        // The frame is opened by hand because it needs a camera of its own. Its eye must match the
        // one given to Look, or the light and the picture would use different viewpoints.
        Sys3DCamera cam = Camera(kWidth, kHeight);
        cam.eye = Pt3D(6, 5, 8);
        ASSERT_EQ(Init3DDraw(cam, 3), 1);
        g.m_draw3D = fields.draw3D = 1;
        EXPECT_EQ(RND_EntFacets(&s, 3), cases[i].count);
        g.m_draw3D = fields.draw3D = 0;
        End3DDraw();
        images[i] = Snapshot(window, kWidth, kHeight);
    }
    EXPECT_EQ(s.Color(), RGB8(40, 120, 200)) << "the pen colour comes back";
    long differ = 0, red = 0;
    for (size_t k = 0; k < images[0].size(); ++k) {
        // The strategies must agree pixel for pixel, with no tolerance.
        differ += images[0][k] != images[1][k];
        const uint32_t p = images[0][k];
        // Pixels are packed as 0xRRGGBB. The red face (200, 30, 30) passes even when shaded to
        // under half its brightness, while the white background fails on green.
        red += ((p >> 16) & 255) > 80 && ((p >> 8) & 255) < 40;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(red, 1000) << "the face of its own colour shows";
}

// Follows one quadrilateral with null normals from the facet list into the cached arrays and back,
// then uses the arrays to test the flipping of normals.
TEST_F(FacetDisplay, CachedArraysSplitQuadsAndMendNormals) {
    ASurfClass a;
    a.m_facets.Prepare(1, 4, 1, 4, false);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        a.m_facets.AddVertex(1, c[0], c[1], 0);
        a.m_facets.AddNormal(1, 0, 0, 0);
    }
    const int32_t v[4] = {0, 1, 2, 3};
    a.m_facets.AddFacet(1, v, v);
    EXPECT_EQ(Paint(&a, 3), 2);
    long count = 0;
    float *verts = nullptr, *norms = nullptr;
    GetCVA(&a, &count, &verts, &norms);
    // The count is in floats, not vertices: 2 triangles x 3 corners x 3 coordinates = 18.
    ASSERT_EQ(count, 18);
    // Corner of the quadrilateral expected at each cached vertex. For k = 4 it is corner 3, so
    // verts[12] and verts[13] hold (-1, 1).
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(verts[3 * k], corners[order[k]][0]) << k;
        EXPECT_EQ(verts[3 * k + 1], corners[order[k]][1]) << k;
        EXPECT_EQ(norms[3 * k + 2], 1.0f) << "a null normal is drawn as (0, 0, 1)";
    }
    EXPECT_EQ(a.GetFaceList()->NormPtrIndex(0)[2].z, 1.0f) << "and stored back";

    // Seen from its back (normals along the view) a surface has them turned while flipping.
    struct Case {
        bool flip;
        float z;
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, -1.0f}}) {
        SCOPED_TRACE(c.flip);
        RenderOptions.flipNormals = c.flip;
        // Writes into the cache itself, touching each z only. The next Paint must reuse these
        // arrays for the values to count. The eye is on +z, so -1 points away from it: flipping
        // makes it 1, otherwise it stays -1.
        for (long k = 0; k < count; k += 3)
            norms[k + 2] = -1.0f;
        Paint(&a, 3);
        for (long k = 0; k < count; k += 3)
            EXPECT_EQ(norms[k + 2], c.z);
    }
    // The fixture does not reset this option, so it is left switched on here for whatever runs
    // next.
    RenderOptions.flipNormals = true;
    a.FreeFacets();
    // The two array pointers may be null when only the count is wanted.
    GetCVA(&a, &count, nullptr, nullptr);
    EXPECT_EQ(count, 0) << "freed with the facets";
}

// Solids and surfaces alike cache a quadrilateral as (0, 1, 2) then (2, 3, 0).
TEST_F(FacetDisplay, SolidsAndSurfacesCacheAQuadrilateralInOneOrder) {
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Loads the same face into either holder, so any difference in the cached order comes from the
    // entity type and not from the data.
    auto fill = [&](FacetListHolder& h) {
        h.Prepare(1, 4, 1, 4, false);
        for (const auto& c : corners) {
            h.AddVertex(1, c[0], c[1], 0);
            h.AddNormal(1, 0, 0, 1);
        }
        const int32_t v[4] = {0, 1, 2, 3};
        h.AddFacet(1, v, v);
    };
    SolidClass solid;
    fill(solid.data.Facets);
    ASurfClass surface;
    fill(surface.m_facets);
    const struct {
        const char* name;
        EntData* entity;
    } cases[] = {{"solid", &solid}, {"surface", &surface}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Paint(c.entity, 3), 2);
        long count = 0;
        float* verts = nullptr;
        GetCVA(c.entity, &count, &verts, nullptr);
        ASSERT_EQ(count, 18);
        const int order[6] = {0, 1, 2, 2, 3, 0};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(verts[3 * k], corners[order[k]][0]) << k;
            EXPECT_EQ(verts[3 * k + 1], corners[order[k]][1]) << k;
        }
    }
}

TEST_F(FacetDisplay, AMeshBuildsItsArraysAgainWhenItChanges) {
    MeshClass m;
    // Points of a 3 x 3 lattice, x running fastest: i = 5 gives (1, 0, 0).
    Pt3D grid[9];
    for (int i = 0; i < 9; ++i)
        grid[i] = Pt3D(i % 3 - 1, i / 3 - 1, 0);
    MESH_FromGrid(&m, 2, 2, grid, nullptr, 1, 1);
    m.AssignNormals(std::vector<Pt3D>(9, Pt3D(0, 0, 1)).data(), 9);
    // 2 x 2 cells of two triangles make 8.
    EXPECT_EQ(Paint(&m, 5), 8);
    EXPECT_NE(Pixel(kWidth / 2, kHeight / 2), 0xFFFFFFu);
    // 1 x 2 cells use 2 x 3 = 6 points, hence six normals. The count must drop to 4; arrays kept
    // from the first shape would still give 8.
    MESH_FromGrid(&m, 1, 2, grid, nullptr, 1, 1);
    m.AssignNormals(std::vector<Pt3D>(6, Pt3D(0, 0, 1)).data(), 6);
    EXPECT_EQ(Paint(&m, 5), 4);
    RND_ForceCachedArrays(0);
    EXPECT_EQ(Paint(&m, 5), 2) << "per face: the mesh's facets";
}

// The lines drawn over a shaded view follow each entity's shape: a circle its display points
// (not its centre and construction points, unless it shows its points), a group its members,
// the selection its highlight.
TEST_F(FacetDisplay, LinesOverTheShadingFollowTheirEntitysShape) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    circle.Color(RGB8(0, 0, 200));
    // Its shape, without the modeler's regeneration.
    circle.Radius(2.0);
    // The display points are computed here because the rim is drawn from them; the check below
    // makes sure there are enough for a curve.
    circle.CalcDisplayPts(1, 0);
    ASSERT_GT(circle.m_numDPts, 2);
    // The same circle elsewhere showing its points: its centre is marked.
    CircleClass shown(Pt3D(-2.5, 0, 0), 0.5);
    shown.Color(RGB8(200, 0, 0));
    shown.Radius(0.5);
    shown.CalcDisplayPts(1, 0);
    shown.m_flags.displayBits |= ENT_SHOW_POINTS;
    LineClass member(Pt3D(-3, 2, 0), Pt3D(3, 2, 0));
    member.Color(RGB8(0, 150, 0));
    GroupClass group;
    // Only the group is drawn below, never the member itself, so a green line proves that the
    // group passes drawing on to it.
    GROUP_AddMember(&group, &member);
    LineClass selected(Pt3D(-3, -2.5, 0), Pt3D(3, -2.5, 0));
    selected.m_flags.selected = 1;
    prefs->m_select->m_selectColor = RGB8(250, 0, 250);
    ASSERT_EQ(Open(3), 1);
    g.m_draw3D = fields.draw3D = 1;
    for (EntData* e : {static_cast<EntData*>(&circle), static_cast<EntData*>(&shown),
                       static_cast<EntData*>(&group), static_cast<EntData*>(&selected)})
        RND_DrawOneWireframeObject(e);
    g.m_draw3D = fields.draw3D = 0;
    End3DDraw();
    // A model point and the colour expected there as 0xRRGGBB; 0x0000C8 is the circle's blue of
    // 200. The plain circle's centre must stay background white. The group's line touches that
    // circle at (0, 2, 0) and is drawn after it.
    struct Case {
        const char* name;
        Pt3D at;
        uint32_t colour;
    } cases[] = {{"the circle's rim", Pt3D(2, 0, 0), 0x0000C8},
                 {"the circle's centre", Pt3D(0, 0, 0), 0xFFFFFF},
                 {"the centre of a circle showing its points", Pt3D(-2.5, 0, 0), 0xC80000},
                 {"the group's line", Pt3D(0, 2, 0), 0x009600},
                 {"the selected line", Pt3D(0, -2.5, 0), 0xFA00FA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double wx = 0, wy = 0;
        ModToWin(c.at, kWidth, kHeight, &wx, &wy);
        // The pixel itself or its neighbour: a one-pixel line lands on either.
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                found = Pixel(int(wx) + dx, int(wy) + dy) == c.colour;
        EXPECT_TRUE(found) << std::hex << Pixel(int(wx), int(wy));
    }
}

} // namespace
