// A drawing window repainted through its views, end to end: the standard views, a zoom to the
// extents and the wireframe repaint of lines, an arc, a dashed pen with arrowheads and a display
// list, compared pixel for pixel with tests/golden/repaint2d.png. After a deliberate change of
// the drawing run the test once with QM_UPDATE_GOLDEN=1, look at the image, and commit it.
#include "display/views/arcball.h"
#include "display/views/docwindow.h"
#include "display/views/hideshow.h"
#include "display/views/viewrepaint.h"
#include "display/views/viewtoolhooks.h"
#include "foundation/base/quickbarhooks.h"
#include "foundation/base/toolwait.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/strings/testing/teststrings.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/views/viewtools.h"
#include "model/annotations/penstyles.h"
#include "model/curves/line.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entutil.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/rgbtable.h"
#include "model/views/testing/recording_output.h"
#include "model/views/testing/view_pixels.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

std::string GoldenPath() {
    return std::string(QM_DISPLAY_TEST_DIR) + "/golden/repaint2d.png";
}

class Repaint2D : public ::testing::Test {
protected:
    void SetUp() override {
        // A new drawing window fills the screen below the prompt and above the status strip: on
        // this screen its content is 600 x 400.
        SYSTEST_StartHeadlessScreen(614, 530);
        G2D_initpatterns();
        WINDOW_Init();
        PREFS_Init();
        // The pictures below are judged against a plain ground, not the default gradient.
        if (prefs && prefs->m_color) prefs->m_color->SetEnableGradient(0);
        // Nor with the world axes at the origin.
        if (prefs && prefs->m_general) prefs->m_general->m_axisShown = 0;
        rgbTable = new RGBTableClass;
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        ENTSEL_Startup();
        globals->m_pageProps = &page_;
        VIEW_InstallServices();
        VIEWUIO_InstallToolHooks();
        short status = -1;
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status), 1);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1); // with its standard views
        NewOption = 0; // a new window ends the running tool; there is none here
        window_ = WINDOW_CurDrawWindow();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        for (short id = 100; id >= 0; --id)
            WINDOW_Destroy(id);
        VIEW_SetServices(ViewServices());
        ENTSEL_Shutdown();
        globals = nullptr;
        app_.reset();
        delete rgbTable;
        rgbTable = nullptr;
        PREFS_CleanUp();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }

    void Drawing() {
        thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        thelist->Insert(new LineClass(Pt3D(10, 0, 0), Pt3D(10, 6, 0)));
        // An arc as its display polyline (arc entities regenerate through the modeler, which
        // this test does without).
        auto* arc = new EntData;
        arc->m_flags.SetType(ENT_BASE);
        std::vector<Pt3D> along;
        for (int i = 0; i <= 48; ++i) {
            const double a = 1.5 * 3.141592653589793 * i / 48;
            along.push_back(Pt3D(3 + 2 * std::cos(a), 3 + 2 * std::sin(a), 0));
        }
        arc->AssignPts(along.data(), static_cast<long>(along.size()));
        thelist->Insert(arc);
        // A dashed line with an arrowhead at each end.
        LineFontEntry dashes;
        dashes.count = 2;
        dashes.values[0] = 0.5;
        dashes.values[1] = -0.25;
        LFM_Table().push_back(dashes);
        auto* dashed = new LineClass(Pt3D(1, 5, 0), Pt3D(8, 5, 0));
        dashed->m_flags.pen.SetLineStyle(static_cast<unsigned char>(LFM_Table().size() - 1));
        dashed->m_flags.pen.SetArrowStart(1).ShowArrowStart(1).SetArrowEnd(3).ShowArrowEnd(1);
        dashed->m_flags.pen.SetArrowLength(0.6f).SetArrowWidth(0.3f);
        thelist->Insert(dashed);
        // A zigzag kept as a display list.
        auto* zigzag = new EntData;
        zigzag->m_flags.SetType(ENT_BASE);
        Pt3D corners[2] = {Pt3D(6, 1, 0), Pt3D(9, 3, 0)};
        zigzag->AssignPts(corners, 2);
        Pt3D head(0, 0, 0);
        zigzag->AssignDPts(&head, 5, 1);
        Pt3D zig[5] = {Pt3D(6, 1, 0), Pt3D(7, 3, 0), Pt3D(8, 1, 0), Pt3D(9, 3, 0), Pt3D(9, 1, 0)};
        DSP_AddMultiList(zigzag, zig, 5);
        thelist->Insert(zigzag);
    }

    // The window's content pixels.
    std::vector<uint32_t> Pixels(int* w, int* h) {
        return TEST_ViewPixels(window_->id, w, h, 0xFF000000u);
    }

    TestStringTable strings_{{{563, "Dynamic"},
                              {586, "Dynamic View"},
                              {565, "Top"},
                              {566, "Front"},
                              {567, "Isometric"},
                              {568, "Trimetric"},
                              {2139, "Bottom"},
                              {4012, "Left"},
                              {4013, "Right"},
                              {4014, "Back"}}};
    std::unique_ptr<GlobalClass> app_;
    DrawSizeProps page_;
    kvoDrawWindowClass* window_ = nullptr;
};

