// Drawing windows in the running application: whatever a person does with the windows (New,
// Tile, the Window menu's list, a click into another window, Close), the current window holds the
// current document; tiled windows fit their views to their new sizes; the design explorer and the
// status bar list the layers of the drawing made current; the Window menu follows a save's name.
#include "app/tests/running_app.h"

#include "display/windows/statuswin.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/desexplorer.h"
#include "interaction/dialogs/equationsdlg.h"
#include "interaction/dialogs/snapfiltersdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/promptbar.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/entities/layers.h"
#include "model/globals/inputslots.h"
#include "model/solids/primitives.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace {

constexpr short kWindowMenu = 138, kTileItem = 25, kFirstDrawingItem = 27;
constexpr short kHideAllItem = 24, kSnapFiltersItem = 14, kEquationsItem = 21, kMeshItem = 2;

class DrawingWindows : public RunningApp {
protected:
    static std::vector<kvoDrawWindowClass*> Drawings() {
        std::vector<kvoDrawWindowClass*> out;
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (auto* d = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s))) out.push_back(d);
        return out;
    }
    // The current window's document is the current one, and no other window's.
    static void ExpectOneCurrentDocument(const std::string& after) {
        SCOPED_TRACE(after);
        kvoDrawWindowClass* current = WINDOW_CurDrawWindow();
        ASSERT_NE(current, nullptr);
        for (kvoDrawWindowClass* d : Drawings())
            EXPECT_EQ(d->DocumentIsCurrent(), d == current) << RunningApp::Title(d->id);
        EXPECT_EQ(::viewlist, &current->viewlist);
        EXPECT_TRUE(current->viewlist.Contains(curDrawView));
        EXPECT_EQ(cp, current->plane.get());
    }
    // The Window menu's list of drawings as the menu shows it.
    static std::vector<std::string> WindowList() {
        std::vector<std::string> out;
        kvoMenu* menu = menuBar->Menu()->FindMenu(kWindowMenu);
        const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
        kvoMenuItem* tile =
            menuBar->Menu()->FindItem(unsigned(kWindowMenu) * 256 + unsigned(kTileItem));
        if (!record || !tile) return out;
        for (size_t i = size_t(menu->IndexOf(tile)); i < record->items.size(); ++i)
            if (!record->items[i].separator) out.push_back(record->items[i].text);
        return out;
    }
    // The status bar's layer pop-up as the screen shows it.
    static std::vector<uint32_t> LayerPopup() {
        int w = 0, h = 0;
        const std::vector<uint32_t> status = PresentedShot(StatusWindowId, &w, &h);
        const kvoRect r = WINDOW_StatusWidgets().layer;
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom && y < h; ++y)
            for (int x = r.left; x < r.right && x < w; ++x)
                out.push_back(status[size_t(y) * size_t(w) + size_t(x)]);
        return out;
    }
    // The explorer's Layers page row of a layer, null when it shows none.
    static kvoDELayerTreeItem* Row(unsigned short layer) {
        kvoDELayerTreeControl* tree = _pDELayerMgrPg ? _pDELayerMgrPg->GetTreeLayers() : nullptr;
        return tree ? dynamic_cast<kvoDELayerTreeItem*>(tree->TreeCtrlData().FindItem(
                          reinterpret_cast<const void*>(uintptr_t(layer)), 1, 1, 1))
                    : nullptr;
    }
};

