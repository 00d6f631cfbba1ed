// The palettes of the running application: the tools palette after start-up, picks made with
// the mouse through the event seam, the fly-outs' and the view tools' picks, the hide/show
// palette, the Window menu's palette commands, the palettes floating above the drawings, their
// pictures and their tips.
#include "app/tests/running_app.h"

#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/views/viewpalettes.h"
#include "interaction/views/viewtools.h"
#include "model/curves/line.h"
#include "model/globals/inputslots.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_tips.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "tools/entities/meshuio.h"
#include "tools/solids/assemblyuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/ui/toolsmenu.h"

#include <set>

namespace {

// Fixture for tests that drive the running application. A test queues its steps first, and they
// run in order once Run is called, so nothing has happened yet while the test body is still
// queueing. Locals that a step captures by reference must therefore live until Run returns, and
// loop variables are captured by value. Input posted in one step is checked in a later one. An
// ASSERT_ inside a step leaves just that lambda, not the test body.
class Palettes : public RunningApp {
protected:
    // RenderOptions is a global that tests in one process share. Without the reset a shaded mode
    // or environment map left by one test would become the next one's starting state, and the
    // render button test counts on the map being off at first.
    void SetUp() override {
        RunningApp::SetUp();
        // The render settings of a fresh process; the view tools change them.
        RenderOptions = RenderClass{};
    }
    // The content rectangle is in screen coordinates, so the tests can use it directly for posted
    // clicks. An id with no window gives a default rectangle instead of a crash.
    static kvoRect Content(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w ? kvoRect(w->content.left, w->content.top, w->content.right, w->content.bottom)
                 : kvoRect();
    }
    // A missing window and a hidden one both give false, so a test that needs the palette to exist
    // has to check that separately.
    static bool Visible(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w && w->visible;
    }
    // A click on a view tools button, where the palette stands when the step runs.
    void ClickViewButton(short item);
    // A click at the screen point.
    void Click(short h, short v) {
        // The point is captured by value because the step runs after the caller has returned from
        // here. Press and release use the same point, which makes it a plain click and not a drag.
        Step([this, h, v] {
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
        });
    }
    static PopUpClass* Palette(short menuId) {
        // The lookup's result is not returned. The pointer starts as null, so a lookup that writes
        // nothing is seen by the caller as null.
        PopUpClass* p = nullptr;
        POPUP_GetPopup(menuId, &p);
        return p;
    }
    // The Window menu's row of an item as the screen shows it, and its position (separators
    // counted); null and -1 when the menu has no such item.
    static const SysMenuItem* WindowRow(short item, short* position = nullptr) {
        kvoMenu* menu = menuBar->Menu()->FindMenu(138);
        // A menu command is the menu id times 256 plus the item, so item 27 of menu 138 is 35328 +
        // 27 = 35355. The Window menu tests use the same numbers directly.
        kvoMenuItem* it = menuBar->Menu()->FindItem(138 * 256 + static_cast<unsigned>(item));
        const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
        // The position counts from 1, as the subtraction in the return below shows, and it is
        // written for the caller even when the row itself comes back null.
        const int at = menu && it ? menu->IndexOf(it) : -1;
        if (position) *position = static_cast<short>(at);
        if (!record || at < 1 || at > static_cast<int>(record->items.size())) return nullptr;
        // This points into the menu record's own storage, so it is good only until the menu
        // changes. The tests ask for the row again in each step and do not keep it across a pick.
        return &record->items[static_cast<std::size_t>(at - 1)];
    }
    // Every visible floating window (palettes, the trackball) stands in front of every visible
    // drawing window.
    static bool FloatingAboveDrawings() {
        // The windows are walked from front to back. Once a visible drawing has been met, a
        // visible floating window found later stands behind it, and that is the failure looked
        // for. Hidden windows do not count.
        bool drawingSeen = false;
        for (const SysWindow* w : WM_Windows()) {
            if (!w->visible) continue;
            if (w->layer == SysLayer::Document) drawingSeen = true;
            if (w->layer == SysLayer::Floating && drawingSeen) return false;
        }
        return true;
    }
    // The screen as the backend last showed it (nothing composed for the asking).
    static uint32_t Shown(short h, short v) {
        // Reads without flushing, so drawing that has not reached the screen is not seen. A failed
        // read or a point off the screen gives 0, which is also black, so a caller that must tell
        // them apart from a real colour has to reject 0.
        std::vector<uint32_t> pixels;
        int w = 0, hgt = 0;
        if (!SYS_Backend()->ReadScreen(&pixels, &w, &hgt) || h < 0 || v < 0 || h >= w || v >= hgt)
            return 0;
        // Pixels lie row by row: on a screen 1600 wide the point (19, 88) is entry 88 * 1600 + 19
        // = 140819. The mask drops the top byte, so colours compare as plain red, green and blue.
        return pixels[std::size_t(v) * std::size_t(w) + std::size_t(h)] & 0xFFFFFFu;
    }
    // Pixels of a picture's ink (blue, red, green strokes) in a screen rectangle.
    static int InkPixels(short l, short t, short r, short b) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        // Flushing first brings pending drawing to the screen, so a palette can be shown and
        // measured within one step.
        WM_Flush();
        if (!SYS_Backend()->ReadScreen(&pixels, &w, &h)) return 0;
        int ink = 0;
        // The rectangle is clamped to the screen, so a palette partly outside it is counted for
        // its visible part and the index stays inside the buffer.
        for (int y = std::max<int>(t, 0); y < std::min<int>(b, h); ++y)
            for (int x = std::max<int>(l, 0); x < std::min<int>(r, w); ++x) {
                const uint32_t p = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                const int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
                // Ink is told from the grey, black and white of the button face by the spread
                // between the strongest and weakest channel. A grey of 192, 192, 192 has spread 0
                // and is skipped, while 200, 30, 30 has spread 170 and counts.
                if (std::max({red, green, blue}) - std::min({red, green, blue}) > 60) ++ink;
            }
        return ink;
    }
};

