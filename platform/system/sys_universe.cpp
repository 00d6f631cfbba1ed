/*
 * Starts the platform layer in a fixed order, gives back its reserve at the end, and routes modal
 * alerts. Start-up settles on a backend and passes its screen size to the window manager before
 * the other services begin. Alerts go to the installed responder if there is one, otherwise to the
 * on-screen alert.
 */
#include "platform/system/sys_universe.h"

#include "foundation/applog/msglog.h"
#include "foundation/system/sys_beep.h"
#include "foundation/system/sys_memory.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_initmemory.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <pthread.h>

namespace {

// The caret blinks every 32 ticks; the idle timer follows it.
constexpr unsigned kCaretTicks = 32;

short (*g_responder)(const SysAlert&) = nullptr;

// Bytes of stack left below this frame; a large figure when it cannot be told.
long StackLeft() {
    pthread_attr_t attr;
    // The large figure passes the start-up check, so an unknown stack size causes no beep.
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 1L << 30;
    void* base = nullptr;
    size_t size = 0;
    const int got = pthread_attr_getstack(&attr, &base, &size);
    // Released before the result is tested, so the failure return does not leak it.
    pthread_attr_destroy(&attr);
    if (got != 0 || !base) return 1L << 30;
    char here = 0;
    // The stack grows down toward base, its lowest address, so the distance from a local variable
    // to base is what remains: a local 9000 bytes above it gives 9000, which is under the start-up
    // limit of 10000.
    return static_cast<long>(&here - static_cast<char*>(base));
}

void OpenScreen() {
    SysBackend* backend = SYS_Backend();
    if (!backend) {
        std::unique_ptr<SysBackend> sdl = SYS_MakeSDLBackend();
        // SDL is opened before it is installed, so a failed one is simply destroyed here and never
        // becomes the current backend.
        if (sdl->OpenScreen(0, 0, "Quillmark")) {
            SYS_SetBackend(std::move(sdl));
        } else {
            MSGLOG_AddErrorMsg("The screen cannot be opened; running without a display.", __FILE__,
                               __LINE__);
            SYS_SetBackend(SYS_MakeHeadlessBackend(1024, 768));
        }
        backend = SYS_Backend();
    }
    backend->OpenScreen(0, 0, "Quillmark");
    short width = 0;
    short height = 0;
    // The size is read back from the backend because the calls above pass 0 by 0.
    backend->ScreenSize(&width, &height);
    WM_ScreenResized(width, height);
}

} // namespace

void SYS_InitUniverse(double) {
    OpenScreen();
    SYS_InitToolsPlus();
    // Set before SYS_InitMemory, so the dialog is in place when the memory services start.
    SYS_SetLowMemoryDialog(SYS_ShowLowMemoryDialog);
    SYS_InitWindows();
    SYS_InstallIdleTimer(kCaretTicks);
    SYS_InitWindows();
    SYS_InitMemory();
    if (SysEventSource* source = SYS_EventSource()) source->Flush();
    SYS_SetAppPath();
    SYS_InitFonts();
    G2D_initpatterns();
    SYS_SetCursor(-1);
    InitAEVTStuff();
    if (StackLeft() < 10000) SYS_Beep(7);
}

void SYS_CloseUniverse() {
    SYS_FreeReserve();
}

void SYS_SetAlertResponder(short (*responder)(const SysAlert& alert)) {
    g_responder = responder;
}

short SYS_ModalMessageBox(const char* explanation, const char* message, const char* cancelText,
                          const char* defaultText, const char* otherText) {
    SysAlert alert;
    alert.explanation = explanation ? explanation : "";
    alert.message = message ? message : "";
    alert.defaultText = defaultText ? defaultText : "";
    // Presence is kept apart from the title, because null and "" both end up as an empty string; a
    // "" title still counts as a button.
    alert.hasCancel = cancelText != nullptr;
    alert.cancelText = cancelText ? cancelText : "";
    alert.hasOther = otherText != nullptr;
    alert.otherText = otherText ? otherText : "";
    if (g_responder) {
        const short answer = g_responder(alert);
        // An answer naming a button the alert lacks becomes the default: 2 without a cancel title
        // returns 1, and so does 0 or 7.
        if (answer == 1 || (answer == 2 && alert.hasCancel) || (answer == 3 && alert.hasOther))
            return answer;
        return 1;
    }
    return SYS_RunAlert(alert);
}
