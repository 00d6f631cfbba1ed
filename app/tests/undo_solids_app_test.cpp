// Undo and redo of what solids carry in the running application: a decal dropped from the
// render library takes the history it made along, a group's corners do not depend on what its
// solids' display holds, a decal regenerated in place keeps its very points, and a union undone
// and redone saves as it did, with no decal left to regenerate.
#include "app/tests/decal_spot.h"
#include "app/tests/renlib_palette.h"
#include "app/tests/saved_drawing.h"
#include "app/tests/solidtools_app.h"

#include "model/annotations/group.h"
#include "model/modeler/gei_picking.h"
#include "model/solids/solidhist.h"
#include "model/solids/sphere.h"
#include "tools/solids/solidbooluio.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// To the bit.
bool Same(const Pt3D& a, const Pt3D& b) {
    // The coordinates are compared with no tolerance, so a drift in the last digit fails the check
    // instead of being rounded away.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class UndoSolidsApp : public SolidToolsApp {
protected:
    void SetUp() override {
        SolidToolsApp::SetUp();
        // The library's items are written to disk here, before a test opens the palette and picks
        // among them.
        renlib::WriteItems(root);
    }
    // The live entities, hidden ones included.
    static std::vector<EntData*> Live() {
        // An entity can stay in thelist while flagged deleted, as after an undo, so the list's own
        // length would not do for the counts the tests check.
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) out.push_back(el->Data());
        return out;
    }
    // The live entities still waiting to be regenerated. The union test wants none before the
    // union, so that one found afterwards comes from the union.
    static std::vector<EntData*> Due() {
        std::vector<EntData*> out;
        for (EntData* e : Live())
            if (e->m_flags.regenDue) out.push_back(e);
        return out;
    }
    // The entity made as a command of its own, as the tools make theirs.
    static EntData* Made(EntData* e) {
        // InitList and CloseList bracket one command, and UNDO_REMOVE records that undoing it
        // takes the entity out again. A single UNDO_UndoCmd therefore takes back just this entity.
        undo->InitList("New", 1);
        thelist->Insert(e);
        e->Regen();
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        e->DrawAllWindows(kDrawNormal);
        return e;
    }
};

