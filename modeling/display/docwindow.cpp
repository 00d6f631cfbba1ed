/*
 * Moves a drawing window's document between the window's own members and the current-document
 * globals, so that one document at a time is in the globals. gDocumentOwner tells which window
 * that one belongs to. UpdateGlobalPtrs makes the switch: the old owner takes its objects back
 * first, then the new window hands its own over. While a window is the owner its members are
 * empty, so code that needs the document must read the globals, and the destructor releases from
 * there. The free functions open, find and refresh such windows by id.
 */
#include "modeling/display/docwindow.h"

#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/cad_entities/misc/varequation.h"
#include "modeling/macfiles/sys_appstate.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/preferences/prefs.h"
#include "modeling/undo/undo.h"

namespace {

// The drawing window whose document is in the current-document globals, null when none is.
kvoDrawWindowClass* gDocumentOwner = nullptr;

// New drawing windows open here (global content rectangle).
constexpr short kLeft = 40, kTop = 60, kRight = 640, kBottom = 460;

// Null both for an unknown id and for a window of another kind.
kvoDrawWindowClass* DrawWindowOfId(short id) {
    kvoWindowClass* w = nullptr;
    return WINDOW_IdToClass(id, &w) ? dynamic_cast<kvoDrawWindowClass*>(w) : nullptr;
}

} // namespace

// The new document stays in the members until UpdateGlobalPtrs makes it current. The views get the
// content size less the scroll band on each axis.
kvoDrawWindowClass::kvoDrawWindowClass(short l, short t, short r, short b)
    : kvoWindowClass(kWinDrawing, l, t, r, b), m_list(std::make_unique<EntListClass>()),
      m_undo(std::make_unique<UndoList>()), m_layers(std::make_unique<LayerClass>(1, nullptr)) {
    drawView = VIEW_MakeStandardViews(viewlist, 0, 0, static_cast<short>(r - l - VIEW_SCROLL_BAND),
                                      static_cast<short>(b - t - VIEW_SCROLL_BAND), 0);
}

kvoDrawWindowClass::~kvoDrawWindowClass() {
    // A current document lives in the globals, so it is released there. The owner must be cleared
    // too, or the next window to become current would call KeepDocument on a destroyed one.
    if (DocumentIsCurrent()) {
        ReleaseCurrentDocument();
        gDocumentOwner = nullptr;
        if (const SysAppStateRefs* state = SYS_AppState())
            if (*state->curWindow == id) *state->curWindow = -1;
    }
    // The undo records refer to the entities: they go first.
    m_undo.reset();
    m_list.reset();
    m_layers.reset();
    VAR_FreeList(m_vars);
}

bool kvoDrawWindowClass::DocumentIsCurrent() const {
    return gDocumentOwner == this;
}

// Frees in the same order as the destructor, undo before the entities, and nulls each global so
// that nothing keeps pointing at freed objects.
void kvoDrawWindowClass::ReleaseCurrentDocument() {
    delete undo;
    undo = nullptr;
    delete thelist;
    thelist = nullptr;
    delete layerlist;
    layerlist = nullptr;
    VAR_FreeList(varList);
    varList = nullptr;
    ForgetViews();
}

void kvoDrawWindowClass::ForgetViews() {
    // The current view is saved before it is cleared below, so the window comes back with the same
    // view. Globals that point at another window's views or plane are left alone.
    if (curDrawView && viewlist.Contains(curDrawView)) drawView = curDrawView;
    if (curview && viewlist.Contains(curview)) curview = nullptr;
    if (curDrawView && viewlist.Contains(curDrawView)) curDrawView = nullptr;
    if (::viewlist == &viewlist) ::viewlist = nullptr;
    if (cp == &plane) cp = nullptr;
}

// Takes back whatever the globals hold now, which may not be the objects handed over earlier. Call
// it only on the owner, since it would otherwise take another window's document.
void kvoDrawWindowClass::KeepDocument() {
    m_list.reset(thelist);
    thelist = nullptr;
    m_undo.reset(undo);
    undo = nullptr;
    m_layers.reset(layerlist);
    layerlist = nullptr;
    m_vars = varList;
    varList = nullptr;
    m_changed = WINDOW_fileChangedState;
    ForgetViews();
}

void kvoDrawWindowClass::MakeDocumentCurrent() {
    // release() gives up ownership without deleting, which leaves the members empty while the
    // globals own the objects.
    thelist = m_list.release();
    undo = m_undo.release();
    layerlist = m_layers.release();
    varList = m_vars;
    m_vars = nullptr;
    WINDOW_fileChangedState = m_changed;
    ::viewlist = &viewlist;
    // The remembered view may have been removed from the list, in which case the first view takes
    // over.
    if (!viewlist.Contains(drawView)) drawView = viewlist[0];
    curview = curDrawView = drawView;
    cp = &plane;
}

void kvoDrawWindowClass::UpdateGlobalPtrs(short activate) {
    if (!activate) return;
    if (gDocumentOwner != this) {
        // This must come before MakeDocumentCurrent, which overwrites the globals and would lose
        // the previous document.
        if (gDocumentOwner) gDocumentOwner->KeepDocument();
        MakeDocumentCurrent();
        gDocumentOwner = this;
    }
    if (prefs && prefs->m_filing) prefs->m_filing->SetCurrentFile(file);
    kvoWindowClass::UpdateGlobalPtrs(activate);
}

void kvoDrawWindowClass::CloseWindow() {
    if (file.readOnly || file.untitled) return;
    short locked = 0;
    // The lock state is filled in by Exists, so it counts only when the file was found.
    if (file.Exists(&locked) && locked) file.SetReadOnly(0);
}

short WINDOW_AddDrawing(short how) {
    (void)how;
    auto* window = new kvoDrawWindowClass(kLeft, kTop, kRight, kBottom);
    short id = -1;
    if (!WINDOW_Adopt(window, &id)) {
        // The window was not adopted and is still owned here. Its document never reached the
        // globals, so deleting it leaves the current document alone.
        delete window;
        return 0;
    }
    window->UpdateGlobalPtrs(1);
    WINDOW_SetCurrentWindow(id, 2);
    WINDOW_DrawName(id);
    return 1;
}

kvoDrawWindowClass* WINDOW_CurDrawWindow() {
    kvoWindowClass* w = nullptr;
    return WINDOW_CurDrawWinClass(&w) ? dynamic_cast<kvoDrawWindowClass*>(w) : nullptr;
}

void WINDOW_Update(short id, short how) {
    (void)how;
    kvoWindowClass* w = nullptr;
    if (!WINDOW_IdToClass(id, &w)) return;
    // Only drawing windows count requests, but the redraw is asked for with any known window.
    if (auto* drawing = dynamic_cast<kvoDrawWindowClass*>(w)) ++drawing->updateRequests;
    SYS_InvalidRect(id, 0, 0, -1, -1);
}

void WINDOW_DrawName(short id) {
    if (kvoDrawWindowClass* w = DrawWindowOfId(id)) SYS_SetWinName(id, w->file.Name());
}
