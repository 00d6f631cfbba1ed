#pragma once
// LEAST FORM of the toolkit's dialog collapsing, until the toolkit is built: no dialog is open,
// so there is nothing to collapse.

class kvoDialog;

// Collapses every open dialog except one (null: all), last opened first.
inline void DLGC_CollapseDialogs(const kvoDialog* except) {
    (void)except;
}
