// Local face operations, shells, thickening, offsets, the point classifier and the space warp:
// results, refusals that leave the body, and faces keeping their attributes through history.

#include "modeling/acis/kernel/tests/kernel_test_util.h"

#include "modeling/acis/kernel/api_local.h"
#include "modeling/acis/kernel/api_shell.h"
#include "modeling/acis/kernel/api_warp.h"

#include <algorithm>

namespace {

using LocalTest = KernelTest;

// Fills the position arguments that a test has no use for; a few calls also take it as the origin.
const SPAposition kNone(0, 0, 0);

// The face of the body whose centre lies at the point (within 1e-6).
FACE* face_at(BODY* b, double x, double y, double z) {
    // The first match wins and null means no such face, so tests also use this to show that a face
    // has gone. Callers look a face up again by its expected new centre after an operation.
    for (ENTITY* f : faces_of(b)) {
        const gp_Pnt c = centre_of(f);
        if (c.Distance(gp_Pnt(x, y, z)) < 1e-6) return static_cast<FACE*>(f);
    }
    return nullptr;
}

// A 2-cube ([-1, 1]^3) whose faces carry the values 1 to 6.
BODY* numbered_cube() {
    // Values follow the order of faces_of(). An operation may list the faces in another order, so
    // tests sort the values before comparing them with 1 to 6.
    BODY* b = make_block(2, 2, 2);
    number(faces_of(b), 1);
    return b;
}

TEST_F(LocalTest, FaceOffsetsAndMovesChangeTheVolume) {
    struct Case {
        const char* name;
        double offset;  // top face offset (used when the move is zero)
        SPAvector move; // translation of the top face
        double volume;
    };
    // The cube has volume 8 and a top of area 4, so half a unit out gives 10 and half a unit in
    // gives 6. The move also gives 10: its x and y parts slide the top within its own plane, and
    // only z = 0.5 counts.
    const Case cases[] = {
        {"offset out", 0.5, SPAvector(0, 0, 0), 10.0},
        {"offset in", -0.5, SPAvector(0, 0, 0), 6.0},
        {"move", 0, SPAvector(0.3, 0.2, 0.5), 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = numbered_cube();
        FACE* top = face_at(b, 0, 0, 1);
        ASSERT_NE(top, nullptr);
        const int topValue = value_of(top);
        FACE* faces[1] = {top};
        if (c.offset != 0)
            ASSERT_TRUE(api_offset_faces(1, faces, c.offset, kNone, kNone).ok());
        else
            ASSERT_TRUE(api_move_faces(1, faces, translate_transf(c.move), kNone, kNone).ok());
        EXPECT_NEAR(volume_of(b), c.volume, 1e-6);
        ASSERT_EQ(faces_of(b).size(), 6u);
        // The moved face and its unmoved neighbours keep their attributes.
        const double z = 1 + (c.offset != 0 ? c.offset : c.move.z());
        FACE* moved = face_at(b, 0, 0, z);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(value_of(moved), topValue);
        std::vector<int> values = values_of(faces_of(b));
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(LocalTest, TaperOfTheSidesAboutTheBottom) {
    BODY* b = numbered_cube();
    std::vector<FACE*> sides = {face_at(b, 1, 0, 0), face_at(b, -1, 0, 0), face_at(b, 0, 1, 0),
                                face_at(b, 0, -1, 0)};
    std::vector<int> before;
    for (FACE* f : sides) {
        ASSERT_NE(f, nullptr);
        before.push_back(value_of(f));
    }
    const int bottom = value_of(face_at(b, 0, 0, -1));
    // The angle is 5 degrees in radians, and the sides turn about the plane z = -1, so the bottom
    // keeps its size.
    ASSERT_TRUE(api_taper_faces(4, sides.data(), SPAposition(0, 0, -1), SPAunit_vector(0, 0, 1),
                                5 * 0.017453292519943295, kNone, kNone)
                    .ok());
    // Each side leans in by 2 * tan(5°) = 0.175 at the top, whose edge shrinks from 2 to 1.650.
    // The frustum is 2/3 * (4 + 2.7226 + 3.3001) = 6.6818.
    EXPECT_NEAR(volume_of(b), 6.681826, 1e-5);
    // The bottom is untouched; the top shrank; the drafted sides keep their values.
    EXPECT_EQ(value_of(face_at(b, 0, 0, -1)), bottom);
    std::vector<int> values = values_of(faces_of(b));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(LocalTest, EdgeTaperNeedsCoplanarPartingEdges) {
    BODY* b = numbered_cube();
    FACE* side = face_at(b, 1, 0, 0);
    FACE* faces[1] = {side};
    // The side's bottom edge is planar; with an edge of the top it is not.
    std::vector<ENTITY*> edges = edges_of(side);
    std::vector<EDGE*> bottom, skew;
    // Edges are sorted by the height of their centres. The side's two upright edges have theirs at
    // z = 0 and land in neither list.
    for (ENTITY* e : edges) {
        const gp_Pnt c = centre_of(e);
        if (std::fabs(c.Z() + 1) < 1e-9) bottom.push_back(static_cast<EDGE*>(e));
        if (std::fabs(c.Z() - 1) < 1e-9 || std::fabs(c.Z() + 1) < 1e-9)
            skew.push_back(static_cast<EDGE*>(e));
    }
    ASSERT_EQ(bottom.size(), 1u);
    // The side's top and bottom edges alone would still share the plane x = 1. The bottom edge of
    // the opposite face, at x = -1, is what takes the three out of one plane.
    for (ENTITY* e : edges_of(face_at(b, -1, 0, 0)))
        if (std::fabs(centre_of(e).Z() + 1) < 1e-9) skew.push_back(static_cast<EDGE*>(e));
    ASSERT_EQ(skew.size(), 3u);
    const double angle = 5 * 0.017453292519943295;
    EXPECT_EQ(api_edge_taper_faces(1, faces, int(skew.size()), skew.data(), SPAunit_vector(0, 0, 1),
                                   angle, kNone, kNone)
                  .error_number(),
              NOT_SUPPORTED);
    // The refused call must leave the cube whole, since the next call uses the same body, face and
    // edge pointers.
    EXPECT_NEAR(volume_of(b), 8.0, 1e-9);
    ASSERT_TRUE(api_edge_taper_faces(1, faces, 1, bottom.data(), SPAunit_vector(0, 0, 1), angle,
                                     kNone, kNone)
                    .ok());
    // The side pivots on its bottom edge and cuts off a wedge 2 high, 2 long and 2 * tan(angle)
    // deep at the top, which is 4 * tan(angle), about 0.35.
    EXPECT_NEAR(volume_of(b), 8.0 - 0.5 * 2 * 2 * 2 * std::tan(angle), 1e-6);
}

TEST_F(LocalTest, RemovingAThroughHoleHealsTheBody) {
    BODY* b = make_block(2, 2, 2);
    // The pin runs from z = -2 to 2, beyond the cube at both ends, so the cut adds just one face
    // to the six: the wall of the hole.
    BODY* pin = make_cylinder(0.4, -2, 2);
    ASSERT_TRUE(api_subtract(pin, b).ok());
    // Numbered after the cut, so that the hole's wall has a value of its own that can be looked
    // for later.
    number(faces_of(b), 1);
    ASSERT_EQ(faces_of(b).size(), 7u);
    std::vector<FACE*> hole;
    for (ENTITY* f : faces_of(b))
        if (std::fabs(centre_of(f).Z()) < 1e-6 && centre_of(f).Distance(gp_Pnt(0, 0, 0)) < 1e-6)
            hole.push_back(static_cast<FACE*>(f));
    ASSERT_EQ(hole.size(), 1u);
    const int holeValue = value_of(hole[0]);
    ASSERT_TRUE(api_remove_faces(1, hole.data(), kNone, kNone).ok());
    // The full volume of 8 shows that the openings in top and bottom were closed, not just that
    // the wall is gone.
    EXPECT_NEAR(volume_of(b), 8.0, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 6u);
    for (int v : values_of(faces_of(b)))
        EXPECT_NE(v, holeValue);
    EXPECT_EQ(value_of(face_at(b, 0, 0, -1)) > 0, true);
}

TEST_F(LocalTest, RemovingAFaceTheNeighboursCannotCloseLeavesTheBodyOpen) {
    BODY* b = numbered_cube();
    FACE* faces[1] = {face_at(b, 0, 0, 1)};
    // The four sides stand upright in parallel pairs and never meet above the cube, so they cannot
    // be extended to close the gap. The call still succeeds and leaves five faces.
    ASSERT_TRUE(api_remove_faces(1, faces, kNone, kNone).ok());
    EXPECT_EQ(faces_of(b).size(), 5u);
    EXPECT_EQ(face_at(b, 0, 0, 1), nullptr);
}

TEST_F(LocalTest, RefusedOperationsLeaveTheBody) {
    BODY* b = numbered_cube();
    BODY* other = make_block(1, 1, 1);
    BODY* cyl = make_cylinder(1, 0, 1);
    FACE* top = face_at(b, 0, 0, 1);
    FACE* mixed[2] = {top, static_cast<FACE*>(faces_of(other).front())};
    FACE* round[1] = {nullptr};
    for (ENTITY* f : faces_of(cyl))
        if (std::fabs(centre_of(f).Z() - 0.5) < 1e-6) round[0] = static_cast<FACE*>(f);
    ASSERT_NE(round[0], nullptr);
    struct Case {
        const char* name;
        outcome r;
        err_mess_type err;
    };
    FACE* tops[1] = {top};
    // All the calls run while this array is being filled, one after another on the same bodies.
    // The loop below only compares error numbers, and the checks after it show whether any call
    // changed the cube.
    const Case cases[] = {
        {"faces of two bodies", api_offset_faces(2, mixed, 0.1, kNone, kNone), BAD_ARGUMENT},
        {"no faces", api_taper_faces(0, nullptr, kNone, SPAunit_vector(0, 0, 1), 0.1, kNone, kNone),
         NULL_ARGUMENT},
        {"move a round face",
         api_move_faces(1, round, translate_transf(SPAvector(0, 0, 1)), kNone, kNone),
         NOT_SUPPORTED},
        {"rotate a face",
         api_move_faces(1, tops, rotate_transf(0.3, SPAvector(0, 0, 1)), kNone, kNone),
         NOT_SUPPORTED},
        {"tweak", api_tweak_faces(1, tops, tops, nullptr, kNone, kNone), NOT_SUPPORTED},
        {"shell of zero", api_hollow_body(b, 1, tops, 0.0, kNone, kNone), BAD_ARGUMENT},
        {"thicken a solid", api_sheet_thicken(b, 0.1, false, kNone, kNone), WRONG_ENTITY_TYPE},
        {"stretch", api_stretch_entity(b, kNone, SPAposition(1, 0, 0), 0, 1, 0), NOT_SUPPORTED},
        {"twist", api_twist_entity(b, kNone, SPAposition(1, 0, 0), 0, 1, 0), NOT_SUPPORTED},
        {"bend",
         api_bend_entity(b, kNone, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0), 1, 1, -1,
                         false, 0, nullptr),
         NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.error_number(), c.err);
    }
    EXPECT_NEAR(volume_of(b), 8.0, 1e-9);
    EXPECT_EQ(faces_of(b).size(), 6u);
    // The face found afresh at the top must carry the same value as the pointer taken before the
    // calls.
    EXPECT_EQ(value_of(face_at(b, 0, 0, 1)), value_of(top));
}

TEST_F(LocalTest, ShellsWithOpenFacesAndOwnThicknesses) {
    BODY* b = numbered_cube();
    FACE* top[1] = {face_at(b, 0, 0, 1)};
    const int bottom = value_of(face_at(b, 0, 0, -1));
    ASSERT_TRUE(api_hollow_body(b, 1, top, -0.1, kNone, kNone).ok());
    // Walls of 0.1 grow inwards and the top is open, so the hollow is 1.8 x 1.8 x 1.9 = 6.156,
    // leaving 1.844.
    EXPECT_NEAR(volume_of(b), 1.844, 1e-6);
    // Five outer faces, five inner ones and the rim round the opening.
    EXPECT_EQ(faces_of(b).size(), 11u);
    EXPECT_EQ(value_of(face_at(b, 0, 0, -1)), bottom);

    BODY* c = numbered_cube();
    FACE* open[1] = {face_at(c, 0, 0, 1)};
    FACE* own[1] = {face_at(c, 0, 0, -1)};
    const double inner[1] = {-0.3};
    ASSERT_TRUE(api_hollow_body_specific(c, 1, open, -0.1, 0, 1, own, inner, 0, kNone, kNone).ok());
    // Walls 0.1, the bottom 0.3: the hollow is 1.8 x 1.8 x 1.7.
    EXPECT_NEAR(volume_of(c), 8.0 - 1.8 * 1.8 * 1.7, 1e-6);
}

TEST_F(LocalTest, AShellWithNoOpenFaceClosesRoundAVoidAndKeepsItsFaceIds) {
    BODY* b = numbered_cube();
    std::vector<int> before = values_of(faces_of(b));
    std::sort(before.begin(), before.end());
    ASSERT_TRUE(api_hollow_body(b, 0, nullptr, -0.1, kNone, kNone).ok());
    // With every side closed the void is 1.8 on each edge, 5.832 in volume, leaving 2.168. The
    // twelve faces are six outside and six around the void.
    EXPECT_NEAR(volume_of(b), 8.0 - 1.8 * 1.8 * 1.8, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 12u);
    std::vector<int> after = values_of(faces_of(b));
    std::sort(after.begin(), after.end());
    // The void's faces may have values of their own, so only the original ones are picked out. An
    // inner face that repeated an outer value would put it in the list twice and fail the
    // comparison.
    std::vector<int> kept;
    for (int v : after)
        if (std::find(before.begin(), before.end(), v) != before.end()) kept.push_back(v);
    EXPECT_EQ(kept, before) << "the outer faces keep their ids, each once";
}

TEST_F(LocalTest, SheetsThickenToOneOrBothSides) {
    for (bool both : {false, true}) {
        SCOPED_TRACE(both ? "both sides" : "one side");
        FACE* face = nullptr;
        ASSERT_TRUE(api_face_plane(SPAposition(0, 0, 0), 2, 3, nullptr, face).ok());
        BODY* sheet = nullptr;
        ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, sheet).ok());
        ASSERT_TRUE(api_sheet_thicken(sheet, 0.25, both, kNone, kNone).ok());
        // The thickness is the total in both cases: 2 x 3 x 0.25 = 1.5. For both sides it is
        // shared out as 0.125 each way, which only the box can tell.
        EXPECT_NEAR(volume_of(sheet), 1.5, 1e-6);
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(sheet, box).ok());
        EXPECT_NEAR(box.low().z(), both ? -0.125 : 0.0, 1e-6);
        EXPECT_NEAR(box.high().z(), both ? 0.125 : 0.25, 1e-6);
    }
}

TEST_F(LocalTest, OffsetBodyShrinksAndGrows) {
    for (double d : {-0.1, 0.1}) {
        SCOPED_TRACE(d);
        BODY* b = numbered_cube();
        ASSERT_TRUE(api_offset_body(b, d, kNone, kNone).ok());
        // Both faces of each opposite pair move by d, so the edge changes by twice that: 1.8 for
        // -0.1 and 2.2 for 0.1, with volumes 5.832 and 10.648.
        const double side = 2 + 2 * d;
        EXPECT_NEAR(volume_of(b), side * side * side, 1e-6);
        std::vector<int> values = values_of(faces_of(b));
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(LocalTest, PointsAgainstABody) {
    BODY* b = make_block(2, 2, 2);
    struct Case {
        SPAposition p;
        point_containment where;
    };
    const Case cases[] = {{SPAposition(0, 0, 0), point_inside},
                          {SPAposition(1, 0, 0), point_boundary},
                          {SPAposition(3, 0, 0), point_outside}};
    for (const Case& c : cases) {
        // Starts from a value that no case expects, so a call that succeeds without setting it
        // fails the test.
        point_containment where = point_unknown;
        ASSERT_TRUE(api_point_in_body(c.p, b, where).ok());
        EXPECT_EQ(where, c.where);
    }
    // A sheet has no inside: a point is on it or outside it.
    FACE* face = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(0, 0, 0), 2, 3, nullptr, face).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, sheet).ok());
    const Case onSheet[] = {{SPAposition(1, 1, 0), point_boundary},
                            {SPAposition(1, 1, 0.5), point_outside}};
    for (const Case& c : onSheet) {
        point_containment where = point_unknown;
        ASSERT_TRUE(api_point_in_body(c.p, sheet, where).ok());
        EXPECT_EQ(where, c.where);
    }
}

