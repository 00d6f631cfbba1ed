// Option-driven sweeps, face revolutions and path sweeps, and lofts: volumes of the results, the
// inputs left as they were, and the refusals Open CASCADE forces.

#include "foundation/kernel/api_sweep.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BinTools.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_cover.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_sweep_face.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/occ_sweep.h"
#include "foundation/kernel/tests/kernel_test_util.h"
#include "foundation/kernel/topology.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes the points by value because it appends the first one again to close the outline. The list
// must not be empty, as front() needs an element.
BODY* polyline(std::vector<SPAposition> pts) {
    pts.push_back(pts.front());
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, static_cast<int>(pts.size()), pts.data(), wire).ok());
    return wire;
}

// The rectangle x 0.5 .. 1, z 0 .. 1 in the xz plane.
BODY* ring_section() {
    return polyline({{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}});
}
// The unit square in the xy plane.
BODY* unit_square() {
    // The square has a corner at the origin and is not centred on it, so a path rising from the
    // origin runs along one edge of the swept solid. The twist tests depend on this when they work
    // out where a corner ends up.
    return polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

// Unlike the outlines from polyline, a disk already has a face, so it serves both the body sweeps
// and the calls that need a FACE.
BODY* disk(SPAposition c, SPAunit_vector n, double r) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_planar_disk(c, n, r, b).ok());
    return b;
}

// The quarter circle of radius 5 about the origin in the xy plane, from (5, 0, 0) to (0, 5, 0).
BODY* quarter_circle() {
    EDGE* arc = nullptr;
    // A ratio of 1.0 makes the ellipse a circle, and the parameters 0 to pi/2 cover the quarter.
    EXPECT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(5, 0, 0),
                                  1.0, 0.0, kPi / 2, arc)
                    .ok());
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &arc, wire).ok());
    return wire;
}

BODY* straight_path(SPAposition a, SPAposition b) {
    const SPAposition pts[] = {a, b};
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, 2, pts, wire).ok());
    return wire;
}

BODY* box_between(SPAposition lo, SPAposition hi) {
    BODY* b = nullptr;
    // The cuboid comes centred on the origin, so it is moved by the midpoint of the two corners.
    // From (-1, -1, 3) to (2, 2, 5) it is 3 x 3 x 2, moved by (0.5, 0.5, 4). Each coordinate of hi
    // must exceed that of lo.
    EXPECT_TRUE(api_make_cuboid(hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z(), b).ok());
    EXPECT_TRUE(
        api_apply_transf(b, translate_transf(SPAvector((lo.x() + hi.x()) / 2, (lo.y() + hi.y()) / 2,
                                                       (lo.z() + hi.z()) / 2)))
            .ok());
    return b;
}

class Sweeps : public KernelTest {};

TEST_F(Sweeps, RevolutionsOfTheRingSectionHaveTheirVolumes) {
    struct Case {
        const char* name;
        double angle;
        double volume;
    };
    // Pappus gives the volumes: the section has area 0.5 and its centre at radius 0.75, so a turn
    // by an angle sweeps 0.375 times that angle. For pi/2 that is 0.589049, for 2 pi 2.356194.
    const Case cases[] = {{"quarter turn", kPi / 2, 0.589049}, {"full turn", 2 * kPi, 2.356194}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* section = ring_section();
        sweep_options o;
        o.set_sweep_angle(c.angle);
        BODY* made = nullptr;
        ASSERT_TRUE(
            api_sweep_with_options(section, SPAposition(0, 0, 0), SPAvector(0, 0, 1), &o, made)
                .ok());
        // fabs leaves open which way round the solid is oriented, as that follows from the
        // outline's direction and the turn; the test is about size alone.
        EXPECT_NEAR(std::fabs(volume_of(made)), c.volume, 1e-5);
        // The profile is a bare wire. The sweep needs a face to work on, and must not leave that
        // face on the caller's body.
        EXPECT_TRUE(faces_of(section).empty()) << "the profile is left as it was";
        api_del_entity(made);
        api_del_entity(section);
    }
}

