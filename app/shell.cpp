#include "app/shell.h"
#include "foundation/base/safemalloc.h"
#include "foundation/entities/drawmodes.h"

#include "app/attbomdlg.h"
#include "app/calculationview.h"
#include "app/commands.h"
#include "app/dimenmenus.h"
#include "app/dimenview.h"
#include "app/groupuio.h"
#include "app/hotbuttonuio.h"
#include "app/layout.h"
#include "app/pictuio.h"
#include "app/renderitemselect.h"
#include "app/sketchuio.h"
#include "app/soundicon.h"
#include "app/symboluio.h"
#include "app/windowcapture.h"
#include "interaction/exchange/filefilter_picture.h"
#include "interaction/exchange/olddxf/olddxf.h"
#include "model/render/itempreview.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorenderprops.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderworld.h"
#include "model/render/rnd2.h"
#include "model/render/sunlight.h"
#include "model/render/texturecheck.h"
#include "model/undo/undo.h"
#include "tools/annotations/texttools.h"

#include "app/fontbars.h"
#include "app/photorenderuio.h"
#include "display/views/docwindow.h"
#include "display/views/hideshow.h"
#include "display/views/lights.h"
#include "display/views/rendermodes.h"
#include "display/views/surfanal.h"
#include "display/views/viewrepaint.h"
#include "display/windows/statuswin.h"
#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/appversion.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/dialogs/desexplorer.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/enteditarray.h"
#include "interaction/dialogs/enteditinst.h"
#include "interaction/dialogs/envmapdlg.h"
#include "interaction/dialogs/equationsdlg.h"
#include "interaction/dialogs/eyedropdlg.h"
#include "interaction/dialogs/falsecolordlg.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/itemlist.h"
#include "interaction/dialogs/lightpropsdlg.h"
#include "interaction/dialogs/logs/msglogdlg.h"
#include "interaction/dialogs/pagelayout.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/dialogs/qtmovoptsdlg.h"
#include "interaction/dialogs/rendermaterialdlg.h"
#include "interaction/dialogs/renderoptsdlg.h"
#include "interaction/dialogs/renfiledlg.h"
#include "interaction/dialogs/renlibdlg.h"
#include "interaction/dialogs/rensettingsdlg.h"
#include "interaction/dialogs/selectmaskdlg.h"
#include "interaction/dialogs/skiptexturesdlg.h"
#include "interaction/dialogs/snapfiltersdlg.h"
#include "interaction/dialogs/splashdlg.h"
#include "interaction/dialogs/viewdlgs.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/dialogs/zebradlg.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/exchange/clariscad/ClarisCadFilter.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/exchange/filefilter_native.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/filemgr/unclosed.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/commandtable.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/journalhooks.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/lowerhooks.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/menufile.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/stroke.h"
#include "interaction/ui/tball.h"
#include "interaction/views/lighttools.h"
#include "interaction/views/viewtools.h"
#include "interaction/windows/winmenu.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/hatch.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/pict.h"
#include "model/annotations/poly.h"
#include "model/annotations/polyview.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/textfontmenu.h"
#include "model/annotations/varequation.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/filetypes.h"
#include "model/filemgr/iconhelper.h"
#include "model/filemgr/initable.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/strayfiles.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/gei_session.h"
#include "model/preferences/filingprefs.h"
#include "model/preferences/layoutprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/assembly.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/solidu_profile.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/material.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_journalmovie.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_requests.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_universe.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/sys_xlost.h"
#include "platform/views/renderoptions.h"
#include "tools/corners/corner.h"
#include "tools/curves/curvetools.h"
#include "tools/entities/meshuio.h"
#include "tools/exchange/partscript.h"
#include "tools/solids/assemblyuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/solidprofile_select.h"
#include "tools/solids/soliduio_input.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/transform/xformfa.h"
#include "tools/transform/xformtools.h"
#include "tools/ui/toolsmenu.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

short bHandleEvent = 0;
short bStillInitializing = 1;

