#pragma once
// The legacy export: the current drawing, or its selection, written as a legacy family file.
// The 3D variant writes the model as it is; the 2D variant writes what the current view shows,
// turned into the XY plane. Each entity becomes one or more object records through the same
// writers that count them beforehand, so the object counts always match what follows; the
// export never changes the drawing.

#include <cstdint>

class EntData;
class FileNameSpec;
struct gobject;
struct io_buf;

// selection: 2 every entity, 3 the selected ones; draft: 0 the 3D variant, 1 the 2D variant.
// 1 when the file was written; 0 when it could not be (the target is left as it was).
int LANREK_Write(const FileNameSpec& spec, short selection, short draft);
int LANREK_WritePath(const char* path, short selection, short draft);

// Whether the entity takes part in the export at the top level.
short lk_WriteThisEntity(EntData* entity, short selection);
// The number of object records lk_ObjWrite writes for the entity at the top level.
long lk_ObjCount(EntData* entity, io_buf* io);
// Writes the entity's object records; force skips the top-level test (group members).
void lk_ObjWrite(EntData* entity, io_buf* io, short force);
// A record's object header from the entity: layer number, pattern, weight, colour and flags.
void lk_SetEntityAttributes(EntData* entity, gobject* header, io_buf* io);
