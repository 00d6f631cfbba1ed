// Menus in the running application as on the Linux desktops: the context menu of the drawing
// and the menu bar's menus, opened by a quick click, stay open until the next click or Esc; a
// press dragged onto an item and released there still picks it.
#include "app/tests/running_app.h"

#include "model/views/view.h"
#include "platform/system/sys_windows.h"

namespace {

class LinuxMenus : public RunningApp {
protected:
    // The global point in the middle of the drawing window.
    static Point Middle() {
        short r[4];
        curDrawView->WinRect(r);
        short x = static_cast<short>((r[0] + r[2]) / 2), y = static_cast<short>((r[1] + r[3]) / 2);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        return Point{y, x};
    }
    static double ViewWidth() { return curDrawView->viewMax.x - curDrawView->viewMin.x; }
    // The middle of item n (a position, separators counted) of a menu of the bar.
    static Point BarItem(short menuId, short position) {
        kvoMenu* menu = menuBar->Menu()->FindMenu(menuId);
        Rect title;
        if (!menu || !SYS_MenuTitleRect(menu->Handle(), &title)) return Point{};
        const SysMenu* record = SYS_MenuRecord(menu->Handle());
        int y = kMenuBarStrip + 2;
        for (short i = 1; i < position; ++i)
            y += record->items[std::size_t(i - 1)].separator ? 8 : 18;
        return Point{static_cast<short>(y + 9), static_cast<short>(title.left + 25)};
    }
};

// The drawing's context menu: Zoom In is its sixth row (Select, a separator, then the zooms).
TEST_F(LinuxMenus, AQuickRightClickLeavesTheContextMenuOpenUntilTheNextClickOrEsc) {
    constexpr short kZoomIn = 6;
    double width = 0;
    Point at;
    Step([&] {
        width = ViewWidth();
        at = Middle();
        script.PostMove(at.h, at.v);
        script.PostMouseDown(at.h, at.v, kModControl);
        script.PostMouseUp(at.h, at.v, kModControl);
    });
    Step([&] {
        EXPECT_NE(SYSMENU_OpenItemTop(1), 0) << "open after the release";
        script.PostKeyDown(27, 0x35);
    });
    Step([&] {
        EXPECT_EQ(SYSMENU_OpenItemTop(1), 0) << "Esc closes it";
        EXPECT_DOUBLE_EQ(ViewWidth(), width) << "and chooses nothing";
        script.PostMouseDown(at.h, at.v, kModControl);
        script.PostMouseUp(at.h, at.v, kModControl);
    });
    Step([&] {
        const short top = SYSMENU_OpenItemTop(kZoomIn);
        ASSERT_NE(top, 0) << "open again";
        script.PostMove(static_cast<short>(at.h + 30), static_cast<short>(top + 9));
        script.PostMouseDown(static_cast<short>(at.h + 30), static_cast<short>(top + 9));
        script.PostMouseUp(static_cast<short>(at.h + 30), static_cast<short>(top + 9));
    });
    Step([&] {
        EXPECT_EQ(SYSMENU_OpenItemTop(1), 0);
        EXPECT_NEAR(ViewWidth(), width / 2, width * 1e-6) << "the next click chose Zoom In";
        width = ViewWidth();
        // Pressed, dragged onto Zoom In and released there: picked at once. The first item lies
        // under the pointer, the separator after it is 8 pixels high.
        script.PostMouseDown(at.h, at.v, kModControl);
        const short top = static_cast<short>(at.v - 9 + 18 + 8 + (kZoomIn - 3) * 18);
        script.PostMove(static_cast<short>(at.h + 30), static_cast<short>(top + 9));
        script.PostMouseUp(static_cast<short>(at.h + 30), static_cast<short>(top + 9));
    });
    Step([&] {
        EXPECT_EQ(SYSMENU_OpenItemTop(1), 0);
        EXPECT_NEAR(ViewWidth(), width / 2, width * 1e-6) << "press, drag and release picks";
    });
    EXPECT_EQ(Run(), 0);
}

// View > the trimetric view (position 10) by a quick click on the title and one on the item.
TEST_F(LinuxMenus, AQuickClickOnAMenuTitleLeavesItsMenuOpenUntilTheNextClick) {
    Step([&] {
        const Point title{10, static_cast<short>(BarItem(132, 1).h - 20)};
        script.PostMouseDown(title.h, title.v);
        script.PostMouseUp(title.h, title.v);
    });
    Step([&] {
        EXPECT_NE(SYSMENU_OpenItemTop(1), 0) << "open after the release";
        const Point item = BarItem(132, 10);
        script.PostMove(item.h, item.v);
        script.PostMouseDown(item.h, item.v);
        script.PostMouseUp(item.h, item.v);
    });
    Step([&] {
        EXPECT_EQ(SYSMENU_OpenItemTop(1), 0);
        EXPECT_EQ(curDrawView->IsSubType(255), 8) << "the trimetric view";
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
