#pragma once
// Deleting entities, in two phases: a command flags an entity delete-pending (deleted state 2)
// through an undo flag change, so that undo can bring it back; only entities in deleted state 1
// (final) are purged from the list and freed, at the next Cut or Delete, a compacting save or a
// file read. Also Cut, which deletes the selection as one undoable command.

class EntData;
class kvoList;

// Purges the entities in deleted state 1 that come after after in thelist (all when null).
short ENTLIST_Delete(EntData* after);
// Marks orphaned solids and modeler surfaces deleted and, when full is 1, makes every pending
// deletion final; then purges. Over the entities after after (all when null).
void ENTLIST_CompactPart(short full, EntData* after);
// Deletes the selected entities as one undoable command, after copying them to the clipboard
// when copyFirst is non-zero (Edit > Cut 1, the Delete key 0).
void ENTLIST_Cut(short copyFirst);
// Selects the render children (decals and render properties) of the selected entities, adding
// them to list when given; how many it selected.
long SelectRenderLinkedEntitiesOfSelectedEntities(kvoList* list);
