#pragma once
// LEAST FORM of the skin preferences (section "Skins"), until the preferences read them and load
// skins: the names by which the file manager builds skin resource and skin cache paths, with
// their built-in defaults (no skin, the "Modern" icon set), and the skin-type group that the
// palettes ask (every skin type off until skins are loaded).

#include "modeling/cad_entities/core/pen.h"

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

// Skin types: 0 "TLB_ITEM_HORZ", 1 "TLB_ITEM_VERT", 3 and 4 their pressed looks, 7 "SHOWHIDE",
// 9 the toolbar itself.
inline constexpr int kSkinTypeCount = 16;

// The recolouring settings of one skin type.
struct kvoSkinTypeParams {
    int sourceType = 0;     // 0 the skin's own pixels, 1 a colour, 2 a picture, 3 a BMP file
    long source = 0;        // the colour (0x00BBGGRR) or picture id of types 1 and 2
    RGB8 refColor{0, 0, 0}; // pixels near it take the background rule
    bool vertSeparate = false, horzSeparate = false;
    double bgR = 1, bgG = 1, bgB = 1;
    // "FgCoefficientR"... by tool type: 2D, 3D, lights, standard.
    double fg[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    long variant = 0;    // the skin kind the picture is cached under
    long folderKind = 1; // where its BMP files are found
};

// The toolbar's own settings.
struct kvoToolBarProps {
    RGB8 borderColor{117, 117, 143}; // "TlbBorderColor"
    bool pressEffect = false;        // "TlbPressEffect"
};

struct kvoSkinGroup {
    bool enabled[kSkinTypeCount] = {};
    kvoSkinTypeParams params[kSkinTypeCount];
    kvoToolBarProps toolBar;
};

inline kvoSkinGroup& PREFS_SkinGroup() {
    static kvoSkinGroup group;
    return group;
}
inline bool IsSkinEnabled(int type) {
    return type >= 0 && type < kSkinTypeCount && PREFS_SkinGroup().enabled[type];
}
inline const kvoSkinTypeParams& GetSkinTypeParameters(int type) {
    static const kvoSkinTypeParams none;
    return type >= 0 && type < kSkinTypeCount ? PREFS_SkinGroup().params[type] : none;
}
inline const kvoToolBarProps& GetToolBarProps() {
    return PREFS_SkinGroup().toolBar;
}
// Loads the normal toolbar skins: none to load while skins are off.
inline void SKIN_LoadNormalSkinToolbars() {}
