#pragma once
// Keeping constraint records in step when their curves, dimensions or sketches are deleted,
// restored or copied.

#include "foundation/base/kvolist.h"

class EntData;

// The constraint records of e, of a kind (100 any), the deleted ones too when asked.
void DCM_BuildConstraintList(EntData* e, short kind, kvoList* out, bool withDeleted = false);

// Deletion upkeep of e's dependants: a dimension's or curve's constraint records (and a
// curve's dimensions) are recorded for undo (undoMode not 0) or given the deleted value; a
// sketch gives its deleted members and their records the value 10 (deleted != 0) or restores
// exactly those (deleted 0). 1.
short DCM_UpdateAfterDelete(EntData* e, short deleted, short undoMode);
// Every constraint record of e is refreshed and recorded, or deleted (1).
void DCM_RemoveConstraints(EntData* e, short undoMode);
// The records of one kind (100 any) are recorded, or marked delete-pending (2).
void DCM_RemoveConstraints(EntData* e, short kind, short undoMode);

// The copy at the same index as e among the sources, or null.
EntData* FindCopy(kvoList& sources, kvoList& copies, EntData* e);
// Copies the coincident records among copied entities onto the copies (linked, not inserted
// into a list) into out; the number made. 0 when sources and copies differ in number.
long DCMCopyCoincidentList(kvoList& sources, short flag, kvoList& copies, kvoList& out);

// What the solver would report of a sketch's state: the records keep no status of their own, so
// a dimension's status changes nothing (1), there is no report to show, and the constraints'
// colours follow their solve state when they are drawn.
inline short DCM_UpdateDimensionStatus(EntData* e, short status) {
    (void)e, (void)status;
    return 1;
}
inline void DCM_DisplayReport() {}
inline void DCM_UpdateConstraintColors(kvoList& list) {
    (void)list;
}