namespace {

constexpr const char* kProduct = "Quillmark Mac Sorvel 2D/3D";
constexpr const char* kVersion = "4.0.907";
// The menu strip lies at y 0 to 19, the prompt bar below it at y 20 to 61.
constexpr short kMenuStrip = 20;
// The first idle pass comes within this many polls, or start-up goes on without it.
constexpr int kIdlePolls = 2000;
// The tools palette's first item, the select tool.
constexpr short kSelectTool = 0;
// A pending pair of this menu id runs nothing and says nothing.
constexpr short kNoToolMenu = 205;

// The standard streams as the program found them; given back at shut-down, and where a
// message goes that cannot go to the log.
int gConsoleOut = -1;
int gConsoleErr = -1;

// Polygons read from drawings as themselves, and filled in the views; render properties, decals
// and the drawing's render settings rebuilt from their records, which set the render menu's
// marks.
void InstallPolygons() {
    RENPROPS_RegisterReader();
    MODELRENPROPS_RegisterReader();
    DECAL_RegisterReader();
    // A picture a material or decal names that is not in its folder is asked about; with nobody
    // to answer, it is told and skipped.
    if (SHELL_unattended)
        TEXTURE_SetAsk({[](const std::string& message) {
                            DLG_MessageBox(message.c_str(), "", 1);
                            return short(TEXTURE_SKIP);
                        },
                        nullptr, nullptr});
    else
        DLG_InstallTextureAsk();
    RENPROPS_SetMenuCheck([](short menu, short item, short on) {
        if (menuBar) menuBar->CheckItem(menu, item, on);
    });
    RENDERSPEC_InstallSelectionHooks();
    NATIVE_SetEntityMaker(ENT_POLY, []() -> EntData* { return new (std::nothrow) PolyClass(); });
    NATIVE_SetEntityMaker(ENT_HATCH, []() -> EntData* {
        return new (std::nothrow) HatchClass(static_cast<const HatchClass::HatchStruct*>(nullptr));
    });
    PolyViewHooks hooks;
    hooks.toWindow = [](Pt3D const& p, short* x, short* y) {
        if (curview) curview->ModToWin(p, x, y);
    };
    hooks.viewWidth = []() { return curview ? curview->viewMax.x - curview->viewMin.x : 0.0; };
    hooks.drawNormal = [](Pt3D const& at, Pt3D const& direction, double length) {
        DSP_DrawNormal(at, direction, length, 1);
    };
    POLY_SetViewHooks(hooks);
}

void RedirectStreams() {
    if (SHELL_keepConsole) return;
    std::fflush(stdout);
    std::fflush(stderr);
    gConsoleOut = dup(1);
    gConsoleErr = dup(2);
    const std::string out = FILE_BuildTempFile("PWOUT.LOG");
    const std::string err = FILE_BuildTempFile("PWERR.LOG");
    if (!out.empty()) (void)std::freopen(out.c_str(), "w", stdout);
    if (!err.empty()) (void)std::freopen(err.c_str(), "w", stderr);
}

void RestoreStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (gConsoleErr >= 0) {
        dup2(gConsoleErr, 2);
        close(gConsoleErr);
        gConsoleErr = -1;
    }
    if (gConsoleOut >= 0) {
        dup2(gConsoleOut, 1);
        close(gConsoleOut);
        gConsoleOut = -1;
    }
}

// A message for the person who started the program, on the standard error it started with.
void TellConsole(const std::string& text) {
    const int fd = gConsoleErr >= 0 ? gConsoleErr : 2;
    const std::string line = "Quillmark: " + text + "\n";
    (void)!write(fd, line.data(), line.size());
}

// One pass of the idle loop: presses go to the palettes or the prompt bar, and a key typed
// without a modifier runs its shortcut unless the prompt bar took it.
void Poll() {
    short x, y, button, win;
    char key;
    SYS_AllowIdleWait();
    SYS_GetEvent(&x, &y, &key, &button, &win, 2);
    if (button) {
        EVT_PressElsewhere(x, y, win);
        return;
    }
    if (key != '~' && promptHooks.input && promptHooks.input(0, key)) return;
    KB_HandleTypedKey(&key);
}

// Polls until the platform has run an idle pass (every window of start-up drawn once). No poll
// waits for input: nobody can have typed yet, and the drawings named at start are read only
// after this pass (a poll that sleeps lets a tick go by before they show). A window's event
// sets the sleep back to a tick, so each poll asks again.
void WaitForIdlePass() {
    const short sleep = SYS_GetSleepTicks();
    const auto poll = [] {
        SYS_SetSleepTicks(0);
        Poll();
    };
    poll();
    if (globals) {
        globals->m_mouseIdle = 0;
        for (int i = 0; i < kIdlePolls && !globals->m_mouseIdle; ++i)
            poll();
        globals->m_mouseIdle = 0;
    }
    SYS_SetSleepTicks(sleep);
}

void CreatePromptWindow() {
    PROMPT_CreateWindow();
    PROMPT_Init();
}

// Files named when the program was started open as documents handed over by the desktop.
void OpenDocuments(const std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    for (const std::string& each : files) {
        std::error_code ec;
        const fs::path path = fs::absolute(each, ec);
        if (ec || !fs::is_regular_file(path, ec)) {
            const std::string text =
                "The file \"" + each + "\" cannot be opened: it does not exist.";
            MSGLOG_AddWarningMsg(text.c_str(), __FILE__, __LINE__);
            SYS_AlertDialog(1, text.c_str(), "Open");
            continue;
        }
        const short before = WINDOW_CountDrawings();
        FILE_LoadCmdLineFile(path.parent_path().string().c_str(), path.filename().string().c_str(),
                             0);
        // A file that could not be read leaves no empty window behind; a recovered copy of a
        // damaged one is untitled too, but holds what was read.
        kvoDrawWindowClass* w = WINDOW_CurDrawWindow();
        if (w && WINDOW_CountDrawings() > before && w->file.untitled && thelist &&
            !thelist->GetFirst()) {
            WINDOW_SetFileChanged(0);
            WINDOW_CloseWindow(w->id);
        }
        // The drawing shows as soon as it is read, not once the rest of start-up has drawn
        // every window again.
        WM_Flush();
    }
}

// The input loop of a tool family that is not built yet, and the idle dispatcher while no
// drawing is open: events are read until another command is chosen.
// The recent files at the end of the File menu of both bars: a separator (item 23), then entry n
// as item 23 + n, labelled with its number and its name (with its folder when asked for).
void LoadRecentFilesMenu() {
    if (!prefs || !prefs->m_filing) return;
    const kvoFilePrefsGroup& filing = *prefs->m_filing;
    for (kvoMenuBar* bar : {menuBar, menuBarSmall}) {
        kvoMenu* file = bar && bar->Menu() ? bar->Menu()->FindMenu(kFileMenu) : nullptr;
        kvoMenuItem* quit = file ? file->FindItem(kFileMenu * 256 + 22) : nullptr;
        if (!quit) continue;
        bar->DeleteToEnd(kFileMenu, static_cast<unsigned>(file->IndexOf(quit) + 1));
        const std::size_t shown = filing.FileListShownCnt();
        if (shown == 0) continue;
        file->AddItem(new kvoSeparatorItem);
        long n = 0;
        for (std::size_t i = 0; i < shown; ++i) {
            const FileNameSpec entry(filing.m_recentFiles[i].c_str());
            const std::string label =
                std::to_string(++n) + " " + (filing.m_showPath ? entry.path : "") + entry.name;
            bar->AppendItem(kFileMenu, label.c_str(), kFileMenu * 256 + 23 + n);
        }
    }
}

