/*
 * Drives the window menu's functions against a 1024 by 768 screen: tiling drawings, collapsing and
 * flipping palettes, and bringing stray ones back into view. The fixture supplies a prompt window
 * above and a status window below, and the tests add a tools palette or drawings as needed.
 * Expected rectangles are worked out from the frame sizes rather than copied from a run. Window
 * ids, the flip chooser and the base folders are global state, so tests that change them rely on
 * the teardown or on their own last lines to put them back.
 */
#include "interaction/ui/testing/palette_fixture.h"
#include "interaction/windows/winmenu.h"

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/inicache/iniutils.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"

#include "platform/ui/kvorect.h"

namespace {

// Adds to the palette fixture the two windows that bound the free area from above and below. Tests
// without a tools palette simply don't call Tools() or ToolsEntry().
class WindowMenuTest : public PaletteTest {
protected:
    void SetUp() override {
        PaletteTest::SetUp();
        // The prompt window's bottom edge, 61, is the number from which the expected top edges are
        // computed; moving it means changing T and the AdjustForMenus check too.
        short id = 0;
        ASSERT_TRUE(WINDOW_Create(0, 20, 1024, 61, kWinPrompt, nullptr, &id));
        PromptWindowId = id;
        ASSERT_TRUE(WINDOW_CreateStatusWindow());
        WINDOW_InstallPaletteCommands();
    }
    void TearDown() override {
        // The flip test leaves its own chooser installed, so it is cleared here before the next
        // test runs.
        WINDOW_flipChooser = nullptr;
        PromptWindowId = StatusWindowId = -1;
        PaletteTest::TearDown();
    }
    // The tools palette as Window item 1.
    PopUpClass* ToolsEntry() {
        PopUpClass* p = Tools();
        globals->m_inputWinId[0] = p->GetWindowID();
        globals->m_inputWinShown[0] = 1;
        return p;
    }
    std::vector<kvoWindowClass*> Drawings(int n) {
        std::vector<kvoWindowClass*> made;
        for (int i = 0; i < n; ++i) {
            short id = 0;
            // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
            // returning void.
            EXPECT_TRUE(WINDOW_Create(100, 100, 400, 400, kWinDrawing, nullptr, &id));
            kvoWindowClass* w = nullptr;
            WINDOW_IdToClass(id, &w);
            made.push_back(w);
        }
        return made;
    }
    static kvoRect Bounds(const kvoWindowClass* w) {
        return kvoRect(w->left, w->top, w->right, w->bottom);
    }
};

// The work area, content rectangles whose frames (16 above, 7 at the sides, 10 below) stay
// clear: right of the tools palette's frame (43) by 2, below the prompt window (61) and 3 more,
// above the status window (726) less 3, inside the screen's right edge.
constexpr short L = 43 + 2 + 7, T = 61 + 1 + 16 + 3, R = 1024 - 7, B = 726 - 10 - 3;
// With L 52, T 81, R 1017 and B 713, the integer divisions give M 534, V 397, A 356 and C 712.
// Neighbouring columns keep 6 pixels each side of a split, so two drawings end at 528 and start at
// 540. Stacked ones are 28 apart, which leaves room for the upper frame's 10 below and the lower
// frame's 16 above.
constexpr short M = (L + R) / 2, V = (T + B) / 2, A = (L + R) / 3, C = 2 * (L + R) / 3;

TEST_F(WindowMenuTest, TilingPlacesUpToSixDrawings) {
    struct Case {
        int windows;
        std::vector<kvoRect> want; // w0, w1, ...
    };
    // Columns fill from the left, the lower half before the upper, and an odd last drawing takes
    // its whole column. With three, w0 is the lower left (top 425), w1 the upper left (bottom 397)
    // and w2 the full right column.
    const Case cases[] = {
        {1, {{L, T, R, B}}},
        {2, {{L, T, M - 6, B}, {M + 6, T, R, B}}},
        {3, {{L, V + 28, M - 6, B}, {L, T, M - 6, V}, {M + 6, T, R, B}}},
        {4, {{L, V + 28, M - 6, B}, {L, T, M - 6, V}, {M + 6, V + 28, R, B}, {M + 6, T, R, V}}},
        {5,
         {{L, V + 28, A - 6, B},
          {L, T, A - 6, V},
          {A + 6, V + 28, C - 6, B},
          {A + 6, T, C - 6, V},
          {C + 6, T, R, B}}},
        {6,
         {{L, V + 28, A - 6, B},
          {L, T, A - 6, V},
          {A + 6, V + 28, C - 6, B},
          {A + 6, T, C - 6, V},
          {C + 6, V + 28, R, B},
          {C + 6, T, R, V}}},
    };
    // The palette must exist before tiling: it moves the left edge from 35 to 52.
    ToolsEntry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        std::vector<kvoWindowClass*> w = Drawings(c.windows);
        WINDOW_Tile();
        for (int i = 0; i < c.windows; ++i) {
            SCOPED_TRACE(i);
            const kvoRect got = Bounds(w[static_cast<size_t>(i)]);
            const kvoRect& want = c.want[static_cast<size_t>(i)];
            EXPECT_EQ(got.left, want.left);
            EXPECT_EQ(got.top, want.top);
            EXPECT_EQ(got.right, want.right);
            EXPECT_EQ(got.bottom, want.bottom);
        }
        // The next case must find only its own drawings, or the tiling would count these as well.
        for (kvoWindowClass* each : w)
            WINDOW_Destroy(each->id);
    }
}

