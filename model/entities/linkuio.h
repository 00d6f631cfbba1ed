#pragma once
// Regenerating what is due: the regenerate command and undo, redo and the editing commands
// rebuild every due entity, solid feature histories first, each after the parents it depends
// on. Also the Edit menu command that removes the links of the selected entities.

// Regenerates everything that is due; 0 when a solid history failed or, with stopOnFailure,
// any entity failed. An entity that fails to regenerate (or whose parents fail) stays due.
short LINKUIO_RegenAll(short stopOnFailure);
// Tests make a run fail before it starts: while set and answering true, LINKUIO_RegenAll
// regenerates nothing and reports 0.
inline bool (*LINKUIO_failHook)() = nullptr;
// Regenerates the due entities other than solids and modeler surfaces (sketch mode).
void LINKUIO_RegenList();
// 1 (with the regenerate command enabled) when a solid of the current list is still due.
short LINKUIO_MarkBadRegens();
// The Edit menu command with code 5: removes the links of the selected entities after asking;
// it cannot be undone, so the undo list is cleared.
short LINK_uio(short command);
