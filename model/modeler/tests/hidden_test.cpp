// Hidden lines of bodies seen from a view: visible and faded edges by mode, line entities per
// edge with their ids, selected parts highlighted, pieces of one edge joined, copies kept apart,
// and nothing to compute.

#include "model/modeler/gei_hidden.h"

#include <cmath>
#include <map>
#include <set>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/recording_output.h"
#include "model/views/view.h"

namespace {

BODY* Moved(BODY* b, double x, double y, double z) {
    EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(x, y, z))).ok());
    return b;
}

class HiddenTest : public gei_test::GeiTest {
protected:
    void SetUp() override {
        gei_test::GeiTest::SetUp();
        saved_ = curview;
        view_.eyePt = Pt3D(10, 10, 10); // isometric
        view_.refPt = Pt3D(0, 0, 0);
        view_.viewMin = Pt3D(-5, -5, -5);
        view_.viewMax = Pt3D(5, 5, 5);
        view_.xScale = view_.yScale = 100;
        curview = &view_;
    }
    void TearDown() override {
        curview = saved_;
        for (EntData* l : made_)
            delete l;
        gei_test::GeiTest::TearDown();
    }
    // The lines of a pass over the entities (owned by the fixture).
    std::vector<LineClass*> Lines(std::vector<EntData*> entities, short mode, short* result) {
        kvoList in, out;
        for (EntData* e : entities)
            in.Add(e);
        *result = GEI_FHLHidden(&view_, mode, 0.1, 0, &in, &out, nullptr);
        std::vector<LineClass*> lines;
        for (long i = 0; i < out.Qty(); ++i) {
            lines.push_back(static_cast<LineClass*>(out.Data(i)));
            made_.push_back(lines.back());
        }
        return lines;
    }
    ViewClass view_;
    ViewClass* saved_ = nullptr;
    std::vector<EntData*> made_;
};

TEST_F(HiddenTest, AUnitBoxSeenIsometricallyShowsNineEdgesAndThreeHidden) {
    SolidClass* box = MakeSolid("box", gei_test::Block(1, 1, 1));
    const std::vector<long> edgeIds = gei_test::Ids(gei_test::Edges(GEI_GetEntity(box)));
    struct Case {
        short mode;
        size_t lines;
    };
    const Case cases[] = {{7, 9}, {8, 12}, {20, 9}, {3, 0}, {0, 0}};
    std::map<short, std::set<long>> idsByMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        short result = 0;
        const std::vector<LineClass*> lines = Lines({box}, c.mode, &result);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(lines.size(), c.lines);
        for (LineClass* l : lines) {
            EXPECT_EQ(l->NumDefPts, 2);
            idsByMode[c.mode].insert(l->EdgeId());
            EXPECT_NE(std::find(edgeIds.begin(), edgeIds.end(), l->EdgeId()), edgeIds.end());
        }
        EXPECT_EQ(idsByMode[c.mode].size(), c.lines) << "one line per edge";
    }
    // The three hidden edges meet at the corner away from the eye.
    for (long id : idsByMode[8]) {
        if (idsByMode[7].count(id)) continue;
        LineClass* hidden = nullptr;
        short result = 0;
        for (LineClass* l : Lines({box}, 8, &result))
            if (l->EdgeId() == id) hidden = l;
        ASSERT_NE(hidden, nullptr);
        const Pt3D corner(-0.5, -0.5, -0.5);
        EXPECT_TRUE(hidden->m_pts[0] == corner || hidden->m_pts[1] == corner);
    }
}

