#pragma once
// The extents of the current drawing for zooming, fitting, printing and the tools; the
// entities' window rectangles kept up to date when the view changes; the drawing's global model
// extents; and drawing the list in order.

class EntData;
class kvoList;
class Pt3D;
class ViewClass;

// Marks (1) or clears the staleness of the window extents; every change of the view's mapping
// marks them.
void ENTLIST_AssignObjectUpdate(short stale);
// Recomputes the view extents and window rectangles of the visible entities when they are stale
// or force is set. The view boxes are kept when all were made in the frame of the current
// drawing view as it is now (a zoom or a pan of a parallel view): then only the pixels move.
// True when it made the view boxes anew.
bool ENTLIST_UpdateWindowExtents(short force);
// Counts the passes above that ran: while it stands still no new mapping of the view has been
// taken into the window rectangles, so an entity hidden or deleted since still holds one that
// fits the view (unless its geometry changed).
unsigned long ENTLIST_WindowExtentsPasses();
// True when every entity's view box was made in the frame of the current drawing view as it
// is now (a zoom or a pan of a parallel view since the last pass): the extents of the view boxes
// need no pass then, only the window rectangles may be stale, and the readers of those bring
// them up to date (ENTLIST_UpdateWindowExtents(0)) before they look.
bool ENTLIST_ViewBoxesKept();
// Tells the pass above that an entity's view box was made in the frame of view (null: none).
void ENTLIST_NoteViewBox(ViewClass const* view);
// Grows the global model extents by e's box (its rotated bounding box when it has one).
void ENTLIST_UpdateGlobalExtents(EntData* e);
// The extents of the current drawing by mode: -1 all, 1 visible model boxes (rebuilding the
// global model extents), 2 visible view boxes, 3 to 5 the selection, 6 as 1 without clipping
// planes. Nothing when an output is null.
void ENTLIST_Extents(short mode, double* xmin, double* ymin, double* zmin, double* xmax,
                     double* ymax, double* zmax, short skipMarkedLayers);
// The global model extents, gathered anew (as ENTLIST_Extents(1, ...) does) when they are stale.
void ENTLIST_DrawingExtents(Pt3D* min, Pt3D* max);
// After an edit: the global model extents are left stale, to be gathered by the next reader
// that asks for them, not walked for after every edit; stale window extents are brought up to
// date as a query of the extents would.
void ENTLIST_ExtentsEdited();
// The global model extents that ENTLIST_Extents(1, ...) rebuilds, made by a walk of its own over
// thelist that is not stale: ENTLIST_BeginDrawingExtents before it, then
// ENTLIST_AddDrawingExtents for every entity in list order, once its extents are final. first
// belongs to the walk.
void ENTLIST_BeginDrawingExtents(bool& first);
void ENTLIST_AddDrawingExtents(EntData* e, bool& first);
// The extents of the entities of a pointer list: mode 1 model, 2 view.
void ENTLIST_ListExtents(const kvoList* list, short mode, double* xmin, double* ymin, double* zmin,
                         double* xmax, double* ymax, double* zmax);
// The extents of the visible entities by mode (2 model, 4 view, 10 the selection, 20 those
// in the visible rectangle) and their centre; 1.
short ENTLIST_GetCenterExtents(short mode, Pt3D* centre, Pt3D* min, Pt3D* max);
// The box, in view coordinates, of all of e's selected sub-objects.
void GetPIDMinMax(EntData* e, Pt3D* min, Pt3D* max);
// 1 when the window point lies strictly inside e's window rectangle.
short ObjInExtents(EntData* e, short x, short y);
// Draws the current list in order (1 all, 2 boxes, 3 marked, 4 unselected, 5 selected); 1 when
// mode 4 left selected entities undrawn.
short DrawTheList(short mode);
// The wireframe repaint of the current drawing in the current view; the selection is drawn
// over the rest.
void ENTLIST_Repaint(short mode);
// After a repaint of the current drawing window: its rubber bands and the snap feedback again.
void ENTLIST_RedrawFeedback();
// A tool's own exclusive-or marks that are no entity (a dotted strip, a marker, a frame) while it
// waits: registered while they are on the screen of the current drawing window, they are drawn
// again by ENTLIST_RedrawFeedback after a repaint of that window wiped them, so that the tool's
// next exclusive-or drawing still takes them away. Adding a drawer again moves it to the window
// that is current now; removing one that is not there does nothing.
using ENTLIST_FeedbackProc = void (*)();
void ENTLIST_AddToolFeedback(ENTLIST_FeedbackProc proc);
void ENTLIST_RemoveToolFeedback(ENTLIST_FeedbackProc proc);
// While held (counted), repaints draw no feedback: another drawing window is painted for a
// moment, and the tool's rubber bands and snap marks belong to the current one.
void ENTLIST_HoldFeedback(bool hold);
// Coordinates beyond 1e12 become 0.
void ENTLIST_Check(short);
// The diagonal of the box about the entities' boxes; 0 for an empty list.
double maxLen(kvoList ents);
