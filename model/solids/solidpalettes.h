#pragma once
// The drawing-view (150) palette belongs to its tools, which sit above the palettes and install
// the maker at start-up. The Solids palettes are solidmenus.h's, the assembly palette
// assemblyuio.h's.


inline void (*AUXVIEW_MenuProc)() = nullptr;
inline void AUXVIEW_menu() {
    if (AUXVIEW_MenuProc) AUXVIEW_MenuProc();
}
