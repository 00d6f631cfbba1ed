#pragma once
// LEAST FORM of the folder preferences (section "Pathes"), until the preferences read them from
// the preferences files: the custom folder that the file manager uses as the network copy of the
// application folders, with its built-in defaults (no custom folder).

#include <string>

struct kvoPathesPrefsGroup {
    std::string m_custom;                // "Custom": a folder path, empty when none
    unsigned char m_customIsChecked = 1; // "CustomIsChecked": use the custom folder
};

inline kvoPathesPrefsGroup& PREFS_PathesPrefs() {
    static kvoPathesPrefsGroup group;
    return group;
}
