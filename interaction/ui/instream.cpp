#include "interaction/ui/instream.h"

#include "display/views/rendermodes.h"
#include "display/views/viewdecor.h"
#include "display/views/viewrepaint.h"
#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/commandtable.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/tball.h"
#include "interaction/views/lighttools.h"
#include "interaction/views/viewtools.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistclipboard.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entlistrebuild.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_journal.h"
#include "platform/system/sys_journalmovie.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

namespace {

// The tools palette's first item.
constexpr short kSelectTool = 0;

// Edit > Select All. Another tool would let go of the selection as it starts again: the select
// tool takes over with everything selected.
void SelectAllCommand() {
    if (!gSelect || !thelist || !globals) return;
    if (globals->m_menuId == kToolsMenu && globals->m_menuItem == kSelectTool) {
        gSelect->SelectAll(0, 0);
        return;
    }
    globals->m_menuId = kToolsMenu;
    globals->m_menuItem = kSelectTool;
    POPUP_SetCurOption(kToolsMenu, kSelectTool);
    gSelect->SelectAll(1, 0);
    NewOption = 1;
}

// The Edit menu's commands by item.
struct EditCommand {
    short item;
    void (*run)();
};
constexpr EditCommand kEditCommands[] = {
    {1,
     [] {
         UNDO_UndoCmd(0);
         NewOption = 1;
     }},
    {2,
     [] {
         UNDO_RedoCmd(0);
         NewOption = 1;
     }},
    {4,
     [] {
         ENTLIST_Cut(1);
         NewOption = 1;
     }},
    {5, [] { ENTLIST_Copy(0); }},
    {6,
     [] {
         ENTLIST_Copy(2);
         NewOption = 1;
     }},
    {7, [] { ENTLIST_Paste(globals && globals->m_shiftKey ? 2 : 1); }},
    {9, SelectAllCommand},
    {10,
     [] {
         if (gSelect) gSelect->ChainSelect();
     }},
    {11,
     [] {
         if (!gSelect) return;
         gSelect->SetSelectablePts(gSelect->SelectablePts() ? 0 : 1);
         if (menuBar) menuBar->CheckItem(kEditMenu, 11, gSelect->SelectablePts());
     }},
    {13, [] { ENTLIST_ChangeDirection(); }},
    {15, [] { ENTLIST_ChangeLayer(); }},
    {17, [] { ENTLIST__SimplifyEntity(); }},
    {19, [] { ENTLIST_ShowPoints(); }},
    {21,
     [] {
         if (!thelist) return;
         if (!LINKUIO_RegenAll(1))
             SYS_AlertDialog(1, SS_Text(kStr868_SomeLinksCouldNot).c_str(),
                             SS_Text(kStr869_Regenerate).c_str());
         ENTLIST_Check(1);
         NewOption = 1;
     }},
    {23,
     [] {
         LINK_uio(5);
         NewOption = 1;
     }},
};

const EditCommand* EditCommandOf(short item) {
    for (const EditCommand& c : kEditCommands)
        if (c.item == item) return &c;
    return nullptr;
}

// The View items with a command of their own.
bool ViewHas(short item) {
    return item == 1 || (item >= 3 && item <= 10) || (item >= 12 && item <= 15) ||
           (item >= 22 && item <= 30) || item == 17 || item == 20 || item == 32 || item == 34 ||
           item == 35 || (item >= 60 && item <= 68) || item == 117;
}

// View > Show Axis: the axis shown follows the menu, and the current view draws it or takes it
// away at once.
void ToggleAxis() {
    if (!prefs || !prefs->m_general) return;
    const short on = prefs->m_general->m_axisShown ? 0 : 1;
    prefs->m_general->ShowAxis(on);
    if (curDrawView) VIEW_DrawAxis(*curDrawView, on);
}

// View > Show Grid: the grid preference's shown value, which checks its item.
void ToggleGrid() {
    if (!prefs || !prefs->m_grid) return;
    prefs->m_grid->ToggleShowGrid();
    if (curDrawView) curDrawView->Change(1);
}

void ViewCommand(short item);

void ViewMenu(short item) {
    if (!ViewHas(item)) return;
    ViewCommand(item);
    // The Planes menu follows the view (view onto the work plane, a new view).
    CPUIO_UpdateMenu(nullptr);
}

void ViewCommand(short item) {
    if (item == 32) return ToggleAxis();
    if (item == 117) return ToggleGrid();
    if (!curDrawView) return;
    if (item == 1 || (item >= 12 && item <= 15) || (item >= 22 && item <= 30))
        curDrawView->Change(item == 1 ? 1000 : item);
    // Redraw draws the window's controls again too, as the window's own update does.
    if (item == 1 && globals && globals->m_curWindow >= 0)
        SYS_DrawControls(globals->m_curWindow, 0);
    else if (item >= 3 && item <= 10)
        VIEW_Change(item);
    else if (item == 17)
        curDrawView->Change(150);
    else if (item == 20)
        VIEW_ModifyUserView(0);
    else if (item == 34) {
        if (globals) globals->m_optionKey = 0;
        // The shaded picture stays the displayed mode, so the repaints that follow (an analysis
        // plot, a light's settings, undo) show it shaded until the view is changed.
        VIEW_RenderNow(curDrawView);
    } else if (item == 35)
        RND_SetOptions();
    else if (item == 60)
        LIGHTUIO_MenuAmbLightSettingsCB(132, 60);
    else if (item >= 61 && item <= 64)
        TBALL_DynamicRoll(item == 61 ? 1 : item == 62 ? 0 : static_cast<short>(item - 61));
    else if (item == 65 || item == 66)
        curDrawView->ZoomCursor(-1, -1, item == 65 ? 0.75 : 1.25);
    else if (item == 67)
        VIEWUIO_UIO(-VIEWTOOL_DYN_ROTATE);
    else if (item == 68)
        VIEW_AutoSpin();
}

// The journal and movie commands have no menu of their own; shortcuts reach them. A command
// chosen with the button still down would record or replay that press, so wait for its release.
bool JournalHas(short item) {
    return item == 7 || item == 8 || item == 9 || (item >= 11 && item <= 13);
}

void JournalMenu(short item) {
    if (!JournalHas(item)) return;
    while (SYS_ButtonHit()) {
    }
    switch (item) {
    case 7:
        JOURN_QTStart();
        break;
    case 8:
        JOURN_QTStop();
        break;
    case 9:
        JOURN_QTPlay();
        break;
    case 11:
        JOURN_Start();
        break;
    case 12:
        JOURN_Stop();
        break;
    case 13:
        JOURN_Play();
        break;
    }
}

} // namespace

