/*
 * Tests the window layer from its slot table to the screen: making, finding, moving, sizing and
 * destroying windows, their stacking, invalidation, frames, scroll bars and the shell's objects
 * above them. A typical test makes windows, runs the pending updates where the first ones would
 * get in the way, acts through ids, and then looks at the platform window behind the id or at
 * composed pixels. An id names a slot and can be used again, whereas a handle stays tied to its
 * window. Two conventions explain many numbers: far edges passed for invalidating and clipping are
 * inclusive, and a Point is written vertical first.
 */
#include "layer_fixture.h"

#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_raster.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_tips.h"
#include "platform/ui/kvorect.h"

#include <cairo.h>

// Frame titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its fixed C name. The pattern drops leaks whose call
    // stack passes through a module of that name, so leaks from elsewhere are still reported.
    return "leak:libfontconfig.so\n";
}

class WindowTable : public LayerTest {};

TEST_F(WindowTable, HundredSlotsThenRefusedAndFreedSlotReused) {
    // Ids are handed out from 0 upward in the empty table, so the window with id i also sits at
    // windows[i], which the use of windows[37] below relies on.
    for (int i = 0; i < kSysWindowSlots; ++i) {
        RecordingWindow* w = Make(3, 10, 10, 60, 60, false);
        ASSERT_EQ(w->id, i);
    }
    // Stored before the attempt, so the fixture owns the object although its creation is refused.
    // A refusal returns 0 and leaves the id at -1.
    windows.push_back(std::make_unique<RecordingWindow>(3, 10, 10, 60, 60));
    EXPECT_EQ(SYS_CreateWindow(windows.back().get()), 0);
    EXPECT_EQ(windows.back()->id, -1);
    EXPECT_EQ(SYS_CreateWindow(nullptr), 0);

    SYS_destroywindow(37);
    // The old object's id is cleared by hand, so that it can't be taken for the window that gets
    // slot 37 next.
    windows[37]->id = -1;
    auto again = std::make_unique<RecordingWindow>(3, 10, 10, 60, 60);
    EXPECT_EQ(SYS_CreateWindow(again.get()), 1);
    EXPECT_EQ(again->id, 37);
    windows.push_back(std::move(again));
}

// The strip goes along the shorter side of a palette. At 200 x 50 it takes 13 pixels on the left
// and the top gets 6; at 50 x 200 it is the other way round. The right and bottom edges are 7
// further out in both.
TEST_F(WindowTable, WindowRectAddsTheFrameOnTheTitleSide) {
    RecordingWindow* wide = Make(3, 100, 100, 300, 150); // a 200 x 50 palette
    kvoRect r;
    SYS_GetWindowRect(wide->id, r);
    EXPECT_EQ(r.left, 100 - 13);
    EXPECT_EQ(r.top, 100 - 6);
    EXPECT_EQ(r.right, 300 + 7);
    EXPECT_EQ(r.bottom, 150 + 7);
    // The frame drawn is the frame reported: the palette's strip is on its left.
    EXPECT_EQ(WM_OuterRect(SYS_WindowOfId(wide->id)).left, 100 - 13);
    SysWindow* found = nullptr;
    // Vertical 125, horizontal 90: between the frame's edge at 87 and the content at 100, so the
    // point is on the strip on the left.
    EXPECT_EQ(WM_FindWindow(Point{125, 90}, &found), kPartDrag);
    EXPECT_EQ(found, SYS_WindowOfId(wide->id));

    RecordingWindow* tall = Make(3, 400, 100, 450, 300);
    SYS_GetWindowRect(tall->id, r);
    EXPECT_EQ(r.left, 400 - 6);
    EXPECT_EQ(r.top, 100 - 13);
    EXPECT_EQ(r.right, 450 + 7);
    EXPECT_EQ(r.bottom, 300 + 7);

    // A window of kind 1 is reported without its frame, and 16 pixels come off the right and
    // bottom: 450 becomes 434 and 360 becomes 344.
    RecordingWindow* drawing = Make(1, 50, 60, 450, 360);
    SYS_GetWindowRect(drawing->id, r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right, 450 - 16);
    EXPECT_EQ(r.bottom, 360 - 16);

    r.left = 5;
    SYS_GetWindowRect(99, r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, -1) << "an unknown window gives the empty rectangle";
}

