// Attributes carried through operations by their history.

#include <algorithm>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "foundation/kernel/occ_history.h"

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using AttribTest = KernelTest;

int count_of(const std::vector<int>& values, int v) {
    return static_cast<int>(std::count(values.begin(), values.end(), v));
}

// Two attributes of the same class sit on one face, so the searches must tell them apart by the
// order in which they were attached: a first, then c.
TEST_F(AttribTest, FindAttribByLevelsAndTypes) {
    BODY* b = make_block(1, 1, 1);
    ENTITY* f = faces_of(b)[0];
    auto* a = new ATTRIB_TEST(f, 1);
    auto* c = new ATTRIB_TEST(f, 2);
    EXPECT_EQ(a->entity(), f);
    EXPECT_EQ(a->identity(), ATTRIB_TEST::type());
    // Positive levels count down from the base class ATTRIB towards the leaf, and negative ones
    // count up from the leaf. The class is three levels deep, so level 4 gives -1.
    EXPECT_EQ(a->identity(1), ATTRIB_TYPE);
    EXPECT_EQ(a->identity(2), ATTRIB_TSL_TYPE);
    EXPECT_EQ(a->identity(3), ATTRIB_TEST::type());
    EXPECT_EQ(a->identity(4), -1);
    EXPECT_EQ(a->identity(-1), ATTRIB_TSL_TYPE);
    EXPECT_EQ(a->identity(-2), ATTRIB_TYPE);
    EXPECT_EQ(find_attrib(f, ATTRIB_TSL_TYPE, ATTRIB_TEST::type()), a);
    EXPECT_EQ(find_attrib(f), a);
    EXPECT_EQ(find_attrib(f, ATTRIB_SYS_TYPE), nullptr);
    // The search goes on after the given attribute, so from a it reaches c, and from c it ends
    // with null.
    EXPECT_EQ(find_next_attrib(a, ATTRIB_TSL_TYPE), c);
    EXPECT_EQ(find_next_attrib(c, ATTRIB_TSL_TYPE), nullptr);
    EXPECT_EQ(find_leaf_attrib(f, ATTRIB_TEST::type()), a);
    EXPECT_EQ(find_attrib(nullptr), nullptr);

    ASSERT_TRUE(api_del_entity(a).ok()); // an attribute can be deleted alone
    EXPECT_EQ(find_attrib(f), c);
    // Losing the last attribute must also take it off its owner, which leaves the face's list
    // empty.
    c->lose();
    EXPECT_TRUE(f->attributes().empty());

    new ATTRIB_TEST(b, 77); // the body itself
    EXPECT_EQ(value_of(b), 77);
}

