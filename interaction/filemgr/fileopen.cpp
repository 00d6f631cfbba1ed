#include "interaction/filemgr/fileopen.h"
#include "interaction/ui/quickbar/quickbar.h"

#include "display/views/docwindow.h"
#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filecmdutil.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/dialogs/selectmask.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/native_sections.h"
#include "model/filemgr/native_strings.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_pending.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr short kFileMenu = 129;
constexpr short kRevertItem = 7;
// The layouts folder.
constexpr short kLayoutsFolder = 1;

// A file that is there but cannot be read, or put back, or named.
void CannotOpen() {
    FILECMD_Tell(FILECMD_String(kStr813_FileCannotBeOpened), FILECMD_String(kStr809_Error));
}

bool IsNative(short type) {
    return type == 1 || type == 2 || type == 59;
}

// How a file type is read.
enum class ReadKind {
    kNative,    // the native drawing reader
    kFilter,    // an import filter reads it; the open only zooms
    kPicture,   // PICT and the raster types whose reader the shell installed: placed at a click
    kOther,     // an installed reader
    kOtherZoom, // an installed reader, then zoom to the extents
    kPdf,       // a PDF is exported, not opened
    kNone,
};

ReadKind KindOf(short type) {
    switch (type) {
    case 1:
    case 2:
    case 59:
        return ReadKind::kNative;
    case 3:
    case 18:
    case 36:
        return ReadKind::kFilter;
    case 8:
        return ReadKind::kPicture;
    case 4:
    case 7:
    case 32:
    case 33:
    case 43:
    case 45:
    case 98:
        return ReadKind::kOtherZoom;
    case 9:
    case 10:
    case 15:
    case 16:
    case 44:
        return ReadKind::kOther;
    case 63:
        return ReadKind::kPdf;
    default:
        return FILE_GetFormatReader(type) ? ReadKind::kPicture : ReadKind::kNone;
    }
}

void ZoomToExtents() {
    if (curview) curview->Change(25);
}

void Repaint() {
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 0, 0, nullptr);
}

// Opens a native drawing for reading, its form told by its content (the file type no longer
// does): a text stream (mode 1) for a drawing in the text form, else a binary stream (mode 2),
// or when the file has no native magic a plain binary one (mode 4, which the reader refuses with
// its alert). *mode receives the stream's mode, *version the header's version (the program's
// own by default).
long OpenNative(const char* path, char* mode, double* version) {
    *version = FILEIO_PROGRAM_VERSION;
    if (FILEIO_IsTextDrawing(path)) {
        *mode = 1;
        return FILEIO_open_file(1, FILEIO_READ, path, version, 1);
    }
    *mode = 2;
    long stream = FILEIO_open_file(2, FILEIO_READ, path, version, 1);
    if (!stream) {
        *mode = 4;
        stream = FILEIO_open_file(4, FILEIO_READ, path, nullptr, 0);
    }
    return stream;
}

// A drawing that is not there may have been left set aside by a save that was cut short (by a
// crash of a program that renamed the old file away before writing). When its copy is there the
// user is offered to put it back under the drawing's name. True when the drawing is back;
// otherwise the user was told or declined.
bool OfferSetAsideCopy(FileNameSpec const& file) {
    char full[kFileNameSpecText + 1];
    std::string copy;
    if (file.FullName(full, sizeof full))
        copy = FILECMD_SetAsidePath(full, strnlen(file.name, kFileNameSpecText), 'A');
    struct stat st;
    if (copy.empty() || stat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        FILECMD_Tell(FILECMD_String(kStr866_FileCannotBeFound),
                     FILECMD_String(kStr812_FileNotFound));
        return false;
    }
    const std::string name = copy.substr(copy.rfind('/') + 1);
    const std::string question = FILECMD_String(kStr866_FileCannotBeFound) +
                                 "\n\nA copy of it that a save set aside is there as \"" + name +
                                 "\". Do you want to put it back under its own name and open it?";
    if (!FILECMD_Ask(question, FILECMD_String(kStr812_FileNotFound))) return false;
    // Never over a file that has appeared under the name meanwhile.
    bool back = link(copy.c_str(), full) == 0 && unlink(copy.c_str()) == 0;
    if (!back && errno != EEXIST && stat(full, &st) != 0)
        back = std::rename(copy.c_str(), full) == 0;
    if (!back) {
        MSGLOG_AddErrorMsg(("Open: cannot put back " + copy).c_str(), __FILE__, __LINE__);
        CannotOpen();
    }
    return back;
}

