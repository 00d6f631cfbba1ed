// The symbols tool in the running application: a new definition edited in place and ended by
// the exit button, instances placed by one and two clicks, a second edit that the instances
// follow, deleting a definition with instances and its undo, and definitions with instances
// saved and read back in both file forms, a save during an edit that ends it first, and the
// symbols palette that Window shows, whose rows make a definition and place it.
#include "app/tests/running_app.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mat.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/symmanagerdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/symbol.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/layers.h"
#include "model/globals/inputslots.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The helpers queue the steps the tests share and leave their results in the members below.
// NewDefinitionWithTwoMembers comes first, since PlaceOneAndTwoPointInstances needs its def and
// the current selection it sets.
class SymbolApp : public RunningApp {
protected:
    // The drawing window is made current before each click, so the position is meant for the
    // drawing even when a palette was clicked just before.
    void Click(short x, short y) {
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(x, y);
    }
    // A deleted entity can still be in thelist with its flag set, so it is passed over here. The
    // result keeps the list's order, which the tests use to tell the first symbol made from the
    // second.
    static std::vector<SymbolClass*> Symbols(unsigned char subtype) {
        std::vector<SymbolClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_SYMBOL &&
                                        d->m_flags.subtype == subtype)
                out.push_back(static_cast<SymbolClass*>(d));
        return out;
    }
    // The options used in these tests are 0 and 1 to place by one or two points, 20 for a new
    // definition, 21 to edit the current one and 22 to delete it.
    static void Tool(short option) { POPUP_SetMenuItem(kSymbolToolsMenu, option); }
    // The window's lower right corner, where the exit button is.
    void ClickExit() {
        // The rectangle is turned into a size, and the click goes to the last pixel inside it: a
        // window 800 wide and 600 high is clicked at (799, 599).
        short r[4];
        curDrawView->WinRect(r);
        Click(short(r[2] - r[0] - 1), short(r[3] - r[1] - 1));
    }
    // A circle and a line drawn while the definition is edited.
    void DrawMembers() {
        // The members are made from coordinates, not clicks: a circle of radius 1 about the base
        // point and a line along its diameter. The spans and matrices checked later rest on these
        // sizes.
        Step([this] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            circle = new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1));
            line = new LineClass(Pt3D(-1, 0, 0), Pt3D(1, 0, 0));
            for (EntData* e : {static_cast<EntData*>(circle), static_cast<EntData*>(line)}) {
                // While a definition is edited the work layer is the symbol's own construction
                // layer, so putting the members there makes them part of the edit.
                e->m_flags.layerId = layerlist->GetWork();
                thelist->Insert(e);
                e->Regen();
                // Records that undoing this step removes the entity. The record goes to whichever
                // list undo points at, which during an edit is the edit's own.
                e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            }
        });
    }
    // Ends with no edit running, def set to the only definition and that definition current, ready
    // to be placed or edited again.
    void NewDefinitionWithTwoMembers() {
        Step([this] {
            // The pointer is kept before the tool runs, because starting an edit points the global
            // undo at another list.
            before = undo;
            Tool(20);
        });
        Step([this] {
            EXPECT_EQ(globals->m_symbolMode, 1);
            EXPECT_NE(undo, before) << "an undo list of its own while editing";
            const unsigned short con = SYMBOL_ConLayer(), dis = SYMBOL_DisLayer();
            EXPECT_EQ(layerlist->GetWork(), con);
            // The two symbol layers are not among those this search returns; otherwise the checks
            // after the loop would contradict those inside it.
            for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0); id != LAYER_NONE;
                 id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0))
                EXPECT_FALSE(layerlist->IsVisible(id)) << "only the symbol layers show";
            EXPECT_TRUE(layerlist->IsVisible(con));
            EXPECT_TRUE(layerlist->IsVisible(dis));
        });
        DrawMembers();
        Step([this] {
            // With a window of 800 by 600 this click lands at (720, 550), near the corner but off
            // the button. The next step checks that the edit still runs before it clicks the
            // button itself.
            short r[4];
            curDrawView->WinRect(r);
            // Beside the button: nothing ends.
            Click(short(r[2] - r[0] - 80), short(r[3] - r[1] - 50));
        });
        Step([this] {
            EXPECT_EQ(globals->m_symbolMode, 1);
            ClickExit();
        });
        Step([this] {
            EXPECT_EQ(globals->m_symbolMode, 0);
            EXPECT_EQ(undo, before) << "the document's undo list is back";
            const std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
            ASSERT_EQ(defs.size(), 1u);
            def = defs[0];
            // Ending the edit moves both members to the storage layer and sets their membership to
            // 1, so they show through instances and not on their own.
            const std::vector<EntData*> members = SYMBOL_Members(def);
            ASSERT_EQ(members.size(), 2u);
            for (EntData* e : members) {
                EXPECT_EQ(e->m_flags.layerId, kSymbolStorageLayer);
                EXPECT_EQ(e->m_flags.membership, 1);
            }
            EXPECT_EQ(def->m_flags.layerId, kSymbolStorageLayer);
            // The place and edit tools work on the current definition, so the only one, at index
            // 0, is chosen here.
            SYMBOL_SetCurSelect(0);
        });
    }
    // Needs a current definition. Afterwards one is the instance of a single point and two is the
    // one turned by its second point.
    void PlaceOneAndTwoPointInstances() {
        Step([] { Tool(0); });
        Step([this] { Click(300, 300); });
        Step([] { Tool(1); });
        // Both points are posted in one step, so that one run of the tool receives them together.
        Step([this] {
            Click(500, 300);
            Click(500, 200);
        });
        Step([this] {
            const std::vector<SymbolClass*> placed = Symbols(kSymbolInstance);
            ASSERT_EQ(placed.size(), 2u);
            one = placed[0];
            two = placed[1];
            EXPECT_EQ(one->NumDefPts, 1);
            EXPECT_EQ(two->NumDefPts, 2);
            EXPECT_EQ(SYMBOL_CountInstances(def), 2);
            EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Place Symbol");
            // The member point (1, 0, 0) through each matrix.
            Pt3D p(1, 0, 0);
            // One point gives a move without a turn: the definition's base lands on the click, so
            // (1, 0, 0) must come out one unit to its right.
            MAT_MultPts(1, &p, one->m_info.matrix);
            EXPECT_NEAR(p.x, Model(300, 300).x + 1, 1e-6);
            Pt3D q(1, 0, 0);
            MAT_MultPts(1, &q, two->m_info.matrix);
            // The second click sets only the direction. As d has length 1, (1, 0, 0) must land at
            // the first click plus d, which also shows that the 100 pixels between the clicks do
            // not scale the symbol.
            const Pt3D d = (Model(500, 200) - Model(500, 300)).normal();
            EXPECT_NEAR(q.x, Model(500, 300).x + d.x, 1e-6) << "turned onto the direction";
            EXPECT_NEAR(q.y, Model(500, 300).y + d.y, 1e-6);
        });
    }
    // Pointers to objects the document owns; the fixture deletes none of them. After a file is
    // read back they must be looked up again, as the entities are new ones.
    UndoList* before = nullptr;
    CircleClass* circle = nullptr;
    LineClass* line = nullptr;
    SymbolClass* def = nullptr;
    SymbolClass* one = nullptr;
    SymbolClass* two = nullptr;
};

