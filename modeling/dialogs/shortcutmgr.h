#pragma once
// LEAST FORM of the shortcut manager dialog, until the utility dialogs are built: it changes
// nothing and answers false, so nothing is saved.

inline bool DLG_ShortCutMgr() {
    return false;
}
