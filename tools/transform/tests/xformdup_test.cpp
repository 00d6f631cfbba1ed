// Duplicates and alignment: the linear array, copies along a path, the align methods and equal
// spacing with the followers of moved parents.
#include "model/curves/tests/curves_fixture.h"

#include "display/windows/window.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/dialogs/dupdlgs.h"
#include "model/entities/cplane.h"
#include "model/entities/linkmgr.h"
#include "model/entities/testing/workplane.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/transform/tests/dupanswers.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformdup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The fixture lends its own undo list and working plane to the globals undo and cp, so both
// pointers must be cleared before its members go away. The base fixture supplies the drawing list
// and is set up first and torn down last.
class XFormDupTest : public CurveEntityTest {
protected:
    void SetUp() override {
        CurveEntityTest::SetUp();
        PREFS_Init();
        undo = &undoList_;
        CP_TestFrame(plane_, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        cp = &plane_;
        // The state of the transform tools is global, so it is reset at both ends of a test; what
        // one test typed or picked must not steer the next.
        XFORM_ResetState();
    }
    void TearDown() override {
        // The undo records are dropped while the global still points at the list and before the
        // base fixture takes the drawing down.
        undoList_.Clear();
        undo = nullptr;
        cp = nullptr;
        XFORM_ResetState();
        PREFS_CleanUp();
        CurveEntityTest::TearDown();
    }
    // Inserts without writing an undo record of its own, so undoing a later command leaves the
    // entity in place. The tests rely on this when they expect exactly one point after the undo.
    // The pointer keeps its concrete type, and after FreeList a new entity has to be put.
    template <class T> T* Put(T* e) {
        thelist->Insert(e);
        return e;
    }
    void Select(EntData* e) { gSelect->SelectOne(e, 0, 1, 0); }
    // Gives the first defining point of each live entity of the type. Entities flagged as deleted
    // are passed over because undone copies can stay in the list with that flag set.
    std::vector<Pt3D> PointsOf(EntType type) const {
        std::vector<Pt3D> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == type)
                out.push_back(e->m_pts[0]);
        return out;
    }
    // Compares by distance because turned copies carry rounding from sines and cosines. It shows
    // only that a place is taken, not how often, so the tests pair it with a check of the number
    // of points.
    static bool Has(std::vector<Pt3D> const& pts, Pt3D p) {
        return std::any_of(pts.begin(), pts.end(),
                           [&](Pt3D const& q) { return (q - p).length() < 1e-9; });
    }

    UndoList undoList_;
    CPClass plane_;
};

TEST_F(XFormDupTest, ALinearArrayOfThreeByTwoMakesFiveCopiesAtTheOffsets) {
    auto* point = Put(new PointClass(Pt3D(0, 0, 0)));
    kvoList ents;
    ents.Add(point);
    // XFORM_LinearDuplicate is bracketed here by the caller. The bracket gathers the copies into
    // one command, which is what the single undo at the end depends on.
    undo->InitList("Linear", 1);
    // The counts include the original: 3 columns by 2 rows are 6 places, and the one at offset
    // zero is already taken. Column 2 of row 1 stands at 2 * (1, 0, 0) + 1 * (0, -2, 0) = (2, -2,
    // 0). The last argument 0 asks for plain copies, not associative ones.
    EXPECT_EQ(XFORM_LinearDuplicate(ents, 3, Pt3D(1, 0, 0), 2, Pt3D(0, -2, 0), 0), 1);
    undo->CloseList();
    const std::vector<Pt3D> pts = PointsOf(ENT_POINT);
    ASSERT_EQ(pts.size(), 6u);
    for (Pt3D p : {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(0, -2, 0), Pt3D(1, -2, 0), Pt3D(2, -2, 0)}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_TRUE(Has(pts, p));
    }
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(PointsOf(ENT_POINT).size(), 1u) << "one step takes every copy back";
}

