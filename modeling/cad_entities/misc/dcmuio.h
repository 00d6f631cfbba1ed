#pragma once
// LEAST FORM of sketch mode and the sketch upkeep, until they are built: sketch mode runs only
// while the flag below says so, and trimming or offsetting curves leaves their constraint
// records alone. Deleting and restoring keep them in step (dcmupkeep.h); resolving sketches and
// dragging constrained curves reach the constraint solver (dcmsolve.h).

#include "modeling/cad_entities/misc/dcmupkeep.h"
#include "modeling/math/pt3d.h"
#include "modeling/ui/quickbar/quickbar.h"

class EntData;
class kvoList;
void EVT_NotImplementedYet();

// Non-zero while sketch mode is active (set by sketch mode).
inline short DCMUIO_sketchActive = 0;
inline short DCMUIO_IsSketchActive() {
    return DCMUIO_sketchActive;
}

// The constraint tips under the cursor: nothing in this form.
inline void DCMUIO_ConstraintTips(short x, short y) {
    (void)x;
    (void)y;
}
// A press on the exit-sketch button: 1 when it was hit (and sketch mode ended); this form has
// no button: 0.
inline short DCM_ExitSketchModeTest(short x, short y) {
    (void)x;
    (void)y;
    return 0;
}

// Told of every parallel line and offset curve so that constraints can follow them: nothing to
// follow in this form.
inline void DCMUIO_UpdateOffset(EntData* source, long sourceEdgeId, EntData* made,
                                double distance) {
    (void)source;
    (void)sourceEdgeId;
    (void)made;
    (void)distance;
}

// The constraint records of a curve that is deleted go with it (withUndo records that).
inline void DCMUIO_DeleteDCM(EntData* e, short withUndo) {
    (void)e;
    (void)withUndo;
}
// A trimmed curve's constraint records follow the piece that replaces it.
inline void DCMUIO_UpdateTrim(EntData* old, EntData* piece) {
    (void)old;
    (void)piece;
}

// The sketch reference tool: in this form it only waits for input until another tool is chosen.
inline void DCM_ReferenceUIO() {
    EVT_NotImplementedYet();
}

// Adds the automatic constraints of a new entity.
inline void DCM_AddAutoConstraints(EntData* e) {
    (void)e;
}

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

// The sketch variable a driving dimension sets is updated from it; 1.
inline short DCM_UpdateVarFromDim(EntData* dim) {
    (void)dim;
    return 1;
}
// Re-solves every sketch that uses a changed variable: no sketches in this form.
inline void DCM_UpdateAllSketches() {}
// The surface a sketch lies on: none in this form.
inline EntData* DCM_GetSketchSurface(EntData* e) {
    (void)e;
    return nullptr;
}