constexpr const char* kNoSymbols = "Only a drawing can be inserted as one symbol.";

// A drawing window made for an open that failed goes again, and the window that was current
// before (when there was one) is current again with its document.
void CloseFailedWindow(short previous) {
    const short opened = globals ? globals->m_curWindow : -1;
    if (opened != previous) WINDOW_Destroy(opened);
    kvoWindowClass* window = nullptr;
    if (WINDOW_IdToClass(previous, &window)) {
        window->UpdateGlobalPtrs(1);
        WINDOW_SetCurrentWindow(previous, 2);
    }
    // The status bar showed the failed window's layers, cleared for the read: it names this
    // drawing's work layer again.
    WINDOW_DrawPopups();
}

// A drawing read only in part is a recovered copy of its file, not the file's drawing: it stays
// (or becomes) untitled and counts as changed, so that a Save asks for a name and closing asks
// first; the damaged file is never written over.
void KeepAsRecoveredCopy() {
    kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
    if (window && !window->file.untitled) WINDOW_MakeUntitled(window);
    if (window && prefs && prefs->m_filing) prefs->m_filing->SetCurrentFile(window->file);
    WINDOW_SetFileChanged(1);
}

// A drawing read from the backup folder is a copy of work, not a file to work in (the automatic
// backups write over that folder's files in turn): like a recovered drawing it is opened
// untitled and changed, and kept off the recent-files list.
bool IsBackupCopy(FileNameSpec const& file) {
    char full[2 * kFileNameSpecText];
    if (!file.FullName(full, sizeof full)) return false;
    std::error_code ec;
    const std::string folder =
        std::filesystem::weakly_canonical(FILE_BuildBackupFile(""), ec).string();
    const std::string path = std::filesystem::weakly_canonical(full, ec).string();
    return !ec && !folder.empty() && path.rfind(folder, 0) == 0;
}

bool ReadAsCopy(FileNameSpec const& file) {
    return NATIVE_LastReadRecovered() || IsBackupCopy(file);
}

// The refreshes that follow a read into the current drawing.
// Whether the current work plane is the world plane: origin at zero, the world's axes.
bool OnWorldPlane() {
    if (!cp) return true;
    auto near = [](Pt3D const& a, Pt3D const& b) {
        return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
               std::fabs(a.z - b.z) <= 1e-6;
    };
    return near(cp->CurLoc(), Pt3D(0, 0, 0)) && near(cp->CurXAxis(), Pt3D(1, 0, 0)) &&
           near(cp->CurYAxis(), Pt3D(0, 1, 0)) && near(cp->CurNormal(), Pt3D(0, 0, 1));
}

void UpdateAfterRead() {
    DEDLG_Update();
    DLG_SelectMaskUpdate(15);
    DLG_EquationUpdate(1);
}

// Reads a native drawing of a file type into the current drawing. 1 when it was read.
// The application state's paste point set to a window point while it lives, and put back after.
class PastePoint {
public:
    explicit PastePoint(Pt3D const& at) {
        if (!globals) return;
        saved_[0] = globals->m_pasteX;
        saved_[1] = globals->m_pasteY;
        globals->m_pasteX = static_cast<short>(at.x);
        globals->m_pasteY = static_cast<short>(at.y);
    }
    ~PastePoint() {
        if (!globals) return;
        globals->m_pasteX = saved_[0];
        globals->m_pasteY = saved_[1];
    }
    PastePoint(const PastePoint&) = delete;
    PastePoint& operator=(const PastePoint&) = delete;

private:
    short saved_[2] = {-1, -1};
};

