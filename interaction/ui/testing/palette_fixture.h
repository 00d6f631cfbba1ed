#pragma once
// Palette tests, headless: a screen with the window table, the application state, a manual
// clock, alerts collected instead of shown, and an event source whose button-held polls move
// the clock one tick each, so that press-and-hold timing is exact.

#include "display/windows/window.h"
#include "interaction/ui/lowerhooks.h"
#include "interaction/ui/popup.h"
#include "model/globals/globals.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Each poll of the held button costs one tick; onHeld runs at every such poll.
class TickingEvents : public SysEventQueue {
public:
    bool StillDown() override {
        const bool down = SysEventQueue::StillDown();
        if (down) {
            SYS_AdvanceManualClock(1);
            ++held;
            if (onHeld) onHeld();
        }
        return down;
    }
    int held = 0;
    std::function<void()> onHeld;
};

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        UI_InstallLowerHooks();
        backend = SYSTEST_StartHeadlessScreen(1024, 768);
        WINDOW_Init();
        WINDOW_ReserveSlotZero();
        G2D_initpatterns();
        SYS_UseManualClock(1000);
        SYS_SetEventSource(&events);
        NewOption = 0;
        Quitting = 0;
        globals = new GlobalClass();
        globals->m_menuId = 100;
        globals->m_menuItem = 0;
        globals->m_curWindow = -1;
        POPUP_ResetState();
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            alerts.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
            return short(1);
        };
    }
    void TearDown() override {
        POPUP_CleanUp();
        for (short slot = WINDOW_Count() - 1; slot >= 0; --slot)
            if (kvoWindowClass* w = WINDOW_AtSlot(slot)) WINDOW_Destroy(w->id);
        DLG_MessageBoxResponderSlot() = nullptr;
        delete globals;
        globals = nullptr;
        SYS_SetEventSource(nullptr);
        SYS_UseSystemClock();
        WM_Reset();
        SYS_SetBackend(nullptr);
        NewOption = 0;
    }

    // A vertical tools palette 100 of n picture items at (2, 76) whose item i owns fly-out i.
    PopUpClass* Tools(short n = 13) {
        auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 2, 76);
        p->SetGeometry1D(MONO_COLUMN, 30, 24);
        p->SetMenuID(100);
        for (short i = 0; i < n; ++i)
            p->AddItemPict(static_cast<short>(400 + i), "Tool", "Tool help", "T");
        for (short i = 0; i < n; ++i)
            p->SetTearAwayID(i, i);
        EXPECT_EQ(p->Create(0), 1);
        POPUP_Display(100, -1, -1, 1);
        return p;
    }
    // A horizontal fly-out of n items under item parentItem of the palette parentMenu.
    PopUpClass* FlyOut(short parentMenu, short parentItem, short menuId, short n = 3) {
        auto* p = new PopUpClass(2, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 300, 300);
        p->SetGeometry1D(MONO_ROW, 30, 24);
        for (short i = 0; i < n; ++i)
            p->AddItemPict(static_cast<short>(500 + i), "Variant", "Variant help", "V");
        p->SetMenuHierarchy(parentMenu, parentItem, menuId);
        EXPECT_EQ(p->Create(0), 1);
        return p;
    }
    // Presses the button at a screen point and leaves it held for the moves that follow.
    void Press(short h, short v) {
        events.PostMouseDown(h, v);
        EventRecord e;
        events.Next(&e, 0);
    }
    static kvoRect Content(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w ? kvoRect(w->content.left, w->content.top, w->content.right, w->content.bottom)
                 : kvoRect();
    }
    static bool Visible(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w && w->visible;
    }

    SysHeadlessBackend* backend = nullptr;
    TickingEvents events;
    std::vector<std::string> alerts;
};
