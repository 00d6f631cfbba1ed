#include "app/shell.h"
#include "modeling/cad_entities/core/drawmodes.h"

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
#include "modeling/cad_entities/misc/texttools.h"
#include "modeling/files/filefilter_picture.h"
#include "modeling/files/oldtoolkit/olddxf.h"
#include "modeling/photorender/itempreview.h"
#include "modeling/photorender/kvorenderdecal.h"
#include "modeling/photorender/kvorenderprops.h"
#include "modeling/photorender/modelrenderprops.h"
#include "modeling/photorender/renderworld.h"
#include "modeling/photorender/rnd2.h"
#include "modeling/photorender/sunlight.h"

#include "app/fontbars.h"
#include "app/photorenderuio.h"
#include "modeling/acis/gei_face_queries.h"
#include "modeling/acis/gei_facets.h"
#include "modeling/acis/gei_native.h"
#include "modeling/acis/gei_session.h"
#include "modeling/base/filemgr/appfolders.h"
#include "modeling/base/filemgr/fileformats.h"
#include "modeling/base/filemgr/fileopen.h"
#include "modeling/base/filemgr/filesave.h"
#include "modeling/base/filemgr/filetypes.h"
#include "modeling/base/filemgr/iconhelper.h"
#include "modeling/base/filemgr/initable.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/filemgr/strayfiles.h"
#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/base/istring/stringids.h"
#include "modeling/base/msglog/msglog.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/entutil.h"
#include "modeling/cad_entities/core/meshuio.h"
#include "modeling/cad_entities/curves/curvetools.h"
#include "modeling/cad_entities/misc/dcmclass.h"
#include "modeling/cad_entities/misc/hatch.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/cad_entities/misc/pict.h"
#include "modeling/cad_entities/misc/poly.h"
#include "modeling/cad_entities/misc/polyview.h"
#include "modeling/cad_entities/misc/sketchdata.h"
#include "modeling/cad_entities/misc/varequation.h"
#include "modeling/cad_entities/solids/assembly.h"
#include "modeling/cad_entities/solids/assemblyuio.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidmenus.h"
#include "modeling/cad_entities/solids/solidprofile_select.h"
#include "modeling/cad_entities/solids/solidu_feature.h"
#include "modeling/cad_entities/solids/solidu_primitive.h"
#include "modeling/cad_entities/solids/solidu_profile.h"
#include "modeling/cad_entities/solids/soliduio_input.h"
#include "modeling/cad_entities/surfaces/ssurf_regen_fit.h"
#include "modeling/cad_entities/surfaces/surfmenus.h"
#include "modeling/cad_entities/surfaces/surfutil.h"
#include "modeling/dialogs/deobjects.h"
#include "modeling/dialogs/deobjectspg.h"
#include "modeling/dialogs/desexplorer.h"
#include "modeling/dialogs/dlglog/msglogdlg.h"
#include "modeling/dialogs/entedit.h"
#include "modeling/dialogs/enteditarray.h"
#include "modeling/dialogs/enteditinst.h"
#include "modeling/dialogs/envmapdlg.h"
#include "modeling/dialogs/equationsdlg.h"
#include "modeling/dialogs/eyedropdlg.h"
#include "modeling/dialogs/falsecolordlg.h"
#include "modeling/dialogs/importexportdlg.h"
#include "modeling/dialogs/itemlist.h"
#include "modeling/dialogs/layerdlgs.h"
#include "modeling/dialogs/lightpropsdlg.h"
#include "modeling/dialogs/modeless.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/dialogs/pagelayout.h"
#include "modeling/dialogs/prefsdlg.h"
#include "modeling/dialogs/qtmovoptsdlg.h"
#include "modeling/dialogs/rendermaterialdlg.h"
#include "modeling/dialogs/renderoptsdlg.h"
#include "modeling/dialogs/renfiledlg.h"
#include "modeling/dialogs/renlibdlg.h"
#include "modeling/dialogs/rensettingsdlg.h"
#include "modeling/dialogs/selectmaskdlg.h"
#include "modeling/dialogs/skiptexturesdlg.h"
#include "modeling/dialogs/snapfiltersdlg.h"
#include "modeling/dialogs/splashdlg.h"
#include "modeling/dialogs/viewdlgs.h"
#include "modeling/dialogs/xhatchdlg.h"
#include "modeling/dialogs/zebradlg.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/dsp.h"
#include "modeling/display/hideshow.h"
#include "modeling/display/lights.h"
#include "modeling/display/lighttools.h"
#include "modeling/display/rendermodes.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/rgbtable.h"
#include "modeling/display/surfanal.h"
#include "modeling/display/view.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/viewrepaint.h"
#include "modeling/display/viewtools.h"
#include "modeling/display/window/statuswin.h"
#include "modeling/display/window/winmenu.h"
#include "modeling/drafting/auxview.h"
#include "modeling/drafting/auxview/auxviewtools.h"
#include "modeling/files/ClarisCad/ClarisCadFilter.h"
#include "modeling/files/filefilter_dxf.h"
#include "modeling/files/filefilter_native.h"
#include "modeling/files/folder_c.h"
#include "modeling/files/partscript.h"
#include "modeling/macfiles/sys_alert.h"
#include "modeling/macfiles/sys_clipboard.h"
#include "modeling/macfiles/sys_cursor.h"
#include "modeling/macfiles/sys_dialoglayer.h"
#include "modeling/macfiles/sys_draw3d.h"
#include "modeling/macfiles/sys_filedialogs.h"
#include "modeling/macfiles/sys_getevent.h"
#include "modeling/macfiles/sys_images.h"
#include "modeling/macfiles/sys_journalmovie.h"
#include "modeling/macfiles/sys_menus.h"
#include "modeling/macfiles/sys_mouse.h"
#include "modeling/macfiles/sys_requests.h"
#include "modeling/macfiles/sys_resdialogs.h"
#include "modeling/macfiles/sys_screen.h"
#include "modeling/macfiles/sys_universe.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/misc/corner/corner.h"
#include "modeling/misc/entsel.h"
#include "modeling/misc/inst/inst.h"
#include "modeling/misc/xform/xformfa.h"
#include "modeling/misc/xform/xformtools.h"
#include "modeling/preferences/filingprefs.h"
#include "modeling/preferences/layoutprefs.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/appversion.h"
#include "modeling/ui/commandtable.h"
#include "modeling/ui/cpuio.h"
#include "modeling/ui/dialogc.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/expeval/expeval.h"
#include "modeling/ui/instream.h"
#include "modeling/ui/journalhooks.h"
#include "modeling/ui/kb.h"
#include "modeling/ui/lowerhooks.h"
#include "modeling/ui/mbar.h"
#include "modeling/ui/menufile.h"
#include "modeling/ui/menuids.h"
#include "modeling/ui/penuio.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/prompt.h"
#include "modeling/ui/promptbar.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/ui/snap/stroke.h"
#include "modeling/ui/tball.h"
#include "modeling/ui/toolsmenu.h"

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
    // A picture a material or decal names that is not in its folder is asked about.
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

