#pragma once
// LEAST FORM of the assembly (201) and drawing-view (150) palettes, until their tools build
// them, as placeholders. The Solids palettes are solidmenus.h's.

#include "modeling/cad_entities/solids/solidmenus.h"
#include "modeling/ui/popup.h"

inline void AUXVIEW_menu() {
    POPUP_MakePictPalette(3, POPUP_SKINS, 80, 120, MONO_COLUMN, 1, 4, 150, -1, 0, "DrawViews:");
}
inline void ASSEMBLY_menu() {
    POPUP_MakePictPalette(3, POPUP_SKINS, 120, 120, MONO_COLUMN, 1, 4, 201, -1, 0, "Assembly:");
}
