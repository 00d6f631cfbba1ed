/*
 * Checks circles and arcs from construction through regeneration, evaluation, editing, undo
 * recording and drawing. Most tests build a CircleClass, let Regen derive centre, radius and sweep
 * from m_pts, and read the geometry back through CalcOnePoint, whose parameter runs from 0 at the
 * start to 1 at the end. Expected values come from plane geometry that can be worked by hand. Some
 * tests go through shared state: EntBreak leaves its pieces in the global EntList, the undo helper
 * swaps the global undo list, and the PostScript test switches global drawing flags that it has to
 * put back.
 */
#include "curves_fixture.h"

#include "model/preferences/displayprefs.h"

#include "foundation/base/kvolist.h"
#include "model/undo/undo.h"

#include <cmath>

namespace {

using CircleTest = CurveEntityTest;

TEST_F(CircleTest, NewCircleHasTheDefaultData) {
    CircleClass c;
    EXPECT_EQ(c.m_flags.type, ENT_CIRCLE);
    EXPECT_EQ(c.m_flags.subtype, 0);
    EXPECT_EQ(c.Angle(), 360.0);
    EXPECT_EQ(c.Radius(), 1.0);
    EXPECT_PT_NEAR(c.XAxis(), 1, 0, 0, 0);
    EXPECT_PT_NEAR(c.Normal(), 0, 0, 1, 0);
    EXPECT_EQ(c.StartAngle(), 0.0);
    EXPECT_EQ(c.EndAngle(), 360.0);
    // A sweep of almost nothing is read as a full turn: 0.00005 becomes 360, while -0.0001 is
    // already large enough to be kept, sign included.
    c.Angle(0.00005);
    EXPECT_EQ(c.Angle(), 360.0);
    c.Angle(-0.0001);
    EXPECT_EQ(c.Angle(), -0.0001);
}

TEST_F(CircleTest, ArcThroughThreePoints) {
    // The order of the points sets the normal by the right-hand rule: going from (1,0,0) over
    // (0,1,0) to (-1,0,0) is counterclockwise seen from +z.
    CircleClass* upper = Arc3(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    EXPECT_PT_NEAR(upper->Center(), 0, 0, 0, 1e-12);
    EXPECT_NEAR(upper->Radius(), 1.0, 1e-12);
    EXPECT_NEAR(upper->Angle(), 180.0, 1e-9);
    EXPECT_PT_NEAR(upper->Normal(), 0, 0, 1, 1e-12);
    // The curve runs from the first through the second to the third point.
    EXPECT_PT_NEAR(upper->CalcOnePoint(0.0), 1, 0, 0, 1e-9);
    EXPECT_PT_NEAR(upper->CalcOnePoint(0.5), 0, 1, 0, 1e-9);
    EXPECT_PT_NEAR(upper->CalcOnePoint(1.0), -1, 0, 0, 1e-9);

    // Moving only the middle point below the x axis reverses the turn. That shows in the normal,
    // now -z, while the sweep stays a positive 180.
    CircleClass* lower = Arc3(Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(-1, 0, 0));
    EXPECT_PT_NEAR(lower->Normal(), 0, 0, -1, 1e-12);
    EXPECT_NEAR(lower->Angle(), 180.0, 1e-9);
    EXPECT_PT_NEAR(lower->CalcOnePoint(0.5), 0, -1, 0, 1e-9);

    // The sweep has to pass the middle point. From 0 degrees to 90 the short way misses -90, so
    // the long way round is measured: 90 degrees to the middle point and 180 more to the end.
    EXPECT_NEAR(circle_FindNumDegrees(Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 1, 0), Pt3D()), 270.0,
                1e-9);
}

TEST_F(CircleTest, SubtypesDeriveTheirCircle) {
    auto* by2 = Own(new CircleClass(Pt3D(), 1.0));
    const Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)};
    // The second point lies on the circle, so Regen replaces the radius of 1 from the constructor
    // with sqrt(3*3 + 4*4) = 5.
    by2->AssignPts(two, 2);
    ASSERT_EQ(by2->Regen(), 1);
    EXPECT_NEAR(by2->Radius(), 5.0, 1e-12);
    EXPECT_EQ(by2->Angle(), 360.0);

    auto* diameter = Own(new CircleClass());
    // Subtype 7 reads its two points as the ends of a diameter: the centre is their midpoint
    // (5,0,0) and the radius half of 10.
    diameter->m_flags.SetSubType(7);
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    diameter->AssignPts(ends, 2);
    ASSERT_EQ(diameter->Regen(), 1);
    EXPECT_PT_NEAR(diameter->Center(), 5, 0, 0, 1e-12);
    EXPECT_NEAR(diameter->Radius(), 5.0, 1e-12);

    // Subtype 9: the end moves onto the circle along its radius.
    auto* arc =
        Own(new CircleClass(9, Pt3D(), Pt3D(), Pt3D(2, 0, 0), Pt3D(0, 5, 0), Pt3D(0, 0, 1)));
    // The start at distance 2 fixes the radius, so the end given as (0,5,0) is rewritten in m_pts
    // itself, not just corrected during evaluation.
    EXPECT_PT_NEAR(arc->m_pts[2], 0, 2, 0, 1e-12);
    EXPECT_NEAR(arc->Radius(), 2.0, 1e-12);
    EXPECT_NEAR(arc->Angle(), 90.0, 1e-9);
    EXPECT_NEAR(arc->StartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arc->EndAngle(), 90.0, 1e-9);
    auto* closed =
        Own(new CircleClass(9, Pt3D(), Pt3D(), Pt3D(2, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1)));
    // Coinciding start and end mean a full circle, not an empty arc.
    EXPECT_EQ(closed->Angle(), 360.0);

    // Subtype 10: start, tangent handle and end.
    auto* tangent = Own(
        new CircleClass(10, Pt3D(1, 1, 0), Pt3D(), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)));
    // The handle (1,1,0) seen from the start (1,0,0) gives a tangent along +y. The one circle with
    // that tangent that also passes through (-1,0,0) is the unit circle about the origin, of which
    // the arc is the upper half.
    EXPECT_PT_NEAR(tangent->Center(), 0, 0, 0, 1e-9);
    EXPECT_NEAR(tangent->Radius(), 1.0, 1e-9);
    EXPECT_NEAR(tangent->Angle(), 180.0, 1e-9);

    // Collinear points keep the earlier circle and still regenerate.
    auto* three = Own(new CircleClass(Pt3D(7, 7, 0), 2.0));
    three->m_flags.SetSubType(3);
    const Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    three->AssignPts(line, 3);
    // The result is 1 although the points define no circle, so a caller cannot learn from it that
    // the old centre and radius were kept.
    EXPECT_EQ(three->Regen(), 1);
    EXPECT_PT_NEAR(three->Center(), 7, 7, 0, 0);
    EXPECT_EQ(three->Radius(), 2.0);
}

