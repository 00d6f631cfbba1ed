// The palettes of the running application: the tools palette after start-up, picks made with
// the mouse through the event seam, the fly-outs' and the view tools' picks, and the Window
// menu's palette commands.
#include "app/tests/running_app.h"

#include "modeling/macfiles/sys_windows.h"
#include "modeling/ui/instream.h"
#include "modeling/ui/menubar.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/toolsmenu.h"

namespace {

class Palettes : public RunningApp {
protected:
    static kvoRect Content(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w ? kvoRect(w->content.left, w->content.top, w->content.right, w->content.bottom)
                 : kvoRect();
    }
    static bool Visible(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w && w->visible;
    }
    // A click at the screen point.
    void Click(short h, short v) {
        Step([this, h, v] {
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
        });
    }
    static PopUpClass* Palette(short menuId) {
        PopUpClass* p = nullptr;
        POPUP_GetPopup(menuId, &p);
        return p;
    }
};

TEST_F(Palettes, TheToolsPaletteStandsAtTheLeftAfterStartUp) {
    onStarted = [] {
        ASSERT_NE(tools_popup, nullptr);
        const kvoRect r = Content(tools_popup->GetWindowID());
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 76);
        EXPECT_EQ(r.right - r.left, 34);
        EXPECT_EQ(r.bottom - r.top, 316);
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
    Click(2 + 17, 76 + 3 * 24 + 12);
    Step([] {
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 3);
        EXPECT_EQ(tools_popup->GetCurSel(), 3);
        EXPECT_TRUE(tools_popup->IsHighlighted());
        for (PopUpClass* p : _poparray) {
            if (p && p != tools_popup) {
                EXPECT_FALSE(p->IsHighlighted());
            }
        }
        POPUP_Display(1, 400, 300, 1);
    });
    Click(400 + 2 * 30 + 15, 300 + 12);
    Step([] {
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 1);
        EXPECT_EQ(tools_popup->GetCurSel(), 1);
        EXPECT_EQ(Palette(1)->GetCurSel(), 2);
        POPUP_Display(115, -1, -1, 1);
    });
    Click(2 + 5 * 30 + 15, 395 + 12);
    Step([] {
        EXPECT_EQ(Palette(115)->GetCurSel(), 5);
        EXPECT_EQ(globals->m_menuId, 100) << "view tools past the fourth keep the pending pair";
        EXPECT_EQ(globals->m_menuItem, 1);
        MENU_SetArrowTool();
        EXPECT_EQ(tools_popup->GetCurSel(), 0);
        EXPECT_EQ(globals->m_menuItem, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Palettes, TheWindowMenuHidesAndShowsTheToolsPalette) {
    Step([] {
        ASSERT_TRUE(Visible(tools_popup->GetWindowID()));
        instream_options(138, 1);
        EXPECT_FALSE(Visible(tools_popup->GetWindowID()));
        instream_options(138, 1);
        EXPECT_TRUE(Visible(tools_popup->GetWindowID()));
        instream_options(138, 24);
        EXPECT_FALSE(Visible(tools_popup->GetWindowID())) << "all palettes hidden";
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
        kvoMenuItem* first = menuBar->Menu()->FindItem(35355);
        kvoMenuItem* second = menuBar->Menu()->FindItem(35356);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_STREQ(first->Label(), "Untitled 1");
        EXPECT_FALSE(first->IsChecked());
        EXPECT_TRUE(second->IsChecked()) << "the current drawing";
        instream_options(138, 27);
        EXPECT_EQ(Title(CurrentId()), "Untitled 1--Top");
        EXPECT_TRUE(first->IsChecked());
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
