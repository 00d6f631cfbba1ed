#pragma once
// The menu commands whose subsystems are not built yet. Their items are shown disabled, so that
// choosing one never silently does nothing; the issue that builds a command removes its row.
// Header-only, like the menu bar that applies it.

struct MenuCommandRef {
    short menuId;
    short item; // 0: every item of the menu
};

inline constexpr MenuCommandRef kUnbuiltCommands[] = {
    // Edit: select all, chain select, selectable points.
    {130, 9},
    {130, 10},
    {130, 11},
    // Layout: the drawing set-up wizard.
    {131, 13},
    // View: show axis, show grid.
    {132, 32},
    {132, 117},
    // Verify: angle and distance measuring.
    {137, 2},
    {137, 3},
};

// Whether the command (menu id, item) waits for its subsystem; item 0 asks about the whole menu.
inline bool MENU_IsUnbuilt(short menuId, short item) {
    for (const MenuCommandRef& c : kUnbuiltCommands)
        if (c.menuId == menuId && (c.item == 0 || c.item == item)) return true;
    return false;
}

// The same for a command id (menu id x 256 + item).
inline bool MENU_IsUnbuilt(unsigned command) {
    return command != 0 &&
           MENU_IsUnbuilt(static_cast<short>(command >> 8), static_cast<short>(command & 0xFF));
}
