// Hidden-line segments find the edge they come from, whether a body meets its topology once or
// holds one shape at two places.

#include "modeling/acis/kernel/api_hidden.h"

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <set>
#include <vector>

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

} // namespace
