// The drafting-assistant preference group: the snap engine's settings.

#include "interaction/preferences/draftprefs.h"
#include "model/preferences/prefs.h"

#include "foundation/geometry/mathu.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr const char* kSection = "Drafting Assistant";
}

// Stores only a function that makes the group; neither the group nor the snap engine exists until
// the slot's function is called.
void PREFS_InstallDraftAsst() {
    PREFS_DraftAsstMakerSlot() = [] {
        return static_cast<kvoPrefsGroup*>(new kvoDraftAsstPrefsGroup);
    };
}

unsigned char DRAFTPREFS_HitRadius(long setting) {
    // The clamp works on the long before it is narrowed, so 300 gives 255 and -5 gives 1 rather
    // than whatever their low byte holds.
    return static_cast<unsigned char>(std::clamp<long>(setting, 1, 255));
}

kvoDraftAsstPrefsGroup::kvoDraftAsstPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, SS_Text(kStr3500_DraftingAssistant).c_str(), kPrefsVendorName) {
    // Any earlier snap engine is destroyed and replaced, so a pointer to it kept elsewhere is dead
    // from here on. The new one must exist before the settings are restored, because they are
    // written straight into it.
    delete SmartCursor;
    SmartCursor = new SCData;
    kvoDraftAsstPrefsGroup::RestoreSettings();
}

kvoDraftAsstPrefsGroup::kvoDraftAsstPrefsGroup(IniFile const* user, IniFile const* factory)
    : kvoPrefsGroup(1, kGroupId, "Drafting Assistant", kPrefsVendorName) {
    delete SmartCursor;
    SmartCursor = new SCData;
    RestoreSettings(user, factory);
}

short kvoDraftAsstPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        // The group was constructed with a title from the string table; the override makes the
        // path query run under the fixed section name instead. It ends with the block, and the
        // paths are kept in a copy that outlives it.
        kvoPrefsSectionOverride section(*this, kSection);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    RestoreSettings(ini.User(), ini.Factory());
    return 1;
}

// Compares the live values in the snap engine with the stored members and writes those that
// differ, or all when Due says so. Returns 0 when there is no file path or no snap engine; the
// base class has then saved its part already.
short kvoDraftAsstPrefsGroup::SaveSettings() {
    kvoPrefsSectionOverride section(*this, kSection);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty() || !SmartCursor) return 0;
    SCData& sc = *SmartCursor;
    IniFile ini(path, true);
    if (Due(sc.pickRadius != m_hitRadius)) {
        m_hitRadius = sc.pickRadius;
        ini.PutUINT16(kSection, "HitRadius", m_hitRadius);
    }
    if (Due(MATHU_ValChanged(sc.percentStep, m_percentPoint) != 0)) {
        m_percentPoint = sc.percentStep;
        // The file holds percent and memory holds a fraction: 0.05 is written as 5, and
        // RestoreSettings divides by 100 again.
        ini.PutDFLOAT(kSection, "PercentPoint", m_percentPoint * 100.0);
    }
    // Both lists are saved in separate statements, so a change in the first does not keep the
    // second from being written. The stored copy is replaced only afterwards, since both calls
    // compare against it.
    const short align = _SaveAngles(ini, sc.align.alignAngles, sc.align.alignAngleCount,
                                    "AlignAngle", m_align.alignAngles, m_align.alignAngleCount);
    const short creation =
        _SaveAngles(ini, sc.align.creationAngles, sc.align.creationAngleCount, "CreationAngle",
                    m_align.creationAngles, m_align.creationAngleCount);
    if (align || creation) m_align = sc.align;
    return 1;
}

short kvoDraftAsstPrefsGroup::_SaveAngles(IniFile& file, const double* angles, short count,
                                          const char* stem, const double* stored,
                                          short storedCount) {
    // A different count settles the question at once, so the stored angles are compared only when
    // both lists have the same length.
    bool changed = count != storedCount;
    for (short i = 0; !changed && i < count; ++i)
        changed = MATHU_AngleChanged(angles[i], stored[i]) != 0;
    if (!Due(changed)) return 0;
    char key[64];
    for (short i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "%s%02d", stem, i);
        file.PutDFLOAT(kSection, key, angles[i]);
    }
    // Going from four angles to two blanks the keys ending in 02 and 03. Reading stops at an empty
    // value, so the old angles do not come back.
    for (short i = count; i < storedCount; ++i) {
        std::snprintf(key, sizeof key, "%s%02d", stem, i);
        file.PutStr(kSection, key, "");
    }
    return 1;
}

// The factory value replaces the built-in one and then serves as the default for the user's value,
// so the user's file wins. The angle lists are read from the user's file alone. SmartCursor must
// not be null here.
void kvoDraftAsstPrefsGroup::RestoreSettings(IniFile const* user, IniFile const* factory) {
    SCData& sc = *SmartCursor;
    long radius = 12;
    if (factory) radius = factory->GetUINT16(kSection, "HitRadius", 12);
    if (user) radius = user->GetUINT16(kSection, "HitRadius", static_cast<unsigned short>(radius));
    // The engine and the stored member get the same clamped value, so a following save sees no
    // change in it.
    sc.pickRadius = m_hitRadius = DRAFTPREFS_HitRadius(radius);
    double percent = 0;
    if (factory) percent = factory->GetDFLOAT(kSection, "PercentPoint", 0);
    if (user) percent = user->GetDFLOAT(kSection, "PercentPoint", percent);
    sc.percentStep = m_percentPoint = percent / 100.0;
    const double align[2] = {0, 90}, creation[2] = {45, -45};
    _ReadAngles(user, sc.align.alignAngles, sc.align.alignAngleCount, "AlignAngle", align, 2);
    _ReadAngles(user, sc.align.creationAngles, sc.align.creationAngleCount, "CreationAngle",
                creation, 2);
    m_align = sc.align;
}

void kvoDraftAsstPrefsGroup::_ReadAngles(IniFile const* file, double* angles, short& count,
                                         const char* stem, const double* defaults,
                                         short defaultCount) {
    auto read = [&](int index, double* value) {
        if (!file) return false;
        char key[64];
        std::snprintf(key, sizeof key, "%s%02d", stem, index);
        char text[64] = {};
        file->GetStr(kSection, key, "", text, sizeof text);
        // An empty value is how _SaveAngles marks a removed angle, so the text is looked at before
        // the number is.
        if (!text[0]) return false;
        *value = file->GetDFLOAT(kSection, key, 999);
        return *value != 999;
    };
    double first = 0;
    // The first angle goes into a local, so the caller's array is filled either from the file or
    // from the defaults, never from a mixture.
    if (!read(0, &first)) {
        std::copy(defaults, defaults + defaultCount, angles);
        count = defaultCount;
        return;
    }
    angles[0] = first;
    count = 1;
    // count is both the next key's number and the length so far. With keys 00, 01 and 03 present
    // the list has two angles, since the search ends at 02. The limit is tested first, so an
    // eleventh key is not read.
    for (double v = 0; count < 10 && read(count, &v); ++count)
        angles[count] = v;
}
