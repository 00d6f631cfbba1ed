#pragma once
// LEAST FORM of the solids and drawing-view palettes, until the solid tools build them: the
// solids palette below the surfaces palette with its five fly-outs (25 to 29), and the
// drawing-view (150) palette, as a placeholder.

#include "modeling/ui/popup.h"

// y is the top the solids palette is placed at.
inline void SOLID_MenuCreate(short x, short y) {
    PopUpClass* p =
        POPUP_MakePictPalette(3, POPUP_SKINS, x, y, MONO_COLUMN, 1, 5, 130, -1, 0, "Solids:");
    if (!p) return;
    for (short i = 0; i < 5; ++i) {
        p->SetTearAwayID(i, static_cast<short>(25 + i));
        POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, 1, 3, static_cast<short>(25 + i), 130,
                              i, "Solid:");
    }
}
inline void AUXVIEW_menu() {
    POPUP_MakePictPalette(3, POPUP_SKINS, 80, 120, MONO_COLUMN, 1, 4, 150, -1, 0, "DrawViews:");
}