kvoDrawWindowClass* DrawingOfId(short id) {
    for (short s = 0; s < WINDOW_Count(); ++s)
        if (kvoWindowClass* w = WINDOW_AtSlot(s); w && w->kind == kWinDrawing && w->id == id)
            return dynamic_cast<kvoDrawWindowClass*>(w);
    return nullptr;
}

// The Edit menu's Paste follows the system clipboard, which other programs fill while this one
// waits: it is brought up to date whenever the menus are about to be used.
class ShellMenus : public SysMenuLayer {
public:
    long MenuKey(unsigned char ch) override {
        UpdatePaste();
        return Native()->MenuKey(ch);
    }
    long MenuSelect(Point where) override {
        UpdatePaste();
        return Native()->MenuSelect(where);
    }
    void HiliteMenu(short menu) override { Native()->HiliteMenu(menu); }
    void CheckDeskAccessories(short menu, short item) override {
        Native()->CheckDeskAccessories(menu, item);
    }
    void HandleHelp(long pick) override { Native()->HandleHelp(pick); }
    void HandleOSXHelp(long pick) override { Native()->HandleOSXHelp(pick); }

private:
    static constexpr short kPasteItem = 7;
    static SysMenuLayer* Native() { return SYS_NativeMenuLayer(); }
    static void UpdatePaste() {
        const bool own = globals && globals->m_clipboard && globals->m_clipboard->GetFirst();
        if (menuBar && (own || SYS_ClipboardHoldsPicture()))
            menuBar->EnableItem(kEditMenu, kPasteItem, 1);
    }
};
ShellMenus gShellMenus;

} // namespace

void SHELL_InstallAutoSaveHost() {
    kvoAutoSaveHost& host = PREFS_AutoSaveHost();
    host.drawingOpen = [](short id) { return DrawingOfId(id) != nullptr; };
    host.writeBackup = [](short id, FileNameSpec const& target) -> short {
        kvoDrawWindowClass* drawing = DrawingOfId(id);
        if (!drawing) return 0;
        kvoDrawWindowClass* current = WINDOW_CurDrawWindow();
        const bool other = !drawing->DocumentIsCurrent();
        if (other) drawing->UpdateGlobalPtrs(0);
        FILE_SetSelection(FILE_SAVE_BACKUP, 1);
        const short written = FILE_WriteTheFile(target, 1, FILE_SAVE_BACKUP);
        FILE_SetSelection(FILE_SAVE_BACKUP, 0);
        char full[2 * kFileNameSpecText];
        if (written && target.FullName(full, sizeof full)) {
            // An untitled drawing goes by its window's name ("Untitled 1").
            const bool named = drawing->file.name[0] != '\0';
            FILE_NoteBackup(id, named ? drawing->file.name : SS_Text(kStr605_Untitled), full);
        }
        if (other && current) current->UpdateGlobalPtrs(0);
        return written;
    };
    host.tell = [](const std::string& text) { PROMPT_Message(4, 0, text.c_str()); };
    // Files found read-only when they were opened are someone else's: they are left alone. The
    // permission bits a file had are given back exactly as they were.
    PREFS_NetFileSharingSlot() = [](short on) {
        static std::map<std::string, mode_t> held;
        for (short s = 0; s < WINDOW_Count(); ++s) {
            auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
            char full[2 * kFileNameSpecText];
            if (!w || w->file.readOnly || w->file.untitled || !w->file.FullName(full, sizeof full))
                continue;
            struct stat st {};
            if (stat(full, &st) != 0) continue;
            if (on) {
                if (st.st_mode & 0222) held[full] = st.st_mode & 07777;
                chmod(full, st.st_mode & 07777 & ~mode_t(0222));
            } else if (auto it = held.find(full); it != held.end()) {
                chmod(full, it->second);
                held.erase(it);
            } else {
                w->file.SetReadOnly(0);
            }
        }
    };
}

namespace {

void WaitForNextCommand() {
    while (!NewOption) {
        Poll();
        window_UpdateMenuItems();
        REN2_WindowActivated();
    }
}

} // namespace

void Perform_Option(short menuId, short item) {
    if (globals && globals->m_extentsStale) ENTLIST_UpdateWindowExtents(1);
    // Escape that ended the running tool: a selection is let go first and the tool goes on;
    // with nothing selected the select tool takes over. A tool picked since wins over an
    // Escape left from the tool before.
    static short lastMenuId = -1, lastItem = -1;
    const bool picked = menuId != lastMenuId || item != lastItem;
    lastMenuId = menuId;
    lastItem = item;
    if (globals && globals->m_abortHit) {
        if (picked) {
            globals->m_abortHit = 0;
        } else if (ENTSEL_GetFlagCount(0) == 0) {
            POPUP_SetCurOption(kToolsMenu, kSelectTool);
            globals->m_menuId = kToolsMenu;
            globals->m_menuItem = kSelectTool;
            globals->m_abortHit = 0;
            return;
        } else if (gSelect) {
            gSelect->DeSelect(1);
        }
    }
    const CommandRow* row = COMMAND_Find(CommandKind::kTool, menuId);
    if (row && row->run(item)) return;
    // A pair no family runs says so; one whose family waits for a drawing waits silently.
    if (!row && menuId >= 0 && menuId != kNoToolMenu)
        PROMPT_Message(1, 0, SS_Text(kStr874_ThisCommandIsNot).c_str());
    WaitForNextCommand();
}

