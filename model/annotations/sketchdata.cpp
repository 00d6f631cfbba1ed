/*
 * Holds the program's single sketch-mode state and puts it back to its no-sketch values, choosing
 * a free sketch number on the way; construction runs the same reset, so without a layer list the
 * number is simply 1.
 */
#include "model/annotations/sketchdata.h"

#include "model/entities/layers.h"
#include "model/entities/stringtext.h"

#include <cstdio>
#include <string>

SketchClass sketchData;

SketchClass::SketchClass() {
    Reset();
}

SketchClass::~SketchClass() = default;

void SketchClass::Reset() {
    sketch = nullptr;
    active = 0;
    curveLayer = constraintLayer = thirdLayer = sketchLayer = referenceLayer = 0;
    planeOffset = 0;
    support = nullptr;
    savedSupportLayer = 0;
    savedSupportInternal = 0;
    faceId = 0;
    faceU = faceV = 0;
    windowId = -1;
    keepVisibility = 1;
    savedRenderOption = SKETCH_RenderModeProc ? SKETCH_RenderModeProc() : 0;
    savedUndo = nullptr;

    sketchNumber = 1;
    if (!layerlist) return;
    const std::string base = ENTU_StringText(4586, "Sketch");
    // The layer names are numbered from 1; a short leaves room for every layer a tree can hold.
    for (;;) {
        char name[300];
        std::snprintf(name, sizeof name, "%s %d", base.c_str(), int(sketchNumber));
        if (layerlist->FindByNameUser(name, 1, LAYER_NONE) == LAYER_NONE) break;
        // The largest number a short can hold is accepted even if its layer name is taken, which
        // ends the search before the increment could overflow.
        if (sketchNumber == 32767) break;
        ++sketchNumber;
    }
}
