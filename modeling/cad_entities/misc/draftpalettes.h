#pragma once
// LEAST FORM of the text, dimension, symbol and sketch palettes, until those tools build them:
// placeholder fly-outs under the tools palette's Text and Dimension items; the symbol library
// and the sketch constraints build no palette.

#include "modeling/ui/popup.h"

inline void TEXT_menu() {
    POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, 300, 2, 7, 100, 7, "Text:");
}
inline void DIMEN_menu() {
    POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, 224, 4, 8, 100, 8, "Dimension:");
}
inline void SYMBOL_MenuCreate() {}
inline void DCM_menu() {}
// Released with the palettes at shut-down: nothing held yet.
inline void TEXT_CleanUp() {}
inline void DIMEN_CleanUp() {}