TEST_F(Sweeps, VectorAndDistanceSweepsGoWhereTheyAreTold) {
    // A centre_z of NAN means the height of the centre is not checked, and a row without a
    // tolerance gets 1e-6.
    struct Case {
        const char* name;
        bool by_distance;
        double distance;
        SPAvector vector;
        double draft;
        bool two_sided;
        double volume;
        double centre_z;
        double tolerance = 1e-6;
    };
    // Both sides lean in, hence the factor 2: tan(10 deg) is about 0.1763, so s is about 0.647 and
    // w about 1.353.
    const double s = 1 - 2 * std::tan(10 * kPi / 180); // top side of the drafted square
    const double w = 1 + 2 * std::tan(10 * kPi / 180);
    // The slanted vector still gives 2, since the volume is the area times the height of 2 and not
    // the vector's length. Two-sided, a vector of length 1 goes both up and down: 2 in all, with
    // the centre at 0. For the drafts, (1 + s + s * s) / 3 is the frustum rule at height 1, about
    // 0.689 inwards and 1.394 outwards.
    const Case cases[] = {
        {"along a vector", false, 0, SPAvector(0, 0, 2), 0, false, 2, 1},
        {"slanted vector", false, 0, SPAvector(1, 0, 2), 0, false, 2, 1},
        {"by distance along the normal", true, 2, SPAvector(), 0, false, 2, 1},
        {"by a negative distance", true, -2, SPAvector(), 0, false, 2, -1},
        {"both sides", false, 0, SPAvector(0, 0, 1), 0, true, 2, 0},
        // A square frustum: 1 tall, top side 1 - 2 tan(10 deg).
        {"drafted", false, 0, SPAvector(0, 0, 1), 10 * kPi / 180, false, (1 + s + s * s) / 3, NAN},
        {"drafted outwards", false, 0, SPAvector(0, 0, 1), -10 * kPi / 180, false,
         (1 + w + w * w) / 3, NAN, 1e-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* profile = unit_square();
        sweep_options o;
        o.set_draft_angle(c.draft);
        o.set_two_sided(c.two_sided);
        BODY* made = nullptr;
        // The distance form takes its direction from the profile's normal, which is +z for this
        // outline; that is why a distance of -2 puts the centre at z = -1.
        const outcome r = c.by_distance ? api_sweep_with_options(profile, c.distance, &o, made)
                                        : api_sweep_with_options(profile, c.vector, &o, made);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_NEAR(std::fabs(volume_of(made)), c.volume, c.tolerance);
        // NAN compares unequal even to itself, so isnan is the test for a row without a centre.
        if (!std::isnan(c.centre_z)) {
            mass_props p;
            ASSERT_TRUE(
                api_body_mass_pr(made, SPAposition(), SPAunit_vector(0, 0, 1), 1, 0, p).ok());
            EXPECT_NEAR(p.centroid.z(), c.centre_z, 1e-6);
        }
        api_del_entity(made);
        api_del_entity(profile);
    }
}

TEST_F(Sweeps, EveryFaceOfASolidDraftsWhicheverWayItLiesOnItsPlane) {
    // Open CASCADE's outward drafts come out a little under the exact frustum.
    const double t = std::tan(0.1);
    // The frustum rule for a 2 x 2 base and height 1: the far side is 2 - 2t or 2 + 2t with t
    // about 0.1003, giving about 3.612 and 4.415.
    const double narrow = (4 + 2 * (2 - 2 * t) + (2 - 2 * t) * (2 - 2 * t)) / 3;
    const double wide = (4 + 2 * (2 + 2 * t) + (2 + 2 * t) * (2 + 2 * t)) / 3;
    BODY* b = box_between(SPAposition(-1, -1, 0), SPAposition(1, 1, 2));
    // The six faces include pairs on parallel planes with opposite outward normals. A draft that
    // took its sense from the plane and not from the face would widen on one of the pair where it
    // should narrow.
    for (ENTITY* f : faces_of(b)) {
        SPAposition p;
        SPAunit_vector n;
        ASSERT_TRUE(api_face_eval(static_cast<FACE*>(f), 0.5, 0.5, true, p, n).ok());
        for (double d : {0.1, -0.1}) {
            SCOPED_TRACE(testing::Message()
                         << "normal " << n.x() << " " << n.y() << " " << n.z() << " draft " << d);
            BODY* made = nullptr;
            // The vector is the outward unit normal itself, so the height is 1 and the sweep
            // leaves the box. The result is a separate body, which lets the loop go on over the
            // same box.
            ASSERT_TRUE(
                api_rsw_face_vec(static_cast<FACE*>(f), SPAvector(n.x(), n.y(), n.z()), d, made)
                    .ok());
            // There is no fabs here: the solid must also come out the right way round, with a
            // positive volume.
            EXPECT_NEAR(volume_of(made), d > 0 ? narrow : wide, d > 0 ? 1e-6 : 1e-2);
            api_del_entity(made);
        }
    }
    api_del_entity(b);
}

TEST_F(Sweeps, PathSweepsFollowThePathOrThePartOfItAsked) {
    // A pipe of radius 0.25 along a quarter circle of radius 5.
    BODY* section = disk(SPAposition(5, 0, 0), SPAunit_vector(0, 1, 0), 0.25);
    BODY* path = quarter_circle();
    BODY* made = nullptr;
    ASSERT_TRUE(api_sweep_with_options(section, path, nullptr, made).ok());
    // The disk's area, pi x 0.0625, times the arc's length, 5 pi / 2: about 0.19635 x 7.85398.
    EXPECT_NEAR(std::fabs(volume_of(made)), 1.542126, 1e-5);
    EXPECT_EQ(faces_of(section).size(), 1u);
    api_del_entity(made);

    sweep_options rigid;
    rigid.set_rigid(true);
    BODY* square = unit_square();
    BODY* line = straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 10));
    ASSERT_TRUE(api_sweep_with_options(square, line, &rigid, made).ok());
    EXPECT_NEAR(std::fabs(volume_of(made)), 10, 1e-6);
    api_del_entity(made);

    sweep_options portion;
    // The two points are given far one first, at z 5 and then z 2. The part of the path between
    // them is 3 long, so the unit square sweeps a volume of 3.
    portion.set_sweep_portion(3, SPAposition(0, 0, 5), SPAposition(0, 0, 2));
    ASSERT_TRUE(api_sweep_with_options(square, line, &portion, made).ok());
    EXPECT_NEAR(std::fabs(volume_of(made)), 3, 1e-6);
    api_del_entity(made);
    for (BODY* b : {section, path, square, line})
        api_del_entity(b);
}

