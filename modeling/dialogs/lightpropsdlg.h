#pragma once
// LEAST FORM of the light-source properties dialog, until the view and utility dialogs are
// built: it is answered by a responder (a test's script) that edits the colour and intensity;
// without one it is cancelled.

#include "modeling/cad_entities/core/pen.h"

#include <functional>

// Answers the dialog: non-zero for OK, after changing the values.
using LightPropsDlgResponder = std::function<short(RGB8& colour, double& intensity)>;
inline LightPropsDlgResponder& LightPropsDlgResponderSlot() {
    static LightPropsDlgResponder responder;
    return responder;
}

// Runs the dialog on the values; non-zero on OK.
inline short DLG_LightSourceProps(RGB8& colour, double& intensity) {
    auto& responder = LightPropsDlgResponderSlot();
    return responder ? responder(colour, intensity) : 0;
}
