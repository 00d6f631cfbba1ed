#include "platform/system/sys_xlost.h"

#include "foundation/applog/msglog.h"
#include "platform/system/sys_backend.h"

#include <X11/Xlib.h>
#include <csignal>
#include <unistd.h>

namespace {

void (*g_keep)() = nullptr;
volatile sig_atomic_t g_lost = 0;

void Say(const char* text) {
    size_t n = 0;
    while (text[n])
        ++n;
    (void)!write(2, text, n);
}

int OnIOError(Display*) {
    // What keeping calls may touch the dead connection again and come back here: end then.
    if (g_lost) _exit(1);
    g_lost = 1;
    const char* what = "The X display went away; unsaved drawings are kept as backups.";
    Say(what);
    Say("\n");
    MSGLOG_AddErrorMsg(what, __FILE__, __LINE__);
    // Keeping may still poll, show progress or set the cursor: from here on the screen is one in
    // memory, so nothing reaches the dead connection again.
    short width = 0, height = 0;
    if (SysBackend* backend = SYS_Backend()) backend->ScreenSize(&width, &height);
    SYS_ReplaceLostBackend(
        SYS_MakeHeadlessBackend(width > 0 ? width : 1024, height > 0 ? height : 768));
    if (g_keep) g_keep();
    _exit(1);
}

} // namespace

void SYS_SetDisplayLostHandler(void (*keep)()) {
    g_keep = keep;
}

void SYS_WatchXDisplay() {
    XSetIOErrorHandler(OnIOError);
}
