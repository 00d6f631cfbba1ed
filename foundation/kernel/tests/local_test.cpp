// Local face operations, shells, thickening, offsets, the point classifier and the space warp:
// results, refusals that leave the body, and faces keeping their attributes through history.

#include "foundation/kernel/tests/kernel_test_util.h"

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_local.h"
#include "foundation/kernel/api_shell.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/api_wires.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopoDS.hxx>
#include <functional>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

namespace {

using LocalTest = KernelTest;

// Fills the position arguments for which a test has nothing to say. Two of the refusal cases also
// pass it as both ends of an axis, which gives an axis of no length.
const SPAposition kNone(0, 0, 0);

// The face of the body whose centre lies at the point (within 1e-6).
FACE* face_at(BODY* b, double x, double y, double z) {
    // Matches by centre of area, which need not lie on the face: a hole's wall through the cube
    // has its centre on the axis, at (0, 0, 0). The first match wins and no match gives null. It
    // searches the present faces, so after an operation it must be asked for the new place.
    for (ENTITY* f : faces_of(b)) {
        const gp_Pnt c = centre_of(f);
        if (c.Distance(gp_Pnt(x, y, z)) < 1e-6) return static_cast<FACE*>(f);
    }
    return nullptr;
}

// A 2-cube ([-1, 1]^3) whose faces carry the values 1 to 6.
BODY* numbered_cube() {
    // Which side gets which number depends on the order faces_of lists them in, so tests read a
    // face's value before an operation and compare with that, never with a fixed number.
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
    // The base is 2 x 2, so a height of 2.5 gives 10 and one of 1.5 gives 6. In the move only the
    // 0.5 along z matters: 0.3 and 0.2 slide the top's plane within itself, and the neighbours
    // that bound it stay put.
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
        // Looked up at x = y = 0 for the move too, since the sideways part leaves the face's
        // outline where it was.
        FACE* moved = face_at(b, 0, 0, z);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(value_of(moved), topValue);
        std::vector<int> values = values_of(faces_of(b));
        // Sorted because an operation may list the faces in another order. Equality with 1 to 6
        // then shows that no value was lost or given twice.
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
    // The sides lean inwards about the plane z = -1 by 5 degrees, given in radians. The top's side
    // shrinks to 2 - 4 tan 5° = 1.65005, and the frustum holds 2/3 * (4 + 2.72265 + 3.30009) =
    // 6.68183.
    ASSERT_TRUE(api_taper_faces(4, sides.data(), SPAposition(0, 0, -1), SPAunit_vector(0, 0, 1),
                                5 * 0.017453292519943295, kNone, kNone)
                    .ok());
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
    for (ENTITY* e : edges) {
        const gp_Pnt c = centre_of(e);
        if (std::fabs(c.Z() + 1) < 1e-9) bottom.push_back(static_cast<EDGE*>(e));
        if (std::fabs(c.Z() - 1) < 1e-9 || std::fabs(c.Z() + 1) < 1e-9)
            skew.push_back(static_cast<EDGE*>(e));
    }
    ASSERT_EQ(bottom.size(), 1u);
    // Adds the bottom edge of the opposite side to this side's top and bottom edges. Two edges lie
    // at z = -1 and one at z = 1, all parallel to y but in no common plane.
    for (ENTITY* e : edges_of(face_at(b, -1, 0, 0)))
        if (std::fabs(centre_of(e).Z() + 1) < 1e-9) skew.push_back(static_cast<EDGE*>(e));
    ASSERT_EQ(skew.size(), 3u);
    const double angle = 5 * 0.017453292519943295;
    EXPECT_EQ(api_edge_taper_faces(1, faces, int(skew.size()), skew.data(), SPAunit_vector(0, 0, 1),
                                   angle, kNone, kNone)
                  .error_number(),
              NOT_SUPPORTED);
    // The refusal comes first and must leave the cube whole, because the accepted taper below
    // works on the same body and the same face pointer.
    EXPECT_NEAR(volume_of(b), 8.0, 1e-9);
    ASSERT_TRUE(api_edge_taper_faces(1, faces, 1, bottom.data(), SPAunit_vector(0, 0, 1), angle,
                                     kNone, kNone)
                    .ok());
    // The side turns about its bottom edge and cuts off a wedge: height 2, width 2 tan 5° at the
    // top, length 2. That is 4 tan 5° = 0.34996, leaving 7.65004.
    EXPECT_NEAR(volume_of(b), 8.0 - 0.5 * 2 * 2 * 2 * std::tan(angle), 1e-6);
}

TEST_F(LocalTest, RemovingAThroughHoleHealsTheBody) {
    BODY* b = make_block(2, 2, 2);
    // The pin runs from -2 to 2 through a cube that ends at -1 and 1, so it leaves a hole open at
    // both ends: six outer faces and one wall.
    BODY* pin = make_cylinder(0.4, -2, 2);
    ASSERT_TRUE(api_subtract(pin, b).ok());
    number(faces_of(b), 1);
    ASSERT_EQ(faces_of(b).size(), 7u);
    std::vector<FACE*> hole;
    // The top and bottom also have their centres on the axis, but at z = 1 and z = -1; only the
    // wall's centre lies in the middle of the cube.
    for (ENTITY* f : faces_of(b))
        if (std::fabs(centre_of(f).Z()) < 1e-6 && centre_of(f).Distance(gp_Pnt(0, 0, 0)) < 1e-6)
            hole.push_back(static_cast<FACE*>(f));
    ASSERT_EQ(hole.size(), 1u);
    const int holeValue = value_of(hole[0]);
    ASSERT_TRUE(api_remove_faces(1, hole.data(), kNone, kNone).ok());
    EXPECT_NEAR(volume_of(b), 8.0, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 6u);
    // The closed-up top and bottom must not take over the number of the wall that went away.
    for (int v : values_of(faces_of(b)))
        EXPECT_NE(v, holeValue);
    // value_of gives -1 for a face without the attribute, so a positive value shows that the
    // bottom still has one.
    EXPECT_EQ(value_of(face_at(b, 0, 0, -1)) > 0, true);
}

TEST_F(LocalTest, RemovingAFaceTheNeighboursCannotCloseLeavesTheBodyOpen) {
    BODY* b = numbered_cube();
    FACE* faces[1] = {face_at(b, 0, 0, 1)};
    // The four sides are parallel in pairs and never meet above the cube, so they cannot close the
    // gap. The call still succeeds, and the result has five faces and an open top.
    ASSERT_TRUE(api_remove_faces(1, faces, kNone, kNone).ok());
    EXPECT_EQ(faces_of(b).size(), 5u);
    EXPECT_EQ(face_at(b, 0, 0, 1), nullptr);
}

// A face carried onto another plane: one parallel to it moves it out, a tilted one turns it
// about the line where the planes cross; the neighbours follow. A target facing the other way
// turns the face over unless reversed.
TEST_F(LocalTest, FacesAreCarriedOntoOtherPlanes) {
    // In a product the left transform acts first: the top's plane z = 1 is brought down to z = 0,
    // turned about x there, and lifted back. With the factors swapped the turn would be about a
    // line at z = -1.
    const double tilt = 0.2;
    // About the top's middle line along x: corners at y = +-1 rise and fall by tan(tilt).
    const SPAtransf turn = translate_transf(SPAvector(0, 0, -1)) *
                           rotate_transf(tilt, SPAvector(1, 0, 0)) *
                           translate_transf(SPAvector(0, 0, 1));
    // A cube of side 1 moved up by 1.5 reaches from z = 1 to z = 2, at x = 5, well clear of the
    // body under test. Its top and bottom serve as target planes.
    BODY* raised = make_block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(raised, translate_transf(SPAvector(5, 0, 1.5))).ok());
    struct Case {
        const char* name;
        bool tweak;
        SPAtransf move;     // for a move
        SPAposition target; // for a tweak: the point of the raised block's face
        int reverse;
        double volume, top;
    };
    // Moving out to 1.5 gives 4 * 2.5 = 10 and the plane z = 2 gives 4 * 3 = 12. The turn adds on
    // one side what it takes on the other, so the volume stays 8 while the highest point rises to
    // 1 + tan 0.2 = 1.2027. The raised block's bottom lies in the cube's own top plane but faces
    // down.
    const Case cases[] = {
        {"move out", false, translate_transf(SPAvector(0.3, 0, 0.5)), {}, 0, 10, 1.5},
        {"turn", false, turn, {}, 0, 8, 1 + std::tan(tilt)},
        {"onto a top", true, {}, {5, 0, 2}, 0, 12, 2},
        {"onto a bottom, reversed", true, {}, {5, 0, 1}, 1, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = numbered_cube();
        FACE* top[1] = {face_at(b, 0, 0, 1)};
        const int id = value_of(top[0]);
        if (c.tweak) {
            FACE* target[1] = {face_at(raised, c.target.x(), c.target.y(), c.target.z())};
            ASSERT_NE(target[0], nullptr);
            int reverse[1] = {c.reverse};
            // For the target that faces down, the unreversed call must fail first and leave the
            // volume at 8; the accepted call then uses the same body and arrays.
            if (c.reverse) {
                int forward[1] = {0};
                EXPECT_FALSE(api_tweak_faces(1, top, target, forward, kNone, kNone).ok());
                EXPECT_NEAR(volume_of(b), 8, 1e-9);
            }
            ASSERT_TRUE(api_tweak_faces(1, top, target, reverse, kNone, kNone).ok());
        } else {
            ASSERT_TRUE(api_move_faces(1, top, c.move, kNone, kNone).ok());
        }
        EXPECT_NEAR(volume_of(b), c.volume, 1e-6);
        EXPECT_EQ(faces_of(b).size(), 6u);
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(b, box).ok());
        // The height tells apart results that the volume cannot: the turned cube and the one on
        // the reversed bottom both hold 8.
        EXPECT_NEAR(box.high().z(), c.top, 1e-6);
        EXPECT_NEAR(box.low().z(), -1, 1e-6);
        // The carried face keeps its attributes.
        std::vector<int> values = values_of(faces_of(b));
        EXPECT_NE(std::find(values.begin(), values.end(), id), values.end());
    }
}

