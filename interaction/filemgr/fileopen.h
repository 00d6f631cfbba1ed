#pragma once
// The commands that bring files into the system: File > Open, opening a file from the desktop
// or a drag, reading a file of a given type into a new window or into the current drawing,
// Revert, reading a layout template, inserting a part script, and the import, export and
// batch-convert dialogs. Native drawings go through the drawing reader; the other file types
// through the readers installed in fileformats.h.
//
// Every command holds AutoSaveDisable while it runs. Only a native drawing that was read becomes
// the drawing's file: a Save writes a native drawing over that file.

#include "foundation/geometry/pt3d.h"
#include "model/filemgr/native_reader.h"
#include "platform/filemgr/filenamerec.h"

// Reads a file of a file type (1, 2 and 59 native drawings; 3, 7, 8, 9, 10, 15, 16, 18, 32, 33,
// 36, 43, 44, 45, 63, 98 the other types; any other id does nothing and answers 1) in an open
// mode: 101 into a new window (the current one when its drawing is empty), 102 into the current
// drawing, 103 from the desktop, a drag or the start-up drawing, 104 a native drawing into the
// current drawing as one symbol (a group named after the file, made by the reader), its box
// centred at the model point under DropWinPt (a window pixel of the current view), its file's
// layers gone. An insert is one undo command. 1
// when the file was read, 0 when it was not (after one alert) or when its type has no installed
// reader. A window made for an open that fails goes again and the window current before is
// current again. A native drawing that is missing while the copy a save set aside ("<name>A") is
// there is offered back from that copy.
short FILE_ReadExplicit(FileNameSpec& file, short type, short openMode);
// The window point of the last symbol drop, read by the open mode 104.
inline Pt3D DropWinPt{0, 0, 0};

// File > Open: asks for a file and reads it as a legacy family drawing (type 16) when that
// type's recogniser knows it, otherwise as a native drawing (type 1).
void FILE_Read(short openMode);

// Opens a file handed over by the desktop or a drag, whose stream the caller has opened: as a
// native text stream (mode 1), a native binary stream (mode 2) or, without the native magic, as
// a plain binary file (mode 4).
// version is the header's version as FILEIO_open_file gave it, so that the reader refuses the
// versions it does not read. A new drawing window is made when newWindow is set or no drawing is
// open; it goes again when the read fails. 1 when the drawing was read.
short FILE_OpenFromFinder(FileNameSpec file, char mode, short newWindow, double version);

// Opens one document the desktop handed over (a launch argument or a drop): as a native drawing
// in the form its content shows (text or binary), else as a plain file; into the current drawing
// when it is empty, else into a new window. mode 1 open, 2 print (which opens as well). 0 done, -1
// when the file cannot be opened.
short ProcessItem(const char* path, short mode);
// The platform hands the desktop's documents to ProcessItem (SYS_SetDocumentOpener): the shell
// installs it at start.
void FILE_InstallOpener();

// File > Revert: after the user's confirmation, the drawing is replaced by the file as saved.
// The file is read into a new drawing first: when it cannot be read, the drawing stays as it
// was (with its undo list).
void FILE_Revert(FileNameSpec file);

// Inserts the layout template of that name from the layouts folder into the current drawing
// (any older version of the native file is accepted). False when there is no template of that
// name or it could not be read.
bool FILE_OpenTemplate(char* name);

// Reads the file name in folder (each at most 255 characters) when the folder resolves and the
// file exists, as File > Open decides its type: inserted when insert is set, else opened as from
// the desktop.
void FILE_LoadCmdLineFile(const char* folder, const char* name, short insert);

// Asks for a part script (".c3d") and inserts the part it builds as one undo command. 1 when a
// part was inserted.
short FILE_InsertViduridaPart();

// The import, export and batch-convert dialogs, run modally; their results.
short FILE_Import();
short FILE_Export();
short FILE_Convert();

// Raw bytes of a stream (mode 4), for the platform layer's memory handles in files. FILE_FWrite
// writes length bytes when length is above 0 and answers 1. FILE_FRead reads length bytes: 1
// when all of them were read (or length is 0), 0 otherwise.
short FILE_FWrite(long stream, long length, char* bytes);
short FILE_FRead(long stream, long length, char* buffer);
