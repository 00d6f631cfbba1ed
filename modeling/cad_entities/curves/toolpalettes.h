#pragma once
// LEAST FORM of the palettes of the drawing and editing tools not built yet (polygons), until
// those families build their own: each builder registers a placeholder fly-out with the family's
// menu id, kind, layout and place under its item of the tools palette, one picture item per
// variant. The curve families build theirs in curvetools.h.

#include "modeling/ui/popup.h"

namespace toolpalettes_detail {
inline void FlyOut(short item, short firstPicture, short count, const char* keyName) {
    POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, firstPicture, count, item, 100, item,
                          keyName);
}
} // namespace toolpalettes_detail

inline void POLY_menu() {
    toolpalettes_detail::FlyOut(5, 1400, 3, "Polygon:");
}
