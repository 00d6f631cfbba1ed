#include "interaction/filemgr/filesave.h"
#include "interaction/filemgr/unclosed.h"

#include "display/views/docclose.h"
#include "display/views/docwindow.h"
#include "foundation/applog/msglog.h"
#include "foundation/basics/besidefile.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/system/sys_memory.h"
#include "interaction/filemgr/filecmdutil.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/entselect.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/filetypes.h"
#include "model/filemgr/iconhelper.h"
#include "model/filemgr/native_save.h"
#include "model/filemgr/native_writer.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_pending.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr short kFileMenu = 129;
constexpr short kRevertItem = 7;
// The backup name keeps at most this many characters, less the extension's length.
constexpr std::size_t kBackupNameRoom = 26;

char gBackupCounter = '0';
// The selection remembered around a write: each entity with its selected byte.
std::vector<std::pair<EntData*, unsigned char>> gRemembered;
std::string gErrorText;

std::string NativeExtension() {
    const char* ext = FILE_TypeToExt(1, nullptr, 0);
    return ext ? ext : "";
}

kvoFilePrefsGroup* Filing() {
    return prefs ? prefs->m_filing : nullptr;
}

bool NetFileSharing() {
    return Filing() && Filing()->m_netFileSharing;
}

short MaxTmpFiles() {
    const short n = Filing() ? Filing()->m_maxTmpFiles : 5;
    return std::clamp<short>(n, 1, 10);
}

void BeepTwice() {
    SYS_Beep(1);
    SYS_Beep(1);
}

// The user's login name, the designer name of the files written.
std::string UserName() {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// The file a path names: a symbolic link is followed, so that the link stays a link and the
// file it points to is the one replaced. False when the result does not fit a record.
bool FileOfPath(const char* path, std::string* out) {
    struct stat st;
    char resolved[PATH_MAX];
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved)) {
        *out = resolved;
    } else {
        *out = path;
    }
    return out->size() < kFileNameSpecText;
}

// Whether two records name the same file (resolving links), not whether their names match.
bool SameFile(FileNameSpec const& a, FileNameSpec const& b) {
    char pa[2 * kFileNameSpecText], pb[2 * kFileNameSpecText];
    if (!a.FullName(pa, sizeof pa) || !b.FullName(pb, sizeof pb)) return false;
    struct stat sa, sb;
    if (stat(pa, &sa) != 0 || stat(pb, &sb) != 0) return std::strcmp(pa, pb) == 0;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The alert of a failed native save.
void ReportSaveFailure(FileNameSpec const& file, short kind) {
    const char* error = fmgr_ReportError(0);
    std::string text;
    if (file.name[0] == '.') {
        text = FILECMD_String(kStr3757_FileNameCannotStart);
    } else {
        // The file is named: the user may have several drawings of one name open.
        text = "\"" + std::string(file.Name()) + "\": " +
               FILECMD_String(kind == FILE_SAVE_BACKUP ? kStr817_BackupCopyCouldNot
                                                       : kStr799_FileCouldNotBe);
        if (error) text = text + " - " + error;
    }
    FILECMD_Tell(text, FILECMD_String(kStr3760_SaveError));
    SYS_Beep(1);
}

// Copies the file at from to the new file to (never over an existing one), synced to the disk.
// False with errno set when it could not.
bool CopyFile(const char* from, const char* to) {
    const int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0) {
        close(in);
        return false;
    }
    const int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        close(in);
        errno = error;
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        if (!ok) break;
    }
    const int error = errno;
    if (ok && fsync(out) != 0) ok = false;
    if (close(out) != 0) ok = false;
    close(in);
    if (!ok) {
        unlink(to);
        errno = error ? error : EIO;
    }
    return ok;
}

