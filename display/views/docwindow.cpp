#include "display/views/docwindow.h"
#include "model/entities/entsnap.h"

#include "display/views/docclose.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/selectmaskhook.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/menuids.h"
#include "model/annotations/textfontmenu.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/viewlist.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <cstring>

namespace {

// The drawing window whose document is in the current-document globals, null when none is.
kvoDrawWindowClass* gDocumentOwner = nullptr;

// The frame the window system draws around a drawing window's content: the title strip above,
// the borders at the sides and below.
constexpr short kFrameTop = 16, kFrameSide = 7, kFrameBottom = 10;
// The prompt window lies at y 20 to 61, the status window at the bottom 42 pixels.
constexpr short kPromptBottom = 61, kStatusHeight = 42;
// The gap drawings keep from the palettes' column.
constexpr short kPaletteGap = 2;
// A new window placed on one whose left or top passes this goes to (50, 84) instead.
constexpr short kPlaceLimit = 370;

std::string Text(unsigned id) {
    return SS_Text(id);
}

kvoDrawWindowClass* DrawWindowOfId(short id) {
    kvoWindowClass* w = nullptr;
    return WINDOW_IdToClass(id, &w) ? dynamic_cast<kvoDrawWindowClass*>(w) : nullptr;
}

short CurrentId() {
    const SysAppStateRefs* state = SYS_AppState();
    return state ? *state->curWindow : -1;
}

void SetCurrentId(short id) {
    if (const SysAppStateRefs* state = SYS_AppState()) *state->curWindow = id;
}

void EnableFileItem(short item, short on) {
    if (menuBar) menuBar->EnableItem(129, item, on);
}

// Where the palettes' column at the left of the screen ends: the tools palette's frame when the
// palette stands at the left edge (0 when it was moved away), and where it will end while it is
// not built yet.
short PaletteColumnRight() {
    const short tools = globals ? globals->FindSysWinId(kToolsSlot) : -1;
    if (WindowRef w = tools > 0 ? SYS_WindowOfId(tools) : nullptr)
        return w->content.left >= 0 && w->content.left <= 5 ? WM_OuterRect(w).right : 0;
    return WINDOW_paletteColumnAhead;
}

} // namespace

void WINDOW_FreeDrawingArea(short* l, short* t, short* r, short* b) {
    short width = 0, height = 0;
    SYS_GetScreenPixels(&width, &height);
    const short column = PaletteColumnRight();
    *l = static_cast<short>(column > 0 ? column + kPaletteGap + kFrameSide : kFrameSide);
    *t = static_cast<short>(kPromptBottom + 1 + kFrameTop);
    *r = static_cast<short>(width - kFrameSide);
    *b = static_cast<short>(height - kStatusHeight - kFrameBottom);
}

namespace {

// The smallest number from 1 up that no drawing window carries in its name "<605> n".
int FreeNumber(const std::string& base) {
    for (int n = 1;; ++n) {
        char name[300];
        std::snprintf(name, sizeof name, "%s %d", base.c_str(), n);
        bool taken = false;
        for (short s = 0; s < WINDOW_Count() && !taken; ++s)
            if (auto* d = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s)))
                taken = std::strcmp(d->file.Name(), name) == 0;
        if (!taken) return n;
    }
}

void FileChanged(short changed) {
    kvoDrawWindowClass* w = WINDOW_CurDrawWindow();
    if (!w) return;
    // Every change counts towards the drawing's automatic backup; a save starts the count anew.
    if (prefs && prefs->m_filing) {
        if (changed) {
            prefs->m_filing->CheckAutoSave();
        } else {
            prefs->m_filing->DecrCommandCount(1);
        }
    }
    if (globals) globals->m_fileChanged = changed ? 1 : 0;
    EnableFileItem(5, changed ? 1 : 0);
    WINDOW_DrawName(w->id);
    // Every edit ends here, drags inside a tool too: the scroll thumbs follow the drawing's
    // extents as it now stands, so that neither a redraw nor the drawing opened again moves them.
    if (changed && w->DocumentIsCurrent()) VIEW_ThumbsFollowEdit();
}

