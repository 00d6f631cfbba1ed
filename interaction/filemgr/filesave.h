#pragma once
// The commands that write the current drawing to disk and close it: Save, Save As, saving the
// selection, the automatic backup, writing any file type, and closing with the question whether
// to save. The drawing's name holds a whole drawing at every instant: the old file is set aside
// under a free name (its path and one letter) by a hard link (a copy where links are impossible),
// so that it never leaves its own name; the new one is written beside the target, synced and
// renamed over it only when complete, and the set-aside copy is deleted then. A failed save
// leaves the old file as it was. A save first clears away what a save of the same drawing cut
// short by a crash left behind: its partial temporary files, and set-aside copies that hold
// exactly what the drawing holds.
//
// Every command holds AutoSaveDisable while it runs and reports file-system failures through the
// file-manager error code of the application state.

#include "platform/filemgr/filenamerec.h"

// Save kinds.
inline constexpr short FILE_SAVE = 1;
inline constexpr short FILE_SAVE_AS = 2;
inline constexpr short FILE_SAVE_SELECTION = 3;
inline constexpr short FILE_SAVE_BACKUP = 10;

// The text of the pending file-manager error code (0: none, null): -34 the disk is full (793),
// -43 the file cannot be found (866), -45 it is locked (795), -41 and -100 not enough memory
// (798), -39 a read or write error (797), any other the file could not be saved (799); shown in
// a stop alert when show is set. The code is reset to 0. The text stays valid until the next
// call.
const char* fmgr_ReportError(short show);

// Sets the existing file at path aside under the first free name of path with one letter 'A' to
// 'Z' appended (replacing the path's last character when the file's name has 31 characters or
// more), written into buffer (size bytes): a hard link, or a copy where the file system has no
// links, so that path keeps holding the file. 1 when the file was set aside; 0 when the path does
// not fit the buffer with its letter, or no letter gave a free name.
short RenameOldFile(FileNameSpec const& file, const char* path, char* buffer, unsigned size);

// The record of the next backup copy of a drawing named name, in the backup folder: the name cut
// to 26 characters less the native extension's length and at its first '.', then ".bk", the
// backup counter's digit, "." and the native extension. The counter runs from '0' to one below
// "MaxTmpFiles" and then starts again.
FileNameSpec file_BkUpFileName(const char* name, FileNameSpec& out);
// Sets the backup counter back to '0' (start-up).
void FILE_ResetBackupCounter();

// Before a write (before 1): remembers the selected entities and selects what is to be written:
// for kind 3 the entities linked to the selected ones as well, for every other kind every
// entity. After it (before 0): the remembered selection is restored.
void FILE_SetSelection(short kind, short before);

// Writes the drawing as a file of the type (1 and 59 native binary, 2 native text, 5 STL, 7
// facets, 8 picture, 11 3DMF, 12 PostScript, 31 raw triangles, 32 Illustrator, 36 CGM, 43
// text; kind 3 the selection only). 1 when written; 0 when it was not, after an alert. A native
// drawing written with kind 1 or 2 becomes the drawing's file. Types without an installed writer
// (fileformats.h) write nothing and answer 0.
short FILE_WriteTheFile(FileNameSpec file, short type, short kind);

// Whether the file at path is there and read-only: its owner may not write it.
bool FILE_IsReadOnly(const char* path);
// What the user wants done about a read-only file a write would replace, asked as Save asks:
// "Save a copy under another name?", and when not, "Write over it anyway?".
enum FileReadOnlyAnswer : short {
    FILE_READONLY_CANCEL = 0,
    FILE_READONLY_OTHER_NAME = 1,
    FILE_READONLY_WRITE_OVER = 2,
};
FileReadOnlyAnswer FILE_AskReadOnly();

// The Save command of a kind (1 Save, 2 Save As, 3 save the selection, 10 automatic backup)
// for a file type: decides the file, asks for a name when it must, deals with read-only and
// shared files, writes with FILE_WriteTheFile and reports any pending error. 1 saved, 0 not.
short FILE_Write(short type, short kind);

// Run before a drawing is written or closed, so that an edit in place (a symbol definition being
// edited) is ended first and never stored half-done; the shell installs it.
void FILE_SetEndEditingHook(void (*hook)());

// Closes the current drawing: asks whether to save unsaved changes (Cancel, a failed save or
// another drawing window becoming current keep it), then releases its undo list, entities,
// layers, views, work plane and equation variables. 1 closed, 0 kept open (also when no drawing
// window is current).
short FILE_Close();
// Closing a drawing window closes its document through FILE_Close (WINDOW_closeDocument,
// docclose.h): the shell installs it at start.
void FILE_InstallClose();
