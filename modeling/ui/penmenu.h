#pragma once
// LEAST FORM of the pen palettes and menus, until the toolkit builds them: nothing to show.

#include "modeling/cad_entities/core/pen.h"

// Shows the pen in the pen palettes and menus.
inline void PEN_UpdateMenu(pwLineFont pen) {
    (void)pen;
}
