#pragma once
// LEAST FORM of the IGES import, until the import filters are built: the faces of an IGES file
// as new plain modeler surfaces (kind 225), in inches, for the trimmed-surface builder.

class FileNameSpec;
class kvoList;

// Appends one new surface (the caller's, in no drawing) per face of the file to out. Nonzero
// when at least one was made; 0, out untouched, when the file cannot be read or has no face.
short IGES_ReadList(FileNameSpec const& file, kvoList& out);
