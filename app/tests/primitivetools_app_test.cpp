// The primitive tools in the running application: the block tool chosen from the Primitives
// palette makes a block at a click, typed sizes change it, after a mode change the same input
// makes a new one, each one undo command, and the blocks survive saving and reopening.
#include "app/tests/solidtools_app.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_textedit.h"
#include "tools/solids/blockuio.h"
#include "tools/solids/coneuio.h"
#include "tools/solids/cylinderuio.h"
#include "tools/solids/ellipsoiduio.h"
#include "tools/solids/prismuio.h"
#include "tools/solids/soliduio_quickbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/tests/modeler_leaks.h"
#include "foundation/toolstore/families.h"

namespace {

// The tests drive the tools in two ways: by posted clicks and keys, which take the whole path
// through the palette and the quick bar, or by Call, which hands texts straight to a handler and
// so reaches cases that are awkward to click. What was made is then read back from the drawing's
// entity list.
class PrimitiveToolsApp : public SolidToolsApp {
protected:
    // Gives the live blocks in list order. A solid flagged deleted can still stand in the list, so
    // the flag is tested as well as the subtype. The subtypes tell how a block was made: 120 by
    // one point, 121 by two points, 122 by its diagonal.
    static std::vector<SolidClass*> Blocks() {
        std::vector<SolidClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                s && !s->m_flags.deleted && s->m_flags.subtype >= 120 && s->m_flags.subtype <= 122)
                out.push_back(s);
        return out;
    }
    using Handler = void (*)(char[][255], unsigned char const*, unsigned char, short);
    // The handler called as the quick bar calls it, with the fields' texts; the texts after.
    static std::vector<std::string> Call(Handler h, std::vector<std::string> texts,
                                         short flag = 0) {
        // Room for ten fields, and the copy loop has no check of its own, so a caller passes ten
        // texts at most. Fields without a text stay zeroed.
        char fields[10][255] = {};
        for (size_t i = 0; i < texts.size(); ++i)
            std::snprintf(fields[i], 255, "%s", texts[i].c_str());
        // A flag of 0 acts as Return, which makes or changes a solid; a flag of 1 is a live update
        // while typing. The handler may write into the fields, which is why they are copied out
        // again afterwards.
        h(fields, nullptr, 0, flag);
        std::vector<std::string> out;
        for (size_t i = 0; i < texts.size(); ++i)
            out.push_back(fields[i]);
        return out;
    }
};