// The case every persistent id relies on: a box pierced by a cylinder.
TEST_F(AttribTest, BoxMinusCylinderKeepsEveryFaceAndEdgeAttribute) {
    BODY* box = make_block(10, 10, 10);
    // The cylinder of radius 2 runs from z = -10 to 10 and the box from -5 to 5, so it passes
    // right through and leaves a hole open at both ends.
    BODY* cyl = make_cylinder(2, -10, 10);
    const std::vector<ENTITY*> faces = faces_of(box);
    const std::vector<ENTITY*> edges = edges_of(box);
    number(faces, 1);   // bottom 1, top 2, front 3, right 4, back 5, left 6
    number(edges, 101); // 101 .. 112
    // Taken before the cut, since the pierced face gets new loops and the old one can then be
    // reached only through this pointer.
    LOOP* top_loop = static_cast<FACE*>(faces[1])->loop();

    // The tool comes first and the body that is changed comes second, so the result is in box.
    ASSERT_TRUE(api_subtract(cyl, box).ok());
    EXPECT_FALSE(kernel::is_live(cyl)); // the tool is used up

    const std::vector<ENTITY*> after = faces_of(box);
    ASSERT_EQ(after.size(), 7u);
    const std::vector<int> values = values_of(after);
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(count_of(values, v), 1) << v;
    // The value -1 stands for an entity without a test attribute. Six numbered faces and one new
    // one make the seven.
    EXPECT_EQ(count_of(values, -1), 1);                          // the new cylindrical face
    // Were the order unchanged, attributes matched merely by list position would pass too; the
    // changed order shows that they followed the faces.
    EXPECT_NE(values, (std::vector<int>{1, 2, 3, 4, 5, 6, -1})); // the list order changed
    // Untouched and pierced faces are the same entities as before.
    for (ENTITY* f : faces) {
        EXPECT_FALSE(f->is_stale());
        EXPECT_NE(std::find(after.begin(), after.end(), f), after.end());
    }
    EXPECT_EQ(loops_of(faces[1]).size(), 2u); // the top now has a hole
    EXPECT_EQ(loops_of(faces[0]).size(), 2u);
    // The values are in the order of the faces, so the position of -1 in one list picks out the
    // new face in the other.
    ENTITY* hole = after[std::find(values.begin(), values.end(), -1) - values.begin()];
    // The wall of the hole has one circular loop at each end.
    EXPECT_EQ(loops_of(hole).size(), 2u);

    // The top face's old loop is gone: still readable, stale, with no topology.
    EXPECT_TRUE(top_loop->is_stale());
    EXPECT_EQ(top_loop->face(), nullptr);
    EXPECT_EQ(top_loop->start(), nullptr);
    EXPECT_TRUE(listed(api_get_coedges, top_loop).empty());

    const std::vector<int> edge_values = values_of(edges_of(box));
    // Twelve box edges and two circles make 14, so the listing shows no seam edge along the
    // cylinder.
    ASSERT_EQ(edge_values.size(), 14u);
    for (int v = 101; v <= 112; ++v)
        EXPECT_EQ(count_of(edge_values, v), 1) << v;
    EXPECT_EQ(count_of(edge_values, -1), 2); // the two circles
    // The hole removes a cylinder of radius 2 and height 10: 1000 - 125.66 = 874.34.
    EXPECT_NEAR(volume_of(box), 1000.0 - kPi * 4 * 10, 1e-9);
}

// The whole build runs twice from fresh bodies, because ids that rest on the listing order are
// stable only if equal inputs list their faces equally.
TEST_F(AttribTest, ToolAttributesComeAlongAndRebuildsRepeat) {
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
        BODY* box = make_block(10, 10, 10);
        BODY* cyl = make_cylinder(2, -10, 10, 1, 1);
        number(faces_of(box), 1);
        new ATTRIB_TEST(faces_of(cyl)[0], 99);
        ASSERT_TRUE(api_subtract(cyl, box).ok());
        const std::vector<int> values = values_of(faces_of(box));
        EXPECT_EQ(count_of(values, 99), 1); // moved with the tool's side face into the hole
        if (run == 0) {
            first = values;
        } else {
            EXPECT_EQ(values, first); // the same inputs give the same listing
        }
    }
}

TEST_F(AttribTest, SplitPiecesAllKeepTheAttribute) {
    BODY* box = make_block(10, 10, 10);
    // The slab is 2 thick and wider than the box, so it takes out the layer from z = -1 to 1 and
    // leaves two lumps, each 4 high.
    BODY* slab = make_block(20, 20, 2); // cuts the box into two
    number(faces_of(box), 1);
    ENTITY* front = faces_of(box)[2];

    ASSERT_TRUE(api_subtract(slab, box).ok());
    EXPECT_EQ(lumps_of(box).size(), 2u);
    const std::vector<int> values = values_of(faces_of(box));
    // Two whole faces, four sides in two pieces each and two cut faces make 2 + 8 + 2 = 12.
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(count_of(values, 1), 1); // bottom and top are whole
    EXPECT_EQ(count_of(values, 2), 1);
    for (int v = 3; v <= 6; ++v)
        EXPECT_EQ(count_of(values, v), 2) << v;
    EXPECT_EQ(count_of(values, -1), 2); // the two cut faces
    EXPECT_FALSE(front->is_stale());    // one piece goes on as the old face
    EXPECT_EQ(value_of(front), 3);
    // Each lump is 10 x 10 x 4 = 400.
    EXPECT_NEAR(volume_of(box), 800.0, 1e-9);
}