TEST_F(Sweeps, SweepsUpToABodyStopAtIt) {
    BODY* square = unit_square();
    BODY* line = straight_path(SPAposition(0.5, 0.5, 0), SPAposition(0.5, 0.5, 10));
    struct Case {
        const char* name;
        bool along_path;
    };
    for (const Case c : {Case{"along a vector", false}, Case{"along a path", true}}) {
        SCOPED_TRACE(c.name);
        sweep_options o;
        // The box overhangs the unit square on all sides and begins at z = 3, so the sweep ends on
        // one flat face and the solid is 1 x 1 x 3.
        o.set_sweep_to_body(box_between(SPAposition(-1, -1, 3), SPAposition(2, 2, 5)));
        BODY* made = nullptr;
        // The vector is only 1 long while the box is 3 away: with a body to stop at, the vector
        // gives the direction and not the distance. The path, 10 long, is cut off short instead.
        const outcome r = c.along_path
                              ? api_sweep_with_options(square, line, &o, made)
                              : api_sweep_with_options(square, SPAvector(0, 0, 1), &o, made);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_NEAR(std::fabs(volume_of(made)), 3, 1e-6);
        api_del_entity(made);
    }
    // A body the sweep never meets.
    sweep_options o;
    // This box lies at x and y from 5 to 6, beside the column the square sweeps, so there is
    // nothing to stop at. The sweep must fail, not run on to some default length.
    o.set_sweep_to_body(box_between(SPAposition(5, 5, 3), SPAposition(6, 6, 5)));
    BODY* made = nullptr;
    EXPECT_FALSE(api_sweep_with_options(square, SPAvector(0, 0, 1), &o, made).ok());
    EXPECT_EQ(made, nullptr);
    api_del_entity(square);
    api_del_entity(line);
}

TEST_F(Sweeps, ATwistAlongAPathTurnsTheProfileAndKeepsItsArea) {
    struct Case {
        const char* name;
        double twist;
    };
    for (const Case& c :
         {Case{"a quarter turn", kPi / 2}, Case{"a turn and a half back", -3 * kPi}}) {
        SCOPED_TRACE(c.name);
        BODY* square = unit_square();
        BODY* line = straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 10));
        sweep_options o;
        o.set_twist_angle(c.twist);
        BODY* made = nullptr;
        ASSERT_TRUE(api_sweep_with_options(square, line, &o, made).ok());
        // Turning a section in its own plane keeps its area, so the volume is 1 x 10 whatever the
        // twist. The volume alone therefore cannot show that a twist took place; the corner search
        // below does that.
        EXPECT_NEAR(std::fabs(volume_of(made)), 10, 1e-3) << "every section is the square";
        // The far end's corner (1, 1) turned about the path by the twist.
        const double a = c.twist;
        // The point (1, 1) rotated by a about the origin is (cos a - sin a, sin a + cos a). A
        // quarter turn puts it at (-1, 1) and -3 pi at (-1, -1).
        const gp_Pnt corner(std::cos(a) - std::sin(a), std::sin(a) + std::cos(a), 10);
        // Starts at a huge distance so that a solid without vertices fails the check.
        double nearest = 1e300;
        for (ENTITY* v : vertices_of(made)) {
            const SPAposition p = static_cast<VERTEX*>(v)->position();
            nearest = std::min(nearest, corner.Distance(gp_Pnt(p.x(), p.y(), p.z())));
        }
        EXPECT_NEAR(nearest, 0, 1e-4);
        api_del_entity(made);
        api_del_entity(square);
        api_del_entity(line);
    }
    // A disk with a hole swept along a quarter circle with a twist: the ring's area all along.
    BODY* ring = disk(SPAposition(5, 0, 0), SPAunit_vector(0, 1, 0), 0.5);
    BODY* hole = disk(SPAposition(5, 0, 0), SPAunit_vector(0, 1, 0), 0.25);
    // The hole is the tool and the ring the body kept, leaving a face with two outlines that must
    // both be carried along the path.
    ASSERT_TRUE(api_subtract(hole, ring).ok());
    BODY* path = quarter_circle();
    sweep_options o;
    o.set_twist_angle(1);
    BODY* made = nullptr;
    ASSERT_TRUE(api_sweep_with_options(ring, path, &o, made).ok());
    // The ring's centre stays on the path, so Pappus applies: an area of 0.589 times a length of
    // 7.854, about 4.626.
    EXPECT_NEAR(std::fabs(volume_of(made)), kPi * (0.25 - 0.0625) * 5 * kPi / 2, 1e-3);
    api_del_entity(made);
    api_del_entity(ring);
    api_del_entity(path);
}