TEST_F(WindowTable, OSWindowIdsAndHandles) {
    RecordingWindow* a = Make(1, 50, 50, 250, 250);
    RecordingWindow* b = Make(3, 300, 50, 400, 250);
    fields.curWindow = b->id;
    long ref = -1;
    // 100 stands for the current window, here b. An unused slot such as 50 succeeds with a handle
    // of 0, while 101 and -3 lie outside the table and fail.
    EXPECT_EQ(SYS_GetOSWinId(100, ref), 1);
    EXPECT_EQ(SYS_WindowFromRef(ref), SYS_WindowOfId(b->id));
    EXPECT_EQ(SYS_GetOSWinId(a->id, ref), 1);
    EXPECT_EQ(SYS_WindowFromRef(ref), SYS_WindowOfId(a->id));
    EXPECT_EQ(SYS_GetOSWinId(50, ref), 1);
    EXPECT_EQ(ref, 0);
    EXPECT_EQ(SYS_GetOSWinId(101, ref), 0);
    EXPECT_EQ(SYS_GetOSWinId(-3, ref), 0);

    // A stale handle does not reach the window that takes the slot next.
    SYS_GetOSWinId(a->id, ref);
    SYS_destroywindow(a->id);
    a->id = -1;
    Make(3, 10, 10, 20, 20);
    EXPECT_EQ(SYS_WindowFromRef(ref), nullptr);
}

TEST_F(WindowTable, CurrentWindowModes) {
    RecordingWindow* a = Make(3, 50, 50, 150, 150);
    RecordingWindow* b = Make(3, 100, 100, 200, 200);
    WindowRef wa = SYS_WindowOfId(a->id);
    WindowRef wb = SYS_WindowOfId(b->id);
    EXPECT_EQ(WM_FrontWindow(), wb);
    // Mode 2 brings the window to the front, hilites it and makes it the port; mode 4 hides it. An
    // unknown id gives 0, except while printing.
    EXPECT_EQ(SYS_SetCurrentWindow(a->id, 2), 1);
    EXPECT_EQ(WM_FrontWindow(), wa);
    EXPECT_TRUE(wa->hilited);
    EXPECT_EQ(WM_GetPort(), wa);
    EXPECT_EQ(SYS_SetCurrentWindow(a->id, 4), 1);
    EXPECT_FALSE(wa->visible);
    EXPECT_EQ(SYS_SetCurrentWindow(b->id, 0), 1);
    EXPECT_EQ(WM_GetPort(), wb);
    EXPECT_EQ(SYS_SetCurrentWindow(77, 2), 0);
    EXPECT_EQ(SYS_SetCurrentWindow(-1, 0), 0);

    fields.printing = 1;
    // While printing, even the unknown id 77 is answered with 1 and the port stays as it was. The
    // flag is therefore cleared before the next step, which needs the call to take effect.
    EXPECT_EQ(SYS_SetCurrentWindow(77, 2), 1);
    EXPECT_EQ(WM_GetPort(), wb);
    fields.printing = 0;

    // The current drawing window takes the background colour of the preferences.
    PREFS_Init();
    prefs->m_color->m_background = RGB8(255, 0, 128);
    fields.curWindow = b->id;
    SYS_SetCurrentWindow(b->id, 0);
    EXPECT_EQ(wb->backColor[0], 65535);
    EXPECT_EQ(wb->backColor[1], 0);
    EXPECT_EQ(wb->backColor[2], 128 * 257);
    PREFS_CleanUp();
}

// Whether every visible window of the layer stands in front of every visible one below it.
bool LayersInOrder() {
    SysLayer lowest = SysLayer::Top;
    // The list runs from front to back. The layer may stay equal or fall along the way but not
    // rise: floating, document, floating fails at the third window. Hidden windows are skipped, as
    // their place can't be seen.
    for (const SysWindow* w : WM_Windows()) {
        if (!w->visible) continue;
        if (w->layer > lowest) return false;
        lowest = w->layer;
    }
    return true;
}

