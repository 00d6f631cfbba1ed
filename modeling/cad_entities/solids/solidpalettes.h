#pragma once
// LEAST FORM of the drawing-view (150) palette, until its tools build it, as a placeholder.
// The Solids palettes are solidmenus.h's, the assembly palette assemblyuio.h's.

#include "modeling/cad_entities/solids/solidmenus.h"
#include "modeling/ui/popup.h"

inline void AUXVIEW_menu() {
    POPUP_MakePictPalette(3, POPUP_SKINS, 80, 120, MONO_COLUMN, 1, 4, 150, -1, 0, "DrawViews:");
}