// An attribute that reports an error while its face is split must make the whole operation fail,
// with both bodies, their faces and their attributes as they were before the call.
TEST_F(AttribTest, FailingNotificationLeavesTheInputs) {
    BODY* box = make_block(10, 10, 10);
    BODY* slab = make_block(20, 20, 2);
    const std::vector<ENTITY*> faces = faces_of(box);
    number(faces, 1);
    ATTRIB_TEST::fail_on_split = true;
    // The flag is static and would reach later tests. EXPECT is used because a failing ASSERT
    // would return before the flag is cleared.
    EXPECT_EQ(api_subtract(slab, box).error_number(), API_FAILED);
    ATTRIB_TEST::fail_on_split = false;
    EXPECT_TRUE(kernel::is_live(slab));
    EXPECT_EQ(faces_of(box), faces);
    EXPECT_EQ(values_of(faces), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // One attribute on each face shows that no copy made for a split piece was left behind.
    for (ENTITY* f : faces)
        EXPECT_EQ(f->attributes().size(), 1u);
    EXPECT_EQ(lumps_of(box).size(), 1u);
    EXPECT_NEAR(volume_of(box), 1000.0, 1e-9);
}

TEST_F(AttribTest, MergedFacesKeepTheSurvivorsAttribute) {
    // Two boxes side by side: their top, bottom, front and back faces merge.
    BODY* a = make_block(10, 10, 10);
    BODY* b = make_block(10, 10, 10);
    // The first box spans x = -5 to 5, so a shift of 10 puts the second at 5 to 15, touching it in
    // one full face.
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(10, 0, 0))).ok());
    const std::vector<ENTITY*> fa = faces_of(a);
    number(fa, 1);
    number(faces_of(b), 11);
    // The merged top has no attribute from a, so this is the one merged face where b's number, 12,
    // should appear.
    test_attrib(fa[1])->lose(); // a's top has none: b's moves to the merged face
    ENTITY* shared = fa[3];     // a's right face ends inside

    ASSERT_TRUE(api_unite(b, a).ok());
    const std::vector<int> values = values_of(faces_of(a));
    ASSERT_EQ(values.size(), 6u);
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Bottom 1, front 3 and back 5 survive from a over b's 11, 13 and 15; the top takes 12 from b.
    // The outer ends keep 6 (a's left) and 14 (b's right), while 4 and 16 vanish with the faces
    // where the boxes touch.
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 5, 6, 12, 14}));
    EXPECT_TRUE(shared->is_stale());
    EXPECT_TRUE(shared->attributes().empty());
    EXPECT_EQ(find_attrib(shared), nullptr);
    EXPECT_NEAR(volume_of(a), 2000.0, 1e-9);
}

// Faces, edges, loops and the body itself are numbered in separate ranges, so a value that landed
// on the wrong kind of entity would show.
TEST_F(AttribTest, CopiesKeepEveryAttribute) {
    BODY* box = make_block(10, 10, 10);
    BODY* cyl = make_cylinder(2, -10, 10);
    ASSERT_TRUE(api_subtract(cyl, box).ok());
    number(faces_of(box), 1);
    number(edges_of(box), 101);
    number(loops_of(box), 201);
    new ATTRIB_TEST(box, 7);
    // The move comes before the copy so that the copy has to carry the body's transform as well as
    // its attributes.
    ASSERT_TRUE(api_apply_transf(box, translate_transf(SPAvector(0, 0, 3))).ok());

    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(box, copy).ok());
    ASSERT_NE(copy, box);
    EXPECT_EQ(values_of(faces_of(copy)), values_of(faces_of(box)));
    EXPECT_EQ(values_of(edges_of(copy)), values_of(edges_of(box)));
    EXPECT_EQ(values_of(loops_of(copy)), values_of(loops_of(box)));
    EXPECT_EQ(value_of(copy), 7);
    ASSERT_NE(copy->transform(), nullptr);
    EXPECT_NEAR(copy->transform()->translation().z(), 3.0, 1e-12);
    // The copy must list its faces in the same order and at the same heights, yet share neither
    // the face entities nor the attribute objects.
    for (size_t i = 0; i < faces_of(copy).size(); ++i) {
        EXPECT_NE(faces_of(copy)[i], faces_of(box)[i]);
        EXPECT_NE(test_attrib(faces_of(copy)[i]), test_attrib(faces_of(box)[i]));
        EXPECT_NEAR(centre_of(faces_of(copy)[i]).Z(), centre_of(faces_of(box)[i]).Z(), 1e-9);
    }
    // A change to the copy's attribute must not reach the original, which still reads 1.
    test_attrib(faces_of(copy)[0])->set_value(50);
    EXPECT_EQ(value_of(faces_of(box)[0]), 1);
    EXPECT_NEAR(volume_of(copy), volume_of(box), 1e-9);
}

