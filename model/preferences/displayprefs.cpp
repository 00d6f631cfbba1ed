/*
 * Loads and saves per-kind display defaults and answers drawing code that asks for them by entity
 * type. Restoring fills the live values and a second, stored set alike; saving compares the two
 * and brings the stored set up to date, so an unchanged value is not reported as changed. Lookups
 * turn the type number into a record index and fall back to fixed values where no record applies.
 * The edge colour also draws on the colour group of the global preferences, which may not exist
 * yet.
 */
#include "model/preferences/displayprefs.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_draw3d.h"

#include <cmath>
#include <string>

namespace {

const char kDisplay[] = "Display";

// Kind must be 0 to 2, as it indexes the prefix table unchecked; kind 1 with "IsoU" gives
// "Surface_IsoU".
std::string Key(int kind, const char* field) {
    return std::string(kvoDisplayPrefsGroup::kPrefixes[kind]) + "_" + field;
}

} // namespace

kvoDisplayPrefsGroup::kvoDisplayPrefsGroup(bool read)
    : kvoPrefsGroup(1, kGroupId, SS_Text(kStr3499_Display).c_str(), kPrefsVendorName) {
    // With read false no file is opened and the select transparency factor is not set; the member
    // initialisers stand.
    if (read) kvoDisplayPrefsGroup::RestoreSettings();
}

short kvoDisplayPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        // The override is needed only while the paths are looked up, as the reads below name their
        // section themselves.
        kvoPrefsSectionOverride section(*this, kDisplay);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    m_transparency = m_storedTransparency = ini.GetDFLOAT(kDisplay, "SPTransparency", 75.0);
    SYS_SetSelectTransparencyFactor(m_transparency);
    for (int k = 0; k < 3; ++k) {
        PREFDISPLAY_DATAtag& r = m_stored[k];
        // Only the low byte is kept, so 259 in the file reads as 3; the range is not checked here.
        r.resolution = static_cast<unsigned char>(
            ini.GetINT16(kDisplay, Key(k, "Resolution").c_str(), 2) & 0xFF);
        r.isoU = ini.GetINT16(kDisplay, Key(k, "IsoU").c_str(), 0);
        r.isoV = ini.GetINT16(kDisplay, Key(k, "IsoV").c_str(), 0);
        r.silhouette = static_cast<unsigned char>(
            ini.GetINT16(kDisplay, Key(k, "Silhouette").c_str(), 2) & 0xFF);
        r.edgeColor = ini.GetRGB(kDisplay, Key(k, "EdgeColor").c_str(), RGB8(255, 255, 255));
        r.edgeMode = static_cast<unsigned char>(
            ini.GetINT16(kDisplay, Key(k, "EdgeMode").c_str(), 3) & 0xFF);
        r.transparent = ini.GetBool(kDisplay, Key(k, "TransparentByDefault").c_str(), false);
        m_records[k] = r;
    }
    return 1;
}

short kvoDisplayPrefsGroup::SaveSettings() {
    // Stays alive to the end of the method, so that the base class save and the file query both
    // run under this section.
    kvoPrefsSectionOverride section(*this, kDisplay);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    // Leaving before the stored values are touched keeps the changes pending for a later save.
    if (path.empty()) return 0;
    IniFile ini(path, true);
    // NaN is unequal even to itself, so it counts as changed at each save.
    if (Due(m_transparency != m_storedTransparency || std::isnan(m_transparency))) {
        ini.PutDFLOAT(kDisplay, "SPTransparency", m_transparency);
        m_storedTransparency = m_transparency;
    }
    for (int k = 0; k < 3; ++k) {
        const PREFDISPLAY_DATAtag& now = m_records[k];
        PREFDISPLAY_DATAtag& stored = m_stored[k];
        auto put16 = [&](const char* field, short value, bool changed) {
            if (Due(changed)) ini.PutINT16(kDisplay, Key(k, field).c_str(), value);
        };
        put16("Resolution", now.resolution, now.resolution != stored.resolution);
        put16("IsoU", now.isoU, now.isoU != stored.isoU);
        put16("IsoV", now.isoV, now.isoV != stored.isoV);
        put16("Silhouette", now.silhouette, now.silhouette != stored.silhouette);
        put16("EdgeMode", now.edgeMode, now.edgeMode != stored.edgeMode);
        if (Due(now.edgeColor != stored.edgeColor))
            ini.PutRGB(kDisplay, Key(k, "EdgeColor").c_str(), now.edgeColor.red,
                       now.edgeColor.green, now.edgeColor.blue);
        if (Due(now.transparent != stored.transparent))
            ini.PutBool(kDisplay, Key(k, "TransparentByDefault").c_str(), now.transparent != 0);
        // Must come after the comparisons above; copied earlier, the record would make each of
        // them find no change.
        stored = now;
    }
    return 1;
}

