#pragma once
// LEAST FORM of the keyboard shortcuts' lookup, until the shortcut sets are built: no palette
// tool has a shortcut key yet.

// The shortcut key of the palette tool (menu id, sub-option, item), or 0 when it has none or
// shortcuts are not shown in tips.
inline char KB_GetChar(short menuId, short subOption, short item) {
    (void)menuId;
    (void)subOption;
    (void)item;
    return 0;
}