// Checks the topology and how the geometry fits it. A body with gaps or wrongly bounded faces
// could still come out with the expected volume.
bool sound(BODY* b) {
    return BRepCheck_Analyzer(kernel::shape_of(b)).IsValid();
}

// The first face of the body whose surface is of the kind.
FACE* face_of_kind(BODY* b, GeomAbs_SurfaceType kind) {
    // Gives the first match or null, so it names a definite face only where the body has a single
    // one of that kind, as the bodies in these tests do.
    for (ENTITY* f : faces_of(b))
        if (BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(f))).GetType() == kind)
            return static_cast<FACE*>(f);
    return nullptr;
}

TEST_F(LocalTest, CurvedFacesMoveAndTheirNeighboursMeetThemThere) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        std::function<BODY*()> make;
        GeomAbs_SurfaceType kind;
        SPAvector move;
        double volume;
        gp_Pnt centre; // of the moved face (its height only for cylinders)
        size_t faces;
    };
    const auto holed = [] {
        BODY* b = make_block(2, 2, 2);
        EXPECT_TRUE(api_subtract(make_cylinder(0.4, -2, 2), b).ok());
        return b;
    };
    const auto bar = [] { return make_cylinder(1, 0, 1); };
    const auto frustum = [] {
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 1), 1, 1, 0.5,
                                            nullptr, b)
                        .ok());
        return b;
    };
    // The hole takes pi * 0.4^2 * 2 = 1.00531 from 8 wherever it stands inside the cube. A
    // cylinder moved along its own axis lies in the same surface as before, so nothing changes.
    // The cone's radius falls by 0.5 for each unit of height; raised by 0.5 it meets the ends at
    // 1.25 and 0.75, and the volume is pi / 3 * 3.0625 = 3.20704.
    const Case cases[] = {
        {"a hole moved sideways",
         holed,
         GeomAbs_Cylinder,
         {0.3, 0.2, 0},
         8 - pi * 0.16 * 2,
         {0.3, 0.2, 0},
         7},
        {"a bar's side moved sideways", bar, GeomAbs_Cylinder, {0.5, 0, 0}, pi, {0.5, 0, 0.5}, 3},
        {"a bar's side moved along its axis",
         bar,
         GeomAbs_Cylinder,
         {0, 0, 0.4},
         pi,
         {0, 0, 0.5},
         3},
        // The cone moved up by 0.5 runs from radius 1.25 at the bottom to 0.75 at the top.
        {"a cone moved along its axis",
         frustum,
         GeomAbs_Cone,
         {0, 0, 0.5},
         pi / 3 * (1.5625 + 1.25 * 0.75 + 0.5625),
         {0, 0, 0},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = c.make();
        number(faces_of(b), 1);
        FACE* face[1] = {face_of_kind(b, c.kind)};
        ASSERT_NE(face[0], nullptr);
        const int id = value_of(face[0]);
        // The outcome is kept so that a failure prints its error number and detail.
        const outcome r = api_move_faces(1, face, translate_transf(c.move), kNone, kNone);
        ASSERT_TRUE(r.ok()) << r.error_number() << " " << r.detail();
        EXPECT_TRUE(sound(b));
        EXPECT_NEAR(volume_of(b), c.volume, 1e-6);
        EXPECT_EQ(faces_of(b).size(), c.faces);
        // Searched for again by kind rather than by place, so a face that ended up in the wrong
        // spot is still found and fails on its centre below.
        FACE* moved = face_of_kind(b, c.kind);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(value_of(moved), id);
        const gp_Pnt at = centre_of(moved);
        EXPECT_NEAR(at.X(), c.centre.X(), 1e-6);
        EXPECT_NEAR(at.Y(), c.centre.Y(), 1e-6);
        if (c.kind == GeomAbs_Cylinder) {
            EXPECT_NEAR(at.Z(), c.centre.Z(), 1e-6);
        }
    }
}