// Meshes (3) get -1 here, although GetEdgeColor gives them the surface record.
int kvoDisplayPrefsGroup::KindOfType(int type) {
    switch (type) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 12:
    case 16:
    case 17:
        return kCurves;
    case 15:
        return kSurfaces;
    case 4:
        return kSolids;
    default:
        return -1;
    }
}

// The subtype is ignored, and a type without a record gets 2, the built-in default of the field.
unsigned char kvoDisplayPrefsGroup::GetETypeResolution(unsigned char type, unsigned char) const {
    const int k = KindOfType(type);
    return k < 0 ? 2 : m_records[k].resolution;
}

short kvoDisplayPrefsGroup::GetETypeIsoU(unsigned char type, unsigned char) const {
    const int k = KindOfType(type);
    return k < 0 ? 0 : m_records[k].isoU;
}

short kvoDisplayPrefsGroup::GetETypeIsoV(unsigned char type, unsigned char) const {
    const int k = KindOfType(type);
    return k < 0 ? 0 : m_records[k].isoV;
}

unsigned char kvoDisplayPrefsGroup::GetETypeSilhouette(unsigned char type, unsigned char) const {
    const int k = KindOfType(type);
    return k < 0 ? 2 : m_records[k].silhouette;
}

unsigned char kvoDisplayPrefsGroup::GetTransparentByDefault(int type) const {
    // Bypasses KindOfType, so there is no -1 to guard against: type 1 reads the surface record.
    return m_records[type == 4 ? kSolids : kSurfaces].transparent;
}

bool kvoDisplayPrefsGroup::GetEdgeColor(int type, RGB8 own, unsigned renderMode,
                                        RGB8& colour) const {
    // 16 is the status repaint's stand-in for 1 and 12.
    if (renderMode == 1 || renderMode == 7 || renderMode == 8 || renderMode == 12 ||
        renderMode == 16) {
        // Decided before the type is looked at, so even a curve gets true in these modes.
        colour = own;
        return true;
    }
    const int k = type == 4 ? kSolids : (type == 15 || type == 3) ? kSurfaces : -1;
    if (k < 0) return false;
    const PREFDISPLAY_DATAtag& r = m_records[k];
    // Without a colour group the foreground falls back to black and the background to white.
    const kvoColorPrefsGroup* colours = prefs ? prefs->m_color : nullptr;
    switch (r.edgeMode) {
    case 0:
        colour = colours ? colours->GetForeground() : RGB8(0, 0, 0);
        break;
    case 1:
        colour = colours ? colours->GetBackground() : RGB8(255, 255, 255);
        break;
    case 2:
        colour = own;
        break;
    case 3:
        colour = r.edgeColor;
        break;
    default:
        break;
    }
    return true;
}

kvoDisplayPrefsGroup& PREFS_DisplayPrefs() {
    if (prefs && prefs->m_display) return *prefs->m_display;
    // Made at the first call that needs it and shared afterwards, so a change made through the
    // reference lasts. Calls made while the UserPrefs constructor runs also land here, because
    // prefs is assigned only after it returns.
    static kvoDisplayPrefsGroup defaults(false);
    return defaults;
}
