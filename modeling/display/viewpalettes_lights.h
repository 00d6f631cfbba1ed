#pragma once
// LEAST FORM of the lights palette, until the light tools build it: the lights column (112) as
// a placeholder.

#include "modeling/ui/popup.h"

// With 0 releases the palette (it goes with the table).
inline void LIGHTUIO_Init(short on) {
    if (on)
        POPUP_MakePictPalette(3, POPUP_SKINS, 160, 120, MONO_COLUMN, 1, 4, 112, -1, 0, "Lights:");
}
