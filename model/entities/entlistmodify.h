#pragma once
// The select-and-modify tool: picking and marquee selection in the current drawing, dragging the
// selection (moving it, or copying it while the option key is held), nudging it with the arrow
// keys, double-clicking a text to edit it on screen. A whole drag or nudge is one undo command.
// The tool loops run until another tool or command sets the new-option flag.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"

#include "model/entities/entselect.h" // lastOptionID: the option state CopyOptions saw last

#include <cstdint>

class EntData;
class kvoList;

// Module state of the tool (of the process, not of a drawing).
extern int32_t extendSelect;   // 0, or the shift state while Shift extends the selection
extern int16_t gCopyFlag;      // 1 while the option key asks for copying instead of moving
extern unsigned char dragFlag; // the current move exceeded the large-move threshold

// The tool loops: ordinary selection, and deep selection of faces and sub-objects.
void ENTLIST_Modify();
void ENTLIST_ModifyDeepSelect();

// Waits for one event and classifies it: 0 nothing to do, 1 the mouse moved, 2 a key was pressed
// (key holds it), 3 a click or drag on empty space, 4 a press on a selected or snapped entity,
// 5 the tools palette selected everything, 6 the page origin was dragged. point receives the
// current snapped point.
short ModifyProcessEvent(char* key, Pt3D* point);
// Drags the selection from start.
void ModifyDrag(Pt3D const& start);
// Nudges the selection one step for an arrow key (128 left, 129 right, 130 up, 131 down).
void ModifyKeyHit(char key);
// Applies one step of a move to every entity of list. *first is 1 on the first step of a move,
// 2 on the first step of a copy-drag, and 0 on return. *current is where the pointer is; a move
// that no pointer makes (a nudge) says so with pointer false.
void modifyselects(kvoList* list, Matrix4 const& step, short* first, short noDraw, Pt3D* current,
                   Pt3D const& start, bool pointer = true);
// While modifyselects applies a step: whether the step follows the pointer (a drag) or is a step
// of its own (a nudge), for the entities that place themselves where the pointer is.
bool ENTLIST_MoveFollowsPointer();
// Ends a move: closes its undo command, regenerates and asks about a large move.
void ModifyCleanUp(kvoList& list);
// Fills list with the entities to move.
void BuildModifyList(kvoList* list);
// 1 when e (a solid or modeler surface) has a selected ancestor.
short ParentIsSelected(EntData* e);
// 1 when e is a curve or polygon driven by another entity; with ask the user is told so.
short ENTLIST_ObjectIsChild(EntData* e, short ask);
// Draws e in every window in mode 5, in black (a group in its own colour).
void DrawModify(EntData* e);
// The window rectangle of the list's entities grown by 4 pixels (left, top, right, bottom); the
// whole window when one of them shows its curvature or direction.
void GetModifyExtents(kvoList* list, short rect[4]);
// Resets the quick bar and shows the fields of the one selected entity.
void ActivateQB();
// The loader of the quick-bar fields of one entity type. The tools that load them (points,
// lines, circles, solids) stand above the entity list and install theirs at start-up; a type
// without one shows the fields ActivateQB knows itself, or none.
using ENTLIST_QuickbarLoader = void (*)(EntData* e);
void ENTLIST_SetQuickbarLoader(short type, ENTLIST_QuickbarLoader loader);
// The hooks of the tool: the shift key, the option key and the window double click.
short ExtendSelectOptions(short c);
short CopyOptions(short c);
short VerifyInfoDoubleClick(long window);
// The copy of one entity for a copy-drag, added to list and selected.
void SimpleCopy(EntData* e, kvoList* list);
void CopyAsInstance(EntData* e, kvoList* list);
// Moves a face of the first selected solid.
void ModifyFace();