TEST_F(Repaint2D, ZoomAllAndRepaintMatchTheCommittedImage) {
    Drawing();
    VIEW_InitViews(0);
    ASSERT_NE(curDrawView, nullptr);
    EXPECT_EQ(curDrawView->IsSubType(255), 3);
    EXPECT_EQ(viewlist->Qty(), 8);
    curDrawView->Change(25);
    curDrawView->Repaint(1, 1, 1, nullptr);

    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Pixels(&w, &h);
    ASSERT_FALSE(pixels.empty());
    // The drawn pixels fill the extents fitted with 5 % margins.
    const uint32_t background = pixels[0];
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[size_t(y) * w + x] != background) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    short ex0, ey0, ex1, ey1;
    curDrawView->ModToWin(Pt3D(0, 0, 0), &ex0, &ey1);
    curDrawView->ModToWin(Pt3D(10, 6, 0), &ex1, &ey0);
    EXPECT_NEAR(x0, ex0, 1);
    EXPECT_NEAR(x1, ex1, 1);
    EXPECT_NEAR(y0, ey0, 1);
    EXPECT_NEAR(y1, ey1, 1);
    // The width spans 10 units plus two margins of 0.5.
    EXPECT_NEAR(curDrawView->viewMax.x - curDrawView->viewMin.x, 11, 1e-9);

    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SYS_WritePNG(GoldenPath().c_str(), pixels.data(), w, h));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(GoldenPath().c_str(), &golden, &gw, &gh)) << GoldenPath();
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    long differ = 0;
    for (size_t i = 0; i < golden.size(); ++i)
        differ += (golden[i] | 0xFF000000u) != pixels[i];
    EXPECT_EQ(differ, 0);
}

