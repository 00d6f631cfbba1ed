/*
 * Runs the command behind a (menu id, item) pair. instream_options switches on the menu id and
 * either acts here, through the Edit, View and journal helpers, or passes the item to another
 * subsystem. INSTREAM_HasCommand answers for a pair without running it, so a new command needs an
 * entry in both switches. Commands signal the input loops through NewOption, and the surface
 * analyses also leave their pair in globals.
 */
#include "modeling/ui/instream.h"

#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entlistclipboard.h"
#include "modeling/cad_entities/core/entlistdelete.h"
#include "modeling/cad_entities/curves/curvetools.h"
#include "modeling/display/lighttools.h"
#include "modeling/display/rendermodes.h"
#include "modeling/display/surfanal.h"
#include "modeling/display/view.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/viewtools.h"
#include "modeling/display/window/window.h"
#include "modeling/display/window/winmenu.h"
#include "modeling/macfiles/sys_getevent.h"
#include "modeling/macfiles/sys_journal.h"
#include "modeling/macfiles/sys_journalmovie.h"
#include "modeling/misc/verify/verify.h"
#include "modeling/ui/cpuio.h"
#include "modeling/ui/menufile.h"
#include "modeling/ui/menuhelp.h"
#include "modeling/ui/penuio.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/ui/tball.h"
#include "modeling/ui/unbuilt.h"
#include "modeling/undo/undo.h"

namespace {

// The Edit menu's commands by item.
struct EditCommand {
    short item;
    void (*run)();
};
// Both EditMenu and INSTREAM_HasCommand look items up here, so a new row is runnable and reported
// at once. Rows 5 and 7 do not set NewOption themselves, unlike the others.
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
};

// Returns a pointer into the constant table, valid for the whole run, or null for an item without
// a row.
const EditCommand* EditCommandOf(short item) {
    for (const EditCommand& c : kEditCommands)
        if (c.item == item) return &c;
    return nullptr;
}

void EditMenu(short item) {
    if (const EditCommand* c = EditCommandOf(item)) c->run();
}

// The View items with a command of their own.
bool ViewHas(short item) {
    // Must accept exactly the items that ViewMenu has a branch for. The menu bar also shows View
    // items 32 and 117, which are refused here.
    return item == 1 || (item >= 3 && item <= 10) || (item >= 12 && item <= 15) ||
           (item >= 22 && item <= 30) || item == 17 || item == 20 || item == 34 || item == 35 ||
           (item >= 60 && item <= 64) || item == 67 || item == 68;
}

void ViewMenu(short item) {
    // Without a drawing view no View command runs, not even those that never touch the view, such
    // as 35.
    if (!curDrawView || !ViewHas(item)) return;
    // Most numbers go to the view unchanged, but item 1 is sent as 1000 and item 17 as 150. For
    // the rolls, 61 gives 1, 62 gives 0, 63 gives 2 and 64 gives 3.
    if (item == 1 || (item >= 12 && item <= 15) || (item >= 22 && item <= 30))
        curDrawView->Change(item == 1 ? 1000 : item);
    else if (item >= 3 && item <= 10)
        VIEW_Change(item);
    else if (item == 17)
        curDrawView->Change(150);
    else if (item == 20)
        VIEW_ModifyUserView(0);
    else if (item == 34)
        curDrawView->Repaint(RenderOptions.nowMode, 1, 1, nullptr);
    else if (item == 35)
        RND_SetOptions();
    else if (item == 60)
        LIGHTUIO_MenuAmbLightSettingsCB(132, 60);
    else if (item >= 61 && item <= 64)
        TBALL_DynamicRoll(item == 61 ? 1 : item == 62 ? 0 : static_cast<short>(item - 61));
    else if (item == 67)
        VIEWUIO_UIO(-VIEWTOOL_DYN_ROTATE);
    else if (item == 68)
        VIEW_AutoSpin();
}

// The journal and movie commands have no menu of their own; shortcuts reach them. A command
// chosen with the button still down would record or replay that press, so wait for its release.
void JournalMenu(short item) {
    // Items without a journal command, such as 10, leave before the wait below, so they never hold
    // up the caller.
    if (item != 7 && item != 8 && item != 9 && (item < 11 || item > 13)) return;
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

// Brackets the command with two CallExecuteInstreamCmd calls, 1 before and 0 after. The cases end
// in break, not return, so that the closing call is reached; a new case must do the same.
void instream_options(short menuId, short item) {
    if (globals) globals->CallExecuteInstreamCmd(menuId, item, 1);
    if (SmartCursor) SmartCursor->InitCursor(1);
    switch (menuId) {
    case 129:
        menu_File(item);
        break;
    case 130:
        EditMenu(item);
        break;
    case 132:
        ViewMenu(item);
        break;
    case 133:
        // The result is dropped, so a work-plane command that fails looks the same to the caller
        // as one that ran.
        CPUIO_Modify(item);
        break;
    case 138:
        menu_Window(item);
        break;
    case 137:
        VERIFY_uio(item);
        break;
    case 183:
        NewOption = 1;
        break;
    case 204:
        // The environment map's settings are a one-time change; the other analyses are
        // commands of their own, which the dispatcher runs next and which last until another.
        if (item == 8) {
            RND_SurfaceAnalysis(item);
            break;
        }
        // Leaves the pair for the dispatcher before asking the running tool to end: item 3 is
        // stored as menu 204, item 3.
        if (globals) {
            globals->m_menuId = 204;
            globals->m_menuItem = item;
        }
        NewOption = 1;
        break;
    case 166:
        // Other items of this menu are ignored, by the same test as in INSTREAM_HasCommand.
        if (item == 2 || item == 3) LINE_Construct(item);
        break;
    case 142:
        menu_Help(item);
        break;
    case 202:
        JournalMenu(item);
        break;
    case 134:
    case 147:
    case 187:
    case 188:
    case 189:
    case 190:
    case 191:
    case 192:
    case 207:
    case 208:
        // Ten menus share this handler, so it gets the menu id as well as the item.
        PEN_PopUp(menuId, item);
        break;
    default:
        break;
    }
    if (globals) globals->CallExecuteInstreamCmd(menuId, item, 0);
}

bool INSTREAM_HasCommand(short menuId, short item) {
    // Comes first, so an unbuilt pair is refused even in the menus that answer true for every item
    // below.
    if (MENU_IsUnbuilt(menuId, item)) return false;
    switch (menuId) {
    case 129:
        return menu_FileHas(item);
    case 130:
        return EditCommandOf(item) != nullptr;
    case 132:
        return ViewHas(item);
    case 166:
        return item == 2 || item == 3;
    case 202:
        return item == 7 || item == 8 || item == 9 || (item >= 11 && item <= 13);
    // Whole menus, each handed to its own subsystem.
    case 133:
    case 134:
    case 137:
    case 138:
    case 142:
    case 147:
    case 187:
    case 188:
    case 189:
    case 190:
    case 191:
    case 192:
    case 204:
    case 207:
    case 208:
        // The item number is not looked at for these menus; telling a known item from an unknown
        // one is left to the subsystem.
        return true;
    default:
        return false;
    }
}
