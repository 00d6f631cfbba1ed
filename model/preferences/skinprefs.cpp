// The skin preferences: the "Skins" keys and the skin files they name.

#include "model/preferences/skinprefs.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "model/filemgr/appfolders.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Finds a skin file by name, parses it and makes it the current skin. PREFS_RestoreSkins starts
// the chain: it picks the names from the preferences, sets the icons, then hands the skin name to
// SetCurSkin, which loads the file into the group shared through PREFS_SkinGroup. Icons have to be
// set before the skin, since a change of icons forces a reload and the load derives the icon style
// from them. A skin that can't be loaded ends as "None" with its types switched off.
constexpr short kSkinsFolder = 27;
// The position is the type index into enabled and params. The name is both the section and the
// stem of the enable key, as in "TRACKBALL.Enable" for index 6.
const char* const kTypeSections[kSkinTypes] = {
    "TLB_ITEM_HORZ",    "TLB_ITEM_VERT",    "TLB_ITEM_MSGLINE",
    "TLB_ITEM_HORZ_HI", "TLB_ITEM_VERT_HI", "TLB_ITEM_MSGLINE_HI",
    "TRACKBALL",        "SHOWHIDE",         "DE"};
// The coefficient keys' endings by tool type: 2D, 3D, lights, standard.
const char* const kToolSuffix[4] = {"_2D", "_3D", "_Li", ""};

// A file name with no folder in it.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// A colour of three whole numbers 0 to 255.
bool ReadColour(const IniFile& ini, const char* section, const char* key, RGB8& out) {
    unsigned char r = 0, g = 0, b = 0;
    char text[64] = {};
    bool defaulted = false;
    ini.GetStr(section, key, "", text, sizeof text, &defaulted);
    if (defaulted) return false;
    int parts[3] = {};
    char tail = 0;
    // The trailing %c matches only if something follows the third number, so exactly 3 means a
    // full match: "1,2,3" gives 3, "1,2" gives 2 and "1,2,3x" gives 4.
    if (std::sscanf(text, " %d , %d , %d %c", &parts[0], &parts[1], &parts[2], &tail) != 3)
        return false;
    for (int p : parts)
        if (p < 0 || p > 255) return false;
    r = static_cast<unsigned char>(parts[0]);
    g = static_cast<unsigned char>(parts[1]);
    b = static_cast<unsigned char>(parts[2]);
    out = RGB8(r, g, b);
    return true;
}

// One section over the defaults given.
kvoSkinTypeParams ReadParams(const IniFile& ini, const char* section, kvoSkinTypeParams p) {
    // p arrives by value with the inherited settings, and a key absent from the section keeps its
    // inherited value.
    char name[1024] = {};
    ini.GetStr(section, "SkinBmpFileName", "", name, sizeof name);
    RGB8 colour;
    // A bitmap is looked up in the skins folder alone: a name with a folder in it is no skin.
    if (name[0]) {
        p.bmpFile = PlainName(name) ? name : "";
    } else if (ReadColour(ini, section, "SkinRGB", colour)) {
        // The inherited bitmap is dropped so that the colour takes over. Red is the lowest byte:
        // 1,2,3 gives 1 + 512 + 196608 = 197121.
        p.bmpFile.clear();
        p.source = colour.red + colour.green * 256L + colour.blue * 65536L;
    }
    p.sourceType = ini.GetUINT16(section, "SkinType", static_cast<unsigned short>(p.sourceType));
    p.vertSeparate = ini.GetBool(section, "VertSeparate", p.vertSeparate);
    p.horzSeparate = ini.GetBool(section, "HorzSeparate", p.horzSeparate);
    p.bgR = ini.GetDFLOAT(section, "BgCoefficientR", p.bgR);
    p.bgG = ini.GetDFLOAT(section, "BgCoefficientG", p.bgG);
    p.bgB = ini.GetDFLOAT(section, "BgCoefficientB", p.bgB);
    const char* channels[3] = {"FgCoefficientR", "FgCoefficientG", "FgCoefficientB"};
    for (int t = 0; t < 4; ++t)
        for (int c = 0; c < 3; ++c)
            p.fg[t][c] = ini.GetDFLOAT(section, (std::string(channels[c]) + kToolSuffix[t]).c_str(),
                                       p.fg[t][c]);
    return p;
}

std::string SkinFile(const std::string& name) {
    if (!PlainName(name)) return std::string();
    // The user's copy of the folder, the all-users copy, then the application's.
    for (const std::string& base :
         {_GetUserDirectory(), _GetAllUsersDirectory(), _GetInstallDirectory()}) {
        if (base.empty()) continue;
        const std::string folder = _QueryFolderPath(kSkinsFolder, base);
        // Both names are tried in one folder before the next: "Blue" looks for Blue.ini, then
        // Blue. A file system error counts as not found instead of throwing.
        for (const std::string& candidate : {name + ".ini", name}) {
            const std::string path = folder + candidate;
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error)) return path;
        }
    }
    return std::string();
}

} // namespace