// A draft along a path leans the sides evenly along it: each section is the profile inset by the
// length swept x tan(draft), holes widened by as much, so a disk sweeps a cone's frustum (bent
// round the quarter circle, every section still centred on the path). A draft that closes the
// profile up before the end is refused.
TEST_F(Sweeps, ADraftAlongAPathInsetsTheProfileEvenly) {
    // Cone frustum with end radii r0 and r1 over height h; equal radii would give the cylinder.
    const auto frustum = [](double r0, double r1, double h) {
        return kPi * h / 3 * (r0 * r0 + r0 * r1 + r1 * r1);
    };
    BODY* ring = disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1);
    ASSERT_TRUE(api_subtract(disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 0.5), ring).ok());
    const double bentLength = 5 * kPi / 2;
    // Integrates pi (a - k s)^2 over s from 0 to length, where k is the radius lost per unit of
    // path. Arc length can stand in for height because the sections stay centred on the path.
    const auto along = [](double a, double b, double t, double length) {
        // The section's area integrated along the path (radius running a to b, then t less).
        const double k = (a - b) / length;
        return kPi * (a * a * length - a * k * length * length +
                      k * k * length * length * length / 3) -
               t;
    };
    struct Case {
        const char* name;
        BODY* profile;
        BODY* path;
        double draft, volume;
    };
    // The drafts are written as atan of a slope, so that the inset is slope times length: 0.25 x 2
    // takes the radius from 1 to 0.5, or to 1.5 outwards. In the ring the outer radius goes from 1
    // to 0.8 while the hole grows from 0.5 to 0.7. On the quarter circle the end radius is 1 -
    // 0.05 x 7.854, about 0.607.
    const Case cases[] = {
        {"disk up a line", disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1),
         straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 2)), std::atan(0.25),
         frustum(1, 0.5, 2)},
        {"disk outwards", disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1),
         straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 2)), -std::atan(0.25),
         frustum(1, 1.5, 2)},
        {"ring up a line", ring, straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 2)),
         std::atan(0.1), frustum(1, 0.8, 2) - frustum(0.5, 0.7, 2)},
        {"disk round a quarter circle", disk(SPAposition(5, 0, 0), SPAunit_vector(0, 1, 0), 1),
         quarter_circle(), std::atan(0.05), along(1, 1 - 0.05 * bentLength, 0, bentLength)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sweep_options o;
        o.set_draft_angle(c.draft);
        BODY* made = nullptr;
        const outcome r = api_sweep_with_options(c.profile, c.path, &o, made);
        ASSERT_TRUE(r.ok()) << r.detail();
        // The tolerance is relative, a thousandth of the volume, as the cases run from about 2.8
        // to about 16.
        EXPECT_NEAR(std::fabs(volume_of(made)), c.volume, 1e-3 * c.volume);
        api_del_entity(made);
    }
    sweep_options steep;
    // An inset of 0.6 per unit uses up the radius of 1 at a height of about 1.67, short of the
    // path's end at 2.
    steep.set_draft_angle(std::atan(0.6));
    BODY* made = nullptr;
    EXPECT_EQ(api_sweep_with_options(disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1),
                                     straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 2)),
                                     &steep, made)
                  .error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(made, nullptr);
}

