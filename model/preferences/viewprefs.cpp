// The preference groups of what views show and how selections and copies behave: Colors, Grid,
// Copying and Select.

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "model/annotations/dcmcolors.h"
#include "model/exchange/folder_c.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_menus.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

const char kColors[] = "Colors";
const char kGrid[] = "Grid";
const char kCopying[] = "Copying";
const char kSelect[] = "Select";

// View > Show Grid.
constexpr short kViewMenu = 132, kGridItem = 117;
constexpr short kTexturesFolder = 12;

// Whether two doubles differ; a value that is not a number always counts as changed.
bool Differs(double a, double b) {
    return a != b || std::isnan(a) || std::isnan(b);
}

void PutColour(IniFile& ini, const char* section, const char* key, RGB8 c) {
    ini.PutRGB(section, key, c.red, c.green, c.blue);
}

} // namespace

// ---- Colors ----

bool CheckExtensionSupported(const std::string& name) {
    static const char* const kExtensions[] = {"bmp", "gif",  "hdr",  "ico", "jpg",   "jpeg",
                                              "pbm", "pgm",  "png",  "ppm", "targa", "tga",
                                              "tif", "tiff", "wbmp", "xpm"};
    // The last dot counts, so "g.png.bak" has the extension "bak"; without a dot the whole name is
    // taken, so a bare "png" passes.
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    for (const char* known : kExtensions) {
        // Four letters are compared, or five for "targa", the one five-letter entry. Both sides
        // are cut to that length, so "jpegx" matches "jpeg", while "pngx" stays four letters long
        // and does not match "png".
        const size_t limit = std::strlen(known) == 5 ? 5 : 4;
        const std::string a = ext.substr(0, limit), b = std::string(known).substr(0, limit);
        // Equal lengths are needed before std::equal, which takes its count from the first range
        // alone: "pn" would otherwise match "png", and a longer text would run past the end of the
        // known one.
        if (a.size() != b.size()) continue;
        if (std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) ==
                       std::tolower(static_cast<unsigned char>(y));
            }))
            return true;
    }
    return false;
}

// Blends row i of n, counted from 0 at the top; i = n would give the bottom colour itself, so the
// last row stops short of it. Without rows the top colour is returned, which also avoids dividing
// by zero.
RGB8 PREFS_GradientRow(RGB8 top, RGB8 bottom, long i, long n) {
    if (n <= 0) return top;
    auto channel = [&](unsigned char t, unsigned char b) {
        // Each share is divided and cut on its own, so the sum can be one below the exact value:
        // for 255 to 255 with i = 1 and n = 4 it is 765 / 4 + 255 / 4 = 191 + 63 = 254.
        return static_cast<unsigned char>((n - i) * t / n + i * b / n);
    };
    return RGB8(channel(top.red, bottom.red), channel(top.green, bottom.green),
                channel(top.blue, bottom.blue));
}

// Returns a reference so that a caller can install a loader by assignment. The slot is empty until
// then, and ReadBackgroundImage has to test it, because calling an empty std::function throws.
std::function<std::shared_ptr<PictClass>(const std::string& path)>& PREFS_PictureLoaderSlot() {
    static std::function<std::shared_ptr<PictClass>(const std::string& path)> slot;
    return slot;
}

// Turns a picture's name into the full path of a listed file, or into an empty string if the name
// is empty, holds a slash or backslash, or matches no entry.
std::string PREFS_TexturePath(const std::string& name) {
    // Only a name the folder lists is loaded, never a path.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
        return std::string();
    const kvoFolder textures(kTexturesFolder, "", "", 1, 31);
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    std::string listed, full;
    // The first match with a full name wins, and the path comes from the list rather than from the
    // name asked for, so "bRICK.PNG" yields the path of "Brick.png".
    for (int i = 0; i < textures.Qty(); ++i)
        if (textures.GetName(i, listed) && same(listed, name) && textures.GetFullName(i, full))
            return full;
    return std::string();
}

