#pragma once
// The surface palette (menu 120) and its five child palettes, the family loops the tool
// dispatcher runs for them, and the tool lengths the surface tools keep for the whole process.

class PopUpClass;

inline PopUpClass* surface_popup = nullptr;
inline PopUpClass* surfFeature_popup = nullptr;
inline PopUpClass* surfu_popup = nullptr;
inline PopUpClass* surfLocal_popup = nullptr;
// The primitives and the creation palettes each keep a handle of their own module.
namespace surfprim {
inline PopUpClass* surf_popup = nullptr;
}
namespace surfcreate {
inline PopUpClass* surf_popup = nullptr;
}

// Builds the surface palette 15 pixels below the tools palette, its child palettes and the mesh
// palette, then sets the tool lengths from the unit preference.
void SURF_MenuCreate();
void SURFPRIM_menu();
void SURF_menu();
void SSURFFeature_menu();
void SSURFU_menu();
void SSURFLocal_menu();

// The family loops of the surface palette's items 0 to 4; each returns when another tool or
// command was chosen.
void SURFPRIM_uio();
void SURF_CreateUIO();
void SURF_FeatureUIO();
void SURF_UtilsUIO();
void SURF_LocalUIO();
// The dispatcher's loop for (120, item): the current family runs, then the next one while the
// pending command stays on the surface palette.
void SURF_RunFamilies();

// The current option of a palette; -1 without one.
short SURF_CurrentOption(PopUpClass* p);

namespace surfuio {
// Inches; set at start-up from the view and the unit preference, then kept by the tools.
extern double gTubeRadius, gFilletRadius, gOffsetRadius, gExtrudeDZ, gDistance, gDraftMag;
// The view rule of the tube radius: 5 % of the view volume's width, a whole number above 1.
double TubeRadiusOfView();
// The unit rule: millimetres and centimetres get their own lengths, any other unit keeps them.
void ConvertDefaults(short unit);
} // namespace surfuio