// A draft and a twist together: the sections shrink as the draft alone makes them and turn as
// the twist alone does, so a disk sweeps the same frustum and the unit square's far corner is
// the inset corner turned by the twist.
TEST_F(Sweeps, ADraftedSweepTurnsByItsTwist) {
    struct Case {
        const char* name;
        BODY* profile;
        double length, inset, twist, volume;
        // The default point, the origin, stands for no corner to check. That works because the far
        // ends lie at a height above 0.
        gp_Pnt corner; // a vertex the far end must have, if any
    };
    // The square's side shrinks by 0.025 at both edges per unit of height. Integrating (1 - 0.05
    // z)^2 from 0 to 10 gives 0.875 / 0.15, about 5.833.
    const double square = (1 - std::pow(1 - 0.5, 3)) / (3 * 0.05); // side 1 - 0.05 z, z 0..10
    // The inset moves the square's corner (1, 1) to (0.75, 0.75) before it is turned about the
    // path. A quarter turn takes it to (-0.75, 0.75), and an eighth back to (0.75 sqrt 2, 0),
    // about (1.061, 0).
    const Case cases[] = {
        {"a disk, a quarter turn", disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1), 2, 0.5,
         kPi / 2, kPi * 2 / 3 * (1 + 0.5 + 0.25), gp_Pnt()},
        {"a square, a quarter turn", unit_square(), 10, 0.25, kPi / 2, square,
         gp_Pnt(-0.75, 0.75, 10)},
        {"a square, an eighth back", unit_square(), 10, 0.25, -kPi / 4, square,
         gp_Pnt(0.75 * std::sqrt(2.0), 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* line = straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, c.length));
        sweep_options o;
        // Turns the wanted inset at the far end into an angle: 0.25 over 10 is a slope of 0.025 on
        // each side.
        o.set_draft_angle(std::atan(c.inset / c.length));
        o.set_twist_angle(c.twist);
        BODY* made = nullptr;
        const outcome r = api_sweep_with_options(c.profile, line, &o, made);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_NEAR(std::fabs(volume_of(made)), c.volume, 1e-3 * c.volume);
        if (c.corner.Z() != 0) {
            double nearest = 1e300;
            for (ENTITY* v : vertices_of(made)) {
                const SPAposition p = static_cast<VERTEX*>(v)->position();
                nearest = std::min(nearest, c.corner.Distance(gp_Pnt(p.x(), p.y(), p.z())));
            }
            EXPECT_NEAR(nearest, 0, 1e-4);
        }
        api_del_entity(made);
        api_del_entity(line);
    }
}

// A drafted revolution leans the sides by the draft along the arc the profile's centre of area
// runs on: the rectangle x 2 .. 4, z -0.5 .. 0.5 turned a quarter about z insets by
// 3 x 0.05 per radian on every side (its volume Pappus's, the centre staying at radius 3), the
// face sweep the same; a drafted full turn cannot close on itself.
TEST_F(Sweeps, ADraftedRevolutionInsetsTheProfileAlongItsTurn) {
    // Built anew for each use, so the three sweeps below do not share a profile. It is 2 wide and
    // 1 tall with its centre at radius 3.
    const auto rectangle = [] {
        return polyline({{2, 0, -0.5}, {4, 0, -0.5}, {4, 0, 0.5}, {2, 0, 0.5}});
    };
    const double q = kPi / 2;
    // 3 x the integral over the quarter turn of (2 - 0.3 t)(1 - 0.3 t).
    const double volume = 3 * (2 * q - 0.45 * q * q + 0.03 * q * q * q);
    sweep_options o;
    o.set_draft_angle(std::atan(0.05));
    o.set_sweep_angle(q);
    BODY* made = nullptr;
    const outcome r =
        api_sweep_with_options(rectangle(), SPAposition(0, 0, 0), SPAvector(0, 0, 1), &o, made);
    ASSERT_TRUE(r.ok()) << r.detail();
    EXPECT_NEAR(std::fabs(volume_of(made)), volume, 1e-3 * volume);
    api_del_entity(made);

    FACE* face = nullptr;
    // The face sweep works on a face that belongs to a body, so the outline is first covered and
    // the face then put into a sheet. The sweep changes that sheet, which is why its volume is
    // read afterwards.
    ASSERT_TRUE(api_cover_wires(rectangle(), face).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, sheet).ok());
    ASSERT_TRUE(api_sw_face_axis(static_cast<FACE*>(faces_of(sheet).at(0)), 1, SPAposition(0, 0, 0),
                                 SPAvector(0, 0, 1), q, 0, std::atan(0.05), 2)
                    .ok());
    EXPECT_NEAR(std::fabs(volume_of(sheet)), volume, 1e-3 * volume);

    // The sweep angle is left unset, which stands for the full turn. At this draft the rectangle's
    // height of 1 would be used up after about 3.3 radians in any case.
    sweep_options full;
    full.set_draft_angle(std::atan(0.05));
    EXPECT_EQ(
        api_sweep_with_options(rectangle(), SPAposition(0, 0, 0), SPAvector(0, 0, 1), &full, made)
            .error_number(),
        BAD_ARGUMENT);
}