short ReadNative(FileNameSpec& file, short type, short openMode, bool hadEntities) {
    char full[kFileNameSpecText + 1];
    if (!file.FullName(full, sizeof full)) {
        CannotOpen();
        return 0;
    }
    char mode = 0;
    double version = FILEIO_PROGRAM_VERSION;
    file.stream = OpenNative(full, &mode, &version);
    if (!file.stream) {
        MSGLOG_AddErrorMsg((std::string("Open: cannot open ") + full).c_str(), __FILE__, __LINE__);
        // A text drawing whose header is not one, or a file that cannot be opened at all.
        if (type == 2 && access(full, R_OK) == 0)
            SYS_FileErrorDialog(NATIVE_NotADrawing(file.name).c_str());
        else
            CannotOpen();
        return 0;
    }
    FileFlags flags;
    if (!readdatabase(file, mode, flags, version, openMode, 1)) return 0;
    const bool symbol = openMode == FILE_OPEN_SYMBOL;
    const bool insert = openMode == FILE_OPEN_INSERT || symbol;
    const bool recovered = ReadAsCopy(file);
    // A symbol's file is the library's, never the drawing's, even in an empty drawing.
    if (!(insert && hadEntities) && !symbol && !recovered) FILECMD_SetDrawingFile(file);
    flags.ProcessFlags();
    if (!flags.zoomExtents && curDrawView) curDrawView->Change(1);
    if (type != 2) {
        // What a damaged file gave is an untitled copy, not that file.
        if (prefs && prefs->m_filing && !recovered) prefs->m_filing->FileListPushEntry(file);
        if (prefs && prefs->m_filing && prefs->m_filing->m_netFileSharing && !file.readOnly &&
            !insert && !recovered)
            file.SetReadOnly(1);
    }
    return 1;
}

// Reads a file of a type that is not a native drawing through its installed reader; 0 when no
// reader is installed.
short ReadOther(FileNameSpec& file, short type) {
    FILE_FormatReader const& reader = FILE_GetFormatReader(type);
    if (!reader) {
        MSGLOG_AddErrorMsg(("Open: no reader for file type " + std::to_string(type)).c_str(),
                           __FILE__, __LINE__);
        return 0;
    }
    return reader(file) ? 1 : 0;
}

// Reads a picture file (PICT or raster image), which its reader places at a click.
short ReadPicture(FileNameSpec& file, short type) {
    NewOption = 0;
    if (curDrawView) curDrawView->Change(12);
    const short result = ReadOther(file, type);
    Repaint();
    return result;
}

// The document of the current drawing window, taken out of the current-document globals so that
// a read can go into a fresh one, and put back when the read fails.
class SetAsideDocument {
public:
    SetAsideDocument()
        : list_(thelist), undo_(undo), layers_(layerlist), vars_(varList), relations_(varRelations),
          changed_(WINDOW_fileChangedState) {
        thelist = new EntListClass;
        undo = new UndoList;
        layerlist = new LayerClass(1, nullptr);
        varList = nullptr;
        varRelations = nullptr;
    }
    ~SetAsideDocument() {
        if (kept_) return;
        Drop(undo, thelist, layerlist, varList, varRelations);
        thelist = list_;
        undo = undo_;
        layerlist = layers_;
        varList = vars_;
        varRelations = relations_;
        // The layer displays showed the layers of the document that goes; telling them marks
        // the drawing changed, so its own state comes back after.
        LAYER_NotifyChange(1, 1);
        WINDOW_SetFileChanged(changed_);
    }
    // The new document stays; the old one is released.
    void Keep() {
        kept_ = true;
        Drop(undo_, list_, layers_, vars_, relations_);
    }

private:
    static void Drop(UndoList* u, EntListClass* l, LayerClass* layers, kvoList* vars,
                     VarRelationStore* relations) {
        // The undo records refer to the entities: they go first.
        delete u;
        delete l;
        delete layers;
        VAR_FreeList(vars);
        VAR_FreeRelations(relations);
    }
    EntListClass* list_;
    UndoList* undo_;
    LayerClass* layers_;
    kvoList* vars_;
    VarRelationStore* relations_;
    short changed_;
    bool kept_ = false;
};

} // namespace

