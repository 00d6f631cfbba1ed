#pragma once
// LEAST FORM of the point-symbol dialog, until the platform's dialogs are built: the symbol is
// left as it is, as when the user cancels.

// The modal dialog that picks the point symbol; *symbol is the current one on entry.
inline void SYS_PointDialog(short* symbol) {
    (void)symbol;
}