TEST_F(Sweeps, WhatOpenCascadeCannotSweepIsNotSupported) {
    BODY* square = unit_square();
    BODY* line = straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 10));
    sweep_options twist, draft;
    twist.set_twist_angle(0.1);
    draft.set_draft_angle(0.1);
    BODY* made = nullptr;
    // A twist needs a path to turn about; the same option along a plain vector is refused.
    EXPECT_EQ(api_sweep_with_options(square, SPAvector(0, 0, 1), &twist, made).error_number(),
              NOT_SUPPORTED);
    // A drafted revolution needs the axis in the face's plane (the face standing across its turn).
    sweep_options turned;
    turned.set_draft_angle(0.1);
    // An angle short of a full turn keeps this apart from the drafted full turn, which is refused
    // with BAD_ARGUMENT. Here the square lies in the xy plane and the axis z stands upright on it.
    turned.set_sweep_angle(1);
    EXPECT_EQ(api_sweep_with_options(square, SPAposition(), SPAvector(0, 0, 1), &turned, made)
                  .error_number(),
              NOT_SUPPORTED);
    // Drafting needs the vector along the face's normal.
    EXPECT_EQ(api_sweep_with_options(square, SPAvector(1, 0, 1), &draft, made).error_number(),
              NOT_SUPPORTED);
    // One check covers the three refusals, since none of them may have set the result.
    EXPECT_EQ(made, nullptr);
    api_del_entity(square);
    api_del_entity(line);
}

TEST_F(Sweeps, FaceSweepsTurnTheFacesBodyIntoTheSolid) {
    BODY* sheet = disk(SPAposition(2, 0, 0), SPAunit_vector(0, 1, 0), 0.5);
    FACE* face = static_cast<FACE*>(faces_of(sheet).front());
    // The disk's plane contains the axis and the disk stays clear of it, so the full turn gives a
    // plain ring of volume pi squared, about 9.87.
    ASSERT_TRUE(
        api_sw_face_axis(face, 0, SPAposition(), SPAvector(0, 0, 1), 2 * kPi, 0, 0, 2).ok());
    EXPECT_NEAR(std::fabs(volume_of(sheet)), 2 * kPi * 2 * kPi * 0.25, 1e-3); // a torus
    // A face that is not planar is not drafted about an axis.
    EXPECT_EQ(api_sw_face_axis(static_cast<FACE*>(faces_of(sheet).front()), 0, SPAposition(),
                               SPAvector(0, 0, 1), 1, 0, 0.2, 2)
                  .error_number(),
              NOT_SUPPORTED);
    api_del_entity(sheet);

    BODY* pipe = disk(SPAposition(5, 0, 0), SPAunit_vector(0, 1, 0), 0.25);
    BODY* path = quarter_circle();
    // The same pipe as in the path sweep test, so the same volume, but now the disk's own body
    // becomes the pipe.
    ASSERT_TRUE(api_sw_face_wire(static_cast<FACE*>(faces_of(pipe).front()), 0, path, 0, 0).ok());
    EXPECT_NEAR(std::fabs(volume_of(pipe)), 1.542126, 1e-5);
    api_del_entity(pipe);
    api_del_entity(path);
    // With a draft the face narrows along the path: a disk of radius 1 up a line of 2 insetting
    // by 0.5 sweeps the frustum.
    BODY* cone = disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1);
    BODY* up = straight_path(SPAposition(0, 0, 0), SPAposition(0, 0, 2));
    ASSERT_TRUE(
        api_sw_face_wire(static_cast<FACE*>(faces_of(cone).front()), 0, up, std::atan(0.25), 0)
            .ok());
    EXPECT_NEAR(std::fabs(volume_of(cone)), kPi * 2 / 3 * (1 + 0.5 + 0.25), 1e-3);
    api_del_entity(cone);
    api_del_entity(up);
}

