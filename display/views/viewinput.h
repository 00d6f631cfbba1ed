#pragma once
// The event polling the view tools share: the next event of the platform's poll in window
// pixels, the current drawing window, and the modifier keys as the poll keeps them.

#include "display/windows/window.h"
#include "model/globals/globals.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"

inline short VIEWINPUT_CurWindow() {
    return globals ? globals->m_curWindow : -1;
}

// An injected script that has run dry ends a wait, as a real user's next choice would.
inline bool VIEWINPUT_InputDry() {
    auto* queue = dynamic_cast<SysEventQueue*>(SYS_EventSource());
    return queue && queue->Pending() == 0;
}

// A hold word of the poll (0 up, the tick it went down while held, -1 just released) as held.
inline bool VIEWINPUT_Held(int32_t word) {
    return word != 0 && word != -1;
}
inline bool VIEWINPUT_ShiftHeld() {
    return globals && VIEWINPUT_Held(globals->m_shiftKey);
}

struct ViewPoll {
    short x = 0, y = 0, button = 0, win = -1;
    char key = '~';
    void Next() { SYS_GetEvent(&x, &y, &key, &button, &win, 0); }
    bool InDrawing() const { return win == VIEWINPUT_CurWindow(); }
};

// Waits for a press in the drawing window; false when a tool option came first or the
// injected input ran out.
inline bool VIEWINPUT_WaitPress(ViewPoll& p) {
    while (!NewOption) {
        if (VIEWINPUT_InputDry()) return false;
        p.Next();
        if (p.button && p.InDrawing()) return true;
    }
    return false;
}
