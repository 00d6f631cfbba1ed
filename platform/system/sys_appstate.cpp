/*
 * Keeps one copy of the address table through which the platform layer reaches the
 * application-wide state, and hands it out while one is registered. Only addresses are kept, so
 * the fields behind them stay with their owner and must outlive the registration.
 * SysAppStateFields is a ready set of such fields, whose Refs() builds the table to register.
 */
#include "platform/system/sys_appstate.h"

#include "foundation/basics/qm_assert.h"

namespace {
SysAppStateRefs g_refs;
bool g_registered = false;
} // namespace

void SYS_SetAppState(const SysAppStateRefs* refs) {
    if (!refs) {
        g_registered = false;
        g_refs = SysAppStateRefs();
        return;
    }
    QM_ASSERT(refs->draw3D && refs->mouseIdle && refs->curWindow && refs->spaceHit &&
              refs->returnHit && refs->abortHit && refs->lastChar && refs->cmdKey &&
              refs->shiftKey && refs->optionKey && refs->controlKey && refs->printing &&
              refs->closeRequest && refs->executeWhenShiftHit && refs->executeWhenOptionHit &&
              refs->executeWhenCmdHit);
    g_refs = *refs;
    g_registered = true;
}

const SysAppStateRefs* SYS_AppState() {
    return g_registered ? &g_refs : nullptr;
}

// The pointers lead into this object, so it must neither move nor die while they are registered.
// freeClipboard stays null.
SysAppStateRefs SysAppStateFields::Refs() {
    SysAppStateRefs r;
    r.draw3D = &draw3D;
    r.mouseIdle = &mouseIdle;
    r.curWindow = &curWindow;
    r.spaceHit = &spaceHit;
    r.returnHit = &returnHit;
    r.abortHit = &abortHit;
    r.lastChar = &lastChar;
    r.cmdKey = &cmdKey;
    r.shiftKey = &shiftKey;
    r.optionKey = &optionKey;
    r.controlKey = &controlKey;
    r.printing = &printing;
    r.closeRequest = &closeRequest;
    r.executeWhenShiftHit = &executeWhenShiftHit;
    r.executeWhenOptionHit = &executeWhenOptionHit;
    r.executeWhenCmdHit = &executeWhenCmdHit;
    r.penMode = &penMode;
    r.printerScale = &printerScale;
    r.textFont = &textFont;
    r.textSize = &textSize;
    r.textStyle = &textStyle;
    return r;
}