TEST_F(CircleTest, ASweepJustShortOfOrPastZeroKeepsItsSize) {
    // Arcs built from centre, axes, radius and angles regenerate to the sweep they were given:
    // one just under a full turn stays just under it, a tiny one stays tiny.
    struct Case {
        // Angles are in degrees and the end may exceed 360: 45 to 404.999 asks for a sweep of
        // 359.999.
        double radius, start, end;
        Pt3D normal;
    };
    const Case cases[] = {
        {1, 0, 359.9995, Pt3D(0, 0, 1)},  {1, 30, 389.9995, Pt3D(0, 0, 1)},
        {1, 0, 0.0005, Pt3D(0, 0, 1)},    {100, 10, 369.99, Pt3D(0, 0, 1)},
        {1, 0, 359.9995, Pt3D(0, 0, -1)}, {2, 45, 404.999, Pt3D(0, 0, -1)},
        {1, 0, 180, Pt3D(0, 0, 1)},       {1, 0, 359.98, Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " about " << c.normal.z);
        auto* arc =
            Own(new CircleClass(Pt3D(1, 2, 0), c.normal, Pt3D(1, 0, 0), c.radius, c.start, c.end));
        const double sweep = c.end - c.start;
        // The tolerance is far below the 0.0005 degrees that separate some cases from 0 or 360, so
        // rounding such a sweep to an empty or a full turn fails here.
        EXPECT_NEAR(arc->Angle(), sweep, 1e-7);
        EXPECT_NEAR(arc->EndAngle() - arc->StartAngle(), sweep, 1e-7);
        ASSERT_EQ(arc->Regen(), 1);
        EXPECT_NEAR(arc->Angle(), sweep, 1e-7) << "a second regeneration changes nothing";
        // Arc length is radius times the sweep in radians. For radius 100 and 359.99 degrees that
        // is about 628.301, against 628.319 for the whole circle.
        EXPECT_NEAR(arc->GetCurveLength(0, 1), c.radius * sweep * M_PI / 180, 1e-6 * c.radius);
    }
}

