#pragma once
// The pieces the curve tool families share inside their modules: palette items, string texts,
// quick-bar labels and field parsing.

#include "tools/curves/curvetools.h"

#include <string>

struct CurvePaletteItem {
    short picture, label, help;
    const char* name;
};

// A family palette (kind 6, the point palette 0) under item parentItem of the tools palette (0:
// none); null when it could not be made.
PopUpClass* CURVETOOL_Palette(short kind, short parentItem, CurvePaletteItem const* items,
                              short count);
// The text of a string id; empty when it has none.
std::string CURVETOOL_Text(short id);
// Fills the quick bar's label slots from string ids.
void CURVETOOL_Labels(char labels[][255], short const* ids, short n);
// A field's number ("%lf"); fallback when it does not parse.
double CURVETOOL_Parse(const char* text, double fallback);

// Copy mode of a family (Alt held after a curve was finished): each click places a copy of
// the source curve with its first defining point on the snapped point, on the work layer.
struct CurveCopyMode {
    short (*self)(short) = nullptr;      // the family's copy callback
    short (*abortHook)(short) = nullptr; // the family's abort callback
    short message = 0;                   // temporary prompt while copying
    short undoLabel = 302;
    bool copyBecomesSource = false;        // lines: each copy is the next source
    bool penWidth = true;                  // the copy takes the current pen's width
    bool quietWithoutSource = false;       // no message, no input while there is nothing to copy
    void (*load)(EntData* copy) = nullptr; // reloads the quick bar for the copy
    int32_t lastCopyID = -2, lastAbortID = -2;
    short abort = 0;
};
short CURVETOOL_CopyOptions(CurveCopyMode& mode, EntData*& source);
short CURVETOOL_AbortCopy(CurveCopyMode& mode);
// Records a new entity (undoing removes it) or an entity's data before a change, each as one
// command labelled with the string id.
void CURVETOOL_RecordNew(EntData* e, short label);
void CURVETOOL_RecordChange(EntData* e, short label);
// The Option-key state of the platform (0 up, the press's ticks while held, -1 just released).
int32_t CURVETOOL_OptionState();
void CURVETOOL_SetOptionHook(short (*hook)(short));
void CURVETOOL_Prompt(short kind, short id);
// Whether the event source can give nothing more (a script that ran dry).
bool CURVETOOL_Dry();
// The work plane's axes and origin.
Pt3D CURVETOOL_WorkNormal();
Pt3D CURVETOOL_WorkX();
Pt3D CURVETOOL_WorkY();
Pt3D CURVETOOL_WorkLoc();
inline double CURVETOOL_Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
