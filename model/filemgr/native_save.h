#pragma once
// Saving a drawing file without ever leaving a damaged one behind: the drawing is written into
// a new file beside the target, which replaces the target only when every write, the flush and
// the sync to the disk succeeded. A failed save leaves the old file as it was.

// Writes the current drawing (only the selection when selectionOnly is not 0) as a native file
// at path: mode 1 text, 2 binary, in the current export flavour. The old file's permissions are
// kept (a new file gets the default ones); a symbolic link is followed, not replaced. Temporary
// files of the same drawing that an earlier save left when it was cut short are removed first.
// setAside, when given, is a copy of the old file that has done its job once the new file is
// complete: it is removed just before the new file replaces the old one, so that a crash never
// leaves it beside a drawing that differs from it. 1 on success; 0 on failure, with the
// file-manager error code of the application state set (-34 a write error, -43 a folder that
// does not exist, -45 a file or folder that may not be written).
short NATIVE_SaveDrawing(const char* path, char mode, unsigned char selectionOnly,
                         const char* setAside = nullptr);

// A save that failed before it reached NATIVE_SaveDrawing (the old file could not be set
// aside): the error code of the system's error number is set as NATIVE_SaveDrawing sets it (-39
// for a copy's name that is taken), what is logged. Answers 0.
short NATIVE_SaveFailed(int error, const char* what);