TEST_F(CircleTest, DisplayPointsOfAFullCircleCloseExactly) {
    auto* c = Own(new CircleClass(Pt3D(1, 2, 0), 3.0));
    c->m_flags.resolution = 2;
    c->CalcDisplayPts(0, 0.0);
    // 45 points make 44 segments, so index 44 is the last point.
    ASSERT_EQ(c->m_numDPts, 45);
    // Equality is exact on purpose: a last point computed from its own angle could differ from the
    // first by rounding and leave the polyline open.
    EXPECT_EQ(c->m_dpts[44].x, c->m_dpts[0].x);
    EXPECT_EQ(c->m_dpts[44].y, c->m_dpts[0].y);
    EXPECT_EQ(c->m_dpts[44].z, c->m_dpts[0].z);
    for (int i = 0; i < 45; ++i)
        EXPECT_NEAR((Pt3D(c->m_dpts[i]) - Pt3D(1, 2, 0)).length(), 3.0, 1e-5);

    auto* quarter =
        Own(new CircleClass(9, Pt3D(), Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)));
    quarter->CalcDisplayPts(0, 0.0);
    ASSERT_EQ(quarter->m_numDPts, 45);
    // The first point sits at angle 0, so the angle of the second is one whole step: 90 / 44,
    // about 2.045 degrees. An arc spreads the same number of points over its smaller sweep.
    const double step = std::atan2(quarter->m_dpts[1].y, quarter->m_dpts[1].x) * 180.0 / M_PI;
    EXPECT_NEAR(step, 90.0 / 44.0, 1e-4);
    EXPECT_NEAR(quarter->m_dpts[44].y, 1.0, 1e-5);
}

TEST_F(CircleTest, TransformsMirrorAndScale) {
    auto* arc = Own(new CircleClass());
    // Subtype 5 takes a centre and a start point; its sweep is not in the points and has to be set
    // separately with ModifyAngle.
    arc->m_flags.SetSubType(5);
    arc->ModifyAngle(90.0);
    const Pt3D pts[2] = {Pt3D(), Pt3D(1, 0, 0)};
    arc->AssignPts(pts, 2);
    ASSERT_EQ(arc->Regen(), 1);
    Matrix4 mirror;
    MAT_MirrorPlane(Pt3D(0, 1, 0), &mirror);
    mirror.Type(8);
    arc->Modify(2, mirror, nullptr);
    // Mirroring in the plane with normal (0,1,0) turns the counterclockwise arc into a clockwise
    // one. The normal must flip with the points, or the arc would sweep from (1,0,0) up to (0,1,0)
    // again.
    EXPECT_PT_NEAR(arc->Normal(), 0, 0, -1, 1e-12);
    // The mirrored arc runs from (1,0,0) down to (0,-1,0).
    EXPECT_PT_NEAR(arc->CalcOnePoint(1.0), 0, -1, 0, 1e-9);
    auto* c = Own(new CircleClass());
    c->m_flags.SetSubType(1);
    const Pt3D centre(1, 1, 0);
    c->AssignPts(&centre, 1);
    ASSERT_EQ(c->Regen(), 1);
    Matrix4 scale;
    // Only the diagonal is written; the other elements keep the values a new Matrix4 starts with.
    scale(0, 0) = scale(1, 1) = scale(2, 2) = 2.0;
    scale.Type(4);
    scale.Scale(2.0);
    c->Modify(2, scale, nullptr);
    // Subtype 1 stores only its centre, so no second point carries the new size: the radius itself
    // must be scaled from 1 to 2, along with the centre from (1,1,0) to (2,2,0).
    EXPECT_NEAR(c->Radius(), 2.0, 1e-12);
    EXPECT_PT_NEAR(c->Center(), 2, 2, 0, 1e-12);
}