// Returns 1 only when a picture was loaded, with m_bgImageStatus telling the outcomes apart. It
// does not look at m_enableBgImage, and a failure leaves m_bgImage as it was, so a caller that
// wants the old picture gone has to drop it first, as SaveSettings does.
short kvoColorPrefsGroup::ReadBackgroundImage() {
    m_bgImageStatus = kBgNone;
    if (m_bgImageName.empty()) return 0;
    const std::string path = PREFS_TexturePath(m_bgImageName);
    if (path.empty()) {
        m_bgImageStatus = kBgMissing;
        MSGLOG_AddWarningMsg(
            ("background picture not in the textures folder: " + m_bgImageName).c_str(), __FILE__,
            __LINE__);
        return 0;
    }
    auto& load = PREFS_PictureLoaderSlot();
    // An unsupported kind, an empty slot and a loader that returns null all end as a null picture,
    // reported below as unreadable.
    std::shared_ptr<PictClass> picture =
        CheckExtensionSupported(m_bgImageName) && load ? load(path) : nullptr;
    if (!picture) {
        m_bgImageStatus = kBgUnreadable;
        MSGLOG_AddWarningMsg(("background picture not readable: " + path).c_str(), __FILE__,
                             __LINE__);
        return 0;
    }
    m_bgImage = std::move(picture);
    m_bgImageStatus = kBgLoaded;
    return 1;
}

kvoColorPrefsGroup::kvoColorPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, SS_Text(kStr3497_Colors).c_str(), kPrefsVendorName) {
    kvoColorPrefsGroup::RestoreSettings();
}

short kvoColorPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        kvoPrefsSectionOverride section(*this, kColors);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    // Each value goes into the member and its stored copy at once, so straight after reading
    // nothing counts as changed. A default or a factory value is thus no reason for the next save
    // to write the key into the user file.
    m_foreground = m_storedForeground = ini.GetRGB(kColors, "Foreground", RGB8(0, 0, 0));
    m_background = m_storedBackground = ini.GetRGB(kColors, "Background", RGB8(255, 255, 255));
    m_background2 = m_storedBackground2 = ini.GetRGB(kColors, "Background2", RGB8(0, 64, 128));
    m_enableGradient = m_storedGradient = ini.GetBool(kColors, "Enable_Gradient", true) ? 1 : 0;
    // The picture is the user's own choice: the installation's file has no say in it.
    m_enableBgImage = m_storedBgImage = 0;
    m_bgImageName.clear();
    if (const IniFile* user = ini.User()) {
        m_enableBgImage = user->GetBool(kColors, "Enable Background Image", false) ? 1 : 0;
        char name[kMaxImageName + 1] = {};
        user->GetStr(kColors, "Background Image", "", name, sizeof name);
        m_bgImageName = name;
    }
    m_storedBgImage = m_enableBgImage;
    m_storedBgImageName = m_bgImageName;
    return 1;
}

