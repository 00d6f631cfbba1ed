/*
 * Holds the colours for the constraint states and two display switches as shared globals. Getting
 * and setting a colour both go through Slot, so they agree on which states exist, and setters
 * return the previous value so a caller can restore it.
 */
#include "model/annotations/dcmcolors.h"

RGB8 gOverRgb = DefOverRgb;
RGB8 gUnderRgb = DefUnderRgb;
RGB8 gFullyRgb = DefFullyRgb;
RGB8 gFixedRgb = DefFixedRgb;
short gShowConstrLayer = 0;
short gShowVarNames = 0;

namespace {

DCMShowLayerHook gShowLayer = nullptr;

RGB8* Slot(int state) {
    switch (state) {
    case kConstrOverDefined:
        return &gOverRgb;
    case kConstrUnderDefined:
        return &gUnderRgb;
    case kConstrFullyDefined:
        return &gFullyRgb;
    case kConstrFixed:
        return &gFixedRgb;
    default:
        return nullptr;
    }
}

} // namespace

RGB8 DCM_DefaultColor(int state) {
    // Reads the constants, not the globals, so the defaults stay available after DCM_SetColor has
    // changed a colour.
    switch (state) {
    case kConstrOverDefined:
        return DefOverRgb;
    case kConstrUnderDefined:
        return DefUnderRgb;
    case kConstrFullyDefined:
        return DefFullyRgb;
    case kConstrFixed:
        return DefFixedRgb;
    default:
        return RGB8(0, 0, 0);
    }
}

RGB8 DCM_GetColor(int state) {
    const RGB8* slot = Slot(state);
    return slot ? *slot : RGB8(0, 0, 0);
}

RGB8 DCM_SetColor(int state, RGB8 const& colour) {
    RGB8* slot = Slot(state);
    // An unknown state stores nothing and returns black, which looks the same as a previous colour
    // of black.
    if (!slot) return RGB8(0, 0, 0);
    const RGB8 previous = *slot;
    *slot = colour;
    return previous;
}

short DCM_ShowConstraints() {
    return gShowConstrLayer;
}

short DCM_ShowConstraints(short show) {
    const short previous = gShowConstrLayer;
    gShowConstrLayer = show;
    // The switch is stored first, so a hook that calls DCM_ShowConstraints() sees the new value.
    // It runs even when the value is unchanged.
    if (gShowLayer) gShowLayer(show);
    return previous;
}

short DCM_ShowVarNames() {
    return gShowVarNames;
}

short DCM_ShowVarNames(short show) {
    const short previous = gShowVarNames;
    gShowVarNames = show;
    return previous;
}

void DCM_SetShowLayerHook(DCMShowLayerHook hook) {
    gShowLayer = hook;
}
