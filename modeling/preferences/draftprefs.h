#pragma once
// LEAST FORM of the drafting-assistant preference group, until the preferences subsystem is
// built: it makes the snap engine and reads its hit radius, percent point and angle lists from
// section "Drafting Assistant" of the user and factory preference files; no page, no saving.

#include "modeling/ui/snap/smartcursor.h"

class IniFile;

class kvoDraftAsstPrefsGroup {
public:
    // Makes the snap engine (SmartCursor) and reads the settings from the files given (either
    // may be null: the built-in defaults then stand).
    explicit kvoDraftAsstPrefsGroup(IniFile const* user = nullptr,
                                    IniFile const* factory = nullptr);
    void RestoreSettings(IniFile const* user, IniFile const* factory);
    // Reads one angle list from stem00 upwards: it ends at a missing key, an empty value or 999,
    // and after ten angles; without key 00 the defaults stand.
    void _ReadAngles(IniFile const* file, double* angles, short& count, const char* stem,
                     const double* defaults, short defaultCount);

    // The stored values, as last read.
    unsigned char m_hitRadius = 12;
    double m_percentPoint = 0;
    AlignData m_align;
};

// The hit radius of a setting: kept in one byte, so held to 1..255 (0 would switch snapping
// off, 256 would wrap to 0).
unsigned char DRAFTPREFS_HitRadius(long setting);
