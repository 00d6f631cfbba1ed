#pragma once
// The surface palette (menu 120) and its five child palettes, the dispatcher's loop over the
// families of their tools (declared in the tools' headers) and the rules of the tool lengths.

#include "tools/surfaces/surfpalettes.h"

// Builds the surface palette 15 pixels below the tools palette, its child palettes and the mesh
// palette, then sets the tool lengths from the unit preference.
void SURF_MenuCreate();
void SURFPRIM_menu();
void SURF_menu();
void SSURFFeature_menu();
void SSURFU_menu();
void SSURFLocal_menu();

// The dispatcher's loop for (120, item): the current family runs, then the next one while the
// pending command stays on the surface palette.
void SURF_RunFamilies();

namespace surfuio {
// The view rule of the tube radius: 5 % of the view volume's width, a whole number above 1.
double TubeRadiusOfView();
// The unit rule: millimetres and centimetres get their own lengths, any other unit keeps them.
void ConvertDefaults(short unit);
} // namespace surfuio