TEST_F(LocalTest, ScaleLawsParseAndWarp) {
    law_ptr l;
    ASSERT_TRUE(api_str_to_law("vec(2.000000x,-1.000000y,3.000000z)", l).ok());
    ASSERT_EQ(l->kind, law::Kind::scale);
    EXPECT_EQ(l->factors[1], -1.0);
    // A bare number is a constant law, even with no digit before the point.
    ASSERT_TRUE(api_str_to_law(".5", l).ok());
    EXPECT_EQ(l->kind, law::Kind::constant);
    // A product with a coordinate and a vector of two parts are both refused.
    EXPECT_FALSE(api_str_to_law("0.5*x", l).ok());
    EXPECT_FALSE(api_str_to_law("vec(2x,y)", l).ok());

    BODY* b = numbered_cube();
    // Moves the cube to [0, 2] on each axis, off the centre of scaling. Doubling about the origin
    // gives [0, 4]; about the cube's own centre it would give [-1, 3] with the same volume of 64,
    // so the box checks are what settle it.
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(1, 1, 1))).ok());
    ASSERT_TRUE(api_str_to_law("vec(2x,2y,2z)", l).ok());
    ASSERT_TRUE(api_space_warp(b, l).ok());
    EXPECT_NEAR(volume_of(b), 64.0, 1e-6);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(b, box).ok());
    EXPECT_NEAR(box.low().x(), 0.0, 1e-6);
    EXPECT_NEAR(box.high().x(), 4.0, 1e-6);
    std::vector<int> values = values_of(faces_of(b));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(LocalTest, UnhookedFaceLeavesTheBodyOpen) {
    BODY* b = numbered_cube();
    FACE* top = face_at(b, 0, 0, 1);
    // Read before the call, which takes the face out of this body; afterwards the value is looked
    // for on the only face of the new one.
    const int v = value_of(top);
    BODY* alone = nullptr;
    ASSERT_TRUE(api_unhook_face(top, alone).ok());
    EXPECT_EQ(faces_of(b).size(), 5u);
    ASSERT_EQ(faces_of(alone).size(), 1u);
    EXPECT_EQ(value_of(faces_of(alone).front()), v);
}

} // namespace
