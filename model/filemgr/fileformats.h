#pragma once
// SEAM between the file commands and the readers and writers of the file types that are not
// native drawings (the import/export filters, the legacy family format, pictures, sounds,
// surfaces, spline text, ClarisCAD drawings, the part-script reader) and the modeler binding.
// Their owners install them here at start-up; until a reader or writer is installed, files of
// its type are neither read nor written and the file commands report that nothing was done.

#include <functional>

class EntData;
class FileNameSpec;

// Reads the file into the current drawing; non-zero when it was read.
using FILE_FormatReader = std::function<short(FileNameSpec& file)>;
// Writes the drawing (kind 3: the selection) into the file; 1 written, 0 not (the writer has
// told the user why).
using FILE_FormatWriter = std::function<short(FileNameSpec& file, short kind)>;
// Whether the file is one of the type's files.
using FILE_FormatRecogniser = std::function<bool(FileNameSpec const& file)>;

// Installs (or, with an empty function, removes) the reader, writer or recogniser of a file-type
// id.
void FILE_SetFormatReader(short type, FILE_FormatReader reader);
void FILE_SetFormatWriter(short type, FILE_FormatWriter writer);
void FILE_SetFormatRecogniser(short type, FILE_FormatRecogniser recogniser);
// The installed function of a type; an empty one when none is.
FILE_FormatReader const& FILE_GetFormatReader(short type);
FILE_FormatWriter const& FILE_GetFormatWriter(short type);
FILE_FormatRecogniser const& FILE_GetFormatRecogniser(short type);

// The part-script reader: reset resets it, read reads a ".c3d" file by its full path, and build
// makes the part entity of the script read under the given name (not yet in the drawing),
// answering -1 on failure.
struct FILE_PartScriptReader {
    std::function<void()> reset;
    std::function<void(const char* path)> read;
    std::function<short(const char* name, EntData** part, short how)> build;
};
void FILE_SetPartScriptReader(FILE_PartScriptReader reader);
FILE_PartScriptReader const& FILE_GetPartScriptReader();

// GEI_SetApplicationFileInfo of the modeler binding: sets the modeler's file information before
// a drawing is written. The binding installs it once its session runs; null until then.
void FILE_SetModelerFileInfo(void (*setFileInfo)());
void FILE_CallModelerFileInfo();