TEST_F(CircleTest, OnArcTest) {
    CircleClass* arc = Arc3(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    // No point on the arc has parameter -1, so a call that left t unwritten would show up in the
    // check below.
    double t = -1;
    EXPECT_EQ(PointOnCircle(arc, Pt3D(0, 1, 0), &t, 0), 1);
    EXPECT_NEAR(t, 0.5, 1e-9);
    // The point is on the full circle but outside the half turn the arc covers, so it does not
    // count.
    EXPECT_EQ(PointOnCircle(arc, Pt3D(0, -1, 0), &t, 0), 0);
    EXPECT_EQ(PointOnCircle(arc, Pt3D(1, 0, 0), &t, 0), 1);
    EXPECT_EQ(t, 0.0);
    // With 1 as the last argument a point 0.1 away from the radius is refused.
    EXPECT_EQ(PointOnCircle(arc, Pt3D(0, 1.1, 0), &t, 1), 0);
}

TEST_F(CircleTest, ProjectPoint) {
    auto* full = Own(new CircleClass(Pt3D(), 1.0));
    Pt3D foot, tangent;
    double t = 0;
    // The height of 7 above the plane drops out, and the foot lies at 45 degrees, hence the
    // parameter 45 / 360 = 0.125.
    EXPECT_EQ(full->ProjectPoint(0, Pt3D(5, 5, 7), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, std::sqrt(0.5), std::sqrt(0.5), 0, 1e-12);
    EXPECT_NEAR(t, 0.125, 1e-9);
    // The centre projects to Center + (0, 0, 1), the direction of a zero vector.
    full->ProjectPoint(0, Pt3D(), &foot, &tangent, &t);
    EXPECT_PT_NEAR(foot, 0, 0, 1, 1e-12);

    CircleClass* arc = Arc3(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    // With 0 as the first argument a foot outside the sweep gives 0, and the nearer end of the arc
    // is returned instead: (1,-2,0) is 2 away from the start but about 2.83 from the end.
    EXPECT_EQ(arc->ProjectPoint(0, Pt3D(1, -2, 0), &foot, &tangent, &t), 0);
    EXPECT_PT_NEAR(foot, 1, 0, 0, 1e-12);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(arc->ProjectPoint(0, Pt3D(-1, -2, 0), &foot, &tangent, &t), 0);
    EXPECT_PT_NEAR(foot, -1, 0, 0, 1e-12);
    EXPECT_EQ(t, 1.0);
    // With 1 the arc may be continued past its end. The foot at 270 degrees then gets parameter
    // 270 / 180 = 1.5, beyond the usual 0 to 1.
    EXPECT_EQ(arc->ProjectPoint(1, Pt3D(0, -5, 0), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, 0, -1, 0, 1e-12);
    EXPECT_NEAR(t, 1.5, 1e-9);
    // The on-curve answer agrees with the evaluation at its parameter.
    EXPECT_EQ(arc->ProjectPoint(0, Pt3D(0.3, 2, 0), &foot, &tangent, &t), 1);
    Pt3D at = arc->CalcOnePoint(t);
    EXPECT_NEAR((at - foot).length(), 0.0, 1e-9);
    // Callers that want only the foot pass no tangent or parameter, as for other curves.
    EXPECT_EQ(arc->ProjectPoint(0, Pt3D(0, 2, 0), &foot, nullptr, nullptr), 1);
    EXPECT_PT_NEAR(foot, 0, 1, 0, 1e-12);
    // The foot may be null as well; the result still tells whether it fell within the arc.
    EXPECT_EQ(arc->ProjectPoint(0, Pt3D(1, -2, 0), nullptr, &tangent, nullptr), 0);
}

TEST_F(CircleTest, TangentAndQuadrantPoints) {
    auto* full = Own(new CircleClass(Pt3D(), 1.0));
    Pt3D pts[4];
    short count = 0;
    EXPECT_EQ(full->TangentPoints(Pt3D(2, 0, 0), pts, &count), 2);
    CircleClass* upper = Arc3(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    ASSERT_EQ(upper->TangentPoints(Pt3D(2, 0, 0), pts, &count), 1);
    // From a point at distance 2 the tangents touch the unit circle at x = 1 / 2 and y = +-sqrt(1
    // - 1/4). Only the upper touching point is on this arc, so the count drops from two to one.
    EXPECT_PT_NEAR(pts[0], 0.5, std::sqrt(0.75), 0, 1e-9);

    full->GetQuadrants(pts, &count);
    ASSERT_EQ(count, 4);
    EXPECT_PT_NEAR(pts[1], 0, 1, 0, 1e-12);
    // An end angle below the start angle means the arc runs through 0: 300 to 140 is a sweep of
    // 200 degrees, which passes 0 and 90 but stops short of 180.
    auto* wide = Own(new CircleClass(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 300.0, 140.0));
    wide->GetQuadrants(pts, &count);
    ASSERT_EQ(count, 2);
    EXPECT_PT_NEAR(pts[0], 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(pts[1], 0, 1, 0, 1e-12);
    auto* small = Own(new CircleClass(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 10.0, 80.0));
    small->GetQuadrants(pts, &count);
    // The count still holds 2 from the arc before, so it must be written even when no quadrant
    // point is found.
    EXPECT_EQ(count, 0);
}

// Every point of a piece lies on the original circle and within its sweep.
void ExpectOnCircle(CircleClass* piece, Pt3D centre, double r) {
    // A fatal assertion leaves only this helper, which keeps a null piece from being used below;
    // the calling test carries on.
    ASSERT_NE(piece, nullptr);
    for (int i = 0; i <= 8; ++i) {
        const Pt3D p = piece->CalcOnePoint(i / 8.0);
        EXPECT_NEAR((p - centre).length(), r, 1e-9);
        // The distance alone would accept a piece tilted about the centre, so the height is
        // compared too. This limits the helper to circles parallel to the xy plane.
        EXPECT_NEAR(p.z, centre.z, 1e-9);
    }
}

TEST_F(CircleTest, TrimBreakAndOffsetKeepTheGeometry) {
    auto* arc =
        Own(new CircleClass(9, Pt3D(), Pt3D(), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)));
    // The pick need not be on the circle: it is moved onto it along its radius, and 1 selects the
    // start as the end to move.
    arc->TrimCurve(Pt3D(3, 0.3, 0), 1);
    EXPECT_NEAR((arc->CalcOnePoint(0.0) - Pt3D(3, 0.3, 0).normal()).length(), 0.0, 1e-9);
    ExpectOnCircle(arc, Pt3D(), 1.0);

    auto* tangent = Own(
        new CircleClass(10, Pt3D(1, 1, 0), Pt3D(), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)));
    // With 2 the far end moves. The start and its tangent handle must stay untouched, because
    // together they fix the circle.
    tangent->TrimCurve(Pt3D(0, -3, 0), 2);
    EXPECT_PT_NEAR(tangent->m_pts[0], 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(tangent->m_pts[1], 1, 1, 0, 1e-12);
    ExpectOnCircle(tangent, Pt3D(), 1.0);

    // EntBreak of a full circle: two halves meeting at point(0.5) and point(0).
    auto* full = Own(new CircleClass(Pt3D(2, 0, 0), 1.5));
    const Pt3D p0 = full->CalcOnePoint(0.5), p1 = full->CalcOnePoint(0.0);
    full->EntBreak(0, 0.5, Pt3D());
    ASSERT_NE(EntList[0], nullptr);
    ASSERT_NE(EntList[1], nullptr);
    auto* a = static_cast<CircleClass*>(EntList[0]);
    auto* b = static_cast<CircleClass*>(EntList[1]);
    ExpectOnCircle(a, Pt3D(2, 0, 0), 1.5);
    ExpectOnCircle(b, Pt3D(2, 0, 0), 1.5);
    // The first piece is the second half of the circle, from parameter 0.5 on to the closing
    // point, and the second piece ends where the first begins.
    EXPECT_NEAR((a->CalcOnePoint(0.0) - p0).length(), 0.0, 1e-9);
    EXPECT_NEAR((a->CalcOnePoint(1.0) - p1).length(), 0.0, 1e-9);
    EXPECT_NEAR((b->CalcOnePoint(1.0) - p0).length(), 0.0, 1e-9);
    EXPECT_NEAR(a->Angle() + b->Angle(), 360.0, 1e-9);
    // Out of range: nothing.
    full->EntBreak(0, 1.5, Pt3D());
    // The slot held a piece from the call before, so a refused break has to clear it; otherwise
    // callers would take the old piece for a new one.
    EXPECT_EQ(EntList[0], nullptr);

    // Break of an arc at its start and a middle point: the zero-length piece is skipped.
    CircleClass* upper = Arc3(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    Pt3D at[2] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    kvoList pieces;
    upper->Break(at, 2, &pieces);
    ASSERT_EQ(pieces.Qty(), 2);
    for (long i = 0; i < pieces.Qty(); ++i) {
        // The list hands back untyped entries, so the cast relies on Break of a circle adding only
        // circles.
        auto* piece = Own(static_cast<CircleClass*>(pieces.Data(i)));
        ExpectOnCircle(piece, Pt3D(), 1.0);
        EXPECT_NEAR(piece->Angle(), 90.0, 1e-9);
    }

    // Offsets: outwards, inwards and through the centre.
    auto* five = Own(new CircleClass(Pt3D(), 5.0));
    // The last point chooses the side: (10,0,0) is outside, giving 5 + 2 = 7, while (1,0,0) below
    // is inside and gives 5 - 2 = 3.
    auto* out = Own(five->Offset(3, 0, 2.0, Pt3D(0, 0, 1), Pt3D(10, 0, 0)));
    ASSERT_NE(out, nullptr);
    EXPECT_NEAR(out->Radius(), 7.0, 1e-12);
    ExpectOnCircle(out, Pt3D(), 7.0);
    auto* in = Own(five->Offset(3, 0, 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0)));
    ASSERT_NE(in, nullptr);
    ExpectOnCircle(in, Pt3D(), 3.0);
    // Going inwards by the whole radius would leave a circle of radius 0, so there is no result.
    EXPECT_EQ(five->Offset(3, 0, 5.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0)), nullptr);
    // With 1 as the first argument the distance is passed as 0 and the offset goes through the
    // given point, whose distance from the centre becomes the new radius 3.
    CircleClass* arcOut = Own(upper->Offset(1, 0, 0, Pt3D(0, 0, 1), Pt3D(0, 3, 0)));
    ASSERT_NE(arcOut, nullptr);
    ExpectOnCircle(arcOut, Pt3D(), 3.0);
    EXPECT_NEAR(arcOut->Angle(), 180.0, 1e-9);
}

TEST_F(CircleTest, DirectionTwiceRestores) {
    auto* c = Own(
        new CircleClass(3, Pt3D(0, 1, 0), Pt3D(), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)));
    const Pt3D n = c->Normal();
    ASSERT_EQ(c->Direction(0), 1);
    // The end points change places without being recomputed, hence the zero tolerance; the normal
    // flips so that the arc still passes the same middle point.
    EXPECT_PT_NEAR(c->m_pts[0], -1, 0, 0, 0);
    EXPECT_PT_NEAR(c->Normal(), -n.x, -n.y, -n.z, 1e-12);
    ASSERT_EQ(c->Direction(0), 1);
    EXPECT_PT_NEAR(c->m_pts[0], 1, 0, 0, 0);
    EXPECT_PT_NEAR(c->Normal(), n.x, n.y, n.z, 1e-12);

    auto* arc =
        Own(new CircleClass(9, Pt3D(), Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)));
    ASSERT_EQ(arc->Direction(0), 1);
    EXPECT_PT_NEAR(arc->CalcOnePoint(0.0), 0, 1, 0, 1e-9);
    EXPECT_PT_NEAR(arc->CalcOnePoint(1.0), 1, 0, 0, 1e-9);
}

TEST_F(CircleTest, ProjectionOntoPlanes) {
    auto* c = Own(new CircleClass(Pt3D(0, 0, 5), 2.0));
    // The target plane is parallel to the circle, so the projection is again a circle of the same
    // radius, moved from z = 5 to z = 0.
    EntData* below = Own(c->ProjectCurve(Pt3D(), Pt3D(0, 0, 1), 0));
    auto* flat = dynamic_cast<CircleClass*>(below);
    ASSERT_NE(flat, nullptr);
    EXPECT_PT_NEAR(flat->Center(), 0, 0, 0, 1e-12);
    EXPECT_NEAR(flat->Radius(), 2.0, 1e-12);
    // The plane's normal lies in the plane of the circle, which is therefore seen edge on and
    // collapses to a line as long as the diameter, 2 * 2 = 4. The kind of entity returned depends
    // on the plane, hence the dynamic casts.
    EntData* edge = Own(c->ProjectCurve(Pt3D(), Pt3D(1, 0, 0), 0));
    auto* line = dynamic_cast<LineClass*>(edge);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Length(), 4.0, 1e-12);
    // A direction within a few millionths of an axis becomes exactly that axis; other directions
    // pass unchanged.
    EXPECT_PT_NEAR(CheckTolerance(Pt3D(0, 0, 0.999995)), 0, 0, 1, 0);
    EXPECT_PT_NEAR(CheckTolerance(Pt3D(0.6, 0.8, 0)), 0.6, 0.8, 0, 0);
}

TEST_F(CircleTest, EditingSetters) {
    CircleClass* quarter =
        Arc3(Pt3D(1, 0, 0), Pt3D(std::sqrt(0.5), std::sqrt(0.5), 0), Pt3D(0, 1, 0));
    // A new radius keeps both ends and moves only the middle point.
    quarter->ModifyRadius(2.0);
    EXPECT_PT_NEAR(quarter->m_pts[0], 1, 0, 0, 0);
    EXPECT_PT_NEAR(quarter->m_pts[2], 0, 1, 0, 0);
    // The height of the arc over its chord. The chord from (1,0,0) to (0,1,0) has half length
    // sqrt(0.5), so a centre at radius 2 lies sqrt(4 - 0.5) = sqrt(3.5) from it, which leaves
    // about 0.129.
    const double beyond = 2.0 - std::sqrt(3.5);
    const Pt3D mid(0.5, 0.5, 0);
    EXPECT_NEAR((quarter->m_pts[1] - mid).length(), beyond, 1e-9);
    quarter->Regen();
    EXPECT_NEAR(quarter->Radius(), 2.0, 1e-9);
    // Half the chord is about 0.707, and no circle of radius 0.5 reaches both ends, so the request
    // is ignored.
    quarter->ModifyRadius(0.5);
    EXPECT_NEAR(quarter->Radius(), 2.0, 1e-9) << "half the chord is longer";
    const Pt3D before = quarter->m_pts[2];
    quarter->ModifyAngle(0.00001);
    EXPECT_PT_NEAR(quarter->m_pts[2], before.x, before.y, before.z, 0);

    auto* diameter = Own(new CircleClass());
    diameter->m_flags.SetSubType(7);
    const Pt3D ends[2] = {Pt3D(-1, 0, 0), Pt3D(1, 0, 0)};
    diameter->AssignPts(ends, 2);
    diameter->Regen();
    // The number is the new radius, not an amount to add: the end moves from (1,0,0) to (3,0,0),
    // not to (4,0,0).
    OffsetByRadius(diameter, 3.0);
    EXPECT_PT_NEAR(diameter->Center(), 0, 0, 0, 1e-12);
    EXPECT_PT_NEAR(diameter->m_pts[1], 3, 0, 0, 1e-12);
}

TEST_F(CircleTest, UndoActionOutOfRangeRecordsNothing) {
    auto* c = Own(new CircleClass(Pt3D(), 1.0));
    // Capturing has to start before the call, since the range check reports on stderr.
    testing::internal::CaptureStderr();
    // The maximum is itself outside the range, which makes it the smallest value refused at the
    // upper end.
    c->Undo(static_cast<UndoActionType>(UNDO_MAX_ACTION_TYPE), UNDO_FLG_NONE);
    const std::string said = testing::internal::GetCapturedStderr();
    // The message quotes the condition word for word, so rewriting the condition in the code
    // changes the text expected here.
    EXPECT_NE(said.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
    EXPECT_NE(said.find("modeling/cad_entities/curves/circle"), std::string::npos);
}

namespace {

// The kinds of record one Undo call leaves in a fresh command, in order.
std::vector<UndoActionType> RecordedKinds(EntData* e, UndoActionType action) {
    UndoList list;
    UndoList* const saved = undo;
    // Undo records into the global list, so a local one takes its place for the single call.
    undo = &list;
    list.InitList("Test", 1);
    e->Undo(action, UNDO_FLG_DESELECT);
    std::vector<UndoActionType> kinds;
    // With no command at the top there is nothing to walk, and the caller gets an empty vector.
    for (UndoAct* a = list.TopUndoCmd() ? list.TopUndoCmd()->FirstAction() : nullptr; a;
         a = a->Next())
        kinds.push_back(a->Type());
    // The kinds have been copied out by now, so the records can go. The global pointer must be put
    // back before returning, or it would point to a list that no longer exists.
    list.Clear();
    undo = saved;
    return kinds;
}

} // namespace

TEST_F(CircleTest, EachCurveRecordsWhatItsUndoActionAsks) {
    // Points, lines and circles share their recording; a circle saves its data before its
    // points. The modeler and link kinds are not a curve's to record.
    using Kinds = std::vector<UndoActionType>;
    EntData* point = Own(new PointClass(Pt3D(1, 2, 0)));
    EntData* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EntData* circle = Own(new CircleClass(Pt3D(), 1.0));
    for (EntData* e : {point, line, circle}) {
        const bool isCircle = e == circle;
        EXPECT_EQ(RecordedKinds(e, UNDO_PTS), Kinds{UNDO_PTS});
        EXPECT_EQ(RecordedKinds(e, UNDO_FLAGS), Kinds{UNDO_FLAGS});
        EXPECT_EQ(RecordedKinds(e, UNDO_FLAG), Kinds{UNDO_FLAG});
        // Only a circle has data beside its points, so it leaves two records where a point or line
        // leaves one. Comparing whole vectors checks their number and order too.
        EXPECT_EQ(RecordedKinds(e, UNDO_MISC_DATA),
                  isCircle ? (Kinds{UNDO_MISC_DATA, UNDO_PTS}) : Kinds{UNDO_PTS});
        for (UndoActionType none : {UNDO_XFORM, UNDO_LINKS, UNDO_BBOX, UNDO_VIEW})
            EXPECT_TRUE(RecordedKinds(e, none).empty()) << int(none);
    }
}

TEST_F(CircleTest, AnArcIsPickedAtItsCentre) {
    // The arc from 30 to 60 degrees: its box lies well away from its centre.
    CircleClass* arc =
        Own(new CircleClass(Pt3D(100, 100, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 50.0, 30.0, 60.0));
    // The box of this arc runs from 125 to about 143.3 in x and in y, so a quick rejection by the
    // box alone would never let the centre at (100,100) be picked.
    arc->CalcExtents(17);
    short x = 0, y = 0;
    curview->ModToWin(100, 100, 0, &x, &y);
    EXPECT_EQ(arc->CursorSelect(x, y, 6), 1);
    // Half the pick size of 6 is 3, and an offset of exactly 3 is already a miss, while 2 in both
    // directions is a hit.
    EXPECT_EQ(arc->CursorSelect(short(x + 3), y, 6), 0) << "strictly within half the size";
    EXPECT_EQ(arc->CursorSelect(short(x + 2), short(y - 2), 6), 1);
}

// A true circle written to PostScript adds the decorations the display polyline would: the
// handles of a selected circle, unless the selection shows by colour.
TEST_F(CircleTest, APostScriptCircleKeepsTheSelectionRule) {
    CircleClass* circle = Own(new CircleClass(Pt3D(100, 100, 0), 20.0));
    ASSERT_NE(circle->m_dpts, nullptr);
    globals->m_postScript = 1;
    DrawEndsCounter ends;
    circle->m_flags.SetSelected(1);
    for (short byColour : {0, 1}) {
        SCOPED_TRACE(byColour);
        PREFS_DisplayPrefs().m_selectByColor = byColour;
        // The counter is static and shared by both passes, so it starts again from zero before
        // each drawing.
        DrawEndsCounter::count = 0;
        circle->Draw(1);
        EXPECT_EQ(DrawEndsCounter::count, byColour ? 0 : 1);
    }
    // Both switches are global and would affect later tests. The checks in the loop are non-fatal,
    // so these lines are reached even when one fails.
    PREFS_DisplayPrefs().m_selectByColor = 0;
    globals->m_postScript = 0;
}

} // namespace