TEST_F(Repaint2D, ThePageFrameIsDrawnWhileItsPageIsShown) {
    Drawing();
    curDrawView->Change(25);
    DrawSizeProps& page = *globals->m_pageProps; // the drawing's own
    page.origin = Pt3D(1, 1, 0);
    page.width = 2;
    page.height = 1;
    short x0, y0, x1, y1;
    curDrawView->ModToWin(Pt3D(1, 1, 0), &x0, &y0);
    curDrawView->ModToWin(Pt3D(3, 2, 0), &x1, &y1);
    const std::vector<RecordingOutput::Segment> sides = {
        {x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
    auto frameSides = [&sides](RecordingOutput const& out) {
        return std::count_if(sides.begin(), sides.end(), [&out](auto const& side) {
            return std::find(out.segments.begin(), out.segments.end(), side) != out.segments.end();
        });
    };
    {
        RecordingOutput out;
        curDrawView->Repaint(1, 1, 1, nullptr);
        EXPECT_EQ(frameSides(out), 0);
    }
    page.showPageBreaks = true;
    RecordingOutput out;
    curDrawView->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(frameSides(out), 4);
}

TEST_F(Repaint2D, TheAxesAreDrawnWhileTheyAreShown) {
    Drawing();
    curDrawView->Change(25);
    const ViewClass& v = *curDrawView;
    const double L = 0.2 * std::min(v.viewMax.x - v.viewMin.x, v.viewMax.y - v.viewMin.y);
    short x0, y0, x1, y1;
    v.ModToWin(Pt3D(0, 0, 0), &x0, &y0);
    v.ModToWin(Pt3D(L, 0, 0), &x1, &y1);
    const RecordingOutput::Segment xAxis{x0, y0, x1, y1};
    auto drawn = [&] {
        RecordingOutput out;
        curDrawView->Repaint(1, 1, 1, nullptr);
        return std::find(out.segments.begin(), out.segments.end(), xAxis) != out.segments.end();
    };
    prefs->m_general->m_axisShown = 0;
    EXPECT_FALSE(drawn());
    prefs->m_general->m_axisShown = 1;
    EXPECT_TRUE(drawn());
    prefs->m_general->m_axisShown = 0;
}

TEST_F(Repaint2D, ZoomAllTakesInTheShownPage) {
    Drawing(); // 10 x 6
    DrawSizeProps& page = *globals->m_pageProps;
    page.origin = Pt3D(-2, 0, 0);
    page.width = 20;
    page.height = 8;
    curDrawView->Change(25);
    EXPECT_NEAR(curDrawView->viewMax.x - curDrawView->viewMin.x, 11, 1e-9) << "page not shown";
    page.showPageBreaks = true;
    curDrawView->Change(25);
    // From -2 to 18 with margins of 5 %.
    EXPECT_NEAR(curDrawView->viewMin.x, -3, 1e-9);
    EXPECT_NEAR(curDrawView->viewMax.x, 19, 1e-9);
}

// Remembers the user-view items appended to its menus.
class MenuItems : public kvoMenuBar {
public:
    bool HasMenu(short menu) const override { return menu == 140 || menu == 148; }
    void DeleteToEnd(unsigned menu, unsigned) override { items[static_cast<short>(menu)].clear(); }
    void AppendItem(short menu, const char* text, long) override { items[menu].push_back(text); }
    std::map<short, std::vector<std::string>> items;
};

TEST_F(Repaint2D, NamedViewsAndTheImageComeBackWithTheDrawing) {
    MenuItems menus;
    menuBar = &menus;
    thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    thelist->Insert(new LineClass(Pt3D(10, 0, 0), Pt3D(10, 6, 0)));
    thelist->Insert(new LineClass(Pt3D(2, 5, 0), Pt3D(8, 1, 0)));
    curDrawView->Change(25);
    VIEW_AddNewView(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Plan");
    VIEW_AddNewView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), VIEW_ID_USER, "Above");
    curDrawView->Change(25);
    EXPECT_EQ(menus.items[140], (std::vector<std::string>{"Plan", "Above"}));
    curDrawView->Repaint(1, 1, 1, nullptr);
    int w = 0, h = 0;
    const std::vector<uint32_t> before = Pixels(&w, &h);
    const std::string path = ::testing::TempDir() + "views_" + std::to_string(::getpid()) + ".vq3";
    ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);

    // Reopened in a new drawing window.
    ASSERT_EQ(WINDOW_AddDrawing(0), 1);
    window_ = WINDOW_CurDrawWindow();
    menus.items.clear();
    double version = FILEIO_PROGRAM_VERSION;
    FileNameSpec spec(path.c_str());
    spec.stream = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
    ASSERT_NE(spec.stream, 0);
    FileFlags flags;
    ASSERT_EQ(readdatabase(spec, 2, flags, version, FILE_OPEN_NEW_WINDOW, 1), 1)
        << NATIVE_LastReadReport();
    VIEW_UpdateUserMenu();
    EXPECT_EQ(menus.items[140], (std::vector<std::string>{"Plan", "Above"}));
    EXPECT_EQ(menus.items[148], (std::vector<std::string>{"Plan", "Above"}));
    ASSERT_NE(curDrawView, nullptr);
    EXPECT_STREQ(curDrawView->name, "Above");
    curDrawView->Repaint(1, 1, 1, nullptr);
    int w2 = 0, h2 = 0;
    EXPECT_EQ(Pixels(&w2, &h2), before);
    menuBar = nullptr;
    std::remove(path.c_str());
}