// Sets the file at path aside as aside without taking it from its own name: a hard link, or a
// copy where the file system has no links. False (errno EEXIST) when aside is taken.
bool SetAside(const char* path, const char* aside) {
    if (link(path, aside) == 0) return true;
    if (errno == EEXIST) return false;
    return CopyFile(path, aside);
}

// Whether the two files hold the same bytes.
bool SameContents(const char* a, const char* b, off_t size) {
    std::FILE* fa = std::fopen(a, "rb");
    std::FILE* fb = fa ? std::fopen(b, "rb") : nullptr;
    bool same = fa && fb;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (off_t left = size; same && left > 0;) {
        const size_t want = size_t(std::min<off_t>(left, off_t(ba.size())));
        same = std::fread(ba.data(), 1, want, fa) == want &&
               std::fread(bb.data(), 1, want, fb) == want &&
               std::memcmp(ba.data(), bb.data(), want) == 0;
        left -= off_t(want);
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

// A save cut short by a crash can leave its set-aside copy behind. Such a copy is removed when it
// is the drawing's own file under a second name, or holds exactly what the drawing holds: nothing
// is lost with it. Any other file of such a name is kept.
void RemoveLeftoverCopies(std::string const& target, std::size_t nameLength) {
    struct stat t;
    if (stat(target.c_str(), &t) != 0) return;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string aside = FILECMD_SetAsidePath(target, nameLength, letter);
        struct stat a;
        if (aside == target || lstat(aside.c_str(), &a) != 0 || !S_ISREG(a.st_mode)) continue;
        const bool linked = a.st_dev == t.st_dev && a.st_ino == t.st_ino;
        if (linked ||
            (a.st_size == t.st_size && SameContents(aside.c_str(), target.c_str(), t.st_size)))
            unlink(aside.c_str());
    }
}

// Writes a native drawing at path (mode 1 text, 2 binary). An existing file is set aside first
// (its name keeps holding it); the new file replaces it only when complete, and the copy goes.
// After a failure the old file is as it was. 1 when the file was written.
short WriteNativeFile(const char* path, char mode, unsigned char selectionOnly, short type) {
    std::string target;
    if (!path || !FileOfPath(path, &target)) {
        if (globals) globals->m_errorCode = -43;
        return 0;
    }
    const FileNameSpec file(target.c_str());
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    char aside[kFileNameSpecText + 2] = "";
    if (exists) {
        RemoveLeftoverCopies(target, strnlen(file.name, kFileNameSpecText));
        errno = 0;
        if (!RenameOldFile(file, target.c_str(), aside, sizeof aside))
            return NATIVE_SaveFailed(errno ? errno : ENAMETOOLONG,
                                     ("Save: cannot set aside " + target).c_str());
    }
    const short ok =
        NATIVE_SaveDrawing(target.c_str(), mode, selectionOnly, exists ? aside : nullptr);
    // The copy went just before the new file took the name; after a failure the old file never
    // left its name and the copy goes now.
    if (exists && unlink(aside) != 0 && errno != ENOENT)
        MSGLOG_AddErrorMsg((std::string("Save: cannot delete ") + aside).c_str(), __FILE__,
                           __LINE__);
    if (ok) SYS_SetResourceInfo(target, type);
    return ok;
}

} // namespace

const char* fmgr_ReportError(short show) {
    const short code = globals ? globals->m_errorCode : 0;
    if (globals) globals->m_errorCode = 0;
    if (code == 0) return nullptr;
    // The system's error codes and the texts that say them.
    struct Reason {
        short code;
        unsigned text;
    };
    static constexpr Reason kReasons[] = {
        {-34, kStr793_DiskIsFull},       {-43, kStr866_FileCannotBeFound},
        {-45, kStr795_FileIsLocked},     {-41, kStr798_ThereIsNotEnough},
        {-39, kStr797_ReadOrWriteError}, {-100, kStr798_ThereIsNotEnough},
    };
    gErrorText = FILECMD_String(kStr799_FileCouldNotBe);
    for (Reason const& r : kReasons)
        if (r.code == code) gErrorText = FILECMD_String(r.text);
    if (show) SYS_StopDialog(gErrorText.c_str());
    return gErrorText.c_str();
}

