// Dialog events: the platform's events of dialog windows become the toolkit's events.

#include "modeling/macfiles/sys_dialoglayer.h"
#include "modeling/macfiles/sys_dlgcore.h"

namespace {
class NativeDialogs : public SysDialogLayer {};
} // namespace

SysDialogLayer* SYS_NativeDialogLayer() {
    static NativeDialogs layer;
    return &layer;
}

short RefreshOurStuff(WindowRef) {
    return 0;
}
short SYS_FlushDlgEvents(short) {
    return 1;
}
uint32_t SYS_ReadMetaFlags() {
    return 0;
}
short SYS_CheckDialogGrow(WindowRef, const EventRecord&) {
    return 0;
}
uint32_t SYS_DoubleClickTicks() {
    return 30;
}
