#pragma once
// LEAST FORM of the dimension, symbol and sketch palettes, until those tools build them: a
// placeholder fly-out under the tools palette's Dimension item (which brings the standards); the
// symbol library and the sketch constraints build no palette. The text palette is the text tools'
// (installed by them; without them the placeholder fly-out stands under the Text item).

#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/dimenstandards.h"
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
// The dimension palette is built once at start-up: with it come the standards table and the
// default record of new dimensions (standard 3's base, then the values of standard 1).
inline void DIMEN_menu() {
    if (!gDimStdDefs) {
        gDimStdDefs = new (std::nothrow) DimStdDefs();
        DIMEN_InitDimenStruct(&gDimenData, 3);
        DIMEN_StandardInitData(&gDimenData, 1, 1);
    }
    POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, 224, 4, 8, 100, 8, "Dimension:");
}
inline void SYMBOL_MenuCreate() {}
inline void DCM_menu() {}
// Released with the palettes at shut-down: the stroke font.
inline void TEXT_CleanUp() {
    if (TEXT_CleanUpProc) TEXT_CleanUpProc();
}
inline void DIMEN_CleanUp() {
    delete gDimStdDefs;
    gDimStdDefs = nullptr;
}
