#pragma once
// The platform layer on the headless backend with the native dialogs, menus and text-edit boxes
// started afresh, a toolkit double for dialogs, and clicks and keys posted at the event seam.

#include "interaction/ui/expeval/expeval.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/testing/toolkit_double.h"
#include "platform/system/tests/layer_fixture.h"

#include <functional>

// A queue that, when it runs dry while a dialog waits, runs a script once: the script sees the
// open dialog and posts what the user does in it.
class ScriptQueue : public SysEventQueue {
public:
    std::function<void()> whenOpen;
    bool Exhausted() const override { return !whenOpen && SysEventQueue::Exhausted(); }
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (Pending() == 0 && whenOpen) {
            auto script = whenOpen;
            whenOpen = nullptr;
            script();
        }
        return SysEventQueue::Next(e, sleepTicks);
    }
    // A click in the middle of an item of the front resource dialog.
    void ClickItem(short item) {
        const uint32_t d = SYS_FrontResourceDialog();
        ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(d, item));
        if (!c || !c->window) return;
        const short x =
            static_cast<short>(c->window->content.left + (c->native.left + c->native.right) / 2);
        const short y =
            static_cast<short>(c->window->content.top + (c->native.top + c->native.bottom) / 2);
        PostMouseDown(x, y);
        PostMouseUp(x, y);
    }
    void Key(unsigned char ch, unsigned short mods = 0) {
        PostKeyDown(ch, 0, mods);
        PostKeyUp(ch, 0, mods);
    }
};

class DialogTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        G2D_initpatterns(); // the glyphs are painted with the black pattern
        SYS_ResetInterface();
        SYS_InitInterface();
        SYS_ResetMenus();
        SYS_ResetMenuIds();
        SYS_SetMenuBarHeight(0);
        SYS_SetQuickBar(nullptr);
        SYS_SetClipboardText("");
        SYS_SetNumberReader(&EXPEVAL_ReadWholeNumber);
    }
    void TearDown() override {
        dialog.reset();
        SYS_ResetInterface();
        SYS_ResetMenus();
        SYS_SetQuickBar(nullptr);
        LayerTest::TearDown();
    }

    // A shown modeless test dialog with its content at (100, 100)-(499, 399).
    ToolkitDoubleDialog* Open(uint32_t flags = 0) {
        dialog = std::make_unique<ToolkitDoubleDialog>(kvoRect{100, 100, 499, 399}, flags);
        dialog->Show();
        Drain();
        dialog->events.clear();
        return dialog.get();
    }

    // Global position of a local point of the dialog.
    short GX(short x) const { return static_cast<short>(x + 100); }
    short GY(short y) const { return static_cast<short>(y + 100); }

    void Click(short x, short y, unsigned short mods = 0) {
        backend->queue.PostMouseDown(GX(x), GY(y), mods);
        backend->queue.PostMouseUp(GX(x), GY(y), mods);
    }
    void Type(unsigned char ch, unsigned short mods = 0) {
        backend->queue.PostKeyDown(ch, 0, mods);
        backend->queue.PostKeyUp(ch, 0, mods);
    }
    // The reasons the dialog received, without mouse moves and repaint notices.
    std::vector<unsigned short> Reasons() const {
        std::vector<unsigned short> out;
        for (unsigned short r : dialog->Reasons())
            if (r != kEvDlgRepaint && r != kEvPushPaint && r != kEvOwnerDraw) out.push_back(r);
        return out;
    }

    std::unique_ptr<ToolkitDoubleDialog> dialog;
};
