#pragma once
// LEAST FORM of the zebra settings dialog, until the analysis dialogs are built: it is answered
// by a responder (a test's script) that edits the stripes' settings; without one they stay.

#include "modeling/display/zebra.h"

#include <functional>
#include <string>
#include <vector>

class EntData;

// Edits the settings for the listed bodies under the title.
using ZebraDlgResponder = std::function<void(std::string const& title, CZebraPlotData& data,
                                             std::vector<EntData*> const& bodies)>;
inline ZebraDlgResponder& ZebraDlgResponderSlot() {
    static ZebraDlgResponder responder;
    return responder;
}

inline void DLG_ZebraSettings(std::string const& title, CZebraPlotData& data,
                              std::vector<EntData*> const& bodies) {
    if (auto& responder = ZebraDlgResponderSlot()) responder(title, data, bodies);
}