namespace {

bool g_quitTold = false;

void QuitRequested() {
    if (g_quitTold) return;
    g_quitTold = true;
    PREFS_Quitting();
}

} // namespace

namespace {

// A backup of every drawing with unsaved changes, then closing asks nothing.
void KeepUnsavedWork() {
    auto& write = PREFS_AutoSaveHost().writeBackup;
    for (short s = 0; s < WINDOW_Count() && write && prefs && prefs->m_filing; ++s) {
        auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
        if (!w || !w->Changed()) continue;
        const bool named = w->file.name[0] != '\0';
        const std::string name = prefs->m_filing->BackupName(
            w->id, named ? w->file.name : SS_Text(kStr605_Untitled).c_str());
        FileNameSpec target(FILE_BuildBackupFile("").c_str(), name.c_str());
        target.untitled = 0;
        target.SyncLocation();
        if (!write(w->id, target))
            MSGLOG_AddErrorMsg(("Quit: no backup of " + name).c_str(), __FILE__, __LINE__);
    }
    FILE_KeepBackupNotes(true);
}

} // namespace

void CheckFileClose() {
    if (!globals) return;
    const short request = globals->m_closeRequest;
    if (request == 1) {
        globals->m_activeAuxView = nullptr;
        WINDOW_Close(globals->m_curWindow);
    } else if (request == 2) {
        // Asked by SIGTERM, nobody answers questions: unsaved work is kept as backups, which
        // the next start offers back, and the drawings close without asking.
        if (SYS_QuitBySignal()) KeepUnsavedWork();
        // The groups hear of the quit while the windows still stand (the layout is saved).
        QuitRequested();
        WINDOW_Quit();
        FILE_KeepBackupNotes(false);
        // A refused quit: the next request tells the groups again.
        if (!Quitting) g_quitTold = false;
    }
    if (request == 1 || request == 2) {
        globals->m_closeRequest = -1;
        // A running eyedropper must not keep a source from the drawing just closed.
        ENTLIST_ResetDropper();
    }
    SYS_SetCursor(0);
}

void SHELL_InstallLowerHooks() {
    UI_InstallLowerHooks();
}

