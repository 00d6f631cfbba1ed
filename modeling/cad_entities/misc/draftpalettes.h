#pragma once
// LEAST FORM of the symbol and sketch palettes, until those tools build them: the symbol library
// and the sketch constraints build no palette. The dimension palette is the dimension tools'
// (installed by them). The text palette is the text tools'
// (installed by them; without them the placeholder fly-out stands under the Text item).

#include "modeling/ui/popup.h"

#include <new>

inline void (*TEXT_MenuProc)() = nullptr;
inline void (*TEXT_CleanUpProc)() = nullptr;
inline void TEXT_menu() {
    if (TEXT_MenuProc)
        TEXT_MenuProc();
    else
        POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, 300, 2, 7, 100, 7, "Text:");
}
// The dimension palette and the dimension defaults, installed by the dimension tools.
inline void (*DIMEN_MenuProc)() = nullptr;
inline void (*DIMEN_CleanUpProc)() = nullptr;
inline void DIMEN_menu() {
    if (DIMEN_MenuProc) DIMEN_MenuProc();
}
inline void SYMBOL_MenuCreate() {}
inline void DCM_menu() {}
// Released with the palettes at shut-down: the stroke font.
inline void TEXT_CleanUp() {
    if (TEXT_CleanUpProc) TEXT_CleanUpProc();
}
inline void DIMEN_CleanUp() {
    if (DIMEN_CleanUpProc) DIMEN_CleanUpProc();
}
