/*
 * Checks the handle box that groups and general solids carry: how it is made, where its 14 handles
 * lie, and what dragging or placing it does. Most tests get a group from Box; the drag tests then
 * set a handle and the drag flag with Start and pass the returned matrix to ModifyBBox, which
 * fills it and updates the box. The flag lives in the global SmartCursor.
 */
#include "foundation/geometry/mat.h"
#include "interaction/ui/snap/testing/smartcursor_scope.h"
#include "model/entities/bbox.h"
#include "model/entities/undohooks.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BBoxTest : public EntityTest {
protected:
    SmartCursorScope snap_;
};

// A group whose box is made from its defining points.
EntData* Box(EntityTest& t, Pt3D min, Pt3D max) {
    EntData* g = t.Add(ENT_GROUP, {min, max});
    // Extents come first, because CreateBBox returns 0 for an entity without an extents record.
    g->CalcExtents(17);
    EXPECT_EQ(g->CreateBBox(), 1);
    return g;
}

// Must run before each drag: ModifyBBox works on the handle and flag set here and writes its
// result into the returned matrix.
Matrix4 Start(EntData* e, int handle) {
    e->EditBBox().activeHandle = handle;
    SmartCursor->bboxDragStart = 1;
    return Matrix4();
}

TEST_F(BBoxTest, OnlyGroupsAndGeneralSolidsHaveABox) {
    EntData* plain = Add(ENT_BASE, {Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
    plain->CalcExtents(17);
    EXPECT_EQ(plain->CreateBBox(), 0);
    EXPECT_FALSE(plain->HasBBox());
    EntData* solid = Add(ENT_SOLID, {Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
    solid->m_flags.SetSubType(255);
    EXPECT_EQ(solid->CreateBBox(), 0) << "no extents record yet";
    solid->CalcExtents(17);
    EXPECT_EQ(solid->CreateBBox(), 1);
    EXPECT_EQ(solid->CreateBBox(), 0) << "already made";
}

TEST_F(BBoxTest, ABoxIsEachEntitysOwnAndMadeOnlyWhenWritten) {
    EntData* a = Add(ENT_BASE, {Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
    EntData* b = Add(ENT_BASE, {Pt3D(2, 2, 2), Pt3D(3, 3, 3)});
    EXPECT_EQ(&a->BBox(), &b->BBox()) << "both read the one blank box";
    EXPECT_EQ(a->BBox().activeHandle, -1);
    EXPECT_EQ(a->BBox().exists, 0);
    // The first write gives the entity a box of its own; reading alone leaves it on the shared
    // one, which must stay blank for the other readers.
    a->EditBBox().origin = Pt3D(7, 8, 9);
    a->EditBBox().exists = 1;
    EXPECT_NE(&a->BBox(), &b->BBox());
    EXPECT_TRUE(a->BBox().origin == Pt3D(7, 8, 9));
    EXPECT_TRUE(b->BBox().origin == Pt3D(0, 0, 0)) << "the blank box is never written";
    EXPECT_EQ(b->BBox().exists, 0);
    EXPECT_FALSE(a->HasBBox()) << "only groups and general solids carry one";
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    EXPECT_TRUE(g->HasBBox());
    EXPECT_TRUE(b->BBox().pts[8] == Pt3D(0, 0, 0));
}

TEST_F(BBoxTest, UnitCubeHandles) {
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    Pt3D const* p = g->BBox().pts;
    EXPECT_TRUE(p[0] == Pt3D(0.5, 0.5, 0.5));
    // An axis handle stands 5 percent of the side length beyond the face: 1 + 0.05 * 1 here, and 2
    // + 0.05 * 2 = 2.1 for a side of 2.
    EXPECT_TRUE(p[11] == Pt3D(1.05, 0.5, 0.5));
    EXPECT_TRUE(p[12] == Pt3D(0.5, 1.05, 0.5));
    EXPECT_TRUE(p[13] == Pt3D(0.5, 0.5, 1.05));
    EXPECT_TRUE(p[8] == Pt3D(1, 1, 1));
    EXPECT_TRUE(p[5] == p[1]);
    EXPECT_TRUE(p[10] == p[6]);
    EXPECT_TRUE(g->BBox().scale == Pt3D(1, 1, 1));
    Pt3D min, max;
    g->GetBBoxExtents(min, max);
    EXPECT_TRUE(max == Pt3D(1.05, 1.05, 1.05));
    EXPECT_TRUE(min == Pt3D(0, 0, 0));
}

TEST_F(BBoxTest, FlatBoxHandleStandsOneUnitOut) {
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 0));
    // Five percent of a zero height would leave the Z handle on the centre at (1, 1, 0).
    EXPECT_TRUE(g->BBox().pts[13] == Pt3D(1, 1, 1));
}

TEST_F(BBoxTest, CornerDragsScaleByTenPercentSteps) {
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    struct Case {
        Pt3D by;
        // Only the sign of the movement along the centre-to-corner diagonal counts: (3, 3, 3)
        // gives one step up, while (1, -1, 0) has a dot product of 0 with (1, 1, 1), so the scale
        // stays.
        double factor;
    };
    // Corner 8 dragged outwards (any distance), inwards, and across the centre direction.
    for (Case c :
         {Case{Pt3D(3, 3, 3), 1.1}, Case{Pt3D(-0.1, -0.1, -0.1), 0.9}, Case{Pt3D(1, -1, 0), 1.0}}) {
        Matrix4 m = Start(g, 8);
        // The group is not reset between cases, so the scale is compared with its value just
        // before the drag: 1, 1.1, then 0.99.
        const Pt3D scale = g->BBox().scale;
        Pt3D to = g->BBox().pts[8] + c.by;
        ASSERT_EQ(g->ModifyBBox(1, m, &to), 1);
        EXPECT_NEAR(g->BBox().scale.x, scale.x * c.factor, 1e-12);
        EXPECT_EQ(m.Type(), MAT_TYPE_SCALE);
        Pt3D centre(1, 1, 1);
        MAT_MultPts(1, &centre, m);
        EXPECT_TRUE(centre == Pt3D(1, 1, 1)) << "about the centre";
    }
}

TEST_F(BBoxTest, CentreDragMovesOnlyThePivotAndHandles) {
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    const Pt3D corner = g->BBox().pts[1];
    Matrix4 m = Start(g, 0);
    // The matrix goes in as a shift by 1 in x and must come out moving nothing: the shift is spent
    // on the pivot and the axis handles, (2.1, 1, 1) becoming (3.1, 1, 1).
    m.translate(1, 0, 0);
    Pt3D to(2, 1, 1);
    g->ModifyBBox(1, m, &to);
    EXPECT_TRUE(g->BBox().pts[0] == Pt3D(2, 1, 1));
    EXPECT_TRUE(g->BBox().pts[11] == Pt3D(3.1, 1, 1));
    EXPECT_TRUE(g->BBox().pts[1] == corner);
    EXPECT_TRUE(g->BBox().origin == Pt3D(2, 1, 1));
    Pt3D p(5, 5, 5);
    MAT_MultPts(1, &p, m);
    EXPECT_TRUE(p == Pt3D(5, 5, 5)) << "the entity itself stays";
    EXPECT_EQ(g->BBox().history.back(), 0);

    // The undo step of a pivot move drops the command's saved transform.
    Matrix4 undo;
    undo.translate(3, 3, 3);
    EXPECT_EQ(g->ModifyBBox(1, undo, nullptr), 1);
    EXPECT_TRUE(g->BBox().history.empty());
    EXPECT_DOUBLE_EQ(undo(3, 0), 0.0);
    EXPECT_DOUBLE_EQ(UNDO_GetSavedXForm()(3, 0), 0.0);
}

TEST_F(BBoxTest, RotationAlongTheViewRayFollowsTheWindowMovement) {
    // The X handle turns about the Y handle's direction; the view looks along -z, so the ray
    // runs along the rotation plane and the window movement decides the angle.
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    struct Case {
        double pixels, degrees;
    };
    // At 1 and 28 pixels the angle is (p * p / 300 + p / 14 + 0.5) * 1.5 degrees, about 0.86 and
    // 7.67. No movement gives 0, not the formula's 0.75. At 29 and -40 it is a fixed 3 degrees
    // with the sign of the movement.
    for (Case c : {Case{0, 0}, Case{1, (1.0 / 300 + 1.0 / 14 + 0.5) * 1.5},
                   Case{28, 784.0 / 300 * 1.5 + 2.5 * 1.5}, Case{29, 3}, Case{-40, -3}}) {
        Matrix4 m = Start(g, 11);
        Pt3D to = g->BBox().pts[11] + Pt3D(c.pixels, 0, 0);
        g->ModifyBBox(1, m, &to);
        EXPECT_NEAR(m.Angle(), c.degrees, 1e-9) << c.pixels;
    }
    EXPECT_NEAR(784.0 / 300 * 1.5 + 2.5 * 1.5, 7.67, 0.01);
}

TEST_F(BBoxTest, RotationByTheRayIntersection) {
    EntData* g = Box(*this, Pt3D(-1, -1, -1), Pt3D(1, 1, 1));
    // The Y handle turns about the Z handle's direction; the ray along -z meets the plane z = 0
    // at (1, 1, 0): a quarter turn halved, clockwise seen from +z.
    Matrix4 m = Start(g, 12);
    Pt3D to(1, 1, 5);
    g->ModifyBBox(1, m, &to);
    EXPECT_NEAR(m.Angle(), -45.0, 1e-9);
    EXPECT_TRUE(g->BBox().pts[12] == Pt3D(1.1 / std::sqrt(2.0), 1.1 / std::sqrt(2.0), 0));
    EXPECT_NEAR(g->BBox().angles.z, -45.0, 1e-9);
}

TEST_F(BBoxTest, AnglesFromTheAxisHandles) {
    BBoxExtents b;
    b.origin = Pt3D(1, 1, 1);
    b.pts[11] = Pt3D(1, 2, 1); // X handle along +y
    b.pts[12] = Pt3D(0, 1, 1); // Y handle along -x
    b.pts[13] = Pt3D(1, 1, 2);
    // Directions run from the origin to each handle, so X is (1, 2, 1) - (1, 1, 1) = (0, 1, 0), a
    // quarter turn about z.
    b.calcAngles();
    EXPECT_NEAR(b.angles.x, 0, 1e-9);
    EXPECT_NEAR(b.angles.y, 0, 1e-9);
    EXPECT_NEAR(b.angles.z, 90, 1e-9);
    b.pts[11] = Pt3D(1, 0, 1);
    b.pts[12] = Pt3D(2, 1, 1);
    b.calcAngles();
    EXPECT_NEAR(b.angles.z, -90, 1e-9);
}

TEST_F(BBoxTest, CopiesKeepTheirOwnHistory) {
    BBoxExtents a;
    a.history = {1, 2};
    a.exists = 1;
    a.activeHandle = 5;
    // Copying takes the box state but not the history: a new copy starts empty, and an assigned
    // box keeps its own entries.
    BBoxExtents copy(a);
    EXPECT_TRUE(copy.history.empty());
    EXPECT_EQ(copy.activeHandle, 5);
    BBoxExtents target;
    target.history = {9};
    target = a;
    EXPECT_EQ(target.history, std::vector<int32_t>{9});
    EXPECT_EQ(target.exists, 1);
}

TEST_F(BBoxTest, PlacementTransforms) {
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    Matrix4 m;
    Pt3D to(5, 1, 1);
    g->CalcMatr(to, 0, m);
    EXPECT_EQ(m.Type(), MAT_TYPE_TRANSLATE);
    EXPECT_TRUE(m.Origin() == Pt3D(4, 0, 0));
    Pt3D half(2, 3, 4);
    // Mode 2 scales about the model origin, not the pivot: the pivot (1, 1, 1) itself moves to (2,
    // 3, 4).
    g->CalcMatr(half, 2, m);
    Pt3D p(1, 1, 1);
    MAT_MultPts(1, &p, m);
    EXPECT_TRUE(p == Pt3D(2, 3, 4));
    EXPECT_DOUBLE_EQ(m.Scale(), 2);
    g->EditBBox().angles = Pt3D(0, 0, 30);
    Matrix4 to3, from1;
    Pt3D zero;
    g->CalcMatr(zero, 1, from1);
    g->CalcMatr(zero, 3, to3);
    Pt3D q(3, 2, 1);
    MAT_MultPts(1, &q, from1 * to3);
    EXPECT_TRUE(q == Pt3D(3, 2, 1)) << "into the box frame and back";
}

TEST_F(BBoxTest, PlacingAtTheCurrentStateChangesNothing) {
    EntData* g = Box(*this, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    Pt3D position = g->BBox().origin, scale(1, 1, 1), angles(0, 0, 0);
    g->UpdateEntToBBox(position, scale, angles);
    EXPECT_TRUE(g->BBox().scale == Pt3D(1, 1, 1));
    EXPECT_TRUE(g->BBox().angles == Pt3D(0, 0, 0));
    EXPECT_TRUE(g->GetPts(1) == Pt3D(2, 2, 2));
    EXPECT_EQ(g->BBox().activeHandle, -1);
}

TEST_F(BBoxTest, SnapPointsAndWindowRectangle) {
    EntData* g = Box(*this, Pt3D(10, 10, 0), Pt3D(20, 20, 4));
    g->UpdateBBoxSCData(false);
    // The 14 handles come as three groups of kind 22: 1, 10 and 3 points behind their headers.
    long count = 0;
    ASSERT_NE(SCData::GetSCPoints(g->SnapCache(), 22, nullptr, &count), nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g->SnapCache()->count, 17);
    // The axis handles stand 0.5 out of the box: x up to 20.5, y up to 20.5 (row
    // trunc(400 - 21) = 379); the bottom y of 10 is row trunc(400 - 10.5) = 389.
    EXPECT_EQ(g->BBox().winRect[0], 10);
    // Half a pixel is added before truncating: 20.5 + 0.5 gives 21, while 10 + 0.5 gives 10.
    EXPECT_EQ(g->BBox().winRect[2], 21);
    EXPECT_EQ(g->BBox().winRect[1], 379);
    EXPECT_EQ(g->BBox().winRect[3], 389);
    // Pixel (15, 385) is where the centre handle (15, 15, 2) falls, since row 385 is 400 - 15.
    EXPECT_TRUE(g->CursorSelect(15, 385, 1));
}

} // namespace
