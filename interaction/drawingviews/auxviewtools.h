#pragma once
// The drawing view tools (menu 150): the palette and its options, placing and resizing frames,
// entering a view and its pop-up, pasting links into it, and turning its projection.

#include "foundation/geometry/pt3d.h"
#include "foundation/toolstore/tooloptions.h"
#include "model/drafting/auxview.h"

// The view the running option made last (the quick bar acts on it), the label of the next
// section, auxiliary or detail view and the detail scale. The section mode chosen last,
// LastSectionSelect, is one of the tool options kept from run to run.
extern AuxViewClass* lastAuxView;
inline constexpr int kSectionStrSize = 80;
extern char gSectionStr[kSectionStrSize];
extern double gDetailScale;

// Installs the palette maker, the entity model's hooks and the repaint's drawing of the views
// over the sheet (the shell does, at start-up).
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

// The Auxiliary, Section and Detail options: views derived from a clicked view, placed beside
// it and marked in it by a label dimension linked to them.
void AUXVIEW_AuxView();
void AUXVIEW_SectionView(short mode);
void AUXVIEW_DetailView();
// The section view of the edited view along linePts (completed for modes 0 and 1); xDir and
// yDir receive the parent's axes in model coordinates. Not inserted; null when it cannot be made.
AuxViewClass* MakeSectionView(short mode, Pt3D* linePts, Pt3D* xDir, Pt3D* yDir);
// The placement direction of a section view, never one of the two exact codes for mode 2.
Pt3D AUXVIEW_SectionPlacement(AuxViewClass* parent, short mode, Pt3D const* linePts);
// The section line label of a section view across the parent's contents, inserted with undo.
void SectionLabel(AuxViewClass* view, AuxViewClass* parent, short mode, Pt3D const& xDir,
                  Pt3D const& yDir);
// A detail view of the parent around the circle, with its label, placed by the user and
// inserted as one undo step; null when it cannot be made.
AuxViewClass* AUXVIEW_MakeDetailView(AuxViewClass* parent, Pt3D const& centre,
                                     Pt3D const& onCircle);

// Placement and frame geometry. AUXView_PickAV asks for the view a new one is derived from
// (kind 0 any view after a click, 1 the edited view at once, 2 model-to-sheet views only, 4
// model-to-sheet or auxiliary views) and returns it edited, or null on a new option;
// PositionWindow lets the user drop a new frame, (1,0,0) moving it vertically only, (0,1,0)
// horizontally only, another direction sliding along it, (0,0,0) freely.
void ChangeActivation(AuxViewClass* view);
AuxViewClass* AUXView_PickAV(const char* prompt, long kind);
void PositionWindow(AuxViewClass* view, Pt3D direction);
// The frame follows the mouse from (x0, y0) as an XOR outline, by a handle or whole (13), the
// point held to the direction, while the button stays down (or up, ended by the next press);
// the outline is erased at the end. True when it moved.
bool AUXVIEW_FollowMouse(AuxViewClass* view, short x0, short y0, short handle, Pt3D direction,
                         bool whileDown);
void LockPt(Pt3D& direction, short startX, short startY, short prevX, short prevY, short* x,
            short* y);
void MoveOrResize(AuxViewClass* view, short x0, short y0, short x1, short y1, short handle);

// Entering and editing views in place.
short AUXVIEW_ActivateView(short x, short y, short window, short button);
short AUXVIEW_CheckAuxViewPopUp(AuxViewClass* view, short x, short y);
// Runs pop-up item 1..8 on the view, each one undo step.
void AUXVIEW_RunPopItem(AuxViewClass* view, short item);
void DoExplodeView(AuxViewClass* view);
// Item 3: lines the view up with the view the user clicks next, one undo step.
void DoAlign(AuxViewClass* view);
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
