// Drawing and picking meshes: which edges, boxes and normals a mesh draws in each render mode,
// in which colour, and whether its shading comes before or after its outlines.

#include "display/views/rndfacets.h"
#include "interaction/selection/entsel.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/preferences/displayprefs.h"
#include "model/views/testing/recording_output.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records, for every 3D polyline, whether the mesh's shaded arrays had been built by then.
class OrderOutput final : public DspOutput {
public:
    // The constructor installs this output and remembers the one it replaces, and the destructor
    // puts that one back. Instances must therefore be destroyed in the reverse order of creation,
    // which scoping ensures; a copy would restore the old output a second time, so copying is
    // deleted.
    explicit OrderOutput(MeshClass const* mesh) : mesh_(mesh) { previous_ = DSP_SetOutput(this); }
    ~OrderOutput() override { DSP_SetOutput(previous_); }
    OrderOutput(OrderOutput const&) = delete;
    OrderOutput& operator=(OrderOutput const&) = delete;
    void MoveTo(short, short) override {}
    void LineTo(short, short) override {}
    void Poly(short, const short*, const short*, short) override {}
    void Triangle(RGB8 const&, short, short, short, short, short, short) override {}
    void Oval(short, short, short, short, short) override {}
    void ShowPoint(short, short) override {}
    void HilitePoint(short, short, short) override {}
    void Colour(RGB8 const&) override {}
    void ColourIndex(short) override {}
    // Each polyline adds one entry, so an outline drawn before the shading gives false and one
    // drawn after it gives true.
    void Line3D(const Pt3D*, long) override {
        shadedBefore.push_back(mesh_->m_triangles.Count() > 0);
    }
    void Point3D(short, Pt3D const&) override {}
    std::vector<bool> shadedBefore;

private:
    MeshClass const* mesh_;
    DspOutput* previous_ = nullptr;
};

class MeshDrawTest : public EntityTest {
protected:
    // The preferences are shared by the whole program, so they are reset both before and after
    // each test to keep one test's settings out of the next.
    static void ResetDisplay() {
        for (PREFDISPLAY_DATAtag& r : PREFS_DisplayPrefs().m_records)
            r = PREFDISPLAY_DATAtag{};
        PREFS_DisplayPrefs().m_selectByColor = 0;
    }
    void SetUp() override {
        // The base class sets up first, and TearDown runs in the reverse order, with the base
        // class last.
        EntityTest::SetUp();
        globals->m_has3D = 1;
        globals->m_draw3D = 1;
        RND_ForceCachedArrays(1);
        ResetDisplay();
        // Two triangles side by side.
        mesh_.AddFacet(Pt3D(10, 10, 0), Pt3D(110, 10, 0), Pt3D(10, 110, 0), Pt3D(10, 10, 0));
        // In both calls the fourth point repeats the first, so each adds a single triangle. These
        // two facets account for the two outlines and six corners counted in the tests.
        mesh_.AddFacet(Pt3D(110, 10, 0), Pt3D(110, 110, 0), Pt3D(10, 110, 0), Pt3D(110, 10, 0));
        mesh_.Color(RGB8(0, 128, 0));
    }
    void TearDown() override {
        RND_ForceCachedArrays(-1);
        ResetDisplay();
        EntityTest::TearDown();
    }
    MeshClass mesh_;
};