TEST_F(AttribTest, TransformsKeepEntitiesAndAttributes) {
    struct Case {
        const char* name;
        SPAtransf t;
        // The factor is the product of the scales along the three axes: 2 x 2 x 2 = 8 for the even
        // scale and 2 x 1 x 1 = 2 for the stretch.
        double volume_factor;
        bool reflects;
    };
    const Case cases[] = {
        {"translate", translate_transf(SPAvector(1, 2, 3)), 1.0, false},
        {"rotate", rotate_transf(0.5, SPAvector(1, 1, 0)), 1.0, false},
        {"reflect", reflect_transf(SPAvector(1, 0, 0)), 1.0, true},
        {"scale", scale_transf(2.0), 8.0, false},
        {"stretch", scale_transf(2.0, 1.0, 1.0), 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* box = make_block(10, 10, 10);
        // The pierced box gives the transforms a curved face and circular edges to carry, besides
        // planes and straight lines.
        BODY* cyl = make_cylinder(2, -10, 10, 1, 0);
        ASSERT_TRUE(api_subtract(cyl, box).ok());
        const double before = volume_of(box);
        const std::vector<ENTITY*> faces = faces_of(box);
        const std::vector<ENTITY*> edges = edges_of(box);
        number(faces, 1);
        number(edges, 101);

        ASSERT_TRUE(api_apply_transf(box, c.t).ok());
        EXPECT_EQ(faces_of(box), faces); // the same entities, in the same order
        std::vector<ENTITY*> now = edges_of(box);
        if (c.reflects) { // a reflection turns the loops round: the same edges, reordered
            // Sorting by address drops the order, so the comparison asks only whether both lists
            // hold the same entities.
            std::sort(now.begin(), now.end());
            std::vector<ENTITY*> was = edges;
            std::sort(was.begin(), was.end());
            EXPECT_EQ(now, was);
        } else {
            EXPECT_EQ(now, edges);
        }
        for (size_t i = 0; i < faces.size(); ++i)
            EXPECT_EQ(value_of(faces[i]), int(i) + 1);
        for (size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(value_of(edges[i]), int(i) + 101);
        // The attribute counts its transform notifications, and one operation must give exactly
        // one.
        EXPECT_EQ(test_attrib(faces[0])->transforms, 1);
        // Scale and reflection are in the geometry, never in a placement.
        for (TopExp_Explorer ex(kernel::body_shape(box), TopAbs_VERTEX); ex.More(); ex.Next()) {
            const gp_Trsf placement = ex.Current().Location().Transformation();
            EXPECT_NEAR(placement.ScaleFactor(), 1.0, 1e-12);
            EXPECT_FALSE(placement.IsNegative());
        }
        ASSERT_NE(box->transform(), nullptr);
        EXPECT_EQ(box->transform()->reflect(), c.reflects);
        // The tolerance grows with the body: a volume near 874 may differ by about 0.0009.
        EXPECT_NEAR(volume_of(box), before * c.volume_factor, 1e-6 * before);
    }
}

TEST_F(AttribTest, ReflectedGeometryIsMirroredInModelSpace) {
    BODY* box = make_block(2, 2, 2);
    // The block is centred on the origin, so the centre of its right face starts at x = 1, moves
    // to 6 with the shift and to -6 with the reflection. The same entity is followed throughout.
    ENTITY* right = faces_of(box)[3];
    ASSERT_TRUE(api_apply_transf(box, translate_transf(SPAvector(5, 0, 0))).ok());
    EXPECT_NEAR(centre_of(right).X(), 6.0, 1e-9);
    ASSERT_TRUE(api_apply_transf(box, reflect_transf(SPAvector(1, 0, 0))).ok());
    EXPECT_NEAR(centre_of(right).X(), -6.0, 1e-9);
    EXPECT_TRUE(box->transform()->reflect());
    EXPECT_GT(volume_of(box), 0.0); // still a proper solid, not inside out
    ASSERT_TRUE(api_apply_transf(box, reflect_transf(SPAvector(0, 1, 0))).ok());
    EXPECT_FALSE(box->transform()->reflect()); // two reflections cancel
    // A null transform drops only the record of past transforms; the geometry stays where they put
    // it, as the last check of the centre shows.
    ASSERT_TRUE(api_change_body_trans(box, nullptr).ok());
    EXPECT_EQ(box->transform(), nullptr);
    EXPECT_NEAR(centre_of(right).X(), -6.0, 1e-9); // model space is unchanged
    // A zero scale would flatten the body, so it is refused as a bad argument. A face, unlike a
    // body, cannot be transformed alone.
    EXPECT_EQ(api_apply_transf(box, scale_transf(0.0)).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_apply_transf(right, translate_transf(SPAvector(1, 0, 0))).error_number(),
              NOT_SUPPORTED);
}

// An operation of several steps: each input shape is followed to what the last step made.
TEST(ShapeHistoryTest, FollowsEveryStep) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, -5), 10, 10, 10).Shape();
    // The tool spans z = 0 to 10 and the box ends at z = 5. The tool's bottom becomes the floor of
    // the pocket, its sides are trimmed at the box's top, and its own top lies outside.
    const TopoDS_Shape tool = BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, 0), 2, 2, 10).Shape();
    TopTools_IndexedMapOfShape faces, tool_faces;
    TopExp::MapShapes(box, TopAbs_FACE, faces);
    TopExp::MapShapes(tool, TopAbs_FACE, tool_faces);

    kernel::ShapeHistory h;
    // Both inputs are entered before the first step, since the later lookups start from their
    // faces.
    h.add_input(box);
    h.add_input(tool);
    BRepAlgoAPI_Cut cut(box, tool); // a pocket in the top face
    ASSERT_TRUE(cut.IsDone());
    // Steps are recorded in the order they run, because each one takes the shapes made by the one
    // before it as its starting point.
    h.step(cut.History());
    BRepBuilderAPI_Copy copy(cut.Shape());
    h.step_all_types(copy);
    gp_Trsf mirror;
    // An Ax2 mirrors about the plane through its origin and square to its main direction, here x =
    // 0, so x becomes -x.
    mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    // The last argument asks for copied geometry, so the faces of this result are new shapes that
    // only a followed history can link to the inputs.
    BRepBuilderAPI_Transform moved(copy.Shape(), mirror, Standard_True);
    h.step_all_types(moved);

    TopTools_IndexedMapOfShape result_faces;
    TopExp::MapShapes(moved.Shape(), TopAbs_FACE, result_faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        const std::vector<TopoDS_Shape>* images = h.images(faces(i));
        ASSERT_NE(images, nullptr);
        ASSERT_EQ(images->size(), 1u); // every box face goes on as one face
        // The map compares shapes without their orientation, so a face that is reversed in the
        // result, as the tool's walls are in a pocket, still matches.
        EXPECT_TRUE(result_faces.Contains(images->front()));
    }
    // The tool's top is removed; its bottom (untouched by the cut) and its sides go on.
    int gone = 0;
    for (int i = 1; i <= tool_faces.Extent(); ++i) {
        // Null means that the shape was never an input, while an empty list means that it was one
        // and has been removed. The loop counts the empty ones.
        const std::vector<TopoDS_Shape>* images = h.images(tool_faces(i));
        ASSERT_NE(images, nullptr);
        if (images->empty()) {
            ++gone;
        } else {
            EXPECT_TRUE(result_faces.Contains(images->front()));
        }
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(h.images(TopoDS_Shape()), nullptr);
}

} // namespace
