/*
 * Keeps a list of drawing backups in an ini file and, at the next start, asks the user about those
 * still listed. Each backup written overwrites the section of its process and window, so a section
 * describes the latest copy; closing or saving the drawing purges it unless notes are being kept.
 * The start-up pass reads all sections into memory, skips those of other processes that still run,
 * then asks from the newest to the oldest, purging each note as it is dealt with. The file on disk
 * is the only state shared between sessions; within one, a single flag decides whether forgetting
 * has any effect.
 */
#include "interaction/filemgr/unclosed.h"

#include "display/views/docwindow.h"
#include "foundation/applog/msglog.h"
#include "foundation/filemgr/basefolders.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/appversion.h"
#include "interaction/filemgr/fileopen.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/native_reader.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_requests.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <list>
#include <signal.h>
#include <unistd.h>
#include <vector>

namespace {

// Read when a note would be forgotten; new notes are still written while it is set.
bool g_keepNotes = false;

// The notes file, beside the user's settings (the backup folder holds only backups); only a note
// written makes the folder.
std::string NotesPath(bool create) {
    // Without a user directory the result is empty, and each caller must test for that before it
    // opens anything. The file name is appended without a separator, so the folder path has to end
    // in one.
    const std::string user = _GetUserDirectory();
    if (user.empty()) return std::string();
    const std::string folder = _QueryFolderPath(2, user);
    if (create) CheckPathExist(folder);
    return folder + kUnclosedNotes;
}

// One process's window: sections are "<process id>.<window id>".
std::string Section(pid_t pid, short windowId) {
    // Process 4312 and window 3 give "4312.3". Window ids repeat from one session to the next, so
    // the process id keeps their notes apart.
    return std::to_string(pid) + "." + std::to_string(windowId);
}

// Whether another process of that id runs now (an earlier session of ours that still runs).
bool OtherProcessRuns(long pid) {
    // A section with this process's own id counts as left behind: at start-up it comes from an
    // earlier process that had the same id.
    if (pid <= 0 || pid == getpid()) return false;
    // Signal 0 delivers nothing and only tests that the process exists. EPERM means that it exists
    // but belongs to another user, so it still counts as running.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

struct Note {
    std::string section, shown, copy;
    long long savedAt = 0;
};

} // namespace

void FILE_NoteBackup(short windowId, const std::string& shown, const std::string& copy) {
    const std::string path = NotesPath(true);
    if (path.empty()) return;
    IniFile ini(path, true);
    const std::string section = Section(getpid(), windowId);
    ini.PutStr(section.c_str(), "Drawing", shown.c_str());
    ini.PutStr(section.c_str(), "Copy", copy.c_str());
    ini.PutStr(section.c_str(), "Saved",
               std::to_string(static_cast<long long>(std::time(nullptr))).c_str());
}

// Does nothing when there is no notes file, so closing a drawing that never had a backup leaves
// the settings folder untouched.
void FILE_ForgetBackup(short windowId) {
    if (g_keepNotes) return;
    const std::string path = NotesPath(false);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    IniFile ini(path, true);
    const std::string section = Section(getpid(), windowId);
    if (ini.LookupSection(section.c_str())) ini.PurgeSection(section.c_str());
}

void FILE_KeepBackupNotes(bool keep) {
    g_keepNotes = keep;
}

bool FILE_KeepingBackupNotes() {
    return g_keepNotes;
}

// When the time cannot be converted, the text after "saved at" stays empty and the question is
// still asked.
std::string FILE_UnclosedQuestion(const std::string& shown, long long savedAt) {
    const std::time_t t = static_cast<std::time_t>(savedAt);
    std::tm local{};
    char at[16] = "";
    if (localtime_r(&t, &local)) std::strftime(at, sizeof at, "%H:%M", &local);
    return std::string(kvoAppTitle) + " did not close normally. Open the copy of \"" + shown +
           "\" saved at " + at + "?";
}

int FILE_OfferUnclosedBackups() {
    const std::string path = NotesPath(false);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return 0;
    std::vector<Note> notes;
    {
        // The block closes this reader before the forget step opens the same file again; the notes
        // are copied out first, so nothing depends on it later.
        IniFile ini(path, true);
        std::list<std::string> sections;
        ini.GetSections(sections);
        for (const std::string& section : sections) {
            // atol stops at the dot, so "4312.3" yields process 4312. Text that is no number
            // yields 0, which counts as not running.
            if (OtherProcessRuns(std::atol(section.c_str()))) continue;
            char value[1024];
            Note n;
            n.section = section;
            ini.GetStr(section.c_str(), "Drawing", "", value, sizeof value);
            n.shown = value;
            ini.GetStr(section.c_str(), "Copy", "", value, sizeof value);
            n.copy = value;
            ini.GetStr(section.c_str(), "Saved", "0", value, sizeof value);
            n.savedAt = std::atoll(value);
            notes.push_back(n);
        }
    }
    // Asked once, whatever the answer.
    auto forget = [&path](const Note& n) {
        IniFile ini(path, true);
        ini.PurgeSection(n.section.c_str());
    };
    // A note without a "Saved" value has time 0 and so comes last.
    std::sort(notes.begin(), notes.end(),
              [](const Note& a, const Note& b) { return a.savedAt > b.savedAt; });
    int opened = 0;
    for (const Note& n : notes) {
        // The error code overload reports a missing or unreadable path as false instead of
        // throwing, so such a note is dropped without a question.
        if (n.copy.empty() || !std::filesystem::is_regular_file(n.copy, ec)) {
            forget(n);
            continue;
        }
        const std::string question = FILE_UnclosedQuestion(n.shown, n.savedAt);
        const short yes = SYS_AlertDialog(2, question.c_str(), kvoAppTitle);
        // A question SIGTERM dismissed was not answered: it is asked at the next start.
        if (SYS_QuitSignalPending() || SYS_QuitBySignal()) break;
        forget(n);
        if (!yes) continue;
        FileNameSpec copy(n.copy.c_str());
        // The name is marked as a real one so that the copy is read from its path; the window is
        // made untitled only after the read.
        copy.untitled = 0;
        if (!FILE_ReadExplicit(copy, 1, FILE_OPEN_NEW_WINDOW)) {
            MSGLOG_AddErrorMsg(("Cannot open the backup " + n.copy).c_str(), __FILE__, __LINE__);
            continue;
        }
        // The copy is work to be saved under a name of the user's, not the backup file.
        kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
        if (window && !window->file.untitled) WINDOW_MakeUntitled(window);
        if (prefs && prefs->m_filing) {
            if (window) prefs->m_filing->SetCurrentFile(window->file);
            auto& recent = prefs->m_filing->m_recentFiles;
            // Opening the copy may have listed it among the recent files. The loop stops at the
            // first match because deleting an entry changes the list it walks.
            for (std::size_t i = 0; i < recent.size(); ++i)
                if (recent[i] == n.copy) {
                    prefs->m_filing->FileListDeleteEntry(i);
                    break;
                }
        }
        WINDOW_SetFileChanged(1);
        ++opened;
    }
    return opened;
}
