#pragma once
// LEAST FORM of the message box, until the dialog toolkit draws it: the box is answered by a
// responder (a test's script); without one nothing is shown and the answer is 0.

#include <functional>

// Answers one box (message, title, button-set code) with the button pressed: 1 the first, 0
// the second.
using DLG_MessageBoxResponder = std::function<short(const char*, const char*, short)>;

inline DLG_MessageBoxResponder& DLG_MessageBoxResponderSlot() {
    static DLG_MessageBoxResponder responder;
    return responder;
}

// A modal box with the message, the title and the buttons of the code (1 OK, 2 OK and Cancel,
// 4 Yes and No); 0 at once when the message is null.
inline short DLG_MessageBox(const char* message, const char* title, short code) {
    if (!message) return 0;
    DLG_MessageBoxResponder& responder = DLG_MessageBoxResponderSlot();
    return responder ? responder(message, title, code) : 0;
}

// A modal alert: kind 1 with one button, kind 2 with a confirm (non-zero) and a cancel (0)
// button; answered like a message box with the kind as its code.
inline short SYS_AlertDialog(short kind, const char* text, const char* title) {
    return DLG_MessageBox(text ? text : "", title, kind);
}