void SwitchBars(bool full) {
    kvoMenuBar* off = full ? menuBarSmall : menuBar;
    kvoMenuBar* on = full ? menuBar : menuBarSmall;
    if (off && off->Active()) off->SetMenuBar(0);
    if (on && !on->Active()) on->SetMenuBar(1);
}

} // namespace

kvoDrawWindowClass::kvoDrawWindowClass(short l, short t, short r, short b)
    : kvoWindowClass(kWinDrawing, l, t, r, b), m_list(std::make_unique<EntListClass>()),
      m_undo(std::make_unique<UndoList>()), m_layers(std::make_unique<LayerClass>(1, nullptr)) {
    drawView = VIEW_MakeStandardViews(viewlist, 0, 0, static_cast<short>(r - l - VIEW_SCROLL_BAND),
                                      static_cast<short>(b - t - VIEW_SCROLL_BAND), 0);
}

kvoDrawWindowClass::~kvoDrawWindowClass() {
    // The snap engine forgets the entities of a closed drawing.
    if (EntSnapEngine* snap = ENTSNAP_Engine()) snap->UpdateFile();
    if (DocumentIsCurrent()) {
        ReleaseCurrentDocument();
        gDocumentOwner = nullptr;
        if (CurrentId() == id) SetCurrentId(-1);
        if (globals && globals->m_pageProps == &settings.page) globals->m_pageProps = nullptr;
        if (WINDOW_CurrentSettings() == &settings) WINDOW_SetCurrentSettings(nullptr);
    }
    // The undo records refer to the entities: they go first.
    m_undo.reset();
    m_list.reset();
    m_layers.reset();
    VAR_FreeList(m_vars);
    VAR_FreeRelations(m_relations);
}

bool kvoDrawWindowClass::DocumentIsCurrent() const {
    return gDocumentOwner == this;
}

short kvoDrawWindowClass::Changed() const {
    return DocumentIsCurrent() ? WINDOW_fileChangedState : m_changed;
}

void kvoDrawWindowClass::ReleaseCurrentDocument() {
    delete undo;
    undo = nullptr;
    delete thelist;
    thelist = nullptr;
    delete layerlist;
    layerlist = nullptr;
    VAR_FreeList(varList);
    varList = nullptr;
    VAR_FreeRelations(varRelations);
    varRelations = nullptr;
    ForgetViews();
}

void kvoDrawWindowClass::ForgetViews() {
    if (curDrawView && viewlist.Contains(curDrawView)) drawView = curDrawView;
    if (curview && viewlist.Contains(curview)) curview = nullptr;
    if (curDrawView && viewlist.Contains(curDrawView)) curDrawView = nullptr;
    if (::viewlist == &viewlist) ::viewlist = nullptr;
    if (cp == plane.get()) cp = nullptr;
}

void kvoDrawWindowClass::KeepDocument() {
    m_list.reset(thelist);
    thelist = nullptr;
    m_undo.reset(undo);
    undo = nullptr;
    m_layers.reset(layerlist);
    layerlist = nullptr;
    m_vars = varList;
    varList = nullptr;
    m_relations = varRelations;
    varRelations = nullptr;
    m_changed = WINDOW_fileChangedState;
    ForgetViews();
}

void kvoDrawWindowClass::MakeDocumentCurrent() {
    thelist = m_list.release();
    undo = m_undo.release();
    layerlist = m_layers.release();
    varList = m_vars;
    m_vars = nullptr;
    varRelations = m_relations;
    m_relations = nullptr;
    WINDOW_fileChangedState = m_changed;
    ::viewlist = &viewlist;
    if (!viewlist.Contains(drawView)) drawView = viewlist[0];
    curview = curDrawView = drawView;
    cp = plane.get();
    // Edit > Undo and Redo follow the document that is current now.
    if (undo) {
        undo->SetUndoMenu(0);
        undo->SetRedoMenu(0);
    }
}

