#pragma once
// Section "Drafting Assistant": the snap engine's hit radius, percent point and angle lists. The
// group makes the snap engine (SmartCursor) and keeps the current values there; it holds what
// the file holds.

#include "interaction/ui/snap/smartcursor.h"
#include "model/preferences/prefsgroup.h"

class IniFile;

class kvoDraftAsstPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 12;
    static constexpr short kMaxAngles = 10;
    // Makes the snap engine and reads the group's files.
    kvoDraftAsstPrefsGroup();
    // Makes the snap engine and reads the settings from the files given (either may be null:
    // the built-in defaults then stand).
    kvoDraftAsstPrefsGroup(IniFile const* user, IniFile const* factory);

    short RestoreSettings() override;
    short SaveSettings() override;
    void RestoreSettings(IniFile const* user, IniFile const* factory);
    // Reads one angle list from stem00 upwards: it ends at a missing key, an empty value or 999,
    // and after ten angles; without key 00 the defaults stand.
    void _ReadAngles(IniFile const* file, double* angles, short& count, const char* stem,
                     const double* defaults, short defaultCount);
    // Writes one angle list when it changed (or everything is written), with empty values under
    // the keys the stored list had beyond it; whether it was written.
    short _SaveAngles(IniFile& file, const double* angles, short count, const char* stem,
                      const double* stored, short storedCount);

    // The stored values, as last read or written.
    unsigned char m_hitRadius = 12;
    double m_percentPoint = 0;
    AlignData m_align;
};

// The hit radius of a setting: kept in one byte, so held to 1..255 (0 would switch snapping
// off, 256 would wrap to 0).
unsigned char DRAFTPREFS_HitRadius(long setting);

// Has the preferences make this group in its place (PREFS_DraftAsstMakerSlot).
void PREFS_InstallDraftAsst();
