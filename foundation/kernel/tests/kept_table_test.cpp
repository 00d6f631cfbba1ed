// Tables kept through rigid moves and mapped through copies and scales equal a fresh scan.

#include <functional>
#include <string>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Trsf.hxx>

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using namespace kernel;
using KeptTableTest = KernelTest;

// Every field of two tables, slot by slot; shapes must be equal (the same shared topology,
// location and orientation), not only alike.
void expect_same_table(const Topology& kept, const Topology& scanned) {
    // The loop below reads both tables at one index, so a difference in length has to end this
    // function. An ASSERT returns from this helper only; the calling test goes on to its next
    // check.
    ASSERT_EQ(kept.slots.size(), scanned.slots.size());
    EXPECT_EQ(kept.roots, scanned.roots);
    for (int k = 0; k < K_COUNT; ++k)
        EXPECT_EQ(kept.by_kind[k], scanned.by_kind[k]) << "kind " << k;
    for (size_t i = 0; i < kept.slots.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Slot& a = kept.slots[i];
        const Slot& b = scanned.slots[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_TRUE(a.key == b.key);
        EXPECT_TRUE(a.shape.IsEqual(b.shape));
        // Looks the key up through the table itself, so an index that no longer leads to this slot
        // fails even when the slots match one by one.
        EXPECT_EQ(kept.find(a.key), static_cast<int>(i));
        EXPECT_EQ(a.parent, b.parent);
        EXPECT_EQ(a.children, b.children);
        EXPECT_EQ(a.pos, b.pos);
        EXPECT_EQ(a.uses, b.uses);
        EXPECT_EQ(a.edge, b.edge);
        EXPECT_EQ(a.v0, b.v0);
        EXPECT_EQ(a.v1, b.v1);
        EXPECT_EQ(a.closed, b.closed);
        EXPECT_EQ(a.backwards, b.backwards);
    }
}

// Reads the table the body holds now and scans nothing. The reference points into the body's own
// state, so the tests ask for it again after each operation instead of holding it across one.
const Topology& table_of(BODY* b) {
    return *rep_of(b)->state.topo;
}

// Every listed shape, placed in model space, is the very shape the body's root holds there.
void expect_placed_in_root(BODY* b) {
    // The map holds the root and its sub-shapes with their locations composed. It compares by
    // shared topology and location and ignores orientation, so a slot placed wrongly is missing
    // from it, while one merely flipped still counts as present.
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(body_shape(b), all);
    for (const Slot& s : table_of(b).slots)
        EXPECT_TRUE(all.Contains(placed_shape(*rep_of(b), s))) << "kind " << s.kind;
}

// The list follows slot order, so two lists can be compared index by index and entry i belongs to
// the value number_all gave slot i.
std::vector<ENTITY*> entities_of(BODY* b) {
    std::vector<ENTITY*> out;
    for (const Slot& s : table_of(b).slots)
        out.push_back(s.entity);
    return out;
}

// Gives every listed entity a test value: its slot's index plus `base`.
void number_all(BODY* b, int base) {
    // The attributes are reached again through their owners, by test_attrib, so the new pointers
    // are not kept. With base 1, slot 0 holds 1 and slot 5 holds 6; no value collides with the -1
    // that value_of gives for a missing attribute.
    const Topology& t = table_of(b);
    for (size_t i = 0; i < t.slots.size(); ++i)
        new ATTRIB_TEST(t.slots[i].entity, base + static_cast<int>(i));
}

// A named maker and not a finished body: each case calls it for a body of its own, since the tests
// move and delete what they get.
struct Shape {
    const char* name;
    std::function<BODY*()> make;
};

// The makers check with EXPECT because a fatal ASSERT cannot stand in a function that returns a
// value. A failed call is reported and whatever body pointer there is goes back to the test.
std::vector<Shape> shapes() {
    return {
        {"block", [] { return make_block(4, 5, 6); }},
        {"cylinder", [] { return make_cylinder(1, -2, 3, 1, 1); }},
        {"cone",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(1, 2, 3), 2, 1,
                                                 0.5, nullptr, b)
                             .ok());
             return b;
         }},
        {"sphere",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_sphere(SPAposition(1, 2, 3), 2, b).ok());
             return b;
         }},
        {"block with a hole",
         [] {
             // The block reaches from -5 to 5 in z and the tool from -10 to 10, so the tool passes
             // through both ends and shares no end plane with the block. The tool is the first
             // argument; the result is read from the second.
             BODY* b = make_block(10, 10, 10);
             EXPECT_TRUE(api_subtract(make_cylinder(2, -10, 10, 1, 0), b).ok());
             return b;
         }},
        {"moved block",
         [] {
             BODY* b = make_block(1, 2, 3);
             EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(5, 0, 0))).ok());
             return b;
         }},
        {"wire",
         [] {
             // The fourth point repeats the first, which closes the wire: three edges and no face,
             // so the table is also tried on a body without surfaces.
             const SPAposition pts[] = {SPAposition(0, 0, 0), SPAposition(1, 0, 0),
                                        SPAposition(1, 1, 0), SPAposition(0, 0, 0)};
             BODY* b = nullptr;
             EXPECT_TRUE(api_make_wire(nullptr, 4, pts, b).ok());
             return b;
         }},
    };
}

