#pragma once
// SAT files: the drawing's modeler geometry written as SAT, and SAT files read into new drawing
// entities (solids, modeler surfaces in a group, points).

class ASurfClass;
class ACurveClass;
class EntData;
class ENTITY;
class ENTITY_LIST;
class FileNameSpec;
class SolidClass;

// Writes the drawing's modeler objects at the file's position (mode as FileThisEntity; with
// displayOnly only what is displayable, its bodies simplified with their placement folded in),
// modeler curves as wire bodies with curvesAsWire, with a progress display. unitScale writes the
// geometry in the display unit with the matching SAT units; the drawing's bodies keep their size
// (the scaled ones are copies). 1 when something was written; 0 when there was nothing to write
// or the save failed (reported). With allCurves the other curve entities go in as edges and the
// points as lone vertices.
short GEI_WriteSAT(long file, short allCurves, short text, short mode, unsigned major,
                   unsigned minor, long count, short curvesAsWire, short colour, short unitScale,
                   short displayOnly);

// File mode of GEI_ReadSAT: imports the SAT file named by spec into the drawing (one undo step
// removes what it made), with a progress display. Every line end reads as it is; nothing is
// copied beside the file. A file that cannot be opened or read says why. 1 when anything was
// made.
short GEI_ImportSAT(FileNameSpec& spec, short reid);

// Scales a restored list to inches from the units its header gave.
void GEI_UnitScale(ENTITY_LIST* list);

// Turns one restored modeler entity into drawing entities, inserted into the drawing: a closed
// body a solid of subtype 16, an open body's faces modeler surfaces of subtype 225 (in a new
// group when more than one, with alert 5270), a body of edges curves, of vertices points; a lone
// face, edge or vertex likewise. A lone wire, lump, shell, loop or coedge is refused with
// string 5, 6, 7, 8 or 9. 1 when an entity was made.
short AddNewEntity(ENTITY* entity, short reid);

// Wraps a body in a new entity not yet in the drawing: a closed body a solid (16), one with faces
// a modeler surface (225), one of edges alone a modeler curve. 1 with the matching output
// filled; 0 otherwise.
short GEI_GetEntFromBody(ENTITY* entity, SolidClass** solid, ASurfClass** surface,
                         ACurveClass** curve);
// Reads one body from a SAT text file and wraps it as GEI_GetEntFromBody does.
short GEI_ReadEntFromSAT(FileNameSpec* spec, SolidClass** solid, ASurfClass** surface,
                         ACurveClass** curve);
// Saves one entity as a SAT file, as the whole drawing would be written with curves as wire
// bodies (written beside the path and renamed over it).
short GEI_SaveEntData(const char* path, EntData* entity, bool unused, unsigned major,
                      unsigned minor);
// Debug saves as SAT text; a failed save is reported.
void GEI_FileList(ENTITY_LIST* list, char* path);
void GEI_SaveOneObject(EntData* entity, char* path);

// Writes the drawing's modeler objects (kind 3: the selected ones) as a SAT text file of that
// version beside the target, renamed over it when whole. 1 written; 0 after a message.
short GEI_WriteSATFile(FileNameSpec& file, short kind, unsigned major, unsigned minor);

// Installs file type 4 (SAT files): its reader, writer and recogniser.
void GEI_InstallSATFileType();
