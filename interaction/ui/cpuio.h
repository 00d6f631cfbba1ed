#pragma once
// The work-plane commands: the Planes menu (133) and its three plane sub-menus, the dialog that
// edits a frame and a name, planes from picked objects and solid faces. Every definition works
// on a scratch copy of the current plane's defined frame and ends in the dynamic plane.

#include "model/entities/cplane.h"

class EntData;
class SolidClass;

// Makes the plane menu follow every change of the current plane (start-up).
void CPUIO_Install();
// Runs work-plane command cmd (the items of menu 133; 13 also picks an object): 1 when it ran to
// the end or a new tool was chosen meanwhile, 0 when cancelled or failed, and 0 after commands
// 11, 18 and 19. Numbers outside the menu do nothing and answer 0.
short CPUIO_Modify(short cmd);
// The snap engine's current point as origin and axes[0..2] as x axis, y axis and normal into the
// dynamic plane, made current with redraw.
void CPUIO_SetAxis(Pt3D* axes);
// Edits a frame (origin in inches) and a name in the work plane dialog; the two switches make
// the name read-only and give the alternative title. The dialog's result, 0 when cancelled.
short cp_DefineFromDialog(char* name, unsigned len, Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin,
                          short nameReadOnly, short altTitle);
// The plane normal one picked object gives (1), or 0.
short CPFromEntity(EntData* e, long face, double u, double v, Pt3D* normal);
// Asks for objects and derives a frame from them; 1 on success.
short CPFromObjects(Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin, char const* prompt);
// Asks for faces of the solid and lays the dynamic plane on the picked face; the face id of the
// last pick examined, or -1.
short CPFromSolidFace(SolidClass* solid, double& u, double& v);
// Brings menu 133 up to date for plane (null: cp): enabled orientations and check marks.
void CPUIO_UpdateMenu(CPClass* plane);
// Refills the sub-menus 12 (make current), 13 (edit) and 14 (delete) from the drawing's planes.
void CPUIO_UpdateUserMenu();
// The callback of every sub-menu item: menu 12, 13 or 14 and the entity id of the item's plane
// (kept in the item, so that renaming or a second plane of the same name cannot mislead it); 1.
short cp_MenuAction(unsigned menu, unsigned planeId);
