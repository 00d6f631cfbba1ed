#pragma once
// Dialog tests on the platform's real native dialogs, headless: a screen, the native dialog
// layer, the toolkit connected, scripted input through the backend's event queue, and any modal
// dialog that waits for input the script does not give counted as a failure.

#include "display/windows/window.h"
#include "foundation/basics/testing/scratchdir.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/lowerhooks.h"
#include "model/filemgr/appfolders.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <gtest/gtest.h>

// The user, all-users and application folders of the test program: scratch folders, set before
// any path is built (the dialogs settings file is named once per run).
inline const ScratchDir& DLGTEST_Folders() {
    static ScratchDir dir("qm-dialogs-test-");
    static const bool set = [] {
        FILE_OverrideBaseFolders(dir.File("user/"), dir.File("all/"), dir.File("app/"));
        return true;
    }();
    (void)set;
    return dir;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        UI_InstallLowerHooks();
        DLGTEST_Folders();
        backend = SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        G2D_initpatterns(); // glyphs are painted with the black pattern
        SYS_ResetInterface();
        SYS_InitInterface();
        SYS_ResetMenus();
        SYS_SetDialogLayer(nullptr);
        SYS_SetMenuLayer(nullptr);
        SYS_UseManualClock(1000);
        NewOption = 0;
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        DLGC_Init();
        DLG_MessageBoxResponderSlot() = nullptr;
        DLGC_UnscriptedModalSlot() = [this](const kvoDialog&) {
            ++unscripted;
            if (!allowUnscripted)
                ADD_FAILURE() << "a modal dialog waited for input the script did not give";
        };
    }
    void TearDown() override {
        DLGC_UnscriptedModalSlot() = nullptr;
        DLG_MessageBoxResponderSlot() = nullptr;
        SYS_SetAppState(nullptr);
        SYS_ResetInterface();
        SYS_ResetMenus();
        WM_Reset();
        SYS_UseSystemClock();
        SYS_SetBackend(nullptr);
        NewOption = 0;
    }

    SysEventQueue& Q() { return backend->queue; }

    // The screen centre of a control or dialog.
    kvoPoint Centre(const kvoUserObj& obj) {
        kvoRect r;
        obj.GetBounds(r, 0);
        return kvoPoint(static_cast<short>((r.left + r.right) / 2),
                        static_cast<short>((r.top + r.bottom) / 2));
    }
    void Click(const kvoUserObj& obj, unsigned short mods = 0) {
        const kvoPoint p = Centre(obj);
        Q().PostMouseDown(p.x, p.y, mods);
        Q().PostMouseUp(p.x, p.y, mods);
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c)
            Q().PostKeyDown(static_cast<unsigned char>(*c), 0);
    }
    void PressReturn() { Q().PostKeyDown(13, 36); }
    // Polls until the script is used up.
    void Drain() {
        for (int i = 0; i < 2000 && (Q().Pending() > 0 || WM_NextUpdate()); ++i) {
            short x = 0, y = 0, b = 0, w = 0;
            char k = 0;
            SYS_GetEvent(&x, &y, &k, &b, &w, 0);
        }
    }

    SysHeadlessBackend* backend = nullptr;
    SysAppStateFields fields;
    SysAppStateRefs refs;
    int unscripted = 0;
    bool allowUnscripted = false;
};
