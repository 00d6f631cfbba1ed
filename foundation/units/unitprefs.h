#pragma once
// The preferences the units and the number texts follow: the unit of lengths, the decimal places
// and the decimal comma. They live in the preferences, which stand above the units and install
// these readers whenever preferences are made (so that tests' preferences are seen too). A
// reader answers false while there are no preferences; the built-in defaults hold then.

struct UnitPrefsReaders {
    bool (*unitType)(short* unit) = nullptr;
    bool (*decimalDigits)(short* places) = nullptr;
    bool (*commaAsDecimal)(short* comma) = nullptr;
};

inline UnitPrefsReaders& UNIT_PrefsReaders() {
    static UnitPrefsReaders readers;
    return readers;
}

// The unit id of lengths shown and typed; fallback without preferences.
inline short UNIT_PrefUnitType(short fallback) {
    short value = fallback;
    auto* read = UNIT_PrefsReaders().unitType;
    return read && read(&value) ? value : fallback;
}

// The decimal places of shown numbers; fallback without preferences.
inline short UNIT_PrefDecimalDigits(short fallback) {
    short value = fallback;
    auto* read = UNIT_PrefsReaders().decimalDigits;
    return read && read(&value) ? value : fallback;
}

// Whether numbers show a comma for the decimal point; false without preferences.
inline bool UNIT_PrefCommaAsDecimal() {
    short value = 0;
    auto* read = UNIT_PrefsReaders().commaAsDecimal;
    return read && read(&value) && value != 0;
}
