/*
 * Checks what tool tips, mouse-tracked drags, background colours and screen grabs leave on the
 * screen and give back to the caller. Mouse input is scripted before the call under test: the
 * press is posted and taken out of the queue, then the moves and the release wait there for the
 * tracking loop. Pixels come either from a port, in local coordinates, or from the composed
 * screen, in global ones, so an expected position is often shifted by the window's content corner.
 * The tip's window and save buffer outlast a call, so the order of the tip calls matters.
 */
#include "layer_fixture.h"

#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fontreg.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_tips.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// Adds the port's origin to a content position; the stride counts pixels, not bytes, as it indexes
// 32-bit data. The top byte is masked off, so the failure value 0xFF000000 equals no real pixel,
// not even black.
uint32_t PortPixel(SysWindow* port, int x, int y) {
    SysPortPixels px;
    if (!WM_BeginPixels(port, &px)) return 0xFF000000u;
    return px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFFu;
}

std::vector<uint32_t> Content(SysWindow* port) {
    std::vector<uint32_t> out;
    for (int y = 0; y < port->content.bottom - port->content.top; ++y)
        for (int x = 0; x < port->content.right - port->content.left; ++x)
            out.push_back(PortPixel(port, x, y));
    return out;
}

// A device whose held button lets the screen be read in the middle of a drag.
class WatchedDevice : public SysEventQueue {
public:
    std::function<void()> whileDown;
    bool StillDown() override {
        // The base class answers first, so the hook runs once for a poll that found the button
        // down and not for the one that reports the release.
        const bool down = SysEventQueue::StillDown();
        if (down && whileDown) whileDown();
        return down;
    }
};

class Interaction : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        G2D_initpatterns();
        SYS_InitFonts();
    }
    void TearDown() override {
        // Mode 0 hides a tip still up and mode 3 gives up the save buffer; both need the layer, so
        // they come before the base class's tear-down.
        SYS_ToolTip(0, 0, 0, nullptr);
        SYS_ToolTip(3, 0, 0, nullptr);
        LayerTest::TearDown();
    }
    // Takes the pending mouse-down out of the queue, as the poll does before a tool tracks.
    void Press(short h, short v) {
        backend->queue.PostMouseDown(h, v);
        EventRecord e;
        backend->queue.Next(&e, 0);
    }
    // The width of a text in the tips' font.
    static int TipWidth(const char* text) {
        // Measured on the spot instead of written as a constant, so the expected rectangles hold
        // for whichever font the machine supplies as number 3.
        GWorldPtr w = SYS_MakeOffscreen(4, 4);
        SYS_SetFont(3, 10, 0);
        const int width = G2D_getstrwidth(text, nullptr);
        SYS_DisposeGWorld(w);
        return width;
    }
};

// A one-line tip starts 16 pixels below the mouse and is 16 + 4 = 20 high, with 5 pixels on either
// side of the text: at (100, 200) that gives top 216, bottom 236 and right edge 100 + w + 10.
TEST_F(Interaction, OneLineTipUnderTheMouse) {
    SYS_ToolTip(1, 100, 200, "Lock view");
    EXPECT_FALSE(SYS_ToolTipRect(nullptr)) << "no tips before the save buffer exists";
    SYS_ToolTip(2, 0, 0, nullptr);

    RecordingWindow* caller = Make(4, 10, 10, 60, 60);
    SYS_SetCurrentWindow(caller->id, 0);
    SysWindow* port = WM_GetPort();
    port->port.txFont = 1234;
    port->port.txSize = 17;
    SYS_ToolTip(1, 100, 200, "Lock view");
    EXPECT_EQ(WM_GetPort(), port) << "the caller's port, font and size are kept";
    EXPECT_EQ(port->port.txFont, 1234);
    EXPECT_EQ(port->port.txSize, 17);

    Rect r;
    ASSERT_TRUE(SYS_ToolTipRect(&r));
    const int w = TipWidth("Lock view");
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 216);
    EXPECT_EQ(r.right, 100 + w + 10);
    EXPECT_EQ(r.bottom, 236);
    if (SYS_FontFamilyName(3) == "DejaVu Sans") {
        EXPECT_EQ(w, 50);
        EXPECT_EQ(r.right, 160) << "a 50-pixel text at (100, 200) spans (100, 216)-(160, 236)";
    }
    SysWindow* tip = WM_FrontWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->content.left, 100);
    EXPECT_EQ(tip->content.bottom, 236);
    EXPECT_EQ(PortPixel(tip, 0, 0), 0x000000u) << "framed in black";
    EXPECT_EQ(PortPixel(tip, 3, 3), 0xFFFF7Du) << "light yellow";
    bool text = false;
    for (int x = 5; x < 5 + w; ++x)
        text = text || PortPixel(tip, x, 12) != 0xFFFF7Du;
    EXPECT_TRUE(text);

    SYS_ToolTip(0, 0, 0, nullptr);
    EXPECT_FALSE(SYS_ToolTipRect(nullptr));
    // The window is hidden, not disposed of, so the pointer taken while the tip was up can still
    // be read.
    EXPECT_FALSE(tip->visible);
    SYS_ToolTip(1, 300, 40, "");
    EXPECT_FALSE(SYS_ToolTipRect(nullptr)) << "an empty text shows nothing";
    SYS_ToolTip(1, 300, 40, nullptr);
    EXPECT_FALSE(SYS_ToolTipRect(nullptr));

    // Hiding with no tip up does nothing at all, not even to the port.
    WM_SetPort(nullptr);
    SYS_ToolTip(0, 0, 0, nullptr);
    EXPECT_EQ(WM_GetPort(), nullptr);
}