TEST_F(WindowMenuTest, SevenDrawingsTileTheFirstSixAndNoPaletteStartsFurtherIn) {
    std::vector<kvoWindowClass*> w = Drawings(7);
    WINDOW_Tile();
    EXPECT_EQ(w[0]->left, 35) << "35 pixels in without a tools palette";
    EXPECT_EQ(Bounds(w[6]).left, 100) << "the seventh stays";
    EXPECT_EQ(Bounds(w[6]).bottom, 400);
    // A screen rectangle shrinks to the free area, frames included.
    short l = 0, t = 0, r = 1024, b = 768;
    // Gives 35, 78, 1017 and 716. Tiling goes 3 pixels further in at top and bottom, hence T 81
    // and B 713.
    AdjustForMenus(&l, &t, &r, &b);
    EXPECT_EQ(l, 35);
    EXPECT_EQ(t, 61 + 1 + 16);
    EXPECT_EQ(r, 1024 - 7);
    EXPECT_EQ(b, 726 - 10);
}

TEST_F(WindowMenuTest, CollapsingKeepsAStripAlongTheChosenEdge) {
    PopUpClass* tools = Tools();
    kvoWindowClass* w = nullptr;
    WINDOW_IdToClass(tools->GetWindowID(), &w);
    ASSERT_NE(w, nullptr);
    w->Collapse();
    EXPECT_FALSE(w->collapsed) << "no direction set";
    w->collapseLeft = 1;
    w->Collapse();
    EXPECT_TRUE(w->collapsed);
    EXPECT_EQ(Content(w->id).right - Content(w->id).left, 12) << "a vertical palette's strip";
    EXPECT_EQ(Content(w->id).bottom - Content(w->id).top, 316);
    w->Collapse();
    EXPECT_EQ(Content(w->id).right - Content(w->id).left, 12) << "twice does nothing more";
    w->UnCollapse();
    EXPECT_EQ(Content(w->id).right - Content(w->id).left, 34);
    // Collapsing right keeps the strip at the right edge.
    w->collapseLeft = 0;
    w->collapseRight = 1;
    w->Collapse();
    // The open palette spans 2 to 36, so a 12 pixel strip on its right starts at 24.
    EXPECT_EQ(Content(w->id).left, 36 - 12);
    w->UnCollapse();
    EXPECT_EQ(Content(w->id).left, 2);
}