void kvoDrawWindowClass::UpdateGlobalPtrs(short activate) {
    const bool wasCurrent = CurrentId() == id;
    // The selection belongs to the drawing left: it goes while that drawing is still current,
    // so that nothing picked there is acted on in this one.
    if (activate && !wasCurrent && thelist)
        if (EntSelection* selection = ENTSEL_Current()) selection->DeSelect(1);
    const bool otherDocument = gDocumentOwner != this;
    if (otherDocument) {
        if (gDocumentOwner) gDocumentOwner->KeepDocument();
        MakeDocumentCurrent();
        gDocumentOwner = this;
    }
    if (globals) {
        globals->m_fileChanged = WINDOW_fileChangedState ? 1 : 0;
        globals->m_pageProps = &settings.page;
    }
    WINDOW_SetCurrentSettings(&settings);
    if (prefs && prefs->m_filing) prefs->m_filing->SetCurrentFile(file);
    // Another document: the extents known are not its.
    if (!wasCurrent && globals) {
        globals->m_extentsStale = 1;
        globals->m_extValid = 0;
    }
    if (!activate) {
        // A document made current for a moment (a backup written): the Layers page follows it
        // there and back.
        if (otherDocument) DELayerMgr_Update(0);
        return;
    }
    if (!wasCurrent) NewOption = 1;
    // The snap feedback and the snapped entities belong to the window left.
    if (EntSnapEngine* snap = ENTSNAP_Engine(); !wasCurrent && snap) {
        snap->InitCursor(1);
        snap->UpdateFile();
    }
    SetCurrentId(id);
    SYS_SetCurrentWindow(id, 2);
    EnableFileItem(5, WINDOW_fileChangedState ? 1 : 0);
    if (!wasCurrent && WINDOW_viewShownHook) WINDOW_viewShownHook();
    // The selection filter lists what the drawing now current holds.
    if (!wasCurrent) DLG_SelectMaskUpdate(kMaskTypes | kMaskLayers | kMaskColors | kMaskForce);
    // The palettes that list the drawing's layers, objects and variables show this one's at
    // once: a row of the drawing left would act on the wrong drawing.
    if (!wasCurrent || otherDocument) {
        if (WINDOW_drawingsNamedHook) WINDOW_drawingsNamedHook();
        // The menus that list what the drawing holds: its user views and the fonts it uses.
        VIEW_UpdateUserMenu();
        ENTU_UpdateUsedFonts();
        TEXT_UpdateFontMenu(kTextFontMenu);
        TEXT_UpdateFontMenu(kDimFontMenu);
        DEDLG_Update();
        DLG_EquationUpdate(1);
        WINDOW_DrawPopups();
    }
}

template <class Act> void kvoDrawWindowClass::WithOwnDocument(Act act) {
    const short previous = CurrentId();
    kvoDrawWindowClass* owner = gDocumentOwner;
    if (owner == this) {
        SetCurrentId(id);
        act();
        SetCurrentId(previous);
        return;
    }
    // What the current document knows of its extents stays its own; this one's are made anew.
    unsigned char stale = 0, valid = 0;
    Pt3D lo, hi;
    DrawSizeProps* page = nullptr;
    // The drawing view being worked in is the current document's.
    AuxViewClass* active = nullptr;
    if (globals) {
        stale = globals->m_extentsStale;
        valid = globals->m_extValid;
        lo = globals->m_extMin;
        hi = globals->m_extMax;
        page = globals->m_pageProps;
        active = globals->m_activeAuxView;
        globals->m_activeAuxView = nullptr;
        globals->m_extentsStale = 1;
        globals->m_extValid = 0;
        globals->m_pageProps = &settings.page;
    }
    DrawingSettings* const currentSettings = WINDOW_CurrentSettings();
    if (owner) owner->KeepDocument();
    MakeDocumentCurrent();
    gDocumentOwner = this;
    WINDOW_SetCurrentSettings(&settings);
    SetCurrentId(id);
    // The tool's rubber bands and snap marks belong to the current window.
    ENTLIST_HoldFeedback(true);
    act();
    ENTLIST_HoldFeedback(false);
    KeepDocument();
    gDocumentOwner = owner;
    if (owner) owner->MakeDocumentCurrent();
    WINDOW_SetCurrentSettings(currentSettings);
    SetCurrentId(previous);
    if (globals) {
        globals->m_extentsStale = stale;
        globals->m_extValid = valid;
        globals->m_extMin = lo;
        globals->m_extMax = hi;
        globals->m_pageProps = page;
        globals->m_activeAuxView = active;
    }
}

