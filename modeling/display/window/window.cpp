/*
 * Keeps the shell's window objects in a packed array that owns them: the first gWinCount slots are
 * in use, in the order of adoption. An object enters only after its platform window was created,
 * and leaves the array before that window and the object are destroyed.
 */
#include "modeling/display/window/window.h"

#include "modeling/base/msglog/msglog.h"

namespace {
kvoWindowClass* gWindows[kSysWindowSlots] = {};
short gWinCount = 0;

// A linear search; ids of 0 or below never match, which lets callers pass -1 for no window.
short Find(short id) {
    if (id <= 0) return -1;
    for (short slot = 0; slot < gWinCount; ++slot)
        if (gWindows[slot] && gWindows[slot]->id == id) return slot;
    return -1;
}
} // namespace

void WINDOW_Init() {
    for (kvoWindowClass*& w : gWindows)
        w = nullptr;
    gWinCount = 0;
}

short WINDOW_Adopt(kvoWindowClass* window, short* id) {
    if (!window) return 0;
    if (gWinCount >= kSysWindowSlots) {
        MSGLOG_AddErrorMsg("gWindows[] Array FULL!", __FILE__, __LINE__);
        return 0;
    }
    if (!SYS_CreateWindow(window)) return 0;
    gWindows[gWinCount++] = window;
    if (id) *id = window->id;
    return 1;
}

short WINDOW_Create(short x1, short y1, short x2, short y2, short kind, long*, short* id) {
    auto* window = new kvoWindowClass(kind, x1, y1, x2, y2);
    // A failed adoption leaves ownership here, so the object must be deleted.
    if (!WINDOW_Adopt(window, id)) {
        delete window;
        return 0;
    }
    return 1;
}

void WINDOW_Destroy(short id) {
    for (short slot = 0; slot < gWinCount; ++slot) {
        if (!gWindows[slot] || gWindows[slot]->id != id) continue;
        kvoWindowClass* window = gWindows[slot];
        // Closes the gap: destroying slot 1 of 4 moves slots 2 and 3 down and clears slot 3.
        for (short k = slot; k + 1 < gWinCount; ++k)
            gWindows[k] = gWindows[k + 1];
        gWindows[--gWinCount] = nullptr;
        SYS_destroywindow(id);
        delete window;
        return;
    }
}

short WINDOW_IdToClass(short id, kvoWindowClass** window) {
    const short slot = Find(id);
    if (window) *window = slot >= 0 ? gWindows[slot] : nullptr;
    return slot >= 0 ? 1 : 0;
}

short WINDOW_CurDrawWinClass(kvoWindowClass** window) {
    const SysAppStateRefs* state = SYS_AppState();
    return WINDOW_IdToClass(state ? *state->curWindow : -1, window);
}
