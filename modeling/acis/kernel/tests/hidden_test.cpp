// Hidden-line segments find the edge they come from, whether a body meets its topology once or
// holds one shape at two places; the colouring of a body and its edges in one call.

#include "modeling/acis/kernel/api_hidden.h"

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <set>
#include <vector>

#include "modeling/acis/kernel/api_rgb.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/tests/kernel_test_util.h"

namespace {

class HiddenTest : public KernelTest {};

// A body holding the unit box at the origin and the same box again at (5, -5, 0).
BODY* TwiceTheSameBox() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-0.5, -0.5, -0.5), 1, 1, 1).Shape();
    gp_Trsf beside;
    beside.SetTranslation(gp_Vec(5, -5, 0));
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, box);
    builder.Add(both, box.Moved(TopLoc_Location(beside)));
    BODY* body = nullptr;
    EXPECT_TRUE(kernel::run_api("twice", [&] { body = kernel::create_body(both); }).ok());
    return body;
}

TEST_F(HiddenTest, EverySegmentLiesOnTheEdgeItNames) {
    BODY* apart = make_block(1, 1, 1);
    BODY* moved = make_block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(moved, translate_transf(SPAvector(5, -5, 0))).ok());
    struct Case {
        const char* name;
        std::vector<BODY*> bodies;
        size_t seen; // edges with a visible piece
    };
    const Case cases[] = {
        {"two bodies", {apart, moved}, 18},
        // The body lists a topology met twice once, at its first place: only those edges are
        // the body's, and no piece of the other place may be taken for one of them.
        {"one body holding one box twice", {TwiceTheSameBox()}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST bodies;
        for (BODY* b : c.bodies)
            bodies.add(b);
        std::vector<ihl_segment> segments;
        ASSERT_TRUE(
            api_ihl_compute(bodies, SPAposition(10, 10, 10), SPAposition(0, 0, 0), false, segments)
                .ok());
        size_t visible = 0;
        std::set<ENTITY*> edges;
        for (const ihl_segment& s : segments) {
            ASSERT_NE(s.entity, nullptr) << "a box has no outline of its own";
            Bnd_Box box;
            BRepBndLib::Add(kernel::shape_of(s.entity), box);
            box.Enlarge(1e-6);
            EXPECT_FALSE(box.IsOut(gp_Pnt(s.start.x(), s.start.y(), s.start.z())));
            EXPECT_FALSE(box.IsOut(gp_Pnt(s.end.x(), s.end.y(), s.end.z())));
            if (s.visible) visible += edges.insert(s.entity).second ? 1 : 0;
        }
        EXPECT_EQ(visible, c.seen) << "nine edges of each box are seen";
        EXPECT_EQ(edges.size(), c.seen);
    }
}

TEST_F(HiddenTest, WithoutHiddenSegmentsTheVisibleOnesComeBackAlone) {
    BODY* block = make_block(1, 2, 3);
    ENTITY_LIST bodies;
    bodies.add(block);
    std::vector<ihl_segment> all, seen;
    const SPAposition eye(10, 7, 5), target(0, 0, 0);
    ASSERT_TRUE(api_ihl_compute(bodies, eye, target, false, all).ok());
    ASSERT_TRUE(api_ihl_compute(bodies, eye, target, false, seen, false).ok());
    std::vector<const ihl_segment*> visible;
    for (const ihl_segment& s : all)
        if (s.visible) visible.push_back(&s);
    ASSERT_LT(visible.size(), all.size()) << "some edge of the block is hidden";
    ASSERT_EQ(seen.size(), visible.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].visible);
        EXPECT_EQ(seen[i].entity, visible[i]->entity);
        EXPECT_EQ(seen[i].start.x(), visible[i]->start.x());
        EXPECT_EQ(seen[i].end.z(), visible[i]->end.z());
    }
}

// The body and every edge get the colour, an entity that has it already is left alone, the
// edges come back as api_get_edges lists them, and a refused call changes nothing.
TEST_F(HiddenTest, ColouringABodyWithItsEdgesGivesEachItsColourOrChangesNone) {
    BODY* block = make_block(1, 1, 1);
    const std::vector<ENTITY*> edges = edges_of(block);
    auto own = [](ENTITY* e) {
        rgb_color c{-1, -1, -1};
        bool found = false;
        EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
        return found ? c.red + 10 * c.green + 100 * c.blue : -1.0;
    };
    // One edge has the colour already, the rest get it.
    ASSERT_TRUE(api_rh_set_entity_rgb(edges[3], rgb_color{0, 1, 0}).ok());
    std::vector<ENTITY*> listed{block};
    ASSERT_TRUE(api_rh_set_body_edges_rgb(block, rgb_color{0, 1, 0}, listed).ok());
    EXPECT_EQ(listed, edges);
    EXPECT_EQ(own(block), 10.0);
    for (ENTITY* e : edges)
        EXPECT_EQ(own(e), 10.0);

    BODY* gone = make_block(1, 1, 1);
    ASSERT_TRUE(api_del_entity(gone).ok());
    struct Case {
        const char* name;
        BODY* body;
        rgb_color colour;
    };
    const Case cases[] = {
        {"a channel above 1", block, {0, 0, 1.5}},
        {"a channel that is no number", block, {0, std::nan(""), 1}},
        {"a deleted body", gone, {0, 0, 1}},
        {"no body", nullptr, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ENTITY*> out{block};
        EXPECT_FALSE(api_rh_set_body_edges_rgb(c.body, c.colour, out).ok());
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(own(block), 10.0);
        for (ENTITY* e : edges)
            EXPECT_EQ(own(e), 10.0);
    }
}

// Colouring a body with its edges leaves every entity the colour that colouring each alone
// gives it, whatever it had before (none, the same, another): on twin blocks, entity by entity.
TEST_F(HiddenTest, ColouringABodyWithItsEdgesMatchesColouringEachAlone) {
    BODY* one = make_block(2, 1, 1);
    BODY* other = make_block(2, 1, 1);
    auto listed = [&](BODY* b) {
        std::vector<ENTITY*> all{b};
        for (ENTITY* e : edges_of(b))
            all.push_back(e);
        return all;
    };
    const std::vector<ENTITY*> many = listed(one), alone = listed(other);
    ASSERT_EQ(many.size(), alone.size());
    const rgb_color colours[] = {{0, 0, 0}, {1, 0.5, 0.25}, {0.2, 0.4, 0.6}, {1, 1, 1}};
    auto own = [](ENTITY* e) {
        rgb_color c{-1, -1, -1};
        bool found = false;
        EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
        return std::vector<double>{found ? 1.0 : 0.0, c.red, c.green, c.blue};
    };
    std::vector<ENTITY*> edges;
    for (size_t round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Beforehand some entities get a colour of their own, the same on both blocks.
        for (size_t i = 0; i < many.size(); ++i) {
            if ((i + round) % 3 != 0) continue;
            const rgb_color& c = colours[(i + round) % std::size(colours)];
            ASSERT_TRUE(api_rh_set_entity_rgb(many[i], c).ok());
            ASSERT_TRUE(api_rh_set_entity_rgb(alone[i], c).ok());
        }
        const rgb_color& c = colours[round % std::size(colours)];
        ASSERT_TRUE(api_rh_set_body_edges_rgb(one, c, edges).ok());
        ASSERT_EQ(edges.size() + 1, many.size());
        for (ENTITY* e : alone)
            ASSERT_TRUE(api_rh_set_entity_rgb(e, c).ok());
        for (size_t i = 0; i < many.size(); ++i)
            EXPECT_EQ(own(many[i]), own(alone[i])) << i;
    }
}

} // namespace