bool SHELL_StartUp(const std::vector<std::string>& files, int* status) {
    int ignored = 0;
    if (!status) status = &ignored;
    *status = 0;
    bHandleEvent = 0;
    bStillInitializing = 1;
    SHELL_InstallLowerHooks();
    SHELL_InstallCommands();
    // A display that goes away leaves nobody to ask: unsaved work is kept as backups, which the
    // next start offers back.
    SYS_SetDisplayLostHandler(KeepUnsavedWork);
    RedirectStreams();

    if (!MSGLOG_AppLogAppender()) {
        std::string reason;
        const std::string path = FILE_BuildTempFile("AppLog.log");
        if (path.empty() || !MSGLOG_OpenAppLog(path, &reason)) {
            TellConsole("Can't open file 'AppLog.log'. System error: " +
                        (reason.empty() ? std::string(std::strerror(errno)) : reason));
            RestoreStreams();
            *status = 1;
            return false;
        }
    }

    kvoBuildId = static_cast<long>(10 * ModelingVersion);
    SYS_InitUniverse(ModelingVersion);
    const std::string product = std::string("Product: ") + kProduct + " v" + kVersion;
    MSGLOG_AddInfoMsg(product.c_str(), nullptr, -1);

    FILE_InstallStringsIni();
    if (!Init_InternationalStrings()) {
        SYS_AlertDialog(1, "Unable to load 'strings' file.", "Installation problem!");
        Cleanup_InternationalStrings();
        SYS_CloseUniverse();
        RestoreStreams();
        *status = 1;
        return false;
    }

    // The dashed, phantom and hidden line fonts go by the names of strings 4153 to 4155.
    LFM_DashedFontName() = SS_Text(kStr4153_DASHED);
    LFM_PhantomFontName() = SS_Text(kStr4154_PHANTOM);
    LFM_HiddenFontName() = SS_Text(kStr4155_HIDDEN);
    LFM_SetFontIds();

    // The toolkit draws message boxes from here on.
    DLGC_Init();
    // Warnings and errors of the log can show in the message log window from here on.
    MSGLOG_AttachWindow();
    MENUBAR_BuildMenus();
    WINDOW_Init();
    WINDOW_ReserveSlotZero();
    SYS_SetMenuBarHeight(kMenuStrip);
    CreatePromptWindow();
    WINDOW_CreateStatusWindow();
    gQBar = new QuickBarClass;
    SYS_SetQuickBar(gQBar);
    if (menuBar) menuBar->SetMenuBar(1);
    // The preferences dialog and its pages, the standard views that follow the view
    // convention, and the last tool options and recent files kept from run to run.
    PREFSDLG_Install();
    // View > Render Options and the view tools' double clicks edit the render modes.
    DLG_InstallRenderOptions();
    // A user preset chosen in the Shade Options reaches the render world.
    RENSETDLG_Install();
    // Edit Background and Edit Foreground open the material and shader editor, whose scene
    // preview renders the drawing's view.
    REN2_SetShaderEditor(&RENDERMATDLG_EditShader);
    RENDERMATDLG_SceneRenderSlot() = [](unsigned mode) { ren2_MenuRender(mode, 0, 0); };
    // View > Photo Render > Render to File asks the image's type, size and render mode first.
    REN2_SetRenderFileDialog([](REN2_FileSettings& s) -> short {
        int32_t mode = int32_t(s.mode);
        short type = short(s.type);
        if (!RENFILEDLG_AskImage(mode, type, s.width, s.height)) return 0;
        s.mode = unsigned(mode);
        s.type = static_cast<unsigned short>(type);
        return 1;
    });
    // The animation tools ask the frame size, count and camera in its movie form.
    REN2_SetMovieDialog([](REN2_MovieSettings& s) -> short {
        RENFILEDLG_Movie m;
        m.mode = int32_t(s.mode);
        m.width = s.width, m.height = s.height, m.aspect = s.aspect;
        m.fieldOfView = s.fieldOfView;
        m.frames = s.frames;
        m.eye = s.eye, m.ref = s.ref;
        if (!RENFILEDLG_AskMovie(s.dialog, m)) return 0;
        s.mode = unsigned(m.mode);
        s.width = m.width, s.height = m.height;
        s.fieldOfView = m.fieldOfView;
        s.frames = m.frames;
        s.eye = m.eye, s.ref = m.ref;
        return 1;
    });
    // The render library's previews say once when there is no renderer to make them.
    ITEMPREVIEW_NoRendererAlert() = &REN2_NoRendererAlert;
    // View > New View and Named Views, the perspective distance and Edit > Change Resolution.
    DLG_InstallViewDialogs();
    DLG_InstallFalseColor();
    // View > Surface Analysis > Environment Map and the property palette edit the map.
    DLG_InstallEnvMapEditor();
    // View > Ambient Light, the zebra analyses' settings and the eyedropper's filters.
    DLG_InstallLightProps();
    DLG_InstallZebraSettings();
    DLG_InstallEyeDropFilters();
    // Window > Edit Object, the entity menu's edit item and the double click open the palette.
    DLG_InstallEntEdit();
    // Its instance pages change instances through the instance tools.
    ENTEDIT_InstanceHooks() = {&INST_GetXFormType, &INST_ModifyInstance, &INST_GetForceFlag};
    // Its array page runs the duplicate dialogs on the transform tools' arrays.
    ENTEDIT_ArraySynchHooks() = {&XFORM_Synch_FASolid_Dialog_Polar,
                                 &XFORM_Synch_FASolid_Dialog_Cylin,
                                 &XFORM_Synch_FASolid_Dialog_Sphere};
    DEDLG_Install();
    // Window > Snap Filters and Window > Equations.
    DLG_InstallSelectMask();
    DLG_InstallFontBars();
    DLG_InstallSnapFilters();
    RENLIBDLG_Install();
    DLG_InstallEquations();
    // The Objects page moves a hole to a point picked on a face with the solid tools' pick.
    DEO_PickOnFaceHook() = &SOLIDUIO_GetPtOnFace;
    XHD_MakeStdIList();
    // Pen > Cross Hatch and Hatch Selection; the hatch offers the solid tools' gap markers.
    XHATCHDLG_Install();
    XHATCHDLG_Hooks().askShowCurveGaps = AskShowCurveGaps;
    // File > Import, Export and Convert Files.
    DLG_InstallFilesDialogs();
    // DXF drawings by File > Open; a DWG file is refused with a message.
    DXF_Install();
    // ClarisCAD drawings by File > Open and the command line.
    CLARIS_Install();
    FILTER_InstallLegacy();
    // Part scripts behind File > Insert Part.
    PARTSCRIPT_Install();
    PREFS_ViewDefsChangedSlot() = [](short aerospace) { VIEW_InitViews(aerospace); };
    PREFS_RecentFilesChangedSlot() = &LoadRecentFilesMenu;
    PREFS_KeepSessionState(true);
    SHELL_InstallAutoSaveHost();
    LAYOUT_Install();
    g_quitTold = false;
    // The background picture of the views, from an image file of the textures folder.
    PREFS_PictureLoaderSlot() = [](const std::string& path) -> std::shared_ptr<PictClass> {
        auto picture = std::make_shared<PictClass>(path.c_str());
        if (picture->LoadError() || picture->Pixels().empty()) return nullptr;
        return picture;
    };
    PREFS_Init();
    // What writes killed in earlier runs left beside the settings and the recent drawings.
    if (prefs && prefs->m_filing)
        FILE_RemoveStrayTemporariesAtStart(prefs->m_filing->m_recentFiles);
    if (prefs && prefs->m_color && prefs->m_color->GetEnableBgImage())
        prefs->m_color->ReadBackgroundImage();
    // The render world after the preferences; it finds the renderer, if one is installed.
    REN2_Init(1);
    VIEW_SetPhotoRepaintHook(&PHOTORENDER_Repaint);
    RND2_auxViewRenderer = &PHOTORENDER_RenderAuxViewToImage;
    // Textures come from every copy of the textures folder, the user's first, then from the
    // image paths of the render settings.
    if (REN2_pRenderWorld)
        REN2_pRenderWorld->_TextureFolders = REN2_TextureFolders(FILE_FolderCopies(12));
    JOURN_Init();
    KB_Init();
    // Grid snapping starts as the grid preferences say.
    if (SmartCursor && prefs && prefs->m_grid)
        SmartCursor->SetFilterOption(9, prefs->m_grid->SnapOnAtStart, 1);
    const std::string about = std::string("About ") + kvoAppTitle + "...";
    SYS_SetMenuItemString(SYS_MenuOfId(kMenuApp), 1, about.c_str());
    // The application menu's items run through the command table like every other item.
    SYS_SetCommandHandler([](short menu, short item) { instream_options(menu, item); });
    SYS_SetMenuLayer(&gShellMenus);
    Quitting = 0;
    NewOption = 0;
    globals = new GlobalClass();
    DLG_SplashSetUp(0);
    // The pen styles: the built-in ones and the user's from "PenStyles.ini".
    STYLE_DocumentChangedHook = [] { WINDOW_SetFileChanged(1); };
    InitStyleManager(FILE_BuildIniFile(2, 14));
    LINK_InitLinkEngine();
    // A hatch pattern's lengths are expressions, as every number the user gives.
    HATCH_SpecNumberHook = [](const char* text, double* value) {
        return EXPEVAL_Expression(text, nullptr, value, false) == 1;
    };
    // Hatch lines are drawn without the wireframe depth offset, in the current render mode.
    HATCH_WireDepthHook = [](short kind) {
        return RND_SetWireDepth(kind, short(RenderOptions.renderMode), nullptr, 1);
    };
    // The selection manager, after the application-wide state.
    ENTSEL_Startup();
    // The named colours, which the colour palettes show and edit.
    rgbTable = new RGBTableClass();
    // The render modes and shade options of the last run.
    RND_CreateRenderOptions();
    // The views reach the entities, the windows and the tools through these.
    VIEW_InstallServices();
    VIEWUIO_InstallToolHooks();
    // Texts: their view side, file reader, menus and palette.
    TEXT_Install();
    // What an edit erases from a drawing window is repainted by the window's next update.
    ENTU_SetInvalidRectProc(&SYS_InvalidRect);
    // Recording a journal movie asks for its options through the utility dialog.
    JOURN_SetMovieOptionsProc(&DLG_AskMovieOptions);
    // Saved drawings get icons of the drawing window's picture through the icon helper.
    FILE_IconHelper().capture = [](const char* path, bool zoom, bool whiteBackground) {
        APP_SaveScreenToBmpFile(path, zoom, whiteBackground);
    };
    // A drag with Command held is a stroke.
    globals->SetExecuteWhenCmdHit(&EVT_ExecuteStrokeCmd);

    // The modeler session and its file hooks come before the start-up drawing, whose bodies
    // need them.
    GEI_SetSessionHooks(GEI_SessionHooks{&SYS_KeyHit, &NewOption});
    // Primitive solids read from drawings regenerate through the solid regeneration table.
    SOLIDU_RegisterPrimitives();
    SOLIDU_RegisterProfiles();
    SOLIDU_RegisterFeatures();
    // Surfaces of every construction kind, the fitted ones included.
    SURFU_InstallFittedRoutines();
    {
        // The session sends the standard streams to its own log files.
        std::fflush(stdout);
        std::fflush(stderr);
        const int out = dup(1), err = dup(2);
        GEI_Init();
        std::fflush(stdout);
        std::fflush(stderr);
        if (SHELL_keepConsole || gConsoleOut < 0) {
            dup2(out, 1);
            dup2(err, 2);
        }
        close(out);
        close(err);
    }
    GEI_InstallFeatureClueQueries();
    GEI_InstallNativeHooks();
    InstallPolygons();
    APP_InstallDimensions();
    DIMEN_InstallTools();
    AUXVIEW_Install();
    AUXVIEW_Cutters() = {TrimListToCircle};
    // The drawing view tools: their palette, entering views by a click, pasting links.
    AUXVIEWTOOLS_Install();
    PICT_Install();
    FILE_SetWindowCaptureHook(APP_CaptureDrawingArea);
    GROUP_Install();
    DCM_SetViewFrameHook([](double* width, Pt3D* across, Pt3D* up) {
        if (!curview) return false;
        *width = curview->viewMax.x - curview->viewMin.x;
        *up = curview->upPt;
        *across = curview->viewNorm ^ curview->upPt;
        return true;
    });
    DCM_RefreshHooks().explorer = [] { FEAT_SetFromSelections(0); };
    DCM_RefreshHooks().equations = [] { DLG_EquationUpdate(1); };
    SKETCH_RenderModeProc = []() -> unsigned char {
        return RenderOptionsExist ? RenderOptions.staticMode : 0;
    };
    SKETCH_RepaintProc = [] {
        if (curDrawView) curDrawView->Change(1);
    };
    SYMBOL_Install();
    SKETCH_Install();
    // A save or a close ends a symbol edit and sketch mode first: neither is stored half-done,
    // and the document's own undo list is back before the window lets go of it.
    FILE_SetEndEditingHook([] {
        SYMBOL_EndEditing();
        DCMUIO_DisableSketch();
    });
    ATTBOM_Install();
    HOTBTN_Install();
    SOUND_Install();
    CALC_Install();
    FILE_SetModelerFileInfo(GEI_SetApplicationFileInfo);
    SYS_SetOpenFilePatterns(&FILE_OpenFilePatterns);
    JOURNAL_InstallHooks();

    CPUIO_Install();
    // The palettes come after the first drawing, which leaves their column free.
    WINDOW_paletteColumnAhead = MENU_ToolsColumnRight();
    WINDOW_AddDrawing(1);
    LoadStartupFile();
    // The line fonts of "tesk.lin", after the start-up drawing.
    LFM_InitTable(FILE_BuildIniFile(2, 28), SS_Text(kStr4152_SOLID).c_str());
    // The palettes' button pictures, then the palettes (the modeler session is already up).
    SYS_LoadPictureResources((_GetInstallDirectory() + "Pictures/").c_str());
    globals->SetExecutePopDblClick(&POPUP_ExecuteDblClick);
    WINDOW_InstallPaletteCommands();
    WINDOW_InstallStatusWidgets();
    MENU_Init();
    WINDOW_EnablePaletteItems();
    // A unit change gives the built-in pen styles their weights for the new unit first.
    static void (*penUnitsChange)() = nullptr;
    penUnitsChange = penHooks.unitsChange;
    penHooks.unitsChange = [] {
        if (StyleManager) StyleManager->ChangeUnits();
        if (penUnitsChange) penUnitsChange();
    };
    // The shortcut list names the palettes' tools, which exist only now; the saved keys follow.
    KB_Read(nullptr);
    KB_Sort();
    TrackBall = new kvoTrackBall;
    // Fewer monitors than at the last run: the palettes come back onto the main screen.
    GetCountMonitors(0);

    if (menuBar) {
        // Undo is offered as the drawing's list allows: nothing to take back at the start.
        if (undo)
            undo->SetUndoMenu(0);
        else
            menuBar->EnableItem(kEditMenu, 1, 0);
        menuBar->EnableItem(kEditMenu, 6, 1);
        menuBar->EnableItem(kFileMenu, 6, 1);
        menuBar->EnableItem(kFileMenu, 5, 0);
        menuBar->EnableItem(kFileMenu, 7, 0);
    }
    WINDOW_SetCurrentWindow(globals->m_curWindow, 6);
    // The 3D layer, lit by the drawing's lights; bodies facet on their first shaded paint.
    SYS_Set3DLightsHook(&LIGHT_SetLights);
    SYS_SetLayerChangeHook(&DLG_LayerChange);
    RND_SetFineFacetter([](EntData* e, double const tolerances[4]) {
        double t[4] = {tolerances[0], tolerances[1], tolerances[2], tolerances[3]};
        GEI_EntityMesh(e, t, 0, 0, nullptr);
    });
    InitDefaultImage();
    globals->m_has3D = SYS_3DLibInit(VIEW_Camera(curDrawView));
    bHandleEvent = 1;
    // The menus that follow the selection start from the empty one.
    ENTLIST_SetMenus(0);
    SYS_SetCursor(0);
    DLG_SplashRefresh();
    DLG_SplashTearDown();
    ENTLIST_SetMenus(0);
    WaitForIdlePass();
    // The palettes and the first drawing window come back where they were.
    if (auto& layout = PREFS_LayoutSlot()) layout(PrefsLayout::kRestore);
    // The font menus list the fonts the start-up drawing uses; the perspective tool follows
    // its view.
    ENTU_UpdateUsedFonts();
    TEXT_UpdateFontMenu(kTextFontMenu);
    TEXT_UpdateFontMenu(kDimFontMenu);
    VIEWUIO_UpdatePerspectiveTool();
    OpenDocuments(files);
    // Work an earlier session did not close, offered back once.
    if (SHELL_offerBackups) FILE_OfferUnclosedBackups();
    bStillInitializing = 0;
    WINDOW_DrawAllWindows(kDrawNormal);
    return true;
}

