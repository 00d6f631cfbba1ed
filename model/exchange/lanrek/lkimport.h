#pragma once
// The legacy import: a file of the older product family turned into entities of the current
// drawing. Every entity is made off the drawing and collected; at the end the collection is
// scaled to inches when the file is metric and inserted in one batch. A file found truncated or
// damaged shows the alert and inserts nothing; a document stream that ends before its end (an
// end marker before the records counted) keeps what it converted and says so in one alert with
// the records it promised more.

#include "foundation/geometry/v3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ASurfClass;
class EntData;
class FileNameSpec;

// The options of the legacy 3D format filter; without a filter the defaults apply.
struct lkImportOptions {
    short createLayers = 1;     // entities take the layers of the file
    short keepEmptyLayers = 1;  // 0: user layers the import leaves empty are deleted
    short displayAllLayers = 0; // hidden layers are created visible
    short autoHeal = 0;         // volumes are sewn into solids
    short doAFR = 0;            // stored only
};

// Whether the file is a legacy family file (first 64 bytes). status: 0 accepted, 1 the file
// cannot be opened, 2 shorter than 64 bytes, 3 another magic word, 4 a version this system does
// not read.
bool LANREK_IsV3DFile(const char* path, short* status);
bool LANREK_IsV3DFile(const FileNameSpec& spec, short* status);

// Imports the file into the current drawing. 1 when the file was read (a damaged file included:
// it shows the alert and inserts nothing); 0 when it cannot be opened or there is no drawing.
int LANREK_Read(const FileNameSpec& spec, const lkImportOptions* filter);
int LANREK_ReadPath(const char* path, const lkImportOptions* filter);

// What the last import could not convert, by kind ("2 fill, 1 light"); empty when it
// converted everything. It is also written to the application log.
const std::string& LANREK_LastImportReport();

// The drawing's named views live above this layer: the legacy filter installs the sink that
// makes a named view (its name, eye, target and up direction) once an import is read whole.
// Without a sink the view definitions are counted as not converted.
using LANREK_NamedViewSink =
    std::function<void(const char* name, const Pt3D& eye, const Pt3D& target, const Pt3D& up)>;
LANREK_NamedViewSink& LANREK_NamedViews();

// The surface of a NURBS net the modeler's check refuses: the grid (nU rows of nV points) is
// repaired where neighbouring points coincide and the surface made through its first and last
// rows and columns. Null when the grid shows no coincidence or a boundary or the net cannot be
// made; the surface is the caller's, not in the drawing.
ASurfClass* lanrekread_RepairedNetSurface(std::vector<Pt3D> grid, int nU, int nV);

// Set while an import runs (the application's import flag, which drawing views read).
extern bool lanrekread_Importing;