// Three commands pile up here: the clicked block (text 1067), its typed change (1061) and the
// typed block (1062). The undos at the end take them back in reverse, so each step checks the
// state that the command before it had left.
TEST_F(PrimitiveToolsApp, TheBlockToolMakesChangesAndRemakesBlocksEachOneUndoCommand) {
    const std::string file = root + "docs/blocks.vq3";
    Step([] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        STORE_Families().solids.LastBlockSelect = 0;
    });
    // Item 2 of the palette is the block tool. LastBlockSelect was set before this, so the tool
    // starts in its one-point mode whatever mode was used last.
    Choose(primitives_popup, 0, 2);
    ClickLocal(300, 300);
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 1u);
        SolidClass* b = made[0];
        EXPECT_EQ(b->m_flags.subtype, 120);
        EXPECT_EQ(b->data.D1, 1.0);
        EXPECT_EQ(b->data.D2, 1.0);
        EXPECT_EQ(b->data.D3, 1.0);
        ASSERT_NE(b->data.Body, nullptr);
        EXPECT_NEAR(b->m_pts[0].z, 0.0, 1e-9) << "on the work plane";
        EXPECT_EQ(TopUndo(), SS_Text(1067));
        // The new block stays attached to the quick bar. That is what makes the next Return change
        // this block instead of making another.
        EXPECT_EQ(QBAR_ModifyEnt(1), b);
        // The quick bar shows the block's point and sizes.
        EXPECT_NEAR(gQBar->values[0], b->m_pts[0].x, 1e-9);
        // Fields 0 to 2 hold the point and fields 3 to 5 the three sizes, so index 5 is the
        // block's D3.
        EXPECT_NEAR(gQBar->values[5], 1.0, 1e-12);
    });
    // Typing starts at field 3, the first size, so the block's point is left as clicked and 2, 3,
    // 4 become D1, D2, D3.
    TypeFields(3, {"2", "3", "4"});
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 1u) << "Return changed the block";
        EXPECT_EQ(made[0]->data.D1, 2.0);
        EXPECT_EQ(made[0]->data.D2, 3.0);
        EXPECT_EQ(made[0]->data.D3, 4.0);
        EXPECT_EQ(TopUndo(), SS_Text(1061)) << "one command for the typed change";
    });
    // Going to another mode and back leaves the tool in mode 0 as before, but lets go of the block
    // being edited. Without this the next Return would change the first block again.
    ClickPromptField(2);
    ClickPromptField(0);
    TypeFields(3, {"1", "1", "1"});
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 2u) << "after a mode change Return makes a new block";
        EXPECT_EQ(TopUndo(), SS_Text(1062));
        EXPECT_EQ(STORE_Families().solids.LastBlockSelect, 0);
    });
    Undo();
    Step([] { EXPECT_EQ(Blocks().size(), 1u) << "Ctrl+Z took the typed block back"; });
    Undo();
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.D1, 1.0) << "Ctrl+Z gave the clicked block its sizes back";
        EXPECT_EQ(made[0]->data.D2, 1.0);
        EXPECT_EQ(made[0]->data.D3, 1.0);
        // Undo must bring back the geometry along with the sizes, not only the numbers.
        EXPECT_NE(made[0]->data.Body, nullptr);
    });
    Undo();
    Step([] {
        EXPECT_TRUE(Blocks().empty()) << "and the change and the clicked block";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Clicks in a row on a quick-bar field: the first puts the caret, the second selects the word
// under it, the third the whole text, which what is typed then replaces.
TEST_F(PrimitiveToolsApp, ClicksInARowOnAQuickBarFieldSelectItsWordThenItsWholeText) {
    Step([] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        STORE_Families().solids.LastBlockSelect = 0;
    });
    // A block is made first so that the quick bar is active and its field 3 edits that block's D1;
    // the last step relies on this.
    Choose(primitives_popup, 0, 2);
    ClickLocal(300, 300);
    struct Case {
        int clicks;
        const char* text;
        short selStart, selEnd;
    };
    // The offsets count characters of "1.5 in". The caret between the dot and the 5 is at 2, the
    // word "1.5" runs from 0 to 3, so a decimal point does not split a word, and the whole text
    // runs from 0 to 6.
    static const Case cases[] = {{1, "1.5 in", 2, 2}, {2, "1.5 in", 0, 3}, {3, "1.5 in", 0, 6}};
    for (Case const& c : cases) {
        Step([this, c] {
            ASSERT_TRUE(gQBar && gQBar->active);
            // The text is set anew for each case, so nothing typed or selected by the case before
            // matters.
            SYS_SetEditBox(gQBar->edits[3], c.text, 10500);
            SysTextBox* box = SYS_TextBox(gQBar->edits[3]);
            ASSERT_TRUE(box);
            WindowRef status = SYS_WindowOfId(StatusWindowId);
            ASSERT_TRUE(status);
            // Between the "1." and the "5": the first pixel across the box that puts the caret
            // there.
            box->winId = StatusWindowId;
            Point local;
            local.v = static_cast<short>(box->dest.top + 3);
            // The scan works in the status window's own coordinates and goes pixel by pixel, so
            // the test does not depend on the font's widths. If no pixel gives offset 2, local.h
            // ends at the right edge and the assertion below fails.
            for (local.h = box->dest.left; local.h < box->dest.right; ++local.h)
                if (SYS_TextBoxOffsetAt(gQBar->edits[3], local) == 2) break;
            ASSERT_LT(local.h, box->dest.right);
            // Posted mouse events take screen coordinates, so the window's content origin is added
            // to the local point.
            const short h = static_cast<short>(status->content.left + local.h);
            const short v = static_cast<short>(status->content.top + local.v);
            // All clicks of a case are posted together at one spot, so that they count as one row
            // of clicks.
            for (int k = 0; k < c.clicks; ++k) {
                script.PostMouseDown(h, v);
                script.PostMouseUp(h, v);
            }
        });
        Step([c] {
            SCOPED_TRACE(c.clicks);
            SysTextBox* box = SYS_TextBox(gQBar->edits[3]);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->selStart, c.selStart);
            EXPECT_EQ(box->selEnd, c.selEnd);
        });
        // A moment between the cases, so that the next one starts a row of its own.
        Step([] { SYS_Delay(kDoubleClickTicks + 1); });
    }
    // Typed over the whole text of the length field, then Return: the block takes the length.
    Step([this] {
        // If the third click did not select everything, the old characters would stay beside the
        // typed one, as in "20.0", and the length would not come out as 2.
        SYS_SetEditBox(gQBar->edits[3], "0.0", 10500);
        SysTextBox* box = SYS_TextBox(gQBar->edits[3]);
        ASSERT_TRUE(box);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        const short h = static_cast<short>(status->content.left + box->dest.left + 8);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        for (int k = 0; k < 3; ++k) {
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
        }
        script.PostKeyDown('2', 0);
        script.PostKeyUp('2', 0);
        script.PostKeyDown('\r', 36);
        script.PostKeyUp('\r', 36);
    });
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.D1, 2.0) << "\"2\" replaced the whole \"0.0\"";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The handlers are called directly, each row giving the field texts and what must follow. Three
// outcomes are told apart: a solid is made, the input is refused with a warning, or it is ignored
// without one.
TEST_F(PrimitiveToolsApp, TypedSizesAreCheckedBeforeAnythingIsMade) {
    Step([this] {
        // No entity in the quick bar: every Return makes a new solid.
        QBAR_Activate(nullptr, 1);
        // A warning and a made solid do not exclude each other: the first row warns with 4652 and
        // still makes a block, using the previous width. The alert is kept as the message number's
        // digits, turned into a number when the text is looked up.
        struct Case {
            const char* name;
            Handler handler;
            std::vector<std::string> fields;
            unsigned char subtype; // made on Return (0: nothing)
            const char* alert;     // the message's text, or none
            short focus;           // the focus a refused diagonal puts on its field (-1: any)
        } const cases[] = {
            {"a block of width 0 keeps the previous width",
             &blockuio_QBCreate1PtBlock,
             {"0", "0", "0", "2", "0", "3"},
             120,
             "4652",
             -1},
            {"a two-point block without an offset",
             &blockuio_QBCreate2PtBlock,
             {"0", "0", "0", "0", "0", "0", "1", "1"},
             0,
             "4652",
             -1},
            {"a two-point block along x",
             &blockuio_QBCreate2PtBlock,
             {"0", "0", "0", "4", "0", "0", "1", "2"},
             121,
             nullptr,
             -1},
            {"a diagonal block",
             &blockuio_QBCreateDiagBlock,
             {"1", "1", "0", "2", "3", "4"},
             122,
             nullptr,
             -1},
            {"a cylinder without a diameter is ignored",
             &cylinderuio_QBCreate1PtCylinder,
             {"0", "0", "0", "0", "2"},
             0,
             nullptr,
             -1},
            {"a cylinder",
             &cylinderuio_QBCreate1PtCylinder,
             {"0", "0", "0", "1", "2"},
             140,
             nullptr,
             -1},
            {"a two-point cone of zero length is ignored",
             &coneuio_QBCreate2PtCone,
             {"0", "0", "0", "0", "0", "0", "1"},
             0,
             nullptr,
             -1},
            {"a flat diagonal cylinder",
             &cylinderuio_QBCreateDiagCylinder,
             {"0", "0", "0", "2", "2", "0"},
             0,
             "3358",
             5},
            {"a diagonal cone without width",
             &coneuio_QBCreateDiagCone,
             {"0", "0", "0", "0", "2", "3"},
             0,
             "3356",
             3},
            {"a diagonal cone",
             &coneuio_QBCreateDiagCone,
             {"0", "0", "0", "2", "2", "3"},
             162,
             nullptr,
             -1},
            {"a diagonal prism of 2.5 sides",
             &prismuio_QBCreateDiagPrism,
             {"0", "0", "0", "2", "2", "3", "2.5"},
             0,
             "3361",
             6},
            {"a prism of two sides is ignored",
             &prismuio_QBCreate1PtPrism,
             {"0", "0", "0", "1", "1", "2"},
             0,
             nullptr,
             -1},
            {"an ellipsoid of a zero diameter is ignored",
             &QBCreate1PtEllipsoid,
             {"0", "0", "0", "1", "0", "1"},
             0,
             nullptr,
             -1},
            {"a diagonal ellipsoid without height",
             &QBCreateDiagEllipsoid,
             {"0", "0", "0", "1", "1", "0"},
             0,
             "3360",
             5},
            {"an ellipsoid with radii",
             &QBCreate2PtEllipsoid,
             {"0", "0", "0", "3", "0", "0", "1", "2"},
             164,
             nullptr,
             -1},
        };
        // The rows share one drawing and the tools' current values, so results are compared with
        // counts taken just before each call and not with fixed totals. The detaching call at the
        // end of the loop keeps the next row from editing the solid just made.
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            // Warnings pile up in boxes, so it is emptied to let the checks see this row's alone.
            boxes.clear();
            const size_t before = c.subtype ? Live(c.subtype).size() : 0;
            const long commands = undo->UndoCount();
            Call(c.handler, c.fields);
            if (c.alert) {
                ASSERT_EQ(boxes.size(), 1u) << "one warning";
                EXPECT_EQ(boxes[0].text, SS_Text(unsigned(std::atoi(c.alert))));
                EXPECT_EQ(boxes[0].title, SS_Text(2388));
            } else {
                EXPECT_TRUE(boxes.empty());
            }
            // The refused field gets the focus: a missing height is field 5, a missing width field
            // 3, a bad number of sides field 6.
            if (c.focus >= 0) {
                EXPECT_EQ(gQBar->curField, c.focus);
            }
            if (c.subtype) {
                // The new solid is taken to be the last one in Live's result, and it must come
                // with a body and exactly one undo command.
                ASSERT_EQ(Live(c.subtype).size(), before + 1);
                EXPECT_NE(Live(c.subtype).back()->data.Body, nullptr);
                EXPECT_EQ(undo->UndoCount(), commands + 1);
            } else if (!c.alert || std::string(c.alert) != "4652") {
                // Rows that warn with 4652 do not get here, so for the two-point block without an
                // offset only the warning is checked.
                EXPECT_EQ(undo->UndoCount(), commands) << "nothing made";
            }
            QBAR_Activate(nullptr, 1);
        }
        // A block of width 0 takes the previous width, and its field shows it.
        QBAR_Activate(nullptr, 1);
        // This call makes 5 the current width, which the call after it falls back on when its
        // field 4 holds 0.
        Call(&blockuio_QBCreate1PtBlock, {"0", "0", "0", "2", "5", "3"});
        QBAR_Activate(nullptr, 1);
        const std::vector<std::string> shown =
            Call(&blockuio_QBCreate1PtBlock, {"0", "0", "0", "2", "0", "3"});
        // The handler writes the width it used into the field. The text is compared as a number,
        // so its formatting does not matter.
        EXPECT_NEAR(std::atof(shown[4].c_str()), 5.0, 1e-12);
        EXPECT_EQ(Live(120).back()->data.D2, 5.0);
        // 6.9 sides are 6.
        QBAR_Activate(nullptr, 1);
        Call(&prismuio_QBCreateDiagPrism, {"0", "0", "0", "2", "2", "3", "6.9"});
        ASSERT_EQ(Live(137).size(), 1u);
        // The fraction is dropped, not rounded: 6.9 gives 6 and not 7. The number of sides is kept
        // in S1.
        EXPECT_EQ(Live(137)[0]->data.S1, 6);
        // Negative diameters are taken as positive, also in their fields.
        QBAR_Activate(nullptr, 1);
        const std::vector<std::string> ellipsoid =
            Call(&QBCreate1PtEllipsoid, {"0", "0", "0", "-2", "4", "6"});
        EXPECT_NEAR(std::atof(ellipsoid[3].c_str()), 2.0, 1e-12);
        ASSERT_EQ(Live(163).size(), 1u);
        // The fields hold diameters but the solid keeps radii: -2 is taken as 2, and half of it is
        // 1.0.
        EXPECT_EQ(Live(163)[0]->data.D1, 1.0);
        // A live update only changes the current values: nothing is made.
        QBAR_Activate(nullptr, 1);
        const size_t blocks = Live(120).size();
        const long commands = undo->UndoCount();
        Call(&blockuio_QBCreate1PtBlock, {"0", "0", "0", "7", "8", "9"}, 1);
        EXPECT_EQ(Live(120).size(), blocks);
        EXPECT_EQ(undo->UndoCount(), commands);
        // The height of 0 asks for the current value. The live update above set that to 9 without
        // making anything, so the block made here is 7 by 8 by 9.
        Call(&blockuio_QBCreate1PtBlock, {"0", "0", "0", "7", "8", "0"});
        EXPECT_EQ(Live(120).back()->data.D3, 9.0) << "the live value became the current one";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A diagonal ellipsoid whose height is typed downwards lies below its base, between the base
// corner and the height typed, like the diagonal block and cylinder.
TEST_F(PrimitiveToolsApp, ADiagonalEllipsoidTypedDownwardsLiesBelowItsBase) {
    Step([this] {
        QBAR_Activate(nullptr, 1);
        // The base corner is the origin, the opposite corner lies at 4, 2 and the height goes down
        // to -2. The body must then span z from -2 to 0, with its middle at x = 2.
        Call(&QBCreateDiagEllipsoid, {"0", "0", "0", "4", "2", "-2"});
        ASSERT_EQ(Live(165).size(), 1u);
        SolidClass* e = Live(165)[0];
        ASSERT_NE(e->data.Body, nullptr);
        // D3 is half the height and stays positive: a height of -2 gives 1. The direction shows
        // only in where the body lies.
        EXPECT_NEAR(e->data.D3, 1, 1e-9);
        Pt3D lo, hi;
        e->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(lo.z, -2, 1e-3);
        EXPECT_NEAR(hi.z, 0, 1e-3);
        EXPECT_NEAR(0.5 * (lo.x + hi.x), 2, 1e-3);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The block's quick bar remembers which block it was loaded with, and QBModifyBlock edits that
// one. The steps check that the memory is dropped when another solid is chosen and not used once
// the block is deleted.
TEST_F(PrimitiveToolsApp, TheSelectedBlocksQuickBarEditsItUntilItIsDeleted) {
    Step([this] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 2, 3);
        thelist->Insert(block);
        auto* cylinder = new CylinderClass(Pt3D(5, 0, 0), 1, 1, 2);
        thelist->Insert(cylinder);
        // Selecting a solid loads its quick bar: a block's sizes.
        SOLIDUIO_Quickbar(block);
        // For a selected block the bar holds just the three sizes, without the point that the
        // tool's bar starts with. So index 2 is D3 here, and the three texts passed below are D1,
        // D2 and D3.
        EXPECT_EQ(gQBar->fieldCount, 3);
        EXPECT_EQ(gQBar->values[2], 3.0);
        Call(&QBModifyBlock, {"4", "5", "6"});
        EXPECT_EQ(block->data.D1, 4.0);
        EXPECT_EQ(block->data.D3, 6.0);
        ASSERT_NE(block->data.Body, nullptr);
        // Another solid forgets the block; so does deleting it.
        SOLIDUIO_BlockUIOQuickbar(cylinder);
        Call(&QBModifyBlock, {"7", "7", "7"});
        EXPECT_EQ(block->data.D1, 4.0);
        // The block is loaded again first; otherwise the next call would do nothing merely because
        // the cylinder had made the bar forget the block, and the deleted flag would not be
        // tested.
        SOLIDUIO_BlockUIOQuickbar(block);
        block->m_flags.SetDeleted(2);
        const long commands = undo->UndoCount();
        Call(&QBModifyBlock, {"8", "8", "8"});
        EXPECT_EQ(block->data.D1, 4.0) << "a deleted block is left alone";
        EXPECT_EQ(undo->UndoCount(), commands);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrimitiveToolsApp, ATwoPointBlockJoinsTheLowAndHighCornersAndSurvivesSaving) {
    const std::string path = root + "docs/twopoint.vq3";
    // The corners are declared outside the steps because the first step computes them and a later
    // one compares the block with them.
    Pt3D a, b;
    Step([&] {
        // The expected corners are computed from the bare pixels, so snapping to the grid must be
        // off or the clicked points could differ from them. The masks are updated after the option
        // is changed.
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        STORE_Families().solids.LastBlockSelect = 1;
        // Upper left to lower right on the screen: high y first, low y second.
        curview->WinToMod(short(200), short(150), &a.x, &a.y, &a.z);
        curview->WinToMod(short(300), short(250), &b.x, &b.y, &b.z);
    });
    Choose(primitives_popup, 0, 2);
    ClickLocal(200, 150);
    ClickLocal(300, 250);
    Step([&] {
        const std::vector<SolidClass*> made = Live(121);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* block = made[0];
        ASSERT_NE(block->data.Body, nullptr);
        // The corners are sorted for each axis on its own: the first click gives the low x but the
        // high y, so m_pts[0] takes its x from the first click and its y from the second.
        EXPECT_NEAR(block->m_pts[0].x, std::min(a.x, b.x), 1e-9);
        EXPECT_NEAR(block->m_pts[0].y, std::min(a.y, b.y), 1e-9);
        EXPECT_NEAR(block->m_pts[1].x, std::max(a.x, b.x), 1e-9);
        EXPECT_NEAR(block->m_pts[1].y, std::max(a.y, b.y), 1e-9);
        EXPECT_EQ(TopUndo(), SS_Text(1067));
        // Escape ends the tool; the drawing is saved and read back into a window of its own.
        script.PostKeyDown(27, 53);
        script.PostKeyUp(27, 53);
    });
    Step([&] {
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
        // The sizes are read before the new drawing is added, because from then on Live looks at
        // the new drawing's list.
        const double d1 = Live(121)[0]->data.D1, d3 = Live(121)[0]->data.D3;
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(path.c_str());
        // The version goes in by pointer and is then handed on to readdatabase, so the file has to
        // be opened before it is read.
        spec.stream = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
        ASSERT_NE(spec.stream, 0);
        FileFlags flags;
        ASSERT_EQ(readdatabase(spec, 2, flags, version, FILE_OPEN_NEW_WINDOW, 1), 1)
            << NATIVE_LastReadReport();
        const std::vector<SolidClass*> back = Live(121);
        ASSERT_EQ(back.size(), 1u);
        // A block may come back from the file without its body; its saved data must then be enough
        // to build it again.
        if (!back[0]->data.Body) {
            EXPECT_EQ(back[0]->Regen(), 1);
        }
        // The sizes are compared exactly, since saving and reading must not change a single bit of
        // them.
        EXPECT_EQ(back[0]->data.D1, d1);
        EXPECT_EQ(back[0]->data.D3, d3);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The third click lands on the same plane as the base and so gives no height of its own. The block
// then takes the distance between the first two points along x as its height.
TEST_F(PrimitiveToolsApp, ADiagonalBlockWithItsHeightPointInTheBasePlaneTakesItsXSpan) {
    Pt3D a, b;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        STORE_Families().solids.LastBlockSelect = 2;
        curview->WinToMod(short(200), short(150), &a.x, &a.y, &a.z);
        curview->WinToMod(short(320), short(230), &b.x, &b.y, &b.z);
    });
    Choose(primitives_popup, 0, 2);
    // The box input reads its three points in one go.
    Step([this] {
        for (auto [x, y] : {std::pair<short, short>{200, 150}, {320, 230}, {360, 260}}) {
            // x and y are copies of the pair's values, so they can be turned into screen
            // coordinates in place.
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        }
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(122);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_NE(made[0]->data.Body, nullptr);
        // The first two posted points use the same pixels as a and b, so their x distance is the
        // height to expect, whichever of the two is larger.
        EXPECT_NEAR(made[0]->data.D3, std::fabs(a.x - b.x), 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Each case gives one point fewer than its mode needs: one click where two points are wanted, two
// clicks for a diagonal, which takes three.
TEST_F(PrimitiveToolsApp, InputThatEndsWithTooFewPointsMakesNothing) {
    // The mode is a pointer to the stored choice of the tool in question, so one loop can set up
    // every tool.
    struct Case {
        const char* name;
        short item;
        unsigned char* mode;
        unsigned char modeValue;
        int clicks;
    } const cases[] = {
        {"two-point block after one click", 2, &STORE_Families().solids.LastBlockSelect, 1, 1},
        {"two-point cylinder after one click", 3, &STORE_Families().solids.LastCylinderSelect, 1,
         1},
        {"two-point cone after one click", 4, &STORE_Families().solids.LastConeSelect, 1, 1},
        {"two-point prism after one click", 6, &STORE_Families().solids.LastPrismSelect, 1, 1},
        {"two-point ellipsoid after one click", 8, &STORE_Families().solids.LastEllipsoidSelect, 1,
         1},
        {"diagonal block after two clicks", 2, &STORE_Families().solids.LastBlockSelect, 2, 2},
        {"diagonal cone after two clicks", 4, &STORE_Families().solids.LastConeSelect, 2, 2}};
    Step([] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    });
    // The steps hold references to the rows. These stay valid because the array lives until the
    // end of the test, after Run has returned.
    for (Case const& c : cases) {
        Step([&c] { *c.mode = c.modeValue; });
        Choose(primitives_popup, 0, c.item);
        Step([this, &c] {
            for (int k = 0; k < c.clicks; ++k) {
                // The clicks are set apart, at 200, 150 and then 260, 190, so that the second is a
                // point of its own.
                short x = short(200 + 60 * k), y = short(150 + 40 * k);
                SYS_LocalToGlobal(CurrentId(), &x, &y);
                script.PostMove(x, y);
                script.PostMouseDown(x, y);
                script.PostMouseUp(x, y);
            }
        });
        Step([this, &c] {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(gQBar->active) << "the tool still runs";
            // Nothing is removed between the cases, so from the second case on this count also
            // shows whether ending the tool before it with Escape made something.
            EXPECT_EQ(Entities(), 0) << "nothing made of the points given";
            script.PostKeyDown(27, 53);
            script.PostKeyUp(27, 53);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrimitiveToolsApp, ABlockEditThatBreaksADependentFilletIsTakenBack) {
    Step([this] {
        ASSERT_NE(prefs, nullptr);
        // With automatic regeneration on, changing the block also rebuilds the fillet that depends
        // on it, and it is that rebuild which has to fail.
        prefs->m_general->m_autoRegen = 1;
        // A 4-inch block with a rounded vertical edge of radius 1.5, made as a command of its
        // own.
        auto* block = new BlockClass(Pt3D(0, 0, 0), 4, 4, 4);
        thelist->Insert(block);
        undo->InitList("Block", 1);
        // What is recorded is the removal of the block, so undoing this command would take it out
        // of the drawing. With a command of its own the block is not part of the edit that is
        // taken back later.
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        auto* fillet = new SolidClass;
        fillet->m_flags.SetSubType(235);
        thelist->Insert(fillet);
        // The link makes the fillet depend on the block; without it an edit of the block would not
        // reach the fillet.
        LINK_AddPCLink(block, fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        SolidMiscClass m;
        // The block is centred on the origin in x and y and stands on z = 0, so its vertical edge
        // at x = 2, y = 2 runs from z = 0 to 4 and has its middle at 2, 2, 2. No other edge has
        // its middle there.
        for (ENTITY* e : gei_test::Edges(block->data.Body)) {
            auto* edge = static_cast<EDGE*>(e);
            Pt3D mid;
            EdgeEvalPoint(edge, 0.5, &mid, nullptr);
            if (std::fabs(mid.x - 2) + std::fabs(mid.y - 2) + std::fabs(mid.z - 2) > 1e-6) continue;
            m.Id = static_cast<int32_t>(GEI_GetId(edge));
            // The fillet's record names its edge by id and also by the two faces that meet in it.
            long f1 = -1, f2 = -1;
            FacesFromEdge(edge, &f1, &f2);
            m.N3 = f1;
            m.N4 = f2;
        }
        // An Id still at -1 means that no edge matched, and the fillet would have nothing to
        // round.
        ASSERT_NE(m.Id, -1);
        m.V1 = 1.5;
        fillet->AddMisc(m);
        ASSERT_EQ(fillet->Regen(), 1);
        const long commands = undo->UndoCount();

        SOLIDUIO_Quickbar(block);
        // A radius of 1.5 fits the faces of the 4-inch block but is wider than a whole face of a
        // 1-inch one, so the fillet cannot be rebuilt and the edit has to go back.
        Call(&QBModifyBlock, {"1", "1", "1"});
        EXPECT_EQ(block->data.D1, 4.0) << "the edit was taken back";
        // Neither the edit nor its reversal may leave a command behind, or the next Ctrl+Z would
        // undo something the user never saw happen.
        EXPECT_EQ(undo->UndoCount(), commands);
        EXPECT_EQ(Live(120).size(), 1u);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
