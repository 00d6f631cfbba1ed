/*
 * Checks the entity geometry helpers on small shapes whose answers can be worked out by hand:
 * centres, box corners, normals and tangent circles. Line builds one curve, Sides turns an outline
 * into consecutive curves, and ListOf passes them to a kvoList as bare pointers, so the vector
 * from Sides has to stay alive as long as the list. The one global the tests set is curview, which
 * the corner test expects to be null and puts back to null.
 */
#include "model/geometry/geomu_entity.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/matrix4.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// A line entity through the points (a polyline for more than two).
std::unique_ptr<CurveClass> Line(std::vector<Pt3D> const& pts) {
    std::unique_ptr<CurveClass> line = std::make_unique<LineClass>();
    line->AssignPts(pts.data(), long(pts.size()));
    return line;
}

// The four sides of a closed outline as line entities, in order.
std::vector<std::unique_ptr<CurveClass>> Sides(std::vector<Pt3D> const& corners) {
    std::vector<std::unique_ptr<CurveClass>> sides;
    // The index wraps, so the last side runs back to the first corner: four corners give the pairs
    // 0-1, 1-2, 2-3 and 3-0. Two corners give the same segment there and back.
    for (size_t i = 0; i < corners.size(); ++i)
        sides.push_back(Line({corners[i], corners[(i + 1) % corners.size()]}));
    return sides;
}

template <class T> kvoList ListOf(std::vector<std::unique_ptr<T>> const& ents) {
    kvoList list;
    for (auto const& e : ents)
        list.Add(e.get());
    return list;
}

TEST(GeomuEntity, CalcCenterNeedsAnExtentsRecord) {
    EntData e;
    Pt3D c(7, 7, 7);
    EXPECT_EQ(GEOMU_CalcCenter(&e, &c), 0);
    EXPECT_EQ(GEOMU_CalcCenter(nullptr, &c), 0);
    ExpectNear(c, Pt3D(7, 7, 7), 0);

    void* block = SafeMalloc(sizeof(EntExtents), SAFE_TAG_BLOCK);
    ASSERT_NE(block, nullptr);
    e.m_extents = new (block) EntExtents;
    // The centre is the midpoint on each axis: (-1 + 3) / 2 = 1, (0 + 4) / 2 = 2 and, for the flat
    // z range, (2 + 2) / 2 = 2.
    e.m_extents->modelMin = Pt3D(-1, 0, 2);
    e.m_extents->modelMax = Pt3D(3, 4, 2);
    EXPECT_EQ(GEOMU_CalcCenter(&e, &c), 1);
    ExpectNear(c, Pt3D(1, 2, 2), 0);
}

TEST(GeomuEntity, CalcCornersInViewCoordinates) {
    Pt3D out[5];
    ASSERT_EQ(curview, nullptr);
    ASSERT_EQ(GEOMU_CalcCorners(Pt3D(0, 0, 1), Pt3D(2, 3, 5), out), 1);
    // The first corner and its closing repeat take the lower z of 1 while the other three take the
    // upper z of 5, so the outline is not flat when the two z values differ.
    ExpectNear(out[0], Pt3D(0, 0, 1), 0);
    ExpectNear(out[1], Pt3D(2, 0, 5), 0);
    ExpectNear(out[2], Pt3D(2, 3, 5), 0);
    ExpectNear(out[3], Pt3D(0, 3, 5), 0);
    ExpectNear(out[4], out[0], 0);

    // A view that shifts model x by 10: all five corners come out in its coordinates.
    ViewClass view;
    Matrix4 shift;
    shift.translate(10, 0, 0);
    view.SetViewMatrix(shift);
    curview = &view;
    GEOMU_CalcCorners(Pt3D(0, 0, 0), Pt3D(2, 3, 0), out);
    // The global points at a local object, so it has to be cleared before view goes out of scope.
    curview = nullptr;
    ExpectNear(out[0], Pt3D(10, 0, 0), 1e-12);
    ExpectNear(out[1], Pt3D(12, 0, 0), 1e-12);
    ExpectNear(out[3], Pt3D(10, 3, 0), 1e-12);
}

