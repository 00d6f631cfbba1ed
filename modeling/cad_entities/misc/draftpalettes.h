#pragma once
// LEAST FORM of the dimension, symbol and sketch palettes, until those tools build them: a
// placeholder fly-out under the tools palette's Dimension item (which brings the standards); the
// symbol library and the sketch constraints build no palette.

#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/dimenstandards.h"
#include "modeling/ui/popup.h"

#include <new>

// The text palette and its stroke font belong to the text tools, which sit above the palettes
// and install these at start-up.
inline void (*TEXT_MenuProc)() = nullptr;
inline void (*TEXT_CleanUpProc)() = nullptr;
inline void TEXT_menu() {
    if (TEXT_MenuProc) TEXT_MenuProc();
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