// The steps are queued here and run inside Run(). They capture the locals by reference, so block,
// before and dropped are declared outside them and outlive each step.
TEST_F(UndoSolidsApp, ADecalDroppedOnABlockWithoutAHistoryTakesTheHistoryItMadeAlongWhenUndone) {
    SolidClass* block = nullptr;
    std::string before, dropped;
    Step([&] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ASSERT_EQ(SOLIDU_GetHistoryContainer(block, 0), nullptr) << "no history yet";
        // The baseline is saved before the palette opens and the drop is made. The file saved
        // after the undo has to match it.
        before = SavedDrawing(root + "docs/before").Text();
        renlib::Open(script);
    });
    Step([&] {
        ASSERT_NE(renlib::Palette(), nullptr);
        renlib::Palette()->Move(kvoPoint(560, 600), 0);
        renlib::PickType("Decals");
        short x = 0, y = 0;
        // ModToWin gives a pixel of the drawing view, while the drag also starts in the palette's
        // window, so the pixel is turned into a global one before DragTo takes it.
        curview->ModToWin(Pt3D(0.5, 0.5, 2), &x, &y);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        renlib::DragTo(script, "Stop", x, y);
    });
    // The drag is only posted as events by the step before. The checks need a step of their own,
    // which runs once those events have been handled.
    Step([&] {
        SolidClass* container = SOLIDU_GetHistoryContainer(block, 0);
        ASSERT_NE(container, nullptr) << "the drop made the block's history";
        ASSERT_EQ(Live().size(), 3u) << "the block, its history and the decal";
        dropped = SavedDrawing(root + "docs/dropped").Text();
        // One undo has to bring the count from 3 to 1, which works only if the decal and the
        // history container were recorded in the same command.
        UNDO_UndoCmd(0);
        EXPECT_EQ(Live().size(), 1u) << "neither the decal nor the history it made stays";
        EXPECT_TRUE(SameDrawing(SavedDrawing(root + "docs/undone").Text(), before));
        UNDO_RedoCmd(0);
        EXPECT_EQ(Live().size(), 3u);
        EXPECT_TRUE(SameDrawing(SavedDrawing(root + "docs/redone").Text(), dropped));
        // The changed mark is cleared last, so that unsaved changes do not hold up quitting at the
        // end of the run.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(UndoSolidsApp, AGroupsCornersAreItsSolidsBodyBoxWhateverTheirDisplayHolds) {
    Step([&] {
        // A sphere, because facets only approximate a curved surface: a box taken from them can
        // differ from the body's, where a block's would not show it.
        auto* sphere = static_cast<SolidClass*>(Made(new SphereClass(Pt3D(1, 2, 3), 1.5)));
        kvoList members;
        members.Add(sphere);
        undo->InitList("Group", 1);
        GroupClass* group = GROUP_CreateFromList(&members);
        ASSERT_NE(group, nullptr);
        thelist->Insert(group);
        group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        // The box starts inside out, so whatever extents are merged into it replace both corners.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        // The expected box is read once from the body, before the facets are made or freed, and
        // serves all three rounds.
        GEI_GetExtents(sphere, 2, &lo, &hi);
        // The second round without facets shows that having held them once leaves nothing behind
        // in the group's corners.
        for (bool facets : {false, true, false}) {
            SCOPED_TRACE(facets ? "with facets" : "without facets");
            if (facets)
                sphere->CalcFacets();
            else
                sphere->FreeFacets();
            group->CalcExtents(17);
            // Guards the reads below: corners 0 and 6 are the lowest and the highest of the eight.
            ASSERT_EQ(group->NumDefPts, 8);
            EXPECT_TRUE(group->m_pts[0] == lo);
            EXPECT_TRUE(group->m_pts[6] == hi);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Each case makes its own tilted block with a decal, then transforms and undoes it twelve times,
// comparing the decal's points and the saved file with those taken before the first round.
TEST_F(UndoSolidsApp, ADecalOnABlockTransformedAndUndoneGetsBackItsVeryPoints) {
    // The transforms of the selection, the i-th of each kind a little different from the last.
    struct Case {
        const char* name;
        // Takes the number of the round and returns the transform's result, which has to be 1.
        std::function<short(int)> transform;
    };
    const std::vector<Case> cases = {
        {"turned",
         [](int i) {
             // Over the rounds 0 to 11 the angle goes from 29 to 106 and the axis's y from 0.3 to
             // 1.4, so no two turns are alike.
             return XFORM_ApplyRotate(Pt3D(1, -2, 0), Pt3D(0.2, 0.3 + 0.1 * i, 1), 29 + 7 * i, 0);
         }},
        {"mirrored",
         [](int i) { return XFORM_ApplyMirror(Pt3D(7, 1, 0), Pt3D(0.6, 0.3, 0.2 + 0.1 * i), 0); }},
        {"moved",
         [](int i) {
             const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(0.3 * i, -1.7, 0.9)};
             return DoTranslate(0, pts, "Move");
         }},
    };
    Step([&] {
        FreeSnapping();
        SavedDrawing file(root + "docs/decal");
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            SolidClass* block =
                static_cast<SolidClass*>(Made(new BlockClass(Pt3D(0, 0, 0), 4, 4, 2)));
            // The block is captured by reference because it is assigned again after the tilt; a
            // copy would go on selecting the block from before it. The transforms work from the
            // list that Update_gXFormQList fills, so it follows each selection.
            auto select = [&block] {
                gSelect->DeSelect(0);
                gSelect->SelectOne(block, 1, 1, 0);
                Update_gXFormQList();
            };
            // Tilted first, so that the face's normal has no exact coordinates; the turned
            // block stands for it from then on.
            select();
            ASSERT_EQ(XFORM_ApplyRotate(Pt3D(0, 0, 0), Pt3D(0.3, 0.7, 0.2), 37, 0), 1);
            // Live() returns hidden entities too, so CheckFlags is what leaves out a source the
            // turn has consumed.
            for (EntData* e : Live())
                if (e->CheckFlags() && e->m_flags.type == ENT_SOLID)
                    block = static_cast<SolidClass*>(e);
            FaceSpot spot;
            ASSERT_TRUE(SpotAlong(block, Pt3D(0.2, 0.1, 10), Pt3D(0, 0, -1), spot));
            undo->InitList("Decal", 1);
            kvoRenderDecal* decal = DecalAt(block, spot, 1, 1);
            ASSERT_NE(decal, nullptr);
            ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 1.2345678901), 1);
            // Regenerated once more without a given place, so that the points kept below already
            // come from the face. Otherwise the first regeneration in place could differ from them
            // by rounding alone.
            ASSERT_EQ(decal->Regen(), 1) << "placed from its face";
            decal->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            // Copies, since the transforms change the decal's own points. The decal pointer itself
            // is used through all rounds, so undo has to restore this same object.
            const Pt3D at = decal->m_pts[0], centre = decal->m_pts[1];
            gSelect->DeSelect(0);
            const std::string before = file.Text();
            // The reference points and file are not taken anew between rounds, so a tiny error
            // left by each undo adds up over twelve rounds instead of being forgiven.
            for (int i = 0; i < 12; ++i) {
                SCOPED_TRACE(i);
                select();
                ASSERT_EQ(c.transform(i), 1);
                gSelect->DeSelect(0);
                UNDO_UndoCmd(0);
                EXPECT_TRUE(Same(decal->m_pts[0], at)) << "on the same spot";
                EXPECT_TRUE(Same(decal->m_pts[1], centre)) << "the wrap centre walked away";
                EXPECT_TRUE(SameDrawing(file.Text(), before));
                // Drops the undone transform, so that each round starts from the same stacks.
                undo->ClearRedo();
            }
            // Takes back the decal, the tilt and the block, so the next case starts from an empty
            // drawing and its search for the shown solid finds only its own block.
            while (!undo->UndoStackIsEmpty())
                UNDO_UndoCmd(0);
            undo->ClearRedo();
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(UndoSolidsApp, AUnionUndoneAndRedoneSavesAsItDidWithNoDecalLeftToRegenerate) {
    struct Case {
        const char* name;
        int decalOn;          // the operand carrying a decal: -1 none
        bool copiedBefore;    // the first copied by the transform tools before the union
        // The default lets the rows below with three values stand for an ungrouped first operand.
        bool grouped = false; // the first united as a group of it
    };
    const std::vector<Case> cases = {
        {"two blocks", -1, false},
        {"a decal on the first", 0, false},
        {"a decal on the second", 1, false},
        {"the first copied before", -1, true},
        {"the first copied before, a decal on the second", 1, true},
        {"the first copied before, a decal on the first", 0, true},
        {"a group of the first", -1, false, true},
        {"a group of the first, a decal on the second", 1, false, true},
        {"a group of the first, a decal on it", 0, false, true},
        {"a group of the first copied before, a decal on the second", 1, true, true},
    };
    Step([&] {
        FreeSnapping();
        SavedDrawing file(root + "docs/union");
        // Saved before the first case; since each case ends by undoing everything, this one text
        // serves them all.
        const std::string empty = file.Text();
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            // The blocks are centred in x and y on their points, so they overlap for x from 1 to 2
            // and y from -1 to 2, and the union has a common part to merge.
            SolidClass* ops[2] = {
                static_cast<SolidClass*>(Made(new BlockClass(Pt3D(0, 0, 0), 4, 4, 2))),
                static_cast<SolidClass*>(Made(new BlockClass(Pt3D(3, 1, 0), 4, 4, 3)))};
            if (c.copiedBefore) {
                gSelect->DeSelect(0);
                gSelect->SelectOne(ops[0], 1, 1, 0);
                Update_gXFormQList();
                // Moved 9 along y, the copy spans y from 7 to 11, clear of the second block, which
                // ends at 3.
                const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(0, 9, 0)};
                ASSERT_EQ(DoTranslate(1, pts, "Copy"), 1);
                gSelect->DeSelect(0);
            }
            if (c.decalOn >= 0) {
                SolidClass* on = ops[c.decalOn];
                FaceSpot spot;
                // The spot lies on one block only: x = -1 is left of the second, which starts at
                // 1, and x = 4 is right of the first, which ends at 2.
                ASSERT_TRUE(SpotBelow(on, c.decalOn ? 4.0 : -1.0, 0.5, spot));
                undo->InitList("Decal", 1);
                kvoRenderDecal* decal = DecalAt(on, spot, 1, 1);
                ASSERT_NE(decal, nullptr);
                ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 1), 1);
                decal->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                undo->CloseList();
            }
            // The operand as the union gets it: the solid, or the group made of it below. The link
            // checks look at this one, so for a group they look at the group and not at its
            // member.
            EntData* first = ops[0];
            if (c.grouped) {
                kvoList members;
                members.Add(ops[0]);
                undo->InitList("Group", 1);
                first = GROUP_CreateFromList(&members);
                ASSERT_NE(first, nullptr);
                thelist->Insert(first);
                first->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                undo->CloseList();
            }
            ASSERT_TRUE(Due().empty());
            ASSERT_TRUE(SOLIDU_Unite({first, ops[1]}));
            EXPECT_TRUE(Due().empty()) << "the union left something to regenerate";
            // The loop keeps the last match. With a copy made before, that copy is a shown solid
            // too, so this relies on the newer result coming later in the list.
            EntData* result = nullptr;
            for (EntData* e : Live())
                if (e->CheckFlags() && e->m_flags.type == ENT_SOLID) result = e;
            ASSERT_NE(result, nullptr);
            const std::string united = file.Text();
            // The result is looked up by its pointer after this undo and again after the redo, so
            // the redo stack must not be cleared in between and redo has to bring back the same
            // object.
            UNDO_UndoCmd(0);
            // Undone, the operands' lists are as they were: a record of the result left in
            // them would come back in the wrong place when an older command is redone.
            for (EntData* op : {first, static_cast<EntData*>(ops[1])})
                EXPECT_EQ(LINK_GetLinkFromObjects(op, result), nullptr)
                    << "an operand still lists the result";
            UNDO_RedoCmd(0);
            for (EntData* op : {first, static_cast<EntData*>(ops[1])})
                EXPECT_NE(LINK_GetLinkFromParent(op, result, LINK_SOLID_UNION), nullptr)
                    << "the operand lists the result again";
            EXPECT_TRUE(SameDrawing(file.Text(), united)) << "undone and redone";
            // In the longest case this goes back over six commands: two blocks, the copy, the
            // decal, the group and the union.
            while (!undo->UndoStackIsEmpty())
                UNDO_UndoCmd(0);
            EXPECT_TRUE(SameDrawing(file.Text(), empty)) << "undone completely";
            // Redo runs from the oldest command on, so the links of the copy, decal and group are
            // made again before the union's, and the file shows whether their order held.
            while (!undo->RedoStackIsEmpty())
                UNDO_RedoCmd(0);
            EXPECT_TRUE(SameDrawing(file.Text(), united)) << "redone completely";
            // Leaves the drawing and both stacks empty for the next case, whose complete undo is
            // compared with the empty drawing.
            while (!undo->UndoStackIsEmpty())
                UNDO_UndoCmd(0);
            undo->ClearRedo();
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