// The body is changed in place: the same entity pointers must be listed in the same slots after
// both moves, and the table it kept must match one scanned from its present shape.
TEST_F(KeptTableTest, MovesAndUniformScalesKeepEntitiesAttributesAndAFreshScansTable) {
    struct Case {
        const char* name;
        SPAtransf t;
    };
    const Case cases[] = {
        {"translate", translate_transf(SPAvector(1, -2, 3))},
        {"rotate and translate",
         rotate_transf(0.7, SPAvector(1, 1, 0)) * translate_transf(SPAvector(0, 0, 4))},
        {"scale", scale_transf(2.5)},
        {"scale and rotate", scale_transf(0.5) * rotate_transf(1.1, SPAvector(0, 0, 1))},
    };
    for (const Shape& shape : shapes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + ", " + c.name);
            BODY* b = shape.make();
            number_all(b, 1);
            // Taken before the first move, so the comparison after the rounds would notice an
            // entity that was replaced or one that changed its slot.
            const std::vector<ENTITY*> before = entities_of(b);
            // Twice, so the second starts from a placed root.
            for (int round = 0; round < 2; ++round) {
                ASSERT_TRUE(api_apply_transf(b, c.t).ok());
                // The scan starts from the shape alone and is the reference here; the table on the
                // left is what the body carried through the move.
                expect_same_table(table_of(b), scan_topology(body_shape(b)));
                expect_placed_in_root(b);
            }
            EXPECT_EQ(entities_of(b), before);
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(value_of(before[i]), int(i) + 1);
                // Each round tells every attribute once, so two rounds give 2. A smaller count
                // would mean a skipped notification, a larger one a repeated one; the value alone
                // would show neither.
                EXPECT_EQ(test_attrib(before[i])->transforms, 2);
            }
            // The placement stays one transform however often the body moves.
            const TopLoc_Location& placed = body_shape(b).Location();
            // An identity location has no first datum to ask for a power, hence the guard.
            // Otherwise the location must be one datum of power 1 with nothing after it; a second
            // move chained onto the first would leave a further entry and make the chain grow with
            // each move.
            if (!placed.IsIdentity()) {
                EXPECT_EQ(placed.FirstPower(), 1);
                EXPECT_TRUE(placed.NextLocation().IsIdentity());
            }
            api_del_entity(b);
        }
    }
}

TEST_F(KeptTableTest, CopiesCarryEveryAttributeAndAFreshScansTable) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        BODY* b = shape.make();
        number_all(b, 1);
        BODY* copy = nullptr;
        // The copy must list its slots in the original's order, because the loop below pairs the
        // two bodies by slot index.
        ASSERT_TRUE(api_copy_body(b, copy).ok());
        expect_same_table(table_of(copy), scan_topology(body_shape(copy)));
        expect_placed_in_root(copy);
        const std::vector<ENTITY*> was = entities_of(b), now = entities_of(copy);
        ASSERT_EQ(now.size(), was.size());
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NE(now[i], was[i]);
            EXPECT_EQ(value_of(now[i]), int(i) + 1);
            // Equal values are not enough: if copy and original shared one attribute object, a
            // change made through one body would show in the other.
            EXPECT_NE(test_attrib(now[i]), test_attrib(was[i]));
        }
        api_del_entity(copy);
        api_del_entity(b);
    }
}

// Guards the fast path itself: a copy's table maps through the copy, no scan needed.
TEST_F(KeptTableTest, ACopysTableMapsThroughTheCopy) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        BODY* b = shape.make();
        const TopoDS_Shape root = body_shape(b);
        // The slots hold shapes without the root's placement, which placed_shape adds back. The
        // copier therefore works on the root at the identity location, and the placement returns
        // on the result before it is scanned. The flags copy the geometry and leave any mesh
        // behind.
        BRepBuilderAPI_Copy copier(root.Located(TopLoc_Location()), Standard_True, Standard_False);
        Topology mapped;
        ASSERT_TRUE(map_topology(table_of(b), copier, mapped));
        expect_same_table(mapped, scan_topology(copier.Shape().Located(root.Location())));
        api_del_entity(b);
    }
}