bool SKIN_ReadSkinFile(const std::string& path, kvoSkinGroup& out) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
    const IniFile ini(path, false);
    kvoSkinGroup skin;
    skin.toolBar.borderColor = RGB8(120, 120, 120);
    ReadColour(ini, "Main options", "TlbBorderColor", skin.toolBar.borderColor);
    skin.toolBar.pressEffect = ini.GetINT32("Main options", "TlbPressEffect", 0) != 0;
    for (int t = 0; t < kSkinTypes; ++t)
        skin.enabled[t] =
            ini.GetBool("Main options", (std::string(kTypeSections[t]) + ".Enable").c_str(), false);
    kvoSkinTypeParams defaults;
    // Only the first three tool types start at -1; the standard one keeps the struct's initial
    // value. The "Default" section is read over these, and each type's own section over that
    // result.
    for (int t = 0; t < 3; ++t)
        for (double& c : defaults.fg[t])
            c = -1.0;
    defaults = ReadParams(ini, "Default", defaults);
    for (int t = 0; t < kSkinTypes; ++t) {
        skin.params[t] = ReadParams(ini, kTypeSections[t], defaults);
        skin.params[t].refColor = RGB8(217, 217, 243);
        // A type whose bitmap is no plain file name draws unskinned.
        if (skin.params[t].sourceType == 3 && skin.params[t].bmpFile.empty())
            skin.enabled[t] = false;
    }
    // The move has to come before the source pointers are taken: a short string keeps its text
    // inside the object, so a pointer into skin would not survive. For the same reason, changing
    // bmpFile later leaves source pointing at old text.
    out = std::move(skin);
    // The picture builder takes a bitmap's name through its source.
    for (int t = 0; t < kSkinTypes; ++t)
        if (out.params[t].sourceType == 3)
            out.params[t].source = reinterpret_cast<long>(out.params[t].bmpFile.c_str());
    return true;
}

void kvoSkinPrefsGroup::SetCurIcons(const std::string& name, bool reset) {
    // Clearing the current name makes the next SetCurSkin load again even for the same skin. The
    // test needs the old icon name, so it precedes the assignment.
    if (reset && name != m_iconsName) m_curSkinName.clear();
    m_iconsName = name;
}

bool kvoSkinPrefsGroup::LoadSkin(const std::string& name) {
    const std::string path = SkinFile(name);
    // On failure the shared group and the icon style keep what they had.
    if (path.empty() || !SKIN_ReadSkinFile(path, PREFS_SkinGroup())) return false;
    m_iconStyle = m_iconsName == "Classic" ? "Classic" : "Default";
    return true;
}

bool kvoSkinPrefsGroup::SetCurSkin(std::string& name) {
    if (name == m_curSkinName) return true;
    // name is also an output: after a failed load the caller gets "None" back, while the return
    // value is true either way. Only the enable flags are cleared; the earlier skin's parameters
    // remain.
    if (name == "None" || !LoadSkin(name)) {
        name = "None";
        for (bool& on : PREFS_SkinGroup().enabled)
            on = false;
    }
    m_curSkinName = name;
    return true;
}

void PREFS_RestoreSkins(const char* userPath, const char* factoryPath) {
    std::unique_ptr<IniFile> user, factory;
    if (userPath && *userPath) user = std::make_unique<IniFile>(userPath, false);
    if (factoryPath && *factoryPath) factory = std::make_unique<IniFile>(factoryPath, false);
    kvoSkinPrefsGroup& skins = PREFS_SkinPrefs();
    char text[256] = {};
    if (user) user->GetStr("Skins", "IconsName", "Modern", text, sizeof text);
    skins.SetCurIcons(user ? text : "Modern", true);
    char fallback[256] = "None";
    if (factory) factory->GetStr("Skins", "DefMacSkinName", "None", fallback, sizeof fallback);
    std::string name = fallback;
    if (user) {
        user->GetStr("Skins", "SkinName", fallback, text, sizeof text);
        name = text;
    }
    if (SkinFile(name).empty()) name = fallback;
    const std::string asked = name;
    skins.SetCurSkin(name);
    // SetCurSkin rewrites name when loading fails, so a difference means the requested skin was
    // replaced by "None".
    if (name != asked) MSGLOG_AddWarningMsg("sBefore == sAfter", "prefsskins", 628);
    // The factory value, or false without that file, becomes the default of the user lookup.
    bool press = factory ? factory->GetBool("Skins", "PressEffect", false) : false;
    if (user) press = user->GetBool("Skins", "PressEffect", press);
    skins.m_pressEffect = press ? 1 : 0;
}
