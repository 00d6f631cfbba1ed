#pragma once
// LEAST FORM of the surface and mesh palettes, until the surface tools build them: the surfaces
// palette 15 pixels below the tools palette with its five fly-outs (16 to 20), and the meshes
// palette, as placeholders.

#include "modeling/ui/popup.h"

inline void MESH_menu(short x, short y) {
    POPUP_MakePictPalette(3, POPUP_SKINS, x, y, MONO_COLUMN, 1, 4, 110, -1, 0, "Meshes:");
}

// y is the bottom of the tools palette.
inline void SURF_MenuCreate(short x, short y) {
    PopUpClass* p = POPUP_MakePictPalette(3, POPUP_SKINS, x, static_cast<short>(y + 15),
                                          MONO_COLUMN, 1, 5, 120, -1, 0, "Surfaces:");
    if (!p) return;
    for (short i = 0; i < 5; ++i) {
        p->SetTearAwayID(i, static_cast<short>(16 + i));
        POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, 1, 3, static_cast<short>(16 + i), 120,
                              i, "Surface:");
    }
    MESH_menu(static_cast<short>(x + 40), static_cast<short>(y + 15));
}