TEST_F(Palettes, TheToolsPaletteStandsAtTheLeftAfterStartUp) {
    // The hook has to be set before Run, which is what starts the application and calls it.
    onStarted = [] {
        ASSERT_NE(tools_popup, nullptr);
        const kvoRect r = Content(tools_popup->GetWindowID());
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 76);
        EXPECT_EQ(r.right - r.left, 34);
        EXPECT_EQ(r.bottom - r.top, 316);
        // The height is the palette's bottom edge on the screen, 76 + 316 = 392, and not its own
        // extent of 316. The view tools palette is placed from this value, three pixels further
        // down.
        EXPECT_EQ(gToolHeight, 392);
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 0);
        EXPECT_TRUE(Visible(tools_popup->GetWindowID()));
        EXPECT_EQ(globals->FindSysWinId(1), tools_popup->GetWindowID());
        EXPECT_EQ(tools_popup->GetNumItems(), 13);
        EXPECT_EQ(tools_popup->GetItemStrInternal(8), "Dimension");
        EXPECT_EQ(tools_popup->GetHelpStr(1), "Line");
        for (short i = 0; i < 13; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tools_popup->GetChildID(i), i) << "every tool has its fly-out";
        }
        EXPECT_EQ(Palette(115)->GetY(), 392 + 3) << "the view tools below the tools palette";
        EXPECT_EQ(Palette(115)->GetCurSel(), -1);
        EXPECT_NE(SYS_GetPicture(400), 0) << "the button pictures were loaded";
        EXPECT_NE(SYS_GetPicture(400 + 12000), 0);
    };
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, AClickPicksTheToolAndAFlyOutPickSendsItsParent) {
    // The palette's content starts at (2, 76), is 34 wide and has buttons 24 high. The point (19,
    // 160) is therefore the middle of button 3, counting from 0.
    Click(2 + 17, 76 + 3 * 24 + 12);
    Step([] {
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 3);
        EXPECT_EQ(tools_popup->GetCurSel(), 3);
        EXPECT_TRUE(tools_popup->IsHighlighted());
        // The array can hold empty slots, hence the null test. A pick in one palette must leave no
        // other palette highlighted.
        for (PopUpClass* p : _poparray) {
            if (p && p != tools_popup) {
                EXPECT_FALSE(p->IsHighlighted());
            }
        }
        // The fly-out is put at a known place so that the next click can be worked out from it:
        // 400 + 2 * 30 + 15 = 475 across and 312 down, the middle of its button 2.
        POPUP_Display(1, 400, 300, 1);
    });
    Click(400 + 2 * 30 + 15, 300 + 12);
    Step([] {
        // The fly-out keeps its own selection, 2, but the pending pair names the parent: palette
        // 100 and item 1, the tool that fly-out 1 belongs to.
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 1);
        EXPECT_EQ(tools_popup->GetCurSel(), 1);
        EXPECT_EQ(Palette(1)->GetCurSel(), 2);
        // No position is given here, so the following click looks up where the window stands and
        // does not assume a place.
        POPUP_Display(115, -1, -1, 1);
    });
    ClickViewButton(5);
    Step([] {
        EXPECT_EQ(Palette(115)->GetCurSel(), 5);
        EXPECT_EQ(globals->m_menuId, 100) << "view tools past the fourth keep the pending pair";
        EXPECT_EQ(globals->m_menuItem, 1);
        // The return to the select tool takes effect during the call, with no event needed, so it
        // can be checked in the same step.
        MENU_SetArrowTool();
        EXPECT_EQ(tools_popup->GetCurSel(), 0);
        EXPECT_EQ(globals->m_menuItem, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, TheWindowMenuHidesAndShowsTheToolsPalette) {
    Step([] {
        ASSERT_TRUE(Visible(tools_popup->GetWindowID()));
        // Item 1 is a toggle, and so is item 24 below. Each is used in pairs, so that the palette
        // is back on the screen before the next check begins.
        instream_options(138, 1);
        EXPECT_FALSE(Visible(tools_popup->GetWindowID()));
        instream_options(138, 1);
        EXPECT_TRUE(Visible(tools_popup->GetWindowID()));
        instream_options(138, 24);
        EXPECT_FALSE(Visible(tools_popup->GetWindowID())) << "all palettes hidden";
        // Hiding all palettes hides the window but leaves the palette's own shown mark set. That
        // mark therefore differs from the window's visibility here, and a check of one does not
        // stand for the other.
        EXPECT_TRUE(tools_popup->IsShown());
        instream_options(138, 24);
        EXPECT_TRUE(Visible(tools_popup->GetWindowID()));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, TheWindowMenuListsTheDrawingsAndBringsOneToTheFront) {
    CommandKey('n');
    Step([] {
        ASSERT_NE(menuBar, nullptr);
        // The drawings are listed from item 27 on: 138 * 256 + 27 = 35355 is the first and 35356
        // the second. Picking item 27 below is therefore picking "Untitled 1".
        kvoMenuItem* first = menuBar->Menu()->FindItem(35355);
        kvoMenuItem* second = menuBar->Menu()->FindItem(35356);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_STREQ(first->Label(), "Untitled 1");
        EXPECT_FALSE(first->IsChecked());
        EXPECT_TRUE(second->IsChecked()) << "the current drawing";
        instream_options(138, 27);
        EXPECT_EQ(Title(CurrentId()), "Untitled 1--Top");
        // The list is rebuilt for the new front drawing: its items are new ones.
        first = menuBar->Menu()->FindItem(35355);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsChecked());
    });
    EXPECT_EQ(Run(), 0);
}

// The screen point of a view tools button, where the palette opened.
short ViewButtonX(short item) {
    PopUpClass* p = nullptr;
    WindowRef w = POPUP_GetPopup(kViewToolsMenu, &p) ? SYS_WindowOfId(p->GetWindowID()) : nullptr;
    // Buttons are 30 wide and 15 reaches the middle of one. With the content's left edge at 90,
    // button 5 is hit at 90 + 150 + 15 = 255. Without a window the edge counts as 0, so the
    // palette has to be shown before the click.
    return static_cast<short>((w ? w->content.left : 0) + item * 30 + 15);
}
// The palette has a single row, so one height, 12 below the content's top, serves for each of its
// buttons.
short ViewButtonY() {
    PopUpClass* p = nullptr;
    WindowRef w = POPUP_GetPopup(kViewToolsMenu, &p) ? SYS_WindowOfId(p->GetWindowID()) : nullptr;
    return static_cast<short>((w ? w->content.top : 0) + 12);
}

// Defined outside the class because it uses the two functions above, which are declared after the
// class.
void Palettes::ClickViewButton(short item) {
    Step([this, item] {
        script.PostMouseDown(ViewButtonX(item), ViewButtonY());
        script.PostMouseUp(ViewButtonX(item), ViewButtonY());
    });
}

TEST_F(Palettes, TheViewAndHideShowPalettesAreBuiltAtStartUp) {
    onStarted = [] {
        PopUpClass* view = Palette(kViewToolsMenu);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetX(), 90);
        // This is 392 + 3, the bottom of the tools palette and a gap. A change in the tools
        // palette's height moves it.
        EXPECT_EQ(view->GetY(), 395);
        EXPECT_EQ(view->GetNumItems(), 10);
        EXPECT_EQ(view->GetNumRows(), 1);
        EXPECT_EQ(view->GetKeyName(), "ViewTools:");
        EXPECT_EQ(view->GetName(), "View Tools");
        const char* names[10] = {
            "Zoom Up", "Dyn Pan", "Dyn Zoom",   "Dyn Rotate", "Wireframe", "Hidden with Dimmed",
            "Hidden",  "Shaded",  "Use EnvMap", "Perspective"};
        const short pictures[10] = {192, 190, 191, 194, 278, 280, 279, 281, 6148, 282};
        for (short i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(view->GetItemStrInternal(i), names[i]);
            // Each button has a second picture whose id is 12000 higher, for example 192 and
            // 12192, and both must be loaded.
            EXPECT_EQ(view->GetPType(i), pictures[i]);
            EXPECT_NE(SYS_GetPicture(pictures[i]), 0) << "the button's picture was loaded";
            EXPECT_NE(SYS_GetPicture(static_cast<short>(pictures[i] + 12000)), 0);
            EXPECT_FALSE(view->GetHelpStr(i).empty());
        }
        EXPECT_EQ(view->GetValue(VIEWTOOL_WIREFRAME), 1) << "wireframe is checked from the start";
        EXPECT_EQ(view->GetValue(VIEWTOOL_PERSPECTIVE), 0);
        EXPECT_EQ(globals->FindSysWinId(kViewToolsSlot), view->GetWindowID());

        PopUpClass* blank = Palette(kHideShowMenu);
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(blank->GetKind(), POPUP_STRS);
        EXPECT_EQ(blank->GetNumItems(), 7);
        EXPECT_EQ(blank->GetKeyName(), "Show:");
        EXPECT_EQ(Title(blank->GetWindowID()), "Show/Hide");
        EXPECT_EQ(blank->GetDispStr(2), "Show ALL");
        EXPECT_EQ(blank->GetItemStrInternal(6), "Show Parents");
        EXPECT_EQ(blank->GetTearAwayID(0), 288);
        EXPECT_EQ(globals->FindSysWinId(kHideShowSlot), blank->GetWindowID());
        // Built at start-up does not mean shown. The palette has a window and a slot already, but
        // tests that click on it must first open it by its Window menu item.
        EXPECT_FALSE(Visible(view->GetWindowID())) << "shown from the Window menu";
    };
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, AZoomUpClickThenAClickInTheDrawingDoublesTheScale) {
    double scale = 0;
    kvoRect drawing;
    // The scale and the drawing's rectangle are taken in a step of their own, before the clicks
    // are posted, and the last step compares against them. The captures are by reference, which
    // works because the locals outlive Run.
    Step([&] {
        instream_options(138, kViewToolsSlot);
        ASSERT_TRUE(Visible(Palette(kViewToolsMenu)->GetWindowID()));
        ASSERT_NE(curDrawView, nullptr);
        scale = curDrawView->GetScale();
        drawing = Content(CurrentId());
    });
    Step([&] {
        // The button, then a plain click in the drawing as the window zoom waits for it.
        const short h = static_cast<short>((drawing.left + drawing.right) / 2 + 100);
        const short v = static_cast<short>((drawing.top + drawing.bottom) / 2);
        // All four events are queued together: the first pair chooses the tool and the second pair
        // is taken by the tool that is then waiting. The points are screen points, the second one
        // inside the drawing's content.
        script.PostMouseDown(ViewButtonX(VIEWTOOL_ZOOM_UP), ViewButtonY());
        script.PostMouseUp(ViewButtonX(VIEWTOOL_ZOOM_UP), ViewButtonY());
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    });
    Step([&] {
        // One click multiplies the scale by 2. The tolerance is relative to the starting scale, so
        // the check is equally strict at any zoom.
        EXPECT_NEAR(curDrawView->GetScale(), 2 * scale, 1e-9 * scale);
        EXPECT_EQ(Palette(kViewToolsMenu)->GetCurSel(), VIEWTOOL_ZOOM_UP);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, ZoomUpStaysChosenAndOptionReversesItsZoom) {
    // The factor is the result of two clicks in the drawing after a single pick. Plain clicks give
    // 2 * 2 = 4, and Option clicks give 0.5 * 0.5 = 0.25. A tool dropped after its first click
    // would give 2 or 0.5.
    struct Case {
        const char* name;
        unsigned short pickMods, clickMods;
        double factor;
    };
    const Case cases[] = {
        {"two clicks zoom twice", 0, 0, 4.0},
        {"Option held zooms out", 0, kModOption, 0.25},
    };
    // What each case saw before its pick; the steps run later, inside Run.
    struct Before {
        double scale = 0;
        kvoRect drawing;
        GlobalClass::ShiftHitHook option = nullptr;
    };
    // Declared outside the loop because the steps keep pointers into it and run only after the
    // loop has ended.
    Before before[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case c = cases[i];
        Before* b = &before[i];
        // A click elsewhere keeps the next pick from being a double click on the last.
        if (i > 0) ClickViewButton(VIEWTOOL_WIREFRAME);
        Step([b, i] {
            // The Window menu's command shows the palette (a second one would hide it).
            if (i == 0) instream_options(138, kViewToolsSlot);
            b->option = globals->GetExecuteWhenOptionHit();
            b->scale = curDrawView->GetScale();
            b->drawing = Content(CurrentId());
        });
        // The button is clicked once and the drawing twice. Modifiers are given separately for the
        // pick and for the clicks, so Option can be held for the zoom alone.
        Step([this, b, c] {
            const short h = static_cast<short>((b->drawing.left + b->drawing.right) / 2 + 100);
            const short v = static_cast<short>((b->drawing.top + b->drawing.bottom) / 2);
            script.PostMouseDown(ViewButtonX(VIEWTOOL_ZOOM_UP), ViewButtonY(), c.pickMods);
            script.PostMouseUp(ViewButtonX(VIEWTOOL_ZOOM_UP), ViewButtonY(), c.pickMods);
            for (int k = 0; k < 2; ++k) {
                script.PostMouseDown(h, v, c.clickMods);
                script.PostMouseUp(h, v, c.clickMods);
            }
        });
        Step([b, c] {
            SCOPED_TRACE(c.name);
            EXPECT_NEAR(curDrawView->GetScale(), c.factor * b->scale, 1e-9 * b->scale);
            // The Option hook goes with the tool.
            EXPECT_EQ(globals->GetExecuteWhenOptionHit(), b->option);
            // Passes the inverse of the case's factor, 0.25 after the first case and 4 after the
            // second, so that the zoom does not build up from case to case.
            curDrawView->Scale(3, 1 / c.factor);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, AScaleTypedIntoTheZoomsFieldScalesTheView) {
    Step([this] {
        ASSERT_NE(gQBar, nullptr);
        AddScaleQB();
        char shown[255] = {};
        gQBar->GetValue(0, shown);
        // The field shows the scale divided by 100 as text, so the comparison allows for the
        // digits lost in printing.
        EXPECT_NEAR(std::strtod(shown, nullptr), curview->GetScale() / 100, 1e-3);
        SysTextBox* box = SYS_TextBox(gQBar->edits[0]);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(box && status);
        // The text box's rectangle is relative to the status window's content, so the window's
        // origin is added to get a screen point. Three pixels more puts the click inside the box.
        const short h = static_cast<short>(status->content.left + box->dest.left + 3);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        // The old text is cleared after the click is posted and before the keys, so the typed
        // characters do not join the value already shown.
        SYS_SetEditBox(gQBar->edits[0], "", 10500);
        // Each character is sent as a press and a release. The return at the end is what enters
        // the value, and it alone carries a key code other than 0.
        for (unsigned char c : std::string("-2.5\r")) {
            script.PostKeyDown(c, c == '\r' ? 36 : 0);
            script.PostKeyUp(c, c == '\r' ? 36 : 0);
        }
    });
    Step([] {
        // The magnitude of what was typed.
        EXPECT_NEAR(curview->GetScale() / 100, 2.5, 1e-9);
        QBAR_Activate(nullptr, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// The cases build on each other and their order matters. The environment map is off for the first
// three, is switched on by the fourth, and is still on in the fifth although the mode goes back to
// wireframe.
TEST_F(Palettes, TheRenderButtonsSetTheModeAndShowItChecked) {
    struct Case {
        short item;
        unsigned char mode;
        bool envMap;
    };
    const Case cases[] = {
        {VIEWTOOL_HIDDEN, 7, false},   {VIEWTOOL_HIDDEN_DIMMED, 8, false},
        {VIEWTOOL_SHADED, 6, false},   {VIEWTOOL_ENVMAP, 6, true},
        {VIEWTOOL_WIREFRAME, 1, true}, // the map stays chosen for the next shaded mode
    };
    Step([] { instream_options(138, kViewToolsSlot); });
    for (const Case& c : cases) {
        ClickViewButton(c.item);
        Step([c] {
            SCOPED_TRACE(c.item);
            EXPECT_EQ(RenderOptions.staticMode, c.mode);
            EXPECT_EQ(RenderOptions.useEnvironmentMap, c.envMap);
            PopUpClass* view = Palette(kViewToolsMenu);
            // Exactly one button of this range may be checked. In the last case the environment
            // map button must show 0 even though the option is still on, because the mark follows
            // the button clicked and not the option.
            for (short i = VIEWTOOL_WIREFRAME; i < VIEWTOOL_PERSPECTIVE; ++i)
                EXPECT_EQ(view->GetValue(i), i == c.item ? 1 : 0) << "item " << i;
        });
    }
    // Perspective toggles, and its button follows the view (a click between keeps the second
    // from being a double click).
    for (bool on : {true, false}) {
        ClickViewButton(VIEWTOOL_PERSPECTIVE);
        Step([on] {
            EXPECT_EQ(curDrawView->Perspective(), on);
            EXPECT_EQ(Palette(kViewToolsMenu)->GetValue(VIEWTOOL_PERSPECTIVE), on ? 1 : 0);
        });
        ClickViewButton(VIEWTOOL_HIDDEN);
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, AHideShowRowRunsItsActionThenTheSelectToolIsBack) {
    LineClass* shown = nullptr;
    LineClass* hidden = nullptr;
    Step([&] {
        shown = new LineClass(Pt3D(1, 0, 0), Pt3D(1, 5, 0));
        hidden = new LineClass(Pt3D(2, 0, 0), Pt3D(2, 5, 0));
        thelist->Insert(shown);
        thelist->Insert(hidden);
        // The flag is set directly, so the two lines start in opposite states and an inversion can
        // be told from a plain hide or show.
        hidden->m_flags.shown = 0;
        instream_options(138, kHideShowSlot);
        ASSERT_TRUE(Visible(Palette(kHideShowMenu)->GetWindowID()));
        // Another tool is chosen first, so that the select tool's return shows.
        POPUP_SetMenuItem(100, 1);
    });
    // Invert: the fourth row.
    Step([this] {
        const kvoRect r = Content(Palette(kHideShowMenu)->GetWindowID());
        // The seven rows share the content's height. For a content 140 high each row is 20, and
        // the fourth is hit at 3 * 20 + 10 = 70 below the top, its middle.
        const short rowHeight = static_cast<short>((r.bottom - r.top) / 7);
        const short h = static_cast<short>((r.left + r.right) / 2);
        const short v = static_cast<short>(r.top + 3 * rowHeight + rowHeight / 2);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    });
    Step([&] {
        // Both lines must have changed sides. Checking one alone would also pass if the row hid or
        // showed everything.
        EXPECT_EQ(shown->m_flags.shown, 0);
        EXPECT_EQ(hidden->m_flags.shown, 1);
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 0);
        EXPECT_EQ(tools_popup->GetCurSel(), 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, ADynPanDragMovesTheDrawingWithThePointer) {
    short x0 = 0, y0 = 0;
    kvoRect drawing;
    Step([&] {
        instream_options(138, kViewToolsSlot);
        // The model's origin is projected before and after the drag, and the difference between
        // the two window points is how far the drawing moved.
        curDrawView->ModToWin(Pt3D(0, 0, 0), &x0, &y0);
        drawing = Content(CurrentId());
    });
    Step([&] {
        const short h = static_cast<short>((drawing.left + drawing.right) / 2 + 100);
        const short v = static_cast<short>((drawing.top + drawing.bottom) / 2);
        script.PostMouseDown(ViewButtonX(VIEWTOOL_DYN_PAN), ViewButtonY());
        script.PostMouseUp(ViewButtonX(VIEWTOOL_DYN_PAN), ViewButtonY());
        script.PostMouseDown(h, v);
        // Positions are absolute, so the drawing must move by the last offset, (40, 25). Adding up
        // the offsets of both moves would give (55, 35) and fail.
        script.PostMove(static_cast<short>(h + 15), static_cast<short>(v + 10));
        script.PostMove(static_cast<short>(h + 40), static_cast<short>(v + 25));
        script.PostMouseUp(static_cast<short>(h + 40), static_cast<short>(v + 25));
    });
    Step([&] {
        short x1 = 0, y1 = 0;
        curDrawView->ModToWin(Pt3D(0, 0, 0), &x1, &y1);
        // Window points are whole pixels, so each projection may round differently and one pixel
        // of difference is allowed.
        EXPECT_NEAR(x1 - x0, 40, 1);
        EXPECT_NEAR(y1 - y0, 25, 1);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, AHideRowHidesTheClickedLineAndUndoBringsItBack) {
    LineClass* line = nullptr;
    Step([&] {
        line = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 5, 0));
        thelist->Insert(line);
        curDrawView->Change(25);
        instream_options(138, kHideShowSlot);
        const kvoRect r = Content(Palette(kHideShowMenu)->GetWindowID());
        const short rowHeight = static_cast<short>((r.bottom - r.top) / 7);
        const short h = static_cast<short>((r.left + r.right) / 2);
        const short v = static_cast<short>(r.top + rowHeight / 2);
        short x = 0, y = 0;
        // The middle of the line is projected after the view change above, so the point belongs to
        // the view that the click will meet. The projection is relative to the window, and the
        // next call turns it into screen coordinates.
        curDrawView->ModToWin(Pt3D(0, 2.5, 0), &x, &y);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        // The row is clicked before the line, because the row's command has to be waiting when the
        // click on the line arrives. Both points are worked out before anything is posted.
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        EXPECT_EQ(line->m_flags.shown, 0);
        EXPECT_EQ(line->m_flags.selected, 0);
        EXPECT_EQ(globals->m_menuItem, 0) << "the select tool is back";
        // The undo is called directly and acts at once. The line must come back from the single
        // command that hid it.
        UNDO_UndoCmd(0);
        EXPECT_EQ(line->m_flags.shown, 1);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

TEST_F(Palettes, EveryWindowMenuRowShowsThePaletteItNamesAndChecksIt) {
    struct Case {
        short item;
        short menuId; // the palette's; 0 for a row with nothing built to show
    };
    const Case cases[] = {
        {kToolsSlot, 100},     {kMeshSlot, 110},     {kSurfacesSlot, 120}, {kSolidsSlot, 130},
        {kViewToolsSlot, 115}, {kAssemblySlot, 201}, {kHideShowSlot, 114}, {kDrawingViewsSlot, 150},
        {kUnfilledSlot, 140},  {kSketchSlot, 206},   {kLightsSlot, 112},
    };
    // The render library, Edit Object, selection filter, snap filters and equations rows open
    // toolkit palettes and the design explorer's and the attributes' rows dialogs, not palettes
    // of their own slots: their toggles and marks are their own tests' (renlib_app_test,
    // entedit_app_test, selectmask_app_test, snapfilters_app_test, equations_app_test,
    // explorer_app_test, bom_app_test). The tools palette is up from the start: its first pick
    // hides it, the second shows it.
    Step([this] {
        short position = -1;
        ASSERT_NE(WindowRow(kToolsSlot, &position), nullptr);
        PickFromMenu(script, 138, position);
    });
    // Collects the window behind each row. Two rows leading to the same palette would leave fewer
    // than 11 entries at the end.
    std::set<short> windows;
    for (const Case& c : cases) {
        // Each row takes two steps, because the pick posted in the first is carried out before the
        // second runs. The row must be unchecked before the pick, or the toggle would hide the
        // palette instead of showing it.
        Step([this, c] {
            SCOPED_TRACE(c.item);
            short position = -1;
            const SysMenuItem* row = WindowRow(c.item, &position);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(row->text.empty()) << "every row says what it opens";
            EXPECT_EQ(row->enabled, c.menuId != 0) << "rows with nothing to show are disabled";
            EXPECT_FALSE(row->checked);
            PickFromMenu(script, 138, position);
        });
        Step([this, c, &windows] {
            SCOPED_TRACE(c.item);
            const SysMenuItem* row = WindowRow(c.item);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->checked, c.menuId != 0);
            if (c.menuId == 0) {
                EXPECT_FALSE(globals->InputWinIsVisible(c.item));
                EXPECT_NE(SYSMENU_OpenItemTop(1), 0) << "the pick left the menu open";
                script.PostKeyDown(27, 0x35);
                return;
            }
            PopUpClass* p = Palette(c.menuId);
            ASSERT_NE(p, nullptr);
            // The slot lookup and the palette lookup must agree on one window. The Window menu
            // works through the slot, so a mismatch would have a row act on another palette.
            EXPECT_EQ(globals->FindSysWinId(c.item), p->GetWindowID()) << "the row's own slot";
            EXPECT_TRUE(Visible(p->GetWindowID()));
            EXPECT_TRUE(p->IsShown());
            windows.insert(p->GetWindowID());
        });
    }
    Step([&windows] { EXPECT_EQ(windows.size(), 11u) << "each row its own palette"; });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, APaletteClosedByItsBoxIsUncheckedAndOnePickShowsItAgain) {
    Step([] { instream_options(138, kSurfacesSlot); });
    Step([this] {
        ASSERT_TRUE(Visible(surface_popup->GetWindowID()));
        // The close box is looked up once the palette is on the screen, since its place depends on
        // where the window opened. Two pixels in from the corner lands inside the box.
        const Rect box = WM_CloseBoxRect(SYS_WindowOfId(surface_popup->GetWindowID()));
        script.PostMouseDown(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
        script.PostMouseUp(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    });
    Step([this] {
        EXPECT_FALSE(Visible(surface_popup->GetWindowID()));
        // Closing by the box must also clear the menu's mark. If the palette still counted as
        // shown, the next pick would be taken as a request to hide it and a second pick would be
        // needed.
        EXPECT_FALSE(WindowRow(kSurfacesSlot)->checked);
        short position = -1;
        WindowRow(kSurfacesSlot, &position);
        PickFromMenu(script, 138, position);
    });
    Step([] {
        EXPECT_TRUE(Visible(surface_popup->GetWindowID())) << "shown by the first pick";
        EXPECT_TRUE(WindowRow(kSurfacesSlot)->checked);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, PressAndHoldOnAToolShowsItsFlyOutWithNoFurtherEvents) {
    // The line tool's button, held still.
    const short h = 2 + 17, v = 76 + 1 * 24 + 12;
    bool shown = false;
    int waits = 0;
    Step([&] {
        // Called repeatedly while the button is held with no further input, and true keeps the
        // hold going. It ends as soon as the fly-out is seen, or on the 600th fruitless call, so a
        // missing fly-out fails the test and does not hang it.
        script.holding = [&] {
            // What the screen shows while the button stays down: the fly-out beside the tool.
            WindowRef flyout = TearWinId != 255 ? SYS_WindowOfId(TearWinId) : nullptr;
            if (flyout && flyout->visible) {
                // Its third button, over the drawing's white.
                const short x = static_cast<short>(flyout->content.left + 2 * 30 + 15);
                const short y = static_cast<short>(flyout->content.top + 12);
                const uint32_t pixel = Shown(x, y);
                // Shown does not flush, so a fly-out that was drawn but never brought to the
                // screen stays unseen here. White is the drawing underneath and 0 is the value for
                // a failed read, so neither counts.
                shown = pixel != 0xFFFFFFu && pixel != 0;
            }
            return !shown && ++waits < 600;
        };
        script.PostMouseDown(h, v);
    });
    Step([&] {
        EXPECT_TRUE(shown) << "the fly-out reached the screen during the hold";
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 1);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, PalettesStayAboveTheDrawingWhateverBringsItForward) {
    // Point takes its vertical value first, so the cases below give top before left. The function
    // posts events and returns, and the outcome is looked at in the following step.
    auto click = [this](Point p) {
        script.PostMouseDown(p.h, p.v);
        script.PostMouseUp(p.h, p.v);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a click on its title",
         [click] {
             const Rect strip = WM_StripRect(SYS_WindowOfId(CurrentId()));
             click(Point{static_cast<short>(strip.top + 5), static_cast<short>(strip.left + 200)});
         }},
        {"its zoom box",
         [click] {
             const Rect box = WM_ZoomBoxRect(SYS_WindowOfId(CurrentId()));
             click(Point{static_cast<short>(box.top + 3), static_cast<short>(box.left + 3)});
         }},
        {"closed, then a new one",
         [this] {
             script.PostKeyDown('w', 0, kModCmd);
             script.PostKeyUp('w', 0, kModCmd);
             script.PostKeyDown('n', 0, kModCmd);
             script.PostKeyUp('n', 0, kModCmd);
         }},
    };
    Step([] { instream_options(138, kSurfacesSlot); });
    for (const Case& c : cases) {
        // Each case posts its input in one step and is checked in the next. The second step keeps
        // a reference to the case, which holds because the array lives until Run returns.
        Step(c.act);
        Step([&c] {
            SCOPED_TRACE(c.name);
            // After the case that closes a drawing and opens a new one there must again be a
            // current drawing, or the checks below would pass with nothing to cover the palettes.
            ASSERT_GE(CurrentId(), 0);
            EXPECT_TRUE(FloatingAboveDrawings());
            // On the screen too: the tools palette's select button, not the drawing.
            WM_Flush();
            // Window order alone does not prove what was painted, so a pixel in the middle of the
            // select button is read as well. White there would mean that the drawing had been
            // painted over the palette.
            EXPECT_NE(Shown(2 + 17, 76 + 12), 0xFFFFFFu);
            SysWindow* found = nullptr;
            WM_FindWindow(Point{static_cast<short>(surface_popup->GetY() + 12),
                                static_cast<short>(surface_popup->GetX() + 15)},
                          &found);
            // Hit testing has to agree with the painting: a click on the palette's first button
            // must find the palette and not the drawing beneath it.
            EXPECT_EQ(found, SYS_WindowOfId(surface_popup->GetWindowID()));
            // The point is 450 down and 150 across, where the trackball window is expected to be
            // in front. Finding nothing there gives -1 and fails too.
            WM_FindWindow(Point{450, 150}, &found);
            kvoWindowClass* object = found ? SYS_GetWindowClass(found) : nullptr;
            EXPECT_EQ(object ? object->kind : -1, kWinTrackBall);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, ANewDrawingIsPlacedClearOfThePaletteColumn) {
    auto clear = [](const char* when) {
        SCOPED_TRACE(when);
        WindowRef tools = SYS_WindowOfId(tools_popup->GetWindowID());
        WindowRef drawing = SYS_WindowOfId(CurrentId());
        ASSERT_TRUE(tools && drawing);
        // Strictly greater, on outer rectangles, so the frames may not even touch.
        EXPECT_GT(WM_OuterRect(drawing).left, WM_OuterRect(tools).right);
    };
    Step([clear] { clear("at start-up"); });
    CommandKey('w');
    CommandKey('n');
    // With the first drawing closed, the new one has no other drawing to take its place from and
    // must still stay clear of the palettes.
    Step([clear] { clear("with no drawing open before"); });
    EXPECT_EQ(Run(), 0);
}

// Palettes shown one after another by the Window menu each open where no other floating
// window's content or title strip is (they are built at a few fixed places), below the prompt.
TEST_F(Palettes, PalettesOpenedOneAfterAnotherCoverNoneOfTheOthers) {
    const short rows[] = {kMeshSlot,         kSurfacesSlot, kSolidsSlot,   kViewToolsSlot,
                          kDrawingViewsSlot, kAssemblySlot, kHideShowSlot, kSketchSlot};
    for (short item : rows)
        Step([this, item] {
            short position = -1;
            ASSERT_NE(WindowRow(item, &position), nullptr);
            PickFromMenu(script, 138, position);
        });
    Step([] {
        // What each window keeps visible: its content and its title strip.
        auto body = [](const SysWindow* w) {
            Rect r = w->content;
            const Rect strip = WM_StripRect(w);
            // A window without a title strip has an empty rectangle here. It must not be merged,
            // because its coordinates would be taken for a corner of the window.
            if (SYS_EmptyRect(strip)) return r;
            r.left = std::min(r.left, strip.left);
            r.top = std::min(r.top, strip.top);
            return r;
        };
        WindowRef prompt = SYS_WindowOfId(PromptWindowId);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(prompt && status);
        std::vector<const SysWindow*> floating;
        for (const SysWindow* w : WM_Windows())
            if (w->visible && w->layer == SysLayer::Floating && w != prompt && w != status)
                floating.push_back(w);
        // Eight rows were picked, and the tools palette and the trackball are already up, which
        // makes ten. The floor keeps the overlap check from passing because palettes failed to
        // open.
        EXPECT_GE(floating.size(), 10u) << "the tools, the trackball and the palettes opened";
        for (size_t i = 0; i < floating.size(); ++i) {
            const Rect a = body(floating[i]);
            EXPECT_GE(a.top, WM_OuterRect(prompt).bottom) << floating[i]->title;
            // Starting at i + 1 compares each pair once and never a window with itself.
            for (size_t j = i + 1; j < floating.size(); ++j) {
                const Rect b = body(floating[j]);
                // Strict comparisons let windows share an edge: one ending at 124 and another
                // starting at 124 do not overlap. All four conditions must hold for a real
                // overlap.
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                             b.top < a.bottom)
                    << "'" << floating[i]->title << "' at " << a.left << "," << a.top << " and '"
                    << floating[j]->title << "' at " << b.left << "," << b.top;
            }
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Tile and the zoom box give the drawing window the area whose frame, title strip included,
// stays below the prompt, above the status window and right of the palettes' column.
TEST_F(Palettes, TileAndTheZoomBoxKeepTheDrawingsFrameInTheFreeArea) {
    auto clear = [](const char* when) {
        SCOPED_TRACE(when);
        WindowRef tools = SYS_WindowOfId(tools_popup->GetWindowID());
        WindowRef drawing = SYS_WindowOfId(CurrentId());
        WindowRef prompt = SYS_WindowOfId(PromptWindowId);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(tools && drawing && prompt && status);
        const Rect frame = WM_OuterRect(drawing);
        // The left side must be strictly clear of the tools palette, while the top and bottom may
        // touch the prompt and the status window.
        EXPECT_GT(frame.left, WM_OuterRect(tools).right);
        EXPECT_GE(WM_StripRect(drawing).top, WM_OuterRect(prompt).bottom);
        EXPECT_LE(frame.bottom, WM_OuterRect(status).top);
    };
    Step([] { instream_options(138, 25); });
    Step([clear] { clear("tiled"); });
    Step([this] {
        const Rect box = WM_ZoomBoxRect(SYS_WindowOfId(CurrentId()));
        ASSERT_FALSE(SYS_EmptyRect(box));
        script.PostMouseDown(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
        script.PostMouseUp(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    });
    Step([clear] {
        kvoWindowClass* w = nullptr;
        ASSERT_TRUE(WINDOW_IdToClass(CurrentId(), &w) && w);
        // Without this check a click that missed the zoom box would go unnoticed, since the tiled
        // window already satisfies the placement checks that follow.
        EXPECT_EQ(w->zoomState, 2) << "the zoom box zoomed the window";
        clear("zoomed");
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, TheModellingPalettesDrawTheirPictures) {
    struct Case {
        short item, menuId, buttons;
    };
    const Case cases[] = {
        {kMeshSlot, 110, 4},
        {kSurfacesSlot, 120, 5},
        {kSolidsSlot, 130, 5},
        {kAssemblySlot, 201, 4},
    };
    for (const Case& c : cases) {
        Step([this, c] {
            SCOPED_TRACE(c.menuId);
            // The same command shows the palette here and hides it at the end of the step, so each
            // palette is measured with the earlier ones out of the way.
            instream_options(138, c.item);
            PopUpClass* p = Palette(c.menuId);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->GetNumItems(), c.buttons);
            const kvoRect r = Content(p->GetWindowID());
            for (short i = 0; i < c.buttons; ++i) {
                SCOPED_TRACE(i);
                // The buttons stand in one column, 24 apart, after a one pixel margin. Button 2
                // covers 49 to 73 below the content's top.
                const short top = static_cast<short>(r.top + 1 + 24 * i);
                EXPECT_GT(InkPixels(r.left, top, static_cast<short>(r.left + 30),
                                    static_cast<short>(top + 24)),
                          12)
                    << "a picture on the button";
            }
            instream_options(138, c.item);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, AToolTipAppearsWhenThePointerRestsOnATool) {
    // The circle tool, reached in one move from the drawing.
    const short h = 2 + 17, v = 76 + 3 * 24 + 12;
    Step([this, h, v] {
        // The manual clock starts at the present time, so nothing that compares times sees a jump.
        // From here on time passes only when a step advances it, which makes the delay exact.
        SYS_UseManualClock(SYS_Timer(nullptr));
        script.PostMove(500, 400);
        script.PostMove(h, v);
    });
    // The delay is bracketed: after 40 units the tip must not be up, and after 10 more, 50 in all,
    // it must be. The second advance follows the first check, so the tip's appearance is looked
    // for in the next step.
    Step([] { SYS_AdvanceManualClock(40); });
    Step([] {
        EXPECT_FALSE(SYS_ToolTipRect(nullptr)) << "not before the delay";
        SYS_AdvanceManualClock(10);
    });
    Step([h, v] {
        Rect tip;
        EXPECT_TRUE(SYS_ToolTipRect(&tip)) << "after 0.8 seconds at rest";
        EXPECT_EQ(tip.left, h);
        // The tip's corner lies at the pointer's horizontal position and 16 pixels below it, so
        // the pointer does not cover the text.
        EXPECT_EQ(tip.top, v + 16);
        EXPECT_STRNE(POPUP_ToolTipText(), "");
        // The clock is shared by the whole process, so leaving it manual would stop time for the
        // tests that follow. The checks above are EXPECT_ and not ASSERT_, so this line is reached
        // even when one of them fails.
        SYS_UseSystemClock();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