short FILE_ReadExplicit(FileNameSpec& file, short type, short openMode) {
    AutoSaveDisable noBackups;
    // A symbol is a native drawing inserted as one group at the drop point.
    const bool symbol = openMode == FILE_OPEN_SYMBOL;
    if (symbol && !IsNative(type)) {
        FILECMD_Tell(kNoSymbols, FILECMD_String(kStr3654_Insert));
        return 0;
    }
    if (symbol && !thelist) return 0;
    // The reader makes the symbol, placed at the paste point: the drop's, for this read only.
    std::optional<PastePoint> dropped;
    if (symbol) dropped.emplace(DropWinPt);
    if (symbol) openMode = FILE_OPEN_INSERT;
    const bool insert = openMode == FILE_OPEN_INSERT;

    if (type == 1 || type == 59) {
        short locked = 0;
        if (!file.Exists(&locked) && (!OfferSetAsideCopy(file) || !file.Exists(&locked))) return 0;
        if (locked && !insert) {
            if (!FILECMD_Ask(FILECMD_String(kStr802_FileIsReadOnly) + "!!" +
                                 FILECMD_String(kStr816_OpenItReadOnly),
                             FILECMD_String(kStr820_Open)))
                return 0;
            file.readOnly = 1;
        } else {
            file.readOnly = 0;
        }
    }

    EntData* last = thelist ? thelist->GetLastData() : nullptr;
    const bool hadEntities = last != nullptr;
    SYS_CompactMem();

    bool newWindow = false;
    bool commandOpen = false;
    const short previousWindow = globals ? globals->m_curWindow : -1;
    // An empty drawing that is read into comes back as it was when the read fails.
    std::optional<SetAsideDocument> reused;
    const ReadKind kind = KindOf(type);
    if (!insert) {
        if (!thelist || hadEntities) {
            if (!WINDOW_AddDrawing(0)) return 0;
            newWindow = true;
            last = nullptr;
        } else if (kind == ReadKind::kNative || kind == ReadKind::kPicture) {
            reused.emplace();
        }
        // A native drawing brings its own layers; a picture has none and is placed on the fresh
        // document's default layers.
        if (layerlist && kind != ReadKind::kPicture) layerlist->Clear(0, nullptr);
    } else if (undo) {
        char name[UNDO_NAME_SIZE];
        std::snprintf(name, sizeof name, "%s %.10s", FILECMD_String(kStr3654_Insert).c_str(),
                      file.name);
        commandOpen = undo->InitList(name, 1) != 0;
    }

    short result = 1;
    switch (kind) {
    case ReadKind::kNative:
        result = ReadNative(file, type, symbol ? FILE_OPEN_SYMBOL : openMode, hadEntities);
        break;
    case ReadKind::kFilter:
        // A drawing of another program read by its filter's reader, in this window.
        if (FILE_GetFormatReader(type)) result = ReadOther(file, type);
        ZoomToExtents();
        break;
    case ReadKind::kPicture:
        result = ReadPicture(file, type);
        break;
    case ReadKind::kOtherZoom:
        result = ReadOther(file, type);
        ZoomToExtents();
        break;
    case ReadKind::kOther:
        result = ReadOther(file, type);
        break;
    case ReadKind::kPdf:
        FILECMD_Tell("Export to PDF second time", "Export to PDF");
        break;
    case ReadKind::kNone:
        break;
    }

    if (result && reused) reused->Keep();
    reused.reset();
    SYS_CompactMem();
    if (!result && newWindow) {
        CloseFailedWindow(previousWindow);
        return 0;
    }
    if (!insert) {
        // Only a native drawing that was read becomes the drawing's file: a Save writes a
        // native drawing over the current file, which would destroy a file that was not read
        // or is of another format.
        const bool recovered = result && IsNative(type) && ReadAsCopy(file);
        if (result && IsNative(type) && !recovered) {
            if (newWindow) {
                if (kvoDrawWindowClass* window = WINDOW_CurDrawWindow()) {
                    window->file = file;
                    window->file.untitled = 0;
                    window->file.stream = 0;
                }
                FILECMD_SetDrawingFile(file);
            }
        }
        if (recovered)
            KeepAsRecoveredCopy();
        else if (result)
            WINDOW_SetFileChanged(0);
    } else {
        // The entities behind the drawing's former last one are the inserted ones.
        auto inserted = [&]() -> EntListElement* {
            if (!last) return thelist ? thelist->GetFirst() : nullptr;
            EntListElement* at = thelist ? thelist->Find(last) : nullptr;
            return at ? at->Next() : nullptr;
        };
        if (commandOpen) {
            EntListElement* el = inserted();
            for (; el; el = el->Next())
                if (EntData* e = el->Data()) e->Undo(UNDO_REMOVE, UndoFlagType(0));
            undo->CloseList();
        }
    }

    if (globals) WINDOW_Update(globals->m_curWindow, 2);
    if (globals) WINDOW_DrawName(globals->m_curWindow);
    VIEW_UpdateMenu();
    if (gQBar) gQBar->SetCplMode(OnWorldPlane() ? 1 : 2, 0);
    UpdateAfterRead();
    return result;
}

