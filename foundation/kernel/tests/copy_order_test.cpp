// A copied body lists its topology in the original's order: persistent ids and saved drawings
// name faces and edges by their place in that order.

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using CopyOrderTest = KernelTest;

// A box with the listed edges (by their place in the box, from 1) rounded, all when none are
// listed.
BODY* filleted_box(std::vector<int> which = {}) {
    BRepPrimAPI_MakeBox box(10, 8, 6);
    BRepFilletAPI_MakeFillet fillet(box.Shape());
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box.Shape(), TopAbs_EDGE, edges);
    if (which.empty()) {
        for (int i = 1; i <= edges.Extent(); ++i)
            which.push_back(i);
    }
    for (int i : which)
        fillet.Add(1.0, TopoDS::Edge(edges(i)));
    fillet.Build();
    EXPECT_TRUE(fillet.IsDone());
    return kernel::create_body(fillet.Shape());
}

// Where each listed entity lies, in listing order.
std::vector<gp_Pnt> centres(const std::vector<ENTITY*>& es) {
    std::vector<gp_Pnt> out;
    for (const ENTITY* e : es)
        out.push_back(centre_of(e));
    return out;
}

void expect_same_order(BODY* original, BODY* copy) {
    struct Kind {
        const char* name;
        std::vector<ENTITY*> (*list)(ENTITY*);
    };
    const Kind kinds[] = {{"faces", faces_of}, {"edges", edges_of}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::vector<gp_Pnt> a = centres(k.list(original)), b = centres(k.list(copy));
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(a[i].Distance(b[i]), 1e-9) << i;
    }
    const std::vector<ENTITY*> va = vertices_of(original), vb = vertices_of(copy);
    ASSERT_EQ(va.size(), vb.size());
    for (size_t i = 0; i < va.size(); ++i) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(kernel::shape_of(va[i])));
        const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(kernel::shape_of(vb[i])));
        EXPECT_LT(p.Distance(q), 1e-9) << "vertex " << i;
    }
    // The attributes copied with the entities name the same places.
    EXPECT_EQ(values_of(faces_of(copy)), values_of(faces_of(original)));
    EXPECT_EQ(values_of(edges_of(copy)), values_of(edges_of(original)));
}

TEST_F(CopyOrderTest, FilletedBoxes) {
    const std::vector<std::vector<int>> cases = {{},           {1},       {1, 2},
                                                 {1, 2, 3, 4}, {1, 5, 9}, {2, 7, 11}};
    for (const auto& which : cases) {
        SCOPED_TRACE(which.size());
        BODY* box = filleted_box(which);
        number(faces_of(box), 1);
        number(edges_of(box), 101);
        BODY* copy = nullptr;
        ASSERT_TRUE(api_copy_body(box, copy).ok());
        expect_same_order(box, copy);
        // A copy of the copy too.
        BODY* again = nullptr;
        ASSERT_TRUE(api_copy_body(copy, again).ok());
        expect_same_order(box, again);
    }
}

// A 4 x 4 x 4 box whose back-right vertical edge is rounded: the box less a corner block less a
// cylinder. The rounded face is cut from the cylinder's side, and one of its straight edges lies
// on that side's seam: the face uses it once, so it is one of the face's edges, in the original
// and in every copy alike.
BODY* box_rounded_by_booleans() {
    BODY* box = make_block(4, 4, 4);
    BODY* corner = make_block(1, 1, 6);
    EXPECT_TRUE(api_apply_transf(corner, translate_transf(SPAvector(1.5, 1.5, 0))).ok());
    BODY* round = make_cylinder(1, -3, 3, 1, 1);
    EXPECT_TRUE(api_subtract(round, corner).ok());
    EXPECT_TRUE(api_subtract(corner, box).ok());
    return box;
}

TEST_F(CopyOrderTest, ABoxRoundedByBooleans) {
    BODY* box = box_rounded_by_booleans();
    number(faces_of(box), 1);
    number(edges_of(box), 101);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(box, copy).ok());
    expect_same_order(box, copy);
    for (BODY* b : {box, copy}) {
        ENTITY* rounded = nullptr;
        for (ENTITY* f : faces_of(b)) {
            if (listed(api_get_edges, f).size() == 4 && centre_of(f).X() > 1.5 &&
                centre_of(f).Y() > 1.5)
                rounded = f;
        }
        ASSERT_NE(rounded, nullptr);
        ASSERT_EQ(loops_of(rounded).size(), 1u);
        EXPECT_EQ(listed(api_get_coedges, loops_of(rounded)[0]).size(), 4u);
    }
}

TEST_F(CopyOrderTest, ABodyAfterABoolean) {
    BODY* box = filleted_box();
    BODY* cyl = make_cylinder(2, -10, 10, 5, 4);
    ASSERT_TRUE(api_subtract(cyl, box).ok());
    number(faces_of(box), 1);
    number(edges_of(box), 101);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(box, copy).ok());
    expect_same_order(box, copy);
}

} // namespace
