#pragma once
// LEAST FORM of the drawing-wide sections that follow the entity records of a native drawing
// file, until their owners write and read them. Each one writes its owner's format for the
// state this system has so far (mostly an empty or default section) and reads the owner's
// format far enough to keep the stream in step; what the owner would keep, these forms mostly
// drop. Every function here is replaced by its owner:
//
//   links            LINK_WriteLinks, LINK_ReadLinks        entity model (cad_entities/core)
//   named views      VIEW_WriteViews, VIEW_ReadViews        views (display)
//   layers           LAYER_WriteLayers, LAYER_ReadLayers,   entity model: LayerClass::WriteLayers
//                    LAYER_DiscardOldTable                  and LayerClass::ReadLayers
//   PDF options      WINDOW_WritePdfOpts, _ReadPdfOpts      application shell
//   surface analysis WINDOW_WriteSurfAnalsOpts, _Read...    application shell
//   line fonts       LFM_Write, LFM_Read                    text and drafting objects
//   work planes      CP_Write, CP_Read, CP_DoAfterReadFile  input and snapping
//   page properties  DRAWSIZE_WriteFile, DRAWSIZE_ReadFile  application shell: DrawSizeProps
//   pen styles       STYLEMGR_Write, STYLEMGR_Read          text and drafting objects: StyleMgr
//   equations        DCM_WriteEquations, DCM_ReadEquations  sketch mode
//   var relations    DLG_EQU_WriteVarRelations, _Read...    utility dialogs
//   file-error alert SYS_FileErrorDialog                    platform layer
//
// Readers answer what their owners answer: 1 (or 101) when the section was read, 0 (or 102)
// when it could not be; a stream that ran out counts as a failure.

class EntData;
class LayerClass;

// ---- Links (LEAST FORM). The records of every entity written (the same entities as the
// entity section, in list order), as many as its flag record's link count; a 220- or 224-byte
// data block as a matrix record from flavour 2 on. Reading gives every entity read behind
// previousLast its records, binds their targets among the entities read by entity id, and
// moves the ids of a drawing read into a non-empty one above the ids in use. The checks that
// follow reading links in their owner (one-sided links, empty groups, group cycles) are not
// made.
void LINK_WriteLinks(unsigned char whole, long stream, char mode, short flavour);
short LINK_ReadLinks(long stream, char mode, EntData* previousLast, short masterVersion,
                     double version);

// ---- Named views (LEAST FORM). Without view entities the section is the count 0; reading
// skips the view records of a file (kept raw and dropped).
void VIEW_WriteViews(long stream, char mode);
short VIEW_ReadViews(long stream, char mode, short apply);

// ---- Layers (LEAST FORM). Flavour 6 and above: the layer tree record; below: the old table of
// 256 rows, prepared by a call without a stream (mode 0) before the entities are written, which
// moves the entities to their row numbers until the write pass (or LAYER_DiscardOldTable) puts
// their layers back. Reading adds the layers of the file (under a new layer of newLayerName
// when given; merged by name otherwise), moves the entities read behind previousLast to them
// (with layerFlag set; without, to the work layer) and, when not inserting, sets the work layer.
// Entities whose layer the file does not describe go to the work layer (inserting: to the
// insertion layer). The file's dimension layer becomes the document's when the file describes
// it. Second texts of layers are neither kept nor restored.
short LAYER_WriteLayers(LayerClass* layers, long stream, char mode, short flavour);
void LAYER_DiscardOldTable();
short LAYER_ReadLayers(LayerClass* layers, long stream, char mode, EntData* previousLast,
                       short masterVersion, const char* newLayerName, short layerFlag);

// ---- PDF options (LEAST FORM): block "PdfOpts", version 2, no layer sets, no page sizes,
// units -1. Reading drops what it reads (no drawing window keeps it yet).
void WINDOW_WritePdfOpts(long stream, char mode);
short WINDOW_ReadPdfOpts(long stream, char mode);

// ---- Surface-analysis options (LEAST FORM): version 1, zero ranges, kind 0, check box off and
// the environment map's default record. Reading drops what it reads.
void WINDOW_WriteSurfAnalsOpts(long stream, char mode);
short WINDOW_ReadSurfAnalsOpts(long stream, char mode);

// ---- Line fonts (LEAST FORM): the fonts of the line-font table that entities use; reading adds
// the fonts the table lacks and renumbers the line fonts of the entities read behind
// previousLast. The writer leaves pens of unknown fonts as they are.
short LFM_Write(long stream, char mode);
short LFM_Read(long stream, char mode, EntData* previousLast);

// ---- Work planes (LEAST FORM): the record of the current work plane (type 24, an entity
// header, the defined and effective frames, two plane matrices, the display flag). The plane
// read becomes current in CP_DoAfterReadFile; dropped when the read fails.
void CP_Write(long stream, char mode);
short CP_Read(long stream, char mode);
void CP_DoAfterReadFile();
void CP_DiscardReadPlane();

// ---- Page properties (LEAST FORM): the default page settings (nothing for flavour 1 or
// less); reading drops them. 101 read, 100 another version, 102 the stream ran out.
short DRAWSIZE_WriteFile(long stream, char mode, short flavour);
short DRAWSIZE_ReadFile(long stream, char mode);

// ---- Pen styles (LEAST FORM): the framed version 2; reading skips older version-1 records. It
// is written and read whether or not a pen-style manager exists, so that the stream stays in
// step. 101 read, 102 the stream ran out.
short STYLEMGR_Write(long stream, char mode, short flavour);
short STYLEMGR_Read(long stream, char mode, EntData* previousLast);

// ---- Equations (LEAST FORM): the count 0; reading skips "Equation" records. 101 read, 102 the
// stream ran out.
short DCM_WriteEquations(long stream, char mode, short flavour);
short DCM_ReadEquations(long stream, char mode, EntData* previousLast);

// ---- Equation variable relations (LEAST FORM): version 1 and no pairs; reading drops the
// pairs. Reading answers the version when it is 0 or less, else the pair count; -1 when the
// stream ran out.
void DLG_EQU_WriteVarRelations(long stream, char mode);
short DLG_EQU_ReadVarRelations(long stream, char mode);

// ---- The platform's file-error alert (LEAST FORM): a message box with one button, and the
// text in the log.
void SYS_FileErrorDialog(const char* text);