// Polls until the platform has run an idle pass (every window of start-up drawn once).
void WaitForIdlePass() {
    Poll();
    if (!globals) return;
    globals->m_mouseIdle = 0;
    for (int i = 0; i < kIdlePolls && !globals->m_mouseIdle; ++i)
        Poll();
    globals->m_mouseIdle = 0;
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
        if (filing.m_recentFiles.empty()) continue;
        file->AddItem(new kvoSeparatorItem);
        long n = 0;
        for (const std::string& path : filing.m_recentFiles) {
            const FileNameSpec entry(path.c_str());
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
    if (globals && globals->m_abortHit) {
        globals->m_menuId = kToolsMenu;
        globals->m_abortHit = 0;
        return;
    }
    const CommandRow* row = COMMAND_Find(CommandKind::kTool, menuId);
    if (row && row->run(item)) return;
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

void CheckFileClose() {
    if (!globals) return;
    const short request = globals->m_closeRequest;
    if (request == 1) {
        globals->m_activeAuxView = nullptr;
        WINDOW_Close(globals->m_curWindow);
    } else if (request == 2) {
        // The groups hear of the quit while the windows still stand (the layout is saved).
        QuitRequested();
        WINDOW_Quit();
        // A refused quit: the next request tells the groups again.
        if (!Quitting) g_quitTold = false;
    }
    if (request == 1 || request == 2) globals->m_closeRequest = -1;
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
    // Textures come from every copy of the textures folder, the user's first.
    if (REN2_pRenderWorld) REN2_pRenderWorld->_TextureFolders = FILE_FolderCopies(12);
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
    AUXVIEW_Cutters() = {TrimListToCircle, CutListWithLine};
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
        menuBar->EnableItem(kEditMenu, 1, 1);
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
    globals->m_has3D = SYS_3DLibInit(VIEW_Camera(curDrawView));
    bHandleEvent = 1;
    SYS_SetCursor(0);
    DLG_SplashRefresh();
    DLG_SplashTearDown();
    WaitForIdlePass();
    // The palettes and the first drawing window come back where they were.
    if (auto& layout = PREFS_LayoutSlot()) layout(PrefsLayout::kRestore);
    OpenDocuments(files);
    bStillInitializing = 0;
    WINDOW_DrawAllWindows(kDrawNormal);
    return true;
}

void SHELL_MainLoop() {
    while (!Quitting) {
        NewOption = 0;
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

int SHELL_Run(int argc, char** argv) {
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