TEST_F(Sweeps, ChainPathSweepsTurnAnOutlinesFaceIntoThePipe) {
    BODY* pipe = disk(SPAposition(5, 0, 0), SPAunit_vector(0, 1, 0), 0.25);
    BODY* path = quarter_circle();
    FACE* face = static_cast<FACE*>(faces_of(pipe).front());
    // The chain is named by coedges: the start of the face's loop picks the outline, and the first
    // coedge of the path's wire picks the path.
    COEDGE* along = path->wire()->coedge();
    // The two refusals come before the sweep that works. They must leave the disk as it was,
    // because the same face is then swept into the pipe.
    EXPECT_EQ(api_sw_chain_path(face->loop()->start(), 0, along, 0.1).error_number(),
              NOT_SUPPORTED);
    EXPECT_EQ(api_sw_chain_path(face->loop()->start(), 0, nullptr, 0).error_number(),
              NULL_ARGUMENT);
    ASSERT_TRUE(api_sw_chain_path(face->loop()->start(), 0, along, 0).ok());
    EXPECT_EQ(lumps_of(pipe).size(), 1u);
    EXPECT_NEAR(std::fabs(volume_of(pipe)), 1.542126, 1e-5);
    api_del_entity(pipe);

    // A face with a hole has two outlines: the face sweep takes it.
    BODY* plate = make_block(2, 2, 2);
    // The cylinder reaches from -2 to 2, past both ends of the block, so the hole goes right
    // through.
    BODY* drill = make_cylinder(0.5, -2, 2);
    ASSERT_TRUE(api_subtract(drill, plate).ok());
    FACE* holed = nullptr;
    // Both ends of the hole give a face with two loops. The loop keeps the last one found, and
    // either would do.
    for (ENTITY* f : faces_of(plate))
        if (loops_of(f).size() == 2) holed = static_cast<FACE*>(f);
    ASSERT_NE(holed, nullptr);
    EXPECT_EQ(api_sw_chain_path(holed->loop()->start(), 0, along, 0).error_number(), NOT_SUPPORTED);
    api_del_entity(plate);
    api_del_entity(path);
}

TEST_F(Sweeps, LoftsJoinTwoFaces) {
    BODY* low = disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1);
    BODY* high = disk(SPAposition(0, 0, 2), SPAunit_vector(0, 0, 1), 0.5);
    FACE* a = static_cast<FACE*>(faces_of(low).front());
    FACE* b = static_cast<FACE*>(faces_of(high).front());
    BODY* made = nullptr;
    // The first loft must leave both faces in place, as the second call below uses them again.
    ASSERT_TRUE(api_loft_faces(a, 0, b, 0, made).ok());
    // A frustum of radii 1 and 0.5, height 2.
    EXPECT_NEAR(std::fabs(volume_of(made)), kPi * 2 / 3 * (1 + 0.5 + 0.25), 1e-4);
    api_del_entity(made);
    ASSERT_TRUE(api_loft_faces(a, 1, b, 1, made).ok());
    EXPECT_GT(std::fabs(volume_of(made)), 0);
    api_del_entity(made);
    EXPECT_EQ(api_loft_faces(a, 0, nullptr, 0, made).error_number(), NULL_ARGUMENT);
    api_del_entity(low);
    api_del_entity(high);
}

