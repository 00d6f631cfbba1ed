/*
 * Runs the list commands that reverse, simplify and group entities, and compares the results in
 * the global list. A test inserts entities, marks them selected, sets the answer for message boxes
 * and calls the command, then reads entity flags, links, recorded boxes and the undo count. Where
 * a command was recorded, UNDO_UndoCmd follows, and the old geometry, links or membership must be
 * back. One modeler session serves the whole suite, so bodies are given back test by test before
 * it closes.
 */
#include "model/entities/entlistrebuild.h"

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_primitives.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/curves/bspline.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solid.h"
#include "model/views/light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A mesh that counts its reversals.
class CountingMesh : public TestEnt {
public:
    CountingMesh() { m_flags.SetType(ENT_MESH); }
    // The base reversal is not called, so the counter is the sole trace. An undo that reverses
    // again therefore raises it from 1 to 2 rather than back to 0.
    void ChangeDirection() override { ++flips; }
    int flips = 0;
};

// A solid that copies itself with its body.
class CopyingSolid : public SolidClass {
public:
    // The matrix is ignored, so the copy lies where the original does. The caller gets a new heap
    // object.
    EntData* Copy(Matrix4 const&) override {
        auto* copy = new CopyingSolid;
        copy->m_flags = ENTU_CopyFlags(&m_flags);
        // Brings the body over as well; with the flags alone the copy would have no faces to
        // simplify.
        GEI_CopyEntity(this, copy, 0);
        return copy;
    }
};

class RebuildTest : public EditTest {
protected:
    // Curves are evaluated and simplified through their modeler edges.
    static void SetUpTestSuite() { ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1); }
    static void TearDownTestSuite() { GEI_CleanUp(); }
    void TearDown() override {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            // Bodies are released while both the list and the modeler session are still usable.
            // The loop looks at the type alone, so solids pending deletion give up their bodies
            // too.
            if (el->Data()->m_flags.type == ENT_SOLID) GEI_Delete(el->Data());
        }
        EditTest::TearDown();
    }
    // Hands the pointer back with its own type, so a test can insert an entity and keep the
    // derived pointer in one statement.
    template <class T> T* Insert(T* e) {
        thelist->Insert(e);
        return e;
    }
    // The number of live entities of the list.
    long Live() const {
        // An entity pending deletion is still in the list but has a nonzero mark and is not
        // counted. Replacing one entity by another therefore leaves the number unchanged.
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.deleted == 0;
        return n;
    }
    // Text "A" with title "B" gives "A|B", so one comparison covers both. The index is not checked
    // here, which is why tests assert the number of boxes first.
    std::string Alert(size_t i) const { return boxes_[i].text + "|" + boxes_[i].title; }
};

TEST_F(RebuildTest, DirectionWithNothingSelectedOnlyPrompts) {
    // The list is not empty, so it is the missing selection that leads to the prompt.
    Ent();
    ENTLIST_ChangeDirection();
    EXPECT_EQ(promptState.kind, 1);
    EXPECT_EQ(undo->CommandCounter(), 0) << "no undo command";
}

TEST_F(RebuildTest, ReversingALineAndAPolygonIsUndone) {
    auto* line = Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    auto* mesh = Insert(new CountingMesh);
    line->m_flags.selected = mesh->m_flags.selected = 1;
    ENTLIST_ChangeDirection();
    EXPECT_TRUE(Near(line->m_pts[0], Pt3D(10, 0, 0)));
    EXPECT_TRUE(Near(line->m_pts[1], Pt3D(0, 0, 0)));
    EXPECT_EQ(mesh->flips, 1);
    ASSERT_EQ(undo->UndoCount(), 1);
    // Both reversals were recorded as one command, so a single undo has to reach the line and the
    // mesh.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(line->m_pts[0], Pt3D(0, 0, 0))) << "undo reverses it again";
    EXPECT_EQ(mesh->flips, 2);
}

TEST_F(RebuildTest, ALinkedLightTurnsItsEntitiesNeverItself) {
    auto* light = Insert(new LightClass(6, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0));
    auto* mesh = Insert(new CountingMesh);
    // The first argument is the parent, so the light is the child here and the command has to go
    // from it to the mesh.
    ASSERT_EQ(LINK_AddPCLink(mesh, light, LINK_AREA_LIGHT, 0, LINK_CLASS_NORMAL), 1);
    light->m_flags.selected = 1;
    AnswerBoxes(0);
    ENTLIST_ChangeDirection();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, 4);
    EXPECT_EQ(mesh->flips, 0) << "answered no: nothing changes";
    EXPECT_TRUE(Near(light->Direction(), Pt3D(0, 0, -1)));
    AnswerBoxes(1);
    ENTLIST_ChangeDirection();
    EXPECT_EQ(mesh->flips, 1);
    EXPECT_TRUE(Near(light->Direction(), Pt3D(0, 0, -1))) << "the light itself stays";

    // The link stays in place, so the changed subtype alone accounts for the light turning from
    // (0, 0, -1) to (0, 0, 1).
    light->m_flags.SetSubType(2); // a spot light turns its own aim
    ENTLIST_ChangeDirection();
    EXPECT_TRUE(Near(light->Direction(), Pt3D(0, 0, 1)));
}

