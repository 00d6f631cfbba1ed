#pragma once
// The platform layer on the headless backend with the native dialogs, menus and text-edit boxes
// started afresh, a toolkit double for dialogs, and clicks and keys posted at the event seam.

#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_menus.h"
#include "modeling/macfiles/sys_resdialogs.h"
#include "modeling/macfiles/sys_textedit.h"
#include "modeling/macfiles/testing/toolkit_double.h"
#include "modeling/macfiles/tests/layer_fixture.h"

class DialogTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        SYS_ResetInterface();
        SYS_InitInterface();
        SYS_ResetMenus();
        SYS_ResetMenuIds();
        SYS_SetMenuBarHeight(0);
        SYS_SetQuickBar(nullptr);
        SYS_SetClipboardText("");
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