void kvoDrawWindowClass::Update() {
    kvoWindowClass::Update();
    // The cleared content shows the window's own drawing again; a window not minimised while
    // a drawing is current, as a window of no document has nothing to show.
    if (CurrentId() >= 0 && !SYS_IsIconic(id))
        WithOwnDocument([] {
            if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 0, 0, nullptr);
        });
    SYS_DrawControls(id, 0);
}

void kvoDrawWindowClass::FitViews() {
    WithOwnDocument([] { VIEW_ChangeAllSizes(); });
}

void kvoDrawWindowClass::Resize(short x1, short y1, short x2, short y2) {
    kvoWindowClass::Resize(x1, y1, x2, y2);
    FitViews();
}

void kvoDrawWindowClass::Grow() {
    short l = left, t = top, r = right, b = bottom;
    SYS_getwininfo(id, &l, &t, &r, &b, 0);
    SetLimits(l, t, r, b);
    FitViews();
    Update();
}

void kvoDrawWindowClass::CloseWindow() {
    // A file held by this program (not found locked by someone else) is given back.
    if (!file.readOnly && !file.untitled) {
        short locked = 0;
        if (file.Exists(&locked) && locked) file.SetReadOnly(0);
    }
}

short WINDOW_CountDrawings() {
    short n = 0;
    for (short s = 0; s < WINDOW_Count(); ++s)
        if (WINDOW_AtSlot(s) && WINDOW_AtSlot(s)->kind == kWinDrawing) ++n;
    return n;
}

short WINDOW_AddDrawing(short startup) {
    const short previous = CurrentId();
    kvoDrawWindowClass* before = DrawWindowOfId(previous);
    if (globals && globals->m_menuId < 0) {
        globals->m_menuId = static_cast<short>(-globals->m_menuId);
        globals->m_menuItem = static_cast<short>(-globals->m_menuItem);
    }

    short l, t, r, b;
    if (startup || !before) {
        WINDOW_FreeDrawingArea(&l, &t, &r, &b);
    } else {
        l = before->left;
        t = before->top;
        r = before->right;
        b = before->bottom;
        if (l > kPlaceLimit || t > kPlaceLimit) {
            r = static_cast<short>(r - l + 50);
            b = static_cast<short>(b - t + 84);
            l = 50;
            t = 84;
        }
    }

    // Making the new document's layers marks whichever drawing is current; it is unchanged.
    const short changedBefore = WINDOW_fileChangedState;
    WINDOW_fileChangedHook = nullptr;
    auto* window = new kvoDrawWindowClass(l, t, r, b);
    WINDOW_fileChangedState = changedBefore;
    WINDOW_fileChangedHook = FileChanged;
    window->background = RGB8{255, 255, 255};
    short id = -1;
    if (!WINDOW_Adopt(window, &id)) {
        delete window;
        // The table refuses with its own alert; anything else is said here.
        if (WINDOW_Count() < kWindowTableSize)
            SYS_AlertDialog(1, "The new drawing window cannot be opened.", "Internal Error");
        if (before) before->UpdateGlobalPtrs(1);
        return 0;
    }

    WINDOW_MakeUntitled(window);
    if (!startup && !before && WINDOW_restoreDrawSizeHook)
        for (short slot = 0; slot < WINDOW_Count(); ++slot)
            if (WINDOW_AtSlot(slot) == window) WINDOW_restoreDrawSizeHook(slot);

    window->UpdateGlobalPtrs(1);
    CP_SetWorkPlane(nullptr, 1);
    WINDOW_SetFileChanged(0);
    if (!startup) {
        NewOption = 1;
        if (WINDOW_CountDrawings() == 1) SwitchBars(true);
    }
    if (PromptWindowId > 0) SYS_SetCurrentWindow(PromptWindowId, 2);
    if (StatusWindowId > 0) SYS_SetCurrentWindow(StatusWindowId, 2);
    SYS_SetCurrentWindow(id, 2);
    WINDOW_DrawName(id);
    if (WINDOW_drawingsOpenHook) WINDOW_drawingsOpenHook(true);
    window->Update();
    return 1;
}