// Compares the values with their stored copies, writes those that are due and then updates the
// copies, so a second call finds nothing changed. The base class saves first, under the same
// section.
short kvoColorPrefsGroup::SaveSettings() {
    kvoPrefsSectionOverride section(*this, kColors);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    // With no file to write to, the stored copies are left alone, so the changes still count as
    // unsaved at the next call.
    if (path.empty()) return 0;
    IniFile ini(path, true);
    if (Due(m_foreground != m_storedForeground)) {
        PutColour(ini, kColors, "Foreground", m_foreground);
        m_storedForeground = m_foreground;
    }
    if (Due(m_enableBgImage != m_storedBgImage || m_bgImageName != m_storedBgImageName)) {
        ini.PutBool(kColors, "Enable Background Image", m_enableBgImage != 0);
        ini.PutStr(kColors, "Background Image", m_bgImageName.c_str());
        // The stored copies are updated before the load, so a picture that cannot be read is not
        // tried again by the next save.
        m_storedBgImage = m_enableBgImage;
        m_storedBgImageName = m_bgImageName;
        // The old picture belongs to the old name or switch. It goes even when the picture is now
        // off, which leaves the status at none.
        DestroyBackgroundImage();
        m_bgImageStatus = kBgNone;
        if (m_enableBgImage) ReadBackgroundImage();
    }
    // The two backgrounds are written as a pair: a new Background2 also writes Background, even
    // when that is still the default.
    if (Due(m_background != m_storedBackground || m_background2 != m_storedBackground2)) {
        PutColour(ini, kColors, "Background", m_background);
        PutColour(ini, kColors, "Background2", m_background2);
        m_storedBackground = m_background;
        m_storedBackground2 = m_background2;
    }
    if (Due(m_enableGradient != m_storedGradient)) {
        ini.PutBool(kColors, "Enable_Gradient", m_enableGradient != 0);
        m_storedGradient = m_enableGradient;
    }
    m_forceWrite = false;
    return 1;
}

// ---- Grid ----

kvoGridPrefsGroup::kvoGridPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, SS_Text(kStr3503_Grid).c_str(), kPrefsVendorName) {}

