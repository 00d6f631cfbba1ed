#include "modeling/preferences/prefs.h"

#include "modeling/macfiles/sys_prefsreaders.h"

#include <algorithm>

UserPrefs* prefs = nullptr;

void kvoFilePrefsGroup::DecrCommandCount(short reset) {
    if (reset) {
        m_commandCount = 0;
    } else if (m_commandCount > 0) {
        --m_commandCount;
    }
}

void kvoFilePrefsGroup::SetCurrentFile(FileNameSpec const& file) {
    m_curFile = file;
    m_untitled = file.untitled;
}

void kvoFilePrefsGroup::FileListPushEntry(FileNameSpec const& file) {
    char full[2 * kFileNameSpecText];
    if (file.name[0] == '\0' || !file.FullName(full, sizeof full)) return;
    const std::string path = full;
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
}

UserPrefs::UserPrefs()
    : m_color(new kvoColorPrefsGroup), m_filing(new kvoFilePrefsGroup),
      m_general(new kvoGeneralPrefsGroup), m_local(new kvoLocalPrefsGroup),
      m_copying(new kvoCopyingPrefsGroup), m_select(new kvoSelectPrefsGroup),
      m_units(new kvoUnitPrefsGroup), m_grid(new kvoGridPrefsGroup) {
    // The platform reads the background and the current document through the global, so
    // preferences made by tests as well as by PREFS_Init are seen.
    SysPrefsReaders readers;
    readers.exist = [] { return prefs != nullptr; };
    readers.background = [](RGB8* back, RGB8* back2, bool* gradient) {
        if (!prefs || !prefs->m_color) return false;
        if (back) *back = prefs->m_color->m_background;
        if (back2) *back2 = prefs->m_color->m_background2;
        if (gradient) *gradient = prefs->m_color->IsGradientEnabled() != 0;
        return true;
    };
    readers.currentFile = []() -> const FileNameSpec* {
        return prefs && prefs->m_filing ? &prefs->m_filing->m_curFile : nullptr;
    };
    SYS_SetPrefsReaders(readers);
}

UserPrefs::~UserPrefs() {
    delete m_grid;
    delete m_units;
    delete m_select;
    delete m_copying;
    delete m_local;
    delete m_general;
    delete m_filing;
    delete m_color;
}

short PREFS_Init() {
    if (!prefs) prefs = new UserPrefs;
    return 1;
}

void PREFS_CleanUp() {
    delete prefs;
    prefs = nullptr;
}
