#pragma once
// The dimension defaults and settings: the dimension palette and the defaults read from section
// "DefaultDim" of the preferences at start-up, the Dimension menu and its sub-menus (on the
// selected dimensions in one undo step, or on the defaults, written at once), their check
// marks, the units refresh and the dimension tools' quick-bar fields.

class CurveClass;
class DimenClass;
class EntData;

// The defaults of the tools besides gDimenData (texts of 29 characters where the entity keeps
// 30 bytes).
extern short gAngularNumDec, gAngularTextTolType, gDimAngularTol;
extern char gDimenStr[256];
extern char gAngDimStr[256];
extern char gOrdinateStr[30];
extern char gBalloonStrA[30], gBalloonStrB[30];
extern char gDatumTargetStrA[30], gDatumTargetStrB[30];
extern double gBalloonWidth;      // inches
extern double gCenterMarkOverlap; // inches

// Installs the palette, clean-up, units and file-units hooks; once at start-up.
void DIMEN_InstallTools();

// Start-up (DIMEN_menu): the palette, then the defaults (built-in, the "DefaultDim" keys, the
// units).
void DIMEN_StartUp();
// Shut-down (DIMEN_CleanUp): the standards table.
void DIMEN_ShutDown();
// Only the defaults, from the preferences file as it stands.
void DIMEN_LoadDefaults();

// The handler of the dimension menus 136, 163, 174 to 181, 184 to 186, 195 and 196.
void DIMEN_PopUp(short menu, short value);
void DimMenuChange(short menu, short value);
void menu_DimTextHeight(short item);
void DIMEN_RefreshMenus();
// Rebuilds the standards menu 184: one item per standard (its value the standard's id), a
// separator and the disabled "no standard" item of value 9999.
void DIMEN_LoadUserStdMenu();
// Asks for a new dimension layer and rebuilds menu 186 with its name.
void menu_DimLayer();
// Enables the Dimension menu when nothing or a dimension is among the selected entities.
void DIMEN_SelUpdate();
// The drawing-size labels of menu 179, metric or inch, when the default units' kind changed.
void SetDimTextHeightMenuItems();
void DIMEN_UnitsRefresh();
void DIMEN_FileUnits(EntData* after);
// The first visible selected non-angular dimension (else the angular one); angularOut gets the
// first selected angular one.
DimenClass* dimen_FindFirstSelectedDimEnt(DimenClass** angularOut);

// Quick-bar field sets and handlers.
void QBLoadDimension(short kind);
void QBDimension(char values[][255], unsigned char const* types, unsigned char changed,
                 short onlyDefaults);
void DIMEN_Quickbar(EntData* ent);
void DimBalloonLoadQBar();
void DIMEN_LoadCenterMarkQBar();
void DIMEN_LoadOrdinateQBar();
void DIMEN_LoadDatumFeatureQBar();
void DIMEN_LoadDatumTargetQBar();
void QBModifyDatumFeature(char values[][255], unsigned char const* types, unsigned char changed,
                          short onlyDefaults);
void QBModifyDatumTarget(char values[][255], unsigned char const* types, unsigned char changed,
                         short onlyDefaults);
void QBModifyBalloonDim(char values[][255], unsigned char const* types, unsigned char changed,
                        short onlyDefaults);
void QBModifyCenterMarkDim(char values[][255], unsigned char const* types, unsigned char changed,
                           short onlyDefaults);
void QBModifyOrdinateDim(char values[][255], unsigned char const* types, unsigned char changed,
                         short onlyDefaults);
// Unlinks a dimension whose curve stands for a model edge but has lost its drawing view.
void CheckReferenceLink(DimenClass* dim, CurveClass* curve);
