// The entity menu of a right click in the running application: a block's menu copies its
// history and makes an instance of it, whose menu selects the solid it was made from or puts a
// solid of its own in its place; a plane's menu switches its section on and off, a group's menu
// makes the solids inside it transparent.
#include "app/tests/running_app.h"

#include "app/tests/menu_labels.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/smartpop_select.h"
#include "model/annotations/group.h"
#include "model/curves/line.h"
#include "model/entities/featutils.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/primitives.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using menutest::gLabels;
using menutest::gPick;
using menutest::PickByLabel;

// Matches the whole label, not a part of it, against whatever gLabels holds at the moment of the
// call. The tests ask right after choosing an item, before another menu can replace the labels.
bool Offered(unsigned id) {
    return std::find(gLabels.begin(), gLabels.end(), SS_Text(id)) != gLabels.end();
}

// The menu of one object with the item of that string chosen.
void Choose(EntData* e, unsigned id) {
    // The observer stays set for this one popup and is cleared afterwards, so no later menu is
    // answered with a stale pick. gPick has to be filled before the popup call, because
    // PickByLabel reads it to find its item.
    SMARTPOP_menuObserver = &PickByLabel;
    gPick = SS_Text(id);
    std::vector<EntData*> targets{e};
    HandleEntSelectedPopup(targets, nullptr, nullptr, 100, 100);
    SMARTPOP_menuObserver = nullptr;
}

// Walks the drawing's list afresh at each call, so a result taken before a command or an undo is
// out of date after it. Any nonzero deleted value drops an object, the pending value 2 as well as
// 1, and so does a nonzero membership, which marks a solid held inside another object. Instances
// are of type ENT_SOLID too and are counted.
std::vector<EntData*> LiveSolids() {
    std::vector<EntData*> out;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data();
            e && !e->m_flags.deleted && e->m_flags.membership == 0 && e->m_flags.type == ENT_SOLID)
            out.push_back(e);
    return out;
}

class EntityMenuApp : public RunningApp {};

TEST_F(EntityMenuApp, ABlockCopiesItsHistoryAndAnInstanceSelectsItsSource) {
    // A failed ASSERT returns from this lambda only: the rest of the step is skipped, yet the
    // Run() below it is still reached.
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(block));
        block->SetPartName("Bracket");
        // The name is written into a local buffer, so it is turned into a std::string before the
        // buffer goes out of scope.
        auto partName = [](EntData* e) {
            char name[256] = {};
            return std::string(e->GetPartName(name, sizeof name));
        };

        Choose(block, kStr4616_CopyWithHistory);
        EXPECT_TRUE(Offered(kStr4615_MakeInstance));
        EXPECT_FALSE(Offered(kStr4614_SelectParent)) << "a block is no instance";
        const std::vector<EntData*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u) << "the block and its copy";
        // The copy is found by elimination, which works only because the size was just asserted to
        // be 2.
        EntData* copy = solids[0] == block ? solids[1] : solids[0];
        EXPECT_EQ(copy->m_flags.type, ENT_SOLID);
        EXPECT_EQ(copy->m_flags.selected, 1) << "the copy is selected alone";
        EXPECT_EQ(block->m_flags.selected, 0);
        // The copy's flag is read through the old pointer after the undo, so this relies on undo
        // marking the object deleted while keeping it in memory.
        UNDO_UndoCmd(0);
        EXPECT_NE(copy->m_flags.deleted, 0) << "one undo takes the copy away";

        // A copy without history is a part of its own under the block's name.
        Choose(block, kStr5273_CopyWithoutHistory);
        // Two again and not three, since the first copy was undone and LiveSolids skips it.
        std::vector<EntData*> plain = LiveSolids();
        ASSERT_EQ(plain.size(), 2u);
        EntData* alone = plain[0] == block ? plain[1] : plain[0];
        EXPECT_EQ(partName(alone), "Bracket");
        UNDO_UndoCmd(0);

        Choose(block, kStr4615_MakeInstance);
        std::vector<EntData*> now = LiveSolids();
        // Found by subtype and not by elimination, so a plain copy made by mistake would leave
        // this null and fail the assertion.
        EntData* inst = nullptr;
        for (EntData* e : now)
            if (e->m_flags.subtype == kSolidInstance) inst = e;
        ASSERT_NE(inst, nullptr) << "Make Instance made one";
        EXPECT_EQ(partName(inst), "Bracket");
        // Empties the selection first, so the two selected marks checked below cannot be left over
        // from Make Instance.
        SMARTPOP_Select::Clear(0);
        Choose(inst, kStr4614_SelectParent);
        EXPECT_FALSE(Offered(kStr4615_MakeInstance)) << "an instance makes none of itself";
        EXPECT_EQ(inst->m_flags.selected, 1);
        EXPECT_EQ(block->m_flags.selected, 1) << "its source joins the selection";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The check mark of the item labelled `label` in the menu last shown, -1 when absent.
