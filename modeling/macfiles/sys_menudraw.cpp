// The menu bar strip, pull-down and context menus drawn as layers, and their tracking.

#include "modeling/macfiles/sys_dialoglayer.h"
#include "modeling/macfiles/sys_menus.h"

// Declared here because NativeMenus forwards to them.
void SYSMENU_CheckDeskAccessories(short menu, short item);
void SYSMENU_HandleOSXHelp(long pick);
void SYSMENU_HandleHelp(long pick);

namespace {
// Overrides just three calls; the other menu calls keep the behaviour of SysMenuLayer.
class NativeMenus : public SysMenuLayer {
public:
    void CheckDeskAccessories(short menu, short item) override {
        SYSMENU_CheckDeskAccessories(menu, item);
    }
    void HandleHelp(long pick) override { SYSMENU_HandleHelp(pick); }
    void HandleOSXHelp(long pick) override { SYSMENU_HandleOSXHelp(pick); }
};
} // namespace

SysMenuLayer* SYS_NativeMenuLayer() {
    // One layer for the whole run; callers get a pointer they must not delete.
    static NativeMenus layer;
    return &layer;
}

// Reports 0 for every popup, without tracking.
long SYSMENU_TrackPopup(uint32_t, short, short, short) {
    return 0;
}

short SYS_DrawMenuBar() {
    return 1;
}
