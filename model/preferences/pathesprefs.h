#pragma once
// The folder preferences (section "Pathes"): the custom folder that the file manager uses as the
// network copy of the application folders. The preferences read them once, when they are made
// ("Custom" from the user file alone, "CustomIsChecked" by the lookup rule); they have no page.

#include <string>

struct PathesPrefs {
    std::string m_custom;                // "Custom": a folder path, empty when none
    unsigned char m_customIsChecked = 1; // "CustomIsChecked": use the custom folder
};

inline PathesPrefs& PREFS_PathesPrefs() {
    static PathesPrefs group;
    return group;
}
