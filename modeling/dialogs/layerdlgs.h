#pragma once
// LEAST FORM of the layer dialogs of the design explorer, until they are built: the layer
// chooser is answered by a responder (a test's script), and is cancelled without one; the
// layers page is only its display root (the whole tree) and its filter (every layer type).

#include <functional>

using DLG_LayerChangeResponder = std::function<short(const char*, unsigned short*)>;

inline DLG_LayerChangeResponder& DLG_LayerChangeResponderSlot() {
    static DLG_LayerChangeResponder responder;
    return responder;
}

// The modal layer chooser starting from *layerId: 1 and the chosen id, or 0 when cancelled.
inline short DLG_LayerChange(const char* title, unsigned short* layerId) {
    auto& responder = DLG_LayerChangeResponderSlot();
    return responder ? responder(title, layerId) : 0;
}

// Refreshes the layers page of the design explorer; 1.
inline short DELayerMgr_Update(short) {
    return 1;
}

// The layers page of the design explorer: the layer its tree starts below and the layer types
// it shows.
struct DELayerPage {
    unsigned short displayRoot = 0;
    unsigned char filter = 0xFF;
};
inline DELayerPage* DEDLG_GetCtlPageLayerMgr(short) {
    static DELayerPage page;
    return &page;
}
