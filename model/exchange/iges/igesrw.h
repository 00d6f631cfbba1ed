#pragma once
// IGES files read into drawing entities and the drawing written as IGES, through the modeler
// layer's IGES translator. The IGES filter's settings choose the translator's options; every
// read and write sets every option it uses.

#include <functional>
#include <string>
#include <vector>

#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/api_xchange.h"

class FileNameSpec;
class kvoList;
class EntData;

// 1 while and after an IGES read, 0 from the start of an IGES write.
extern short igesrw_flag;

// Shows the results of a successful IGES read (the shell installs the results dialog); none
// by default.
std::function<void()>& IGES_ResultsHook();

// The IGES filter's nine settings, with their construction values.
struct IGES_Settings {
    unsigned exportFlavor = 0; // 0 generic, 1 AutoCAD, 2 SolidWorks, 3 Lanrek v3.0,
                               // 4 Lanrek v2.7, 5 Pro/E, 6 Alias
    short writeMSBO = 1;
    short write2dCurves = 1; // 1 or 2
    short writeSilhouette = 0;
    short writeNurbs = 0;
    short units = 0; // 0 inch, 1 foot, 2 mm, 3 cm, 4 m
    unsigned importFlavor = 0;
    short autoHeal = 1;
    int trimCurveOption = -1; // -1, 2 or 3
    // The current view's eye and reference point, for the silhouettes of the Lanrek v2.7
    // flavour; without a view there are none.
    bool hasView = false;
    double eye[3] = {0, 0, 0}, reference[3] = {0, 0, 0};
};

// The translator's options for a write of these settings; the AutoCAD and SolidWorks flavours
// have no counterpart in it.
iges_write_options IGES_WriteOptions(const IGES_Settings& settings);
iges_read_options IGES_ReadOptions(const IGES_Settings& settings);
// The translator's trimming-curve preference of a write: 0, 1 or 2.
int IGES_TrimCurvePreference(const IGES_Settings& settings);

// Imports into the current drawing's entity list (null settings: the construction values).
// 1, or 0 after a message when the file cannot be read.
short IGES_Read(FileNameSpec file, const IGES_Settings* settings);
// Writes the selected entities (mode 3) or all of them beside the target, renamed over it when
// whole; title goes into the global section. 1, or 0 after a message.
short IGES_Write(FileNameSpec file, short mode, const IGES_Settings* settings, const char* title);
// Reads the file's faces as new modeler surfaces (kind 225) added to out, in no drawing, for
// the trimmed-surface builder. Nonzero when one was made; 0, out untouched, otherwise.
short IGES_ReadList(FileNameSpec const& file, kvoList& out);

// A curve's modeler edge (made and kept by the curve when it has none) in the curve's colour.
void IGES_AddCurve(EntData* curve, std::vector<xchg_item>& items);
// A polygon as the edges of its segment lines, made off the drawing in its colour and kept in
// temporaries for the caller to destroy after the write.
void IGES_AddDisplayList(EntData* polygon, std::vector<xchg_item>& items,
                         std::vector<EntData*>& temporaries);
// What the writer hands the translator for one drawing entity, by class kind (curves, solids,
// polygons, points, surfaces, groups, and the curves of dimensions and hatches); entities made
// only for the write (the segment lines of polygons, the pieces of dimensions and hatches) go to
// temporaries, destroyed by the caller after the write.
void IGES_AddEnt(EntData* entity, const IGES_Settings& settings, std::vector<xchg_item>& items,
                 std::vector<EntData*>& temporaries);

// The translator's session around the program's modeler session.
void IGES_Initialize();
void IGES_Terminate();
void IGES_CleanUp();