// Spline faces move as the analytic ones do: the holed cube made all B-splines, its hole moved
// sideways, the top and bottom meeting it where it now stands.
TEST_F(LocalTest, ASplineHoleMovesSideways) {
    const double pi = 3.14159265358979323846;
    BODY* holed = make_block(2, 2, 2);
    ASSERT_TRUE(api_subtract(make_cylinder(0.4, -2, 2), holed).ok());
    BODY* b = nullptr;
    // The conversion fills a second body. Only that one is numbered and changed from here on.
    ASSERT_TRUE(api_convert_to_spline(holed, b).ok());
    number(faces_of(b), 1);
    // The conversion approximates: the face nearest the cube's centre is the hole's.
    const auto nearest = [&](gp_Pnt p) {
        // Goes through the body's present faces on each call, so the same lambda serves before the
        // move and after it.
        FACE* best = nullptr;
        for (ENTITY* f : faces_of(b))
            if (!best || centre_of(f).Distance(p) < centre_of(best).Distance(p))
                best = static_cast<FACE*>(f);
        EXPECT_LT(centre_of(best).Distance(p), 1e-3);
        return best;
    };
    FACE* hole[1] = {nearest(gp_Pnt(0, 0, 0))};
    EXPECT_EQ(faces_of(b).size(), 7u);
    // Makes certain the face really is a spline; a wall left as a cylinder would make this the
    // same test as the one for analytic faces.
    ASSERT_EQ(BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(hole[0]))).GetType(),
              GeomAbs_BSplineSurface);
    const int id = value_of(hole[0]);
    const outcome r =
        api_move_faces(1, hole, translate_transf(SPAvector(0.3, 0.2, 0)), kNone, kNone);
    ASSERT_TRUE(r.ok()) << r.error_number() << " " << r.detail();
    EXPECT_TRUE(sound(b));
    // The looser 1e-4 leaves room for the approximated wall; the exact hole gives 8 - 1.00531 =
    // 6.99469.
    EXPECT_NEAR(volume_of(b), 8 - pi * 0.16 * 2, 1e-4);
    EXPECT_EQ(value_of(nearest(gp_Pnt(0.3, 0.2, 0))), id);
}