void WINDOW_MakeUntitled(kvoDrawWindowClass* window) {
    if (!window) return;
    const std::string base = Text(kStr605_Untitled);
    const int number = FreeNumber(base);
    window->file = FileNameSpec();
    std::snprintf(window->file.name, sizeof window->file.name, "%s %d", base.c_str(), number);
    window->file.untitled = 1;
    if (window->id > 0) WINDOW_DrawName(window->id);
}

kvoDrawWindowClass* WINDOW_CurDrawWindow() {
    kvoWindowClass* w = nullptr;
    return WINDOW_CurDrawWinClass(&w) ? dynamic_cast<kvoDrawWindowClass*>(w) : nullptr;
}

void WINDOW_Update(short id, short what) {
    kvoWindowClass* w = nullptr;
    if (!WINDOW_IdToClass(id, &w)) return;
    auto* drawing = dynamic_cast<kvoDrawWindowClass*>(w);
    if (what == 1 && drawing) {
        drawing->UpdateGlobalPtrs(1);
        return;
    }
    if (drawing) ++drawing->updateRequests;
    SYS_InvalidRect(id, 0, 0, -1, -1);
}

void WINDOW_DrawName(short id) {
    kvoDrawWindowClass* w = DrawWindowOfId(id);
    if (!w) return;
    const std::string readOnly = w->file.readOnly ? Text(kStr604_ReadOnly) : std::string();
    char title[600];
    const ViewClass* shown = w->DocumentIsCurrent() && curDrawView ? curDrawView : w->drawView;
    std::snprintf(title, sizeof title, "%s%s--%s%s", w->file.Name(), w->Changed() ? "*" : "",
                  shown ? shown->name : "", readOnly.c_str());
    SYS_SetWinName(id, title);
    if (w->DocumentIsCurrent() && WINDOW_viewShownHook) WINDOW_viewShownHook();
    if (WINDOW_drawingsNamedHook) WINDOW_drawingsNamedHook();
}

