#pragma once
// Collapsing the dialogs that roll up when the pointer goes into a drawing. The platform calls
// it without linking the toolkit: the toolkit installs the collapse when it starts (DLGC_Init);
// before that there are no dialogs to collapse.

class kvoDialog;

using DLGC_CollapseFn = void (*)(const kvoDialog* except);
inline DLGC_CollapseFn& DLGC_CollapseDialogsSlot() {
    static DLGC_CollapseFn collapse = nullptr;
    return collapse;
}

// Collapses every dialog except one (null: all), last to first.
inline void DLGC_CollapseDialogs(const kvoDialog* except) {
    if (DLGC_CollapseFn collapse = DLGC_CollapseDialogsSlot()) collapse(except);
}
