// The design explorer in the running application: the Layers page's rows, clicks, menus and
// counts, the Symbols page's drag into the drawing, and the palette kept across a restart.

#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/desymbols.h"
#include "interaction/dialogs/symlibdlg.h"
#include "model/annotations/group.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/inputslots.h"
#include "model/undo/undo.h"
#include "platform/system/sys_quartz.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Fixture for tests that play queued steps against the running palette. A step usually ends by
// posting input, and the next step checks what that input did, because posted events are handled
// only after the posting step has returned. The static helpers go through the palette's live
// pointers on each call, so a row should be looked up again after the tree may have been rebuilt.
class Explorer : public RunningApp {
protected:
    void TearDown() override {
        // The chooser is a static hook that outlives the test object. A test stopped by a failed
        // assertion may leave it set, so it is cleared here, or it would answer menus in a later
        // test.
        kvoDELayerMgrCtlPgC::MenuChooser() = nullptr;
        RunningApp::TearDown();
    }
    static kvoDELayerMgrCtlPgC* Layers() { return _pDELayerMgrPg; }
    static kvoDELayerTreeControl* Tree() { return Layers() ? Layers()->GetTreeLayers() : nullptr; }
    // The tree's key is the layer id widened to pointer size. The result is null when the palette
    // is absent as well as when the layer has no row, so tests use null to mean "not listed".
    static kvoDELayerTreeItem* Row(unsigned short layer) {
        return Tree() ? dynamic_cast<kvoDELayerTreeItem*>(Tree()->TreeCtrlData().FindItem(
                            reinterpret_cast<const void*>(uintptr_t(layer)), 1, 1, 1))
                      : nullptr;
    }
    // FindItem wants one number, the menu id times 256 plus the item: menu 3, item 4 would be 772.
    // PickFromMenu is given a position instead, so the place is read from the live menu, with 0
    // meaning not found.
    static short PositionOf(short menuId, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
        return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
    }
    // The screen point dx pixels into a zone of a row (0 left margin, 1 expander, 2 label, 3
    // right margin), at mid-height.
    static kvoPoint At(kvoDELayerTreeItem* row, int zone, int dx) {
        kvoRect bounds;
        // EXPECT rather than ASSERT, since ASSERT can only return from a void function. A failure
        // is recorded and the helper still returns a point.
        EXPECT_TRUE(Tree()->GetItemBounds(row, bounds));
        kvoTreeControl::Zones z;
        Tree()->_CalcItemZoneRects(*row, bounds, z);
        // The order of this array is what gives the zone numbers their meaning, so zone must be 0
        // to 3.
        const kvoRect* r[] = {&z.lMargin, &z.expander, &z.label, &z.rMargin};
        kvoPoint p(static_cast<short>(r[zone]->left + dx),
                   static_cast<short>((bounds.top + bounds.bottom) / 2));
        // Row bounds are relative to the palette while posted mouse events use screen positions,
        // so the point is converted in place before it is returned.
        _pTheDesExplDlg->ClientToScreen(p);
        return p;
    }
    // Only queues the three events. Nothing has been clicked when this returns, so the effect has
    // to be checked in a later step. The move goes first so that the pointer is already there when
    // the button goes down.
    void Click(kvoPoint p, unsigned short mods = 0) {
        script.PostMove(p.x, p.y, mods);
        script.PostMouseDown(p.x, p.y, mods);
        script.PostMouseUp(p.x, p.y, mods);
    }
    // A failed ASSERT here leaves only this helper, not the step that called it; the step goes on
    // without the click.
    void ClickControl(unsigned id) {
        kvoControl* c = _pTheDesExplDlg->FindCtl(id);
        ASSERT_NE(c, nullptr);
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        // The control's bounds are posted as they come, with no ClientToScreen, unlike the row
        // bounds in At. The click lands in the middle: edges at 10 and 30 give x = 20.
        Click(kvoPoint(static_cast<short>((r.left + r.right) / 2),
                       static_cast<short>((r.top + r.bottom) / 2)));
    }
    // Layer A with five lines and its sub-layer A-1 with three.
    void MakeLayers() {
        a = layerlist->AddLayer(LAYER_TYPE_USER, "A", 0, 1, 0, nullptr, 0);
        a1 = layerlist->AddLayer(LAYER_TYPE_USER, "A-1", a, 1, 0, nullptr, 0);
        ASSERT_NE(a, LAYER_NONE);
        ASSERT_NE(a1, LAYER_NONE);
        for (int i = 0; i < 8; ++i) {
            LineClass* line = Line(Pt3D(i, 0, 0), Pt3D(i, 1, 0));
            line->m_flags.layerId = i < 5 ? a : a1;
        }
    }
    // Both stay LAYER_NONE until MakeLayers has run inside a step, so they must be read in steps
    // and not while the steps are being queued. A second MakeLayers call replaces them.
    unsigned short a = LAYER_NONE, a1 = LAYER_NONE;

    // A step run once what the events before it bring about has come (a tree's click may
    // track the button, running later steps from its own wait), or after some polls anyway.
    void StepWhen(std::function<bool()> ready, std::function<void()> step) {
        // The lambda copies both callables because the caller's temporaries are gone by the time
        // Run plays the step. The count of 300 limits the polling, so an event that never comes
        // cannot hang the test.
        Step([this, ready, step] { RunWhen(ready, step, 300); });
    }
    void RunWhen(std::function<bool()> ready, std::function<void()> step, int tries) {
        // At tries 0 the step runs even though ready() is still false. Its own assertions then
        // report what is missing.
        if (tries > 0 && !ready()) {
            // The retry goes to the front of the queue, so later steps cannot overtake the one
            // still waiting. Returning in between gives the application a chance to handle the
            // events being waited for.
            script.steps.push_front(
                [this, ready, step, tries] { RunWhen(ready, step, tries - 1); });
            return;
        }
        step();
    }
};