// The shaded modes in the table draw outlines only for a selected mesh, while the modes that show
// edges draw them without a selection.
TEST_F(MeshDrawTest, EdgesFollowTheRenderModeAndTheSelection) {
    struct Case {
        const char* name;
        unsigned char render;
        bool selected;
        size_t outlines;
    } const cases[] = {
        {"Gouraud, unselected: no edges", 3, false, 0},
        {"Gouraud, selected: every outline", 3, true, 2},
        {"Flat, unselected", 2, false, 0},
        {"Phong, selected", 5, true, 2},
        {"Gouraud with edges", 4, false, 2},
        {"wireframe", 1, false, 2},
        {"hidden lines", 7, false, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions.renderMode = c.render;
        // The same mesh serves every case, so the flag is written each time instead of only when
        // it is set.
        mesh_.m_flags.selected = c.selected ? 1 : 0;
        RecordingOutput out;
        mesh_.Draw(1);
        ASSERT_EQ(out.lines3D.size(), c.outlines);
        for (auto const& line : out.lines3D) {
            // A triangle outline has four points because the first is repeated at the end to close
            // it.
            ASSERT_EQ(line.size(), 4u) << "a closed triangle";
            EXPECT_EQ(line.front().x, line.back().x);
        }
    }
}

TEST_F(MeshDrawTest, UnselectedEdgesTakeThePreferredEdgeColour) {
    RenderOptions.renderMode = 4;
    struct Case {
        const char* name;
        bool preferred;
        RGB8 expected;
    } const cases[] = {{"the pen's colour", false, RGB8(0, 128, 0)},
                       {"the edge colour", true, RGB8(200, 20, 20)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PREFS_DisplayPrefs().m_records[kvoDisplayPrefsGroup::kSurfaces].edgeMode =
            c.preferred ? 3 : 2;
        // The colour is stored in both cases, so the first one shows that it is ignored unless the
        // edge mode asks for it.
        PREFS_DisplayPrefs().m_records[kvoDisplayPrefsGroup::kSurfaces].edgeColor =
            RGB8(200, 20, 20);
        RecordingOutput out;
        mesh_.Draw(1);
        EXPECT_TRUE(out.colour == (RecordedColour{-1, c.expected}));
    }
}

// The box is drawn from the cached extents, which do not exist yet, so drawing has to compute them
// first.
TEST_F(MeshDrawTest, ResolutionZeroDrawsTheBox) {
    RenderOptions.renderMode = 1;
    mesh_.m_flags.resolution = 0;
    ASSERT_EQ(mesh_.m_extents, nullptr);
    RecordingOutput out;
    mesh_.Draw(1);
    ASSERT_NE(mesh_.m_extents, nullptr) << "computed when missing";
    std::vector<size_t> sizes;
    for (auto const& line : out.lines3D)
        sizes.push_back(line.size());
    // Two closed rectangles of five points give four edges each, and four separate lines join
    // their corners: 4 + 4 + 4 = 12.
    EXPECT_EQ(sizes, (std::vector<size_t>{5, 5, 2, 2, 2, 2})) << "twelve box edges";
}

TEST_F(MeshDrawTest, DrawMode3ShowsTheNormalAtEveryCorner) {
    RenderOptions.renderMode = 1;
    RecordingOutput out;
    mesh_.Draw(3);
    // The length follows the width of the view, so normals keep the same size on screen at any
    // zoom. A view 100 units wide gives shafts of 6.
    const double length = 0.06 * (curview->viewMax.x - curview->viewMin.x);
    long shafts = 0;
    for (auto const& line : out.lines3D) {
        // Outlines of triangles have four points, so lines of two points are the normals.
        if (line.size() != 2) continue;
        ++shafts;
        EXPECT_NEAR((line[1] - line[0]).length(), length, 1e-9);
        // Both triangles lie flat with the normal (0, 0, 1), so the rise in z must equal the full
        // length.
        EXPECT_NEAR(line[1].z - line[0].z, length, 1e-9) << "along the stored normal";
    }
    // Two triangles with three corners each give six shafts, even where corners of both lie on the
    // same point.
    EXPECT_EQ(shafts, 6);
}

TEST_F(MeshDrawTest, ATransparentMeshIsShadedAfterItsOutlines) {
    RenderOptions.renderMode = 4;
    struct Case {
        const char* name;
        unsigned char transparent;
        bool shadedFirst;
    } const cases[] = {{"opaque", 0, true}, {"transparent", 1, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The option is on in both cases, so the mesh's own flag alone decides the order.
        RenderOptions.useTransparency = true;
        mesh_.m_transparent = c.transparent;
        // Without this, the arrays built in the first case would still be there in the second, and
        // every outline would seem to follow the shading.
        mesh_.FreeDisplayCache();
        OrderOutput out(&mesh_);
        mesh_.Draw(1);
        // The count is asserted first because the loop below would pass without checking anything
        // if no outline had been drawn.
        ASSERT_EQ(out.shadedBefore.size(), 2u);
        for (bool shaded : out.shadedBefore)
            EXPECT_EQ(shaded, c.shadedFirst);
        EXPECT_GT(mesh_.m_triangles.Count(), 0) << "shaded in the end";
    }
}

TEST_F(MeshDrawTest, AMeshWithoutFacetsDrawsNothing) {
    RenderOptions.renderMode = 1;
    MeshClass empty;
    Pt3D p[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    // Vertices and normals are present and the mesh is selected, so the absence of facets is what
    // must stop the drawing.
    empty.AssignVertex(p, 3);
    empty.AssignNormals(p, 3);
    empty.m_flags.selected = 1;
    empty.m_flags.displayBits = 4;
    RecordingOutput out;
    empty.Draw(1);
    EXPECT_TRUE(out.lines3D.empty());
    EXPECT_TRUE(out.shapes.empty());
}

TEST_F(MeshDrawTest, APickBoxOverAFacetHitsTheMesh) {
    globals->m_draw3D = 0;
    // The extents are computed by hand because no drawing has taken place that would have done it.
    mesh_.CalcExtents(17);
    SelectStruct request;
    SelectInfoStruct info;
    ASSERT_TRUE(ENTSEL_NewRecord(&info));
    double box[4] = {58, 58, 62, 62}; // inside the first triangle, away from its corners
    double distance = 0;
    EXPECT_NE(mesh_.EntSelect(request, box, &info), 0);
    ENTSEL_FreeRecord(&info);
    // Each pick gets a fresh record, freed after use, so the hit from the first cannot influence
    // the second.
    ASSERT_TRUE(ENTSEL_NewRecord(&info));
    // The largest coordinate of the mesh is 110, so this box lies well clear of it.
    double away[4] = {300, 300, 304, 304};
    EXPECT_EQ(mesh_.EntSelect(request, away, &info), 0);
    ENTSEL_FreeRecord(&info);
    (void)distance;
}

} // namespace