// An entity drawn in exclusive-or (a tool's rubber band) comes away pixel for pixel however much
// of it a repaint wiped meanwhile: the repaint draws it again inside what it repainted.
TEST_F(Repaint2D, ARubberBandComesAwayExactlyWhateverWasRepaintedUnderIt) {
    // As the shell connects them: an erase invalidates, the next pass of the loop repaints.
    ENTU_SetInvalidRectProc(&SYS_InvalidRect);
    Drawing();
    curDrawView->Change(25);
    auto passes = [] {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        for (int i = 0; i < 4 && WM_NextUpdate(); ++i)
            SYS_GetEvent(&x, &y, &key, &button, &window, 2);
    };
    passes();
    // The drawing inside the view's edge, which the window's own frame may draw over.
    int w = 0, h = 0;
    auto inside = [&] {
        const std::vector<uint32_t> all = Pixels(&w, &h);
        std::vector<uint32_t> out;
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x)
                out.push_back(all[size_t(y) * size_t(w) + size_t(x)]);
        return out;
    };
    const std::vector<uint32_t> clean = inside();
    const short id = window_->id;
    struct Case {
        const char* name;
        std::function<void(LineClass*)> meanwhile;
    } const cases[] = {
        {"the left half of the window updated",
         [&](LineClass*) {
             SYS_InvalidRect(id, 0, 0, static_cast<short>(w / 2), static_cast<short>(h));
             passes();
         }},
        {"the whole view repainted at once", [](LineClass*) { curDrawView->Change(1); }},
        {"moved after a part was updated",
         [&](LineClass* band) {
             SYS_InvalidRect(id, static_cast<short>(w / 3), 0, static_cast<short>(w), 40);
             passes();
             band->DrawAllWindows(kDrawXorOff);
             Pt3D to[2] = {Pt3D(2, 0.5, 0), Pt3D(9, 4, 0)};
             band->AssignPts(to, 2);
             band->Regen();
             band->DrawAllWindows(kDrawXor);
             passes();
         }},
        {"an entity it crosses erased and its area updated",
         [&](LineClass*) {
             EntData* arc = thelist->GetFirst()->Next()->Next()->Data();
             arc->DrawAllWindows(kDrawErase);
             passes();
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* band = new LineClass(Pt3D(1, 1, 0), Pt3D(9, 5.5, 0));
        band->Color(0, 0, 0);
        band->Regen();
        band->DrawAllWindows(kDrawXor);
        EXPECT_NE(inside(), clean) << "the band is shown";
        c.meanwhile(band);
        band->DrawAllWindows(kDrawXorOff);
        passes();
        EXPECT_EQ(inside(), clean);
        delete band;
    }
    // A band destroyed while shown is forgotten: a later repaint does not draw it.
    auto* left = new LineClass(Pt3D(1, 1, 0), Pt3D(9, 5.5, 0));
    left->Regen();
    left->DrawAllWindows(kDrawXor);
    delete left;
    curDrawView->Change(1);
    EXPECT_EQ(inside(), clean);
    ENTU_SetInvalidRectProc(nullptr);
}

// The tools through the platform's event seam, on the drawing zoomed to its extents.
class ViewTools : public Repaint2D {
protected:
    void SetUp() override {
        Repaint2D::SetUp();
        Drawing();
        curDrawView->Change(25);
        SYS_SetEventSource(&queue_);
        NewOption = 0;
        // The tools' wait, as far as the view tools use it: one event, Escape ending the tool.
        savedWait_ = toolWaitHooks;
        toolWaitHooks.getMouse = [](short* x, short* y, char* key, short* button, short,
                                    short* window) {
            SYS_GetEvent(x, y, key, button, window, 0);
            if (key && static_cast<unsigned char>(*key) == 5) NewOption = 1;
        };
    }
    void TearDown() override {
        toolWaitHooks = savedWait_;
        SYS_SetEventSource(nullptr);
        Repaint2D::TearDown();
    }
    // Window pixels to the screen's.
    Point Global(short x, short y) {
        SYS_LocalToGlobal(window_->id, &x, &y);
        Point p;
        p.h = x;
        p.v = y;
        return p;
    }
    void Click(short x, short y) {
        const Point g = Global(x, y);
        queue_.PostMouseDown(g.h, g.v);
        queue_.PostMouseUp(g.h, g.v);
    }
    SysEventQueue queue_;
    ToolWaitHooks savedWait_;
};

TEST_F(ViewTools, DynPanMovesTheDrawingWithThePointer) {
    short x0, y0;
    curDrawView->ModToWin(Pt3D(0, 0, 0), &x0, &y0);
    const Point from = Global(200, 200), to = Global(240, 225);
    queue_.PostMouseDown(from.h, from.v);
    queue_.PostMove(static_cast<short>(from.h + 15), static_cast<short>(from.v + 10));
    queue_.PostMove(to.h, to.v);
    queue_.PostMouseUp(to.h, to.v);
    VIEWUIO_UIO(-VIEWTOOL_DYN_PAN);
    short x1, y1;
    curDrawView->ModToWin(Pt3D(0, 0, 0), &x1, &y1);
    EXPECT_NEAR(x1 - x0, 40, 1);
    EXPECT_NEAR(y1 - y0, 25, 1);
}

TEST_F(ViewTools, ZoomUpClickDoublesTheScale) {
    const double scale = curDrawView->GetScale();
    Click(300, 200);
    VIEWUIO_UIO(-VIEWTOOL_ZOOM_UP);
    EXPECT_NEAR(curDrawView->GetScale(), 2 * scale, 1e-9);
}

// While Zoom Up waits for its rectangle, a drag is no mouse stroke; the switch comes back after.
TEST_F(ViewTools, ZoomUpTurnsMouseStrokesOffWhileItRuns) {
    static short seen = -1;
    seen = -1;
    const QuickBarHooks saved = quickBarHooks;
    quickBarHooks.load = [](unsigned char, char[][255], double const*, unsigned char const*) {
        seen = globals ? globals->m_strokesOn : -1;
    };
    globals->m_strokesOn = 1;
    Click(300, 200);
    VIEWUIO_UIO(-VIEWTOOL_ZOOM_UP);
    quickBarHooks = saved;
    EXPECT_EQ(seen, 0) << "off while the zoom asks for its rectangle";
    EXPECT_EQ(globals->m_strokesOn, 1);
}

TEST_F(ViewTools, HideAClickedLineThenUndo) {
    short x, y;
    curDrawView->ModToWin(Pt3D(5, 0, 0), &x, &y);
    EntData* bottom = thelist->GetFirst()->Data();
    Click(x, y);
    BLANK_uio(BLANK_HIDE);
    EXPECT_EQ(bottom->m_flags.shown, 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(bottom->m_flags.shown, 1);
}

// Clicks on the model points with Shift held, then lets Shift go.
class ShiftRepeat : public ViewTools {
protected:
    void ShiftClicks(std::vector<Pt3D> const& at) {
        for (const Pt3D& p : at) {
            short x, y;
            curDrawView->ModToWin(p, &x, &y);
            const Point g = Global(x, y);
            queue_.PostMouseDown(g.h, g.v, kModShift);
            queue_.PostMouseUp(g.h, g.v, kModShift);
        }
        const Point g = Global(5, 5);
        queue_.PostMove(g.h, g.v); // Shift up
    }
    EntData* Nth(int n) {
        EntListElement* el = thelist->GetFirst();
        while (n-- > 0)
            el = el->Next();
        return el->Data();
    }
};

TEST_F(ShiftRepeat, HideWithShiftHidesOnePickAtATimeEachUndoable) {
    EntData* bottom = Nth(0);
    EntData* side = Nth(1);
    ShiftClicks({Pt3D(5, 0, 0), Pt3D(10, 3, 0)});
    BLANK_uio(BLANK_HIDE);
    EXPECT_EQ(bottom->m_flags.shown, 0);
    EXPECT_EQ(side->m_flags.shown, 0);
    EXPECT_EQ(queue_.Pending(), 0u) << "the repetition ended when Shift went up";
    EXPECT_EQ(gSelect->Count(), 0);
    UNDO_UndoCmd(0); // one command a pick
    EXPECT_EQ(side->m_flags.shown, 1);
    EXPECT_EQ(bottom->m_flags.shown, 0);
}

TEST_F(ShiftRepeat, ShowWithShiftShowsOnePickAtATimeAmongTheGhosts) {
    EntData* bottom = Nth(0);
    EntData* side = Nth(1);
    const RGB8 colour = side->m_flags.pen.GetRGB();
    bottom->m_flags.shown = side->m_flags.shown = 0;
    ShiftClicks({Pt3D(5, 0, 0), Pt3D(10, 3, 0)});
    BLANK_uio(BLANK_SHOW);
    EXPECT_EQ(bottom->m_flags.shown, 1);
    EXPECT_EQ(side->m_flags.shown, 1);
    EXPECT_TRUE(side->m_flags.pen.GetRGB() == colour) << "its own colour, not its ghost's";
    UNDO_UndoCmd(0);
    EXPECT_EQ(side->m_flags.shown, 0);
    EXPECT_EQ(bottom->m_flags.shown, 1);
}

TEST_F(ShiftRepeat, PickingTheEntityJustShownAgainShowsNothingMore) {
    EntData* bottom = Nth(0);
    EntData* side = Nth(1);
    const RGB8 colour = side->m_flags.pen.GetRGB();
    bottom->m_flags.shown = side->m_flags.shown = 0;
    ShiftClicks({Pt3D(5, 0, 0), Pt3D(5, 0, 0)});
    BLANK_uio(BLANK_SHOW);
    EXPECT_EQ(bottom->m_flags.shown, 1);
    EXPECT_EQ(side->m_flags.shown, 0) << "the remaining ghost goes back to hidden";
    EXPECT_TRUE(side->m_flags.pen.GetRGB() == colour);
    UNDO_UndoCmd(0);
    EXPECT_EQ(bottom->m_flags.shown, 0) << "the repeated pick recorded nothing";
}

TEST_F(ViewTools, ATypedScaleThatIsNotANumberIsPutBack) {
    char field[32] = "abc";
    QBModifyViewScale(field, sizeof field);
    EXPECT_NEAR(std::atof(field), curDrawView->GetScale() / 100, 1e-4);
    std::snprintf(field, sizeof field, "-2");
    QBModifyViewScale(field, sizeof field);
    EXPECT_NEAR(curDrawView->GetScale(), 200, 1e-6);
}

TEST(Arcball, WindowPointsMapOntoTheBallOrItsRim) {
    struct Case {
        const char* name;
        short x, y;
        Pt3D on;
    };
    const Case cases[] = {
        {"the centre", 100, 100, Pt3D(0, 0, 1)},
        {"half way up", 100, 50, Pt3D(0, 0.5, std::sqrt(0.75))},
        {"on the rim to the right", 200, 100, Pt3D(1, 0, 0)},
        {"outside: onto the rim", 400, 500, Pt3D(0.6, -0.8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D p;
        PointOnUnitSphere(c.x, c.y, 100, 100, 100, &p);
        EXPECT_NEAR(p.x, c.on.x, 1e-12);
        EXPECT_NEAR(p.y, c.on.y, 1e-12);
        EXPECT_NEAR(p.z, c.on.z, 1e-12);
    }
}

double Degrees(Pt3D a, Pt3D b) {
    const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.length() * b.length());
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / 3.141592653589793;
}

class Rotate : public ViewTools {
protected:
    // A drag from (x, y) through the moves, in window pixels, then the tool.
    void Drag(short x, short y, std::vector<std::pair<short, short>> const& moves) {
        Point at = Global(x, y);
        queue_.PostMouseDown(at.h, at.v);
        for (auto [dx, dy] : moves) {
            at.h = static_cast<short>(at.h + dx);
            at.v = static_cast<short>(at.v + dy);
            queue_.PostMove(at.h, at.v);
        }
        queue_.PostMouseUp(at.h, at.v);
        VIEWUIO_UIO(-VIEWTOOL_DYN_ROTATE);
    }
};

TEST_F(Rotate, SmallSidewaysMovesAreIgnoredAndAnyUpOrDownTurns) {
    struct Case {
        const char* name;
        std::vector<std::pair<short, short>> moves;
        bool turns;
    };
    const Case cases[] = {
        {"one pixel sideways at a time", {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, false},
        {"two pixels sideways at a time", {{2, 0}, {-2, 0}, {2, 0}}, false},
        {"three pixels sideways", {{3, 0}}, true},
        {"one pixel down", {{0, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        curDrawView = VIEW_IdToClass(3); // back on the top view
        curview = curDrawView;
        const Pt3D norm = curDrawView->viewNorm;
        Drag(250, 150, c.moves);
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_STREQ(curDrawView->name, "Dynamic View");
        EXPECT_EQ(Degrees(norm, curDrawView->viewNorm) > 0.1, c.turns);
    }
    EXPECT_EQ(VIEW_UserViews().size(), 1u) << "one dynamic view, made once";
    EXPECT_TRUE(VIEW_IdToClass(3)->viewNorm == Pt3D(0, 0, -1)) << "the top view never turns";
}

TEST_F(Rotate, FromTheCentreToTheRimTurnsAQuarter) {
    // The ball's centre is the centre of what is visible.
    Pt3D c, lo, hi;
    ENTLIST_GetCenterExtents(4, &c, &lo, &hi);
    short cx, cy;
    curDrawView->ViewToWin(c.x, c.y, c.z, &cx, &cy);
    const Pt3D norm = curDrawView->viewNorm;
    // Amplified five times, a move of a fifth of the radius (or more) reaches the rim.
    const short step = static_cast<short>(0.45 * 600 / 5 + 1);
    Drag(cx, cy, {{step, 0}});
    EXPECT_NEAR(Degrees(norm, curDrawView->viewNorm), 90, 1e-6);
    // The model follows the pointer: its left side comes round to the front.
    EXPECT_GT(curDrawView->viewNorm.x, 0.99);
}

// With the trackball's origin set the ball turns about it, wherever the drawing lies: a drag from
// the origin's pixel to the rim turns a quarter.
TEST_F(Rotate, TheTrackballsOriginIsTheCentreOfTheBall) {
    static Pt3D origin;
    origin = Pt3D(9, 5, 0); // far from the centre of what is visible
    const ViewToolHooks saved = viewToolHooks;
    viewToolHooks.turnOrigin = [](Pt3D* o) {
        *o = origin;
        return true;
    };
    short cx, cy;
    curDrawView->ModToWin(origin, &cx, &cy);
    const Pt3D norm = curDrawView->viewNorm;
    const short step = static_cast<short>(0.45 * 600 / 5 + 1);
    Drag(cx, cy, {{step, 0}});
    EXPECT_NEAR(Degrees(norm, curDrawView->viewNorm), 90, 1e-6);
    viewToolHooks = saved;
}

// Escape while the ball waits for its next drag ends the tool: a drag after it turns nothing,
// and the arrow is back.
TEST_F(Rotate, EscapeEndsTheToolAndTheArrowComesBack) {
    Point at = Global(250, 150);
    queue_.PostMouseDown(at.h, at.v);
    queue_.PostMove(at.h, static_cast<short>(at.v + 20));
    queue_.PostMouseUp(at.h, static_cast<short>(at.v + 20));
    queue_.PostMove(static_cast<short>(at.h + 5), at.v);
    queue_.PostKeyDown(27, 0x35);
    queue_.PostKeyUp(27, 0x35);
    queue_.PostMouseDown(at.h, at.v);
    queue_.PostMove(at.h, static_cast<short>(at.v + 40));
    queue_.PostMouseUp(at.h, static_cast<short>(at.v + 40));
    // The turn of the first drag, seen when the tool stops.
    static ViewClass* turned = nullptr;
    static Pt3D first;
    turned = nullptr;
    const ViewToolHooks saved = viewToolHooks;
    viewToolHooks.viewTurned = [] {
        turned = curview;
        first = curview->viewNorm;
    };
    VIEWUIO_UIO(-VIEWTOOL_DYN_ROTATE);
    viewToolHooks = saved;
    ASSERT_NE(turned, nullptr) << "the first drag turned";
    EXPECT_TRUE(curDrawView->viewNorm == first) << "the drag after Escape turns nothing";
    EXPECT_EQ(NewOption, 1) << "Escape ends the tool";
    EXPECT_GT(queue_.Pending(), 0u) << "the tool stopped at Escape, not when input ran out";
    EXPECT_EQ(SYS_LastCursor(), 0) << "the arrow once the tool is left";
    NewOption = 0;
    queue_.Flush();
}

// Silhouettes are the view's: after a turn those of solids and modeler surfaces are made again
// for the turned view, even when it keeps the dynamic view's kind.
TEST_F(Rotate, ATurnMarksTheSilhouettesForTheTurnedView) {
    auto* solid = new SolidClass;
    auto* surface = new ASurfClass;
    thelist->Insert(solid);
    thelist->Insert(surface);
    solid->data.SilView = 20;
    surface->m_silViewKind = 20;
    Drag(250, 150, {{0, 5}});
    EXPECT_EQ(solid->data.SilView, 255);
    EXPECT_EQ(surface->m_silViewKind, -1);
}

TEST_F(Rotate, CommandsChosenWhileTheToolWaitsWorkOnTheDynamicView) {
    static short seen = 0;
    seen = 0;
    globals->SetExecuteInstreamCmd([](short, short, short) -> short { return ++seen; });
    Drag(250, 150, {{0, 5}});
    EXPECT_EQ(globals->CallExecuteInstreamCmd(132, 25, 1), 1) << "the tool's hook put back";
    globals->SetExecuteInstreamCmd(nullptr);
    curDrawView = curview = VIEW_IdToClass(3);
    EXPECT_EQ(UpdateExtentsView(132, 25, 1), 1);
    EXPECT_STREQ(curDrawView->name, "Dynamic View");
}

TEST_F(Rotate, TypedAnglesTurnAboutXThenZThroughTheReference) {
    ViewClass* v = curDrawView;
    const Pt3D ref = v->refPt;
    const double d = (v->eyePt - ref).length();
    const char* fields[3] = {"90", "0", "90"};
    QBArcBall(fields, 1); // not entered: nothing
    EXPECT_TRUE(v->eyePt == Pt3D(ref.x, ref.y, ref.z + d));
    QBArcBall(fields, 0);
    EXPECT_NEAR(v->eyePt.x - ref.x, d, 1e-3); // about z second: the eye ends on +x
    EXPECT_NEAR(v->eyePt.y - ref.y, 0, 1e-3);
    EXPECT_NEAR(v->eyePt.z - ref.z, 0, 1e-3);
    EXPECT_NEAR(v->upPt.z, 1, 1e-9);
    EXPECT_TRUE(v->refPt == ref);
    // A field that is not a number counts 0: the same turn about x then z, on the turned view.
    const Pt3D eye = v->eyePt;
    const char* odd[3] = {"90", "abc", "90"};
    QBArcBall(odd, 0);
    const char* plain[3] = {"90", "0", "90"};
    const Pt3D turnedOdd = v->eyePt;
    v->MakeView(eye, ref, Pt3D(0, 0, 1));
    QBArcBall(plain, 0);
    EXPECT_NEAR((turnedOdd - v->eyePt).length(), 0, 1e-6);
}

TEST_F(Rotate, AStartThatCannotFacetPutsBackSnappingPromptAndHook) {
    SCData snaps;
    SCData* const savedCursor = SmartCursor;
    SmartCursor = &snaps;
    snaps.EnableSnaps(0, 1);
    static short seen = 0;
    seen = 0;
    globals->SetExecuteInstreamCmd([](short, short, short) -> short { return ++seen; });
    // A shaded drag needs facets; the user stops their making.
    RenderOptions.dynamicMode = 3;
    thelist->Insert(new SolidClass);
    // The user's stop as the modeler's interrupt check leaves it, seen after the first body.
    globals->m_errorCode = 333;
    EXPECT_EQ(ARCBALL_uio(2), 0);
    EXPECT_EQ(snaps.SnapsEnabled(0), 1);
    EXPECT_EQ(globals->m_errorCode, 0) << "the interruption is taken";
    EXPECT_EQ(globals->CallExecuteInstreamCmd(132, 25, 1), 1) << "the caller's hook is back";
    EXPECT_EQ(promptState.kind, 5) << "the kept prompt shows again";
    EXPECT_EQ(RenderOptions.dynamicFlag, 0);
    globals->SetExecuteInstreamCmd(nullptr);
    RenderOptions.dynamicMode = 1;
    SmartCursor = savedCursor;
}

// Posts a click in the drawing window at the n-th time it has nothing to give.
class ClickWhenIdle : public SysEventQueue {
public:
    int clickAt = 0;
    Point where{};
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (SysEventQueue::Next(e, sleepTicks)) return true;
        if (++idle_ == clickAt) {
            PostMouseDown(where.h, where.v);
            PostMouseUp(where.h, where.v);
        } else if (idle_ > 1000) {
            NewOption = 1; // a spin that does not stop fails the test, not the run
        }
        return SysEventQueue::Next(e, sleepTicks);
    }

    // Takes what the click left (its release), so that the next test starts with the button up.
    void Drain() {
        short x, y, button, win;
        char key;
        while (Pending())
            SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    }

private:
    int idle_ = 0;
};

TEST_F(Rotate, AutoSpinTurnsFiveDegreesEachIdleMomentUntilAClick) {
    ClickWhenIdle source;
    source.clickAt = 6; // some idle moments, then the click
    source.where = Global(100, 100);
    SYS_SetEventSource(&source);
    RenderOptions.dynamicMode = 1;
    const Pt3D up = curDrawView->upPt;
    VIEW_AutoSpin();
    EXPECT_EQ(NewOption, 0) << "ended by the click";
    ASSERT_NE(curDrawView, nullptr);
    EXPECT_STREQ(curDrawView->name, "Dynamic View");
    // Whole steps of 5 degrees (the poll has idle moments between the source's): the camera
    // turns back about the vertical, so the drawing turns forwards.
    const double turned = Degrees(up, curDrawView->upPt);
    EXPECT_GE(turned, 4.999);
    EXPECT_NEAR(std::remainder(turned, 5.0), 0, 1e-6) << turned;
    EXPECT_GT(curDrawView->upPt.x, 0);
    EXPECT_EQ(RenderOptions.dynamicMode, 3);
    RenderOptions.dynamicMode = 1;
    source.Drain();
    SYS_SetEventSource(&queue_);
}

// A drawing that stored its background gives it to the preferences and to its window; one that
// asks for auto spin 3 turns to white on black in the other view convention.
TEST_F(Repaint2D, ADrawingsStoredColoursAreTheWindowsWhenItsFlagsAreApplied) {
    WindowRef port = SYS_WindowOfId(window_->id);
    ASSERT_NE(port, nullptr);
    FileFlags stored;
    stored.backgroundStored = 1;
    stored.red = 255;
    stored.green = 0;
    stored.blue = 51;
    stored.ProcessFlags();
    EXPECT_EQ(prefs->m_color->m_background, RGB8(255, 0, 51));
    EXPECT_EQ(port->backColor[0], 65535);
    EXPECT_EQ(port->backColor[1], 0);
    EXPECT_EQ(port->backColor[2], 13107);

    prefs->m_general->m_aerospaceViewDefs = 1;
    FileFlags dark;
    dark.autoSpin = 3;
    dark.ProcessFlags();
    EXPECT_EQ(prefs->m_general->m_aerospaceViewDefs, 0);
    EXPECT_EQ(prefs->m_color->m_background, RGB8(0, 0, 0));
    EXPECT_EQ(prefs->m_color->m_foreground, RGB8(255, 255, 255));
    EXPECT_EQ(port->backColor[0], 0);
    EXPECT_EQ(port->backColor[2], 0);
    prefs->m_general->m_aerospaceViewDefs = 1;
}

TEST_F(Rotate, ADrawingThatAsksToSpinSpinsWhenItsFlagsAreApplied) {
    ClickWhenIdle source;
    source.clickAt = 6;
    source.where = Global(100, 100);
    SYS_SetEventSource(&source);
    const Pt3D up = curDrawView->upPt;
    FileFlags flags;
    flags.autoSpin = 1;
    flags.ProcessFlags();
    EXPECT_STREQ(curDrawView->name, "Dynamic View");
    EXPECT_GE(Degrees(up, curDrawView->upPt), 4.999);
    RenderOptions.dynamicMode = 1;
    source.Drain();
    SYS_SetEventSource(&queue_);
}

} // namespace