void WINDOW_CloseWindow(short id) {
    kvoWindowClass* w = nullptr;
    if (!WINDOW_IdToClass(id, &w)) return;
    if (w->kind != kWinDrawing) {
        w->CloseWindow();
        return;
    }
    w->CloseWindow();
    // Its count and backup timer go with the window, not to the next one under its id.
    if (prefs && prefs->m_filing) prefs->m_filing->DrawingClosed(id);
    WINDOW_Destroy(id);

    short slot = -1;
    if (WINDOW_FindFirstDrawWindow(nullptr, nullptr, nullptr, nullptr, &slot)) {
        auto* next = static_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(slot));
        next->UpdateGlobalPtrs(1);
        WINDOW_DrawName(next->id);
        return;
    }
    // The last drawing: the program has no document until the next one opens.
    SetCurrentId(-1);
    thelist = nullptr;
    curview = curDrawView = nullptr;
    viewlist = nullptr;
    layerlist = nullptr;
    varList = nullptr;
    varRelations = nullptr;
    cp = nullptr;
    undo = nullptr;
    WINDOW_fileChangedState = 0;
    if (prefs && prefs->m_filing) {
        FileNameSpec none;
        std::snprintf(none.name, sizeof none.name, "%s", Text(kStr563_Untitled).c_str());
        none.untitled = 1;
        prefs->m_filing->SetCurrentFile(none);
    }
    if (menuBar) {
        menuBar->EnableItem(130, 1, 0);
        menuBar->EnableItem(130, 2, 0);
    }
    if (PromptWindowId > 0) SYS_SetCurrentWindow(PromptWindowId, 4);
    if (StatusWindowId > 0) SYS_SetCurrentWindow(StatusWindowId, 4);
    NewOption = 1;
    ENTU_ResetCurId();
    if (globals) {
        if (globals->m_menuId > 0) {
            globals->m_menuId = static_cast<short>(-globals->m_menuId);
            globals->m_menuItem = static_cast<short>(-globals->m_menuItem);
        }
        globals->m_fileChanged = 0;
        globals->m_pageProps = nullptr;
    }
    WINDOW_SetCurrentSettings(nullptr);
    if (WINDOW_drawingsOpenHook) WINDOW_drawingsOpenHook(false);
    if (!Quitting) SwitchBars(false);
    // Nothing lists the closed drawing's layers, objects or name any more.
    if (WINDOW_drawingsNamedHook) WINDOW_drawingsNamedHook();
    DEDLG_Update();
}

short WINDOW_Close(short id) {
    kvoDrawWindowClass* w = DrawWindowOfId(id);
    if (id <= 0 || !w) return 0;
    const short previous = CurrentId();
    // A drawing closed from behind (a quit asks each drawing in turn) leaves the drawing in front
    // its selection: closing deselects what it frees, so the front's records are set aside.
    EntSelection* selection = previous != id ? ENTSEL_Current() : nullptr;
    const int32_t selected = selection ? selection->count : 0;
    if (selection) selection->count = 0;
    w->UpdateGlobalPtrs(0);
    SetCurrentId(id);
    const short closed = WINDOW_closeDocument ? WINDOW_closeDocument() : 0;
    if (selection) selection->count = selected;
    if (!closed) {
        // A refused close (a cancelled quit asks the drawings in table order) leaves the drawing
        // in front current, not the one asked about.
        if (kvoDrawWindowClass* before = DrawWindowOfId(previous); before && before != w) {
            before->UpdateGlobalPtrs(0);
            SetCurrentId(previous);
        }
        return 0;
    }
    WINDOW_CloseWindow(id);
    DLG_SelectMaskUpdate(kMaskTypes | kMaskLayers | kMaskColors | kMaskForce);
    return 1;
}

void WINDOW_Quit() {
    Quitting = 1;
    NewOption = 1;
    for (;;) {
        short slot = -1;
        if (!WINDOW_FindFirstDrawWindow(nullptr, nullptr, nullptr, nullptr, &slot)) return;
        if (!WINDOW_Close(WINDOW_AtSlot(slot)->id)) {
            Quitting = 0;
            return;
        }
    }
}

void kvoDrawWindowClass::Zoom() {
    if (zoomState == 2) {
        kvoWindowClass::Zoom();
        return;
    }
    savedLeft = left;
    savedTop = top;
    savedRight = right;
    savedBottom = bottom;
    short l = 0, t = 0, r = 0, b = 0;
    WINDOW_FreeDrawingArea(&l, &t, &r, &b);
    Resize(l, static_cast<short>(t + 3), r, static_cast<short>(b - 3));
    zoomState = 2;
}

void kvoDrawWindowClass::DoubleClick(short isDouble, short, short) {
    // The tool that takes double clicks (the select tool) answers once the click is done.
    EntEditHooks& hooks = DLG_EntEditHooks();
    hooks.doubleClickPending = isDouble && globals && globals->GetExecuteWinDblClick() ? 1 : 0;
}
