#pragma once
// What other tools ask of sketch mode: whether it is on and which sketch it works on, and the
// calls through which curve tools, undo, selection and the dimensions tell it of their changes.
// Constraint records follow deletion and restoring through dcmupkeep.h; resolving sketches and
// the constrained drag reach the solver (dcmsolve.h). The calls that answer a fixed value or do
// nothing are relied on by their callers as they are: trimming, offsetting, mirroring and
// filleting leave the constraint records to the deletion upkeep, and no constraint is found
// automatically.

#include "foundation/base/quickbarhooks.h"
#include "foundation/geometry/pt3d.h"
#include "model/annotations/dcmupkeep.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/sketchlayers.h"

class EntData;
class kvoList;

// Sketch mode's on switch (sketch mode and the tests set it).
inline short& DCMUIO_sketchActive = sketchData.active;
inline short DCMUIO_IsSketchActive() {
    return sketchData.active;
}
// The sketch being worked on, or null.
inline EntData* DCM_GetSketchEntity() {
    return sketchData.sketch;
}
inline void DCM_SetSketchEntity(EntData* sketch, short mode) {
    (void)sketch;
    (void)mode;
}
inline short DCMUIO_OkToAdd(EntData* e) {
    (void)e;
    return 1;
}

// A press at window point (x, y): 1 when it hit the exit corner and sketch mode ended. Sketch
// mode's palettes and undo lists live above this layer, behind the hook the shell installs.
inline short DCM_ExitSketchModeTest(short x, short y) {
    return SKETCH_exitClickHook ? SKETCH_exitClickHook(x, y) : 0;
}

inline void DCMUIO_ConstraintTips(short x, short y) {
    (void)x;
    (void)y;
}
inline void DCMUIO_UpdateOffset(EntData* source, long sourceEdgeId, EntData* made,
                                double distance) {
    (void)source;
    (void)sourceEdgeId;
    (void)made;
    (void)distance;
}
inline void DCMUIO_DeleteDCM(EntData* e, short withUndo) {
    (void)e;
    (void)withUndo;
}
inline void DCMUIO_UpdateTrim(EntData* old, EntData* piece) {
    (void)old;
    (void)piece;
}
inline void DCM_MirrorLists(Pt3D& from, Pt3D& to, kvoList& sources, kvoList& copies) {
    (void)from;
    (void)to;
    (void)sources;
    (void)copies;
}
inline void DCM_UpdateFilletConstraint(EntData* fillet, EntData* first, EntData* second,
                                       short mode) {
    (void)fillet;
    (void)first;
    (void)second;
    (void)mode;
}
inline void DCM_ReferenceUIO() {}
// Sketch mode makes no palette of its own at start-up.
// Builds the constraint palette; the shell installs the builder, which lives above this layer.
inline void (*DCM_menuHook)() = nullptr;
inline void DCM_menu() {
    if (DCM_menuHook) DCM_menuHook();
}
// Leaves sketch mode when it is on (File > New, Open and Quit); the shell installs it.
inline short (*DCMUIO_disableSketchHook)() = nullptr;
inline void DCMUIO_LeaveSketch() {
    if (DCMUIO_disableSketchHook) DCMUIO_disableSketchHook();
}
// Enters sketch mode on the sketch an entity is or belongs to: 1, or 0 when it has none. Sketch
// mode lives above this layer; the shell installs it.
inline short (*DCM_editSketchHook)(EntData* e) = nullptr;
inline short DCM_EditSketchOf(EntData* e) {
    return e && DCM_editSketchHook ? DCM_editSketchHook(e) : 0;
}
inline void DCM_AddAutoConstraints(EntData* e) {
    (void)e;
}
inline void DCM_SaveSketchStatus(EntData* e) {
    (void)e;
}
inline void DCM_SetDimensionDriven(EntData* e) {
    (void)e;
}
// A dimension made while sketching becomes a driving dimension of its sketch: flagged, named,
// a member of the sketch with the curves drawn so far, and given a variable of its name (the
// equations palette lists it). second is unused. In dcmdriving.cpp.
void DCM_DistantConstraint(EntData* first, EntData* second);
// A driving dimension of a sketch becomes driven: it measures its geometry again and holds
// nothing (its variable stays). In dcmdriving.cpp.
void DCM_SetGeometryDriven(EntData* e);
// The sketch's driving dimensions whose variables carry an expression take its value as their
// typed value. In dcmdriving.cpp.
void DCM_UpdateDimensions(EntData* sketch);

// Resolves the constraints of every sketch of the current list; 1 when each one holds (a sketch
// that cannot be solved is left as it was). In dcmsolve.cpp.
short DCM_ResolveUIO(short mode);

// The select tool's drag of constrained curves: the member point nearest the press follows the
// pointer as far as the constraints allow, the rest moves as they demand; one undo command. In
// the select tool (entlistmodify.cpp).
void DCM_DynamicDragUIO(kvoList* list, Pt3D const& start);

// The quick-bar fields of a constraint record (type 39).
inline void DCMUIO_Quickbar(EntData* e) {
    QBAR_ShowFields(e, 39);
}

// A typed, restored or animated value of a driving dimension goes to its variable: 1. In
// dcmdriving.cpp.
short DCM_UpdateVarFromDim(EntData* dim);
// Re-solves every sketch that uses a changed dimension: DCM_UpdateAllSketches (varrelations.h).
// Re-evaluates the sketches' unit equations; there are none yet to re-evaluate.
inline void DCM_UpdateUnitEquations() {}

// The sketch behind an entity (a member, a plane surface, a constraint record or dimension on
// members), or null. In dcmsketch.cpp.
EntData* DCM_GetSketchSurface(EntData* e);
