#pragma once
// The layer services of the design explorer as the lower layers reach them: the Layers page's
// refresh, display root and filter, and the Change Layer dialog (layerchangedlg.h), through
// hooks the explorer installs (DEDLG_Install).

#include <functional>

// A test's script in place of the dialog: the title and the caller's variable.
using DLG_LayerChangeResponder = std::function<short(const char*, unsigned short*)>;

inline DLG_LayerChangeResponder& DLG_LayerChangeResponderSlot() {
    static DLG_LayerChangeResponder responder;
    return responder;
}

// What the Layers page tells the lower layers: the layer its tree starts below and the layer
// types it lists.
struct DELayerPage {
    unsigned short displayRoot = 0;
    unsigned filter = 6;
};

// Installed by the explorer; without them there is no page (the values for none).
struct DELayerMgrHooks {
    short (*update)(short force) = nullptr;
    // Creates the palette hidden when asked (show 0) and copies the page's root and filter.
    bool (*page)(short show, DELayerPage* out) = nullptr;
    // The modal Change Layer dialog.
    short (*chooser)(const char* title, unsigned short* layerId) = nullptr;
};
inline DELayerMgrHooks& DELayerMgr_Hooks() {
    static DELayerMgrHooks hooks;
    return hooks;
}

// The modal layer chooser: 1 and the chosen id in *layerId on OK, else 0 with *layerId as it
// was; 0 without a variable or without the explorer.
inline short DLG_LayerChange(const char* title, unsigned short* layerId) {
    if (!layerId) return 0;
    if (auto& responder = DLG_LayerChangeResponderSlot()) return responder(title, layerId);
    auto& hooks = DELayerMgr_Hooks();
    return hooks.chooser ? hooks.chooser(title, layerId) : 0;
}

// Refreshes the Layers page (counted while the palette is hidden or another tab is current); 0
// without a page.
inline short DELayerMgr_Update(short force) {
    auto& hooks = DELayerMgr_Hooks();
    return hooks.update ? hooks.update(force) : 0;
}

// The Layers page's root and filter, the palette made (hidden) when there is none; null when it
// cannot be made. Without the explorer the whole tree of every type.
inline DELayerPage* DEDLG_GetCtlPageLayerMgr(short show) {
    static DELayerPage page;
    auto& hooks = DELayerMgr_Hooks();
    if (!hooks.page) {
        page = DELayerPage{0, 0xFF};
        return &page;
    }
    return hooks.page(show, &page) ? &page : nullptr;
}
