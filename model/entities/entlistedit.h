#pragma once
// Commands that change properties of the selected entities of the current drawing, each as one
// undo command: the eyedropper (copying pen, colour and layer from one entity to others), the pen
// palette's fields, the layer change, the display resolution and the show-points toggle; and the
// menu items that depend on the selection.

#include "model/entities/eyedropflags.h"

#include <vector>

class EntData;

// The eyedropper's filters, kept while the program runs; its filter window, made on demand
// while the eyedropper runs; and the reset of a running eyedropper when a drawing closes.
extern kvoEyeDropFlags entlist_EDFlags;
extern EyeDropFilterWindow* entlist_pEyeDropDlg;
extern short gResetDropper;

// The eyedropper tool loop.
void ENTLIST_EyeDrop();
// The eyedropper's option-key hook: with state 0 makes and shows the filter dialog; 1.
short EyeDropOptionsCallback(short state);
void ENTLIST_ResetDropper();

// Applies one pen-palette field (0 colour, 1 fill pattern, 2 width, style and scale as which
// says, 3 fill colour, 4 arrows) to the selected entities; the number changed, 0 when nothing is
// selected or the field is unknown.
short ENTLIST_ChangeField(short field, short* which);

// Moves the selected entities to layer; how many moved (0 for a layer that does not exist).
long ENTLIST_ChangeLayerOfSelected(unsigned short layer);
// Asks for a layer and moves the selection, the given entities or one entity there.
void ENTLIST_ChangeLayer();
void ENTLIST_ChangeLayer(std::vector<EntData*> entities);
void ENTLIST_ChangeLayer(EntData* e);
// The layer of the first selected entity; the work layer when none is selected.
unsigned short FindDefaultLayer();

// Edit > display resolution and Edit > show defining points.
void ENTLIST_ChangeResolution();
void ENTLIST_ShowPoints();
// Whether the first selected entity shows its defining points (the show-points default when none
// is selected), and the check mark of the menu item from it (mode 1) or from the default.
short GetShowPointMenuStatus();
void ShowPointsFromSelects(short mode);

// Enables and disables the menu items that depend on the selection; 0.
short ENTLIST_SetMenus(short fromSelection);
// The Verify menu's part of ENTLIST_SetMenus; the Verify tools install it at start-up.
inline void (*ENTLIST_VerifyMenuProc)() = nullptr;
// The items that need a selection: enabled with mode 1 while something is selected.
void SetMustBeSelectedMenus(short mode);
// Edit's Cut and Copy (items 4 and 5), and Layout's Drawing Set Up Wizard (item 13), which
// work on the selection: enabled while something is selected.
void EDIT_SelUpdate();
void LAYOUT_SelUpdate();
// Enables or disables each item of a menu.
void menuHandling(short menu, std::vector<short> items, bool enable);
