// The event journal's hooks into the drawing, the views and the preferences.
#include "modeling/ui/journalhooks.h"

#include "modeling/base/filemgr/filenamespec.h"
#include "modeling/base/filemgr/fileopen.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/view.h"
#include "modeling/display/viewlist.h"
#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_journal.h"
#include "modeling/preferences/prefs.h"
#include "modeling/undo/undo.h"

namespace {

// A missing list counts as an empty drawing.
bool HasDrawingData() {
    return thelist && thelist->GetFirst();
}

// The undo records go with the entities, so no step from the old drawing can be undone into the
// empty one.
void ClearDrawing() {
    if (thelist) thelist->FreeList(1);
    if (undo) undo->Clear();
}

void RepaintCurrent() {
    // A negative window number means that there is no current window.
    if (!globals || globals->m_curWindow < 0 || !curDrawView) return;
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

// LOADPW: the drawing file goes into the current drawing.
void LoadDrawing(const char* path) {
    // A null or empty path leaves the drawing as it is and repaints nothing.
    if (!path || !*path) return;
    FileNameSpec file(path);
    file.untitled = 0;
    FILE_ReadExplicit(file, 1, 102);
    RepaintCurrent();
}

void DefaultStart() {
    VIEW_Change(5);
    // Read after VIEW_Change, so the command goes to whichever view is current by then.
    if (curview) curview->Change(27);
}

// Drops PrepForJournal's result to give the hook a function that returns nothing.
void Prepare() {
    PrepForJournal();
}

} // namespace

// Puts display and units into a fixed state before journalling. The previous values are
// overwritten, not saved, and the result is 1 even without a window.
short PrepForJournal() {
    SYS_ShowNonModals(0);
    RenderOptions.staticMode = 1;
    RenderOptions.dynamicMode = 1;
    if (prefs) {
        if (prefs->m_units) prefs->m_units->m_unitType = 1;
        prefs->m_prefs.ModelStartScale = 1.0;
    }
    kvoWindowClass* window = nullptr;
    if (globals && globals->m_curWindow >= 0 && WINDOW_IdToClass(globals->m_curWindow, &window) &&
        window) {
        // A fixed place and size, so recorded positions mean the same on every screen.
        window->Resize(44, 84, 974, 647);
        WINDOW_SetCurrentWindow(globals->m_curWindow, 5);
        // Comes last so that the drawing is shown at the new size and in the static mode set
        // above.
        RepaintCurrent();
    }
    return 1;
}

// Sets these six hooks, replacing whatever they held before.
void JOURNAL_InstallHooks() {
    SysJournalHooks& hooks = SYS_JournalHooks();
    hooks.prepare = Prepare;
    hooks.hasDrawingData = HasDrawingData;
    hooks.clearDrawing = ClearDrawing;
    hooks.loadDrawing = LoadDrawing;
    hooks.defaultStart = DefaultStart;
    hooks.repaint = RepaintCurrent;
}