// Mode 4 splits the text at the slashes. The height is 16 a line plus 4, so three lines give 52
// and the limit of ten gives 164.
TEST_F(Interaction, MultiLineTips) {
    SYS_ToolTip(2, 0, 0, nullptr);
    SYS_ToolTip(4, 50, 60, "First/Second line/Third");
    Rect r;
    ASSERT_TRUE(SYS_ToolTipRect(&r));
    EXPECT_EQ(r.top, 76);
    EXPECT_EQ(r.bottom - r.top, 52) << "three lines";
    EXPECT_EQ(r.right, 50 + TipWidth("Second line") + 10) << "the widest line";
    SysWindow* tip = WM_FrontWindow();
    EXPECT_EQ(PortPixel(tip, 0, 0), 0xFFFFFFu) << "a rounded frame leaves the corner";
    EXPECT_EQ(PortPixel(tip, 5, 0), 0x000000u);
    EXPECT_EQ(PortPixel(tip, 10, 3), 0xFFFF7Du);

    std::string many;
    for (int i = 0; i < 12; ++i)
        many += "p" + std::to_string(i) + "/";
    SYS_ToolTip(4, 50, 60, many.c_str());
    ASSERT_TRUE(SYS_ToolTipRect(&r));
    EXPECT_EQ(r.bottom - r.top, 16 * 10 + 4) << "at most ten lines";
    EXPECT_EQ(WM_FrontWindow(), tip) << "the tip window is reused";

    // The second part is far too short to be the widest line, so the tip's width shows where the
    // 100 characters were cut.
    const std::string longPart(100, 'i');
    SYS_ToolTip(4, 50, 60, (longPart + "/x").c_str());
    ASSERT_TRUE(SYS_ToolTipRect(&r));
    EXPECT_EQ(r.right - r.left, TipWidth(std::string(79, 'i').c_str()) + 10)
        << "a line keeps 79 characters";

    // Without the save buffer the existing window still shows tips.
    SYS_ToolTip(3, 0, 0, nullptr);
    SYS_ToolTip(1, 5, 5, "Lock view");
    EXPECT_TRUE(SYS_ToolTipRect(&r));
}

TEST_F(Interaction, MarqueeFollowsTheMouseAndLeavesNoTrace) {
    RecordingWindow* w = Make(4, 100, 100, 300, 250);
    SYS_SetCurrentWindow(w->id, 0);
    SysWindow* port = WM_GetPort();
    const std::vector<uint32_t> before = Content(port);
    Press(120, 130);
    // The frame grows to (160, 170) and shrinks back to (150, 160), so a larger frame than the
    // last has to be erased as well.
    backend->queue.PostMove(160, 170);
    backend->queue.PostMove(150, 160);
    backend->queue.PostMouseUp(150, 160);
    SYS_SetButtonHit(1);
    short x2 = 0, y2 = 0;
    // The anchor (20, 30) is the press at (120, 130) less the content corner (100, 100); the
    // release at (150, 160) comes back as (50, 60) in the same way.
    G2D_TrackMarquee(20, 30, &x2, &y2);
    EXPECT_EQ(x2, 50);
    EXPECT_EQ(y2, 60);
    EXPECT_EQ(Content(port), before) << "the last frame is removed";
    EXPECT_EQ(WM_GetPort(), port);
    EXPECT_EQ(SYS_GetButtonHit(), 0);
    EXPECT_EQ(port->port.penMode, patCopy) << "the pen is put back";

    // Without a press the anchor comes straight back; -20000 stands for the window's centre.
    G2D_TrackMarquee(-20000, 5, &x2, &y2);
    // The window is 300 - 100 = 200 wide, so its centre is 100; the y of 5 is no special value and
    // passes unchanged.
    EXPECT_EQ(x2, 100);
    EXPECT_EQ(y2, 5);
    EXPECT_EQ(Content(port), before);
}