TEST_F(WindowTable, PalettesStayAboveTheDrawingsWhateverComesForward) {
    RecordingWindow* drawing = Make(1, 20, 40, 600, 500);
    RecordingWindow* palette = Make(3, 2, 76, 36, 392);
    RecordingWindow* ball = Make(9, 100, 400, 200, 520);
    RecordingWindow* other = Make(1, 40, 60, 620, 520);
    WindowRef d = SYS_WindowOfId(drawing->id);
    struct Case {
        const char* name;
        // Takes both the handle and the id, since the calls compared want one or the other. The
        // lambdas capture nothing and so convert to plain function pointers.
        void (*bring)(WindowRef, short id);
    };
    const Case cases[] = {
        {"made current in front", [](WindowRef, short id) { SYS_SetCurrentWindow(id, 2); }},
        {"selected", [](WindowRef w, short) { WM_SelectWindow(w); }},
        {"brought to the front", [](WindowRef w, short) { WM_BringToFront(w); }},
        {"moved to the front", [](WindowRef w, short) { WM_MoveWindow(w, 30, 50, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.bring(d, drawing->id);
        EXPECT_TRUE(LayersInOrder());
        // The drawing is the front document, under both floating windows.
        SysWindow* found = nullptr;
        EXPECT_EQ(WM_FindWindow(Point{200, 20}, &found), kPartContent);
        EXPECT_EQ(found, SYS_WindowOfId(palette->id));
        // Vertical 450, horizontal 150 is inside the ball, which spans (100, 400) to (200, 520),
        // and inside the drawing too, so the hit tells which of them is in front.
        EXPECT_EQ(WM_FindWindow(Point{450, 150}, &found), kPartContent);
        EXPECT_EQ(found, SYS_WindowOfId(ball->id));
        EXPECT_EQ(WM_FindWindow(Point{300, 300}, &found), kPartContent);
        EXPECT_EQ(found, d);
        // Puts the other drawing in front again; otherwise the next case would find d already
        // there and prove nothing.
        SYS_SetCurrentWindow(other->id, 2);
    }
    // A new drawing made in front of everything still comes under the palettes.
    SysWindow* fresh =
        WM_NewWindow(SYS_MakeRect(0, 60, 300, 300), 8, true, true, true, nullptr, kRefConNone);
    EXPECT_TRUE(LayersInOrder());
    EXPECT_EQ(fresh->layer, SysLayer::Document);
    WM_DisposeWindow(fresh);
}

// Asked again and again about one window (as a large selection's erase does), the answer still
// changes the moment it is disposed of, for a window and for an offscreen port alike, and a
// pointer that was never one is never taken for one.
TEST_F(WindowTable, AWindowAskedAboutOftenIsNoneOnceDisposed) {
    SysWindow* a =
        WM_NewWindow(SYS_MakeRect(0, 60, 300, 300), 8, true, true, true, nullptr, kRefConNone);
    SysWindow* b =
        WM_NewWindow(SYS_MakeRect(10, 70, 310, 310), 8, true, true, true, nullptr, kRefConNone);
    SysWindow* port = WM_NewOffscreen(40, 30);
    ASSERT_TRUE(a && b && port);
    // Repeating the questions gives a remembered answer the chance to settle in, so that the
    // checks after disposal would catch one that had gone stale.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(WM_IsWindow(a));
        EXPECT_TRUE(WM_IsPort(a));
        EXPECT_TRUE(WM_IsPort(port));
        EXPECT_FALSE(WM_IsWindow(port));
    }
    SysWindow stranger;
    EXPECT_FALSE(WM_IsWindow(&stranger));
    EXPECT_FALSE(WM_IsPort(&stranger));
    // Kept for their addresses alone: after the disposal these pointers are compared and passed
    // on, but not read through.
    const SysWindow* goneWindow = a;
    const SysWindow* gonePort = port;
    WM_DisposeWindow(a);
    WM_DisposeWindow(port);
    EXPECT_FALSE(WM_IsWindow(goneWindow));
    EXPECT_FALSE(WM_IsPort(goneWindow));
    EXPECT_FALSE(WM_IsPort(gonePort));
    EXPECT_TRUE(WM_IsWindow(b));
    // Choosing a disposed window leaves no current port, so later drawing can't reach its old
    // memory. The cast is there because WM_SetPort takes a non-const pointer.
    WM_SetPort(const_cast<SysWindow*>(goneWindow));
    EXPECT_EQ(WM_GetPort(), nullptr);
    WM_DisposeWindow(b);
}

TEST_F(WindowTable, DialogsAndTipsStandInTheirOwnLayers) {
    RecordingWindow* drawing = Make(1, 20, 40, 600, 500);
    RecordingWindow* palette = Make(3, 2, 76, 36, 392);
    const uint32_t tool = SYS_CreateDialog(0, "Tool", kvoRect(300, 100, 500, 200), 0);
    const uint32_t modal = SYS_CreateDialog(0, "Modal", kvoRect(250, 150, 450, 250), kDlgModal);
    WindowRef toolWin = SYS_GetDialogPort(tool);
    WindowRef modalWin = SYS_GetDialogPort(modal);
    ASSERT_TRUE(toolWin && modalWin);
    EXPECT_EQ(toolWin->layer, SysLayer::Floating) << "a modeless dialog is a tool window";
    EXPECT_EQ(modalWin->layer, SysLayer::Modal);
    // LayersInOrder passes over hidden windows, so both dialogs are shown before the order is
    // checked.
    WM_ShowWindow(toolWin);
    WM_ShowWindow(modalWin);
    SYS_ToolTip(2, 0, 0, nullptr);
    SYS_ToolTip(1, 310, 120, "A tip");
    for (short id : {drawing->id, palette->id}) {
        SYS_SetCurrentWindow(id, 2);
        WM_BringToFront(toolWin);
        EXPECT_TRUE(LayersInOrder());
    }
    SysWindow* found = nullptr;
    // Vertical 180, horizontal 320 lies in both dialogs: the tool spans (300, 100) to (500, 200),
    // the modal one (250, 150) to (450, 250). The tip covers rows 120 + 16 = 136 to 155 and so
    // ends above the point.
    EXPECT_EQ(WM_FindWindow(Point{180, 320}, &found), kPartContent);
    EXPECT_EQ(found, modalWin) << "the modal dialog over the tool window";
    // A tool window run modally rises above the palettes while it runs, and goes back.
    SYS_PushModalDialog(tool);
    EXPECT_EQ(toolWin->layer, SysLayer::Modal);
    SYS_PopModalDialog(tool);
    EXPECT_EQ(toolWin->layer, SysLayer::Floating);
    EXPECT_EQ(WM_Windows().front()->layer, SysLayer::Top) << "the tip above all";
    // This fixture adds no clean-up of its own, so the tip and its save buffer are released here,
    // as Interaction does in its tear-down.
    SYS_ToolTip(0, 0, 0, nullptr);
    SYS_ToolTip(3, 0, 0, nullptr);
    SYS_DestroyDialog(modal);
    SYS_DestroyDialog(tool);
}

TEST_F(WindowTable, InvalidationAndClipping) {
    RecordingWindow* d = Make(1, 50, 50, 450, 350);
    RecordingWindow* p = Make(3, 500, 50, 600, 150);
    Drain(); // the first updates
    WindowRef wd = SYS_WindowOfId(d->id);
    EXPECT_FALSE(wd->hasInvalid);

    SYS_InvalidRect(d->id, 10, 20, 5, 40); // x2 < x1: the whole window
    EXPECT_TRUE(wd->hasInvalid);
    EXPECT_EQ(wd->invalid.left, 0);
    EXPECT_EQ(wd->invalid.top, 0);
    EXPECT_EQ(wd->invalid.right, 400);
    EXPECT_EQ(wd->invalid.bottom, 300);
    EXPECT_EQ(WM_GetPort(), wd);
    Drain();
    // One update comes from the first Drain and one from the invalidation of the whole window.
    EXPECT_EQ(d->Count("update"), 2);

    SYS_InvalidRect(d->id, 10, 20, 30, 40);
    // Both corners belong to the area, so a y2 of 40 is stored as a bottom of 41.
    EXPECT_EQ(wd->invalid.left, 10);
    EXPECT_EQ(wd->invalid.bottom, 41);

    fields.curWindow = d->id;
    // An x of -1 asks for the whole content. The drawing window keeps 15 pixels free at the right
    // and bottom, giving 385 and 285, while the palette gets its full width of 100.
    SYS_2DWinClip(d->id, -1, 0, 0, 0);
    EXPECT_EQ(wd->clip.right, 400 - 15);
    EXPECT_EQ(wd->clip.bottom, 300 - 15);
    SYS_2DWinClip(p->id, -1, 0, 0, 0);
    EXPECT_EQ(SYS_WindowOfId(p->id)->clip.right, 100);
    EXPECT_EQ(WM_GetPort(), SYS_WindowOfId(p->id));
    // The corners may come in either order: x values of 30 and 10 give a left edge of 10 and, with
    // the far one included, a right edge of 31.
    SYS_2DWinClip(p->id, 30, 40, 10, 20);
    EXPECT_EQ(SYS_WindowOfId(p->id)->clip.left, 10);
    EXPECT_EQ(SYS_WindowOfId(p->id)->clip.right, 31);
}

// A window's drawing is composed and shown within the window alone; what lies over it still
// covers it, and a change of the whole screen shows the whole.
TEST_F(WindowTable, AWindowsDrawingShowsOnlyItsPartOfTheScreen) {
    RecordingWindow* d = Make(1, 50, 50, 450, 350);
    RecordingWindow* p = Make(3, 400, 100, 500, 200); // over the drawing's right side
    Drain();
    WM_Flush();
    SysWindow* wd = SYS_WindowOfId(d->id);
    const uint32_t palette = ScreenPixel(450, 150);
    ASSERT_EQ(p->id >= 0, true);

    // Read after the updates are drained and flushed, so the single present that follows is due to
    // the paint below.
    const int before = backend->presents;
    cairo_t* cr = WM_BeginDraw(wd);
    ASSERT_NE(cr, nullptr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    WM_EndDraw(wd, cr);
    WM_Flush();
    EXPECT_EQ(backend->presents, before + 1);
    const Rect outer = WM_OuterRect(wd);
    EXPECT_EQ(backend->lastArea.x, outer.left);
    EXPECT_EQ(backend->lastArea.y, outer.top);
    EXPECT_EQ(backend->lastArea.w, SYS_RectWidth(outer));
    EXPECT_EQ(backend->lastArea.h, SYS_RectHeight(outer));
    EXPECT_EQ(ScreenPixel(100, 100), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(450, 150), palette);            // the palette in front is untouched
    EXPECT_EQ(ScreenPixel(20, 20), ScreenPixel(20, 400)); // the desktop beside it too

    // Painted straight into the port, a mark shows its own pixels alone.
    const uint32_t under = ScreenPixel(wd->content.left + 10, wd->content.top + 10);
    {
        RasterPaint invert;
        invert.kind = RasterPaint::Invert;
        // The rectangle is half-open: 10 to 20 covers 10 pixels and leaves (20, 20) red. Inside
        // it, red 0xFF0000 inverts to 0x00FFFF. The painter's block ends before the flush that
        // shows its work.
        RasterPainter painter(wd, invert, RasterRect{10, 10, 20, 20});
        RAS_Rect(painter, RasterRect{10, 10, 20, 20});
    }
    WM_Flush();
    EXPECT_EQ(backend->lastArea.x, wd->content.left + 10);
    EXPECT_EQ(backend->lastArea.y, wd->content.top + 10);
    EXPECT_EQ(backend->lastArea.w, 10);
    EXPECT_EQ(backend->lastArea.h, 10);
    EXPECT_EQ(ScreenPixel(wd->content.left + 10, wd->content.top + 10), under ^ 0xFFFFFFu);
    EXPECT_EQ(ScreenPixel(wd->content.left + 20, wd->content.top + 20), 0xFF0000u);

    WM_MarkScreenDirty();
    WM_Flush();
    short width = 0, height = 0;
    SYS_GetScreenPixels(&width, &height);
    EXPECT_EQ(backend->lastArea.x, 0);
    EXPECT_EQ(backend->lastArea.y, 0);
    EXPECT_EQ(backend->lastArea.w, width);
    EXPECT_EQ(backend->lastArea.h, height);
}

TEST_F(WindowTable, GeometryAndConversions) {
    RecordingWindow* w = Make(3, 100, 120, 300, 220);
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(w->id, &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    // An unknown id overwrites the 200 left by the call before with 0, so a caller doesn't go on
    // with an old size.
    SYS_GetWinWidthHeight(55, &width, &height);
    EXPECT_EQ(width, 0);

    SYS_movewindow(w->id, 150, 160, 0);
    // The size is that of the content: from (150, 160), 80 x 90 reaches 230 and 250.
    SYS_setwinsize(w->id, 80, 90);
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    SYS_getwininfo(w->id, &x1, &y1, &x2, &y2, 0);
    EXPECT_EQ(x1, 150);
    EXPECT_EQ(y1, 160);
    EXPECT_EQ(x2, 230);
    EXPECT_EQ(y2, 250);
    // Resizing without an update leaves no update pending.
    Drain();
    SYS_setwinsize(w->id, 100, 100);
    EXPECT_FALSE(SYS_WindowOfId(w->id)->hasInvalid);

    SYS_SetCurrentWindow(w->id, 0);
    short x = 170, y = 175;
    // The port's content starts at (150, 160), so (170, 175) becomes (20, 15). No window has the
    // id 42, which makes no difference within the accepted range.
    SYS_GlobalToLocal(42, &x, &y); // the current port counts, not the id
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
    SYS_LocalToGlobal(-1, &x, &y);
    EXPECT_EQ(x, 170);
    SYS_GlobalToLocal(100, &x, &y); // outside -1..99: nothing
    EXPECT_EQ(x, 170);

    // Titles are UTF-8; text that is not is read as Mac Roman.
    SYS_SetWinName(w->id, "Caf\xc3\xa9");
    EXPECT_EQ(SYS_WindowOfId(w->id)->title, "Caf\xc3\xa9");
    SYS_SetWinName(w->id, "\xa9 1");
    EXPECT_EQ(SYS_WindowOfId(w->id)->title, "\xc2\xa9 1");
}

TEST_F(WindowTable, ScreenQueries) {
    short l = 0, t = 0, r = 0, b = 0, ok = 0;
    // The last two arguments decide where the area starts: (2, 0) and (0, 1) give a top of 37, (0,
    // 0) gives 0.
    SYS_GetScreenSize(l, t, r, b, ok, 2, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(t, 37);
    EXPECT_EQ(r, 800);
    EXPECT_EQ(b, 600);
    SYS_GetScreenSize(l, t, r, b, ok, 0, 0);
    EXPECT_EQ(t, 0);
    SYS_GetScreenSize(l, t, r, b, ok, 0, 1);
    EXPECT_EQ(t, 37);
    EXPECT_EQ(l, 0);
    SYS_SetMenuBarHeight(20);
    Rect device;
    // The device's rectangle is the full screen, so its top stays 0 although a menu bar of 20 has
    // just been set.
    SYS_GetDeviceSettings(&device);
    EXPECT_EQ(device.top, 0);
    EXPECT_EQ(device.bottom, 600);
    EXPECT_EQ(SYS_GetNumMontiors(), 1);

    struct Case {
        double h, v, dpi;
    } cases[] = {{96, 96, 96}, {150, 150, 72}, {30, 30, 72}, {100, 120, 120}, {144, 100, 144}};
    // The larger of the two resolutions counts, as 100 x 120 gives 120 and 144 x 100 gives 144.
    // Values too low or too high to be believed, here 30 and 150, give 72.
    for (const Case& c : cases) {
        backend->dpiH = c.h;
        backend->dpiV = c.v;
        EXPECT_EQ(SYS_GetScreenDPI(), c.dpi) << c.h << " " << c.v;
    }
    backend->dpiH = backend->dpiV = 96;
    // Printing overrides the backend's 96 with 72.
    fields.printing = 1;
    EXPECT_EQ(SYS_GetScreenDPI(), 72);
    EXPECT_EQ(SYS_GetPixelDepth(), 32);
}

TEST_F(WindowTable, FramesAreDrawnAndHitTested) {
    RecordingWindow* d = Make(1, 100, 100, 400, 300);
    SysWindow* w = SYS_WindowOfId(d->id);
    SYS_SetCurrentWindow(d->id, 5);
    SYS_SetWinName(d->id, "Drawing");
    const Rect strip = WM_StripRect(w);
    EXPECT_EQ(strip.bottom, 99); // the strip lies above the content
    EXPECT_EQ(ScreenPixel(strip.left + 20, strip.top + 3), kWMStripActive);
    EXPECT_EQ(ScreenPixel(100 - 6, 150), kWMOutline);
    EXPECT_EQ(ScreenPixel(50, 50), kWMDesktop);
    SYS_SetWindowHilite(d->id, 0);
    EXPECT_EQ(ScreenPixel(strip.left + 20, strip.top + 3), kWMStripInactive);

    // The fields are h then v, the reverse of Point, so they are swapped in the call below. The
    // grow box takes the last 15 pixels each way, from (385, 285) to (399, 299). A box's right
    // edge lies outside it, hence the - 1 for the zoom box.
    struct Case {
        short h, v, part;
    } cases[] = {
        {50, 50, kPartDesk},
        {200, 90, kPartDrag},
        {WM_CloseBoxRect(w).left, WM_CloseBoxRect(w).top, kPartGoAway},
        {short(WM_ZoomBoxRect(w).right - 1), WM_ZoomBoxRect(w).top, kPartZoomOut},
        {399, 299, kPartGrow},
        {385, 285, kPartGrow},
        {200, 200, kPartContent},
        {96, 200, kPartDrag}, // the side of the frame
    };
    for (const Case& c : cases) {
        SysWindow* found = nullptr;
        EXPECT_EQ(WM_FindWindow(Point{c.v, c.h}, &found), c.part) << c.h << "," << c.v;
        EXPECT_EQ(found, c.part == kPartDesk ? nullptr : w);
    }
    SYS_SetMenuBarHeight(20);
    // Row 5 is within the 20 rows of the menu bar. The caller may pass null when it doesn't want
    // the window.
    EXPECT_EQ(WM_FindWindow(Point{5, 200}, nullptr), kPartMenuBar);
}

TEST_F(WindowTable, ScrollBarsOfDrawingWindows) {
    RecordingWindow* d = Make(1, 0, 0, 400, 300);
    WindowRef w = SYS_WindowOfId(d->id);
    SysControl* h = GetControlIndex(w, 1);
    SysControl* v = GetControlIndex(w, 2);
    ASSERT_TRUE(h && v);
    EXPECT_EQ(GetWinControl(w), h);
    EXPECT_EQ(GetControlIndex(w, 3), nullptr);
    char title[16];
    GetControlTitleExt(h, title, sizeof title);
    EXPECT_STREQ(title, "HSCROLL");
    // As every later size lays them out: their inner frame lines just past the drawing area (the
    // window less 15 pixels), their outer ones on the window's edge.
    EXPECT_EQ(h->bounds.top, 285);
    EXPECT_EQ(h->bounds.bottom, 301);
    EXPECT_EQ(h->bounds.right, 386);
    EXPECT_EQ(v->bounds.left, 385);
    EXPECT_EQ(v->bounds.right, 401);
    EXPECT_EQ(v->bounds.bottom, 286);
    EXPECT_EQ(h->value, 50);
    EXPECT_EQ(GetWinControl(SYS_WindowOfId(Make(3, 500, 0, 600, 100)->id)), nullptr);

    SYS_setwinsize(d->id, 500, 400);
    // The flags are horizontal, then vertical. Both bars are laid out again whatever the flags
    // say: the hidden vertical one still moves to 500 - 15 = 485.
    ResizeScroll(w, 1, 0);
    EXPECT_EQ(v->bounds.left, 485);
    EXPECT_EQ(v->bounds.bottom, 386);
    EXPECT_FALSE(v->visible);
    EXPECT_EQ(h->bounds.top, 385);
    EXPECT_EQ(h->bounds.right, 486);
    EXPECT_TRUE(h->visible);

    // Bar 2 is the vertical one, and setting its value also shows it again. Values are held to the
    // range, so 500 for bar 1 ends as 100.
    SYS_SetScrollValues(d->id, 2, 80);
    EXPECT_EQ(v->value, 80);
    EXPECT_TRUE(v->visible);
    SYS_SetScrollValues(d->id, 1, 500);
    EXPECT_EQ(h->value, 100);
    // Code 2 puts both bars back to their starting value of 50; code 3, used further down, shows
    // them again after they were hidden.
    SYS_UpdateScroll(2, d->id, 0, 0);
    EXPECT_EQ(h->value, 50);
    EXPECT_EQ(v->value, 50);
    SYS_ShowHideControls(d->id, 0);
    EXPECT_FALSE(h->visible);
    SYS_UpdateScroll(3, d->id, 0, 0);
    EXPECT_TRUE(h->visible && v->visible);
    SYS_ActivateControls(d->id, 0);
    EXPECT_FALSE(h->active);

    SysControl blank;
    // A control without a title reads as a single space, not as an empty string.
    GetControlTitleExt(&blank, title, sizeof title);
    EXPECT_STREQ(title, " ");
    SetDialogItemTextExt(&blank, "VSCROLL");
    EXPECT_EQ(blank.title, "VSCROLL");
}

TEST_F(WindowTable, ShellTableAndTheBaseWindowObject) {
    short filler = -1; // slot 0: ids of 0 and below count as no window in the shell's lookups
    ASSERT_EQ(WINDOW_Create(0, 0, 10, 10, 3, nullptr, &filler), 1);
    short id = -1;
    ASSERT_EQ(WINDOW_Create(100, 120, 400, 320, kWinDrawing, nullptr, &id), 1);
    kvoWindowClass* w = nullptr;
    ASSERT_EQ(WINDOW_IdToClass(id, &w), 1);
    EXPECT_EQ(SYS_GetWindowClass(SYS_WindowOfId(id)), w);
    EXPECT_EQ(WINDOW_IdToClass(filler, &w), 0);
    EXPECT_EQ(w, nullptr);
    // The failed lookup has set w to nullptr, so the object is fetched again before it is used.
    WINDOW_IdToClass(id, &w);
    fields.curWindow = id;
    kvoWindowClass* current = nullptr;
    EXPECT_EQ(WINDOW_CurDrawWinClass(&current), 1);
    EXPECT_EQ(current, w);

    // Zooming twice gives the bounds back.
    w->Zoom();
    // State 2 is the zoomed size and state 1 the bounds from before, 300 wide. The platform window
    // has to follow the object both times, which is why its content is compared as well.
    EXPECT_EQ(w->zoomState, 2);
    EXPECT_GT(w->right - w->left, 300);
    EXPECT_EQ(SYS_WindowOfId(id)->content.right, w->right);
    w->Zoom();
    EXPECT_EQ(w->zoomState, 1);
    EXPECT_EQ(w->left, 100);
    EXPECT_EQ(w->top, 120);
    EXPECT_EQ(w->right, 400);
    EXPECT_EQ(w->bottom, 320);
    const SysWindow* platform = SYS_WindowOfId(id);
    EXPECT_EQ(platform->content.left, 100);
    EXPECT_EQ(platform->content.bottom, 320);

    // A palette closes by hiding.
    short palette = -1;
    ASSERT_EQ(WINDOW_Create(500, 100, 600, 200, kWinPalette, nullptr, &palette), 1);
    SYS_SetCurrentWindow(palette, 2);
    kvoWindowClass* p = nullptr;
    WINDOW_IdToClass(palette, &p);
    // The platform window is still there afterwards, merely not visible, so the palette can be
    // shown again under the same id.
    p->CloseWindow();
    EXPECT_FALSE(SYS_WindowOfId(palette)->visible);

    // Destroying removes the window from both the platform's slots and the shell's table, so
    // neither lookup finds the id any more.
    WINDOW_Destroy(id);
    EXPECT_EQ(SYS_WindowOfId(id), nullptr);
    EXPECT_EQ(WINDOW_IdToClass(id, &w), 0);
    WINDOW_Destroy(id); // unknown now: nothing
    WINDOW_Destroy(palette);
    WINDOW_Destroy(filler);
}
