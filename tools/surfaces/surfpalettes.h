#pragma once
// What the surface tools read of their palettes: the palettes' handles, their current items and
// the tool lengths kept for the whole process. Apart from surfmenus.h, which builds the palettes
// and runs the tools, so that the tools stand below their menus.

#include "interaction/ui/popup.h"

inline PopUpClass* surface_popup = nullptr;
inline PopUpClass* surfFeature_popup = nullptr;
inline PopUpClass* surfu_popup = nullptr;
inline PopUpClass* surfLocal_popup = nullptr;
// The primitives and the creation palettes each keep a handle of their own module.
namespace surfprim {
inline PopUpClass* surf_popup = nullptr;
}
namespace surfcreate {
inline PopUpClass* surf_popup = nullptr;
}

// The current option of a palette; -1 without one.
inline short SURF_CurrentOption(PopUpClass* p) {
    short item = -1, flag = 0;
    if (p) p->GetCurOption(&item, &flag);
    return item;
}