TEST_F(RebuildTest, SimplifyingAZeroLengthLineGivesAPointAndOneDegenerateCurve) {
    TestStrings strings({{4743, "Simplify"},
                         {4981, "Treated"},
                         {4982, "curves"},
                         {4983, "of them"},
                         {4984, "degenerate"}});
    AnswerBoxes(1);
    auto* line = Insert(new LineClass(Pt3D(5, 5, 0), Pt3D(5, 5, 0)));
    line->m_flags.selected = 1;
    ENTLIST__SimplifyEntity();
    // The replacement is appended, so it is the last entity. Had nothing been added, the cast of
    // the line would give null.
    auto* point = dynamic_cast<PointClass*>(thelist->GetLastData());
    ASSERT_NE(point, nullptr);
    ASSERT_GE(point->NumDefPts, 1);
    EXPECT_TRUE(Near(point->m_pts[0], Pt3D(5, 5, 0)));
    // Consumed means marked with membership 1, not deleted. The line keeps its data, and undo only
    // has to bring the mark back to 0.
    EXPECT_EQ(line->m_flags.membership, 1) << "the line is consumed";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Alert(0), " Treated 1 curves of them 1 degenerate.|Simplify");
    ASSERT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(line->m_flags.membership, 0);
    EXPECT_NE(point->m_flags.deleted, 0) << "undo takes the point away";
}

TEST_F(RebuildTest, ASimplerCurveTakesOverTheLinks) {
    // A B-spline whose control points lie on a line is that line.
    Pt3D straight[4] = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {10, 0, 0}};
    auto* spline = Insert(new BSplClass(straight, 4, 3));
    ASSERT_EQ(spline->Regen(), 1);
    // This child hangs on the spline, so replacing the curve has to move the link to the new
    // parent.
    TestEnt* child = Ent();
    ASSERT_EQ(LINK_AddPCLink(spline, child, LINK_POLYGON, 0, LINK_CLASS_NORMAL), 1);
    AnswerBoxes(1);
    spline->m_flags.selected = 1;
    ENTLIST__SimplifyEntity();
    auto* simpler = dynamic_cast<LineClass*>(thelist->GetLastData());
    ASSERT_NE(simpler, nullptr);
    // Both pointers are cast to the common base for the comparison, which rules out a curve
    // changed in place.
    ASSERT_NE(static_cast<EntData*>(simpler), static_cast<EntData*>(spline));
    EXPECT_TRUE(Near(simpler->m_pts[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(Near(simpler->m_pts[1], Pt3D(10, 0, 0)));
    for (int i = 0; i <= 10; ++i) {
        // The line follows the B-spline within the simplifier's tolerance.
        Pt3D p;
        spline->CalcOnePoint(1, i / 10.0, &p, nullptr);
        // The line runs along the X axis, so y and z are the deviation. Their absolute sum is
        // never less than the true distance, so the bound holds for that too.
        EXPECT_LE(std::fabs(p.y) + std::fabs(p.z), 0.001) << i;
    }
    EntData* parent = nullptr;
    EXPECT_EQ(LINK_GetPLink(child->m_links, LINK_POLYGON, 1, &parent), 1);
    EXPECT_EQ(parent, simpler);
    EXPECT_EQ(spline->m_flags.membership, 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(LINK_GetPLink(child->m_links, LINK_POLYGON, 1, &parent), 1);
    EXPECT_EQ(parent, spline) << "undo gives the links back";

    // Curves the simplifier cannot improve (a line, a wavy B-spline) stay as they are.
    spline->m_flags.selected = 0;
    auto* line = Insert(new LineClass(Pt3D(0, 5, 0), Pt3D(10, 5, 0)));
    Pt3D wavy[5] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}, {4, 0, 0}};
    auto* waves = Insert(new BSplClass(wavy, 5, 3));
    ASSERT_EQ(waves->Regen(), 1);
    line->m_flags.selected = waves->m_flags.selected = 1;
    // Compared with the count from before the call, because the first half of the test has already
    // used the undo list.
    const long before = undo->UndoCount();
    ENTLIST__SimplifyEntity();
    EXPECT_EQ(undo->UndoCount(), before) << "nothing recorded";
    // The wavy spline was inserted last; finding it there still means that no replacement was
    // appended.
    EXPECT_EQ(thelist->GetLastData(), waves);
    EXPECT_EQ(line->m_flags.membership, 0);
    EXPECT_EQ(waves->m_flags.membership, 0);
}

TEST_F(RebuildTest, ABoxSolidIsKeptAndItsFacesReported) {
    TestStrings strings({{4743, "Simplify"},
                         {4981, "Treated"},
                         {4983, "of them"},
                         {4985, "faces"},
                         {4986, "freeform,"},
                         {4987, "simplified"}});
    AnswerBoxes(1);
    // A box: six planes.
    auto* solid = Add<CopyingSolid>(ENT_SOLID, {Pt3D(0, 0, 0)});
    solid->m_flags.selected = 1;
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(1, 1, 1, box).ok());
    GEI_AssignBody(solid, box, 0);
    const long entities = Live();
    ENTLIST__SimplifyEntity();
    // Simplification works on a copy of the solid. Without a gain that copy has to go again, or
    // the count would be one higher.
    EXPECT_EQ(Live(), entities) << "the copy is deleted";
    EXPECT_EQ(solid->m_flags.deleted, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Alert(0), "Treated 6 faces. of them 0 freeform, 0 simplified.|Simplify");

    // The same box with spline faces: all six become planes again.
    BODY* splined = nullptr;
    ASSERT_TRUE(api_convert_to_spline(box, splined).ok());
    GEI_AssignBody(solid, splined, 0);
    ENTLIST__SimplifyEntity();
    EXPECT_NE(thelist->GetLastData(), solid) << "the simpler copy joins the drawing";
    // One entity joins and one becomes pending, so the live count stays equal.
    EXPECT_EQ(Live(), entities) << "in the original's place";
    EXPECT_EQ(solid->m_flags.deleted, 2) << "the original is delete-pending";
    EXPECT_EQ(Alert(boxes_.size() - 1),
              "Treated 6 faces. of them 6 freeform, 6 simplified.|Simplify");
}