TEST_F(XFormDupTest, APolarDuplicateTurnsOrMovesItsCopiesAboutTheCentre) {
    struct Case {
        const char* name;
        short rotate;
        std::vector<Pt3D> starts; // where the copied line starts
        Pt3D direction;           // of the second copy
    };
    // A line from (2, 0) to (3, 0) about the origin, four copies 90 degrees apart.
    const Case cases[] = {
        {"turned", 1, {Pt3D(0, 2, 0), Pt3D(-2, 0, 0), Pt3D(0, -2, 0)}, Pt3D(0, 1, 0)},
        {"kept upright", 0, {Pt3D(0, 2, 0), Pt3D(-2, 0, 0), Pt3D(0, -2, 0)}, Pt3D(1, 0, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        LineClass* line = Put(new LineClass(Pt3D(2, 0, 0), Pt3D(3, 0, 0)));
        kvoList ents;
        ents.Add(line);
        PolarDupValues v;
        // The number includes the original, so four at 90 degrees add three new lines, at 90, 180
        // and 270 degrees.
        v.copies = 4;
        v.step = 90;
        v.rings = 1;
        v.rotateCopies = c.rotate;
        v.centre = Pt3D(0, 0, 0);
        // The reference is the start of the line, so the starts agree in both cases and only the
        // direction tells them apart. At 90 degrees the reference goes from (2, 0) to (0, 2). Kept
        // upright, the end (3, 0) shifts by (-2, 2) to (1, 2), direction (1, 0); turned, it lands
        // on (0, 3), direction (0, 1).
        v.reference = Pt3D(2, 0, 0);
        EXPECT_EQ(XFORM_PolarDuplicate(ents, v), 1);
        std::vector<LineClass*> lines;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() != line) lines.push_back(static_cast<LineClass*>(el->Data()));
        ASSERT_EQ(lines.size(), 3u);
        // Compared by index, so the copies must also enter the list in the order of their angles.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_PT_NEAR(lines[i]->m_pts[0], c.starts[i].x, c.starts[i].y, 0, 1e-9);
        const Pt3D d = lines[0]->m_pts[1] - lines[0]->m_pts[0];
        EXPECT_PT_NEAR(d, c.direction.x, c.direction.y, 0, 1e-9);
    }
}

TEST_F(XFormDupTest, AGridPolarDuplicateSpacesItsRingsAndCopiesOneSpacingApart) {
    struct Case {
        const char* name;
        double total;
        short rotate;
        // The counts agree with copies one spacing apart along each ring. Full circles of 6.28 and
        // 12.57 hold 6 and 12. Quarter arcs of 1.57 and 3.14 hold 1 and 3 whole gaps, and an open
        // arc has a copy at both ends, hence 2 and 4.
        std::vector<size_t> perRing; // copies on rings 0, 1, 2
    };
    // A point 5 away from the centre; the reference is the point itself, so the working copy
    // stands on the centre and the rings are 1 apart around it.
    const Case cases[] = {
        {"full circle, turned", 360, 1, {1, 6, 12}},
        {"full circle, upright", 360, 0, {1, 6, 12}},
        {"quarter arc", 90, 1, {1, 2, 4}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        // Each round expects to undo its own command, so nothing of the previous round may remain
        // in the list.
        undoList_.Clear();
        auto* point = Put(new PointClass(Pt3D(5, 0, 0)));
        kvoList ents;
        ents.Add(point);
        PolarDupValues v;
        v.grid = 1;
        v.total = c.total;
        v.rings = 3;
        v.ringSpacing = 1;
        v.rotateCopies = c.rotate;
        v.centre = Pt3D(0, 0, 0);
        v.reference = Pt3D(5, 0, 0);
        undo->InitList("Polar", 1);
        EXPECT_EQ(XFORM_PolarDuplicate(ents, v), 1);
        undo->CloseList();
        EXPECT_EQ(point->m_flags.membership, 1) << "the original gives way to its copies";
        std::vector<size_t> perRing(3, 0);
        // PointsOf will not do here: the original is not deleted, only its membership has changed,
        // so it has to be left out by its pointer.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e == point || e->m_flags.deleted) continue;
            const double r = e->m_pts[0].length();
            const long ring = std::lround(r);
            ASSERT_NEAR(r, double(ring), 1e-9) << "every copy stands on a ring";
            // Guards the index below: perRing has three slots, and a copy farther out would write
            // past them.
            ASSERT_LT(ring, 3);
            ++perRing[size_t(ring)];
            // The tolerance lets a copy on an axis pass when rounding leaves a coordinate slightly
            // below zero.
            if (c.total == 90) {
                EXPECT_GE(e->m_pts[0].x, -1e-9);
                EXPECT_GE(e->m_pts[0].y, -1e-9) << "inside the quarter";
            }
        }
        EXPECT_EQ(perRing, c.perRing);
        UNDO_UndoCmd(0);
        EXPECT_EQ(point->m_flags.membership, 0);
        EXPECT_EQ(PointsOf(ENT_POINT).size(), 1u) << "one step takes it all back";
    }
}

TEST_F(XFormDupTest, CopiesAlongAPathStandAtItsStartMiddleAndEnd) {
    struct Case {
        const char* name;
        // Several copies divide the path into count - 1 equal gaps: three on a length of 10 stand
        // 10 / 2 = 5 apart. A single copy has no gap to divide by and goes to the start.
        short count;
        std::vector<Pt3D> at;
    };
    const Case cases[] = {
        {"three copies", 3, {Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(10, 0, 0)}},
        {"one copy", 1, {Pt3D(0, 0, 0)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        LineClass* path = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        auto* point = Put(new PointClass(Pt3D(0, 0, 0)));
        kvoList ents;
        ents.Add(point);
        ents.Add(path); // the path itself is never copied
        Pt3D base(0, 0, 0), align(1, 0, 0);
        EXPECT_EQ(DoCopyAlongPath(ents, c.count, *path, base, align), 1);
        const std::vector<Pt3D> pts = PointsOf(ENT_POINT);
        // The original stays and the first copy lands exactly on it, so the look-up by place
        // cannot tell the two apart; the count can.
        EXPECT_EQ(pts.size(), c.at.size() + 1);
        for (Pt3D p : c.at)
            EXPECT_TRUE(Has(pts, p)) << p.x;
        EXPECT_EQ(PointsOf(ENT_LINE).size(), 1u);
    }
}

TEST_F(XFormDupTest, ATypedCountReplacesThePathCopyOnlyWhileItIsTheLastCommand) {
    LineClass* path = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    auto* point = Put(new PointClass(Pt3D(0, 0, 0)));
    Select(point);
    // XFORM_PathCopy is handed only the path and takes the rest from global state. The selection
    // and these values are therefore set first, then the list is refreshed, and only then is the
    // copy made.
    gNumCopies = 3;
    gOriginPt = Pt3D(0, 0, 0);
    gAlignVec = Pt3D(1, 0, 0);
    Update_gXFormQList();
    ASSERT_EQ(XFORM_PathCopy(path), 1);
    EXPECT_EQ(PointsOf(ENT_POINT).size(), 4u);
    // The quick bar passes its fields as text. The first one is the count; the other nine are
    // empty through the initializer.
    char fields[10][255] = {"5"};
    QBPath(fields, nullptr, 0, 0);
    std::vector<Pt3D> pts = PointsOf(ENT_POINT);
    EXPECT_EQ(pts.size(), 6u) << "five copies in place of three";
    // Five copies stand 10 / 4 = 2.5 apart. Three copies stand at 0, 5 and 10, so a point at 2.5
    // proves that the copies were spaced anew and not merely added to.
    EXPECT_TRUE(Has(pts, Pt3D(2.5, 0, 0)));
    // Still one command: the first path copy was taken back before the second was made.
    EXPECT_EQ(undo->UndoCount(), 1);

    undo->InitList("Other", 1);
    auto* other = Put(new PointClass(Pt3D(9, 9, 9)));
    // Writes the record by which an undo would remove the point. The command thus has content and
    // takes the path copy's place as the last one.
    other->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
    std::snprintf(fields[0], 255, "2");
    // Cleared first so that the value checked afterwards can only come from this call.
    NewOption = 0;
    QBPath(fields, nullptr, 0, 0);
    EXPECT_EQ(NewOption, 1) << "the tool ends";
    NewOption = 0;
    // The original, five copies and the other point make seven; the typed 2 has changed nothing.
    EXPECT_EQ(PointsOf(ENT_POINT).size(), 7u) << "nothing undone";
}

TEST_F(XFormDupTest, TheAlignMethodsLineUpTheExtentsWithThePoint) {
    struct Case {
        const char* name;
        short method;
        // wantLow is the low corner after the move. Right sides bring the high x 2.1 to 10, a move
        // of 7.9, so the low x becomes 9. Centres along X bring (1.1 + 2.1) / 2 = 1.6 to 5, a move
        // of 3.4, giving 4.5. The grid row agrees with a step of 0.25: 1.1 goes to 1.0 and 2.3 to
        // 2.25.
        Pt3D point, wantLow;
    };
    // A line from (1.1, 2.3) to (2.1, 3.3): low corner (1.1, 2.3), high (2.1, 3.3).
    const Case cases[] = {
        {"left sides", 1, Pt3D(10, 0, 0), Pt3D(10, 2.3, 0)},
        {"right sides", 2, Pt3D(10, 0, 0), Pt3D(9, 2.3, 0)},
        {"tops", 3, Pt3D(0, 10, 0), Pt3D(1.1, 9, 0)},
        {"bottoms", 4, Pt3D(0, 10, 0), Pt3D(1.1, 10, 0)},
        {"centres level along X", 5, Pt3D(5, 0, 0), Pt3D(4.5, 2.3, 0)},
        {"centres level along Y", 6, Pt3D(0, 5, 0), Pt3D(1.1, 4.5, 0)},
        {"grid", 7, Pt3D(0, 0, 0), Pt3D(1.0, 2.25, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        undoList_.Clear();
        LineClass* line = Put(new LineClass(Pt3D(1.1, 2.3, 0), Pt3D(2.1, 3.3, 0)));
        Select(line);
        // No command is opened around this call: the tool opens and closes its own, as the undo
        // count of 1 confirms.
        XFORM_AlignSelection(c.method, c.point);
        // The line rises to the right, so its first point is also the low corner of its extents.
        // Comparing both coordinates also shows that the other axis stayed put.
        EXPECT_PT_NEAR(line->m_pts[0], c.wantLow.x, c.wantLow.y, 0, 1e-9);
        EXPECT_EQ(undo->UndoCount(), 1);
        UNDO_UndoCmd(0);
        EXPECT_PT_NEAR(line->m_pts[0], 1.1, 2.3, 0, 1e-12);
    }
}

TEST_F(XFormDupTest, AlignRegeneratesTheFollowersOfAMovedParent) {
    // A modeler surface built on a selected line: the move skips it, and it follows by its
    // regeneration even with "AutoRegen" off.
    struct Follower : EntData {
        int regens = 0;
        // Only counts the calls and reports success. The test thus sees whether the regeneration
        // was asked for without needing a real surface.
        short Regen() override {
            ++regens;
            return 1;
        }
    };
    prefs->m_general->m_autoRegen = 0;
    LineClass* parent = Put(new LineClass(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    auto* child = new Follower;
    // The type alone makes the move treat this entity as a modeler surface; it has no body behind
    // it.
    child->m_flags.SetType(ENT_ASURF);
    Put(child);
    ASSERT_EQ(LINK_AddPCLink(parent, child, LINK_DATA, 0, 1), 1);
    Select(parent);
    // The child is selected along with its parent, the case where it might be both moved and
    // regenerated.
    Select(child);
    XFORM_AlignSelection(1, Pt3D(5, 0, 0));
    EXPECT_PT_NEAR(parent->m_pts[0], 5, 0, 0, 1e-12);
    EXPECT_GT(child->regens, 0) << "regenerated after the move";
    // A mark left set would mean that the regeneration was only put off.
    EXPECT_EQ(child->m_flags.regenDue, 0);
}

TEST_F(XFormDupTest, ThePlaneChoiceTurnsTheDuplicateAboutItsNormalAndIsSetBackAfterwards) {
    struct Case {
        const char* name;
        short choice;     // the polar duplicate's, or the cylindrical one's list item - 1
        bool cylindrical; // its list gives the axis along X, Y and Z
        Pt3D halfTurn;    // where the copy turned by 180 degrees stands
        // The quarter turn fixes the sense of the normal, which the half turn cannot, being the
        // same both ways round. About +Y, (x, y, z) goes to (z, y, -x), so (1, 2, 3) becomes (3,
        // 2, -1); about -Y it would be (-3, 2, 1).
        Pt3D quarterTurn; // and the one turned by 90
    };
    // A point at (1, 2, 3) about the world origin, four copies 90 degrees apart.
    const Case cases[] = {
        {"world XY", 2, false, Pt3D(-1, -2, 3), Pt3D(-2, 1, 3)},
        {"world XZ", 3, false, Pt3D(-1, 2, -3), Pt3D(3, 2, -1)},
        {"world YZ", 4, false, Pt3D(1, -2, -3), Pt3D(1, -3, 2)},
        {"axis along X", 2, true, Pt3D(1, -2, -3), Pt3D(1, -3, 2)},
        {"axis along Z", 4, true, Pt3D(-1, -2, 3), Pt3D(-2, 1, 3)},
    };
    // A tilted plane that must come back.
    CP_TestFrame(plane_, Pt3D(5, 5, 5), Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    // A copy by value, since the tools change the plane itself while they run and a reference
    // would follow the change.
    const CPClass::CPStruct before = plane_.Data();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        undoList_.Clear();
        auto* point = Put(new PointClass(Pt3D(1, 2, 3)));
        Select(point);
        if (c.cylindrical) {
            cylinDuplicateType = c.choice;
            DLG_CylDupResponderSlot() = CylinderAnswer([](CylDupValues& v) {
                v.copies = 4;
                v.step = 90;
                v.levels = 1;
                v.centre = Pt3D(0, 0, 0);
                return short(1);
            });
            xform_cyl_duplicate();
        } else {
            polarDuplicateType = c.choice;
            DLG_PolarDupResponderSlot() = [](PolarDupValues& v) {
                v.copies = 4;
                v.step = 90;
                v.rings = 1;
                v.rotateCopies = 1;
                // The centre is a world point, although the working plane is tilted and stands at
                // (5, 5, 5).
                v.centre = Pt3D(0, 0, 0);
                v.reference = Pt3D(1, 2, 3);
                return short(1);
            };
            xform_polar();
        }
        NewOption = 0;
        const std::vector<Pt3D> pts = PointsOf(ENT_POINT);
        EXPECT_EQ(pts.size(), 4u);
        EXPECT_TRUE(Has(pts, c.halfTurn));
        EXPECT_TRUE(Has(pts, c.quarterTurn)) << "a right-handed quarter turn about the normal";
        EXPECT_PT_NEAR(cp->CurNormal(), before.curNormal.x, before.curNormal.y, before.curNormal.z,
                       1e-12);
        EXPECT_PT_NEAR(cp->CurLoc(), before.curLoc.x, before.curLoc.y, before.curLoc.z, 1e-12);
    }
    // The responders and both plane choices are globals that outlive the test, and this fixture's
    // TearDown does not touch them.
    DLG_CylDupResponderSlot() = nullptr;
    DLG_PolarDupResponderSlot() = nullptr;
    polarDuplicateType = cylinDuplicateType = 0;
}

} // namespace

TEST_F(XFormDupTest, SphericalAndCylindricalDuplicatesPlaceTheirCopies) {
    // The cosines of 45 and 30 degrees, about 0.7071 and 0.8660, used for the expected places.
    const double c = std::sqrt(0.5), h = std::sqrt(0.75);
    struct Case {
        const char* name;
        bool spherical;
        SpherDupValues sphere;
        CylDupValues cyl;
        std::vector<Pt3D> copies; // of the point at (1, 0, 0)
    };
    SpherDupValues sphere;
    // Two steps down by four around are eight places; less the original that makes seven copies.
    // The meridian axis is ref1 x ref2 = Z x X = Y, and 45 degrees about it takes (1, 0, 0) to (c,
    // 0, -c).
    sphere.vCopies = 2;
    sphere.hCopies = 4;
    sphere.vStep = 45;
    sphere.hStep = 90;
    sphere.ref1 = Pt3D(0, 0, 1); // the poles' axis
    sphere.ref2 = Pt3D(1, 0, 0); // meridian axis (0, 1, 0)
    CylDupValues cyl;
    cyl.copies = 4;
    cyl.step = 90;
    cyl.levels = 2;
    cyl.spacing = 3;
    CylDupValues turned = cyl;
    // The second level is turned by 30 degrees against the first, so its first copy stands at (cos
    // 30, sin 30) = (h, 0.5).
    turned.turn = 30;
    CylDupValues hexagon = turned; // the grid's half step wins over the turn
    // Half of the 90 degree step is 45, which puts the first copy of the upper level at (c, c) and
    // not at (h, 0.5).
    hexagon.grid = 1;
    // The place (1, 0, 0) is missing because the original stands there.
    const std::vector<Pt3D> ring0 = {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, -1, 0)};
    auto with = [&](std::vector<Pt3D> level1) {
        std::vector<Pt3D> all = ring0;
        all.insert(all.end(), level1.begin(), level1.end());
        return all;
    };
    const Case cases[] = {
        // Down the meridian first, then about the poles' axis.
        {"spherical",
         true,
         sphere,
         {},
         with({Pt3D(c, 0, -c), Pt3D(0, c, -c), Pt3D(-c, 0, -c), Pt3D(0, -c, -c)})},
        {"cylindrical",
         false,
         {},
         cyl,
         with({Pt3D(1, 0, 3), Pt3D(0, 1, 3), Pt3D(-1, 0, 3), Pt3D(0, -1, 3)})},
        {"cylindrical turned",
         false,
         {},
         turned,
         with({Pt3D(h, 0.5, 3), Pt3D(-0.5, h, 3), Pt3D(-h, -0.5, 3), Pt3D(0.5, -h, 3)})},
        {"cylindrical hexagon grid",
         false,
         {},
         hexagon,
         with({Pt3D(c, c, 3), Pt3D(-c, c, 3), Pt3D(-c, -c, 3), Pt3D(c, -c, 3)})},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        list_->FreeList(1);
        auto* point = Put(new PointClass(Pt3D(1, 0, 0)));
        kvoList ents;
        ents.Add(point);
        undo->InitList("Duplicate", 1);
        EXPECT_EQ(k.spherical ? XFORM_SphericalDuplicate(ents, k.sphere)
                              : XFORM_CylindricalDuplicate(ents, k.cyl),
                  1);
        undo->CloseList();
        const std::vector<Pt3D> pts = PointsOf(ENT_POINT);
        EXPECT_EQ(pts.size(), k.copies.size() + 1);
        for (Pt3D p : k.copies) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
            EXPECT_TRUE(Has(pts, p));
        }
        UNDO_UndoCmd(0);
        EXPECT_EQ(PointsOf(ENT_POINT).size(), 1u) << "one step takes every copy back";
        // The undone command is dropped before the next round frees the entities.
        undoList_.Clear();
    }
}

TEST_F(XFormDupTest, TheDialogDuplicatesAreOneUndoStepAndRefuseACollinearSphere) {
    auto* point = Put(new PointClass(Pt3D(1, 0, 0)));
    Select(point);
    DLG_CylDupResponderSlot() = CylinderAnswer([](CylDupValues& v) {
        v.copies = 3;
        v.step = 120;
        v.levels = 1;
        return short(1);
    });
    xform_cyl_duplicate();
    EXPECT_EQ(PointsOf(ENT_POINT).size(), 3u);
    EXPECT_EQ(undo->UndoCount(), 1);

    std::vector<std::string> boxes;
    // Collects the messages and answers them so that no box waits for a user. It refers to the
    // local boxes and must be taken out before the test returns.
    DLG_MessageBoxResponderSlot() = [&](const char* message, const char* title, short) {
        boxes.push_back(std::string(title) + ": " + message);
        return short(1);
    };
    DLG_SpherDupResponderSlot() = SphereAnswer([](SpherDupValues& v) {
        v.centre = Pt3D(0, 0, 0);
        // Both points lie on one line through the centre, so their cross product is zero and there
        // is no meridian axis to turn about.
        v.ref1 = Pt3D(1, 1, 1);
        v.ref2 = Pt3D(2, 2, 2);
        return short(1);
    });
    // Selected afresh, so the refusal does not hang on what the first tool left selected.
    Select(point);
    NewOption = 0;
    xform_sphere();
    DLG_CylDupResponderSlot() = nullptr;
    DLG_SpherDupResponderSlot() = nullptr;
    DLG_MessageBoxResponderSlot() = nullptr;
    NewOption = 0;
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    EXPECT_EQ(boxes[0].rfind("Error: ", 0), 0u);
    EXPECT_EQ(PointsOf(ENT_POINT).size(), 3u) << "no copies";
    EXPECT_EQ(undo->UndoCount(), 1) << "and no command left behind";
}