TEST(GeomuEntity, NormFromListFollowsTheTurningSenseOfTheLoop) {
    // In the L, the first turn is (0, -1) x (1, 0) = +1 in z, yet the sum of cross products round
    // the whole loop is -6, an area of 3 run clockwise. A normal taken from the first corner alone
    // would therefore come out as +z and fail.
    struct {
        std::vector<Pt3D> corners;
        Pt3D want;
        const char* what;
    } cases[] = {
        {{Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)},
         Pt3D(0, 0, 1),
         "counter-clockwise square"},
        {{Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)},
         Pt3D(0, 0, -1),
         "clockwise square"},
        // Starting at the inner corner, the first turn goes the other way round.
        {{Pt3D(1, 2, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 2, 0)},
         Pt3D(0, 0, -1),
         "clockwise L from its inner corner"},
        {{Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 1, 1), Pt3D(0, 0, 1)},
         Pt3D(1, 0, 0),
         "in the YZ plane: not turned"},
    };
    for (auto const& c : cases) {
        auto sides = Sides(c.corners);
        kvoList list = ListOf(sides);
        Pt3D n;
        ASSERT_EQ(GEOMU_NormFromList(&list, &n), 1) << c.what;
        ExpectNear(n, c.want, 1e-12, c.what);
    }

    // A polygon or a text anywhere in the list decides, before any curve.
    auto sides = Sides({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
    kvoList list = ListOf(sides);
    TextClass text;
    // The text has a normal of length 2 and goes in last, behind sides that lie in the XY plane.
    // The expected (0, 1, 0) thus proves both its precedence and the scaling to unit length.
    text.m_normal = Pt3D(0, 2, 0);
    list.Add(&text);
    Pt3D n;
    ASSERT_EQ(GEOMU_NormFromList(&list, &n), 1);
    ExpectNear(n, Pt3D(0, 1, 0), 1e-12);

    kvoList none;
    EntData plain;
    none.Add(&plain);
    EXPECT_EQ(GEOMU_NormFromList(&none, &n), 0);
    // Two corners make a line out and back, which spans no plane, so curves alone do not guarantee
    // a normal.
    auto straight = Sides({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    kvoList line = ListOf(straight);
    EXPECT_EQ(GEOMU_NormFromList(&line, &n), 0);
}

TEST(GeomuEntity, NormFromEntityByKind) {
    Pt3D n;
    EXPECT_EQ(GEOMU_NormFromEntity(nullptr, &n), 0);

    PolyClass poly;
    poly.m_xAxis = Pt3D(0, 1, 0);
    poly.m_yAxis = Pt3D(0, 0, 1);
    poly.m_flipped = 1;
    EXPECT_EQ(GEOMU_NormFromEntity(&poly, &n), 1);
    ExpectNear(n, Pt3D(-1, 0, 0), 1e-12, "flipped polygon");

    TextClass text;
    text.m_normal = Pt3D(0, 0, -3);
    EXPECT_EQ(GEOMU_NormFromEntity(&text, &n), 1);
    ExpectNear(n, Pt3D(0, 0, -1), 1e-12, "text");

    ASurfClass surf;
    surf.m_normal = Pt3D(0, 4, 0);
    EXPECT_EQ(GEOMU_NormFromEntity(&surf, &n), 1);
    ExpectNear(n, Pt3D(0, 1, 0), 1e-12, "surface without modeler evaluation: its kept normal");

    SolidClass sketch, block;
    sketch.m_flags.SetSubType(237);
    sketch.data.XAxis = Pt3D(0, 0, 2);
    sketch.data.YAxis = Pt3D(1, -1, 0); // X x Y points along (1, 1, 0)
    // These axes have the cross product (1, 0, 0). The expected (0, 0, 1) shows that a solid
    // without the sketch subtype does not get its normal from them.
    block.data.XAxis = Pt3D(0, 1, 0);
    block.data.YAxis = Pt3D(0, 0, 1);
    EXPECT_EQ(GEOMU_NormFromEntity(&sketch, &n), 1);
    ExpectNear(n, Pt3D(1, 1, 0).normal(), 1e-12, "sketch");
    EXPECT_EQ(GEOMU_NormFromEntity(&block, &n), 1);
    ExpectNear(n, Pt3D(0, 0, 1), 1e-12, "other solid");

    auto sides = Sides({Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)});
    TextClass label; // not a curve: not sampled
    // Unlike in GEOMU_NormFromList, a text in a group does not decide the normal: the clockwise
    // sides do. The group is declared after its members, so it is destroyed before them.
    GroupClass group;
    for (auto& side : sides)
        GROUP_AddMember(&group, side.get());
    GROUP_AddMember(&group, &label);
    EXPECT_EQ(GEOMU_NormFromEntity(&group, &n), 1);
    ExpectNear(n, Pt3D(0, 0, -1), 1e-12, "group of curves");

    auto polyline = Line({Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 1, 1)});
    EXPECT_EQ(GEOMU_NormFromEntity(polyline.get(), &n), 1);
    ExpectNear(n, Pt3D(1, 0, 0), 1e-12, "polyline");
    auto segment = Line({Pt3D(0, 0, 0), Pt3D(5, 0, 0)});
    // Two points fix no plane, so the result is 2 instead of 1: a normal was written, but it is a
    // fallback and not derived from the entity.
    EXPECT_EQ(GEOMU_NormFromEntity(segment.get(), &n), 2);
    ExpectNear(n, Pt3D(0, 0, 1), 1e-12, "two-point line: the work plane's normal");

    EntData other;
    other.m_flags.SetType(ENT_PICT);
    EXPECT_EQ(GEOMU_NormFromEntity(&other, &n), 1);
    ExpectNear(n, Pt3D(0, 0, 1), 0, "anything else");
}

TEST(GeomuEntity, TangentCircleOfThreeLinesIsTheIncircle) {
    // The 3-4-5 triangle: its incircle has the centre (1, 1) and radius 1.
    auto a = Line({Pt3D(0, 0, 0), Pt3D(4, 0, 0)});
    auto b = Line({Pt3D(4, 0, 0), Pt3D(0, 3, 0)});
    auto c = Line({Pt3D(0, 3, 0), Pt3D(0, 0, 0)});
    EntData* ents[3] = {a.get(), b.get(), c.get()};
    // Entity, pick and touch point share an index. Picks need only be near their curve: at x = 2
    // the sloping side has y = 1.5, while the pick has 1.4. That side is touched at (1, 1) + (3/5,
    // 4/5) = (1.6, 1.8).
    Pt3D picks[3] = {Pt3D(2, 0.1, 0), Pt3D(2, 1.4, 0), Pt3D(0.2, 1.5, 0)};
    Pt3D centre, touch[3];
    ASSERT_EQ(GEOMU_FindTangentCircle(ents, picks, &centre, touch), 1);
    ExpectNear(centre, Pt3D(1, 1, 0), 1e-6);
    ExpectNear(touch[0], Pt3D(1, 0, 0), 1e-6);
    ExpectNear(touch[1], Pt3D(1.6, 1.8, 0), 1e-6);
    ExpectNear(touch[2], Pt3D(0, 1, 0), 1e-6);

    Pt3D straight[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    EXPECT_EQ(GEOMU_FindTangentCircle(ents, straight, &centre, touch), 0) << "collinear picks";
    EntData* missing[3] = {a.get(), nullptr, c.get()};
    EXPECT_EQ(GEOMU_FindTangentCircle(missing, picks, &centre, touch), 0);
}

TEST(GeomuEntity, TangentCircleTouchingACircle) {
    // Between the lines y = 3 and y = -3 and outside the unit circle: centre (4, 0), radius 3.
    auto top = Line({Pt3D(-10, 3, 0), Pt3D(10, 3, 0)});
    auto bottom = Line({Pt3D(-10, -3, 0), Pt3D(10, -3, 0)});
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    circle.Radius(1.0); // no modeler here: the failed shadow edge left the radius 0
    EntData* ents[3] = {top.get(), &circle, bottom.get()};
    // Circles of radius 3 centred at (-4, 0), (2, 0) and (-2, 0) touch all three curves too. The
    // picks decide: they lie close to (4, 3), (1, 0) and (4, -3), the touch points of the circle
    // at distance 1 + 3 = 4 from the origin.
    Pt3D picks[3] = {Pt3D(3.5, 3, 0), Pt3D(0.9, 0.3, 0), Pt3D(4.5, -3, 0)};
    Pt3D centre, touch[3];
    ASSERT_EQ(GEOMU_FindTangentCircle(ents, picks, &centre, touch), 1);
    ExpectNear(centre, Pt3D(4, 0, 0), 1e-5);
    ExpectNear(touch[1], Pt3D(1, 0, 0), 1e-5);
}

} // namespace
