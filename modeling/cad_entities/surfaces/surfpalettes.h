#pragma once
// LEAST FORM of the surface palettes, until the surface tools build them: the surfaces
// palette 15 pixels below the tools palette with its five fly-outs (16 to 20), as placeholders,
// and the mesh palette.

#include "modeling/cad_entities/core/meshuio.h"
#include "modeling/ui/popup.h"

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
    MESH_menu();
}
