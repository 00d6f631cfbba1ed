#pragma once
// The preference values that the platform reads: the drawing background, the current
// document and the user's name. The preferences stand above this layer, so they install the readers
// when they are made (UserPrefs); until then, and while the readers find no preferences, the
// platform draws on white and has no document.

#include "platform/system/sys_rgb.h"

#include <string>

class FileNameSpec;

struct SysPrefsReaders {
    // Whether preferences exist.
    bool (*exist)() = nullptr;
    // The two background colours and whether the gradient between them is on; false, writing
    // nothing, without colour preferences.
    bool (*background)(RGB8* back, RGB8* back2, bool* gradient) = nullptr;
    // The background picture shown behind every view while it is on and loaded: w x h RGBA
    // pixels, rows from the bottom; null without one.
    const unsigned char* (*backgroundPicture)(int* w, int* h) = nullptr;
    // The current document's file record; null without filing preferences.
    const FileNameSpec* (*currentFile)() = nullptr;
    // The user's name and organisation as the preferences hold them; false without preferences.
    bool (*user)(std::string* name, std::string* organisation) = nullptr;
};

inline SysPrefsReaders& SYS_PrefsReadersSlot() {
    static SysPrefsReaders readers;
    return readers;
}
inline void SYS_SetPrefsReaders(const SysPrefsReaders& readers) {
    SYS_PrefsReadersSlot() = readers;
}

inline bool SYS_PrefsExist() {
    const SysPrefsReaders& r = SYS_PrefsReadersSlot();
    return r.exist && r.exist();
}
// Any of the outputs may be null.
inline bool SYS_PrefsBackground(RGB8* back, RGB8* back2, bool* gradient) {
    const SysPrefsReaders& r = SYS_PrefsReadersSlot();
    return r.background && r.background(back, back2, gradient);
}
inline const unsigned char* SYS_PrefsBackgroundPicture(int* w, int* h) {
    const SysPrefsReaders& r = SYS_PrefsReadersSlot();
    return r.backgroundPicture ? r.backgroundPicture(w, h) : nullptr;
}
inline bool SYS_PrefsUser(std::string* name, std::string* organisation) {
    const SysPrefsReaders& r = SYS_PrefsReadersSlot();
    return r.user && r.user(name, organisation);
}
inline const FileNameSpec* SYS_PrefsCurrentFile() {
    const SysPrefsReaders& r = SYS_PrefsReadersSlot();
    return r.currentFile ? r.currentFile() : nullptr;
}
