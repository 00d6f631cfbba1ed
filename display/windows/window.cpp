/*
 * Keeps the shell's window objects in a packed array and pairs each with a platform window.
 * WINDOW_Adopt creates the platform window first and then appends the object; WINDOW_Destroy takes
 * it out, closes the gap and releases both. Lookups search by id, because a slot number changes
 * when an earlier window closes. Creating and destroying also switch the File menu's New and Open
 * items by the room left. WINDOW_ReserveSlotZero has to run before the first window is made.
 */
#include "display/windows/window.h"

#include "foundation/ui/prompt.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_screen.h"
#include "platform/ui/menubar.h"

namespace {
// Slots 0 to gWinCount - 1 are in use, in creation order; the rest are null.
kvoWindowClass* gWindows[kWindowTableSize] = {};
short gWinCount = 0;

short Find(short id) {
    if (id <= 0) return -1;
    for (short slot = 0; slot < gWinCount; ++slot)
        if (gWindows[slot] && gWindows[slot]->id == id) return slot;
    return -1;
}

// File New and Open are offered only while another window fits into the table.
void EnableNewAndOpen() {
    // Windows can be made before there is a menu bar; then there is nothing to switch.
    if (!menuBar) return;
    const short on = gWinCount < kWindowTableSize ? 1 : 0;
    menuBar->EnableItem(129, 1, on);
    menuBar->EnableItem(129, 2, on);
}
} // namespace

void WINDOW_Init() {
    for (kvoWindowClass*& w : gWindows)
        w = nullptr;
    gWinCount = 0;
}

void WINDOW_ReserveSlotZero() {
    // The platform gives out its first free slot, but window id 0 means "no window" to every
    // lookup here: slot 0 is held by a hidden window of no use for the whole run.
    static kvoWindowClass reserved(4, -100, -100, -90, -90);
    if (!SYS_WindowOfId(0)) {
        // This object never enters gWindows, so it is not counted, repainted or destroyed with the
        // others. Being static, it lasts for the whole run.
        reserved.id = -1;
        SYS_CreateWindow(&reserved);
    }
}

// On success the table owns the object and WINDOW_Destroy deletes it, so it must come from new. On
// failure it still belongs to the caller and *id is not written.
short WINDOW_Adopt(kvoWindowClass* window, short* id) {
    if (!window) return 0;
    if (gWinCount >= kWindowTableSize) {
        SYS_AlertDialog(1, "gWindows[] Array FULL!", "Internal Error");
        EnableNewAndOpen();
        return 0;
    }
    const short made = SYS_CreateWindow(window);
    if (made) {
        // Appended only once the platform window exists, so a failed creation leaves no entry
        // behind. The id is read afterwards, when the platform has given it out.
        gWindows[gWinCount++] = window;
        if (id) *id = window->id;
        WINDOW_drawLimitsHook = WINDOW_GetDrawLimits;
    }
    EnableNewAndOpen();
    return made ? 1 : 0;
}

short WINDOW_Create(short x1, short y1, short x2, short y2, short kind, long*, short* id) {
    auto* window = new kvoWindowClass(kind, x1, y1, x2, y2);
    if (!WINDOW_Adopt(window, id)) {
        // A refused object was not taken over, so it is released here.
        delete window;
        return 0;
    }
    return 1;
}

void WINDOW_Destroy(short id) {
    short slot = 0;
    while (slot < gWinCount && !(gWindows[slot] && gWindows[slot]->id == id))
        ++slot;
    if (id < 0 || slot == gWinCount) return;
    kvoWindowClass* window = gWindows[slot];
    // Closes the gap while keeping the order: with ids 5, 7, 9, destroying 7 leaves 5, 9, and
    // window 9 moves from slot 2 to slot 1. Slots kept from before the call are no longer valid.
    for (short k = slot; k + 1 < gWinCount; ++k)
        gWindows[k] = gWindows[k + 1];
    gWindows[--gWinCount] = nullptr;
    EnableNewAndOpen();
    // The object has left the table by now, so a lookup made during the platform's destruction
    // cannot find it; it is deleted last.
    SYS_destroywindow(id);
    delete window;
}

short WINDOW_IdToClass(short id, kvoWindowClass** window) {
    const short slot = Find(id);
    // A null window pointer is accepted, for callers that only ask whether the id exists.
    if (window) *window = slot >= 0 ? gWindows[slot] : nullptr;
    return slot >= 0 ? 1 : 0;
}

short WINDOW_CurDrawWinClass(kvoWindowClass** window) {
    const SysAppStateRefs* state = SYS_AppState();
    // Without application state the id is -1, which the lookup answers with 0 and null.
    return WINDOW_IdToClass(state ? *state->curWindow : -1, window);
}

short WINDOW_Count() {
    return gWinCount;
}

kvoWindowClass* WINDOW_AtSlot(short slot) {
    return slot >= 0 && slot < gWinCount ? gWindows[slot] : nullptr;
}

// Any of the output pointers may be null. When no drawing window exists they are left unwritten.
short WINDOW_FindFirstDrawWindow(short* left, short* top, short* right, short* bottom,
                                 short* slot) {
    for (short s = 0; s < gWinCount; ++s) {
        const kvoWindowClass* w = gWindows[s];
        if (!w || w->kind != kWinDrawing) continue;
        if (left) *left = w->left;
        if (top) *top = w->top;
        if (right) *right = w->right;
        if (bottom) *bottom = w->bottom;
        if (slot) *slot = s;
        return 1;
    }
    return 0;
}

short WINDOW_CreateStatusWindow() {
    short r = 0, b = 0;
    SYS_GetScreenPixels(&r, &b);
    short id = -1;
    if (!WINDOW_Create(0, static_cast<short>(b - 42), r, b, kWinStatus, nullptr, &id)) return 0;
    // Set before the window is shown, because the status widgets draw nothing while this id is not
    // positive.
    StatusWindowId = id;
    SYS_SetCurrentWindow(id, 2);
    return 1;
}

void WINDOW_GetDrawLimits(short window, short* left, short* top, short* right, short* bottom) {
    kvoWindowClass* w = nullptr;
    short width = 400, height = 400;
    if (WINDOW_IdToClass(window, &w)) {
        // Takes 16 pixels off each dimension for the scroll bars: a window 800 wide gives 784.
        width = static_cast<short>(w->right - w->left - 16);
        height = static_cast<short>(w->bottom - w->top - 16);
    }
    if (left) *left = 0;
    if (top) *top = 0;
    if (right) *right = width;
    if (bottom) *bottom = height;
}

void WINDOW_DrawAllWindows(short includeDrawings) {
    const SysAppStateRefs* state = SYS_AppState();
    // Remembered because repainting may select other windows; it is put back and selected again
    // after the loop.
    const short current = state ? *state->curWindow : -1;
    for (short s = 0; s < gWinCount; ++s) {
        kvoWindowClass* w = gWindows[s];
        if (!w || (w->kind == kWinDrawing && !includeDrawings)) continue;
        w->Update();
    }
    // The modeless dialogs are left as they are: what hid them (all palettes hidden, a window
    // printed, a render into a window) shows them again itself.
    if (state) *state->curWindow = current;
    if (current >= 0) WINDOW_SetCurrentWindow(current, 0);
    PROMPT_UpdateLocation(2, 0, 0);
    PROMPT_Message(5, 0, nullptr);
}
