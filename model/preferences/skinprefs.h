#pragma once
// Section "Skins" (read only, at start-up): the skin in use and the icon set, and the skin's
// parameters for each of its nine types, read from the skin file N.ini of the skins folder
// (folder 27). The file manager builds skin resource and cache paths from the names; the
// palettes ask whether their type is skinned and the skin-picture builder asks its parameters.

#include "platform/system/sys_rgb.h"

#include <string>

// Skin types, by the sections of the skin file: tool-palette items laid out horizontally and
// vertically and prompt-line items, the same three highlighted, the trackball, a palette's
// show/hide strip, the design explorer's icons; kSkinAny asks whether any skin is in use.
enum SKIN_TYPE : int {
    kSkinTlbItemHorz = 0,      // "TLB_ITEM_HORZ"
    kSkinTlbItemVert = 1,      // "TLB_ITEM_VERT"
    kSkinTlbItemMsgLine = 2,   // "TLB_ITEM_MSGLINE"
    kSkinTlbItemHorzHi = 3,    // "TLB_ITEM_HORZ_HI"
    kSkinTlbItemVertHi = 4,    // "TLB_ITEM_VERT_HI"
    kSkinTlbItemMsgLineHi = 5, // "TLB_ITEM_MSGLINE_HI"
    kSkinTrackball = 6,        // "TRACKBALL"
    kSkinShowHide = 7,         // "SHOWHIDE"
    kSkinDesignExplorer = 8,   // "DE"
    kSkinAny = 9,
};
inline constexpr int kSkinTypes = 9;
inline constexpr int kSkinTypeCount = 16;

// The recolouring settings of one skin type.
struct kvoSkinTypeParams {
    // 0 the skin's own pixels, 1 a colour, 2 a picture resource, 3 a bitmap file, 4 the built-in
    // skin picture.
    int sourceType = 0;
    long source = 0;        // the colour (0x00BBGGRR), picture id, or bmpFile's text
    std::string bmpFile;    // "SkinBmpFileName": a plain file name in the skins folder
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

struct kvoSkinPrefsGroup {
    std::string m_iconStyle = "Default"; // "Classic" when the icon set is "Classic", else "Default"
    short m_pressEffect = 0;             // "PressEffect"
    std::string m_curSkinName = "None";  // the skin in use; "None" means no skin
    std::string m_iconsName = "Modern";  // "IconsName": the icon set

    // The folder inside the skins folder under which skin resource files are looked up.
    const std::string& GetIconStyle() const { return m_iconStyle; }
    // A new icon set; with reset and another set, the next SetCurSkin loads its skin again.
    void SetCurIcons(const std::string& name, bool reset);
    // Takes the skin named; a skin that cannot be loaded gives "None" (name is changed to it).
    // Every type is unskinned without a skin.
    bool SetCurSkin(std::string& name);
    // Reads the skin file of the name in the skins folder into the skin group; false, with
    // nothing changed, when the folder holds no such file.
    bool LoadSkin(const std::string& name);
};

inline kvoSkinPrefsGroup& PREFS_SkinPrefs() {
    static kvoSkinPrefsGroup group;
    return group;
}
inline kvoSkinGroup& PREFS_SkinGroup() {
    static kvoSkinGroup group;
    return group;
}

// Reads a skin file into out; false when it cannot be read. Missing keys take the defaults, a
// "SkinBmpFileName" that is no plain file name is left out.
bool SKIN_ReadSkinFile(const std::string& path, kvoSkinGroup& out);
// The "Skins" keys of the preferences files, and the skin they name.
void PREFS_RestoreSkins(const char* userPath, const char* factoryPath);

inline bool IsSkinEnabled(SKIN_TYPE type) {
    if (type == kSkinAny) return PREFS_SkinPrefs().m_curSkinName != "None";
    return type >= 0 && type < kSkinTypeCount && PREFS_SkinGroup().enabled[type];
}
inline const kvoSkinTypeParams& GetSkinTypeParameters(SKIN_TYPE type) {
    static const kvoSkinTypeParams none;
    return type >= 0 && type < kSkinTypeCount ? PREFS_SkinGroup().params[type] : none;
}
inline const kvoToolBarProps& GetToolBarProps() {
    return PREFS_SkinGroup().toolBar;
}
// Loads the normal toolbar skins: the palettes make their skin pictures as they draw.
inline void SKIN_LoadNormalSkinToolbars() {}