short gChecked = -1;
// Set together with gPick, so the item whose mark is read is also the item that gets chosen.
std::string gCheckLabel;
// Reads the mark before handing over to PickByLabel, so gChecked tells the state before the chosen
// command has run. The reset to -1 keeps the result of an earlier menu from passing for this one.
bool PickAndReadCheck(kvoPopupMenu& menu, unsigned* menuId, int* item) {
    gChecked = -1;
    kvoMenu* m = menu.Menu();
    // Positions count from 1 up to and including Records(). An entry that opens a submenu is
    // turned into a null item and skipped, as is an item without a label, so only the top level of
    // the menu is searched.
    for (long p = 1; p <= m->Records(); ++p)
        if (kvoMenuItem* it = m->SubmenuAt(static_cast<int>(p)) ? nullptr : m->ItemAt(int(p));
            it && it->Label() && gCheckLabel == it->Label())
            gChecked = it->IsChecked();
    return PickByLabel(menu, menuId, item);
}

// Does the same as Choose but with the observer that also notes the check mark; gChecked is valid
// for this menu once the call returns.
void ChooseReadingCheck(EntData* e, unsigned id) {
    SMARTPOP_menuObserver = &PickAndReadCheck;
    gPick = gCheckLabel = SS_Text(id);
    std::vector<EntData*> targets{e};
    HandleEntSelectedPopup(targets, nullptr, nullptr, 100, 100);
    SMARTPOP_menuObserver = nullptr;
}

