/*
 * Runs the layer from start-up to shutdown and checks alerts, screenshots and clipped drawing on
 * the headless 800 x 600 screen. Time and answers are supplied by the test: the clock moves when
 * told to, and a responder stands in for the user. Callbacks here capture nothing, so what they
 * record is kept in static variables.
 */
#include "layer_fixture.h"

#include "foundation/system/sys_memory.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_universe.h"

#include <cairo.h>
#include <cstdio>
#include <unistd.h>

class Universe : public LayerTest {};

TEST_F(Universe, StartUpOpensTheScreenAndLoadsTheCursors) {
    backend->queue.PostKeyDown('a', 0); // waiting events are discarded
    static int idles = 0;
    // Reset by hand, since a static keeps its count if the test is run again in the same process.
    idles = 0;
    SYS_SetTickHook([] { ++idles; });
    SYS_InitUniverse(0);
    short w = 0, h = 0;
    SYS_GetScreenPixels(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(backend->queue.Pending(), 0u);
    EXPECT_TRUE(SYS_CursorImage(22).present);
    EXPECT_GT(freeMemory, 0u);
    EXPECT_EQ(idles, 1); // the idle timer ran at once
    // Then every caret interval while the layer fetches events.
    SYS_AdvanceManualClock(31);
    EventRecord e;
    SYS_GetEvent(&e);
    SYS_AdvanceManualClock(1);
    // Fetching events is what gives the timer its chance: 31 + 1 = 32 ticks with a fetch after
    // each advance bring one more run, not two.
    SYS_GetEvent(&e);
    EXPECT_EQ(idles, 2);
    SYS_InstallIdleTimer(0);
    SYS_SetTickHook(nullptr);
    SYS_CloseUniverse();
    EXPECT_FALSE(SYS_HasReserve());
}

TEST_F(Universe, AlertsAreAnsweredByTheResponder) {
    // With no responder the default button answers. Its number depends on the third button: 2 when
    // there is one, 1 when that text is null.
    EXPECT_EQ(SYS_ModalMessageBox("Explain", "Save changes?", "Cancel", "Save", "Don't Save"), 2);
    EXPECT_EQ(SYS_ModalMessageBox("Explain", "Done.", nullptr, "OK", nullptr), 1);
    static SysAlert seen;
    SYS_SetAlertResponder([](const SysAlert& a) -> short {
        seen = a;
        return 3;
    });
    EXPECT_EQ(SYS_ModalMessageBox("Explain", "Save changes?", "Cancel", "Save", "Don't Save"), 3);
    EXPECT_EQ(seen.message, "Save changes?");
    EXPECT_TRUE(seen.hasOther);
    EXPECT_EQ(seen.otherText, "Don't Save");
    // A button the alert does not have counts as the default.
    EXPECT_EQ(SYS_ModalMessageBox("Explain", "Done.", "Cancel", "OK", nullptr), 1);
    SYS_SetAlertResponder(nullptr);
}

TEST_F(Universe, ScreenshotsComeFromTheBackend) {
    Make(3, 100, 100, 300, 200);
    Drain();
    // The process id in the name keeps test runs going on side by side from writing the same file.
    const std::string path = ::testing::TempDir() + "qm_shot_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &pixels, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(pixels[10 * 800 + 10] & 0xFFFFFF, kWMDesktop);
    EXPECT_EQ(pixels[150 * 800 + 200] & 0xFFFFFF, 0xFFFFFFu); // the window's white content
    std::remove(path.c_str());
    EXPECT_FALSE(SYS_ReadPNG((path + ".none").c_str(), &pixels, &w, &h));
    EXPECT_FALSE(SYS_WriteScreenshot("/nonexistent-folder/x.png"));
}

TEST_F(Universe, DrawingGoesThroughThePortAndTheUpdateRegion) {
    RecordingWindow* w = Make(3, 100, 100, 300, 200);
    Drain();
    WindowRef win = SYS_WindowOfId(w->id);
    // The far edges are inclusive, so columns 0 to 49 are open to paint: screen x 120 turns red
    // and 160 stays white.
    SYS_InvalidRect(w->id, 0, 0, 49, 99);
    WM_BeginUpdate(win);
    cairo_t* cr = WM_BeginDraw(win);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr); // clipped to the update region
    WM_EndDraw(win, cr);
    WM_EndUpdate(win);
    EXPECT_EQ(ScreenPixel(120, 150), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(160, 150), 0xFFFFFFu);
    // The content survives a move and is kept where it still fits after a resize.
    SYS_movewindow(w->id, 400, 300, 0);
    EXPECT_EQ(ScreenPixel(420, 350), 0xFF0000u);
    // The content now spans x 400 to 429, so 430 is the first pixel of the frame and 440 lies
    // beyond it.
    SYS_setwinsize(w->id, 30, 30);
    EXPECT_EQ(ScreenPixel(420, 320), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(430, 320), kWMOutline); // the frame now follows at the new edge
    EXPECT_EQ(ScreenPixel(440, 320), kWMDesktop);
}