// Not called by the constructor: the defaults depend on the units group, which must have been read
// before this runs. Without prefs or its units group the inch defaults apply.
short kvoGridPrefsGroup::RestoreSettings2() {
    corners[0] = corners[1] = Pt3D();
    Paths paths;
    {
        kvoPrefsSectionOverride section(*this, kGrid);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    const bool metric = prefs && prefs->m_units && prefs->m_units->IsMetric();
    // Lengths are held in inches, so the metric defaults are 10 mm and 1 mm, about 0.394 and
    // 0.039.
    const double spacing = metric ? 10.0 / 25.4 : 1.0, snap = metric ? 1.0 / 25.4 : 0.25;
    const double divisor = metric ? 10.0 : 4.0;
    const unsigned short size = metric ? 10 : 3;
    auto positive = [](double v, double replacement) {
        return std::isfinite(v) && v > 1e-6 ? v : replacement;
    };
    // The replacement is 1.0 in metric too, not the metric default. The corrected value is also
    // the stored one, so a GridDX=0 in the file does not count as a change when saving.
    GridDX = m_stored.gridDX = positive(ini.GetDFLOAT(kGrid, "GridDX", spacing), 1.0);
    GridDY = m_stored.gridDY = positive(ini.GetDFLOAT(kGrid, "GridDY", spacing), 1.0);
    // The grid spacing has to be settled first, as the snap is taken from it: in metric, GridDX=5
    // with SnapDX=0 gives 5 / 10 = 0.5.
    SnapDX = m_stored.snapDX = positive(ini.GetDFLOAT(kGrid, "SnapDX", snap), GridDX / divisor);
    SnapDY = m_stored.snapDY = positive(ini.GetDFLOAT(kGrid, "SnapDY", snap), GridDY / divisor);
    SizeX = m_stored.sizeX = ini.GetUINT16(kGrid, "SizeX", size);
    SizeY = m_stored.sizeY = ini.GetUINT16(kGrid, "SizeY", size);
    DisplayAsDots = m_stored.dots = ini.GetBool(kGrid, "DisplayAsDots", false);
    GridCount = m_stored.count = ini.GetUINT16(kGrid, "GridCount", 40);
    GridOnAtStart = m_stored.gridOn = ini.GetBool(kGrid, "GridOnAtStart", false) ? 1 : 0;
    // Goes through ShowGrid instead of setting the member, so that the menu's check mark follows.
    ShowGrid(GridOnAtStart);
    SnapOnAtStart = m_stored.snapOn = ini.GetBool(kGrid, "SnapOnAtStart", false) ? 1 : 0;
    GridColor = m_stored.colour = ini.GetRGB(kGrid, "GridColor", RGB8(0, 0, 0));
    return 1;
}

short kvoGridPrefsGroup::SaveSettings() {
    kvoPrefsSectionOverride section(*this, kGrid);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    auto tooSmall = [](double v) { return !(v > 1e-6) || !std::isfinite(v); };
    if (tooSmall(GridDX)) GridDX = 1.0;
    if (tooSmall(GridDY)) GridDY = 1.0;
    // Takes the spacing of the last read or save, as putDouble updates it further down: with 1.0
    // stored, a new GridDX of 2.0 and a SnapDX of 0, the snap becomes 0.25. The factor is a
    // quarter in metric too, unlike on reading.
    if (tooSmall(SnapDX)) SnapDX = 0.25 * m_stored.gridDX;
    if (tooSmall(SnapDY)) SnapDY = 0.25 * m_stored.gridDY;
    {
        IniFile ini(path, true);
        auto putDouble = [&](const char* key, double now, double& stored) {
            if (!Due(Differs(now, stored))) return;
            ini.PutDFLOAT(kGrid, key, now);
            stored = now;
        };
        auto putCount = [&](const char* key, unsigned short now, unsigned short& stored) {
            if (!Due(now != stored)) return;
            ini.PutUINT16(kGrid, key, now);
            stored = now;
        };
        auto putFlag = [&](const char* key, bool now, auto& stored) {
            if (!Due(now != (stored != 0))) return;
            ini.PutBool(kGrid, key, now);
            stored = now;
        };
        putDouble("GridDX", GridDX, m_stored.gridDX);
        putDouble("GridDY", GridDY, m_stored.gridDY);
        putDouble("SnapDX", SnapDX, m_stored.snapDX);
        putDouble("SnapDY", SnapDY, m_stored.snapDY);
        putCount("SizeX", SizeX, m_stored.sizeX);
        putCount("SizeY", SizeY, m_stored.sizeY);
        putFlag("DisplayAsDots", DisplayAsDots, m_stored.dots);
        putCount("GridCount", GridCount, m_stored.count);
        putFlag("GridOnAtStart", GridOnAtStart != 0, m_stored.gridOn);
        putFlag("SnapOnAtStart", SnapOnAtStart != 0, m_stored.snapOn);
        if (Due(GridColor != m_stored.colour)) {
            PutColour(ini, kGrid, "GridColor", GridColor);
            m_stored.colour = GridColor;
        }
    }
    // The dialog repaints the current view after OK and Apply.
    return 1;
}

// Returns the new state, whereas ShowGrid returns the previous one.
short kvoGridPrefsGroup::ToggleShowGrid() {
    ShowGrid(showGrid ? 0 : 1);
    return QryShowGrid();
}

short kvoGridPrefsGroup::ShowGrid(short on) {
    const short previous = QryShowGrid();
    showGrid = on != 0;
    if (menuBar) menuBar->CheckItem(kViewMenu, kGridItem, QryShowGrid());
    return previous;
}

// ---- Copying ----

kvoCopyingPrefsGroup::kvoCopyingPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, SS_Text(kStr5390_Copying).c_str(), kPrefsVendorName) {
    kvoCopyingPrefsGroup::RestoreSettings();
}

short kvoCopyingPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        kvoPrefsSectionOverride section(*this, kCopying);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    m_solidDragCopyMode = m_storedSolidMode = ini.GetUINT16(kCopying, "SolidDragCopyMode", 0);
    m_surfaceDragCopyMode = m_storedSurfaceMode = ini.GetUINT16(kCopying, "SurfaceDragCopyMode", 0);
    m_confirmMove = m_storedConfirmMove = ini.GetUINT16(kCopying, "ConfirmMove", 0) != 0 ? 1 : 0;
    // The file holds the percent as an unsigned 32-bit number, so -1 is written as 4294967295 and
    // the cast brings it back to -1.
    m_movePercent = m_storedMovePercent =
        static_cast<int32_t>(ini.GetUINT32(kCopying, "MovePercent", 0));
    m_minLength = m_storedMinLength = ini.GetDFLOAT(kCopying, "MinLength", 0.0);
    return 1;
}

