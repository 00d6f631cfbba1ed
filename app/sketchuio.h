#pragma once
// Sketch mode in a drawing window: the constraint palette (family 206), entering on a new sketch
// plane or on an existing sketch, and leaving through the exit corner at the window's lower
// right. While sketch mode is on the document runs on an undo list of its own; the sketch's
// creation stays one command of the document's list.

#include "foundation/geometry/pt3d.h"

class EntData;

// Builds the constraint palette (two items outside sketch mode) into input-window slot 20.
void DCM_CreatePalette();
// Fills the palette with all fifteen items (sketch mode on).
void FullDCMMenu();
// Hides the other modelling palettes and disables their Window rows and the Planes commands.
void HideNonDCMMenus();
// With 1 disables, with 0 enables, the Planes menu's work-plane commands.
void HandleSketchWorkPlane(short disable);
// Sets the document's undo list aside and installs an empty one.
void CreateUndo();
// Enters sketch mode on the sketch the entity is or belongs to; 0 when it has none.
short DCM_EditSketch(EntData* e);
// Turns sketch mode on for an existing sketch.
short ActivateSketch(EntData* sketch, short unused);
// Makes a new sketch on the plane (one undoable command) and turns sketch mode on.
short EnableSketchDisplay(Pt3D& normal, Pt3D xAxis, Pt3D& origin, EntData* e);
// Leaves sketch mode; an empty new sketch is discarded with its layers.
void ExitSketchMode();
// Leaves sketch mode when it is on; 1.
short DCMUIO_DisableSketch();
// A press at window point (x, y): 1 when it hit the exit corner and sketch mode ended.
short DCM_ExitSketchClick(short x, short y);
// Draws the exit picture in the sketch window's lower right corner while sketch mode is on.
void DCM_DrawExitSketchIcon();
// Puts the palette builder, Edit Sketch, the exit corner and its picture in place; once at
// start-up, after the view services.
void SKETCH_Install();

// The Planes menu's item that moves a sketch's origin, offered while sketch mode is on; its
// command is the sketch tool's.
inline constexpr unsigned kSketchOriginItem = 21;
// Puts that item in the Planes menu (on 1) or takes it out (0).
void SKETCH_OfferOriginItem(short on);