TEST_F(LocalTest, AMoveThatTakesAHoleOutOfItsBodyLeavesTheBody) {
    BODY* b = make_block(2, 2, 2);
    ASSERT_TRUE(api_subtract(make_cylinder(0.4, -2, 2), b).ok());
    FACE* hole[1] = {face_of_kind(b, GeomAbs_Cylinder)};
    ASSERT_NE(hole[0], nullptr);
    const double before = volume_of(b);
    // The hole's axis would come to x = 3 with a radius of 0.4, past the cube's side at x = 1. No
    // top or bottom remains for the wall to meet, and the refusal must leave volume and soundness
    // as they were.
    EXPECT_FALSE(api_move_faces(1, hole, translate_transf(SPAvector(3, 0, 0)), kNone, kNone).ok());
    EXPECT_NEAR(volume_of(b), before, 1e-9);
    EXPECT_TRUE(sound(b));
}

TEST_F(LocalTest, FacesTakeCurvedSurfacesAndGiveThemBack) {
    // The cube's top takes the surface of a bar of radius 3 lying along x with its top at z = 1,
    // and then the plane of a block's top again.
    const double r = 3;
    BODY* drum = nullptr;
    // The axis lies at z = -2, so radius 3 just touches z = 1. The bar is 6 long, which covers the
    // cube's 2 in x with room at both ends.
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(-3, 0, 1 - r), SPAposition(3, 0, 1 - r), r, r,
                                        r, nullptr, drum)
                    .ok());
    BODY* flat = make_block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(flat, translate_transf(SPAvector(5, 0, 0.5))).ok());
    BODY* b = numbered_cube();
    FACE* top[1] = {face_at(b, 0, 0, 1)};
    const int id = value_of(top[0]);
    FACE* round[1] = {face_of_kind(drum, GeomAbs_Cylinder)};
    // The list of reverse flags may be null, as in this call and the way back below.
    const outcome made = api_tweak_faces(1, top, round, nullptr, kNone, kNone);
    ASSERT_TRUE(made.ok()) << made.error_number() << " " << made.detail();
    EXPECT_TRUE(sound(b));
    // Over y in [-1, 1] the top stands at 1 - r + sqrt(r^2 - y^2); x runs over 2.
    const double area = 2 * (2 - r) + std::sqrt(r * r - 1) + r * r * std::asin(1 / r);
    // The area is the section above z = -1, hence 2 - r in place of 1 - r: -2 + 2.82843 + 3.05853
    // = 3.88696. Times the length 2 that is 7.77392, a little under the cube's 8.
    EXPECT_NEAR(volume_of(b), 2 * area, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 6u);
    FACE* curved = face_of_kind(b, GeomAbs_Cylinder);
    ASSERT_NE(curved, nullptr);
    EXPECT_EQ(value_of(curved), id);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(b, box).ok());
    // The arch is highest at y = 0, exactly where the flat top was; only towards y = -1 and y = 1
    // does it drop, to 0.82843.
    EXPECT_NEAR(box.high().z(), 1, 1e-6);

    FACE* back[1] = {curved};
    // The small block was lifted by 0.5, so its top lies at z = 1, the plane the cube's top had at
    // first.
    FACE* plane[1] = {face_at(flat, 5, 0, 1)};
    ASSERT_NE(plane[0], nullptr);
    ASSERT_TRUE(api_tweak_faces(1, back, plane, nullptr, kNone, kNone).ok());
    EXPECT_TRUE(sound(b));
    EXPECT_NEAR(volume_of(b), 8, 1e-6);
    // No round face may be left once the plane is back, and the face found at the old centre must
    // have its first number.
    EXPECT_EQ(face_of_kind(b, GeomAbs_Cylinder), nullptr);
    EXPECT_EQ(value_of(face_at(b, 0, 0, 1)), id);
}

// A rod's whole side (a closed face) takes another round: its seam stays where it lies in the
// side's parameters and the ends meet the new round.
TEST_F(LocalTest, AClosedRoundFaceTakesAnotherRound) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        SPAposition base, top;
        double r0, r1; // at the target's base and top
        double volume, low_x, high_x;
    };
    // The rod keeps its height from 0 to 2 and takes the target's radius and axis, so the thin rod
    // ends up around x = 3, between 2.5 and 3.5. The cone goes from 2.5 at z = -1 to 0.5 at z = 3,
    // 0.5 less for each unit, which gives 2 and 1 at the rod's ends and the volume pi * 2 / 3 * 7.
    const Case cases[] = {
        {"a wider rod about the same axis",
         {0, 0, -1},
         {0, 0, 3},
         1.5,
         1.5,
         pi * 2.25 * 2,
         -1.5,
         1.5},
        {"a thin rod beside it", {3, 0, -1}, {3, 0, 3}, 0.5, 0.5, pi * 0.25 * 2, 2.5, 3.5},
        // Radius 2 at the rod's bottom, 1 at its top.
        {"a cone", {0, 0, -1}, {0, 0, 3}, 2.5, 0.5, pi * 2 / 3 * (4 + 2 + 1), -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* rod = make_cylinder(1, 0, 2);
        number(faces_of(rod), 1);
        BODY* other = nullptr;
        // Each target reaches 1 beyond the rod at both ends, so the rod's end planes cut its
        // surface all the way round.
        ASSERT_TRUE(api_solid_cylinder_cone(c.base, c.top, c.r0, c.r0, c.r1, nullptr, other).ok());
        FACE* side[1] = {face_of_kind(rod, GeomAbs_Cylinder)};
        const int id = value_of(side[0]);
        FACE* target[1] = {face_of_kind(other, c.r0 == c.r1 ? GeomAbs_Cylinder : GeomAbs_Cone)};
        ASSERT_NE(target[0], nullptr);
        const outcome made = api_tweak_faces(1, side, target, nullptr, kNone, kNone);
        ASSERT_TRUE(made.ok()) << made.error_number() << " " << made.detail();
        EXPECT_TRUE(sound(rod));
        EXPECT_NEAR(volume_of(rod), c.volume, 1e-6);
        EXPECT_EQ(faces_of(rod).size(), 3u);
        FACE* round = face_of_kind(rod, c.r0 == c.r1 ? GeomAbs_Cylinder : GeomAbs_Cone);
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(value_of(round), id);
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(rod, box).ok());
        EXPECT_NEAR(box.low().x(), c.low_x, 1e-6);
        EXPECT_NEAR(box.high().x(), c.high_x, 1e-6);
        // The ends must not move with the side: the target's own ends at -1 and 3 may not show in
        // the result.
        EXPECT_NEAR(box.low().z(), 0, 1e-6);
        EXPECT_NEAR(box.high().z(), 2, 1e-6);
    }
}