short RenameOldFile(FileNameSpec const& file, const char* path, char* buffer, unsigned size) {
    if (!path || !buffer || size < 2) return 0;
    const std::size_t length = std::strlen(path);
    // A path cut to fit would name another file.
    if (length == 0 || length > size - 2) return 0;
    const std::size_t nameLength = strnlen(file.name, kFileNameSpecText);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string aside = FILECMD_SetAsidePath(path, nameLength, letter);
        if (aside == path) continue;
        std::memcpy(buffer, aside.c_str(), aside.size() + 1);
        if (SetAside(path, buffer)) return 1;
    }
    return 0;
}

FileNameSpec file_BkUpFileName(const char* name, FileNameSpec& out) {
    if (gBackupCounter < '0' || gBackupCounter >= '0' + MaxTmpFiles()) gBackupCounter = '0';
    const std::string ext = NativeExtension();
    std::string base = name ? name : "";
    base = base.substr(0, kBackupNameRoom > ext.size() ? kBackupNameRoom - ext.size() : 0);
    if (const std::size_t dot = base.find('.'); dot != std::string::npos) base.resize(dot);
    const std::string backupName = base + ".bk" + gBackupCounter + "." + ext;
    ++gBackupCounter;
    out = FileNameSpec(FILE_BuildBackupFile("").c_str(), backupName.c_str());
    out.untitled = 0;
    out.SyncLocation();
    return out;
}

void FILE_ResetBackupCounter() {
    gBackupCounter = '0';
}

void FILE_SetSelection(short kind, short before) {
    if (before) {
        gRemembered.clear();
        if (!thelist) return;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.selected)
                gRemembered.emplace_back(e, e->m_flags.selected);
        if (kind == FILE_SAVE_SELECTION) {
            for (auto const& [e, state] : std::vector(gRemembered))
                LINK_SetSelectFlag(e);
        } else {
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data()) e->m_flags.selected = 1;
        }
        return;
    }
    if (thelist) {
        std::unordered_set<const EntData*> present;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data()) {
                e->m_flags.selected = 0;
                present.insert(e);
            }
        for (auto it = gRemembered.rbegin(); it != gRemembered.rend(); ++it)
            if (present.count(it->first)) it->first->m_flags.selected = it->second;
    }
    gRemembered.clear();
}

namespace {
void (*gEndEditing)() = nullptr;
} // namespace

void FILE_SetEndEditingHook(void (*hook)()) {
    gEndEditing = hook;
}

