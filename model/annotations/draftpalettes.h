#pragma once
// The drafting palettes: the text, dimension and symbols palettes belong to their tools, which
// sit above the palettes and install the hooks below at start-up.

// The text palette and its stroke font.
inline void (*TEXT_MenuProc)() = nullptr;
inline void (*TEXT_CleanUpProc)() = nullptr;
inline void TEXT_menu() {
    if (TEXT_MenuProc) TEXT_MenuProc();
}
// The dimension palette and the dimension defaults, installed by the dimension tools.
inline void (*DIMEN_MenuProc)() = nullptr;
inline void (*DIMEN_CleanUpProc)() = nullptr;
inline void DIMEN_menu() {
    if (DIMEN_MenuProc) DIMEN_MenuProc();
}
// The symbols palette, installed by the symbols tool.
inline void (*SYMBOL_MenuProc)() = nullptr;
inline void SYMBOL_MenuCreate() {
    if (SYMBOL_MenuProc) SYMBOL_MenuProc();
}
// Released with the palettes at shut-down: the stroke font.
inline void TEXT_CleanUp() {
    if (TEXT_CleanUpProc) TEXT_CleanUpProc();
}
inline void DIMEN_CleanUp() {
    if (DIMEN_CleanUpProc) DIMEN_CleanUpProc();
}