// The tracking loop reads no events: it sends the marquee to the screen itself, so that it is
// seen while the button is held, and the screen is as before once it is gone.
TEST_F(Interaction, TheScreenShowsTheMarqueeWhileTheButtonIsHeld) {
    WatchedDevice device;
    SYS_SetEventSource(&device);
    RecordingWindow* w = Make(4, 100, 100, 300, 250);
    SYS_SetCurrentWindow(w->id, 0);
    // Pending updates are handled and sent first, or the later screens could differ from this one
    // for reasons other than the marquee.
    Drain();
    WM_Flush();
    std::vector<uint32_t> before, during;
    int sw = 0, sh = 0;
    ASSERT_TRUE(backend->ReadScreen(&before, &sw, &sh));
    device.PostMouseDown(120, 130);
    EventRecord e;
    device.Next(&e, 0);
    for (short x : {160, 200, 200})
        device.PostMove(x, 200);
    device.PostMouseUp(200, 200);
    // The copy is overwritten at each poll, so what remains is the last screen before the release.
    device.whileDown = [&] { backend->ReadScreen(&during, &sw, &sh); };
    short x2 = 0, y2 = 0;
    G2D_TrackMarquee(20, 30, &x2, &y2);
    // The device lives on this test's stack, so the event source is put back before it goes out of
    // scope.
    SYS_SetEventSource(nullptr);
    // While held: the frame from (120, 130) to (200, 200) on the screen, dashed (a frame
    // leaves out the right and bottom edges of its rectangle).
    auto dark = [&](std::vector<uint32_t> const& screen, int x, int y) {
        const uint32_t c = screen[size_t(y) * size_t(sw) + size_t(x)];
        return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 160;
    };
    ASSERT_EQ(during.size(), before.size());
    int top = 0, bottom = 0;
    // Columns 122 to 197 keep clear of the corners, and more than 20 dark pixels out of 76 allow
    // for the gaps between dashes. The bottom side is on row 199.
    for (int x = 122; x < 198; ++x) {
        top += dark(during, x, 130);
        bottom += dark(during, x, 199);
    }
    EXPECT_GT(top, 20);
    EXPECT_GT(bottom, 20);
    std::vector<uint32_t> after;
    WM_Flush();
    ASSERT_TRUE(backend->ReadScreen(&after, &sw, &sh));
    EXPECT_EQ(after, before) << "no trace";
}

// Held still, the marquee's ants step with the clock, and each step sends the screen the
// frame's sides one by one, never the rectangle they enclose.
TEST_F(Interaction, AHeldMarqueeSendsOnlyItsSidesAsItsAntsStep) {
    WatchedDevice device;
    SYS_SetEventSource(&device);
    RecordingWindow* w = Make(4, 100, 100, 300, 250);
    SYS_SetCurrentWindow(w->id, 0);
    Drain();
    WM_Flush();
    device.PostMouseDown(120, 130);
    EventRecord e;
    device.Next(&e, 0);
    // Equal moves leave the rectangle as it is, so whatever is redrawn after the first ones is due
    // to the clock alone.
    for (int i = 0; i < 6; ++i)
        device.PostMove(200, 200);
    device.PostMouseUp(200, 200);
    struct Seen {
        int presents;
        SysHeadlessBackend::Area last;
        std::vector<uint32_t> top; // the frame's top row on the screen
    };
    std::vector<Seen> seen;
    device.whileDown = [&] {
        std::vector<uint32_t> screen;
        int sw = 0, sh = 0;
        Seen now{backend->presents, backend->lastArea, {}};
        if (backend->ReadScreen(&screen, &sw, &sh))
            now.top.assign(screen.begin() + 130 * sw + 122, screen.begin() + 130 * sw + 198);
        seen.push_back(now);
        // The hook moves the manual clock itself; otherwise time would stand still inside the loop
        // and the ants with it.
        SYS_AdvanceManualClock(3);
    };
    short x2 = 0, y2 = 0;
    G2D_TrackMarquee(20, 30, &x2, &y2);
    SYS_SetEventSource(nullptr);
    ASSERT_EQ(seen.size(), 6u);
    // From the third look on, the frame stood still and the ants had stepped since the look
    // before.
    for (size_t i = 2; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].presents - seen[i - 1].presents, 4) << "a side at a time";
        EXPECT_EQ(seen[i].last.w, 1) << "the right side alone";
        // The frame covers rows 130 to 199, 70 in all. The top and bottom sides take one each,
        // which leaves 68 for the right side, sent last.
        EXPECT_EQ(seen[i].last.h, 68);
        EXPECT_NE(seen[i].top, seen[i - 1].top) << "the ants moved";
    }
}