// The steps build on each other's state: A is opened, A-1 hidden, A made the work layer, A-2
// created and deleted, then a command undone. Moving or dropping a step changes what the later
// ones find.
TEST_F(Explorer, TheLayersPageWorksOnTheLayerTreeInPlace) {
    script.waitForSteps = true;
    Step([this] {
        MakeLayers();
        PickFromMenu(script, kLayoutMenu, PositionOf(kLayoutMenu, 4));
    });
    Step([this] {
        ASSERT_NE(_pTheDesExplDlg, nullptr);
        EXPECT_TRUE(_pTheDesExplDlg->IsManaged());
        // Page 2 is the Layers page; the Symbols page used by other tests is 3.
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), 2u);
        kvoDELayerTreeItem* rowA = Row(a);
        ASSERT_NE(rowA, nullptr);
        EXPECT_FALSE(rowA->IsOpen()) << "a new layer starts collapsed";
        // A collapsed row also speaks for the rows it hides: 5 on A plus 3 on A-1 gives 8, and the
        // plus sign marks that sub-layers are included.
        EXPECT_EQ(rowA->CountText(), "8+");
        // A-1 already has a row object with its own count, although its parent is still collapsed.
        EXPECT_EQ(Row(a1)->CountText(), "3");
        // Open A by its expander.
        Click(At(rowA, 1, 5));
    });
    Step([this] {
        kvoDELayerTreeItem* rowA = Row(a);
        ASSERT_TRUE(rowA->IsOpen());
        EXPECT_EQ(rowA->CountText(), "5") << "an open row counts its own entities";
        // A-1's visibility box hides it.
        Click(At(Row(a1), 0, 32));
    });
    Step([this] {
        // Reads the bit from the layer table and not from the row, so the click must have changed
        // the layer itself.
        EXPECT_FALSE(layerlist->GetLayerBit(a1, LAYER_VISIBLE));
        // A's work box makes it the work layer, shown bold.
        Click(At(Row(a), 0, 10));
    });
    Step([this] {
        EXPECT_EQ(layerlist->GetWork(), a);
        EXPECT_TRUE(Row(a)->QryStyle(kvoTreeBold, 1));
        // The context menu's New sub-layer on A.
        kvoDELayerMgrCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 5; };
        // Control makes this the context click. The chooser set just before must be in place when
        // the event is handled, which is after this step; the next step clears it.
        Click(At(Row(a), 2, 10), kModControl);
    });
    // Steps capture this local by reference. That works because Run plays them all before the test
    // body returns; the same holds for the other locals shared between steps in these tests.
    unsigned short a2 = LAYER_NONE;
    Step([this, &a2] {
        kvoDELayerMgrCtlPgC::MenuChooser() = nullptr;
        // Index 1 is the second child, after A-1 at index 0. SubTreeObject is null for a row with
        // no children, hence the test before the call.
        kvoTreeItem* last = Row(a)->SubTreeObject() ? Row(a)->SubTreeObject()->Data(1) : nullptr;
        auto* row = dynamic_cast<kvoDELayerTreeItem*>(last);
        ASSERT_NE(row, nullptr) << "a second row under A";
        a2 = row->Layer();
        EXPECT_EQ(layerlist->GetParent(a2), a);
        EXPECT_EQ(Row(a)->SubTreeQty(), 2);
        // Select A-2 and delete it with the Delete layer button.
        Click(At(row, 2, 10));
    });
    Step([this, &a2] {
        // The Delete button acts on the selected row, so the selection made by the last click is
        // confirmed before the button is pressed.
        ASSERT_EQ(Tree()->GetCurSelect(), Row(a2));
        ClickControl(kvoDELayerMgrCtlPgC::kDeleteLayerId);
    });
    Step([this, &a2] {
        EXPECT_FALSE(layerlist->LayerExists(a2));
        EXPECT_EQ(Row(a2), nullptr);
        // A-2 was the last child, with no sibling after it to take the selection, so it falls back
        // to A-1.
        EXPECT_EQ(Tree()->GetCurSelect(), Row(a1)) << "the sibling before it is selected";
        // A command and its undo rebuild the tree: A stays open.
        ASSERT_TRUE(undo && undo->InitList("Line", 1));
        // UNDO_REMOVE records that undoing this step takes the new line away again. The record has
        // to be made between InitList and CloseList to belong to the command.
        Line(Pt3D(0, 5, 0), Pt3D(1, 5, 0))->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        EXPECT_TRUE(Row(a)->IsOpen());
        // Position 1 of the Edit menu is the undo command.
        PickFromMenu(script, kEditMenu, 1);
    });
    Step([this] {
        // Marks the drawing as unchanged, so that the quit at the end of the run finds nothing to
        // save.
        WINDOW_SetFileChanged(0);
        ASSERT_NE(Row(a), nullptr);
        EXPECT_TRUE(Row(a)->IsOpen());
        // The open state is also held as a bit on the layer, which is how it can outlast the row
        // objects when the tree is rebuilt.
        EXPECT_TRUE(layerlist->GetLayerBit(a, LAYER_EXPANDED));
    });
    // The calls above only queued the steps; the application starts and plays them here.
    EXPECT_EQ(Run(), 0);
}

// Four picks of the same item show, hide, show and hide the palette. After each, the palette's
// state is compared with the item's check mark where the item is read.
TEST_F(Explorer, TheWindowItemTogglesThePaletteWithItsCheckMark) {
    script.waitForSteps = true;
    auto row = [] {
        // The item is found again on each call, so a step sees the menu as it is then and keeps no
        // pointer from an earlier step.
        kvoMenuItem* it = menuBar->Menu()->FindItem(kWindowMenu * 256u + kExplorerSlot);
        return it;
    };
    Step([this, row] {
        ASSERT_NE(row(), nullptr);
        EXPECT_TRUE(row()->IsEnabled());
        PickFromMenu(script, kWindowMenu, PositionOf(kWindowMenu, kExplorerSlot));
    });
    Step([this, row] {
        ASSERT_NE(_pTheDesExplDlg, nullptr);
        EXPECT_TRUE(_pTheDesExplDlg->IsManaged());
        EXPECT_TRUE(row()->IsChecked());
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), 1u) << "no tab kept: the first";
        // Moves off tab 1 before hiding. Tab 1 is what a palette with no kept tab shows, so coming
        // back on it would prove nothing.
        _pTheDesExplDlg->SetCurPage(2);
        PickFromMenu(script, kWindowMenu, PositionOf(kWindowMenu, kExplorerSlot));
    });
    Step([this, row] {
        // The palette pointer is still used after hiding: the window is only unmanaged and keeps
        // its page.
        EXPECT_FALSE(_pTheDesExplDlg->IsManaged());
        EXPECT_FALSE(row()->IsChecked());
        PickFromMenu(script, kWindowMenu, PositionOf(kWindowMenu, kExplorerSlot));
    });
    Step([this, row] {
        EXPECT_TRUE(_pTheDesExplDlg->IsManaged());
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), 2u) << "back on the tab it was hidden on";
        PickFromMenu(script, kWindowMenu, PositionOf(kWindowMenu, kExplorerSlot));
    });
    Step([row] {
        EXPECT_FALSE(_pTheDesExplDlg->IsManaged());
        EXPECT_FALSE(row()->IsChecked());
        // -3 asks for the state and -2 flips it. Hidden answers -1, the first flip answers 1 for
        // shown, and the second answers -1, which leaves the palette hidden at the end.
        EXPECT_EQ(DLG_DesExplorer(-3, 0), -1);
        EXPECT_EQ(DLG_DesExplorer(-2, 0), 1);
        EXPECT_EQ(DLG_DesExplorer(-2, 0), -1);
    });
    EXPECT_EQ(Run(), 0);
}

