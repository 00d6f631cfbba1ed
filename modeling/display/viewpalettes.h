#pragma once
// LEAST FORM of the view tools and lights palettes, until the view and light tools build them:
// the view tools row (115) three pixels below the tools palette with no current item, and the
// lights column (112), as placeholders.

#include "modeling/ui/popup.h"

inline void VIEWUIO_InitMenu(short toolHeight) {
    PopUpClass* p = POPUP_MakePictPalette(2, POPUP_SKINS, 2, static_cast<short>(toolHeight + 3),
                                          MONO_ROW, 1, 8, 115, -1, 0, "ViewTools:");
    if (p) p->SetCurSel(-1);
}
// With 0 releases the palette (it goes with the table).
inline void LIGHTUIO_Init(short on) {
    if (on)
        POPUP_MakePictPalette(3, POPUP_SKINS, 160, 120, MONO_COLUMN, 1, 4, 112, -1, 0, "Lights:");
}