// A piece met at two places (the same solid placed twice) cannot be mapped: the copy and the
// scale scan their result instead, with the same table a fresh scan gives.
TEST_F(KeptTableTest, PiecesMetTwiceAreScannedAgain) {
    BODY* block = make_block(1, 1, 1);
    const TopoDS_Shape solid = body_shape(block);
    // The second placement lies 5 along x from a block 1 wide, so the two do not touch.
    gp_Trsf aside;
    aside.SetTranslation(gp_Vec(5, 0, 0));
    BRep_Builder builder;
    TopoDS_Compound twice;
    builder.MakeCompound(twice);
    for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
        // Both additions share one underlying shape and differ in location only. A copier asked
        // for the copy of that shape cannot tell by the shape alone which of the two places is
        // meant.
        builder.Add(twice, it.Value());
        builder.Add(twice, it.Value().Moved(TopLoc_Location(aside)));
    }
    BODY* b = create_body(twice);
    EXPECT_FALSE(table_of(b).uniform);
    BRepBuilderAPI_Copy copier(body_shape(b), Standard_True, Standard_False);
    Topology mapped;
    EXPECT_FALSE(map_topology(table_of(b), copier, mapped));

    BODY* copy = nullptr;
    // The refusal by map_topology must not reach the caller: the copy still succeeds, and so does
    // the scale below.
    ASSERT_TRUE(api_copy_body(b, copy).ok());
    expect_same_table(table_of(copy), scan_topology(body_shape(copy)));
    expect_placed_in_root(copy);
    ASSERT_TRUE(api_apply_transf(b, scale_transf(2.0)).ok());
    expect_same_table(table_of(b), scan_topology(body_shape(b)));
    expect_placed_in_root(b);
    api_del_entity(copy);
    api_del_entity(b);
    api_del_entity(block);
}

// A free edge's carrier wire is closed exactly where the general test of the wire says so:
// straight, open and whole arcs, a whole ellipse, closed and open B-splines; and a wire of
// several edges, which the general test decides.
TEST_F(KeptTableTest, AFreeEdgesWireClosesWhereTheGeneralTestSaysSo) {
    using Make = std::function<ENTITY*()>;
    // Turns a call that fills an EDGE*& into a function returning ENTITY*, so single edges and the
    // wire body fit in one table of cases.
    auto edge = [](const std::function<outcome(EDGE*&)>& make) -> Make {
        // The maker is captured by copy, because the function returned here runs in the loop
        // further down, when the reference parameter is gone.
        return [make]() -> ENTITY* {
            EDGE* e = nullptr;
            EXPECT_TRUE(make(e).ok());
            return e;
        };
    };
    const SPAposition o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    const SPAunit_vector z(0, 0, 1);
    // The fifth point repeats the first. Passing a count of 5 gives the closed spline, and a count
    // of 4 stops at (0, 2, 0) and gives the open one from the same array.
    const SPAposition square[] = {SPAposition(0, 0, 0), SPAposition(2, 0, 0), SPAposition(2, 2, 0),
                                  SPAposition(0, 2, 0), SPAposition(0, 0, 0)};
    // The arcs differ in parameter range. From 0.3 to 5 is 4.7, short of 2 pi, so it stays open; 0
    // to 7 exceeds 2 pi and still counts as one closed circle; equal ends, 1 and 1, mean the whole
    // ellipse.
    const struct {
        const char* name;
        Make make;
        bool closed;
    } cases[] = {
        {"line", edge([&](EDGE*& e) { return api_mk_ed_line(o, x, e); }), false},
        {"arc",
         edge([&](EDGE*& e) { return api_mk_ed_ellipse(o, z, SPAvector(1, 0, 0), 1, 0.3, 5, e); }),
         false},
        {"circle",
         edge([&](EDGE*& e) { return api_mk_ed_ellipse(o, z, SPAvector(2, 0, 0), 1, 0, 7, e); }),
         true},
        {"ellipse",
         edge([&](EDGE*& e) { return api_mk_ed_ellipse(o, z, SPAvector(2, 0, 0), 0.5, 1, 1, e); }),
         true},
        {"three-point circle", edge([&](EDGE*& e) { return api_curve_arc_3pt(x, y, o, true, e); }),
         true},
        {"closed spline", edge([&](EDGE*& e) {
             return api_mk_ed_cubic(5, square, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0,
                                    e);
         }),
         true},
        {"open spline", edge([&](EDGE*& e) {
             return api_mk_ed_cubic(4, square, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0,
                                    e);
         }),
         false},
        {"square wire",
         []() -> ENTITY* {
             const SPAposition pts[] = {SPAposition(0, 0, 0), SPAposition(1, 0, 0),
                                        SPAposition(1, 1, 0), SPAposition(0, 0, 0)};
             BODY* b = nullptr;
             EXPECT_TRUE(api_make_wire(nullptr, 4, pts, b).ok());
             return b;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY* made = c.make();
        ASSERT_NE(made, nullptr);
        BodyRep* rep = EntityAccess::rep(made);
        ASSERT_NE(rep, nullptr);
        const Topology& t = *rep->state.topo;
        // Exactly one wire is required before front() is taken; an empty list would have no front.
        ASSERT_EQ(t.by_kind[K_WIRE].size(), 1u);
        const Slot& wire = t.slots[t.by_kind[K_WIRE].front()];
        EXPECT_EQ(wire.closed, c.closed);
        // The flag is held against the written expectation and then against Open CASCADE's own
        // test of the same wire, so an error shared by flag and expectation would still show.
        EXPECT_EQ(wire.closed, BRep_Tool::IsClosed(wire.shape));
        EXPECT_TRUE(api_del_entity(made).ok());
    }
}

} // namespace
