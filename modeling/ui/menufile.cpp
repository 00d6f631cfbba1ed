/*
 * Carries out the File menu's commands: menu_File takes an item number and either calls the file
 * manager directly or goes through the helpers above it. Saves first ask about unresolved links,
 * and a new drawing may be filled from a start-up file. Close requests are only recorded in
 * globals and NewOption, not acted on here. Recent files are matched to open windows by file
 * identity, so an open drawing is brought up instead of being read twice.
 */
#include "modeling/ui/menufile.h"

#include "modeling/ui/kb.h"

#include "modeling/base/filemgr/fileopen.h"
#include "modeling/base/filemgr/filesave.h"
#include "modeling/base/filemgr/initable.h"
#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/display/docwindow.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/mbar.h"

#include <string>
#include <sys/stat.h>

namespace {

constexpr short kStartupIni = 18;

std::string Text(unsigned id) {
    return SS_Text(id);
}

// Two paths name the same file when they resolve to the same file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Device and inode match even when the paths are spelled differently or one is a link. If
    // either file can't be examined, only identical text counts as the same.
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return a == b;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string FullPath(const FileNameSpec& file) {
    char full[2 * kFileNameSpecText];
    return file.FullName(full, sizeof full) ? std::string(full) : std::string();
}

void OpenRecent(std::size_t n) {
    if (!prefs || !prefs->m_filing || n >= prefs->m_filing->m_recentFiles.size()) return;
    // A copy, not a reference, because reading a file reorders the recent list.
    const std::string path = prefs->m_filing->m_recentFiles[n];
    FileNameSpec file(path.c_str());
    if (file.Exists()) {
        for (short s = 0; s < WINDOW_Count(); ++s) {
            auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
            // Untitled windows are skipped, as their name does not stand for a file on disk.
            if (!w || w->file.untitled || !SameFile(FullPath(w->file), path)) continue;
            w->UpdateGlobalPtrs(1);
            WINDOW_DrawAllWindows(1);
            return;
        }
        file.untitled = 0;
        FILE_ReadExplicit(file, 1, 103);
        return;
    }
    const std::string text = Text(866) + "\n\n" + Text(867);
    if (SYS_AlertDialog(2, text.c_str(), Text(812).c_str()))
        prefs->m_filing->m_recentFiles.erase(prefs->m_filing->m_recentFiles.begin() +
                                             static_cast<long>(n));
}

} // namespace

// Returns 1 when saving may go on: no link needs updating, or the user accepted the warning.
short CheckFileIsResolved() {
    if (!LINK_UpdateNeeded(nullptr)) return 1;
    return SYS_AlertDialog(2, Text(3240).c_str(), Text(3241).c_str()) ? 1 : 0;
}

void LoadStartupFile() {
    const std::string path = FILE_BuildIniFile(-1, kStartupIni);
    kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
    if (path.empty() || !window) return;
    FileNameSpec file(path.c_str());
    if (!file.Exists()) return;
    // Kept across the read and put back afterwards, so the new drawing doesn't take the start-up
    // file's name and a later save doesn't go there.
    const FileNameSpec name = window->file;
    file.untitled = 0;
    FILE_ReadExplicit(file, 1, 103);
    // Fetched again, since the read may change the current window.
    window = WINDOW_CurDrawWindow();
    if (!window) return;
    window->file = name;
    if (prefs && prefs->m_filing) {
        prefs->m_filing->SetCurrentFile(name);
        // Reading put the start-up drawing at the top of the recent files; only that entry goes.
        std::vector<std::string>& recent = prefs->m_filing->m_recentFiles;
        if (!recent.empty() && SameFile(recent.front(), path)) recent.erase(recent.begin());
    }
    WINDOW_SetFileChanged(0);
    WINDOW_DrawName(window->id);
}

void menu_File(short item) {
    switch (item) {
    case 1:
        if (WINDOW_AddDrawing(0)) {
            LoadStartupFile();
            // Needed here too, because LoadStartupFile returns early, without clearing the mark,
            // when there is no start-up file.
            WINDOW_SetFileChanged(0);
            if (globals) {
                globals->m_menuId = 100;
                globals->m_menuItem = 0;
            }
        }
        break;
    case 2:
        FILE_Read(101);
        break;
    case 4:
        if (globals) globals->m_closeRequest = 1;
        NewOption = 1;
        break;
    case 5:
        if (CheckFileIsResolved()) FILE_Write(1, FILE_SAVE);
        break;
    case 6:
        if (CheckFileIsResolved()) FILE_Write(1, FILE_SAVE_AS);
        break;
    case 7:
        if (prefs && prefs->m_filing) FILE_Revert(prefs->m_filing->m_curFile);
        break;
    case 9:
        FILE_Import();
        break;
    case 10:
        FILE_Export();
        break;
    case 15:
        KB_Manager();
        break;
    case 22:
        if (globals) globals->m_closeRequest = 2;
        NewOption = 1;
        break;
    case 101:
        FILE_Convert();
        break;
    default:
        // Recent files start at item 24, so item 26 opens index 2; OpenRecent ignores an index
        // past the list's end.
        if (item >= 24) OpenRecent(static_cast<std::size_t>(item - 24));
        break;
    }
}