TEST_F(LocalTest, RefusedOperationsLeaveTheBody) {
    BODY* b = numbered_cube();
    BODY* other = make_block(1, 1, 1);
    BODY* cyl = make_cylinder(1, 0, 1);
    FACE* top = face_at(b, 0, 0, 1);
    FACE* mixed[2] = {top, static_cast<FACE*>(faces_of(other).front())};
    FACE* round[1] = {nullptr};
    // The cylinder's ends have their centres at z = 0 and z = 1 and its side at 0.5, so the height
    // picks out the side.
    for (ENTITY* f : faces_of(cyl))
        if (std::fabs(centre_of(f).Z() - 0.5) < 1e-6) round[0] = static_cast<FACE*>(f);
    ASSERT_NE(round[0], nullptr);
    struct Case {
        const char* name;
        outcome r;
        err_mess_type err;
    };
    FACE* tops[1] = {top};
    // All calls run while this list is filled, from top to bottom, on the same few bodies. Each
    // refusal has to leave them fit for the next call, and the checks after the loop cover the
    // whole series. The right-angle turn would put the top in the plane of one of the cube's own
    // sides.
    const Case cases[] = {
        {"faces of two bodies", api_offset_faces(2, mixed, 0.1, kNone, kNone), BAD_ARGUMENT},
        {"no faces", api_taper_faces(0, nullptr, kNone, SPAunit_vector(0, 0, 1), 0.1, kNone, kNone),
         NULL_ARGUMENT},
        {"scale a round face", api_move_faces(1, round, scale_transf(2), kNone, kNone),
         NOT_SUPPORTED},
        {"scale a face", api_move_faces(1, tops, scale_transf(2), kNone, kNone), NOT_SUPPORTED},
        {"turn a face a right angle",
         api_move_faces(1, tops, rotate_transf(1.5707963267948966, SPAvector(1, 0, 0)), kNone,
                        kNone),
         ALGORITHM_FAILED},
        {"tweak a closed round face", api_tweak_faces(1, round, tops, nullptr, kNone, kNone),
         NOT_SUPPORTED},
        {"shell of zero", api_hollow_body(b, 1, tops, 0.0, kNone, kNone), BAD_ARGUMENT},
        {"thicken a solid", api_sheet_thicken(b, 0.1, false, kNone, kNone), WRONG_ENTITY_TYPE},
        {"stretch along no axis", api_stretch_entity(b, kNone, kNone, 0, 1, 0), BAD_ARGUMENT},
        {"twist about no axis", api_twist_entity(b, kNone, kNone, 0, 1, 0), BAD_ARGUMENT},
        {"bend of radius 0",
         api_bend_entity(b, kNone, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0), 0, 1, -1,
                         false, 0, nullptr),
         BAD_ARGUMENT},
        {"bend along its own direction",
         api_bend_entity(b, kNone, SPAunit_vector(1, 0, 0), SPAunit_vector(1, 0, 0), 1, 1, -1,
                         false, 0, nullptr),
         BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.error_number(), c.err);
    }
    EXPECT_NEAR(volume_of(b), 8.0, 1e-9);
    EXPECT_EQ(faces_of(b).size(), 6u);
    // Reads the value through the pointer taken before the calls as well as through a new search:
    // the face must be the same entity still in its place.
    EXPECT_EQ(value_of(face_at(b, 0, 0, 1)), value_of(top));
}

// The nearest vertex of the body to p.
gp_Pnt vertex_near(BODY* b, gp_Pnt p) {
    // The body's nearest vertex is returned however far off it is, so callers measure its distance
    // to the point they expect.
    gp_Pnt best;
    double d = 1e300;
    for (ENTITY* v : vertices_of(b)) {
        const SPAposition q = static_cast<VERTEX*>(v)->position();
        const gp_Pnt at(q.x(), q.y(), q.z());
        if (at.Distance(p) < d) {
            d = at.Distance(p);
            best = at;
        }
    }
    return best;
}

