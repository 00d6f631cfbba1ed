#pragma once
// LEAST FORM of the selection-mask palette, until it is built: nothing to refresh.

inline void DLG_SelectMaskUpdate(unsigned flags) {
    (void)flags;
}
