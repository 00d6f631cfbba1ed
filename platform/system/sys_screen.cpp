/*
 * Keeps the screen's width, height and menu bar height in file-wide values, which the setters
 * floor at 0 and the getters hand out. SYS_GetScreenSize starts from SYS_GetDeviceSettings, so
 * both follow the last size that was set.
 */
#include "platform/system/sys_screen.h"

#include "platform/system/sys_system.h"

namespace {
short g_width = 1024;
short g_height = 768;
short g_menuBar = 0;
} // namespace

void SYS_SetScreenSize(short width, short height) {
    g_width = width > 0 ? width : 0;
    g_height = height > 0 ? height : 0;
}

void SYS_GetScreenPixels(short* width, short* height) {
    if (width) *width = g_width;
    if (height) *height = g_height;
}

void SYS_SetMenuBarHeight(short height) {
    g_menuBar = height > 0 ? height : 0;
}

short SYS_MenuBarHeight() {
    return g_menuBar;
}

void SYS_GetDeviceSettings(Rect* r) {
    if (!r) return;
    r->left = 0;
    r->top = 0;
    r->right = g_width;
    r->bottom = g_height;
}

void SYS_GetScreenSize(short& left, short& top, short& right, short& bottom, short& ok,
                       unsigned char mode, short inset) {
    Rect r;
    SYS_GetDeviceSettings(&r);
    ok = 1;
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
    // With SYS_RunningOSX at 1, a nonzero inset lowers only the top, just as mode 2 does: a 1024 x
    // 768 screen gives left 0, top 37, right 1024, bottom 768.
    if (mode == 2 || (inset && SYS_RunningOSX())) {
        top = static_cast<short>(r.top + 37);
    } else if (inset) {
        left = static_cast<short>(r.left + 8);
        top = static_cast<short>(r.top + 37);
        right = static_cast<short>(r.right - 7);
        bottom = static_cast<short>(r.bottom - 4);
    }
}

short SYS_GetNumMontiors() {
    return 1;
}