TEST_F(LocalTest, StretchTwistAndBendDeformTheBodyAndKeepItsFaces) {
    constexpr double kPi = 3.14159265358979323846;
    // The 2-cube stretched along x by 1 at its far side: a box 3 long.
    BODY* cube = numbered_cube();
    // The stretched box runs from x = -1 to 2 and holds 3 * 2 * 2 = 12. The top's centre moves to
    // x = 0.5, which is where its number is looked for afterwards.
    const int top = value_of(face_at(cube, 0, 0, 1));
    ASSERT_TRUE(
        api_stretch_entity(cube, SPAposition(-1, 0, 0), SPAposition(1, 0, 0), 0, 1, 0).ok());
    EXPECT_NEAR(volume_of(cube), 12, 1e-6);
    EXPECT_NEAR(vertex_near(cube, gp_Pnt(2, 1, 1)).Distance(gp_Pnt(2, 1, 1)), 0, 1e-6);
    EXPECT_EQ(faces_of(cube).size(), 6u);
    EXPECT_EQ(value_of(face_at(cube, 0.5, 0, 1)), top) << "the faces keep their attributes";

    // A bar 1 x 1 x 4 twisted a quarter turn from its foot to its head: the head's corner turns,
    // the volume stays.
    BODY* bar = make_block(1, 1, 4);
    ASSERT_TRUE(
        api_twist_entity(bar, SPAposition(0, 0, -2), SPAposition(0, 0, 2), 0, kPi / 2, 0).ok());
    // A twist turns each cross-section in its own plane and keeps its area, so 1 * 1 * 4 remains;
    // the sides become curved, hence the looser tolerance.
    EXPECT_NEAR(volume_of(bar), 4, 1e-3);
    EXPECT_NEAR(vertex_near(bar, gp_Pnt(-0.5, 0.5, 2)).Distance(gp_Pnt(-0.5, 0.5, 2)), 0, 1e-6);
    EXPECT_NEAR(vertex_near(bar, gp_Pnt(0.5, 0.5, -2)).Distance(gp_Pnt(0.5, 0.5, -2)), 0, 1e-6);

    // A rod 8 long along x, bent towards y through a quarter turn over its whole length: its far
    // end comes to (r, r, 0), the volume stays.
    BODY* rod = make_block(8, 0.5, 0.5);
    // make_block centres the rod on the origin. Moved by 4 it starts at x = 0, the root of the
    // bend, and ends at x = 8.
    ASSERT_TRUE(api_apply_transf(rod, translate_transf(SPAvector(4, 0, 0))).ok());
    ASSERT_TRUE(api_change_body_trans(rod, nullptr).ok());
    // The radius is chosen so that a quarter circle is as long as the rod: r = 8 / (pi / 2) =
    // 5.09296, and r * pi / 2 = 8. The middle line is then neither stretched nor pressed together.
    const double r = 8 / (kPi / 2);
    const SPAposition side(1, 0, 0);
    ASSERT_TRUE(api_bend_entity(rod, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0),
                                SPAunit_vector(0, 1, 0), r, kPi / 2, -1, false, 1, &side)
                    .ok());
    EXPECT_NEAR(volume_of(rod), 2, 2e-3);
    // The far end's face is not known by its number, so the face centre closest to (r, r, 0)
    // stands for it.
    double nearest = 1e300;
    for (ENTITY* f : faces_of(rod))
        nearest = std::min(nearest, centre_of(f).Distance(gp_Pnt(r, r, 0)));
    EXPECT_NEAR(nearest, 0, 1e-3) << "the far end";
    EXPECT_NEAR(vertex_near(rod, gp_Pnt(0, 0.25, 0.25)).Distance(gp_Pnt(0, 0.25, 0.25)), 0, 1e-9)
        << "the root stays";
    // Round faces too: a cylinder bent a quarter turn over its length, and a bar laid along a
    // quarter circle of the same length.
    BODY* pin = make_cylinder(0.25, 0, 8);
    const outcome bent = api_bend_entity(pin, SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1),
                                         SPAunit_vector(1, 0, 0), r, kPi / 2, -1, true, 0, nullptr);
    ASSERT_TRUE(bent.ok()) << bent.error_number() << " " << bent.detail();
    // A round section of radius 0.25 over a length of 8: pi * 0.0625 * 8 = 1.5708.
    EXPECT_NEAR(volume_of(pin), kPi * 0.0625 * 8, 4e-3);
    EDGE* arc = nullptr;
    // The centre is (0, r, 0) and the major axis points from it to the origin, so the arc starts
    // at the origin. A quarter turn about z brings it to (r, r, 0), the same end as the bent
    // rod's.
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, r, 0), SPAunit_vector(0, 0, 1),
                                  SPAvector(0, -r, 0), 1.0, 0.0, kPi / 2, arc)
                    .ok());
    BODY* laid = make_block(8, 0.5, 0.5);
    ASSERT_TRUE(api_apply_transf(laid, translate_transf(SPAvector(4, 0, 0))).ok());
    ASSERT_TRUE(api_change_body_trans(laid, nullptr).ok());
    ASSERT_TRUE(api_bend_to_curve_entity(laid, SPAposition(0, 0, 0), SPAposition(8, 0, 0),
                                         SPAunit_vector(0, 1, 0), arc)
                    .ok());
    EXPECT_NEAR(volume_of(laid), 2, 2e-3);
    // Set back to the large start value; the small distance found for the rod would otherwise hide
    // a bar that ended elsewhere.
    nearest = 1e300;
    for (ENTITY* f : faces_of(laid))
        nearest = std::min(nearest, centre_of(f).Distance(gp_Pnt(r, r, 0)));
    EXPECT_NEAR(nearest, 0, 1e-3) << "the far end at the arc's end";
    api_del_entity(arc);
    api_del_entity(cube);
    api_del_entity(bar);
    api_del_entity(rod);
    api_del_entity(pin);
    api_del_entity(laid);
}