TEST_F(DrawingWindows, TheCurrentWindowHoldsTheCurrentDocumentWhateverIsDoneWithTheWindows) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // A click into the content of the drawing window that is not the current one.
    auto clickOther = [this] {
        for (kvoDrawWindowClass* d : Drawings())
            if (d->id != CurrentId()) {
                WindowRef w = SYS_WindowOfId(d->id);
                const short x = short(w->content.left + 200), y = short(w->content.top + 200);
                script.PostMove(x, y);
                script.PostMouseDown(x, y);
                script.PostMouseUp(x, y);
                return;
            }
    };
    const Case cases[] = {
        {"File > New", [this] { CommandKey('n'); }},
        {"Window > Tile", [this] { Step([] { instream_options(kWindowMenu, kTileItem); }); }},
        {"File > New after Tile", [this] { CommandKey('n'); }},
        {"the first drawing of the Window menu",
         [this] { Step([] { instream_options(kWindowMenu, kFirstDrawingItem); }); }},
        {"Tile again", [this] { Step([] { instream_options(kWindowMenu, kTileItem); }); }},
        {"a click into another window", [this, clickOther] { Step(clickOther); }},
        {"File > Close", [this] { CommandKey('w'); }},
        {"File > New after Close", [this] { CommandKey('n'); }},
    };
    for (const Case& c : cases) {
        c.act();
        const std::string what = c.what;
        Step([what] {
            ExpectOneCurrentDocument(what);
            // What is drawn now goes into the current window's drawing.
            const long before = Entities();
            Line(Model(100, 100), Model(200, 150));
            EXPECT_EQ(Entities(), before + 1) << what;
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// Each tiled window's views take the window's new size and keep in sight what they showed: a
// shaded view is drawn with the window's own proportions.
TEST_F(DrawingWindows, TiledWindowsFitTheirViewsToTheirNewSizes) {
    std::vector<std::pair<double, double>> centres;
    Step([&] { Line(Model(100, 100), Model(400, 300)); });
    CommandKey('n');
    Step([&] {
        Line(Model(300, 200), Model(500, 400));
        for (kvoDrawWindowClass* d : Drawings()) {
            ViewClass* v = d->DocumentIsCurrent() ? curDrawView : d->drawView;
            centres.push_back(
                {(v->viewMin.x + v->viewMax.x) / 2, (v->viewMin.y + v->viewMax.y) / 2});
        }
        instream_options(kWindowMenu, kTileItem);
    });
    Step([&] {
        const std::vector<kvoDrawWindowClass*> all = Drawings();
        ASSERT_EQ(all.size(), 2u);
        for (size_t i = 0; i < all.size(); ++i) {
            kvoDrawWindowClass* d = all[i];
            SCOPED_TRACE(Title(d->id));
            short w = 0, h = 0;
            SYS_GetWinWidthHeight(d->id, &w, &h);
            ASSERT_LT(w, 700) << "tiled side by side";
            for (long k = 0; k < d->viewlist.Qty(); ++k) {
                ViewClass* v = d->viewlist[k];
                EXPECT_EQ(v->SMaxX, w - VIEW_SCROLL_BAND) << v->name;
                EXPECT_EQ(v->SMaxY, h - VIEW_SCROLL_BAND) << v->name;
                // The pixels stay square.
                EXPECT_NEAR(v->xScale, v->yScale, 1e-9 * v->xScale) << v->name;
            }
            ViewClass* v = d->DocumentIsCurrent() ? curDrawView : d->drawView;
            EXPECT_NEAR((v->viewMin.x + v->viewMax.x) / 2, centres[i].first, 1e-6)
                << "what the view showed stays in its middle";
            EXPECT_NEAR((v->viewMin.y + v->viewMax.y) / 2, centres[i].second, 1e-6);
        }
        ExpectOneCurrentDocument("tiled");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The explorer's Layers page and the status bar's layer name follow the drawing made current at
// once, by File > New and by the Window menu, before anything is edited.
TEST_F(DrawingWindows, TheExplorerAndTheStatusBarListTheLayersOfTheDrawingMadeCurrent) {
    unsigned short walls = LAYER_NONE;
    std::vector<uint32_t> wallsShown;
    Step([&] {
        walls = layerlist->AddLayer(LAYER_TYPE_USER, "Walls", 0, 1, 0, nullptr, 0);
        ASSERT_NE(walls, LAYER_NONE);
        layerlist->SetWork(walls);
        DLG_DesExplorer(1, 2);
        DELayerMgr_Update(1);
        WINDOW_DrawPopups();
    });
    Step([&] {
        ASSERT_NE(Row(walls), nullptr) << "the first drawing's layer is listed";
        wallsShown = LayerPopup();
        ASSERT_FALSE(wallsShown.empty());
        WINDOW_SetFileChanged(0);
    });
    CommandKey('n');
    Step([&] {
        ASSERT_FALSE(layerlist->LayerExists(walls));
        EXPECT_EQ(Row(walls), nullptr) << "the new drawing has no layer Walls";
        char name[64] = {};
        layerlist->GetName(layerlist->GetWork(), name, sizeof name);
        EXPECT_NE(Row(layerlist->GetWork()), nullptr) << name;
        EXPECT_NE(LayerPopup(), wallsShown) << "the status bar names the new drawing's " << name;
        instream_options(kWindowMenu, kFirstDrawingItem);
    });
    Step([&] {
        ASSERT_TRUE(layerlist->LayerExists(walls));
        EXPECT_NE(Row(walls), nullptr) << "back in the first drawing";
        EXPECT_EQ(LayerPopup(), wallsShown) << "the status bar names Walls again";
    });
    EXPECT_EQ(Run(), 0);
}

// A save under a new name shows at once in the title and in the Window menu's list, while the
// select tool runs.
TEST_F(DrawingWindows, TheWindowMenuAndTheTitleFollowASavesNewName) {
    CommandKey('n');
    Step([this] {
        Line(Model(100, 100), Model(200, 150));
        WINDOW_SetFileChanged(1);
        const std::vector<std::string> before = WindowList();
        ASSERT_EQ(before.size(), 2u);
        EXPECT_EQ(before[1], "Untitled 2");
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs/plate.vq3").c_str());
            return short(1);
        };
    });
    CommandKey('s');
    Step([this] {
        ASSERT_TRUE(std::filesystem::exists(root + "docs/plate.vq3"));
        EXPECT_EQ(Title(CurrentId()).rfind("plate.vq3", 0), 0u) << Title(CurrentId());
        const std::vector<std::string> after = WindowList();
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0], "Untitled 1");
        EXPECT_EQ(after[1], "plate.vq3");
    });
    EXPECT_EQ(Run(), 0);
}

// What is selected in one drawing is let go when another becomes current: a command on the
// selection never reaches into the drawing left.
TEST_F(DrawingWindows, TheSelectionIsLetGoWhenAnotherDrawingBecomesCurrent) {
    struct Case {
        const char* how;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"File > New", [] { menuBar->Action(129 * 256 + 1); }},
        {"the Window menu", [] { instream_options(kWindowMenu, kFirstDrawingItem); }},
    };
    CommandKey('n');
    // The lines outlive the loop: the steps run once the application does.
    std::vector<LineClass*> lines(std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        LineClass*& line = lines[k];
        const Case& c = cases[k];
        Step([&line, &c] {
            line = Line(Model(100, 100), Model(200, 150));
            gSelect->SelectOne(line, 1, 1, 1);
            ASSERT_EQ(gSelect->count, 1);
            WINDOW_SetFileChanged(0);
            c.act();
        });
        Step([&line, &c] {
            SCOPED_TRACE(c.how);
            EXPECT_EQ(gSelect->count, 0);
            EXPECT_EQ(line->m_flags.selected, 0);
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// Ctrl+W on a drawing with objects selected whole and by their faces: the selection goes with
// the drawing, and the program goes on (the menus updated for the drawing left, a drawing
// opened, another made current, the quit).
TEST_F(DrawingWindows, ClosingADrawingWithASelectionLetsItGoAndWorkGoesOn) {
    const std::string plate = root + "docs/plate.vq3";
    Step([&] {
        Line(Model(100, 100), Model(200, 150));
        ASSERT_EQ(NATIVE_SaveDrawing(plate.c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    CommandKey('n');
    Step([] {
        LineClass* first = Line(Model(100, 100), Model(200, 150));
        LineClass* second = Line(Model(120, 200), Model(260, 220));
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(block);
        block->DrawAllWindows(kDrawNormal);
        gSelect->SelectOne(first, 1, 1, 1);
        gSelect->SelectOne(second, 0, 1, 1);
        SelectInfoStruct faces;
        ASSERT_TRUE(ENTSEL_NewRecord(&faces));
        for (long id : {3L, 5L})
            ENTSEL_AddPId(&faces, block, id, Pt3D(), nullptr, 6);
        faces.entity = block;
        entsel_AddSelect(&faces, 1, 1);
        ENTSEL_FreeRecord(&faces);
        ASSERT_EQ(gSelect->count, 3);
        WINDOW_SetFileChanged(0);
    });
    CommandKey('w');
    Step([&] {
        ASSERT_EQ(DrawingTitles().size(), 1u);
        EXPECT_EQ(gSelect->count, 0) << "records of the closed drawing kept";
        ExpectOneCurrentDocument("the close");
        // The menus follow a selection change: nothing of the closed drawing is read.
        ENTSEL_NotifySelect(1);
        ENTSEL_NotifySelect(2);
        LineClass* line = Line(Model(100, 300), Model(200, 350));
        gSelect->SelectOne(line, 1, 1, 1);
        EXPECT_EQ(gSelect->count, 1);
        WINDOW_SetFileChanged(0);
        SYS_FileDialogResponder().openFile = [plate](FileNameSpec* f, short) {
            *f = FileNameSpec(plate.c_str());
            return short(1);
        };
    });
    CommandKey('o');
    Step([] {
        EXPECT_EQ(DrawingTitles().size(), 2u) << "the drawing opened";
        EXPECT_EQ(Entities(), 1);
        instream_options(kWindowMenu, kFirstDrawingItem);
    });
    Step([] {
        ExpectOneCurrentDocument("the switch");
        EXPECT_EQ(Entities(), 2) << "the first drawing's lines";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A quit closes the drawings in table order: the one behind goes first, and when the question
// of the drawing in front is cancelled, its selection is still there.
TEST_F(DrawingWindows, AQuitCancelledInFrontKeepsTheFrontDrawingsSelection) {
    LineClass* line = nullptr;
    CommandKey('n');
    Step([&] {
        ASSERT_EQ(DrawingTitles().size(), 2u);
        line = Line(Model(100, 100), Model(200, 150));
        gSelect->SelectOne(line, 1, 1, 1);
        WINDOW_SetFileChanged(1);
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(4); // Cancel
        };
        WINDOW_Quit();
    });
    Step([&] {
        EXPECT_EQ(Quitting, 0) << "the quit was cancelled";
        ASSERT_EQ(DrawingTitles().size(), 1u) << "the drawing behind closed";
        ASSERT_EQ(gSelect->count, 1);
        EXPECT_EQ(gSelect->records[0].entity, line);
        EXPECT_EQ(line->m_flags.selected, 1);
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(2); // Don't save
        };
    });
    EXPECT_EQ(Run(), 0);
}

// A quit cancelled at the first drawing's question leaves the drawing in front current, with
// its own document.
TEST_F(DrawingWindows, ACancelledQuitLeavesTheDrawingInFrontCurrent) {
    short front = -1;
    Step([] {
        Line(Model(100, 100), Model(200, 150));
        WINDOW_SetFileChanged(1);
    });
    CommandKey('n');
    Step([&] {
        front = CurrentId();
        Line(Model(100, 100), Model(200, 150));
        WINDOW_SetFileChanged(1);
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(4); // Cancel
        };
        WINDOW_Quit();
    });
    Step([&] {
        EXPECT_EQ(Quitting, 0) << "the quit was cancelled";
        EXPECT_EQ(DrawingTitles().size(), 2u);
        EXPECT_EQ(CurrentId(), front);
        ExpectOneCurrentDocument("the cancelled quit");
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(2); // Don't save
        };
    });
    EXPECT_EQ(Run(), 0);
}

// Window > Hide All Palettes takes the modeless palettes away with the tool palettes and brings
// back exactly those that were up; a drawing chosen from the list brings them back too. The rows
// of the palettes the command hid are greyed meanwhile; the others keep their state.
TEST_F(DrawingWindows, HidingAllPalettesTakesTheModelessPalettesAlongAndBringsThemBack) {
    auto shown = [](kvoDialog* d) { return d && d->GetSysObj() && d->IsVisible(); };
    auto toolsShown = [] {
        WindowRef w = SYS_WindowOfId(globals->FindSysWinId(kToolsSlot));
        return w && w->visible;
    };
    auto rowEnabled = [](short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kWindowMenu) * 256 + unsigned(item));
        return it && it->IsEnabled();
    };
    kvoDialog* snaps = nullptr;
    kvoDialog* equations = nullptr;
    CommandKey('n');
    Step([&] {
        instream_options(kWindowMenu, kSnapFiltersItem);
        instream_options(kWindowMenu, kEquationsItem);
        snaps = DLG_SnapFiltersPalette();
        equations = DLG_EquationPalette();
        ASSERT_TRUE(shown(snaps));
        ASSERT_TRUE(shown(equations));
        ASSERT_TRUE(toolsShown());
        const bool meshRow = rowEnabled(kMeshItem);
        instream_options(kWindowMenu, kHideAllItem);
        EXPECT_FALSE(toolsShown());
        EXPECT_FALSE(shown(snaps)) << "the snap filters went with the palettes";
        EXPECT_FALSE(shown(equations)) << "the equations went with the palettes";
        EXPECT_TRUE(snaps->IsManaged()) << "hidden, not closed";
        EXPECT_FALSE(rowEnabled(kSnapFiltersItem));
        EXPECT_FALSE(rowEnabled(kToolsSlot));
        EXPECT_EQ(rowEnabled(kMeshItem), meshRow) << "a row the command leaves alone";
        instream_options(kWindowMenu, kHideAllItem);
        EXPECT_TRUE(toolsShown());
        EXPECT_TRUE(shown(snaps));
        EXPECT_TRUE(shown(equations));
        EXPECT_TRUE(rowEnabled(kSnapFiltersItem));
        EXPECT_TRUE(rowEnabled(kToolsSlot));
        // Hidden once more, then a drawing chosen from the list shows the palettes' dialogs.
        instream_options(kWindowMenu, kHideAllItem);
        ASSERT_FALSE(shown(snaps));
        instream_options(kWindowMenu, kFirstDrawingItem);
        EXPECT_TRUE(shown(snaps));
        EXPECT_TRUE(shown(equations));
        instream_options(kWindowMenu, kHideAllItem);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Redrawing every window puts the prompt back over a passing message and leaves the current
// drawing window current.
TEST_F(DrawingWindows, RedrawingEveryWindowRewritesThePromptAndKeepsTheCurrentWindow) {
    CommandKey('n');
    Step([this] {
        const short current = CurrentId();
        PROMPT_Message(1, 0, "Pick the first point");
        PROMPT_Message(2, 0, "Passing");
        WINDOW_DrawAllWindows(kDrawNormal);
        EXPECT_EQ(promptState.kind, 5) << "the prompt written again";
        EXPECT_EQ(std::string(Prompt->message), "Pick the first point");
        EXPECT_EQ(CurrentId(), current);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Tile leaves the prompt line clear, and the View menu's user views follow the drawing made
// current from the Window menu.
TEST_F(DrawingWindows, TilingClearsThePromptAndTheUserViewsFollowTheDrawingChosen) {
    auto userViews = [] {
        std::vector<std::string> names;
        kvoMenu* menu = menuBar->Menu()->FindMenu(kShowViewMenu);
        const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
        if (record)
            for (const SysMenuItem& it : record->items)
                if (!it.separator) names.push_back(it.text);
        return names;
    };
    Step([] {
        VIEW_AddNewView(curDrawView->eyePt, curDrawView->refPt, curDrawView->upPt, VIEW_ID_USER,
                        "Elevation");
        VIEW_UpdateUserMenu();
    });
    CommandKey('n');
    Step([&] {
        EXPECT_TRUE(userViews().empty()) << "the new drawing has no user view";
        PROMPT_Message(1, 0, "Pick the first point");
        ASSERT_NE(std::string(Prompt->message), "");
        instream_options(kWindowMenu, kTileItem);
        EXPECT_EQ(std::string(Prompt->message), "") << "the prompt line is cleared";
        instream_options(kWindowMenu, kFirstDrawingItem);
        EXPECT_EQ(userViews(), std::vector<std::string>{"Elevation"});
        instream_options(kWindowMenu, short(kFirstDrawingItem + 1));
        EXPECT_TRUE(userViews().empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