short FILE_WriteTheFile(FileNameSpec file, short type, short kind) {
    if (gEndEditing) gEndEditing();
    AutoSaveDisable noBackups;
    // The older version an export asks for heads this file only: every later write of a native
    // file (an embedded copy, a backup) names the version its records have.
    struct VersionForThisFile {
        VersionForThisFile() {
            FILEIO_SetModelingVersion(FILE_FlavorModelingVersion(FILE_GetExportFlavor()));
        }
        ~VersionForThisFile() { FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION); }
    } version;
    FILEIO_SetDesignerName(UserName().c_str());
    FILE_CallModelerFileInfo();

    // The full path: at most 255 characters.
    char full[kFileNameSpecText + 1];
    const bool havePath = file.name[0] != '\0' && file.FullName(full, sizeof full) != nullptr;
    const unsigned char selectionOnly = kind == FILE_SAVE_SELECTION ? 1 : 0;
    short result = 1;

    if (type == 1 || type == 59 || type == 2) {
        const char mode = type == 2 ? 1 : 2;
        result = WriteNativeFile(havePath ? full : nullptr, mode, selectionOnly, type);
        // A text drawing is an export: it never becomes the drawing's file.
        if (!result) {
            ReportSaveFailure(file, kind);
        } else if (type != 2 && (kind == FILE_SAVE || kind == FILE_SAVE_AS)) {
            FILECMD_SetDrawingFile(file);
            if (globals) WINDOW_Update(globals->m_curWindow, 2);
            WINDOW_SetFileChanged(0);
            if (menuBar) menuBar->EnableItem(kFileMenu, kRevertItem, 0);
            if (Filing()) Filing()->FileListPushEntry(file);
            // Saved work is no longer work a crash could lose.
            if (globals) FILE_ForgetBackup(globals->m_curWindow);
        }
    } else if (type == 11) {
        // The 3DMF export writes nothing.
    } else if (type == 31) {
        RAW_Write(file, kind);
    } else if (type == 5 || type == 7 || type == 8 || type == 12 || type == 32 || type == 36 ||
               type == 43) {
        FILE_FormatWriter const& writer = FILE_GetFormatWriter(type);
        if (!writer || !havePath) {
            MSGLOG_AddErrorMsg(("Save: no writer for file type " + std::to_string(type)).c_str(),
                               __FILE__, __LINE__);
            result = 0;
        } else {
            result = writer(file, kind) ? 1 : 0;
            if (type == 12 && curDrawView) curDrawView->Change(1);
        }
    }
    SYS_CompactMem();
    return result;
}

bool FILE_IsReadOnly(const char* path) {
    return path && FILE_IsReadOnlyTarget(path);
}

FileReadOnlyAnswer FILE_AskReadOnly() {
    BeepTwice();
    const std::string title = FILECMD_String(kStr803_Save);
    const std::string readOnly = FILECMD_String(kStr802_FileIsReadOnly) + "\n\n";
    if (FILECMD_Ask(readOnly + FILECMD_String(kStr804_SaveCopyUnderAnother), title))
        return FILE_READONLY_OTHER_NAME;
    if (FILECMD_Ask(readOnly + FILECMD_String(kStr805_WriteOverItAnyway), title))
        return FILE_READONLY_WRITE_OVER;
    return FILE_READONLY_CANCEL;
}