// Collected lines are not drawn: the body keeps the colours it had. A drawing pass gives the
// body and its edges the entity's colour.
TEST_F(HiddenTest, CollectingLinesLeavesTheColoursThatADrawingPassGives) {
    SolidClass* box = MakeSolid("box", gei_test::Block(1, 1, 1));
    ENTITY* body = GEI_GetEntity(box);
    const rgb_color before{0.25, 0.5, 0.75};
    std::vector<ENTITY*> coloured = gei_test::Edges(body);
    coloured.push_back(body);
    for (ENTITY* e : coloured)
        ASSERT_TRUE(api_rh_set_entity_rgb(e, before).ok());
    auto colourOf = [](ENTITY* e) {
        rgb_color c{-1, -1, -1};
        bool found = false;
        EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
        EXPECT_TRUE(found);
        return c;
    };
    short result = 0;
    EXPECT_EQ(Lines({box}, 20, &result).size(), 9u);
    EXPECT_EQ(result, 1);
    for (ENTITY* e : coloured) {
        const rgb_color c = colourOf(e);
        EXPECT_TRUE(c.red == before.red && c.green == before.green && c.blue == before.blue);
    }
    RecordingOutput out;
    kvoList in;
    in.Add(box);
    ASSERT_EQ(GEI_FHLHidden(&view_, 7, 0.1, 0, &in, nullptr, nullptr), 1);
    for (ENTITY* e : coloured) {
        const rgb_color c = colourOf(e);
        EXPECT_TRUE(c.red == 0 && c.green == 0 && c.blue == 0) << "the entity's black pen";
    }
}

