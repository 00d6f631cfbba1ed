/*
 * Waits by polling up to three descriptors at once. The first wait makes a non-blocking pipe, a
 * wake writes one byte to it, and the wait whose poll sees the byte empties the pipe. A byte
 * written between two waits stays there and ends the next poll at once.
 */
#include "platform/system/sys_xwait.h"

#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_xselection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The pipe a signal handler writes to; -1 until the first wait makes it.
volatile sig_atomic_t g_wakeRead = -1;
volatile sig_atomic_t g_wakeWrite = -1;

void MakeWakePipe() {
    if (g_wakeRead >= 0) return;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    g_wakeWrite = fds[1];
    g_wakeRead = fds[0];
}

void DrainWakePipe() {
    char bytes[64];
    while (g_wakeRead >= 0 && read(g_wakeRead, bytes, sizeof bytes) > 0) {
    }
}

} // namespace

void SYS_WakeEventWait() {
    const int fd = g_wakeWrite;
    if (fd < 0) return;
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const char byte = 1;
    (void)!write(fd, &byte, 1);
    errno = saved;
}

bool SYS_XWaitInput(SDL_Window* window, int ms) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return false;
    MakeWakePipe();
    Display* display = info.info.x11.display;
    // Sends what is buffered; events already read but not yet taken end the wait at once.
    if (XPending(display) > 0) return true;
    pollfd fds[3];
    nfds_t n = 0;
    fds[n++] = {ConnectionNumber(display), POLLIN, 0};
    if (const int clipboard = XSEL_ConnectionFd(); clipboard >= 0)
        fds[n++] = {clipboard, POLLIN, 0};
    if (g_wakeRead >= 0) fds[n++] = {g_wakeRead, POLLIN, 0};
    // poll takes a negative time as no limit, so it becomes 0 here.
    const int ready = poll(fds, n, ms < 0 ? 0 : ms);
    // The pipe is added last, so fds[n - 1] is its entry whether or not the clipboard took a slot.
    if (ready > 0 && g_wakeRead >= 0 && (fds[n - 1].revents & POLLIN)) DrainWakePipe();
    return true;
}