short FILE_Write(short type, short kind) {
    kvoWindowClass* window = nullptr;
    if (!thelist || !WINDOW_CurDrawWinClass(&window)) return 0;
    const std::string ext = NativeExtension();
    const FileNameSpec previous = FILECMD_CurrentFile();
    const bool backup = kind == FILE_SAVE_BACKUP;

    FileNameSpec target;
    if (backup) {
        file_BkUpFileName(previous.name, target);
        type = 1;
    } else if (kind == FILE_SAVE) {
        target = previous;
        type = 1;
    }
    bool nameChosen = backup;

    if (target.untitled || kind == FILE_SAVE_AS || kind == FILE_SAVE_SELECTION) {
        target = previous;
        target.readOnly = 0;
        if (previous.name[0] == '\0') {
            const std::string proposal = FILECMD_String(kStr605_Untitled) + "." + ext;
            std::snprintf(target.name, sizeof target.name, "%s", proposal.c_str());
        }
        if (!SYS_SafeSaveFile(type, &target)) {
            fmgr_ReportError(1);
            return 0;
        }
        target.untitled = 0;
        target.SyncLocation();
        short locked = 0;
        if (target.Exists(&locked) && locked) {
            CheckAndAddFileExt(target.name, ("." + ext).c_str());
            if (!SameFile(target, previous)) target.readOnly = 1;
        }
        nameChosen = true;
    }

    if (type == 1) {
        short locked = 0;
        const bool exists = target.Exists(&locked);
        if (backup) {
            target.SetReadOnly(0);
        } else if (target.readOnly) {
            const FileReadOnlyAnswer answer = FILE_AskReadOnly();
            // A copy: the Save As dialog, the file left as it is.
            if (answer == FILE_READONLY_OTHER_NAME)
                return FILE_Write(type, kind == FILE_SAVE ? FILE_SAVE_AS : kind);
            if (answer != FILE_READONLY_WRITE_OVER) return 0;
            target.SetReadOnly(0);
            target.readOnly = 0;
        } else if (exists && NetFileSharing()) {
            if (locked) {
                // Another user has it open, or this program holds it.
                if (!target.SetReadOnly(0)) {
                    BeepTwice();
                    FILECMD_Tell(FILECMD_String(kStr806_FileIsInUse) + "\n\n" +
                                     FILECMD_String(kStr810_FileCannotBeWritten),
                                 FILECMD_String(kStr809_Error) + "!!");
                    return 0;
                }
            } else if (!nameChosen) {
                BeepTwice();
                if (!FILECMD_Ask(FILECMD_String(kStr808_FileWasChangedBy) + "\n\n" +
                                     FILECMD_String(kStr807_SaveAnyway),
                                 FILECMD_String(kStr25_Warning) + "!!"))
                    return 0;
            }
        } else if (!exists && !target.untitled && !nameChosen) {
            // The file has disappeared since it was opened.
            BeepTwice();
            if (!FILECMD_Ask(FILECMD_String(kStr866_FileCannotBeFound) + "\n\n" +
                                 FILECMD_String(kStr807_SaveAnyway),
                             FILECMD_String(kStr25_Warning) + "!!"))
                return 0;
        }
    }

    if (!backup && Filing() && Filing()->m_clearUndoOnSave) {
        if (undo) undo->Clear();
        ENTLIST_CompactPart(1, nullptr);
    }

    FILE_SetSelection(kind, 1);
    const short result = FILE_WriteTheFile(target, type, kind);
    FILE_SetSelection(kind, 0);

    if (result) {
        FILE_SetFileIcon(target, true, false);
        // Only a file that became the drawing's file changes hands: the one held before is
        // given back, and the new one is held read-only while it is open here.
        if (type == 1 && (kind == FILE_SAVE || kind == FILE_SAVE_AS)) {
            if (nameChosen) FILECMD_ReleaseLock(previous);
            if (NetFileSharing() && !target.readOnly) target.SetReadOnly(1);
        }
    }
    fmgr_ReportError(1);
    return result;
}

short FILE_Close() {
    kvoWindowClass* window = nullptr;
    if (!WINDOW_CurDrawWinClass(&window)) return 0;
    if (gEndEditing) gEndEditing();
    if (WINDOW_fileChangedState && !FILE_KeepingBackupNotes()) {
        const short current = globals ? globals->m_curWindow : -1;
        unsigned char answer = 4;
        SYS_SaveChanges(&answer, FILECMD_CurrentFile());
        if ((globals ? globals->m_curWindow : -1) != current) return 0;
        if (answer == 4) return 0;
        if (answer == 1 && !FILE_Write(1, FILE_SAVE)) return 0;
    }
    // The selection's records point into the list freed below: were they kept, the next menu
    // update would read freed objects.
    if (EntSelection* selection = ENTSEL_Current(); selection && thelist) selection->DeSelect(1);
    // A drawing closed (saved or given up) leaves nothing to offer back at the next start.
    if (globals) FILE_ForgetBackup(globals->m_curWindow);
    // The current document's objects belong to the current drawing window (docwindow.h).
    delete undo;
    undo = nullptr;
    DEFeatTree_Update(2);
    delete thelist;
    thelist = nullptr;
    delete layerlist;
    layerlist = nullptr;
    DELayerMgr_Update(0);
    curview = nullptr;
    curDrawView = nullptr;
    cp = nullptr;
    VAR_FreeList(varList);
    varList = nullptr;
    VAR_FreeRelations(varRelations);
    varRelations = nullptr;
    SYS_CompactMem();
    return 1;
}

void FILE_InstallClose() {
    WINDOW_closeDocument = &FILE_Close;
}
