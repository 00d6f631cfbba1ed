#pragma once
// The selection filter palette's commands (Window > Selection Filter), through the hooks the
// palette installs.

#include "foundation/base/selectmaskhook.h"

// Null destroys the palette; the selection manager toggles it.
inline void DLG_SelectMask(SelectClass* select) {
    if (auto* f = DLG_SelectMask_Hooks().command) f(select);
}
// The Window menu's item: the command over the application's selection manager.
inline void DLG_SelectMaskToggle() {
    if (auto* f = DLG_SelectMask_Hooks().toggle) f();
}
// Everything pickable while the palette is hidden (or with force).
inline void DLG_SelectMaskAll(short force) {
    if (auto* f = DLG_SelectMask_Hooks().all) f(force);
}
inline void DLG_SelectMaskOnScreen(short bringOn) {
    if (auto* f = DLG_SelectMask_Hooks().onScreen) f(bringOn);
}
