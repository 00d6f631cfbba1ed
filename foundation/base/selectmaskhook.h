#pragma once
// The selection filter palette's entries as the lower layers reach them. The palette
// (interaction/dialogs/selectmaskdlg.h) installs them at start-up; without it the calls do nothing.

class SelectClass;

struct DLG_SelectMaskHooks {
    void (*command)(SelectClass* select) = nullptr;
    // The command over the application's selection manager (the Window menu's item).
    void (*toggle)() = nullptr;
    void (*all)(short force) = nullptr;
    void (*update)(unsigned flags) = nullptr;
    void (*onScreen)(short bringOn) = nullptr;
};
inline DLG_SelectMaskHooks& DLG_SelectMask_Hooks() {
    static DLG_SelectMaskHooks hooks;
    return hooks;
}

// Bits of DLG_SelectMaskUpdate: what may have changed, and the two position-saving requests.
inline constexpr unsigned kMaskTypes = 0x01, kMaskLayers = 0x02, kMaskColors = 0x04;
inline constexpr unsigned kMaskForce = 0x08, kMaskAtStartUp = 0x10, kMaskAtQuit = 0x20;

// After a change that may alter which types, layers and colours are in use.
inline void DLG_SelectMaskUpdate(unsigned flags) {
    if (auto* f = DLG_SelectMask_Hooks().update) f(flags);
}
