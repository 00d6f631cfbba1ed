#pragma once
// The right-click menus of the drawing window: the dispatch that finds what the click is about,
// the window menu (35) with its views, work-plane, select, show and hide submenus, the entity
// menu (34) with its attribute submenus, and the lookups of the object under the mouse.

#include "model/entities/pen.h"

#include <vector>

class CurveClass;
class EntData;
struct SolidEdgeCurve;
class kvoMenu;
class kvoPopupMenu;

// ---- Dispatch and the window menu
// The whole context-menu sequence for a right click at the window-local point (x, y).
short SMARTPOP_HandleRightButton(short x, short y);
// A right click on no object while a drawing view is edited is that view's: its pop-up when
// the screen point lies inside it, else no menu. The drawing view tools install this; 1 when a
// view is edited (the window menu then stays shut), 0 when none is.
inline short (*SMARTPOP_drawingViewPopUp)(short gx, short gy) = nullptr;
// Builds, shows at the screen point (x, y) and dispatches the window menu.
short HandleWindowPopup(short x, short y);
void AddViews(kvoPopupMenu* menu);
void AddSelect(kvoPopupMenu* menu);
void AddShow(kvoPopupMenu* menu);
void AddHide(kvoPopupMenu* menu);
// The Select, Hide and Show actions for an object-kind code (1 everything, 2 curves, 3
// surfaces, 4 solids, 5 annotations, 6 constraints; others nothing).
void SelectAllTypes(unsigned code);
void HideAllTypes(unsigned code);
void ShowAllTypes(unsigned code);
// The object under the mouse now (for spoken queries): the owner of an edge curve, the curve in
// *edge; the feature that made a picked solid face in *feature (either may stay null).
EntData* SMARTPOP_GetSelectedEnt(EntData** edge, EntData** feature);
// The solid or modeler surface of which the curve is an edge curve, or null.
EntData* SMARTPOP_GetSolid(EntData* curve);
// 1 when the edge curves hold a curve of the same edge whose midpoint lies within 0.001 of
// curve's.
short SameEdgeTest(CurveClass* curve, std::vector<SolidEdgeCurve> const& edgeCurves);

// ---- The entity menu
// Builds, shows at the screen point (x, y) and dispatches the entity menu for the targets; sub
// is the edge curve under the click (null: found from the selection), other is not read.
short HandleEntSelectedPopup(std::vector<EntData*>& targets, EntData* sub, EntData* other, short x,
                             short y);
// Appends the name item and the measurement items of ent, advancing the item counter.
void _AddEntMenuParameters(EntData* ent, unsigned& nextItem, kvoPopupMenu* menu);
// Hides the objects, or every other displayable object, as one undoable command.
void HandleBlankOff(std::vector<EntData*>& ents);
void HandleBlankOnOnly(std::vector<EntData*>& ents);
// Renames the object through the label dialog as one undoable command.
void HandleRename(EntData* ent);

// ---- Attribute submenus of the entity menu
int AddResolution(std::vector<EntData*>& objects, kvoPopupMenu* menu);
void AddStyle(std::vector<EntData*>& objects, kvoPopupMenu* menu);
void AddColor(std::vector<EntData*>& objects, kvoPopupMenu* menu);
void AddWeight(std::vector<EntData*>& objects, kvoPopupMenu* menu);
void AddPattern(std::vector<EntData*>& objects, kvoPopupMenu* menu);
kvoMenu* AddLayerSubMenu(std::vector<EntData*>& objects, kvoPopupMenu& menu);
void BuildSubLayers(kvoMenu* menu, unsigned depth, unsigned& count, unsigned short parent,
                    unsigned filter, unsigned short current, bool checkCurrent);
RGB8 IndexToColor(unsigned index);
void HandleResolution(std::vector<EntData*>& objects, unsigned item);
void HandleColor(std::vector<EntData*>& objects, unsigned item);
void HandleLayerSubMenu(std::vector<EntData*>& objects, unsigned item, kvoMenu* layerMenu);

// Tests look at a context menu before it is shown: called with the menu and may answer the
// choice itself (menu id and item; false lets the menu be shown). Null in the application.
using SMARTPOP_MenuObserver = bool (*)(kvoPopupMenu& menu, unsigned* menuId, int* item);
inline SMARTPOP_MenuObserver SMARTPOP_menuObserver = nullptr;