TEST_F(EntityMenuApp, AnInstanceIsReplacedByASolidOfItsOwnInOneUndoableCommand) {
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(block));
        block->SetPartName("Bracket");
        Choose(block, kStr4615_MakeInstance);
        EntData* inst = nullptr;
        for (EntData* e : LiveSolids())
            if (e->m_flags.subtype == kSolidInstance) inst = e;
        ASSERT_NE(inst, nullptr);

        Choose(inst, kStr2945_ReplaceByCopy);
        EXPECT_TRUE(Offered(kStr4614_SelectParent));
        EXPECT_FALSE(Offered(kStr4616_CopyWithHistory)) << "an instance is replaced, not copied";
        // The value 2 is nonzero, so LiveSolids leaves the instance out and the count below is 2,
        // not 3.
        EXPECT_EQ(inst->m_flags.deleted, 2) << "the instance goes, delete pending";
        std::vector<EntData*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u) << "the block and the instance's replacement";
        EntData* copy = solids[0] == block ? solids[1] : solids[0];
        EXPECT_NE(copy->m_flags.subtype, kSolidInstance) << "a solid of its own";
        char name[256] = {};
        EXPECT_STREQ(copy->GetPartName(name, sizeof name), "Bracket");
        EXPECT_EQ(copy->m_flags.selected, 1) << "the replacement is selected";
        // Comparing the whole list shows that the replacement is selected alone; its own flag
        // would not tell whether something else is selected too.
        EXPECT_EQ(SMARTPOP_Select::Current(), std::vector<EntData*>{copy});
        Pt3D lo, hi;
        // Compares the size only: a block of side 2 spans 2 along x wherever it stands. The place
        // is checked by the test of the moved instance.
        copy->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 2, 1e-6) << "the same block";

        // A single undo has to reverse both the removal and the insertion; two separate commands
        // would leave one of the next two checks failing.
        UNDO_UndoCmd(0);
        EXPECT_EQ(inst->m_flags.deleted, 0) << "one undo brings the instance back";
        EXPECT_NE(copy->m_flags.deleted, 0) << "and takes its replacement away";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EntityMenuApp, APlanesSectionSwitchIsCheckedUndoneAndRepaintsOnlyAShownSection) {
    Step([&] {
        auto* plane = new SurfClass;
        plane->m_flags.SetSubType(SurfClass::kPlane);
        // The axes form a right-handed frame, x cross y giving the normal z, and the base vectors
        // match the current ones.
        plane->normal = plane->baseNormal = Pt3D(0, 0, 1);
        plane->axis1 = plane->baseAxis1 = Pt3D(1, 0, 0);
        plane->axis2 = plane->baseAxis2 = Pt3D(0, 1, 0);
        // A value other than -1, so that the reset to -1 checked in the loop can be seen.
        plane->clipIndex = 3;
        ASSERT_TRUE(thelist->Insert(plane));
        ASSERT_NE(curDrawView, nullptr);
        ASSERT_EQ(plane->sizeMode, 0);

        struct Case {
            bool shown;    // the shaded display shows sections
            short checked; // the item's check mark before the choice
            unsigned char clipOn;
            long repaints;
        };
        // The rows build on each other and cannot be reordered: the mark each one expects is the
        // state the row before left. The section goes off to on with no repaint, on to off with
        // one, then off to on with one.
        const Case cases[] = {{false, 0, 1, 0}, {true, 1, 0, 1}, {true, 0, 1, 1}};
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << "shown " << c.shown << " checked " << c.checked);
            RenderOptions.useClipPlanes = c.shown;
            // Put back in each round, because turning the section on may have changed it in the
            // round before.
            plane->clipIndex = 3;
            // Repaints are counted as a difference, since the view may have been painted before
            // this choice.
            const long before = curDrawView->RepaintCount();
            ChooseReadingCheck(plane, kStr4925_Section);
            EXPECT_EQ(gChecked, c.checked);
            EXPECT_EQ(plane->clipOn, c.clipOn);
            EXPECT_EQ(curDrawView->RepaintCount() - before, c.repaints);
            // Turned on, the plane waits for the next shaded repaint to give it a clip slot.
            if (c.clipOn && !c.shown) {
                // Reached by the first row only. In the third row sections are shown, so a repaint
                // is asked for and the slot is not checked.
                EXPECT_EQ(plane->clipIndex, -1);
            }
        }
        EXPECT_EQ(plane->m_flags.displayBits & 1u, 1u) << "a section plane shows its points";
        EXPECT_EQ(plane->sizeMode, 1) << "an unsized plane sizes itself";

        // The three choices left the section on, off, on. The first undo takes back the third
        // choice and gives 0, the second takes back the second and gives 1, and the redo repeats
        // the second and gives 0.
        UNDO_UndoCmd(0);
        EXPECT_EQ(plane->clipOn, 0) << "undo turns the section off again";
        UNDO_UndoCmd(0);
        EXPECT_EQ(plane->clipOn, 1) << "and the one before on again";
        UNDO_RedoCmd(0);
        EXPECT_EQ(plane->clipOn, 0) << "redo turns it off once more";
        // RenderOptions is global and outlives this test, so the switch is turned off again.
        RenderOptions.useClipPlanes = false;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EntityMenuApp, AGroupHoldingASolidInANestedGroupTurnsTransparentAsOne) {
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(block));
        auto* inner = new GroupClass;
        inner->m_flags.SetSubType(kGroupInUse);
        ASSERT_TRUE(thelist->Insert(inner));
        GROUP_AddMember(inner, block);
        auto* outer = new GroupClass;
        outer->m_flags.SetSubType(kGroupInUse);
        ASSERT_TRUE(thelist->Insert(outer));
        // The outer group gets the inner group as its only direct member, so the block can be
        // reached only by going down two levels.
        GROUP_AddMember(outer, inner);
        ChooseReadingCheck(outer, kStr4726_Transparent);
        // Zero means that the item was found without a mark; a missing item would give -1.
        EXPECT_EQ(gChecked, 0) << "the item is offered, unchecked";
        EXPECT_EQ(outer->m_transparent, 1);
        EXPECT_EQ(block->m_transparent, 1) << "the solid in the nested group takes it";
        // One undo must clear the flag on the group and on the solid it was passed down to.
        UNDO_UndoCmd(0);
        EXPECT_EQ(block->m_transparent, 0);
        EXPECT_EQ(outer->m_transparent, 0);

        // A group of curves only has nothing to make transparent.
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        ASSERT_TRUE(thelist->Insert(line));
        auto* curves = new GroupClass;
        curves->m_flags.SetSubType(kGroupInUse);
        ASSERT_TRUE(thelist->Insert(curves));
        GROUP_AddMember(curves, line);
        ChooseReadingCheck(curves, kStr4726_Transparent);
        // The item is absent from this menu, so the -1 set at the start of the search remains.
        EXPECT_EQ(gChecked, -1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Hide everything else hides the other objects of the sheet, and nothing that a drawing view
// holds: those belong to the view, which is not being edited.
TEST_F(EntityMenuApp, HideEverythingElseLeavesWhatADrawingViewHolds) {
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(block));
        auto* other = new LineClass(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
        ASSERT_TRUE(thelist->Insert(other));
        auto* inView = new LineClass(Pt3D(5, 2, 0), Pt3D(6, 2, 0));
        ASSERT_TRUE(thelist->Insert(inView));
        // The two lines are alike but for their height and this field, so the different outcome
        // below comes from the owner view. The test creates no view object; the nonzero id alone
        // marks the line as held by one.
        inView->m_flags.ownerViewId = 4242;
        Choose(block, kStr526_ShowOnly);
        EXPECT_EQ(block->m_flags.shown, 1);
        EXPECT_EQ(other->m_flags.shown, 0) << "the sheet's other object is hidden";
        EXPECT_EQ(inView->m_flags.shown, 1) << "a drawing view's object is not the sheet's";
        UNDO_UndoCmd(0);
        EXPECT_EQ(other->m_flags.shown, 1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// An instance moved away from its source is replaced where it stands, not on its source.
TEST_F(EntityMenuApp, AMovedInstanceIsReplacedWhereItStands) {
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(block));
        Choose(block, kStr4615_MakeInstance);
        EntData* inst = nullptr;
        for (EntData* e : LiveSolids())
            if (e->m_flags.subtype == kSolidInstance) inst = e;
        ASSERT_NE(inst, nullptr);
        Matrix4 away;
        away.translate(10, 0, 0);
        ASSERT_TRUE(INST_ModifyInstance(inst, &away));
        // Rebuilds the instance with its new matrix before the menu is used on it.
        inst->Regen();
        Choose(inst, kStr2945_ReplaceByCopy);
        const std::vector<EntData*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u);
        EntData* copy = solids[0] == block ? solids[1] : solids[0];
        // The point 10.5 along x lies inside a block about x = 10, 9.5 away from one about 0.
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(copy, Pt3D(10.5, 0, 0), &closest, &u, &v, &face));
        // A point inside the solid is its own closest point, so the 10.5 comes back unchanged from
        // a copy spanning 9 to 11.
        EXPECT_NEAR(closest.x, 10.5, 1e-6) << "the copy stands where the instance stood";
        ASSERT_TRUE(GEI_FindClosestPoint(block, Pt3D(10.5, 0, 0), &closest, &u, &v, &face));
        // The source spans -1 to 1, so its nearest point to x = 10.5 is on the face at x = 1.
        EXPECT_NEAR(closest.x, 1, 1e-6) << "its source stays where it was";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// An instance recorded as a plain move, turn, scale or mirror (as older drawings keep those of
// the move tools, their source held hidden inside) is replaced by a copy of itself over a copy of
// its source's history: the copy stands where the instance stood, its history stays hidden, and
// nothing of the original history is touched.
TEST_F(EntityMenuApp, AnInstanceOfAPlainTransformIsReplacedOverACopyOfItsHistory) {
    struct Case {
        const char* name;
        short type;
        Matrix4 matrix;
    };
    // Takes the matrix by value, so the type is set on a copy and the result can be used in the
    // table's initializer.
    auto typed = [](Matrix4 m, short type) {
        m.Type(type);
        return m;
    };
    // The last row uses the same matrix as the turn and differs in its recorded type alone, so it
    // checks that the type is kept and not worked out anew from the numbers.
    const Case cases[] = {
        {"move", MAT_TYPE_TRANSLATE, typed(Matrix4().translate(10, 0, 0), MAT_TYPE_TRANSLATE)},
        {"turn", MAT_TYPE_ROTATE, Matrix4(3, 90)},
        {"scale", MAT_TYPE_SCALE, typed(Matrix4().scale(2), MAT_TYPE_SCALE)},
        {"mirror", MAT_TYPE_MIRROR, Matrix4(Pt3D(1, 0, 0), Pt3D(-1, 0, 0))},
        {"turn about three axes", MAT_TYPE_ROTATE3, typed(Matrix4(3, 90), MAT_TYPE_ROTATE3)},
    };
    Step([&] {
        // The cases share one drawing. Each round ends by marking every object deleted, without
        // which the solids of the round before could upset the count of one below.
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
            ASSERT_EQ(block->Regen(), 1);
            ASSERT_TRUE(thelist->Insert(block));
            block->SetPartName("Bracket");
            EntData* inst = nullptr;
            ASSERT_TRUE(INST_MakePCInstance(block, &inst, c.matrix));
            // The instance has to be in the list for LiveSolids to see it, and the lookup keeps it
            // from being inserted twice.
            if (!thelist->Find(inst)) thelist->Insert(inst);
            // Gives the instance the block's part data, its name included; the replacement is
            // later expected to carry that name.
            SOLIDU_CopyPartData(block, inst, kvoBitField{15});
            // From here on LiveSolids skips the block, which is why this test expects one solid
            // where the others expect two.
            block->m_flags.membership = 1; // held inside the instance
            ASSERT_TRUE(inst->Regen());
            // Makes sure that the instance still records the transform of this case after the
            // rebuild; otherwise the round would test another kind.
            ASSERT_EQ(INST_GetInstanceMatType(inst), c.type);
            Pt3D instLo, instHi;
            // Measured before the replacement, as the reference for the copy's place. The moved
            // block, for one, spans 9 to 11 along x.
            inst->GetExtents(0, &instLo, &instHi);

            Choose(inst, kStr2945_ReplaceByCopy);
            EXPECT_EQ(inst->m_flags.deleted, 2) << "the instance goes, delete pending";
            const std::vector<EntData*> solids = LiveSolids();
            ASSERT_EQ(solids.size(), 1u) << "the replacement alone shows";
            EntData* copy = solids[0];
            EXPECT_EQ(SMARTPOP_Select::Current(), std::vector<EntData*>{copy});
            EXPECT_EQ(copy->m_flags.subtype, kSolidInstance) << "a copy of the instance";
            // Follows the copy back to the solid it is built on, which tells a copied history from
            // one still shared with the original instance.
            SolidClass* parent = FEATU_GetInstanceParent(copy, nullptr);
            ASSERT_NE(parent, nullptr);
            EXPECT_NE(parent, block) << "over a history of its own";
            EXPECT_EQ(parent->m_flags.membership, 1) << "which stays hidden inside it";
            EXPECT_EQ(INST_GetInstanceMatType(copy), c.type);
            char name[256] = {};
            EXPECT_STREQ(copy->GetPartName(name, sizeof name), "Bracket");
            Pt3D lo, hi;
            copy->GetExtents(0, &lo, &hi);
            // Both terms are lengths and cannot cancel out, so the sum is near zero only if both
            // corners of the box agree.
            EXPECT_NEAR((lo - instLo).length() + (hi - instHi).length(), 0, 1e-6)
                << "where the instance stood";
            EXPECT_EQ(block->m_flags.membership, 1);
            EXPECT_EQ(block->m_flags.deleted, 0) << "the source's history is untouched";

            UNDO_UndoCmd(0);
            EXPECT_EQ(inst->m_flags.deleted, 0) << "one undo brings the instance back";
            EXPECT_NE(copy->m_flags.deleted, 0);
            EXPECT_NE(parent->m_flags.deleted, 0) << "and takes the copied history away";
            // The next case starts from an empty drawing.
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                el->Data()->m_flags.deleted = 1;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
