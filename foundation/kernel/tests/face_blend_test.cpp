// Rounds between two faces that do not meet: where the ball runs, how the faces are cut back
// and joined to the round, which stretch the help point picks, and refusals.

#include "foundation/kernel/api_face_blend.h"

#include <cmath>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double area_of(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    return g.Mass();
}

// A sheet of two faces apart: the floor z = 0 (x 0.5 .. 4, y 0 .. 2) facing up and the wall
// x = 0 (z 0.5 .. 4) facing +x, with a gap along the y axis between them.
BODY* floor_and_wall() {
    BRep_Builder b;
    TopoDS_Compound both;
    b.MakeCompound(both);
    b.Add(both, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.5, 4, 0, 2));
    // The wall's plane: x axis along y, y axis along z, normal +x.
    const gp_Ax3 wall(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0));
    b.Add(both, BRepBuilderAPI_MakeFace(gp_Pln(wall), 0, 2, 0.5, 4));
    return kernel::create_body(both);
}

class FaceBlends : public KernelTest {};

TEST_F(FaceBlends, TheRoundBridgesTheGapAndTheFacesAreCutBackToIt) {
    BODY* sheet = floor_and_wall();
    std::vector<ENTITY*> faces = faces_of(sheet);
    ASSERT_EQ(faces.size(), 2u);
    new ATTRIB_TEST(faces[0], 1);
    new ATTRIB_TEST(faces[1], 2);
    const SPAposition help(0.3, 1, 0.3);
    ASSERT_TRUE(api_set_ee_cr_blend(sheet, faces[0], faces[1], 2, &help, 1).ok());
    ENTITY_LIST list;
    list.add(sheet);
    ASSERT_TRUE(api_fix_blends(list).ok());
    faces = faces_of(sheet);
    ASSERT_EQ(faces.size(), 3u);
    // The floor from x 1, the wall from z 1, and a quarter cylinder of radius 1 about (1, y, 1).
    EXPECT_NEAR(area_of(kernel::body_shape(sheet)), 3.5 * 2 - 0.5 * 2 + 3.5 * 2 - 0.5 * 2 + kPi,
                1e-4);
    int floor = 0, wall = 0, round = 0;
    for (ENTITY* f : faces) {
        const gp_Pnt c = centre_of(f);
        if (value_of(f) == 1 && std::fabs(c.Z()) < 1e-6 && std::fabs(c.X() - 2.5) < 1e-6) ++floor;
        if (value_of(f) == 2 && std::fabs(c.X()) < 1e-6 && std::fabs(c.Z() - 2.5) < 1e-6) ++wall;
        if (!test_attrib(f)) {
            ++round;
            EXPECT_NEAR(area_of(kernel::shape_of(f)), kPi, 1e-4);
        }
    }
    EXPECT_EQ(floor, 1) << "the floor keeps its attribute, cut back to x 1";
    EXPECT_EQ(wall, 1);
    EXPECT_EQ(round, 1) << "the round is new";
    // One piece now: the round joins the two faces.
    EXPECT_EQ(edges_of(sheet).size(), 10u);
    api_del_entity(sheet);
}

TEST_F(FaceBlends, MarksComeOffWithoutABlend) {
    BODY* sheet = floor_and_wall();
    std::vector<ENTITY*> faces = faces_of(sheet);
    ASSERT_TRUE(api_set_ee_cr_blend(sheet, faces[0], faces[1], 2, nullptr, 1).ok());
    ENTITY_LIST edges;
    for (ENTITY* e : edges_of(sheet))
        edges.add(e);
    ASSERT_TRUE(api_set_const_rounds(edges, 0.1).ok());
    ASSERT_TRUE(api_remove_blend_marks(sheet).ok());
    for (ENTITY* e : edges_of(sheet))
        EXPECT_FALSE(blend_marked(static_cast<EDGE*>(e)));
    ENTITY_LIST list;
    list.add(sheet);
    EXPECT_EQ(api_fix_blends(list).error_number(), BAD_ARGUMENT) << "nothing left to fix";
    EXPECT_EQ(faces_of(sheet).size(), 2u);
    api_del_entity(sheet);
}

TEST_F(FaceBlends, RefusalsLeaveTheBodyAsItWas) {
    BODY* sheet = floor_and_wall();
    std::vector<ENTITY*> faces = faces_of(sheet);
    std::vector<ENTITY*> edges = edges_of(sheet);
    EXPECT_EQ(api_set_ee_cr_blend(sheet, edges[0], faces[1], 2, nullptr, 1).error_number(),
              NOT_SUPPORTED);
    EXPECT_EQ(api_set_ee_cr_blend(sheet, faces[0], faces[0], 2, nullptr, 1).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_set_ee_cr_blend(sheet, faces[0], faces[1], 2, nullptr, 0).error_number(),
              BAD_ARGUMENT);
    // Facing away from each other (convexity 1), no ball of radius 1 touches both faces.
    ASSERT_TRUE(api_set_ee_cr_blend(sheet, faces[0], faces[1], 1, nullptr, 1).ok());
    ENTITY_LIST list;
    list.add(sheet);
    EXPECT_EQ(api_fix_blends(list).error_number(), ALGORITHM_FAILED);
    EXPECT_EQ(faces_of(sheet).size(), 2u);
    // A radius too large for the faces: its ball would touch them beyond their ends.
    ASSERT_TRUE(api_set_ee_cr_blend(sheet, faces[0], faces[1], 2, nullptr, 5).ok());
    EXPECT_EQ(api_fix_blends(list).error_number(), ALGORITHM_FAILED);
    EXPECT_EQ(faces_of(sheet).size(), 2u);
    api_del_entity(sheet);
}

} // namespace