TEST_F(LocalTest, ShellsWithOpenFacesAndOwnThicknesses) {
    BODY* b = numbered_cube();
    FACE* top[1] = {face_at(b, 0, 0, 1)};
    const int bottom = value_of(face_at(b, 0, 0, -1));
    ASSERT_TRUE(api_hollow_body(b, 1, top, -0.1, kNone, kNone).ok());
    // With the top open the hollow is 1.8 x 1.8 x 1.9 = 6.156, and 8 - 6.156 = 1.844. The faces
    // are five outer ones, five inner ones and the rim.
    EXPECT_NEAR(volume_of(b), 1.844, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 11u);
    EXPECT_EQ(value_of(face_at(b, 0, 0, -1)), bottom);

    BODY* c = numbered_cube();
    FACE* open[1] = {face_at(c, 0, 0, 1)};
    FACE* own[1] = {face_at(c, 0, 0, -1)};
    // A negative thickness goes inwards, for a face of its own as for the common wall, so the
    // outer size stays that of the cube.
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
    // With no open face the wall takes 0.1 from both ends of each direction: 8 - 1.8^3 = 2.168.
    // Six outer and six inner faces make the twelve counted below.
    EXPECT_NEAR(volume_of(b), 8.0 - 1.8 * 1.8 * 1.8, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 12u);
    std::vector<int> after = values_of(faces_of(b));
    std::sort(after.begin(), after.end());
    // Holds the values that existed before the shell, in sorted order. An inner face carrying one
    // of the outer numbers would make the list longer than the first one and fail the comparison.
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
        // The plate is 2 x 3 and 0.25 thick in both cases, 1.5 in all. Thickening both sides
        // splits that thickness into 0.125 each way and does not double it.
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
        // Each face moves by d, so a side changes by twice that: 1.8 cubed is 5.832, 2.2 cubed is
        // 10.648.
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
        // Starts from a value that no case expects, so a call that reports success but sets
        // nothing fails the comparison.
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
    // A factor may stand directly before its variable in this form, and it is recognised as a
    // scale with three factors; factors[1] is the one for y.
    ASSERT_TRUE(api_str_to_law("vec(2.000000x,-1.000000y,3.000000z)", l).ok());
    ASSERT_EQ(l->kind, law::Kind::scale);
    EXPECT_EQ(l->factors[1], -1.0);
    ASSERT_TRUE(api_str_to_law(".5", l).ok());
    EXPECT_EQ(l->kind, law::Kind::constant);
    ASSERT_TRUE(api_str_to_law("0.5*x", l).ok());
    double v = 0;
    EXPECT_EQ(l->kind, law::Kind::expression);
    // A formula in x is kept as an expression and evaluated on demand: 0.5 * 3 = 1.5, which a
    // double holds exactly, so equality can be asked for.
    EXPECT_TRUE(l->value_at(3, v));
    EXPECT_EQ(v, 1.5);
    // This call refuses a curve's law, although law_expression does parse a vector of cos(x) and
    // sin(x). A scale with only two components is refused as well.
    EXPECT_FALSE(api_str_to_law("vec(cos(x),sin(x),0)", l).ok());
    EXPECT_FALSE(api_str_to_law("vec(2x,y)", l).ok());

    BODY* b = numbered_cube();
    // The cube then fills 0 to 2 in each direction. Scaling by 2 about the origin leaves the low
    // corner at 0 and takes the high one to 4, which gives 64; about the cube's own centre the box
    // would run from -1 to 3.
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
    // Read before the face leaves its body, so the lone face in the new body can be checked for
    // the same number.
    const int v = value_of(top);
    BODY* alone = nullptr;
    ASSERT_TRUE(api_unhook_face(top, alone).ok());
    EXPECT_EQ(faces_of(b).size(), 5u);
    ASSERT_EQ(faces_of(alone).size(), 1u);
    EXPECT_EQ(value_of(faces_of(alone).front()), v);
}

// The volume of a straight prism over the polygon (counter-clockwise, z from 0 to h) hollowed
// with each side's wall inset by its own thickness (0: open) and the caps by theirs: the walls'
// planes meet in sharp corners.
double hollowed_prism(const std::vector<gp_Pnt2d>& p, const std::vector<double>& wall, double h,
                      double bottom, double top) {
    // The corners must run counter-clockwise and no two neighbouring sides may be parallel: the
    // first gives the area and the normals their sign, the second keeps the determinant below away
    // from zero.
    const size_t n = p.size();
    const auto area = [n](const std::vector<gp_Pnt2d>& q) {
        double a = 0;
        for (size_t i = 0; i < n; ++i)
            a += q[i].X() * q[(i + 1) % n].Y() - q[(i + 1) % n].X() * q[i].Y();
        return a / 2;
    };
    // Inner corner k lies on the inset lines of sides k - 1 and k.
    std::vector<gp_Pnt2d> inner;
    for (size_t k = 0; k < n; ++k) {
        const size_t j = (k + n - 1) % n;
        const gp_Vec2d dj(p[j], p[k]), dk(p[k], p[(k + 1) % n]);
        // With the inside on the left of each side, (dy, -dx) points out of the polygon, at inward
        // corners too.
        const gp_Vec2d nj(dj.Y(), -dj.X()), nk(dk.Y(), -dk.X()); // outward
        // Side j's inset line holds the points x with n·x = c, where c is the side's own distance
        // less its wall. An open side has wall 0, so its line is the side itself and the hollow
        // reaches it.
        const double cj = nj.Normalized().Dot(gp_Vec2d(p[k].XY())) - wall[j];
        const double ck = nk.Normalized().Dot(gp_Vec2d(p[k].XY())) - wall[k];
        const gp_Vec2d a = nj.Normalized(), b = nk.Normalized();
        // The two lines are solved by Cramer's rule. For a corner at (0, 0) between a left side
        // and a bottom side with walls of 0.1, the normals are (-1, 0) and (0, -1), both constants
        // are -0.1 and the determinant is 1, which gives the inner corner (0.1, 0.1).
        const double det = a.X() * b.Y() - a.Y() * b.X();
        inner.emplace_back((cj * b.Y() - ck * a.Y()) / det, (a.X() * ck - b.X() * cj) / det);
    }
    // The solid prism less its hollow. An open cap counts as thickness 0, so the hollow runs out
    // through that end.
    return area(p) * h - area(inner) * (h - bottom - top);
}