void instream_options(short menuId, short item) {
    if (globals) globals->CallExecuteInstreamCmd(menuId, item, 1);
    if (SmartCursor) {
        SmartCursor->AssignInputPts(nullptr, 0);
        SmartCursor->InitCursor(1);
    }
    if (const CommandRow* row = COMMAND_Find(CommandKind::kMenu, menuId)) row->run(item);
    if (globals) globals->CallExecuteInstreamCmd(menuId, item, 0);
    if (globals && globals->m_extentsStale) ENTLIST_UpdateWindowExtents(1);
}

bool INSTREAM_HasCommand(short menuId, short item) {
    const CommandRow* row = COMMAND_Find(CommandKind::kMenu, menuId);
    return row && (!row->has || row->has(item));
}

bool INSTREAM_Edit(short item) {
    if (const EditCommand* c = EditCommandOf(item)) c->run();
    return true;
}

bool INSTREAM_EditHas(short item) {
    return EditCommandOf(item) != nullptr;
}

bool INSTREAM_View(short item) {
    ViewMenu(item);
    return true;
}

bool INSTREAM_ViewHas(short item) {
    return ViewHas(item);
}

bool INSTREAM_Journal(short item) {
    JournalMenu(item);
    return true;
}

bool INSTREAM_JournalHas(short item) {
    return JournalHas(item);
}
