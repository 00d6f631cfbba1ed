// The event journal's hooks into the drawing, the views and the preferences.
#include "interaction/ui/journalhooks.h"

#include "display/views/docwindow.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/popup.h"
#include "interaction/windows/winmenu.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/preferences/layoutprefs.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_journal.h"
#include "platform/views/renderoptions.h"

namespace {

bool HasDrawingData() {
    return thelist && thelist->GetFirst();
}

void ClearDrawing() {
    if (thelist) thelist->FreeList(1);
    if (undo) undo->Clear();
}

void RepaintCurrent() {
    if (!globals || globals->m_curWindow < 0 || !curDrawView) return;
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

// LOADPW: the drawing file goes into the current drawing.
void LoadDrawing(const char* path) {
    if (!path || !*path) return;
    FileNameSpec file(path);
    file.untitled = 0;
    FILE_ReadExplicit(file, 1, 102);
    RepaintCurrent();
}

void DefaultStart() {
    VIEW_Change(5);
    if (curview) curview->Change(27);
}

void Prepare() {
    PrepForJournal();
}

// The item a palette starts on: most palettes their first, a few a later one.
short JournalStartItem(const PopUpClass& palette) {
    switch (palette.GetWindowKind()) {
    case 25:
        return 2;
    case 16:
    case 26:
        return 1;
    default:
        return 0;
    }
}

} // namespace

short PrepForJournal() {
    // The Edit Object palette where the recorded sessions found it.
    DLG_ResetPosition();
    SYS_ShowNonModals(0);
    // The factory keys, with the few the recorded sessions were made with.
    KB_FactorySettings(1);
    KB_SetKey("Render", "Wireframe/PhongEdges", 'q');
    KB_SetKey("Layout", "Inc Layer", '9');
    KB_SetKey("Layout", "Dec Layer", '0');
    // The factory window layout: the palettes where the recorded sessions found them.
    if (PREFS_LayoutSlot()) PREFS_LayoutSlot()(PrefsLayout::kFactory);
    RenderOptions.staticMode = 1;
    RenderOptions.dynamicMode = 1;
    if (prefs) {
        if (prefs->m_units) prefs->m_units->m_unitType = 1;
        prefs->m_prefs.ModelStartScale = 1.0;
    }
    for (PopUpClass* palette : _poparray)
        if (palette && palette->GetMenuID() > 0)
            POPUP_SetCurOption(palette->GetMenuID(), JournalStartItem(*palette));
    // Window menu items 3 and 4 shown, as when the sessions were recorded.
    for (short item : {3, 4})
        if (globals && !globals->m_inputWinShown[item - 1]) ToggleWindowOnOff(item);
    kvoWindowClass* window = nullptr;
    if (globals && globals->m_curWindow >= 0 && WINDOW_IdToClass(globals->m_curWindow, &window) &&
        window) {
        // A fixed place and size, so recorded positions mean the same on every screen.
        window->Resize(44, 84, 974, 647);
        WINDOW_SetCurrentWindow(globals->m_curWindow, 5);
        RepaintCurrent();
    }
    return 1;
}

void JOURNAL_InstallHooks() {
    SysJournalHooks& hooks = SYS_JournalHooks();
    hooks.prepare = Prepare;
    hooks.hasDrawingData = HasDrawingData;
    hooks.clearDrawing = ClearDrawing;
    hooks.loadDrawing = LoadDrawing;
    hooks.defaultStart = DefaultStart;
    hooks.repaint = RepaintCurrent;
}