TEST_F(RebuildTest, GroupOfInsertedEntities) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(10, 0, 0)});
    TestEnt* b = Ent({Pt3D(0, 5, 0), Pt3D(10, 5, 0)});
    a->m_flags.pen.SetRGB(RGB8(255, 0, 0));
    b->m_flags.pen.SetRGB(RGB8(255, 0, 0));
    b->m_transparent = 30;
    a->m_flags.selected = 1;
    // The buffer below holds 128 characters, so the cut from 100 to 79 comes from the group's name
    // and not from the buffer.
    const std::string name(100, 'n');
    // The caller opens and closes the undo command; the grouping records into it, which makes one
    // undo step of the whole.
    ASSERT_TRUE(undo->InitList("Insert", 1)); // the file reader's command
    ENTLIST_CreateVQSymbol({a, b}, name);
    undo->CloseList();
    auto* group = dynamic_cast<GroupClass*>(thelist->GetLastData());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_flags.subtype, 1);
    char buffer[128];
    EXPECT_EQ(std::string(group->GetName(buffer, sizeof buffer)), name.substr(0, 79));
    EXPECT_EQ(group->m_flags.pen.GetRGB(), RGB8(255, 0, 0)) << "all members had that colour";
    EXPECT_EQ(group->m_transparent, 30);
    for (TestEnt* e : {a, b}) {
        // Members of a group get membership 2, unlike the 1 of a consumed curve.
        EXPECT_EQ(e->m_flags.membership, 2);
        EXPECT_EQ(e->m_flags.groupKind, 1);
        EXPECT_EQ(e->m_flags.selected, 0);
        EXPECT_NE(LINK_GetLinkFromParent(e, group, LINK_GROUP), nullptr);
    }
    ASSERT_NE(group->m_extents, nullptr);
    // The group's box spans both members: a lies at y 0 and b at y 5, both reaching x 10.
    EXPECT_TRUE(Near(group->m_extents->modelMax, Pt3D(10, 5, 0)));
    ASSERT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_NE(group->m_flags.deleted, 0);
    EXPECT_EQ(a->m_flags.membership, 0) << "the members stand on their own again";

    // The only candidate is now pending deletion, so no usable member is left.
    a->m_flags.deleted = 2;
    const long entities = Live();
    ENTLIST_CreateVQSymbol({a}, "empty");
    EXPECT_EQ(Live(), entities) << "no member: nothing inserted";
}

} // namespace
