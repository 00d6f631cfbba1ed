#pragma once
// The message box, the system's one alert, and the alert call, as the platform sees them: a
// responder slot that tests script and a runner slot that the toolkit fills with its box when it
// starts (DLGC_Init). Until then an alert answers 0, so the platform never links the toolkit.

#include "platform/system/sys_appstate.h"

#include <functional>

// Answers one box (message, title, button-set code) with the button pressed: 1 the first, 0
// the second. Tests script their boxes with it.
using DLG_MessageBoxResponder = std::function<short(const char*, const char*, short)>;

inline DLG_MessageBoxResponder& DLG_MessageBoxResponderSlot() {
    static DLG_MessageBoxResponder responder;
    return responder;
}

// The box that runs when no responder answers; the toolkit installs it (DLGC_Init).
using DLG_MessageBoxRunner = short (*)(const char* message, const char* title, short code);
inline DLG_MessageBoxRunner& DLG_MessageBoxRunnerSlot() {
    static DLG_MessageBoxRunner runner = nullptr;
    return runner;
}

// A modal box with the message, the title and the buttons of the code (low bits 1 OK, 2 OK and
// Cancel, 4 Yes and No; 0x80 makes the second button the default): 1 when the first button
// ended it, 0 for the second or when it closed itself; 0 at once for a null message.
inline short DLG_MessageBox(const char* message, const char* title, short code) {
    if (!message) return 0;
    if (DLG_MessageBoxResponder& responder = DLG_MessageBoxResponderSlot())
        return responder(message, title, code);
    if (DLG_MessageBoxRunner runner = DLG_MessageBoxRunnerSlot())
        return runner(message, title, code);
    return 0;
}

// An alert by kind: 2 asks Yes or No (1 for Yes), every other kind shows one OK button (1 when
// pressed). Nothing is shown, and 0 answered, while a view repaints through the 3D layer.
inline short SYS_AlertDialog(short kind, const char* message, const char* title) {
    const SysAppStateRefs* state = SYS_AppState();
    if (state && state->draw3D && *state->draw3D) return 0;
    const short code = kind == 2 ? 260 : kind == 4 ? 513 : 769;
    return DLG_MessageBox(message, title, code) ? 1 : 0;
}
