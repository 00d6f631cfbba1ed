#pragma once
// Link records in drawing files. Pointers cannot be stored, so the link section that follows the
// entity section of a native drawing holds, for every entity written and in the same order, as
// many records as its flag record's link count, each naming its target by entity id. Reading
// turns the ids back into targets, moves the ids of a drawing read into one that already holds
// entities above those in use, converts the transforms of the oldest files and checks that every
// link has its partner record.

#include "foundation/geometry/pt3d.h"

class EntData;

// Which entities the drawing writer writes: the link section holds the records of exactly those.
// Without a test every entity is written (only the selected ones when writeAll is 0).
using LINK_WrittenTestFn = bool (*)(EntData const* e, bool selectionOnly);
void LINK_SetWrittenTest(LINK_WrittenTestFn test);

// Writes the link section: the records of every entity of the current list that is selected (of
// every entity when writeAll is set), in list order, with the progress continuing from where the
// entity section left it. A record whose target the writer leaves out of a whole drawing (a
// deleted entity) is left out with it.
void LINK_WriteLinks(unsigned char writeAll, long file, char mode, short flavour);
// The number of e's records that LINK_WriteLinks writes.
long LINK_CountWrittenLinks(EntData const* e);
// The flag record's link count for that many records. The field is 16 bits: an entity with more
// (a symbol with tens of thousands of instances) carries LINK_COUNT_IN_SECTION, a count no older
// reader takes, and its records in the link section follow their count as a 32-bit long.
inline constexpr short LINK_COUNT_IN_SECTION = -1;
short LINK_HeaderCount(long records);

// Reads the link section for the entities after before (the entity that was last in the current
// list before the read; null when the list was empty), relinks the records by entity id, moves
// the ids when before is given, raises CurId above the largest id read and validates the links.
// 1; 0 when the section was damaged or cut short (the records read up to there are relinked and
// validated, the entities not reached keep none).
short LINK_ReadLinks(long file, char mode, EntData* before, short masterVersion,
                     double fileVersion);
// The records the last LINK_ReadLinks read whose target no entity read has (a damaged id or
// record): what they joined lost that link.
long LINK_LastMissingTargets();

// The check after reading, over the entities after before (the whole list for null): one-sided
// records, empty groups, group cycles, the repairs of files of version 2.61 and older, parentless
// history steps, render properties, and generated entities that lost their drawing view.
void LINK_ValidateLinks(EntData* before, double fileVersion);

// Over the entities after before (all when null): a plain solid without a body becomes
// delete-pending with its dependants; a history step or construction surface whose first parent
// record has no target becomes a plain one (recorded for undo with withUndo).
void LINK_UpdateNoParents(EntData* before, short withUndo);

// p with the byte order of each coordinate reversed.
Pt3D byteSwapPt3D(Pt3D p);