// The type of a file chosen to be read: a legacy family file (16), a SAT file (4), a file that
// another installed recogniser claims (pictures and raster images), or a drawing.
short ChosenFileType(FileNameSpec const& file) {
    for (short type : {short(16), short(4)}) {
        FILE_FormatRecogniser const& recognise = FILE_GetFormatRecogniser(type);
        if (recognise && recognise(file)) return type;
    }
    constexpr short kLastFileType = 127;
    for (short type = 3; type <= kLastFileType; ++type) {
        if (IsNative(type) || type == 4 || type == 16) continue;
        FILE_FormatRecogniser const& recognise = FILE_GetFormatRecogniser(type);
        if (recognise && recognise(file)) return type;
    }
    return 1;
}

void FILE_Read(short openMode) {
    AutoSaveDisable noBackups;
    FileNameSpec file;
    if (!SYS_OpenFile(&file, 0)) return;
    file.untitled = 0;
    FILE_ReadExplicit(file, ChosenFileType(file), openMode);
}

short FILE_OpenFromFinder(FileNameSpec file, char mode, short newWindow, double version) {
    AutoSaveDisable noBackups;
    if (!file.stream) return 0;
    const short previousWindow = globals ? globals->m_curWindow : -1;
    const bool made = !thelist || newWindow;
    if (made && !WINDOW_AddDrawing(0)) {
        FILEIO_close_file(file.stream, mode);
        return 0;
    }
    FileFlags flags;
    if (!readdatabase(file, mode, flags, version, FILE_OPEN_FINDER, 1)) {
        if (made) CloseFailedWindow(previousWindow);
        return 0;
    }
    if (ReadAsCopy(file)) {
        KeepAsRecoveredCopy();
    } else {
        file.untitled = 0;
        FILECMD_SetDrawingFile(file);
        if (prefs && prefs->m_filing) prefs->m_filing->FileListPushEntry(file);
    }
    flags.ProcessFlags();
    UpdateAfterRead();
    if (globals) {
        WINDOW_Update(globals->m_curWindow, 2);
        WINDOW_DrawName(globals->m_curWindow);
    }
    Repaint();
    return 1;
}

short ProcessItem(const char* path, short) {
    FileNameSpec file(path);
    if (!path || !file.name[0]) return -1;
    char full[2 * kFileNameSpecText + 1];
    std::snprintf(full, sizeof full, "%s%s", file.path, file.name);
    double version = FILEIO_PROGRAM_VERSION;
    char mode = 0;
    const long stream = OpenNative(full, &mode, &version);
    if (!stream) return -1;
    file.stream = stream;
    const bool emptyDrawing = WINDOW_CurDrawWindow() && thelist && !thelist->GetFirst();
    FILE_OpenFromFinder(file, mode, emptyDrawing ? 0 : 1, version);
    return 0;
}

void FILE_InstallOpener() {
    SYS_SetDocumentOpener(&ProcessItem);
}

void FILE_Revert(FileNameSpec file) {
    AutoSaveDisable noBackups;
    if (!thelist || !SYS_RevertFileDialog()) return;
    char full[kFileNameSpecText + 1];
    if (!file.FullName(full, sizeof full)) return;

    if (menuBar) menuBar->EnableItem(kFileMenu, kRevertItem, 0);
    gSelect->DeSelect(1);
    char mode = 0;
    double version = FILEIO_PROGRAM_VERSION;
    file.stream = OpenNative(full, &mode, &version);
    if (file.stream) {
        // The drawing is replaced only once the file has been read: a file that cannot be read
        // leaves the drawing (and its undo list) as it was.
        SetAsideDocument aside;
        FileFlags flags;
        if (readdatabase(file, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1)) {
            aside.Keep();
            const bool recovered = NATIVE_LastReadRecovered();
            if (!recovered) {
                file.untitled = 0;
                FILECMD_SetDrawingFile(file);
            }
            if (globals) {
                WINDOW_Update(globals->m_curWindow, 2);
                WINDOW_DrawName(globals->m_curWindow);
            }
            if (recovered)
                KeepAsRecoveredCopy();
            else
                WINDOW_SetFileChanged(0);
            flags.ProcessFlags();
            if (!flags.zoomExtents && curDrawView) curDrawView->Change(1);
            DLG_EquationUpdate(1);
            DELayerMgr_Update(0);
        }
    } else {
        MSGLOG_AddErrorMsg((std::string("Revert: cannot open ") + full).c_str(), __FILE__,
                           __LINE__);
        CannotOpen();
    }
    NewOption = 1;
}