short kvoCopyingPrefsGroup::SaveSettings() {
    kvoPrefsSectionOverride section(*this, kCopying);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    IniFile ini(path, true);
    if (Due(m_solidDragCopyMode != m_storedSolidMode)) {
        ini.PutUINT16(kCopying, "SolidDragCopyMode",
                      static_cast<unsigned short>(m_solidDragCopyMode));
        m_storedSolidMode = m_solidDragCopyMode;
    }
    if (Due(m_surfaceDragCopyMode != m_storedSurfaceMode)) {
        ini.PutUINT16(kCopying, "SurfaceDragCopyMode",
                      static_cast<unsigned short>(m_surfaceDragCopyMode));
        m_storedSurfaceMode = m_surfaceDragCopyMode;
    }
    if (Due(m_confirmMove != m_storedConfirmMove)) {
        ini.PutUINT16(kCopying, "ConfirmMove", m_confirmMove ? 1 : 0);
        m_storedConfirmMove = m_confirmMove;
    }
    if (Due(m_movePercent != m_storedMovePercent)) {
        ini.PutUINT32(kCopying, "MovePercent", static_cast<uint32_t>(m_movePercent));
        m_storedMovePercent = m_movePercent;
    }
    if (Due(Differs(m_minLength, m_storedMinLength))) {
        ini.PutDFLOAT(kCopying, "MinLength", m_minLength);
        m_storedMinLength = m_minLength;
    }
    return 1;
}

// ---- Select ----

kvoSelectPrefsGroup::kvoSelectPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, SS_Text(kStr3505_Select).c_str(), kPrefsVendorName) {
    kvoSelectPrefsGroup::RestoreSettings();
}

short kvoSelectPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        kvoPrefsSectionOverride section(*this, kSelect);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    // The fallback is the colour the group has now, so reading again with no usable key keeps it;
    // in the constructor that is the member's initial value.
    m_selectColor = m_storedColor = ini.GetRGB(kSelect, "SelectColor", m_selectColor);
    auto flag = [&](const char* key) {
        return static_cast<short>(ini.GetBool(kSelect, key, true));
    };
    m_nameTracking = m_storedNameTracking = flag("NameTracking");
    m_ambPopup = m_storedAmbPopup = flag("AmbPopup");
    m_entireExtents = m_storedEntireExtents = flag("EntireExtents");
    // Values from the file keep to what the page offers: a pick box of 1 to 100 pixels and a
    // highlight of 0 to 10 extra pixels.
    m_pickBoxSize = m_storedPickBoxSize =
        std::clamp<short>(ini.GetINT16(kSelect, "PickBoxSize", 8), 1, 100);
    // The clamped values are the stored ones too: SelectSize=99 gives 10 in both, so the
    // correction alone does not count as a change to be written.
    m_selectSize = m_storedSelectSize =
        std::clamp<short>(ini.GetINT16(kSelect, "SelectSize", 1), 0, 10);
    // The platform returns an alpha from 0 to 255, while the group holds a transparency in
    // percent: 153 gives (1 - 153 / 255) * 100 = 40.
    const double current = (1.0 - SYS_GetSelectTransparencyFactor() / 255.0) * 100.0;
    double transparency = ini.GetDFLOAT(kSelect, "SelectTransparency", current);
    // Has to come before the clamp, which would pass on a value that is not a number and turn
    // infinity into 100.
    if (!std::isfinite(transparency)) transparency = current;
    m_selectTransparency = m_storedTransparency = std::clamp(transparency, 0.0, 100.0);
    // Takes the percent, though its counterpart returns alpha. Reading the group thus sets the
    // platform's value, even when neither file has the key.
    SYS_SetSelectTransparencyFactor(m_selectTransparency);
    return 1;
}

