#pragma once
// The native drawing writer: the body of a drawing file behind its preamble and header (eight
// header records, every entity record under its type word, the end marker and the drawing-wide
// sections), in the text (mode 1) or the big-endian binary form (mode 2), for the export flavour
// set with FILE_SetExportFlavor (foundation/filestream/fileio_header.h).

#include "foundation/filestream/fileio_header.h"

#include <memory>
#include <string>
#include <vector>

class EntData;
class EntListClass;
class FileNameSpec;

// The master version written for a flavour: 0 for 0 and 1, 1 for 2 to 5, 2 for 6 to 8, 5 above.
// It decides which drawing-wide sections follow the entities.
short FILE_MasterVersion(short flavour);

// The modeling version (ten times the header version) that a flavour's file carries: 90.7 for
// 0 to 2 and 10 and above, 30.7 for 3, 33.1 for 4, 52.6 for 5, 43.6 for 6 and 7, 61.5 for 8,
// 82.6 for 9. The file commands pass it to FILEIO_SetModelingVersion before a save.
double FILE_FlavorModelingVersion(short flavour);

// Writes the drawing (only the selected entities when selectionOnly is not 0) into the open
// stream and closes it. 1 when every write, the final flush and the sync to the disk succeeded;
// 0 on a write error (the file-manager error code becomes -34) or a null stream. The stream is
// closed in every case; the drawing is left as it was except for its entities' stored link
// counts.
short writedatabase(FileNameSpec* file, unsigned char selectionOnly, long stream, char mode);

// Fills list (which does not own them) with the entities of the current drawing in list order,
// leaving out the deleted ones (pending deletions too); the number of entities visited. Up to
// flavour 8, whose readers do not know star polygons, a star is replaced by one line per segment
// of its displayed outline: those lines are made for the write and handed to made, which owns
// them (without made the star stays a polygon).
short PrepareEntList(short flavour, EntListClass* list,
                     std::vector<std::unique_ptr<EntData>>* made = nullptr);

// Whether the writer writes a record for the entity: not for a deleted entity (a pending
// deletion too: undo needs it in the open drawing, not in the file), a standard view (type 23,
// subtype 4 or below), a record kept raw that was stored raw itself, or, when only the
// selection is written, an entity that is not selected. The link section follows the same rule.
bool NATIVE_WritesEntity(EntData const* e, bool selectionOnly);

// Whether an entity's class can store it at the file version being written (a kind that older
// versions do not know is left out whole, links included); installed by the application, and
// without it every entity can. The writer counts what it left out and reports it once the
// drawing is written: the number of the last write.
inline bool (*NATIVE_StoresAtVersionProc)(EntData const* e, short flavour) = nullptr;
long NATIVE_LastWriteLeftOut();
// What the last write reported of them; empty when it left nothing out.
std::string const& NATIVE_LastWriteReport();

// The type word of an entity for a flavour: the type up to flavour 4, else type x 256 +
// subtype; a record kept raw writes the type it was read from in its place.
short NATIVE_TypeWord(EntData const* e, short flavour);

// The raw-triangle export of the displayable entities (kind 3: the selected ones) into the file
// of the record; an acknowledgement shows the number of bodies and facets.
void RAW_Write(FileNameSpec const& file, short kind);