// The whole life of a definition in one drawing. Each step relies on the state the one before it
// left, so their order matters.
TEST_F(SymbolApp, ANewDefinitionIsPlacedEditedAgainAndDeletedWithUndo) {
    NewDefinitionWithTwoMembers();
    PlaceOneAndTwoPointInstances();
    double widthBefore = 0;
    long depth = 0;
    Step([&] {
        ASSERT_NE(one->m_extents, nullptr);
        // Measured on the instance that is not turned, where the circle and the line both reach
        // from -1 to 1 and the width is about 2.
        widthBefore = one->m_extents->modelMax.x - one->m_extents->modelMin.x;
        // With nothing selected, the edit goes to the current definition.
        gSelect->DeSelect(1);
        Tool(21);
    });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 1);
        // A stored member comes back on the display layer, not on the construction layer it was
        // first drawn on.
        EXPECT_EQ(circle->m_flags.layerId, SYMBOL_DisLayer());
        EXPECT_EQ(circle->m_flags.membership, 0) << "shown while edited";
        // Starts as the identity and becomes a move of 3 along x: points are multiplied as rows,
        // so the shift stands in the fourth row.
        Matrix4 m;
        m(3, 0) = 3;
        m.Type(MAT_TYPE_TRANSLATE);
        circle->Modify(2, m, nullptr);
        circle->Regen();
        ClickExit();
    });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 0);
        for (SymbolClass* s : {one, two}) {
            ASSERT_NE(s->m_extents, nullptr);
            // The two-point instance is turned: its span runs along y.
            const Pt3D span = s->m_extents->modelMax - s->m_extents->modelMin;
            // The circle now reaches from 2 to 4 while the line still starts at -1, so the span
            // grows from 2 to 5, more than the 4 asked for. The larger of x and y serves both the
            // plain and the turned instance.
            EXPECT_GT(std::max(span.x, span.y), widthBefore + 2)
                << "both instances follow the moved circle";
        }
        boxes.clear();
        // The answer must be waiting before the tool runs, as the question comes up while it
        // works. Here 1 agrees to the deletion.
        answers.push_back(1);
        depth = undo->UndoCount();
        Tool(22);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("Delete it with all its instances"), std::string::npos);
        EXPECT_TRUE(Symbols(kSymbolDefinition).empty());
        EXPECT_TRUE(Symbols(kSymbolInstance).empty());
        EXPECT_EQ(undo->UndoCount(), depth + 1) << "one undo command";
        EXPECT_NE(WINDOW_fileChangedState, 0);
        // A single undo has to bring back the definition, both instances and the membership. The
        // old def pointer is good again, because the same object returns.
        UNDO_UndoCmd(0);
        EXPECT_EQ(Symbols(kSymbolDefinition).size(), 1u);
        EXPECT_EQ(Symbols(kSymbolInstance).size(), 2u);
        EXPECT_EQ(SYMBOL_Members(def).size(), 2u);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The second pass saves the drawing that the first pass read back, so one drawing goes through
