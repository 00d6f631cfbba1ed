/*
 * Holds the current colour of each constraint state and the layer switch in one static object,
 * created on first use with the built-in colours and shared by all callers.
 */
#include "modeling/cad_entities/misc/dcmcolors.h"

namespace {

struct State {
    RGB8 colours[4] = {DCM_DefaultColor(1), DCM_DefaultColor(2), DCM_DefaultColor(3),
                       DCM_DefaultColor(4)};
    short shown = 0;
};

State& S() {
    static State state;
    return state;
}

bool Known(int state) {
    return state >= kConstrOverDefined && state <= kConstrFixed;
}

} // namespace

RGB8 DCM_DefaultColor(int state) {
    switch (state) {
    case kConstrOverDefined:
        return RGB8(200, 200, 0);
    case kConstrUnderDefined:
        return RGB8(0, 0, 255);
    case kConstrFullyDefined:
        return RGB8(0, 255, 0);
    case kConstrFixed:
        return RGB8(125, 125, 125);
    default:
        return RGB8(0, 0, 0);
    }
}

RGB8 DCM_GetColor(int state) {
    // States start at 1 and the array at 0, so state 4 reads colours[3].
    return Known(state) ? S().colours[state - 1] : RGB8(0, 0, 0);
}

void DCM_SetColor(int state, RGB8 colour) {
    if (Known(state)) S().colours[state - 1] = colour;
}

void DCM_ShowConstraints(short show) {
    // Any non-zero value is stored as 1.
    S().shown = show ? 1 : 0;
}

short DCM_ConstraintsShown() {
    return S().shown;
}