TEST_F(HiddenTest, RenderModeEightDrawsHiddenEdgesFadedTowardsTheBackground) {
    SolidClass* box = MakeSolid("box", gei_test::Block(1, 1, 1));
    kvoList in;
    in.Add(box);
    struct Case {
        short mode;
        size_t black, faded;
    };
    for (const Case& c : {Case{8, 9, 3}, Case{7, 9, 0}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        RecordingOutput out;
        ASSERT_EQ(GEI_FHLHidden(&view_, c.mode, 0.1, 0, &in, nullptr, nullptr), 1);
        size_t black = 0, faded = 0, other = 0;
        for (const RecordingOutput::Segment& s : out.segments) {
            if (s.colour.rgb == RGB8(0, 0, 0))
                ++black;
            else if (s.colour.rgb == RGB8(204, 204, 204))
                ++faded;
            else
                ++other;
        }
        EXPECT_EQ(black, c.black);
        EXPECT_EQ(faded, c.faded);
        EXPECT_EQ(other, 0u);
    }
}

// Selected edges, the edges round a selected face, or a wholly selected body are drawn in the
// highlight colour, the rest in the entity's own.
TEST_F(HiddenTest, SelectedPartsAreDrawnInTheHighlightColour) {
    SolidClass* box = MakeSolid("box", gei_test::Block(1, 1, 1));
    kvoList in;
    in.Add(box);
    const RGB8 lit = PREFS_SelectColor();
    // The segments of a mode-7 pass in the highlight colour; every other one must be black.
    auto litSegments = [&] {
        RecordingOutput out;
        EXPECT_EQ(GEI_FHLHidden(&view_, 7, 0.1, 0, &in, nullptr, nullptr), 1);
        size_t n = 0;
        for (const RecordingOutput::Segment& s : out.segments) {
            if (s.colour.rgb == lit)
                ++n;
            else
                EXPECT_EQ(s.colour.rgb, RGB8(0, 0, 0));
        }
        EXPECT_EQ(out.segments.size(), 9u);
        return n;
    };
    struct Case {
        const char* name;
        short kind;
        std::vector<ENTITY*> parts;
        std::multiset<size_t> counts; // lit segments with each part selected alone
    };
    const Case cases[] = {
        // Nine edges are seen, each one segment; three are hidden.
        {"edges",
         ENT_PID_EDGE,
         gei_test::Edges(GEI_GetEntity(box)),
         {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // A face towards the eye shows its four edges, one away from it the two of the outline.
        {"faces", ENT_PID_FACE, gei_test::Faces(GEI_GetEntity(box)), {2, 2, 2, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::multiset<size_t> counts;
        for (long id : gei_test::Ids(c.parts)) {
            box->SetSelectPIds(1, &id, c.kind);
            counts.insert(litSegments());
        }
        box->SetSelectPIds(0, nullptr, c.kind);
        EXPECT_EQ(counts, c.counts);
    }
    box->m_flags.selected = 1;
    EXPECT_EQ(litSegments(), 9u) << "the whole body";
    box->m_flags.selected = 0;
    EXPECT_EQ(litSegments(), 0u);
}

TEST_F(HiddenTest, PiecesOfOneEdgeMakeOneLineAndCopiesWithTheSameIdsStayApart) {
    // Seen from above, a bar under a block that covers its middle: the bar's long top edges
    // show as two pieces each.
    view_.eyePt = Pt3D(0.01, 0.02, 10);
    SolidClass* bar = MakeSolid("bar", gei_test::Block(4, 1, 1));
    SolidClass* cover = MakeSolid("cover", Moved(gei_test::Block(1, 3, 1), 0, 0, 2));
    short result = 0;
    std::vector<LineClass*> lines = Lines({bar, cover}, 20, &result);
    ASSERT_EQ(result, 1);
    int joined = 0;
    for (LineClass* l : lines) {
        if (l->m_flags.subtype != 2) continue;
        ++joined;
        ASSERT_EQ(l->NumDefPts % 2, 0);
        double length = 0;
        for (int32_t i = 0; i + 1 < l->NumDefPts; i += 2)
            length += (l->m_pts[i + 1] - l->m_pts[i]).length();
        EXPECT_NEAR(length, 3, 1e-3);
        // Its extents take in every piece, so that a pick anywhere along it finds it.
        ASSERT_NE(l->m_extents, nullptr);
        const EntExtents& x = *l->m_extents;
        for (int32_t i = 0; i < l->NumDefPts; ++i) {
            const Pt3D& p = l->m_pts[i];
            EXPECT_TRUE(p.x >= x.modelMin.x - 1e-9 && p.x <= x.modelMax.x + 1e-9 &&
                        p.y >= x.modelMin.y - 1e-9 && p.y <= x.modelMax.y + 1e-9 &&
                        p.z >= x.modelMin.z - 1e-9 && p.z <= x.modelMax.z + 1e-9)
                << "point " << i << " of edge " << l->EdgeId();
        }
    }
    EXPECT_GE(joined, 2);
    std::set<long> ids;
    for (LineClass* l : lines)
        EXPECT_TRUE(ids.insert(l->EdgeId()).second) << "one line per edge id here";

    // Two boxes whose edges carry the same ids: each keeps its own lines.
    view_.eyePt = Pt3D(10, 10, 10);
    SolidClass* a = MakeSolid("a", gei_test::Block(1, 1, 1));
    SolidClass* b = MakeSolid("b", Moved(gei_test::Block(1, 1, 1), 5, -5, 0));
    gei_test::SetIds(gei_test::Edges(GEI_GetEntity(b)),
                     gei_test::Ids(gei_test::Edges(GEI_GetEntity(a))));
    lines = Lines({a, b}, 20, &result);
    EXPECT_EQ(lines.size(), 18u);
    for (LineClass* l : lines)
        EXPECT_EQ(l->NumDefPts, 2);

    // A copy placed beside its original may share its topology: each body still keeps its
    // own lines, each edge one line lying on its own body.
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(static_cast<BODY*>(GEI_GetEntity(a)), copy).ok());
    SolidClass* c = MakeSolid("c", Moved(copy, 5, -5, 0));
    lines = Lines({a, c}, 20, &result);
    ASSERT_EQ(lines.size(), 18u);
    size_t onCopy = 0;
    for (LineClass* l : lines) {
        ASSERT_EQ(l->NumDefPts, 2);
        const bool there = l->m_pts[0].x > 2;
        EXPECT_EQ(l->m_pts[1].x > 2, there) << "both ends on one body";
        onCopy += there ? 1 : 0;
    }
    EXPECT_EQ(onCopy, 9u);
}

TEST_F(HiddenTest, ACylindersOutlineIsItsTwoSilhouetteLines) {
    // Seen from the side, the cylinder's outline runs along it on both sides; its circles are
    // edges and no part of the outline.
    view_.eyePt = Pt3D(10, 0, 1);
    view_.refPt = Pt3D(0, 0, 1);
    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    kvoList out;
    ASSERT_EQ(GEI_GetFacetSilhouette(static_cast<BODY*>(GEI_GetEntity(cylinder)), &out), 1);
    ASSERT_GE(out.Qty(), 2);
    double length = 0;
    for (long i = 0; i < out.Qty(); ++i) {
        auto* l = static_cast<LineClass*>(out.Data(i));
        made_.push_back(l);
        EXPECT_EQ(l->EdgeId(), 0) << "an outline has no edge";
        for (int32_t k = 0; k + 1 < l->NumDefPts; k += 2) {
            EXPECT_NEAR(std::fabs(l->m_pts[k].y), 1, 1e-2);
            length += (l->m_pts[k + 1] - l->m_pts[k]).length();
        }
    }
    EXPECT_NEAR(length, 4, 1e-3);
}

TEST_F(HiddenTest, NothingToComputeAnswersZero) {
    short result = 1;
    EXPECT_TRUE(Lines({MakeSolid("empty")}, 8, &result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GEI_FHLHidden(nullptr, 8, 0.1, 0, nullptr, nullptr, nullptr), 0);
}

// The solids of a group, nested or not, are seen through it, whether the group is listed or
// gathered from the drawing.
TEST_F(HiddenTest, TheSolidsOfAGroupAreSeenThroughIt) {
    SolidClass* box = MakeSolid("box", gei_test::Block(1, 1, 1));
    SolidClass* far = MakeSolid("far", Moved(gei_test::Block(1, 1, 1), 2, -2, 0));
    GroupClass* inner = Make<GroupClass>();
    GroupClass* outer = Make<GroupClass>();
    GROUP_AddMember(inner, far);
    GROUP_AddMember(outer, box);
    GROUP_AddMember(outer, inner);
    short result = 0;
    EXPECT_EQ(Lines({outer}, 7, &result).size(), 18u) << "nine edges of each box";
    EXPECT_EQ(result, 1);
    // Without a list: the drawing's groups count as the entities they hold.
    EntListClass drawing;
    EntListClass* saved = thelist;
    thelist = &drawing;
    drawing.Insert(outer);
    size_t listed = 0;
    {
        RecordingOutput out;
        kvoList in;
        in.Add(outer);
        EXPECT_EQ(GEI_FHLHidden(&view_, 7, 0.1, 0, &in, nullptr, nullptr), 1);
        listed = out.segments.size();
    }
    RecordingOutput out;
    EXPECT_EQ(GEI_FHLHidden(&view_, 7, 0.1, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(out.segments.size(), listed);
    EXPECT_EQ(listed, 18u);
    drawing.Remove(outer);
    thelist = saved;
}

// A line made of several pieces of a circular edge is marked in its work field for the caller;
// lines of straight edges are not.
TEST_F(HiddenTest, PiecesOfACircleAreMarked) {
    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    std::set<long> circles;
    for (ENTITY* e : gei_test::Edges(GEI_GetEntity(cylinder)))
        if (static_cast<EDGE*>(e)->geometry() &&
            static_cast<EDGE*>(e)->geometry()->type() == ellipse_type)
            circles.insert(GEI_GetId(e));
    ASSERT_EQ(circles.size(), 2u);
    short result = 0;
    size_t marked = 0;
    for (LineClass* l : Lines({cylinder}, 20, &result)) {
        const bool circle = circles.count(l->EdgeId()) > 0;
        EXPECT_EQ(l->m_flags.linkCount, circle ? 1 : 0) << l->EdgeId();
        if (circle) {
            EXPECT_GT(l->NumDefPts, 2);
            ++marked;
        }
    }
    EXPECT_EQ(marked, 2u) << "both circles show from above the side";
    SolidClass* box = MakeSolid("box", gei_test::Block(1, 1, 1));
    for (LineClass* l : Lines({box}, 20, &result))
        EXPECT_EQ(l->m_flags.linkCount, 0);
}

} // namespace