// both forms in turn.
TEST_F(SymbolApp, DefinitionsAndInstancesComeBackFromBothFileForms) {
    NewDefinitionWithTwoMembers();
    PlaceOneAndTwoPointInstances();
    for (char mode : {char(2), char(1)}) {
        // The mode is captured by value, since the loop variable has moved on by the time the step
        // runs.
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            // Copied before the file is reopened, because two then belongs to a drawing that has
            // been replaced.
            const Matrix4 expected = two->m_info.matrix;
            // The char is promoted to int, so the names end in the digits 2 and 1 and the passes
            // write separate files.
            const std::string path = root + "docs/symbols" + std::to_string(mode) + ".qm";
            SaveAndReopen(path, mode);
            const std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
            ASSERT_EQ(defs.size(), 1u);
            def = defs[0];
            EXPECT_EQ(SYMBOL_Members(def).size(), 2u);
            EXPECT_EQ(SYMBOL_CountInstances(def), 2);
            const std::vector<SymbolClass*> placed = Symbols(kSymbolInstance);
            ASSERT_EQ(placed.size(), 2u);
            one = placed[0];
            two = placed[1];
            // The matrix read from the file is wiped to the identity first. Regen must then
            // rebuild it from the instance's points and its definition, or the comparison below
            // fails.
            two->m_info.matrix = Matrix4();
            two->Regen();
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    EXPECT_NEAR(two->m_info.matrix(i, j), expected(i, j), 1e-9) << "recomputed";
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// The exit button is never clicked here: the save alone must put the members into storage and
// bring back the document's undo list.
TEST_F(SymbolApp, SavingWhileADefinitionIsEditedEndsTheEditFirst) {
    Step([this] {
        before = undo;
        Tool(20);
    });
    DrawMembers();
    Step([this] {
        ASSERT_EQ(globals->m_symbolMode, 1);
        const std::string path = root + "docs/editing.qm";
        // Written by a direct call, so its effect on the edit can be checked at once in the same
        // step.
        ASSERT_EQ(FILE_WriteTheFile(FileNameSpec(path.c_str()), 2, FILE_SAVE), 1);
        EXPECT_EQ(globals->m_symbolMode, 0) << "the save ended the edit";
        EXPECT_EQ(undo, before) << "the document's undo list is back";
        std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
        ASSERT_EQ(defs.size(), 1u);
        for (EntData* e : SYMBOL_Members(defs[0]))
            EXPECT_EQ(e->m_flags.layerId, kSymbolStorageLayer) << "written out of display";
        Reopen(path, 1);
        // Looked up again, because the pointers found before Reopen belong to the former drawing.
        defs = Symbols(kSymbolDefinition);
        ASSERT_EQ(defs.size(), 1u);
        const std::vector<EntData*> members = SYMBOL_Members(defs[0]);
        ASSERT_EQ(members.size(), 2u);
        for (EntData* e : members) {
            EXPECT_EQ(e->m_flags.membership, 1) << "read back as members, not drawn alone";
            EXPECT_EQ(e->m_flags.layerId, kSymbolStorageLayer) << "still in storage";
            EXPECT_FALSE(e->CheckFlags());
        }
        EXPECT_EQ(defs[0]->m_flags.layerId, kSymbolStorageLayer);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Window's palette row shows the symbols palette; its New row makes a definition that the exit
// button ends, its One Point row places it by a click, its Edit row edits it again and its Delete
// row asks before deleting a placed symbol.
TEST_F(SymbolApp, TheSymbolsPaletteMakesADefinitionAndPlacesIt) {
    // Filled in by the first step and read by pickRow in later ones, so it has to outlive them
    // all.
    PopUpClass* palette = nullptr;
    // A click in the middle of the palette's row (of five).
    auto pickRow = [&](short row) {
        // The row's place comes from the window's content: with top 100 and bottom 200 each row is
        // 20 high, and row 2 is clicked at 100 + 40 + 10 = 150. The click is only posted, so its
        // effect is checked in the next step.
        WindowRef w = SYS_WindowOfId(palette->GetWindowID());
        ASSERT_NE(w, nullptr);
        const short rowHeight = short((w->content.bottom - w->content.top) / 5);
        const short h = short((w->content.left + w->content.right) / 2);
        const short v = short(w->content.top + row * rowHeight + rowHeight / 2);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    };
    Step([&] {
        ASSERT_TRUE(POPUP_GetPopup(kSymbolToolsMenu, &palette));
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetNumItems(), 5);
        EXPECT_EQ(palette->GetHelpStr(0), "Place a symbol by one click");
        EXPECT_EQ(globals->FindSysWinId(kUnfilledSlot), palette->GetWindowID());
        EXPECT_FALSE(SYS_WindowOfId(palette->GetWindowID())->visible) << "hidden at start-up";
        instream_options(138, kUnfilledSlot);
        EXPECT_TRUE(SYS_WindowOfId(palette->GetWindowID())->visible);
        // Kept before the New row is clicked, while undo is still the document's own list.
        before = undo;
    });
    // Rows count from 0: 0 places by one point, 2 makes a definition, 3 edits it and 4 deletes it.
    Step([&] { pickRow(2); });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 1) << "New Symbol edits a new definition";
        EXPECT_NE(undo, before);
        EXPECT_EQ(Symbols(kSymbolDefinition).size(), 1u);
    });
    DrawMembers();
    Step([this] { ClickExit(); });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 0);
        const std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
        ASSERT_EQ(defs.size(), 1u);
        def = defs[0];
        EXPECT_EQ(SYMBOL_Members(def).size(), 2u);
        SYMBOL_SetCurSelect(0);
        pickRow(0);
    });
    Step([&] {
        // Picking the row only starts the tool. These checks see it waiting, and the click that
        // follows gives it its point.
        EXPECT_EQ(globals->m_menuId, kSymbolToolsMenu);
        EXPECT_EQ(globals->m_menuItem, 0);
        Click(300, 300);
    });
    Step([&] {
        const std::vector<SymbolClass*> placed = Symbols(kSymbolInstance);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->NumDefPts, 1);
        EXPECT_EQ(SYMBOL_CountInstances(def), 1);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Place Symbol");
        gSelect->DeSelect(1);
        pickRow(3);
    });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 1) << "Edit Symbol edits the current definition";
        ClickExit();
    });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 0);
        boxes.clear();
        // Here 0 declines the question, so both the definition and its instance must stay.
        answers.push_back(0);
        pickRow(4);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u) << "Delete Symbol asks first: the symbol is placed";
        EXPECT_EQ(Symbols(kSymbolDefinition).size(), 1u) << "declined, nothing is deleted";
        EXPECT_EQ(Symbols(kSymbolInstance).size(), 1u);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The Symbol Manager, opened by the Option key while a placement waits for its point.
