#pragma once
// The queries every sketch operation starts from: the sketch behind an entity, the sketches of
// the drawing, a sketch's profile curves and frame, the other entity of a constraint and the
// pick filter of sketch mode. A sketch is a live solid of subtype 237; its members are linked
// to it as parents of kind 115, its axis lines as parents of kind 121.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class DimenClass;
class DCMClass;
class EntData;
class kvoList;

// The sketch behind e, or null (in dcmuio.h for the tools that only ask that).
EntData* DCM_GetSketchSurface(EntData* e);
// The curves and points drawn on the sketch's curve layer while sketching (none internal, none
// a member of another sketch) become members of the sketch.
void DCM_JoinDrawnCurves(EntData* sketch);
// Appends every live sketch of the current entity list, in list order.
void DCM_GetAllSketches(kvoList* out);
// Appends the sketch's profile curves (live, not internal, solid pen, not on the reference
// layer) in chain order, then any the chains left out; 1.
short DCM_GetSketchCurves(EntData* sketch, kvoList* out);
// Appends, each once, the live dimensions of a sketch (its members of type 33 that are not
// internal; without a sketch, that of the first curve) and those measuring the curves.
void DCM_GetDimensions(EntData* sketch, kvoList* curves, kvoList* out);
// The working list of the sketch behind e: its live members that are curves or points, and
// with withDependents the solids' edge curves its dimensions and constraint records hold on
// to. 1 when a sketch was found (the list may be filled without one).
short DCM_DefaultSketchList(EntData* e, kvoList* out, short withDependents);
// The curve a dimension measures on e: a curve, point or own-data surface itself; for a solid
// (isEdge 1) its edge curve with the dimension's first (which 1) or second edge id; else null.
EntData* GetDimCurve(DimenClass* dimension, EntData* e, short which, short* isEdge);
// The frame of the sketch behind e (a member, or the sketch): 1, or 0 with nothing set.
short DCM_GetAxis(EntData* e, Pt3D& normal, Pt3D& xAxis, Pt3D& origin);
// The edge curve of a solid with the given edge id (the last such; null for none), after
// bringing its display up to date; any other entity itself.
EntData* DCM_GetCurveEdge(EntData* e, long id);
// Appends e when absent: 1, else 0.
short AddEntToList(kvoList* list, EntData* e);
// The entity of a constraint other than e (the second wins when both differ), or null.
EntData* GetTangentCurvePt(DCMClass* record, EntData* e, CurveClass** curve);
// Whether an arc (sweep below 359.98 degrees) is a fillet: exactly two live tangent records,
// each to another curve. 1 with first the curve the arc starts on, second the other; else 0
// with nothing set.
class CircleClass;
short DCM_IsFillet(CircleClass* arc, CurveClass** first, CurveClass** second);
// Every constraint record of the current list takes sketch mode's show-records switch; the
// current view is repainted.
void DCM_ShowHide();
// The pick filter of sketch mode: a locked entity (the axis lines) is refused in mode 1 while
// sketch mode is on, unless its pen ends in arrow kind 4. 1 allowed, 0 refused.
short DCM_ValidSelect(EntData const* e, short mode);