TEST_F(WindowMenuTest, TheFlipMenuOffersWhatThePaletteAllows) {
    // Static, so that the chooser lambda can reach both without capturing; the test changes answer
    // between calls to play different picks.
    static DoFlipMenuData seen;
    static short answer = 0;
    WINDOW_flipChooser = [](const DoFlipMenuData& d) {
        seen = d;
        return answer;
    };
    PopUpClass* tools = Tools();
    kvoWindowClass* w = nullptr;
    WINDOW_IdToClass(tools->GetWindowID(), &w);
    w->collapseBottom = 1;
    answer = 4; // collapse top
    EXPECT_EQ(WINDOW_DoFlip(tools->GetWindowID(), 10, 10), 4);
    EXPECT_TRUE(seen.flipAllowed);
    EXPECT_TRUE(seen.flipped3);
    EXPECT_EQ(w->collapseTop, 1);
    EXPECT_EQ(w->collapseBottom, 0) << "top and bottom exclude each other";
    answer = 1; // horizontal
    EXPECT_EQ(WINDOW_DoFlip(tools->GetWindowID(), 10, 10), 1);
    EXPECT_EQ(tools->GetWindowKind(), 2);
    // An id with no window gives -1, even though the chooser would still answer 1.
    EXPECT_EQ(WINDOW_DoFlip(999, 10, 10), -1);
    // For these menu ids the chooser's answer of 2 is dropped: the call returns 0 and the window
    // kind stays 3.
    for (short id : {114, 250, 251}) {
        SCOPED_TRACE(id);
        auto* p = new PopUpClass(3, POPUP_CUSTOM, TOOLTYPE_STANDARD, 0, 500, 100);
        p->SetGeometry2D(2, 2, 9, 9);
        for (int i = 0; i < 4; ++i)
            p->AddItemDummy();
        p->SetMenuID(id);
        ASSERT_EQ(p->Create(0), 1);
        answer = 2;
        EXPECT_EQ(WINDOW_DoFlip(p->GetWindowID(), 10, 10), 0) << "the flip items are off";
        EXPECT_FALSE(seen.flipAllowed);
        EXPECT_EQ(p->GetWindowKind(), 3);
    }
}

TEST_F(WindowMenuTest, OrganizePalettesBringsThemBackOnScreen) {
    PopUpClass* tools = Tools();
    kvoWindowClass* w = nullptr;
    WINDOW_IdToClass(tools->GetWindowID(), &w);
    w->collapseTop = 1;
    w->Collapse();
    // The position is held in three places, the platform window, the window class and the palette,
    // so all three are moved together. The limits span the full 34 by 316, not the collapsed
    // strip.
    SYS_movewindow(w->id, 3000, 3000, 0);
    w->SetLimits(3000, 3000, 3034, 3316);
    tools->SetPosition(3000, 3000);
    OrganizePalettes();
    const kvoRect r = Content(w->id);
    EXPECT_EQ(r.right - r.left, 34) << "uncollapsed";
    EXPECT_LE(r.right, 1024);
    EXPECT_LE(r.bottom, 768);
    EXPECT_EQ(r.left, 1024 - 34);
    EXPECT_EQ(tools->GetX(), r.left);
    EXPECT_FALSE(w->collapseTop);

    // A palette wider than the screen goes to 0 with the screen's width.
    short x = 100, y = 10, width = 2000, height = 50;
    WINDOW_ForceOnScreen(&x, &y, &width, &height, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(width, 1025);
}

TEST_F(WindowMenuTest, FewerMonitorsThanLastTimeBringThePalettesBack) {
    static ScratchDir dir("qm-monitors-test-");
    // Must come before the file name is built, so that the test's INI file lies in the scratch
    // folder and not among the user's settings.
    FILE_OverrideBaseFolders(dir.File("user/"), dir.File("all/"), dir.File("app/"));
    const std::string file = FILE_BuildIniFile(2, 0);
    PopUpClass* tools = Tools();
    // A stored count of 1 matches the present single monitor and leaves the palette at 3000; a
    // stored 2 means one has gone, and the palette returns to 990.
    for (short stored : {1, 2}) {
        SCOPED_TRACE(stored);
        {
            // The inner block ends this writer's life before GetCountMonitors runs and before the
            // file is opened again below.
            IniFile ini(file, true);
            ini.PutINT16("Monitor", "CountMonitors", stored);
        }
        SYS_movewindow(tools->GetWindowID(), 3000, 3000, 0);
        kvoWindowClass* w = nullptr;
        WINDOW_IdToClass(tools->GetWindowID(), &w);
        w->SetLimits(3000, 3000, 3034, 3316);
        tools->SetPosition(3000, 3000);
        GetCountMonitors(0);
        EXPECT_EQ(Content(tools->GetWindowID()).left, stored > 1 ? 1024 - 34 : 3000);
        IniFile ini(file, false);
        EXPECT_EQ(ini.GetINT16("Monitor", "CountMonitors", 0), 1) << "the count is kept";
    }
    FILE_OverrideBaseFolders("", "", "");
}

} // namespace
