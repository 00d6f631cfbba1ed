/*
 * Tests create windows through Make, feed the headless backend's queue, let Poll or Drain hand the
 * input to the layer, and then read the calls the windows recorded or the composed pixels. The
 * fixture owns the window objects while the layer knows them by id, so TearDown destroys them in
 * the layer before it frees them. Event, click and cursor state outlives a single test and is
 * therefore reset in SetUp.
 */
#pragma once
// A platform layer on the headless backend with a manual clock, a registered application
// state and window objects that record what they are told.

#include "display/windows/window.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/windows/kvowindowclass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A window object that writes down every call.
class RecordingWindow : public kvoWindowClass {
public:
    RecordingWindow(short k, short l, short t, short r, short b) : kvoWindowClass(k, l, t, r, b) {}

    // CloseWindow, Drag, Grow and UpdateGlobalPtrs record first and then run the base class, so
    // its behaviour still takes place. The other overrides stop at the record.
    void CloseWindow() override {
        calls.push_back("close");
        kvoWindowClass::CloseWindow();
    }
    void DoubleClick(short isDouble, short x, short y) override {
        calls.push_back(isDouble ? "double " + std::to_string(x) + "," + std::to_string(y)
                                 : "single");
    }
    void Drag() override {
        calls.push_back("drag");
        kvoWindowClass::Drag();
    }
    void Grow() override {
        calls.push_back("grow");
        kvoWindowClass::Grow();
    }
    void Help(short, short) override { ++helps; }
    void Update() override { calls.push_back("update"); }
    void UpdateGlobalPtrs(short activate) override {
        calls.push_back("activate " + std::to_string(activate));
        kvoWindowClass::UpdateGlobalPtrs(activate);
    }
    void Zoom() override { calls.push_back("zoom"); }

    // Compares whole strings: "double" does not count an entry such as "double 12,30".
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    int helps = 0;
};

// The -999 defaults let a test tell a field the poll left alone from one it set to 0.
struct PollResult {
    short x = -999, y = -999;
    char key = 0;
    short button = -999, win = -999;
};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        SYS_ResetEventState();
        SYS_ClearDoubleClick();
        SYS_InvalidateCursor();
        SYS_SetDialogLayer(nullptr);
        SYS_SetMenuLayer(nullptr);
        SYS_UseManualClock(1000);
        NewOption = 0;
        Quitting = 0;
        StatusWindowId = -1;
        refs = fields.Refs();
        SYS_SetAppState(&refs);
    }

    void TearDown() override {
        SYS_SetAppState(nullptr);
        SYS_SetDialogLayer(nullptr);
        SYS_SetMenuLayer(nullptr);
        for (auto& w : windows)
            if (w && w->id >= 0) SYS_destroywindow(w->id);
        windows.clear();
        WM_Reset();
        SYS_UseSystemClock();
        SYS_SetBackend(nullptr);
    }

    // A window of the kind with its content at the global rectangle, shown in front.
    RecordingWindow* Make(short kind, short l, short t, short r, short b, bool show = true) {
        // The vector holds pointers, so a window returned earlier stays valid when a later Make
        // grows it.
        windows.push_back(std::make_unique<RecordingWindow>(kind, l, t, r, b));
        RecordingWindow* w = windows.back().get();
        EXPECT_EQ(SYS_CreateWindow(w), 1);
        if (show) SYS_SetCurrentWindow(w->id, 2);
        return w;
    }

    PollResult Poll() {
        PollResult r;
        SYS_GetEvent(&r.x, &r.y, &r.key, &r.button, &r.win, 0);
        return r;
    }

    // Polls until the queue is empty and no update is pending.
    void Drain() {
        // The limit of 1000 polls ends the loop even if an update stays pending because nothing
        // validates it.
        for (int i = 0; i < 1000 && (backend->queue.Pending() > 0 || WM_NextUpdate()); ++i)
            Poll();
    }

    // The pixel of the composed screen (0xRRGGBB).
    uint32_t ScreenPixel(int x, int y) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        WM_Flush();
        // Real pixels are masked to 24 bits, so 0xFFFFFFFF cannot be mistaken for one, not even
        // for white.
        if (!WM_ScreenPixels(&pixels, &w, &h) || x < 0 || y < 0 || x >= w || y >= h)
            return 0xFFFFFFFF;
        return pixels[std::size_t(y) * w + x] & 0xFFFFFF;
    }

    SysHeadlessBackend* backend = nullptr;
    SysAppStateFields fields;
    SysAppStateRefs refs;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
};
