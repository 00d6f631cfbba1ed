#pragma once
// A drawing in a window of the platform layer for tests of the editing commands: the document of
// the undo tests, a drawing window whose content lies at (100, 100) to (500, 500) on a headless
// screen, with the current view mapping model x, y one to one onto its pixels (y downwards), and
// a scripted event source at the platform's event seam. The script runs dry like a user who
// picks another tool: the new-option flag is set and every tool loop ends.

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/tests/document_fixture.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Events come out in order; when none is left the user has chosen another tool.
class ScriptedEvents : public SysEventQueue {
public:
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (SysEventQueue::Next(e, sleepTicks)) return true;
        NewOption = 1;
        return false;
    }
};

// Remembers the check marks too.
class CheckRecorder : public MenuRecorder {
public:
    void CheckItem(short menu, short item, short on) override { checked[{menu, item}] = on; }
    int Checked(short menu, short item) const {
        auto it = checked.find({menu, item});
        return it == checked.end() ? -1 : it->second;
    }
    std::map<std::pair<short, short>, short> checked;
};

using TestStrings = TestStringTable;

class EditTest : public DocumentTest {
protected:
    static constexpr short kLeft = 100;
    static constexpr short kTop = 100;

    void SetUp() override {
        DocumentTest::SetUp();
        menuBar = &checks_;
        SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        SYS_ResetEventState();
        SYS_ClearDoubleClick();
        SYS_InvalidateCursor();
        SYS_UseManualClock(1000);
        SYS_SetEventSource(&script_);
        ASSERT_NE(
            WINDOW_Create(kLeft, kTop, kLeft + 400, kTop + 400, kWinDrawing, nullptr, &window_), 0);
        globals->m_curWindow = window_;
        SYS_SetCurrentWindow(window_, 2);
        delete SmartCursor;
        SmartCursor = new SCData;
        ENTSEL_Shutdown();
        ENTSEL_Startup();
        NewOption = 0;
    }
    void TearDown() override {
        SYS_SetEventSource(nullptr);
        WINDOW_Destroy(window_);
        WM_Reset();
        SYS_UseSystemClock();
        SYS_SetBackend(nullptr);
        NewOption = 0;
        delete SmartCursor;
        SmartCursor = nullptr;
        DocumentTest::TearDown();
    }

    // The global screen pixel of a model point.
    Point At(double x, double y) const {
        Point p;
        p.h = static_cast<short>(kLeft + x);
        p.v = static_cast<short>(kTop + 400 - y);
        return p;
    }
    void Down(double x, double y, unsigned short mods = 0) {
        script_.PostMouseDown(At(x, y).h, At(x, y).v, mods);
    }
    void Move(double x, double y, unsigned short mods = 0) {
        script_.PostMove(At(x, y).h, At(x, y).v, mods);
    }
    void Up(double x, double y, unsigned short mods = 0) {
        script_.PostMouseUp(At(x, y).h, At(x, y).v, mods);
    }
    // A press, a drag along the way points and the release at the last.
    void Drag(Pt3D from, std::vector<Pt3D> const& way, unsigned short mods = 0) {
        Down(from.x, from.y, mods);
        for (Pt3D const& p : way)
            Move(p.x, p.y, mods);
        Up(way.empty() ? from.x : way.back().x, way.empty() ? from.y : way.back().y, mods);
    }
    void Click(double x, double y, unsigned short mods = 0) {
        Down(x, y, mods);
        Up(x, y, mods);
    }
    // An arrow key (28 left, 29 right, 30 up, 31 down) typed with the pointer over (x, y).
    void Arrow(unsigned char ch, unsigned short mods = 0, double x = 390, double y = 390) {
        static const std::map<unsigned char, unsigned char> vkeys = {
            {28, 123}, {29, 124}, {30, 126}, {31, 125}};
        Move(x, y, mods);
        script_.PostKeyDown(ch, vkeys.at(ch), mods);
        script_.PostKeyUp(ch, vkeys.at(ch), mods);
    }

    // A selected test entity.
    TestEnt* Selected(std::vector<Pt3D> const& pts) {
        TestEnt* e = Ent(pts);
        e->m_flags.selected = 1;
        return e;
    }

    // The message boxes shown: text, title and kind; each answered by answer.
    struct Box {
        std::string text, title;
        short kind;
    };
    void AnswerBoxes(short answer) {
        DLG_MessageBoxResponderSlot() = [this, answer](const char* text, const char* title,
                                                       short kind) {
            boxes_.push_back(Box{text ? text : "", title ? title : "", kind});
            return answer;
        };
    }

    ScriptedEvents script_;
    CheckRecorder checks_;
    short window_ = -1;
    std::vector<Box> boxes_;
};
