#pragma once
// LEAST FORM of the environment-map settings dialog, until the render dialogs are built: it is
// answered by a responder (a test's script) that edits the map; without one it is cancelled.

#include "modeling/display/envmap.h"

#include <functional>

// Answers the dialog: non-zero for OK, after changing the map.
using EnvMapDlgResponder = std::function<short(EnvMap&)>;
inline EnvMapDlgResponder& EnvMapDlgResponderSlot() {
    static EnvMapDlgResponder responder;
    return responder;
}

// Runs the dialog on the map; non-zero on OK.
inline short DLG_EnvMap(EnvMap& map) {
    auto& responder = EnvMapDlgResponderSlot();
    return responder ? responder(map) : 0;
}