// The face of a planar wire, made step by step with its plane curves stored early, is the face
// Open CASCADE's face maker makes with those curves stored afterwards, byte for byte, and so are
// the solids swept from it; a wire on no plane gets no face either way.
TEST_F(Sweeps, PlaneFacesOfWiresAreOpenCascadesFaces) {
    using Wire = std::function<TopoDS_Wire()>;
    auto polygon = [](std::vector<gp_Pnt> pts) -> Wire {
        // Captures the points by copy, since the lambda is run long after polygon has returned.
        return [pts] {
            BRepBuilderAPI_MakePolygon p;
            for (const gp_Pnt& q : pts)
                p.Add(q);
            p.Close();
            return p.Wire();
        };
    };
    auto reversed = [](std::vector<gp_Pnt> pts) {
        std::reverse(pts.begin(), pts.end());
        return pts;
    };
    // The last point is not the first again; Close() adds the closing side.
    std::vector<gp_Pnt> many;
    for (int k = 0; k < 200; ++k)
        many.emplace_back(std::cos(2 * kPi * k / 200), std::sin(2 * kPi * k / 200), 0);
    const std::vector<gp_Pnt> ring = {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}};
    // The four points lie on the plane x + y + z = 1, for instance 0.2 - 0.4 + 1.2, so the plane
    // is parallel to no axis.
    const std::vector<gp_Pnt> tilted = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2, -0.4, 1.2}};
    const std::vector<gp_Pnt> ell = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                     {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    // Off the plane within the tolerance, where plane curves stored early would move it.
    const std::vector<gp_Pnt> bent = {{0, 0, 0}, {1, 0, 0}, {1, 1, 3.6e-7}, {0, 1, 0}};
    const std::vector<gp_Pnt> nearly = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-10}, {0, 1, 0}};
    const std::vector<gp_Pnt> barely = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-12}, {0, 1, 0}};
    // Large coordinates leave fewer digits for the unit square itself, so a different order of
    // arithmetic would show in the bytes.
    const std::vector<gp_Pnt> far = {
        {1e4, 1e4, 5}, {1e4 + 1, 1e4, 5}, {1e4 + 1, 1e4 + 1, 5}, {1e4, 1e4 + 1, 5}};
    const std::vector<gp_Pnt> twisted = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    const Wire d_shape = [] {
        const gp_Pnt a(0, 0, 0), b(2, 0, 0), top(1, 1, 0);
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(a, b).Edge());
        // The arc runs from b over top back to a, so it starts where the line ends and closes the
        // outline.
        w.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(b, top, a).Value()).Edge());
        return w.Wire();
    };
    const Wire circle = [] {
        return BRepBuilderAPI_MakeWire(
                   BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(3, 0, 0), gp_Dir(0, 1, 0)), 0.5))
                       .Edge())
            .Wire();
    };
    const Wire circle_backwards = [] {
        const TopoDS_Edge e =
            BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(3, 0, 0), gp_Dir(0, 1, 0)), 0.5)).Edge();
        // Reversing the edge changes its orientation and keeps its curve, unlike the reversed
        // point lists, which make new lines.
        return BRepBuilderAPI_MakeWire(TopoDS::Edge(e.Reversed())).Wire();
    };
    const Wire spline_and_line = [] {
        TColgp_Array1OfPnt poles(1, 4);
        // A Bezier curve starts at its first pole and ends at its last, so the line from (4, 0, 0)
        // to the origin closes it. The array counts from 1.
        poles.SetValue(1, gp_Pnt(0, 0, 0));
        poles.SetValue(2, gp_Pnt(1, 2, 0));
        poles.SetValue(3, gp_Pnt(3, 2.5, 0));
        poles.SetValue(4, gp_Pnt(4, 0, 0));
        const Handle(Geom_BezierCurve) bow = new Geom_BezierCurve(poles);
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(bow).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(4, 0, 0), gp_Pnt(0, 0, 0)).Edge());
        return w.Wire();
    };
    struct Case {
        const char* name;
        Wire wire;
        bool planar;
    };
    const Case cases[] = {
        {"ring section", polygon(ring), true},
        {"ring section, clockwise", polygon(reversed(ring)), true},
        {"200 sides", polygon(many), true},
        {"200 sides, clockwise", polygon(reversed(many)), true},
        {"tilted", polygon(tilted), true},
        {"L shape, clockwise", polygon(reversed(ell)), true},
        {"a corner off the plane within tolerance", polygon(bent), true},
        {"a corner a little off the plane", polygon(nearly), true},
        {"a corner barely off the plane", polygon(barely), true},
        {"far from the origin", polygon(far), true},
        {"line and arc", d_shape, true},
        {"circle", circle, true},
        {"circle, backwards", circle_backwards, true},
        {"curve and line", spline_and_line, true},
        {"on no plane", polygon(twisted), false},
    };
    // Equal bytes ask for the same geometry, tolerances, plane curves and order of sub-shapes, far
    // more than equal measures would. Triangles and normals are left out.
    auto bytes = [](const TopoDS_Shape& s) {
        std::ostringstream out;
        BinTools::Write(s, out, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_3);
        return out.str();
    };
    const gp_Ax1 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag restricts the maker to planes; without it, it could look for another surface
        // for the wire on no plane.
        BRepBuilderAPI_MakeFace maker(c.wire(), Standard_True);
        const TopoDS_Face ours = kernel::plane_face_of_wire(c.wire());
        // Must come before Face(), which throws when the maker has not succeeded.
        ASSERT_EQ(maker.IsDone(), c.planar);
        ASSERT_EQ(!ours.IsNull(), c.planar);
        if (!c.planar) continue;
        const TopoDS_Face theirs = maker.Face();
        // Adds the plane curves to the finished face edge by edge, the step plane_face_of_wire has
        // already done by the time it returns.
        for (TopExp_Explorer e(theirs, TopAbs_EDGE); e.More(); e.Next())
            BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), theirs);
        EXPECT_EQ(bytes(ours), bytes(theirs));
        EXPECT_EQ(ours.Orientation(), theirs.Orientation());
        // The copy flag makes the sweep work on a copy, so the revolution does not alter the face
        // the prism takes next. Some outlines lie across the z axis and make no sensible solid;
        // the two results need only be the same.
        EXPECT_EQ(bytes(BRepPrimAPI_MakeRevol(ours, axis, 1.3, Standard_True).Shape()),
                  bytes(BRepPrimAPI_MakeRevol(theirs, axis, 1.3, Standard_True).Shape()));
        EXPECT_EQ(bytes(BRepPrimAPI_MakePrism(ours, gp_Vec(0.3, 0.2, 2), Standard_True).Shape()),
                  bytes(BRepPrimAPI_MakePrism(theirs, gp_Vec(0.3, 0.2, 2), Standard_True).Shape()));
    }
}

} // namespace