class SymbolManagerApp : public SymbolApp {
protected:
    // Returns null when no manager is up, which the tests also use to see that a button has closed
    // it.
    static kvoSymManagerDlgC* Manager() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* m = dynamic_cast<kvoSymManagerDlgC*>(d); m && m->IsManaged()) return m;
        return nullptr;
    }
    // Hands the event straight to the dialog, so its effect is complete on return and can be
    // checked in the same step.
    static void Press(unsigned id) {
        kvoSymManagerDlgC* d = Manager();
        ASSERT_NE(d, nullptr);
        kvoEvent ev(0x500, 0, d->FindCtl(id));
        kvoDialog::SysDispatchEvent(d, id, ev);
    }
    // A real click on a button, for those that end the dialog.
    void ClickButton(unsigned id) {
        // Unlike Press, this only posts the click. The dialog takes it after the step is over, so
        // its closing is checked in the next one.
        kvoSymManagerDlgC* d = Manager();
        ASSERT_NE(d, nullptr);
        kvoRect r;
        ASSERT_TRUE(d->FindCtl(id)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    static void Type(const std::string& text) {
        kvoSymManagerDlgC* d = Manager();
        ASSERT_NE(d, nullptr);
        // The text is set first and the event sent after it, because it is the event that makes
        // the dialog read the field and settle its buttons.
        d->SetControlText(kvoSymManagerDlgC::kRenameText, text.c_str());
        kvoEvent ev(0x800, 0, d->FindCtl(kvoSymManagerDlgC::kRenameText));
        kvoDialog::SysDispatchEvent(d, kvoSymManagerDlgC::kRenameText, ev);
    }
    static void Pick(unsigned row) {
        kvoSymManagerDlgC* d = Manager();
        ASSERT_NE(d, nullptr);
        // The list's selection is moved before the event goes out, so the dialog's handler finds
        // the new row when it looks.
        d->List()->SetCurItem(row);
        kvoEvent ev(0xE00, 0, d->List());
        kvoDialog::SysDispatchEvent(d, kvoSymManagerDlgC::kList, ev);
    }
    // Gives an empty list when there is no manager or its rows cannot be counted. The buffer
    // leaves ample room: the longest row expected here is a name of 79 characters with its count,
    // 83 in all.
    static std::vector<std::string> Rows() {
        std::vector<std::string> out;
        kvoSymManagerDlgC* d = Manager();
        unsigned n = 0;
        if (!d || !d->List()->GetItemCount(&n)) return out;
        for (unsigned i = 0; i < n; ++i) {
            char text[400] = {};
            d->List()->GetItem(i, text, short(sizeof text));
            out.emplace_back(text);
        }
        return out;
    }
    // Reads the state of the control itself, which is what the user sees. The manager must be up,
    // as its pointer is not checked.
    static bool RenameEnabled() {
        kvoControl* c = Manager()->FindCtl(kvoSymManagerDlgC::kRename);
        return SYS_ControlRecord(c->GetSysObj())->nativeActive;
    }
    // Option held while the placement waits opens the manager; the next steps run inside it.
    void OpenManagerDuringPlacement() {
        // Placing and pressing Option are separate steps: the placement must already be waiting,
        // with its Option action set, when the key arrives.
        Step([] { Tool(0); });
        Step([this] {
            ASSERT_EQ(globals->GetExecuteWhenOptionHit() != nullptr, true)
                << "the placement offers the manager on the Option key";
            script.PostMove(200, 200, kModOption);
        });
    }
};

// Works through the manager twice: first rename and delete, which are undone after it closes, then
// its Edit button.
TEST_F(SymbolManagerApp, RowsRenameUnderUndoAndTheButtonsRunTheToolsSteps) {
    NewDefinitionWithTwoMembers();
    // The first definition gets one instance and the second none, which gives the counts (1) and
    // (0) in their rows and lets the second be deleted without a question.
    Step([] { Tool(0); });
    Step([this] { Click(300, 300); });
    // A second, empty definition: no instances.
    Step([] { Tool(20); });
    // Ending the edit with nothing drawn still leaves a definition, only without members.
    Step([this] { ClickExit(); });
    SymbolClass* second = nullptr;
    long depth = 0;
    std::string original;
    OpenManagerDuringPlacement();
    Step([&] {
        ASSERT_NE(Manager(), nullptr) << "the manager is up during the placement";
        const std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
        ASSERT_EQ(defs.size(), 2u);
        second = defs[1];
        const std::vector<std::string> rows = Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], std::string(def->m_symbolName) + " (1)");
        EXPECT_EQ(rows[1], std::string(second->m_symbolName) + " (0)");
        EXPECT_FALSE(RenameEnabled());
        Pick(0);
        EXPECT_EQ(SYMBOL_GetCurSelect(), 0);
        EXPECT_FALSE(SYMBOL_PreviewSegments(def, 310, 50, 490, 230).empty());
        // Each segment is two points as x, y, x, y, so k takes 0 and 2, and both ends must lie in
        // the 180-pixel square. The second definition has no members and so gives no segments.
        for (const auto& s : SYMBOL_PreviewSegments(def, 310, 50, 490, 230))
            for (int k = 0; k < 4; k += 2) {
                EXPECT_TRUE(s[k] >= 310 && s[k] <= 490) << s[k];
                EXPECT_TRUE(s[k + 1] >= 50 && s[k + 1] <= 230) << s[k + 1];
            }
        EXPECT_TRUE(SYMBOL_PreviewSegments(second, 310, 50, 490, 230).empty());
        Type("");
        EXPECT_FALSE(RenameEnabled()) << "an empty text does not enable Rename";
        // Cleared just before the rename, so that the mark seen afterwards can only come from it.
        WINDOW_SetFileChanged(0);
        depth = undo->UndoCount();
        original = def->m_symbolName;
        Type(std::string(100, 'B'));
        EXPECT_TRUE(RenameEnabled());
        Press(kvoSymManagerDlgC::kRename);
        EXPECT_EQ(std::string(def->m_symbolName), std::string(79, 'B')) << "cut to 79";
        EXPECT_EQ(undo->UndoCount(), depth + 1) << "one undo command";
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Rename Symbol");
        EXPECT_NE(WINDOW_fileChangedState, 0) << "the drawing is marked changed";
        EXPECT_EQ(Rows()[0], std::string(79, 'B') + " (1)");
        // Emptied again: Rename stays enabled but an empty name is refused.
        Type("");
        EXPECT_TRUE(RenameEnabled());
        Press(kvoSymManagerDlgC::kRename);
        EXPECT_EQ(std::string(def->m_symbolName), std::string(79, 'B'));
        EXPECT_EQ(undo->UndoCount(), depth + 1);
        // Delete of the empty definition: no question, one undo command.
        Pick(1);
        boxes.clear();
        Press(kvoSymManagerDlgC::kDelete);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Rows().size(), 1u);
        // The rename and the delete are one command each; the refused empty name added none.
        EXPECT_EQ(undo->UndoCount(), depth + 2);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Delete Symbol");
        ClickButton(kvoSymManagerDlgC::kOk);
    });
    Step([&] {
        EXPECT_EQ(Manager(), nullptr) << "Ok ends the dialog";
        // Undone in reverse order: the delete was the last command, so the rename comes back only
        // with the second undo.
        UNDO_UndoCmd(0);
        EXPECT_EQ(Symbols(kSymbolDefinition).size(), 2u) << "the delete is undone";
        UNDO_UndoCmd(0);
        EXPECT_EQ(std::string(def->m_symbolName), original) << "the rename is undone";
    });
    Step([&] {
        // Edit from the manager: symbol editing of the current definition, select tool back.
        SYMBOL_SetCurSelect(0);
    });
    OpenManagerDuringPlacement();
    // Edit closes the dialog as Ok does, so it too is clicked for real and checked one step later.
    Step([&] { ClickButton(kvoSymManagerDlgC::kEdit); });
    Step([&] {
        EXPECT_EQ(Manager(), nullptr) << "Edit ends the dialog";
        EXPECT_EQ(globals->m_symbolMode, 1) << "editing the current definition";
        ClickExit();
    });
    Step([&] {
        EXPECT_EQ(globals->m_symbolMode, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// Rows of equal text stand for the first of them, as the list finds its row by the text.
TEST_F(SymbolManagerApp, OfTwoEqualRowsTheFirstDefinitionIsTheOneChosen) {
    // Two empty definitions. Once they share a name, their rows match in full, as both show a
    // count of 0.
    for (int i = 0; i < 2; ++i) {
        Step([] { Tool(20); });
        Step([this] { ClickExit(); });
    }
    Step([] {
        const std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
        ASSERT_EQ(defs.size(), 2u);
        // Rename returns 1 when the name is taken and 0 when it is refused.
        EXPECT_EQ(SYMBOL_Rename(defs[1], defs[0]->m_symbolName), 1);
        EXPECT_EQ(SYMBOL_Rename(defs[1], ""), 0) << "an empty name is refused";
        // The second definition is made current, so that the 0 found after the pick shows the pick
        // changed it.
        SYMBOL_SetCurSelect(1);
    });
    OpenManagerDuringPlacement();
    Step([this] {
        ASSERT_NE(Manager(), nullptr);
        const std::vector<std::string> rows = Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], rows[1]) << "the same name and count";
        Pick(1);
        EXPECT_EQ(SYMBOL_GetCurSelect(), 0) << "the first of the equal rows";
        ClickButton(kvoSymManagerDlgC::kOk);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The picture's blue arrow somewhere in the window's lower right corner.
bool ExitArrowShown(std::vector<uint32_t> const& shot, int w, int h) {
    // Only the last 120 rows and columns are searched; the maximum keeps the start at 0 in a
    // smaller window.
    for (int y = std::max(0, h - 120); y < h; ++y)
        for (int x = std::max(0, w - 120); x < w; ++x) {
            const uint32_t p = shot[size_t(y) * size_t(w) + size_t(x)];
            const int a = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
            // A pixel counts when each part is less than 12 from its target, with red and blue
            // accepted in either order, since the shot's byte order may differ. 0x1E5AAA, for one,
            // splits into 30, 90 and 170 and matches. A single such pixel is enough.
            if (std::abs(g - 90) < 12 && ((std::abs(a - 30) < 12 && std::abs(b - 170) < 12) ||
                                          (std::abs(a - 170) < 12 && std::abs(b - 30) < 12)))
                return true;
        }
    return false;
}

// While a definition is edited it is seen from the top with its base point's marker shown, and
// Layout's layer commands rest until the edit ends.
TEST_F(SymbolApp, WhileADefinitionIsEditedItsBaseShowsAndTheLayerCommandsRest) {
    // An item that is not found adds nothing, so the result is shorter than four and the
    // comparisons below fail rather than pass unseen.
    auto layerItems = [] {
        std::vector<short> on;
        for (unsigned i = 1; i <= 4; ++i)
            if (kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kLayoutMenu) * 256 + i))
                on.push_back(it->IsEnabled());
        return on;
    };
    Step([] { Tool(20); });
    Step([&] {
        ASSERT_EQ(globals->m_symbolMode, 1);
        EXPECT_EQ(layerItems(), (std::vector<short>{0, 0, 0, 0}));
        EXPECT_EQ(curDrawView->IsSubType(255), 3) << "seen from the top";
        const std::vector<SymbolClass*> defs = Symbols(kSymbolDefinition);
        ASSERT_EQ(defs.size(), 1u);
        short ox = 0, oy = 0;
        // The base point is the model's origin, so this is the pixel round which the marker is
        // looked for.
        curview->ModToWin(Pt3D(0, 0, 0), &ox, &oy);
        curDrawView->Change(1);
        int w = 0, h = 0;
        const std::vector<uint32_t> marked = WindowShot(&w, &h);
        if (marked.empty()) GTEST_SKIP() << "the screen cannot be read";
        // The marker is found by difference: the view is drawn once with the definition shown and
        // once without, and nothing else changes in between. The flag is put back before the
        // checks, so a failing one does not leave it hidden.
        defs[0]->m_flags.shown = 0;
        curDrawView->Change(1);
        const std::vector<uint32_t> plain = WindowShot(&w, &h);
        defs[0]->m_flags.shown = 1;
        ASSERT_EQ(marked.size(), plain.size());
        long near = 0;
        // A square of 17 by 17 pixels round the base, cut off at the window's edges. More than 20
        // of its 289 pixels must differ.
        for (int y = std::max(0, oy - 8); y <= std::min(h - 1, oy + 8); ++y)
            for (int x = std::max(0, ox - 8); x <= std::min(w - 1, ox + 8); ++x)
                near += marked[size_t(y) * size_t(w) + size_t(x)] !=
                        plain[size_t(y) * size_t(w) + size_t(x)];
        EXPECT_GT(near, 20) << "the origin marker at the base point";
        ClickExit();
    });
    Step([&] {
        ASSERT_EQ(globals->m_symbolMode, 0);
        EXPECT_EQ(layerItems(), (std::vector<short>{1, 1, 1, 1}));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// An instance dragged as a rubber band shows its extents' box, which a second drawing takes
// away again.
TEST_F(SymbolApp, ARubberBandInstanceIsItsBox) {
    Step([&] {
        SymbolClass* definition = nullptr;
        // The definition and its instance are built by direct calls, so no edit mode or tool takes
        // part in what is drawn.
        ASSERT_EQ(SYMBOL_NewSymbol(&definition, Pt3D(0, 0, 0), "Box"), 1);
        auto* member = new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1));
        thelist->Insert(member);
        member->Regen();
        SYMBOL_AddMember(definition, member);
        Pt3D at = Model(300, 250);
        SymbolClass* s = SYMBOL_CreateInstance(definition, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        thelist->Insert(s);
        s->Regen();
        ASSERT_NE(s->m_extents, nullptr);
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box's opposite corners in window pixels. Window y runs down while model y runs up,
        // so the lower model corner can have the larger y; the swaps put them in order.
        curview->ModToWin(s->m_extents->modelMin, &x0, &y0);
        curview->ModToWin(s->m_extents->modelMax, &x1, &y1);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        // The drawing window's port, where the rubber band is drawn.
        int w = 0, h = 0;
        // Copies the window's visible pixels row by row, adding the port's origin and dropping the
        // top byte, which is not colour. An empty result means the pixels could not be had; after
        // a successful begin the end call must follow.
        auto port = [&] {
            std::vector<uint32_t> out;
            SysWindow* win = SYS_WindowOfId(globals->m_curWindow);
            SysPortPixels px;
            if (!win || !curDrawView || !WM_BeginPixels(win, &px)) return out;
            w = curDrawView->SMaxX - curDrawView->SMinX;
            h = curDrawView->SMaxY - curDrawView->SMinY;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                                  0xFFFFFF);
            WM_EndPixels(win);
            return out;
        };
        const std::vector<uint32_t> clean = port();
        ASSERT_FALSE(clean.empty());
        SYS_SetCurrentWindow(CurrentId(), 0);
        // The picture is taken before, during and after the band, so only pixels the band changes
        // enter the counts.
        s->DrawAllWindows(kDrawXor);
        const std::vector<uint32_t> band = port();
        long onBox = 0, inside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (band[size_t(y) * size_t(w) + size_t(x)] ==
                    clean[size_t(y) * size_t(w) + size_t(x)])
                    continue;
                // A changed pixel counts as box when it is within 1 of any of the four side lines;
                // the rest, even beyond the box, count as inside. A drawn circle would leave
                // pixels there, as it meets the sides only near four points.
                const bool edge = (std::abs(x - x0) <= 1 || std::abs(x - x1) <= 1 ||
                                   std::abs(y - y0) <= 1 || std::abs(y - y1) <= 1);
                (edge ? onBox : inside) += 1;
            }
        EXPECT_GT(onBox, 40) << "the box";
        EXPECT_EQ(inside, 0) << "not the circle";
        // Drawing with exclusive or a second time undoes the first, so the whole picture must
        // match the clean one exactly, not just nearly.
        s->DrawAllWindows(kDrawXorOff);
        EXPECT_EQ(port(), clean) << "drawn again it is gone";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The same search runs during the edit and after it, so the arrow's colour is shown to come from
// the button and not from something else in that corner.
TEST_F(SymbolApp, TheExitButtonIsDrawnWhileADefinitionIsEdited) {
    Step([] { Tool(20); });
    Step([this] {
        ASSERT_EQ(globals->m_symbolMode, 1);
        // The view is redrawn first, so that the shot holds the window as it stands in this mode.
        curDrawView->Change(1);
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        if (shot.empty()) GTEST_SKIP() << "the screen cannot be read";
        EXPECT_TRUE(ExitArrowShown(shot, w, h)) << "the button at the lower right";
        ClickExit();
    });
    Step([this] {
        ASSERT_EQ(globals->m_symbolMode, 0);
        curDrawView->Change(1);
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        ASSERT_FALSE(shot.empty());
        EXPECT_FALSE(ExitArrowShown(shot, w, h)) << "gone with the edit";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