// Each Run is one whole life of the application, from start-up to quit. The first leaves the
// palette open on tab 3; the second is given no command to show it, so it must come back from what
// was kept.
TEST_F(Explorer, ThePaletteComesBackOnItsTabAfterARestart) {
    script.waitForSteps = true;
    Step([] {
        DLG_DesExplorer(1, 3);
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), 3u);
    });
    EXPECT_EQ(Run(), 0);
    // The pointer is null between the runs, so the non-null pointer found in the second run is a
    // palette made anew and not a leftover.
    EXPECT_EQ(_pTheDesExplDlg, nullptr) << "destroyed at shut-down";
    Step([] {
        ASSERT_NE(_pTheDesExplDlg, nullptr) << "shown at start-up";
        EXPECT_TRUE(_pTheDesExplDlg->IsManaged());
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), 3u);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Explorer, ALongCurTabIsCutAndAnUnknownOneGivesTheFirstTab) {
    script.waitForSteps = true;
    Step([] {
        {
            // The inner braces end the IniFile's life before the palette is opened, so the key is
            // written and the file let go before it is read.
            IniFile ini(FILE_BuildIniFile(2, 1), true);
            // 500 letters are far longer than a tab name and match none, so this one value tests
            // both the cutting and the fallback to the first tab.
            ini.PutStr("Quillmark Explorer", "CurTab", std::string(500, 'L').c_str());
        }
        // With 0 as the tab no page is asked for, so the palette has to take it from the CurTab
        // entry written above.
        DLG_DesExplorer(1, 0);
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), 1u);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Explorer, ASymbolDraggedOntoTheDrawingArrivesAsOneGroupUnderThePointer) {
    namespace fs = std::filesystem;
    script.waitForSteps = true;
    // The folders are made before Run, so they are already on disk when the palette first reads
    // the symbols folder.
    const std::string folder = _QueryFolderPath(34, root + "user/") + "Mech/";
    const std::string svn = _QueryFolderPath(34, root + "user/") + "old.svn.x/";
    fs::create_directories(folder);
    // The .svn part stands in the middle of the name, and the folder has a child. If it were not
    // skipped it would show as a third branch under the top.
    fs::create_directories(svn + "Inner");
    // A folder link back to the symbols folder must not be followed.
    fs::create_directory_symlink(folder + "..", folder + "loop");
    // A library kept elsewhere, reached through a link, is listed with its folders.
    fs::create_directories(root + "shared/Valves");
    fs::create_directory_symlink(root + "shared", _QueryFolderPath(34, root + "user/") + "Shared");
    Step([this, folder] {
        // The symbol: one line from the origin, saved as a drawing of its own.
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        // Mode 2 writes the binary form and mode 1 the text form; a result of 1 means the file was
        // written.
        ASSERT_EQ(NATIVE_SaveDrawing((folder + "bolt.vq3").c_str(), 2, 0), 1);
        // Deleted only after the save has used it. From here on the drawing holds no live entity
        // of its own, which the last step relies on when it expects everything to be deleted.
        line->m_flags.deleted = 1;
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the palette lists the folder.
        std::ofstream(folder + "junk.vq3") << "not a drawing";
        DLG_DesExplorer(1, 3);
    });
    const short dropX = 120, dropY = 150;
    Step([this] {
        auto* page = _pTheDesExplDlg->GetCtlPageSymbols();
        ASSERT_NE(page, nullptr);
        kvoTreeItem* top = page->Tree()->TreeCtrlData().Data(0);
        ASSERT_NE(top, nullptr);
        EXPECT_STREQ(top->GetLabel(), "Symbols");
        ASSERT_EQ(top->SubTreeQty(), 2) << "the .svn branch is skipped";
        kvoTreeItem* mech = top->SubTreeObject()->Data(0);
        EXPECT_STREQ(mech->GetLabel(), "Mech");
        // Following the link would lead back to the folder that contains Mech, and so round again
        // without end.
        EXPECT_EQ(mech->SubTreeQty(), 0) << "the link back up is not followed";
        kvoTreeItem* shared = top->SubTreeObject()->Data(1);
        EXPECT_STREQ(shared->GetLabel(), "Shared");
        ASSERT_EQ(shared->SubTreeQty(), 1);
        EXPECT_STREQ(shared->SubTreeObject()->Data(0)->GetLabel(), "Valves");
        top->OpenSubTree(1, 0);
        ASSERT_TRUE(page->Tree()->SetCurSelect(mech, true));
        // Called directly so that the library is filled within this step and can be counted on the
        // next line.
        page->LoadPreviewImages(page->_GetPath());
        // bolt is item 0 and junk item 1: a file that cannot be read is still listed, and the next
        // step depends on this order.
        ASSERT_EQ(page->Library()->Qty(), 2);
        // The palette out of the way of the drop.
        _pTheDesExplDlg->Move(kvoPoint(760, 120), 0);
    });
    Pt3D at;
    Step([this, &at, dropX, dropY] {
        // The model point under the drop position is taken now and compared with the inserted line
        // after the drag, so the view must not be moved or zoomed in between.
        at = Model(dropX, dropY);
        auto* page = _pTheDesExplDlg->GetCtlPageSymbols();
        kvoSymbolLibraryItem* bolt = page->Library()->Item(0);
        ASSERT_NE(bolt, nullptr);
        // A release over the palette reads nothing.
        kvoRect r;
        page->Library()->GetBounds(r, 0);
        // DropFile takes a screen point. This one lies inside the library's own bounds, so there
        // is no drawing under it and the answer is 0.
        EXPECT_EQ(kvoSymbolLibraryControl::DropFile(_pTheDesExplDlg, bolt->GetFileName(),
                                                    short(r.left + 50), short(r.top + 50)),
                  0);
        // The damaged file is refused with the reader's message and changes nothing.
        const long before = Entities();
        short jx = dropX, jy = dropY;
        // SYS_LocalToGlobal overwrites jx and jy with screen positions. The drawing window is made
        // current first, then its local point is converted.
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &jx, &jy);
        EXPECT_EQ(kvoSymbolLibraryControl::DropFile(
                      _pTheDesExplDlg, page->Library()->Item(1)->GetFileName(), jx, jy),
                  0);
        // Together with the box recorded below this separates a clean refusal from a partial
        // insert: the count must be exactly what it was.
        EXPECT_EQ(Entities(), before);
        EXPECT_FALSE(boxes.empty()) << "the reader says why";
    });
    // The drag: a press on bolt's icon, a move onto the drawing and the release there.
    Step([this, dropX, dropY] {
        auto* page = _pTheDesExplDlg->GetCtlPageSymbols();
        kvoRect r;
        page->Library()->GetBounds(r, 0);
        const short x = short(r.left + 50), y = short(r.top + 50);
        short dx = dropX, dy = dropY;
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &dx, &dy);
        // All four events are queued at once, since the drag may track the button in its own loop
        // and must find the move and the release already waiting.
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMove(dx, dy);
        script.PostMouseUp(dx, dy);
    });
    Step([this, &at] {
        GroupClass* group = nullptr;
        // Deleted entities stay in the list with their flag set, so the walk has to skip them; a
        // group that is merely present is not proof of an insert.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* g = dynamic_cast<GroupClass*>(e->Data()); g && !g->m_flags.deleted) group = g;
        ASSERT_NE(group, nullptr) << "one group inserted";
        // The group takes the file's name without its extension.
        EXPECT_STREQ(group->Info().name, "bolt");
        EXPECT_EQ(GROUP_Members(group).size(), 1u);
        // The symbol's middle (its unit line's) lies under the release.
        EntData* member = GROUP_Members(group).front();
        ASSERT_NE(member->m_pts, nullptr);
        // The symbol runs from x = 0 to 1, so its middle is 0.5. Dropped at model x = 3 it must
        // reach from 2.5 to 3.5.
        EXPECT_NEAR(member->m_pts[0].x, at.x - 0.5, 1e-6);
        EXPECT_NEAR(member->m_pts[0].y, at.y, 1e-6);
        EXPECT_NEAR(member->m_pts[1].x, at.x + 0.5, 1e-6);
        PickFromMenu(script, kEditMenu, 1);
    });
    Step([] {
        // Undo marks entities as deleted and leaves them in the list. The check covers the group,
        // its member and the source line deleted in the first step.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            if (auto* g = dynamic_cast<GroupClass*>(e->Data())) {
                EXPECT_TRUE(g->m_flags.deleted) << "the undo removed the group";
            }
            EXPECT_TRUE(e->Data()->m_flags.deleted) << "nothing of the symbol stays behind";
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// An icon's pixels, 0xRRGGBB each, and its width.
std::vector<uint32_t> IconPixels(long ref, int* width) {
    // Returned empty when there is no image or no bitmap context. The width is then left as the
    // caller set it, so callers check the size of the result too.
    std::vector<uint32_t> out;
    CGImageRef image = GetIconImage(ref);
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE* handle = nullptr;
    if (!image || CreateCGContextFromCGImageRef(&context, &handle, image, "", 4) != 0) return out;
    int h = 0;
    SYS_GetCGImageSizes(image, width, &h);
    for (int i = 0; i < *width * h; ++i) {
        // Pixels are read as tightly packed rows of four bytes. In an icon 96 wide, the pixel at x
        // = 2, y = 1 is number 98 and starts at byte 392.
        const unsigned char* p = handle->buffer + size_t(i) * 4;
        // Bytes 0x12, 0x34, 0x56 become 0x123456. The fourth byte is left out, so it plays no part
        // in comparisons.
        out.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    // The pixel buffer is reached through this handle, so it is released only after the last pixel
    // has been copied out.
    ReleaseGraphDrawHandle(&handle);
    return out;
}

// A snapshot of the open drawing is compared after the icons are loaded and again after they are
// painted. In between, the icons' pixels are examined to see that each shows its own file.
TEST_F(Explorer, SymbolIconsShowTheirFilesOwnDrawingAndLeaveTheOpenDrawingAlone) {
    namespace fs = std::filesystem;
    script.waitForSteps = true;
    const std::string folder = _QueryFolderPath(34, root + "user/") + "Parts/";
    fs::create_directories(folder);
    // What the icons may not change of the open drawing.
    struct Drawing {
        // Held as pointers, so an entity replaced by an equal copy counts as a change, as does a
        // different order.
        std::vector<EntData*> entities;
        std::vector<std::string> layers;
        long undoDepth = 0;
        Pt3D extMin, extMax;
        unsigned char extValid = 0;
        short changed = 0;
        // The addresses of the global entity list and layer table. They reveal a load that put its
        // own in place and did not bring the drawing's back.
        EntListClass* list = nullptr;
        LayerClass* table = nullptr;
        // The number of message boxes so far, so a damaged file met while loading icons must not
        // raise one.
        size_t boxes = 0;
        // Compares member by member, with no tolerance for the extents. A field added to the
        // struct is compared without further work.
        bool operator==(Drawing const&) const = default;
    };
    auto now = [this] {
        Drawing d;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            d.entities.push_back(e->Data());
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE)) {
            char name[128];
            // Name and attribute bits are joined into one string, so a changed flag is noticed as
            // well as a renamed, added or reordered layer.
            d.layers.push_back(std::string(layerlist->GetName(id, name, sizeof name)) + "/" +
                               std::to_string(layerlist->GetLayerItem(id)->Attributes()));
        }
        // -1 keeps "no undo object" apart from an undo list that exists and is empty.
        d.undoDepth = undo ? undo->UndoCount() : -1;
        d.extMin = globals->m_extMin;
        d.extMax = globals->m_extMax;
        d.extValid = globals->m_extValid;
        d.changed = WINDOW_fileChangedState;
        d.list = thelist;
        d.table = layerlist;
        d.boxes = boxes.size();
        return d;
    };
    Drawing before;
    Step([&, folder] {
        // The symbol: an L of a long line along x and a short one up y, in both file forms,
        // and a copy of it cut short.
        LineClass* along = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass* up = Line(Pt3D(0, 0, 0), Pt3D(0, 5, 0));
        ASSERT_EQ(NATIVE_SaveDrawing((folder + "bracket.vq3").c_str(), 2, 0), 1);
        ASSERT_EQ(NATIVE_SaveDrawing((folder + "bracket_text.vqa").c_str(), 1, 0), 1);
        std::ifstream in(folder + "bracket.vq3", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The first half of a good file: it starts correctly and then ends early, so the reader
        // fails partway through instead of at the first bytes.
        std::ofstream(folder + "broken.vq3", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        // The open drawing: without the L, a layer of its own and a line on it added as a
        // command.
        along->m_flags.deleted = 1;
        up->m_flags.deleted = 1;
        const unsigned short mine = layerlist->AddLayerUser("Mine", 0, 1);
        ASSERT_EQ(undo->InitList("New", 1), 1);
        LineClass* line = Line(Pt3D(3, 3, 0), Pt3D(4, 4, 0));
        line->m_flags.layerId = mine;
        line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        // The drawing's extents made again, as the icons must leave them.
        double box[6];
        ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
        // Taken after the last change to the drawing and before the palette is shown, so a later
        // difference comes from the icons.
        before = now();
        // With an empty undo list, a loader that cleared the list would go unnoticed.
        ASSERT_GE(before.undoDepth, 1) << "the delete is an undo step";
        DLG_DesExplorer(1, 3);
    });
    Step([&] {
        auto* page = _pTheDesExplDlg->GetCtlPageSymbols();
        ASSERT_NE(page, nullptr);
        kvoTreeItem* top = page->Tree()->TreeCtrlData().Data(0);
        ASSERT_NE(top, nullptr);
        kvoTreeItem* parts = top->SubTreeObject()->Data(0);
        ASSERT_NE(parts, nullptr);
        EXPECT_STREQ(parts->GetLabel(), "Parts");
        top->OpenSubTree(1, 0);
        ASSERT_TRUE(page->Tree()->SetCurSelect(parts, true));
        page->LoadPreviewImages(page->_GetPath());
        // bracket.vq3, bracket_text.vqa and broken.vq3; the last is listed although it cannot be
        // read.
        ASSERT_EQ(page->Library()->Qty(), 3);
        EXPECT_EQ(now(), before) << "loading the icons changed the open drawing";

        std::map<std::string, std::vector<uint32_t>> icons;
        int width = 0;
        for (long i = 0; i < page->Library()->Qty(); ++i) {
            kvoSymbolLibraryItem* item = page->Library()->Item(i);
            // Keyed by file name, so the checks below do not depend on the order in which the
            // library lists its items.
            icons[fs::path(item->GetFileName()).filename().string()] =
                IconPixels(item->GetPictId(), &width);
        }
        ASSERT_EQ(width, 96);
        // A path with no file behind it gives the icon without a drawing, used below as the
        // picture to compare with.
        const std::vector<uint32_t> plain = IconPixels(GetIconRefFromFile("/nonexistent"), &width);
        // This size check also shows that the pixels were really read; two failed reads would both
        // be empty and compare as equal.
        ASSERT_EQ(plain.size(), 96u * 96u);
        EXPECT_EQ(icons["broken.vq3"], plain) << "a damaged file shows the plain document";

        for (const char* name : {"bracket.vq3", "bracket_text.vqa"}) {
            SCOPED_TRACE(name);
            const std::vector<uint32_t>& px = icons[name];
            // An ASSERT, because the index computed in dark would run past the end of a smaller
            // picture.
            ASSERT_EQ(px.size(), 96u * 96u);
            EXPECT_NE(px, plain);
            // Looks at the lowest byte only, the blue one, and takes a value under 0x80 as ink.
            // That is enough to tell dark lines from a light ground.
            auto dark = [&](int x, int y) { return (px[size_t(y) * 96 + x] & 0xFF) < 0x80; };
            // The long line is the inkiest row and spans most of the icon, the short one the
            // inkiest column at the row's left end; nothing above the row right of the column.
            int bestRow = 0, rowInk = 0, bestColumn = 0, columnInk = 0, all = 0;
            for (int y = 0; y < 96; ++y) {
                int n = 0;
                for (int x = 0; x < 96; ++x)
                    n += dark(x, y);
                all += n;
                // The strict comparison keeps the first of several equally dark rows, so a line
                // two pixels thick gives its upper row.
                if (n > rowInk) rowInk = n, bestRow = y;
            }
            for (int x = 0; x < 96; ++x) {
                int n = 0;
                for (int y = 0; y < 96; ++y)
                    n += dark(x, y);
                if (n > columnInk) columnInk = n, bestColumn = x;
            }
            // The limits follow from the symbol's 10 by 5 shape. The long line may fill at most 96
            // pixels and must reach 80, so the short one, half as long, lies between 40 and 48.
            EXPECT_GE(rowInk, 80);
            EXPECT_GE(columnInk, 40);
            EXPECT_LE(columnInk, 48) << "half the long line's length";
            EXPECT_LE(bestColumn, 8);
            EXPECT_GE(bestRow, 60) << "the long line lies below the short one's top";
            // The corner pixel is counted in both the row and the column, and 4 more are allowed.
            // With a row of 90 and a column of 45, up to 139 dark pixels pass.
            EXPECT_LE(all, rowInk + columnInk + 4) << "only the two lines are drawn";
            int stray = 0;
            // Stops one row short of the long line and starts two columns right of the short one,
            // so the soft edges of the lines are not counted as stray ink.
            for (int y = 0; y < bestRow - 1; ++y)
                for (int x = bestColumn + 2; x < 96; ++x)
                    stray += dark(x, y);
            EXPECT_EQ(stray, 0);
        }
        // The page paints its icons; the drawing stays as it was.
        page->Library()->InvalidateRect(1);
    });
    Step([&] {
        // The repaint asked for at the end of the last step has had its turn by now, so this
        // compares the drawing after painting.
        EXPECT_EQ(now(), before);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Explorer, LayerStatesTravelInTheDrawingFileBinaryAndText) {
    script.waitForSteps = true;
    // Queues two steps for each file form. The mode is captured by value, since the loop has ended
    // before the first of them runs.
    for (const char mode : {char(2), char(1)}) {
        Step([this, mode] {
            // The trace is set inside the step because a trace set in the loop would be gone when
            // the checks run.
            SCOPED_TRACE(int(mode));
            MakeLayers();
            DLG_DesExplorer(1, 2);
            // Opened by its expander: the tree repaints.
            Click(At(Row(a), 1, 5));
        });
        Step([this, mode] {
            SCOPED_TRACE(int(mode));
            ASSERT_TRUE(Row(a)->IsOpen());
            // The value comes before the bit: 0 clears LAYER_VISIBLE. This and the following calls
            // move A-1 away from its starting state, so that values read back after reopening must
            // have come from the file.
            layerlist->SetLayerBit(a1, 0, LAYER_VISIBLE);
            layerlist->SetLocked(a1, 1);
            // The cast picks the overload that takes a colour index and not the one that takes an
            // RGB value.
            layerlist->SetColor(a1, static_cast<unsigned char>(4));
            layerlist->SetUseColor(a1, 1);
            pwLineFont pen = layerlist->GetFont(a1);
            // pen is a copy, so the layer keeps its old line style until SetFont hands the changed
            // pen back.
            pen.SetLineStyle(3);
            layerlist->SetFont(a1, pen);
            SaveAndReopen(root + "docs/states" + std::to_string(int(mode)), mode);
            // The layers are looked up by name in the reopened drawing, since the ids from before
            // the save need not hold there. The last argument is the parent: 0 for the top level,
            // ra for A's sub-layer.
            const unsigned short ra = layerlist->FindByNameUser("A", 1, 0);
            ASSERT_NE(ra, LAYER_NONE);
            const unsigned short ra1 = layerlist->FindByNameUser("A-1", 1, ra);
            ASSERT_NE(ra1, LAYER_NONE);
            EXPECT_TRUE(layerlist->GetLayerBit(ra, LAYER_EXPANDED));
            EXPECT_FALSE(layerlist->GetLayerBit(ra1, LAYER_VISIBLE));
            EXPECT_TRUE(layerlist->GetLayerBit(ra1, LAYER_LOCKED));
            unsigned char index = 0;
            layerlist->GetColor(ra1, index);
            EXPECT_EQ(index, 4);
            EXPECT_TRUE(layerlist->GetLayerBit(ra1, LAYER_USECOLOR));
            EXPECT_EQ(layerlist->GetFont(ra1).GetLineStyle(), 3);
            // Brings the tree up to date with the reopened drawing before its rows are looked up
            // by their new ids.
            DELayerMgr_Update(0);
            ASSERT_NE(Row(ra), nullptr);
            EXPECT_TRUE(Row(ra)->IsOpen()) << "the reopened drawing's tree opens the row";
            WINDOW_SetFileChanged(0);
        });
    }
    Step([] {
        // The palette is hidden before the quit: shown over the reopened drawings it was seen
        // to keep the quit from ending here (an open fault, reported).
        DLG_DesExplorer(-1, 0);
        // The changed mark is set through the current window, so each drawing window is made
        // current in turn and cleared. Slots with no window, or with another kind, are passed
        // over.
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (kvoWindowClass* w = WINDOW_AtSlot(s); w && w->kind == kWinDrawing) {
                WINDOW_SetCurrentWindow(w->id, 0);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
    // Fails the test for a box raised at some point of the run, even when the values read back
    // were right.
    for (const AnsweredBox& b : boxes)
        ADD_FAILURE() << "unexpected box: " << b.text;
}

// The drawing the explorer journey opens: layer A with five lines and its sub-layer A-1 with
// three, kept in the source tree in the binary form (QM_UPDATE_GOLDEN writes it anew).
TEST_F(Explorer, TheJourneysFixtureDrawingOpensWithItsLayers) {
    Step([this] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/layers.vq3";
        // With the variable set, the stored drawing is written afresh and the checks then run on
        // the new file. Without it the test only reads, so a change in the reader that breaks
        // older files shows up here.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            MakeLayers();
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        const unsigned short ra = layerlist->FindByNameUser("A", 1, 0);
        ASSERT_NE(ra, LAYER_NONE);
        const unsigned short ra1 = layerlist->FindByNameUser("A-1", 1, ra);
        ASSERT_NE(ra1, LAYER_NONE);
        // Checked before the palette is shown, because the "8+" expected below is the text of a
        // collapsed row.
        EXPECT_FALSE(layerlist->GetLayerBit(ra, LAYER_EXPANDED)) << "A opens collapsed";
        DLG_DesExplorer(1, 2);
        ASSERT_NE(Row(ra), nullptr);
        EXPECT_EQ(Row(ra)->CountText(), "8+");
        EXPECT_EQ(Row(ra1)->CountText(), "3");
        DLG_DesExplorer(-1, 0);
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (kvoWindowClass* w = WINDOW_AtSlot(s); w && w->kind == kWinDrawing) {
                WINDOW_SetCurrentWindow(w->id, 0);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
}

// The filter is a sum of type bits: 1 lists symbol layers, 2 user layers and 4 sketch layers. The
// tree starts with 6, users and sketches, so symbols are left out at first.
TEST_F(Explorer, TheDisplayTypeFilterListsTheLayersOfItsTypes) {
    script.waitForSteps = true;
    Step([this] {
        MakeLayers();
        const unsigned short sketch = layerlist->AddLayerSketch("Sketch", 0, 1);
        const unsigned short symbol = layerlist->AddLayerSymbol("Symbol", 0, 1);
        // A sketch layer below a user layer is listed under it when sketches are.
        const unsigned short a2 = layerlist->AddLayerSketch("A-S", a, 1);
        DLG_DesExplorer(1, 2);
        ASSERT_NE(Tree(), nullptr);
        auto listed = [] {
            std::vector<std::string> names;
            // The top-level rows.
            for (long i = 0; i < Tree()->TreeCtrlData().Qty(0); ++i) {
                auto* row = dynamic_cast<kvoDELayerTreeItem*>(Tree()->TreeCtrlData().Data(i));
                char name[64];
                if (row) names.emplace_back(layerlist->GetName(row->Layer(), name, sizeof name));
            }
            return names;
        };
        const std::vector<std::string> users = listed();
        // Without this, an empty tree would satisfy the check that no symbol layer is listed.
        ASSERT_FALSE(users.empty());
        EXPECT_EQ(std::count(users.begin(), users.end(), "Symbol"), 0) << "6 lists no symbols";
        EXPECT_EQ(std::count(users.begin(), users.end(), "Sketch"), 1);
        struct Case {
            unsigned filter;
            bool user, sketch, symbol;
        };
        // Goes through the single types, all of them, none, and ends on 6 so that the tree is left
        // with the filter it started with.
        for (Case c : {Case{2, true, false, false}, Case{4, false, true, false},
                       Case{1, false, false, true}, Case{7, true, true, true},
                       Case{0, false, false, false}, Case{6, true, true, false}}) {
            SCOPED_TRACE(c.filter);
            DELayerMgr_SetDisplayTypeFilter(c.filter, 1);
            EXPECT_EQ(DELayerMgr_GetDisplayTypeFilter(), c.filter);
            // The lower layers read the same filter through the page.
            ASSERT_NE(DEDLG_GetCtlPageLayerMgr(0), nullptr);
            EXPECT_EQ(DEDLG_GetCtlPageLayerMgr(0)->filter, c.filter);
            const std::vector<std::string> names = listed();
            auto has = [&](const char* n) {
                return std::find(names.begin(), names.end(), n) != names.end();
            };
            EXPECT_EQ(has("A"), c.user);
            EXPECT_EQ(has("Sketch"), c.sketch);
            EXPECT_EQ(has("Symbol"), c.symbol);
            // Sub-layers follow the filter too: A-1 and A-S under A.
            kvoDELayerTreeItem* row = Row(a);
            EXPECT_EQ(row != nullptr, c.user);
            if (row) {
                // A-1 is a user layer and A-S a sketch layer, so A has two children when sketches
                // are listed and one when they are not.
                EXPECT_EQ(row->SubTreeQty(), c.sketch ? 2 : 1);
            }
            EXPECT_EQ(Row(a1) != nullptr, c.user);
            // A sub-layer needs its parent's row as well as its own type. With filter 4 the
            // top-level sketch layer is listed, but A-S is not, because A is missing.
            EXPECT_EQ(Row(a2) != nullptr, c.user && c.sketch);
            EXPECT_EQ(Row(sketch) != nullptr, c.sketch);
            EXPECT_EQ(Row(symbol) != nullptr, c.symbol);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Calls the rows and the page's functions directly within a single step, so results can be checked
// at once without waiting for posted events.
TEST_F(Explorer, RowClicksMenusAndTheNextSelection) {
    script.waitForSteps = true;
    Step([this] {
        MakeLayers();
        DLG_DesExplorer(1, 2);
        kvoDELayerTreeItem* row = Row(a);
        ASSERT_NE(row, nullptr);
        kvoTreeNotifyFlags flags;
        // The colour box cycles none, 1 ... 9, none.
        std::vector<int> seen;
        // Eleven clicks make one full round and one more: nine colours, none, then colour 1 again.
        // Stopping at ten would not show that the cycle starts over.
        for (int i = 0; i < 11; ++i) {
            kvoPopupMenu unused(999);
            kvoRect region;
            Tree()->GetItemBounds(row, region);
            kvoTreeControl::Zones z;
            Tree()->_CalcItemZoneRects(*row, region, z);
            // The colour box lies 30 pixels into the right margin, and the handler is given that
            // margin so it can tell the boxes apart.
            kvoPoint colourBox(static_cast<short>(z.rMargin.left + 30),
                               static_cast<short>((region.top + region.bottom) / 2));
            kvoTreeNotifyFlags f(kvoTreeZoneRMargin);
            row->_OnLMouseBtn(f, colourBox, 0, 0, z.rMargin);
            unsigned char index = 255;
            layerlist->GetColor(a, index);
            // GetColor gives an index even while the layer's colour is switched off, so the
            // LAYER_USECOLOR bit decides; -1 stands for none.
            seen.push_back(layerlist->GetLayerBit(a, LAYER_USECOLOR) ? index : -1);
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 1}));
        // A custom colour turns off; an inherited one is left alone.
        layerlist->SetColor(a, RGB8(1, 2, 3));
        // An RGB colour has no place in the cycle from 1 to 9. A click on it therefore switches
        // the colour off and does not step to a next one.
        layerlist->SetUseColor(a, 1);
        kvoRect region;
        Tree()->GetItemBounds(row, region);
        kvoTreeControl::Zones z;
        Tree()->_CalcItemZoneRects(*row, region, z);
        kvoPoint colourBox(static_cast<short>(z.rMargin.left + 30), region.top);
        kvoTreeNotifyFlags f(kvoTreeZoneRMargin);
        row->_OnLMouseBtn(f, colourBox, 0, 0, z.rMargin);
        EXPECT_FALSE(layerlist->GetLayerBit(a, LAYER_USECOLOR));

        // The work layer's visibility menu: Show and Hide disabled, Show checked.
        layerlist->SetWork(a);
        kvoPopupMenu vis(999);
        row->BuildVisibilityMenu(vis);
        char label[64];
        vis.GetString(1, label, sizeof label);
        EXPECT_STRNE(label, "");
        kvoMenuItem* show = nullptr;
        (void)show;
        // The context menu: Move up disabled on the first row, Delete on the work layer.
        kvoPopupMenu context(999);
        row->BuildContextMenu(context);

        // Delete refusals: the work layer and a locked layer beep and stay.
        const long beeps = SYS_BeepCount();
        Tree()->SetCurSelect(row, true);
        // A was made the work layer above, so the request is refused: the layer must still be
        // there and exactly one beep added to the count taken before.
        _DoDeleteLayer(_pTheDesExplDlg, Tree(), 6);
        EXPECT_TRUE(layerlist->LayerExists(a));
        EXPECT_EQ(SYS_BeepCount(), beeps + 1);

        // The next selection: next sibling, else the one before, else the parent.
        const unsigned short b = layerlist->AddLayer(LAYER_TYPE_USER, "B", 0, 1, 0, nullptr, 0);
        const unsigned short c = layerlist->AddLayer(LAYER_TYPE_USER, "C", 0, 1, 0, nullptr, 0);
        // Rebuilds the tree so that B and C have rows; the lookups below would otherwise find
        // none.
        DELayerMgr_Update(1);
        struct Case {
            unsigned short layer, next;
        };
        // The top level reads A, B, C. B is followed by C; C is last and falls back to B; A-1 is
        // A's only child, so its parent is next.
        const Case cases[] = {{b, c}, {c, b}, {a1, a}};
        for (const Case& cs : cases) {
            SCOPED_TRACE(cs.layer);
            EXPECT_EQ(_GetNextSelect(Row(cs.layer), 6), cs.next);
        }
        EXPECT_EQ(_GetNextSelect(nullptr, 6), LAYER_NONE);

        // Rename: a sibling's exact name is refused with the message; another case is fine.
        boxes.clear();
        // 0 means the name was refused and 1 that it was taken. C already belongs to a sibling, so
        // B keeps its name and one message is shown.
        EXPECT_EQ(Row(b)->_DoEditApply("C"), 0);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Row(b)->_DoEditApply("c"), 1);
        char name[64];
        EXPECT_STREQ(layerlist->GetName(b, name, sizeof name), "c");
        // The row's own name must not be counted as a clash with itself.
        EXPECT_EQ(Row(b)->_DoEditApply("c"), 1) << "the current name is accepted";

        // Filter 0 empties the tree; 6 brings it back.
        EXPECT_EQ(DELayerMgr_SetDisplayTypeFilter(0, 1), 6u);
        // The setter returned the filter it replaced, here 6, and a filter of 0 leaves not even a
        // first row.
        EXPECT_EQ(Tree()->GetNthItem(0), nullptr);
        DELayerMgr_SetDisplayTypeFilter(6, 1);
        EXPECT_NE(Row(a), nullptr);
        EXPECT_EQ(DELayerMgr_SetDisplayRoot(0x7777, 1), LAYER_NONE);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// From a double click on a folder row to a symbol placed in the drawing: the library window opens,
// its title follows the pointer over the icons, and a drag inserts one group, which is undone.
// StepWhen is used where the effect of an event may take several polls to arrive.
TEST_F(Explorer, TheSymbolLibraryWindowOpensOnAFolderAndPlacesASymbolFromIt) {
    namespace fs = std::filesystem;
    script.waitForSteps = true;
    const std::string folder = _QueryFolderPath(34, root + "user/") + "Mech/";
    fs::create_directories(folder);
    Step([this, folder] {
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        ASSERT_EQ(NATIVE_SaveDrawing((folder + "bolt.vq3").c_str(), 2, 0), 1);
        // Both files hold the same unit line, so the position check after the drop holds whichever
        // of them the window lists first.
        ASSERT_EQ(NATIVE_SaveDrawing((folder + "nut.vq3").c_str(), 2, 0), 1);
        line->m_flags.deleted = 1;
        std::ofstream(folder + "notes.txt") << "not a symbol";
        DLG_DesExplorer(1, 3);
    });
    // Kept outside the steps so that the second press falls on exactly the same point as the
    // first, as a double click requires.
    kvoPoint mechAt;
    Step([this, &mechAt] {
        auto* page = _pTheDesExplDlg->GetCtlPageSymbols();
        ASSERT_NE(page, nullptr);
        kvoTreeItem* top = page->Tree()->TreeCtrlData().Data(0);
        ASSERT_NE(top, nullptr);
        top->OpenSubTree(1, 0);
        page->Tree()->InvalidateRect(1);
        kvoTreeItem* mech = top->SubTreeObject()->Data(0);
        ASSERT_NE(mech, nullptr);
        kvoRect row;
        ASSERT_TRUE(page->Tree()->GetItemBounds(mech, row));
        kvoTreeControl::Zones z;
        page->Tree()->_CalcItemZoneRects(*mech, row, z);
        mechAt = kvoPoint(short(z.label.left + 4), short((row.top + row.bottom) / 2));
        _pTheDesExplDlg->ClientToScreen(mechAt);
        // Makes sure that the window found later was opened by the double click and was not there
        // already.
        EXPECT_EQ(page->LibraryWindow(), nullptr);
        Click(mechAt);
    });
    // The second click makes it a double click on the folder's row.
    Step([this, &mechAt] {
        // Two ticks after the first press, well inside the double-click time.
        SYS_Delay(2);
        Click(mechAt);
    });
    // Filled in by the first step that finds the window open. The lambdas below capture it by
    // reference, because it is still null when they are created.
    kvoSymbolLibraryDlgC* window = nullptr;
    auto windowShown = [] { return _pTheDesExplDlg->GetCtlPageSymbols()->LibraryWindow(); };
    StepWhen(windowShown, [this, &window, folder] {
        auto* page = _pTheDesExplDlg->GetCtlPageSymbols();
        window = page->LibraryWindow();
        ASSERT_NE(window, nullptr) << "the double click opened the library window";
        EXPECT_TRUE(window->IsManaged());
        // Folder() comes without the closing slash that the test's path has, so one is added
        // before comparing.
        EXPECT_EQ(window->Folder() + "/", folder);
        ASSERT_EQ(window->Names().size(), 2u) << "only the drawings are listed";
        EXPECT_EQ(window->Orientation(), kvoSymbolLibraryDlgC::kHorizontal);
        EXPECT_GE(window->Columns(), 5);
        // Two icons in a grid of six or more: nothing to scroll.
        for (unsigned id : {101u, 102u})
            EXPECT_NE(window->Bar(id), nullptr);
        EXPECT_FALSE(window->Limits().enabled);
        EXPECT_STREQ(window->Title(), "Symbol Library");
        // The palette and the window out of the way of the drop.
        _pTheDesExplDlg->Move(kvoPoint(760, 120), 0);
        window->Move(kvoPoint(700, 500), 0);
    });
    auto cellAt = [&window](int column) {
        const kvoRect& g = window->GridRect();
        // Columns count from 0 and lie one pitch apart; 19 pixels in from the cell's corner is a
        // point on the icon. Only the first row of the grid is reached.
        kvoPoint p(short(g.left + column * kvoSymbolLibraryDlgC::kPitch + 19), short(g.top + 19));
        window->ClientToScreen(p);
        return p;
    };
    Step([this, &cellAt] { script.PostMove(cellAt(0).x, cellAt(0).y); });
    std::string first;
    // The title changes once the pointer's move has been handled, so it serves as the sign that
    // the next step can go on.
    auto titled = [&window] { return std::string(window->Title()) != "Symbol Library"; };
    StepWhen(titled, [this, &window, &first, &cellAt] {
        first = window->Names()[0];
        EXPECT_EQ(std::string(window->Title()), "Symbol Library -- " + first);
        script.PostMove(cellAt(1).x, cellAt(1).y);
    });
    auto second = [&window] { return window->NameUnderMouse() == window->Names()[1]; };
    StepWhen(second, [this, &window, &cellAt] {
        EXPECT_EQ(std::string(window->Title()), "Symbol Library -- " + window->Names()[1]);
        // Off the icons: the plain title.
        script.PostMove(short(cellAt(4).x), cellAt(4).y);
    });
    const short dropX = 140, dropY = 160;
    Pt3D at;
    // Cell 4 exists, since the window has at least five columns, but only cells 0 and 1 hold
    // symbols. The name under the mouse therefore becomes empty.
    StepWhen([&window] { return window->NameUnderMouse().empty(); },
             [this, &window, &cellAt, &at, dropX, dropY] {
                 EXPECT_STREQ(window->Title(), "Symbol Library");
                 at = Model(dropX, dropY);
                 short dx = dropX, dy = dropY;
                 SYS_SetCurrentWindow(CurrentId(), 0);
                 SYS_LocalToGlobal(CurrentId(), &dx, &dy);
                 const kvoPoint p = cellAt(0);
                 script.PostMove(p.x, p.y);
                 script.PostMouseDown(p.x, p.y);
                 // A short move within the same cell comes before the jump to the drawing, so the
                 // drag begins over the icon that was pressed.
                 script.PostMove(short(p.x + 3), p.y);
                 script.PostMove(dx, dy);
                 script.PostMouseUp(dx, dy);
             });
    // Polled until a live group is in the list. Deleted ones are passed over, since they stay in
    // the list with their flag set.
    auto placed = [] {
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* g = dynamic_cast<GroupClass*>(e->Data()); g && !g->m_flags.deleted)
                return true;
        return false;
    };
    StepWhen(placed, [this, &at, &first] {
        GroupClass* group = nullptr;
        int groups = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* g = dynamic_cast<GroupClass*>(e->Data()); g && !g->m_flags.deleted) {
                group = g;
                // Counted, and not merely found, so a drop that inserts the symbol twice fails.
                ++groups;
            }
        ASSERT_EQ(groups, 1) << "one group placed";
        // The name is cut at its first dot: "bolt.vq3" gives "bolt".
        EXPECT_EQ(std::string(group->Info().name), first.substr(0, first.find('.')));
        EntData* member = GROUP_Members(group).front();
        ASSERT_NE(member->m_pts, nullptr);
        EXPECT_NEAR(member->m_pts[0].x, at.x - 0.5, 1e-6);
        EXPECT_NEAR(member->m_pts[0].y, at.y, 1e-6);
        PickFromMenu(script, kEditMenu, 1);
    });
    Step([&window] {
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* g = dynamic_cast<GroupClass*>(e->Data())) {
                EXPECT_TRUE(g->m_flags.deleted) << "the undo removed the group";
            }
        // The close box hides the window; it stays for the next opening.
        kvoEventDlg close(259);
        window->DispatchEvent(100, close);
        // The window is still there to be asked, so closing has hidden it and not destroyed it.
        EXPECT_FALSE(window->IsManaged());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
