#pragma once
// A headless screen with no menu bar and the window system started, for tests that drive
// windows without a display. Tests that script input install their event source afterwards.

#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <memory>

inline SysHeadlessBackend* SYSTEST_StartHeadlessScreen(short width = 800, short height = 600) {
    SYS_SetBackend(std::make_unique<SysHeadlessBackend>(width, height));
    SYS_SetEventSource(nullptr);
    WM_Reset();
    WM_ScreenResized(width, height);
    SYS_SetMenuBarHeight(0);
    SYS_InitWindows();
    return static_cast<SysHeadlessBackend*>(SYS_Backend());
}