// The polygon swept from z = 0 to z = h into a solid.
BODY* extruded(const std::vector<gp_Pnt2d>& p, double h) {
    std::vector<SPAposition> pts;
    for (const gp_Pnt2d& q : p)
        pts.emplace_back(q.X(), q.Y(), 0);
    // The first point is added again at the end to close the wire; a solid needs a closed section.
    pts.push_back(pts.front());
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, int(pts.size()), pts.data(), wire).ok());
    sweep_options o;
    o.set_solid(true);
    BODY* solid = nullptr;
    EXPECT_TRUE(api_sweep_with_options(wire, SPAvector(0, 0, h), &o, solid).ok());
    return solid;
}

TEST_F(LocalTest, ShellsTakeAThicknessOfTheirOwnOnAnyFace) {
    std::vector<gp_Pnt2d> decagon;
    for (int k = 0; k < 10; ++k)
        decagon.emplace_back(2 * std::cos(k * M_PI / 5), 2 * std::sin(k * M_PI / 5));
    // Side k runs from point k to the next one, so side 9 is the long one at x = 0. The steps have
    // inward corners as well as outward ones, where neighbouring insets meet the other way round.
    const std::vector<gp_Pnt2d> steps = {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2},
                                         {2, 2}, {2, 3}, {1, 3}, {1, 4}, {0, 4}};
    struct Case {
        const char* name;
        const std::vector<gp_Pnt2d>& section;
        // Sides count from 0, and the two negative numbers name the caps. In the cases below no
        // face is both open and given a thickness of its own, so the two loops never write the
        // same wall.
        std::vector<int> open;                   // sides open; -1 the bottom, -2 the top
        std::vector<std::pair<int, double>> own; // sides (or caps) of their own thickness
    };
    const Case cases[] = {
        {"ten sides, both ends open", decagon, {-1, -2}, {{0, 0.2}, {3, 0.15}}},
        {"ten sides, the top and a side open", decagon, {-2, 5}, {{0, 0.2}, {3, 0.15}}},
        {"steps, the top and a side open", steps, {-2, 9}, {{-1, 0.2}, {3, 0.15}, {6, 0.2}}},
        {"steps, a thick bottom alone", steps, {-2}, {{-1, 0.3}}},
    };
    constexpr double kWall = 0.1, kHeight = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<gp_Pnt2d>& p = c.section;
        const size_t n = p.size();
        BODY* b = extruded(p, kHeight);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(faces_of(b).size(), n + 2);
        // A side by the middle of its edge, a cap by its centre of area.
        gp_XY centroid(0, 0);
        double area = 0;
        // The usual sums for a polygon's area and centroid. For the steps the area is 10 and the
        // centroid (1.5, 1.5), which is not the middle (2, 2) of the box around them.
        for (size_t i = 0; i < n; ++i) {
            const gp_XY a = p[i].XY(), q = p[(i + 1) % n].XY();
            const double cross = a.X() * q.Y() - q.X() * a.Y();
            area += cross / 2;
            centroid += (a + q) * (cross / 6);
        }
        centroid /= area;
        // All faces are looked up by their centres before the body is hollowed, while those are
        // still the plain prism's: a side's lies at half height over the middle of its edge.
        const auto face = [&](int k) {
            if (k < 0) return face_at(b, centroid.X(), centroid.Y(), k == -1 ? 0 : kHeight);
            const gp_XY m = (p[size_t(k)].XY() + p[(size_t(k) + 1) % n].XY()) / 2;
            return face_at(b, m.X(), m.Y(), kHeight / 2);
        };
        std::vector<double> wall(n, kWall);
        double caps[2] = {kWall, kWall};
        std::vector<FACE*> open, own;
        std::vector<double> inner;
        // The index -1 - k turns -1 into 0 for the bottom and -2 into 1 for the top. A 0 in wall
        // or caps is how hollowed_prism is told of an open face.
        for (int k : c.open) {
            open.push_back(face(k));
            ASSERT_NE(open.back(), nullptr) << k;
            (k < 0 ? caps[-1 - k] : wall[size_t(k)]) = 0;
        }
        for (auto [k, t] : c.own) {
            own.push_back(face(k));
            ASSERT_NE(own.back(), nullptr) << k;
            // The modeller gets the thickness as a negative, inward offset, and the formula gets
            // the same number as a positive wall.
            inner.push_back(-t);
            (k < 0 ? caps[-1 - k] : wall[size_t(k)]) = t;
        }
        const outcome r =
            api_hollow_body_specific(b, int(open.size()), open.data(), -kWall, 0, int(own.size()),
                                     own.data(), inner.data(), 0, kNone, kNone);
        ASSERT_TRUE(r.ok()) << r.error_number() << " " << r.detail();
        // The expected volume comes from plane geometry alone and has sharp inner corners, so a
        // wall of the wrong thickness, or one given to the wrong face, moves it far beyond 1e-6.
        EXPECT_NEAR(volume_of(b), hollowed_prism(p, wall, kHeight, caps[0], caps[1]), 1e-6);
    }
}

} // namespace