TEST_F(Interaction, TearOffOutlineIsDraggedAndSnapped) {
    const size_t windowsBefore = WM_Windows().size();
    Press(200, 200);
    backend->queue.PostMove(230, 220);
    backend->queue.PostMove(250, 230);
    backend->queue.PostMouseUp(250, 230);
    short x = 10, y = 20;
    // The mouse went from (200, 200) to (250, 230), and that move of (50, 30) is added to the
    // position passed in; x also gains the title height.
    G2D_tearoff(7, &x, &y, 100, 60);
    EXPECT_EQ(x, 10 + 50 + gMacTitleHeight);
    EXPECT_EQ(y, 20 + 30);
    EXPECT_EQ(WM_Windows().size(), windowsBefore) << "the outline window is gone";
    EXPECT_EQ(SYS_GetButtonHit(), 0);
    EXPECT_EQ(G2D_DragWindow(nullptr, 0, 0), 0);
}

TEST_F(Interaction, BackgroundColourOfAnotherWindow) {
    RecordingWindow* a = Make(4, 10, 10, 50, 50);
    RecordingWindow* b = Make(4, 60, 10, 100, 50);
    SYS_SetCurrentWindow(a->id, 0);
    SysWindow* portA = WM_GetPort();
    G2D_SetBackGroundColor(b->id, RGB8(255, 0, 128));
    EXPECT_EQ(WM_GetPort(), portA);
    SysWindow* portB = SYS_WindowOfId(b->id);
    // An 8-bit channel is multiplied by 257 to fill 16 bits: 255 gives 65535 and 128 gives 32896.
    EXPECT_EQ(portB->backColor[0], 65535);
    EXPECT_EQ(portB->backColor[1], 0);
    EXPECT_EQ(portB->backColor[2], 128 * 257);
    EXPECT_EQ(portA->backColor[1], 65535);
}

TEST_F(Interaction, ScreenAreasAsImages) {
    RecordingWindow* w = Make(4, 100, 100, 140, 130);
    SYS_SetCurrentWindow(w->id, 0);
    G2D_setRGBcolor(RGB8(250, 0, 0));
    G2D_pendrawmode(1, 1, 1);
    G2D_rect(2, 0, 0, 10, 10, 0);
    WM_Flush();
    // Display coordinates start at the bottom-left: 600 - 110 = 490 is the rectangle's bottom.
    CGRect rect;
    rect.x = 95;
    rect.y = 490;
    rect.width = 20;
    rect.height = 20;
    uint32_t display = 0;
    // Counted from the top, the grab starts at row 600 - (490 + 20) = 90 and column 95. The
    // window's corner at (100, 100) is thus image pixel (5, 10), and the 10-pixel red square ends
    // at (14, 19).
    CGImageRef image = grabViaOGLToCGImage(rect, &display);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(display, 1u);
    int iw = 0, ih = 0;
    SYS_GetCGImageSizes(image, &iw, &ih);
    EXPECT_EQ(iw, 20);
    EXPECT_EQ(ih, 20);
    cairo_surface_t* s = SYS_ImageSurface(image);
    // Cairo wants a flush before its pixel memory is read directly. The stride is in bytes, so the
    // row offset is added before the cast.
    cairo_surface_flush(s);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                 y * cairo_image_surface_get_stride(s))[x] &
               0xFFFFFFu;
    };
    EXPECT_EQ(at(5, 10), 0xFA0000u) << "the window's (0, 0), rows from the top";
    EXPECT_EQ(at(14, 19), 0xFA0000u);
    EXPECT_EQ(at(15, 19), 0xFFFFFFu);
    SYS_ReleaseImage(image);
    // 790 + 20 = 810 runs past the 800-pixel screen: an area partly outside is refused, not cut to
    // fit.
    rect.x = 790;
    EXPECT_EQ(grabViaOGLToCGImage(rect, &display), nullptr) << "off the screen";
}

} // namespace
