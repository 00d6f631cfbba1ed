// Journal movies over the movie service and the frame timer.
#include "platform/system/sys_journalmovie.h"

#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_movie.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/kvorect.h"

#include <cmath>
#include <memory>

namespace {

// The option and rate outlive a recording: the next start hands the dialog the last confirmed
// option and requests the rate the movie service last reported, until JOURN_Cleanup resets both to
// 1.
struct MovieState {
    std::unique_ptr<QTFrameTimer> timer;
    short option = 1;
    short fps = 1;
    long frames = 0;
    bool recording = false;
};

JOURN_MovieOptionsProc g_movieOptions = nullptr;

MovieState& M() {
    static MovieState m;
    return m;
}

// Items 7 and 9 are usable while nothing records and item 8 only during a recording, so the two
// groups always change together. Without a menu 202 nothing happens.
void MovieMenu(bool recording) {
    if (const uint32_t menu = SYS_MenuOfId(202)) {
        SYS_EnableMenuItem(menu, 7, recording ? 0 : 1);
        SYS_EnableMenuItem(menu, 9, recording ? 0 : 1);
        SYS_EnableMenuItem(menu, 8, recording ? 1 : 0);
    }
}

} // namespace

// Any reason but 2 returns before the timer is touched. The timer is off while the frame is added,
// so it cannot come due again in the middle of slow drawing.
void QTFrameTimer::Trigger(unsigned reason) {
    if (reason != 2) return;
    Disable();
    ++M().frames;
    QTMOV_AddMovieFrame(static_cast<unsigned>(M().option));
    kvoTimer::Trigger(reason);
}

// The division is done in floating point and halves round away from zero: 24 frames a second give
// 2.5 and so 3 ticks, while 25 give 2.4 and so 2.
unsigned JOURN_MovieFramePeriod(long fps) {
    if (fps < 1) fps = 1;
    return static_cast<unsigned>(std::lround(60.0 / static_cast<double>(fps)));
}

void JOURN_SetMovieOptionsProc(JOURN_MovieOptionsProc proc) {
    g_movieOptions = proc;
}

short JOURN_QTStart() {
    MovieState& m = M();
    if (m.recording) return 0;
    JOURN_Init();
    // The dialog works on a copy, so cancelling it leaves the option of the previous movie in
    // place.
    short option = m.option;
    if (!g_movieOptions || !g_movieOptions(&option)) return 0;
    m.option = option;
    const SysAppStateRefs* st = SYS_AppState();
    const short id = st && st->curWindow ? *st->curWindow : -1;
    long width = 0, height = 0;
    if (m.option == 3) {
        short l = 0, t = 0, r = 0, b = 0, ok = 0;
        SYS_GetScreenSize(l, t, r, b, ok, 1, 0);
        width = r - l;
        height = b - t;
    } else if (m.option == 2) {
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(id, &w, &h);
        width = w;
        height = h;
    } else {
        kvoRect r{};
        SYS_GetWindowRect(id, r);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    m.frames = 0;
    if (width <= 0 || height <= 0 || !QTMOV_BeginMovie(width, height, m.fps, 2)) return 0;
    // The movie service settles the rate, so the timer's period is computed from its answer and
    // not from the rate requested.
    m.fps = QTMOV_FramesPerSec();
    m.timer->Disable();
    m.timer->period = JOURN_MovieFramePeriod(m.fps);
    m.timer->Enable(1);
    // Set only after the movie has begun: a start that failed leaves nothing for JOURN_QTStop to
    // end and the menu unchanged.
    m.recording = true;
    MovieMenu(true);
    return 1;
}

// The timer stops first, so no frame can be added to a movie being closed; it is null when
// JOURN_Init has not run yet.
short JOURN_QTStop() {
    MovieState& m = M();
    if (m.timer) m.timer->Disable();
    if (!m.recording) return 0;
    m.recording = false;
    MovieMenu(false);
    return QTMOV_EndMovie();
}

void PlayOneMovie(const char* name, const char* folder) {
    if (!name || !*name) return;
    FileNameSpec spec(folder ? folder : "", name);
    // As when the program goes to the background and comes back: the pending tool ends.
    NewOption = 1;
    QTMOV_PlayMovie(spec);
    NewOption = 1;
}

void JOURN_QTPlay() {
    FileNameSpec spec;
    if (!SYS_OpenFile(&spec, 0)) return;
    PlayOneMovie(spec.name, spec.path);
}

long JOURN_MovieFrames() {
    return M().frames;
}
short JOURN_MovieRecordOption() {
    return M().option;
}
QTFrameTimer* JOURN_FrameTimer() {
    return M().timer.get();
}
short JOURN_MovieFps() {
    return M().fps;
}

// An existing timer is kept, so a pointer from JOURN_FrameTimer stays valid across recordings
// until JOURN_Cleanup.
void JOURN_Init() {
    if (!M().timer) M().timer = std::make_unique<QTFrameTimer>();
}

// The recording has to end before the state is replaced: the assignment destroys the timer and
// clears the recording flag, after which JOURN_QTStop would return without ending the movie.
void JOURN_Cleanup() {
    if (M().recording) JOURN_QTStop();
    M() = MovieState();
}
