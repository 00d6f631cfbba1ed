#pragma once
// LEAST FORM of the skin preferences (section "Skins"), until the preferences read them and load
// skins: the names by which the file manager builds skin resource and skin cache paths, with
// their built-in defaults (no skin, the "Modern" icon set).

#include <string>

struct kvoSkinPrefsGroup {
    std::string m_iconStyle = "Default"; // "Classic" when the icon set is "Classic", else "Default"
    short m_pressEffect = 0;             // "PressEffect"
    std::string m_curSkinName = "None";  // the skin in use; "None" means no skin
    std::string m_iconsName = "Modern";  // "IconsName": the icon set

    // The folder inside the skins folder under which skin resource files are looked up.
    const std::string& GetIconStyle() const { return m_iconStyle; }
};

inline kvoSkinPrefsGroup& PREFS_SkinPrefs() {
    static kvoSkinPrefsGroup group;
    return group;
}