bool FILE_OpenTemplate(char* name) {
    if (!name || !*name) return false;
    std::string full;
    {
        kvoFolder layouts(kLayoutsFolder, "", "", 0, 31);
        if (!layouts.GetFullName(std::string(name), full)) {
            MSGLOG_AddErrorMsg((std::string("No layout template named ") + name).c_str(), __FILE__,
                               __LINE__);
            return false;
        }
    }
    AutoSaveDisable noBackups;
    FileNameSpec record;
    char mode = 0;
    double version = FILEIO_PROGRAM_VERSION;
    record.stream = OpenNative(full.c_str(), &mode, &version);
    LayoutIsOpening = true;
    bool result = false;
    if (record.stream) {
        FileFlags flags;
        if (readdatabase(record, mode, flags, version, FILE_OPEN_INSERT, 0)) {
            flags.ProcessFlags();
            result = true;
        }
    }
    LayoutIsOpening = false;
    return result;
}

void FILE_LoadCmdLineFile(const char* folder, const char* name, short insert) {
    if (!folder || !name || !*folder || !*name) return;
    if (std::strlen(folder) > 255 || std::strlen(name) > 255) return;
    FileNameSpec file(folder, name);
    if (file.name[0] == '\0' || !file.SyncLocation() || !file.Exists()) return;
    file.untitled = 0;
    AutoSaveDisable noBackups;
    FILE_ReadExplicit(file, ChosenFileType(file), insert ? FILE_OPEN_INSERT : FILE_OPEN_FINDER);
}

short FILE_InsertViduridaPart() {
    FileNameSpec file;
    if (!SYS_OpenFile(&file, 0)) return 0;
    FILE_PartScriptReader const& script = FILE_GetPartScriptReader();
    if (!script.reset || !script.read || !script.build || !thelist) return 0;
    char full[2 * kFileNameSpecText];
    std::snprintf(full, sizeof full, "%s%s", file.path, file.name);
    script.reset();
    script.read(full);

    char name[kFileNameSpecText];
    std::snprintf(name, sizeof name, "%s", file.name);
    for (const char* ext : {".c3d", ".C3d", ".c3D", ".C3D"})
        if (char* at = std::strstr(name, ext)) *at = '\0';

    EntData* part = nullptr;
    if (script.build(name, &part, 1) == -1 || !part) return 0;
    if (!thelist->Insert(part)) {
        delete part;
        return 0;
    }
    if (undo && undo->InitList(FILECMD_String(kStr818_InsertPart).c_str(), 1)) {
        part->Undo(UNDO_REMOVE, UndoFlagType(0));
        undo->CloseList();
    }
    part->CalcExtents(17);
    part->CreateBBox();
    if (SmartCursor) SmartCursor->UpdateEntity(part);
    ZoomToExtents();
    return 1;
}

short FILE_Import() {
    return DLG_RunFilesDialog(1);
}

short FILE_Export() {
    return DLG_RunFilesDialog(0);
}

short FILE_Convert() {
    return DLG_RunFilesDialog(2);
}

short FILE_FWrite(long stream, long length, char* bytes) {
    if (length > 0 && bytes) FILEIO_write_rawdata(stream, 4, bytes, length);
    return 1;
}

short FILE_FRead(long stream, long length, char* buffer) {
    if (length == 0) return 1;
    if (length < 0 || !buffer) return 0;
    return FILEIO_read_rawdata(stream, 4, buffer, length) == length ? 1 : 0;
}