void SHELL_MainLoop() {
    while (!Quitting) {
        NewOption = 0;
        // A failed checked allocation is told here, with the low-memory alert, once per run; a
        // pending close or quit is let through first.
        if (globals->m_closeRequest != 1 && globals->m_closeRequest != 2) SafeLowMemoryCheck(1);
        // A hidden selection filter filters nothing.
        if (globals->m_curWindow != -1) DLG_SelectMaskAll(0);
        window_UpdateMenuItems();
        REN2_WindowActivated();
        Perform_Option(globals->m_menuId, globals->m_menuItem);
        CheckFileClose();
        GEI_DeleteDeltaStates();
    }
}

int SHELL_ShutDown() {
    // The main loop ends on a quit request; the groups hear of it before the windows go.
    QuitRequested();
    // The message log window goes while the toolkit still stands.
    MSGLOG_DetachWindow();
    // The Edit Object palette goes while the drawings it shows still stand.
    DLG_EditEntity(0);
    EXPEVAL_Expression(nullptr, nullptr, nullptr, false);
    POPUP_CleanUp();
    // The explorer goes while the windows still stand; it writes its current tab.
    DLG_DesExplorer(0, 0);
    DLG_AttBom(100);
    DLG_AttBom(0);
    DLG_SelectMaskUpdate(kMaskAtQuit);
    DLG_SelectMask(nullptr);
    DLG_SelectFontUpdate(5, 0);
    DLG_SelectFont(nullptr);
    DLG_SelectDimFontUpdate(5, 0);
    DLG_SelectDimFont(nullptr);
    DLG_SnapFilters(100);
    DLG_SnapFilters(0);
    RENLIBDLG_MenuRenLibraryCB(100, 0);
    RENLIBDLG_Init(0);
    DLG_Equation(100);
    DLG_Equation(0);
    XHATCHDLG_MenuAction(99, 99);
    delete xhd_StdIList;
    xhd_StdIList = nullptr;
    delete TrackBall;
    delete gQBar;
    // The drawing windows are closed by now; the prompt and status windows go with the table.
    for (short slot = WINDOW_Count() - 1; slot >= 0; --slot)
        if (kvoWindowClass* w = WINDOW_AtSlot(slot)) WINDOW_Destroy(w->id);
    PromptWindowId = StatusWindowId = -1;
    PROMPT_CleanUp();
    SYS_SetCommandHandler(nullptr);
    SYS_SetMenuLayer(nullptr);
    MENUBAR_ReleaseMenus();
    Cleanup_InternationalStrings();
    VIEW_SetPhotoRepaintHook(nullptr);
    RND2_auxViewRenderer = nullptr;
    REN2_Init(0);
    PREFS_CleanUp();
    PREFS_AutoSaveHost() = kvoAutoSaveHost();
    PREFS_LayoutSlot() = nullptr;
    PREFS_NetFileSharingSlot() = nullptr;
    PREFS_ViewDefsChangedSlot() = nullptr;
    PREFS_DraftAsstMakerSlot() = nullptr;
    PREFS_PictureLoaderSlot() = nullptr;
    PREFS_RecentFilesChangedSlot() = nullptr;
    GEI_SetSessionHooks(GEI_SessionHooks{});
    ENTU_SetInvalidRectProc(nullptr);
    JOURN_SetMovieOptionsProc(nullptr);
    JOURN_Cleanup();
    ENTSEL_Shutdown();
    // Destroying the pen-style manager writes the user styles back.
    CleanUpStyleManager();
    HATCH_WireDepthHook = nullptr;
    HATCH_SpecNumberHook = nullptr;
    delete globals;
    globals = nullptr;
    delete rgbTable;
    rgbTable = nullptr;
    RND_DestroyRenderOptions();
    SYS_3DLibExit();
    SYS_Set3DLightsHook(nullptr);
    SYS_SetLayerChangeHook(nullptr);
    SYS_SetOpenFilePatterns(nullptr);
    SYS_CloseUniverse();
    RestoreStreams();
    return 0;
}