short kvoSelectPrefsGroup::SaveSettings() {
    kvoPrefsSectionOverride section(*this, kSelect);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    IniFile ini(path, true);
    if (Due(m_selectColor != m_storedColor)) {
        PutColour(ini, kSelect, "SelectColor", m_selectColor);
        m_storedColor = m_selectColor;
    }
    auto putFlag = [&](const char* key, short now, short& stored) {
        if (!Due(now != stored)) return;
        ini.PutBool(kSelect, key, now != 0);
        stored = now;
    };
    putFlag("NameTracking", m_nameTracking, m_storedNameTracking);
    putFlag("AmbPopup", m_ambPopup, m_storedAmbPopup);
    putFlag("EntireExtents", m_entireExtents, m_storedEntireExtents);
    if (Due(m_pickBoxSize != m_storedPickBoxSize)) {
        ini.PutINT16(kSelect, "PickBoxSize", m_pickBoxSize);
        m_storedPickBoxSize = m_pickBoxSize;
    }
    if (Due(m_selectSize != m_storedSelectSize)) {
        ini.PutINT16(kSelect, "SelectSize", m_selectSize);
        m_storedSelectSize = m_selectSize;
    }
    if (Due(Differs(m_selectTransparency, m_storedTransparency))) {
        ini.PutDFLOAT(kSelect, "SelectTransparency", m_selectTransparency);
        m_storedTransparency = m_selectTransparency;
    }
    return 1;
}

// ---- DCM ----

kvoDCMPrefsGroup::kvoDCMPrefsGroup() : kvoPrefsGroup(1, kGroupId, "DCM", kPrefsVendorName) {
    // The fallbacks for a missing or unreadable key are the default colours, not those in force,
    // and they must be in place before RestoreSettings uses them.
    for (int state = 1; state <= 4; ++state)
        m_stored[state - 1] = DCM_DefaultColor(state);
    m_storedShow = DCM_ShowConstraints();
    kvoDCMPrefsGroup::RestoreSettings();
}

short kvoDCMPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        kvoPrefsSectionOverride section(*this, "DCM");
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    // A colour neither file holds keeps the one last read or written.
    for (int state : {kConstrUnderDefined, kConstrOverDefined, kConstrFullyDefined, kConstrFixed})
        m_stored[state - 1] = ini.GetRGB("DCM", kKeys[state - 1], m_stored[state - 1]);
    // Unlike the colours, a missing switch does not keep its last value but turns the display off.
    m_storedShow = ini.GetBool("DCM", "ShowConstrLayer", false) ? 1 : 0;
    // The stored copies are filled first and then handed to the constraint module, which holds the
    // live values.
    for (int state : {kConstrUnderDefined, kConstrOverDefined, kConstrFullyDefined, kConstrFixed})
        DCM_SetColor(state, m_stored[state - 1]);
    DCM_ShowConstraints(m_storedShow);
    return 1;
}

short kvoDCMPrefsGroup::SaveSettings() {
    kvoPrefsSectionOverride section(*this, "DCM");
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    IniFile ini(path, true);
    for (int state : {kConstrUnderDefined, kConstrOverDefined, kConstrFullyDefined, kConstrFixed}) {
        // Asks the module, since the group has no other way to learn of a colour changed through
        // DCM_SetColor.
        const RGB8 now = DCM_GetColor(state);
        if (!Due(now != m_stored[state - 1])) continue;
        m_stored[state - 1] = now;
        PutColour(ini, "DCM", kKeys[state - 1], now);
    }
    const short shown = DCM_ShowConstraints();
    if (Due(shown != m_storedShow)) {
        m_storedShow = shown;
        ini.PutBool("DCM", "ShowConstrLayer", shown != 0);
    }
    return 1;
}
