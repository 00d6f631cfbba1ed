#pragma once
// The Solids palette and its five sub-palettes (Primitives, Profiles, Features, Utils, Face
// Opts), the family entries the tool dispatcher runs for them, and the sizes the solid tools
// keep between uses.

class PopUpClass;

inline PopUpClass* solids_popup = nullptr;
inline PopUpClass* primitives_popup = nullptr;
inline PopUpClass* profiles_popup = nullptr;
inline PopUpClass* features_popup = nullptr;
inline PopUpClass* utils_popup = nullptr;
inline PopUpClass* local_popup = nullptr;

// Builds the six palettes below the surface palette and puts the tools' default sizes into the
// preferred length unit. 1.
short SOLID_MenuCreate();
void SOLID_Profiles_Menu();
void SOLID_Features_Menu();
void SOLID_Utils_Menu();
void SOLID_LocalFace_Menu();

// The family entries of Solids items 0 to 4; each returns when another tool or command was
// chosen.
void SOLID_PrimitivesUIO();
void SOLID_ProfilesUIO();
void SOLIDU_FeaturesUIO();
void SOLIDU_UtilsUIO();
void SOLID_LocalFaceUIO();
// The dispatcher's loop for (130, item): the chosen family runs, and the next one while the
// pending command stays on the Solids palette.
void SOLID_RunFamilies();

// The sizes the solid tools keep are the store's record of the family, STORE_Families().solids.
// The unit-dependent sizes in the preferred unit (millimetres and centimetres have their own
// values, any other unit keeps the ones at start).
void SOLID_ConvertDefaults();
