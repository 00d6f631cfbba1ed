#pragma once
// LEAST FORM of the pen dialogs, until the drafting dialogs are built: the pen styles dialog,
// the line weight and arrowhead size dialogs and the line font manager. Each is answered by a
// test's responder when one is set; otherwise it is cancelled and nothing changes.

#include <functional>

struct PenDialogResponders {
    // The pen styles dialog on user style n (0 the table); non-zero on OK.
    std::function<short(short n)> penStyles;
    // A size with the unit's symbol and the title; non-zero on OK with *value set.
    std::function<short(float* value, const char* symbol, const char* title)> fontSize;
    // The arrowhead length and width; non-zero on OK with both set.
    std::function<short(float* length, float* width, const char* title)> arrowSize;
    // The line font manager; non-zero on OK, *changed when the default pen changed.
    std::function<short(short* changed)> lineFonts;
};
inline PenDialogResponders& DLG_PenDialogResponders() {
    static PenDialogResponders r;
    return r;
}

inline short DLG_PenStyles(short n) {
    auto& f = DLG_PenDialogResponders().penStyles;
    return f ? f(n) : 0;
}
inline short DLG_FontSize(float* value, const char* symbol, const char* title) {
    auto& f = DLG_PenDialogResponders().fontSize;
    return f && value ? f(value, symbol, title) : 0;
}
inline short DLG_ArrowSize(float* length, float* width, const char* title) {
    auto& f = DLG_PenDialogResponders().arrowSize;
    return f && length && width ? f(length, width, title) : 0;
}
inline short LFM_DialogMgr(short* changed) {
    if (changed) *changed = 0;
    auto& f = DLG_PenDialogResponders().lineFonts;
    return f ? f(changed) : 0;
}
