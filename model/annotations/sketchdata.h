#pragma once
// The state of sketch mode: the one sketch being worked on, its layers, what it was put on and
// what sketch mode set aside on entering (restored on leaving). One object for the run,
// sketchData.

#include "foundation/base/kvolist.h"

#include <cstdint>

class EntData;
class UndoList;

class SketchClass {
public:
    SketchClass();
    ~SketchClass();
    SketchClass(SketchClass const&) = delete;
    SketchClass& operator=(SketchClass const&) = delete;

    // Clears the state of the sketch (the saved settings survive) and chooses the number of a
    // new sketch: the smallest from 1 whose layer name ("Sketch 3") is free.
    void Reset();

    EntData* sketch = nullptr; // the current sketch; not owned
    short active = 0;          // 1 while sketch mode is on
    unsigned short curveLayer = 0;
    unsigned short constraintLayer = 0;
    unsigned short thirdLayer = 0;
    unsigned short sketchLayer = 0; // the parent of the sketch's sub-layers
    unsigned short referenceLayer = 0;
    short sketchNumber = 1;
    double planeOffset = 0;     // from the placement point along the normal, inches
    EntData* support = nullptr; // what the sketch was put on; not owned
    unsigned short savedSupportLayer = 0;
    unsigned char savedSupportInternal = 0;
    int32_t faceId = 0; // the picked face of the support; 0 none
    double faceU = 0, faceV = 0;
    short windowId = -1; // the drawing window sketch mode runs in; -1 none

    // Set aside on entering, restored on leaving; Reset leaves them.
    short savedWorkPlaneOnly = 0;
    short savedProjection = 0;
    short savedShowAxis = 0; // the axis shown, with its View menu check
    unsigned short savedWorkLayer = 0;
    kvoList visibleLayers; // layer ids visible before sketch mode
    short keepVisibility = 1;
    unsigned char savedRenderOption = 0;
    short savedPalettes[6] = {0, 0, 0, 0, 0, 0}; // mesh, surface, solids, light, views, assembly
    UndoList* savedUndo = nullptr;               // the document's own; not owned
    // Whether constraint records are shown (DCM_ShowHide copies it into every record); 1 at
    // start and whenever a new sketch is entered; Reset leaves it.
    short showRecords = 1;
};

extern SketchClass sketchData;

// The render mode of the display now (the first byte of its render options), or 0 when there
// are none; the display sits above the sketch model and the shell installs it.
inline unsigned char (*SKETCH_RenderModeProc)() = nullptr;
// Repaints the current view in the current render mode; installed by the shell like the above.
inline void (*SKETCH_RepaintProc)() = nullptr;
