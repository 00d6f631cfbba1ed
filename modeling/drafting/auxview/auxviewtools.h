#pragma once
// The drawing view tools (menu 150): the palette and its options, placing and resizing frames,
// entering a view and its pop-up, pasting links into it, and turning its projection.

#include "modeling/base/store/tooloptions.h"
#include "modeling/drafting/auxview.h"
#include "modeling/math/pt3d.h"

// The view the running option made last (the quick bar acts on it), the label of the next
// section, auxiliary or detail view and the detail scale. The section mode chosen last,
// LastSectionSelect, is one of the tool options kept from run to run.
extern AuxViewClass* lastAuxView;
inline constexpr int kSectionStrSize = 80;
extern char gSectionStr[kSectionStrSize];
extern double gDetailScale;

// Installs the palette maker and the entity model's hooks (the shell does, at start-up).
void AUXVIEWTOOLS_Install();
void AUXVIEW_BuildMenu();
// The tool's loop: runs the palette's current option until another tool is chosen.
void AUXVIEW_uio();
void AuxViewManuallyRegenUIO();
// Whether e is a drawing view of the current drawing that is still live.
bool AUXVIEW_IsLiveView(AuxViewClass const* view);

// Quick-bar handlers: how 0 for Return, 1 while typing.
void QBDetailScale(char values[][255], unsigned char const* types, unsigned char field, short how);
void QBSection(char values[][255], unsigned char const* types, unsigned char field, short how);
void QBAuxView(char values[][255], unsigned char const* types, unsigned char field, short how);
void QBLoadDetail();
void QBLoadDimension();
void QBLoadAuxView();

// The next free one-character label into gSectionStr.
void SetSectionStr();
// The Drawing option: empty model-to-sheet views from rectangles.
void AUXVIEW_NewView();
// A model-to-sheet view between two sheet corners (null for coinciding ones), inserted with
// its undo step.
AuxViewClass* AUXVIEW_MakeDrawingView(Pt3D const& first, Pt3D const& second);
// The placement direction of an auxiliary view from its fold line in the parent.
Pt3D GetPositionVector(AuxViewClass* parent, Pt3D* foldPts);

// Placement and frame geometry.
void ChangeActivation(AuxViewClass* view);
void LockPt(Pt3D& direction, short startX, short startY, short prevX, short prevY, short* x,
            short* y);
void MoveOrResize(AuxViewClass* view, short x0, short y0, short x1, short y1, short handle);

// Entering and editing views in place.
short AUXVIEW_ActivateView(short x, short y, short window, short button);
short AUXVIEW_CheckAuxViewPopUp(AuxViewClass* view, short x, short y);
// Runs pop-up item 1..8 on the view, each one undo step.
void AUXVIEW_RunPopItem(AuxViewClass* view, short item);
void DoExplodeView(AuxViewClass* view);
// Item 1: the properties dialog on the view, its changes one undo step.
void AUXVIEW_EditProperties(AuxViewClass* view);
// When set, answers the pop-up's item (0 none) instead of showing the menu (tests script it).
inline int (*AUXVIEW_popItemChooser)() = nullptr;
void AUXVIEW_PasteLinks(AuxViewClass* view);
// The drag angle's projection turn for the axes h and v of a view: 1 when the angle (degrees)
// turns them, 0 when the copy keeps the projection.
short AUXVIEW_ProjectionTurn(double angle, Pt3D& h, Pt3D& v);

// Change View: list items and view ids, the view under a window point, the edited view turned.
unsigned ItemToViewId(unsigned item);
unsigned ViewIdToItem(unsigned id);
AuxViewClass* SearchAllViews(short x, short y);
short AUXVIEW_ViewChange(short viewId);
void DoChangeView(AuxViewClass* view);
