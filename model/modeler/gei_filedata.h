#pragma once
// Modeler data inside native drawing files: which entities carry it, the data of one entity
// inside its record (export flavours above 5), and the block of the whole drawing's bodies at
// the end of the older forms (flavours 0 to 5), bound back to its entities when read.
//
// The data is the modeler layer's saved form (its storage codec, api_save.h): it describes itself
// and says how long it is, so it is read exactly, in the text form of the drawing as in the
// binary one. The older export flavours write SAT of their version (the layer's own version keeps
// the layer's codec). Data that is damaged leaves its entity without a body and unreadable
// (state 3); reading the drawing goes on.

#include <vector>

#include "foundation/kernel/api_save.h"

class EntData;
class ENTITY;
class ENTITY_LIST;
class FileNameSpec;

// Which entities a save writes: 1 the whole drawing, 3 the selection, 4 what is displayable,
// 5 what is free-standing. Set by the native writer before the entity records.
extern short gFileMethod;
void GEI_SetFileMode(short mode);
// Whether the entity is written under the mode (never for null).
short FileThisEntity(const EntData* entity, short mode);
// Whether the entity's kind carries modeler data: solids, modeler surfaces and modeler curves,
// and kept records of those kinds.
short gei_HasAcisData(EntData* entity);

// Writes the entity's modeler data at the position of the drawing's file (the native stream, in
// either form: the data is the same bytes in both). 1 when data was written; 0 when there was
// nothing to write or the save failed (reported), and then nothing was written.
short GEI_WriteEntity(EntData* entity, long file, char mode);
// Reads one entity's modeler data from the file's position and binds it. 1 when something was
// restored (the file then stands behind the data); 0 otherwise: the entity is left without an
// object and the file's position is undefined (the caller skips to its record's end).
short GEI_ReadEntity(EntData* entity, long file, char mode);
// The Filing preference "AcisCheckOnOpen" (off unless set, and off without preferences):
// GEI_ReadEntity then checks what it restored before binding it; data the check cannot look at
// is discarded, problems the check merely lists do not reject it.
void GEI_SetCheckOnOpen(short on);
short GEI_CheckOnOpen();

// The framing inside an entity record (flavours above 5): a 16-bit flag, 1 when data follows,
// then the data. The flag is rewritten to 0 when nothing was written. 1 when data was written.
short GEI_WriteEntityData(EntData* entity, long file, char mode);
// Reads the flag and the data behind it. 1 when the entity's data was read or there was none
// (flag 0); 0 when the data could not be read: the entity is then marked unreadable and the
// caller skips to the end of its record.
short GEI_ReadEntityData(EntData* entity, long file, char mode);

// The older forms: the record holds, where the object belongs, 1 when the block at the end
// carries the entity's data and 0 when not. The reader notes the 1 as a placeholder, which the
// block's binding replaces by the body (or, when it brings none, by the unreadable state).
short GEI_EmbedsEntity(EntData* entity, short mode);
void GEI_WritePlaceholder(EntData* entity, long file, char mode, short fileMode);
void GEI_ReadPlaceholder(EntData* entity, long file, char mode);
short GEI_HasPlaceholder(const EntData* entity);
// Forgets every placeholder (the reader's end; a placeholder is never used as an object).
void GEI_ClearPlaceholders();

// The entity's modeler data could not be read: a solid goes to state 3, and a parametric one
// (anything but a bare body, subtype 16) is marked for regeneration, which rebuilds its body.
void GEI_MarkUnreadable(EntData* entity);
// How many entities behind lastBefore in the current list (all with null) were marked unreadable
// since the last call; the marks are forgotten.
long GEI_TakeUnreadable(EntData* lastBefore);

// Writes the block of the drawing's modeler data at the file's position (a copy of each taken
// entity's body, carrying the entity's id). 1 when anything was written, 0 when there was
// nothing to write, -1 when the bodies could not be written (reported).
short GEI_EmbedAcisData(long file, unsigned major, unsigned minor, short mode);

// With a file: binds the block of `size` bytes at the file's position to the entities after
// lastBefore in the current list (all with null) that hold placeholders, in order (the block
// holds one body per such entity). Entities that get nothing are made unreadable, not deleted;
// 0 when the block could not be read. Without a file: imports the named SAT file through the
// importer installed (GEI_ImportSAT, gei_sat.h). 1 on success.
short GEI_ReadSAT(FileNameSpec& spec, long file, short text, EntData* lastBefore, short reid,
                  long size = -1);
using GEI_SATImporter = short (*)(FileNameSpec& spec, short reid);
void GEI_SetSATImporter(GEI_SATImporter importer);

// SAT export: GEI_WriteSAT (gei_sat.h).

// Adding entities' objects to a list (the objects themselves; colours and ids go into saved data
// only, never onto the drawing's objects). add_Solid without `all` leaves out a solid that keeps
// no modeler data; add_Curve with asWire adds a wire body made of the curve, which the caller
// owns; a group adds its members, curves by the curve mode and solids coloured by the solid mode.
void add_Solid(EntData* entity, ENTITY_LIST* list, short all, short colour);
void add_Curve(EntData* entity, ENTITY_LIST* list, short asWire, short colour);
void gei_WriteGroupEnt(EntData* group, ENTITY_LIST* list, short curveMode, short solidMode);
// The same for a save: solids and surfaces (all of them, coloured by solidMode), modeler curves
// (wire bodies with curveMode, coloured by solidMode) and group members into saved data; the
// wire bodies made go into `made`, for the caller to delete after the save.
void GEI_AddSavedEntity(EntData* entity, std::vector<saved_entity>& list,
                        std::vector<ENTITY*>& made, short curveMode, short solidMode);