namespace {

constexpr const char* kUsage =
    "Usage: quillmark [FILE...] [--print FILE...]\n"
    "       quillmark --write-dxf DRAWING OUT\n"
    "       quillmark --convert-dxf\n"
    "       quillmark --help\n"
    "\n"
    "Opens each drawing FILE in a window of its own.\n"
    "  --print FILE...          opens and prints the files named after it; started with\n"
    "                           nothing else to open, the program ends once they are printed\n"
    "  --write-dxf DRAWING OUT  writes the drawing DRAWING as the DXF file OUT, then ends\n"
    "  --convert-dxf            turns \"dxf_copy\" of the temporary folder into \"dxf_copy.fn\"\n"
    "                           with the older DXF translator, then ends\n"
    "  --help                   prints this and ends\n";

} // namespace

int SHELL_Run(int argc, char** argv) {
    // Asked for its options, the program prints them and opens nothing, not even the display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // SIGTERM becomes the desktop's quit request. The files named here are opened by the shell
    // itself after the first idle pass, with its own messages for missing and unreadable files.
    // Two doors to the older DXF translator, which no menu reaches: "--convert-dxf" turns the
    // temporary folder's "dxf_copy" into "dxf_copy.fn", "--write-dxf DRAWING OUT" writes the
    // drawing as DXF. Nobody is there to answer an alert: it goes to the standard error.
    const bool convert = argc == 2 && std::strcmp(argv[1], "--convert-dxf") == 0;
    const bool write = argc == 4 && std::strcmp(argv[1], "--write-dxf") == 0;
    if (argc > 0 && !convert && !write) SYS_SetLaunchArguments(1, argv);
    std::vector<std::string> files;
    for (int i = write ? 2 : 1; i < argc && !convert && !(write && i > 2); ++i)
        files.emplace_back(argv[i]);
    // The session sends the standard streams to its log files: the doors keep the caller's,
    // from the start, so that the start-up's own alerts (a drawing that does not open) wait for
    // nobody.
    static int callerErr = -1;
    if (convert || write) {
        SHELL_offerBackups = false;
        SHELL_unattended = true;
        callerErr = dup(2);
        DLG_MessageBoxResponderSlot() = [](const char* message, const char* title, short) {
            dprintf(callerErr, "%s: %s\n", title ? title : "", message ? message : "");
            return short(1);
        };
    }
    int status = 0;
    if (!SHELL_StartUp(files, &status)) {
        if (convert || write) {
            DLG_MessageBoxResponderSlot() = nullptr;
            close(callerErr);
        }
        return status;
    }
    if (convert || write) {
        if (convert) {
            ConvertDxfToFennic();
            status = 0;
        } else {
            // A drawing that did not open is not written as an empty file.
            kvoDrawWindowClass* w = WINDOW_CurDrawWindow();
            const bool opened = w && !w->file.untitled;
            status = opened && DXF_Write(FileNameSpec(argv[3]), 0, 2, 1, nullptr) ? 0 : 1;
        }
        DLG_MessageBoxResponderSlot() = nullptr;
        SHELL_ShutDown();
        close(callerErr);
        return status;
    }
    SHELL_MainLoop();
    return SHELL_ShutDown();
}
