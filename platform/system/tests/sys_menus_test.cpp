// Menus: item limits and labels, the menu bar strip, picks by pointer and by key, context
// menus and the help menu.

#include "foundation/basics/testing/scratchdir.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_journal.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_requests.h"
#include "platform/system/tests/dialog_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

// These two functions are declared by hand, so a change of signature has to be repeated here. The
// tests read SYSMENU_OpenItemTop as 0 while no menu is open, and SYSMENU_TrackDropDown as the
// chosen item counted from 1, or 0 for no choice.
short SYSMENU_OpenItemTop(short item);
short SYSMENU_TrackDropDown(ControlClass* dd);

namespace {

// Adds a label lookup to the dialog fixture, so a check can compare an item's text without testing
// the record and the index first.
class Menus : public DialogTest {
protected:
    // The title rectangle of the n-th menu of the bar (from 0), found by the strip's pixels:
    // titles start at 8 and follow each other.
    std::string Label(uint32_t menu, short item) {
        const SysMenu* m = SYS_MenuRecord(menu);
        return m && item >= 1 && item <= static_cast<short>(m->items.size())
                   ? m->items[item - 1].text
                   : "<none>";
    }
};

// Shared by the whole test program, since RecordCommand is a free function with no object to write
// to. A test that uses it has to clear it first, or it may count commands left by an earlier one.
std::vector<std::pair<short, short>> g_commands;
void RecordCommand(short command, short menu) {
    g_commands.push_back({command, menu});
}

} // namespace

TEST_F(Menus, ItemsHaveTheirLimitsAndLabels) {
    // The id goes in multiplied by 256: 131 * 256 = 33536 is passed and the record holds 131. The
    // & of the title is dropped as well.
    const uint32_t m = SYS_CreatePopupMenu("&Edit", 131 * 256, 0);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(SYS_MenuRecord(m)->id, 131);
    EXPECT_EQ(SYS_MenuRecord(m)->title, "Edit");
    // Each row gives the raw text and what the record should hold. Slash and parentheses stay as
    // they are, text up to the last <O marker goes, byte 0xC9 (the ellipsis in Mac Roman) turns
    // into a blank, and both the & and the line end vanish.
    struct Case {
        const char* name;
        const char* text;
        char key;
        const char* shown;
    } cases[] = {
        {"meta characters verbatim", "Scale (x/y)", 0, "Scale (x/y)"},
        {"marker keeps what follows", "ignored<O<OLabel", 0, "Label"},
        {"ellipsis becomes a blank", "Open\xC9", 'O', "Open "},
        {"mnemonic stripped", "&Paste\n", 'V', "Paste"},
    };
    short item = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result tells success and is not the item's number, so the test counts items itself.
        // New items go to the end, which keeps that count in step with the menu.
        EXPECT_EQ(SYS_AddMenuItem(m, 0, c.text, c.key), 1);
        ++item;
        EXPECT_EQ(Label(m, item), c.shown);
        EXPECT_TRUE(SYS_MenuRecord(m)->items[item - 1].enabled);
        EXPECT_EQ(SYS_MenuRecord(m)->items[item - 1].key, c.key);
    }
    // Four items are there already, so 251 separators fill the menu to its limit of 255.
    // Separators count as items, and the loop relies on that to end.
    while (SYS_CountMenuItems(m) < 255)
        SYS_AddMenuSeparator(m);
    // A full menu still answers 1, so a caller can learn that nothing was added only from the item
    // count.
    EXPECT_EQ(SYS_AddMenuItem(m, 0, "256th", 0), 1) << "nothing appended, still 1";
    EXPECT_EQ(SYS_CountMenuItems(m), 255);
    // Item 255 is one of the separators, and a separator takes no check mark. Item 1 is an
    // ordinary item and does.
    EXPECT_EQ(SYS_CheckMenuItem(m, 255, 1), 0);
    EXPECT_EQ(SYS_CheckMenuItem(m, 1, 1), 1);
    EXPECT_EQ(SYS_EnableMenuItem(m, 2, 0), 1);
    EXPECT_FALSE(SYS_MenuRecord(m)->items[1].enabled);
    // 50 characters are the longest label accepted. With 51 the call still gives 1, but the label
    // becomes a fixed text, trailing blank included, instead of a shortened one.
    EXPECT_EQ(SYS_SetMenuItemString(m, 1, std::string(50, 'L').c_str()), 1);
    EXPECT_EQ(Label(m, 1), std::string(50, 'L'));
    EXPECT_EQ(SYS_SetMenuItemString(m, 1, std::string(51, 'L').c_str()), 1);
    EXPECT_EQ(Label(m, 1), "strings out of sync! ");
    EXPECT_EQ(SYS_SetMenuItemString(m, 1, ""), 1);
    EXPECT_EQ(Label(m, 1), "strings out of sync! ");
    // Again a separator: its text can't be set, and here the result does say so.
    EXPECT_EQ(SYS_SetMenuItemString(m, 255, "x"), 0);
    EXPECT_EQ(SYS_DeleteMenuItem(m, 1), 1);
    EXPECT_EQ(SYS_CountMenuItems(m), 254);
    // A menu handle of 0 and a null text are both refused with 0, unlike the full menu above.
    EXPECT_EQ(SYS_AddMenuItem(0, 0, "x", 0), 0);
    EXPECT_EQ(SYS_AddMenuItem(m, 0, nullptr, 0), 0);
}

TEST_F(Menus, SubmenusGoUnderMenusButNotUnderTheBar) {
    const uint32_t bar = SYS_CreateMenuBar();
    // The last argument decides whether the menu goes into the bar: File is made with 1 and
    // appears there, Recent with 0 and stays out until something refers to it.
    const uint32_t file = SYS_CreatePopupMenu("File", 129 * 256, 1);
    const uint32_t recent = SYS_CreatePopupMenu("Recent", 140 * 256, 0);
    // Adding a submenu to the bar itself reports 1 but changes nothing; the one item counted
    // belongs to the application menu.
    EXPECT_EQ(SYS_AddSubMenu(bar, recent, 0, "Recent"), 1);
    EXPECT_EQ(SYS_CountMenuItems(bar), 1) << "the application menu's own item only";
    EXPECT_EQ(SYS_AddSubMenu(file, recent, 0, "Open &Recent"), 1);
    // The item keeps the submenu's id, 140, and not the handle in recent.
    EXPECT_EQ(SYS_MenuRecord(file)->items[0].submenu, 140);
    EXPECT_EQ(Label(file, 1), "Open Recent");
    EXPECT_EQ(SYS_AddSubMenu(file, 0, 0, "x"), 0);
    // The application menu and File. Recent is reached through File's item and is not counted.
    EXPECT_EQ(SYS_MenuBarMenus().size(), 2u);
    EXPECT_EQ(SYS_MenuBarHeight(), kMenuBarStrip);
    // The saved bar is no snapshot of its menus. File is destroyed after this call, and setting
    // the saved bar again leaves one menu, not two.
    const uint32_t saved = SYS_GetMenuBar(0);
    SYS_DestroyPopupMenu(file, 129 * 256);
    EXPECT_EQ(SYS_MenuBarMenus().size(), 1u);
    EXPECT_EQ(SYS_SetMenuBar(saved), 1);
    EXPECT_EQ(SYS_MenuBarMenus().size(), 1u) << "the destroyed menu stays gone";
    // Without a bar the strip takes no room, so the height falls from kMenuBarStrip to 0.
    EXPECT_EQ(SYS_DestroyMenuBar(saved), 1);
    EXPECT_EQ(SYS_MenuBarHeight(), 0);
}

TEST_F(Menus, APressOnATitleAndAReleaseOnAnItemPicksIt) {
    SYS_CreateMenuBar();
    const uint32_t file = SYS_CreatePopupMenu("File", 129 * 256, 1);
    for (const char* t : {"New", "Open", "Close", "Save"})
        SYS_AddMenuItem(file, 0, t, 0);
    SYS_EnableMenuItem(file, 4, 0);
    struct Case {
        const char* name;
        short item; // released on, 0 beside the menu
        // The expected pick holds the menu's id in the upper 16 bits and the item in the lower
        // ones: (129 << 16) | 3 = 8454147. No choice is 0 as a whole, without the id.
        long pick;
    } cases[] = {{"item 3", 3, (129L << 16) | 3},
                 {"item 1", 1, (129L << 16) | 1},
                 {"a disabled item", 4, 0},
                 {"beside the menu", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect title;
        ASSERT_TRUE(SYS_MenuTitleRect(file, &title));
        Point at;
        at.h = static_cast<short>(title.left + 5);
        at.v = 10;
        // Items are 18 pixels high and start 2 below the strip, and 9 more reaches the middle of a
        // row: item 3 lies at kMenuBarStrip + 2 + 36 + 9 = kMenuBarStrip + 47. For item 0 this
        // gives kMenuBarStrip - 7, still inside the strip, and the release goes to 700, 500
        // instead.
        const short y = static_cast<short>(kMenuBarStrip + 2 + (c.item - 1) * 18 + 9);
        // The whole gesture is queued before the menu is tracked, because SYS_MenuSelect returns
        // only when tracking is over and nothing can be posted in between.
        backend->queue.PostMouseDown(at.h, at.v);
        backend->queue.PostMove(static_cast<short>(at.h + 20), y);
        backend->queue.PostMouseUp(c.item ? static_cast<short>(at.h + 20) : 700, c.item ? y : 500);
        EventRecord down;
        // The press is taken out first, as a program's event loop would do; the move and the
        // release stay queued for SYS_MenuSelect.
        SYS_GetEvent(&down);
        ASSERT_EQ(down.what, kEvtMouseDown);
        EXPECT_EQ(SYS_MenuSelect(down.where), c.pick);
        // Drops whatever the tracking left, so the next case's SYS_GetEvent meets its own press.
        backend->queue.Flush();
    }
}

TEST_F(Menus, TheApplicationMenusFirstItemRunsItsCommand) {
    g_commands.clear();
    SYS_SetCommandHandler(RecordCommand);
    SYS_CreateMenuBar();
    // Here the test doesn't call SYS_MenuSelect. The events are left to Drain, and the pick comes
    // back through the command handler. The first row runs from kMenuBarStrip + 2 to + 20, so + 10
    // lies within it.
    backend->queue.PostMouseDown(20, 10);
    backend->queue.PostMove(30, kMenuBarStrip + 10);
    backend->queue.PostMouseUp(30, kMenuBarStrip + 10);
    Drain();
    ASSERT_EQ(g_commands.size(), 1u);
    // The handler gets the command, 142, and the menu's id, 128, rather than the item's number.
    EXPECT_EQ(g_commands[0], (std::pair<short, short>{142, 128}));
    // The handler is set for the whole program; left in place it would go on recording in later
    // tests.
    SYS_SetCommandHandler(nullptr);
}

TEST_F(Menus, KeyEquivalentsFindTheirItem) {
    SYS_CreateMenuBar();
    const uint32_t edit = SYS_CreatePopupMenu("Edit", 130 * 256, 1);
    SYS_AddMenuItem(edit, 0, "Cut", 'X');
    SYS_AddMenuItem(edit, 0, "Copy", 'C');
    const uint32_t sub = SYS_CreatePopupMenu("More", 141 * 256, 0);
    SYS_AddMenuItem(sub, 0, "Select All", 'A');
    SYS_AddSubMenu(edit, sub, 0, "More");
    // The key is found whatever its case: 'c' matches the item added with 'C'. Copy is the second
    // item of menu 130.
    EXPECT_EQ(SYS_MenuKey('c'), (130L << 16) | 2);
    // The search goes into submenus, and the answer names the submenu that holds the item, 141,
    // not Edit, from which it hangs.
    EXPECT_EQ(SYS_MenuKey('a'), (141L << 16) | 1);
    SYS_EnableMenuItem(edit, 2, 0);
    EXPECT_EQ(SYS_MenuKey('c'), 0) << "disabled";
    EXPECT_EQ(SYS_MenuKey('q'), 0);
}

TEST_F(Menus, AContextMenuPutsTheAskedItemUnderThePointer) {
    const uint32_t m = SYS_CreatePopupMenu("", 150 * 256, 0);
    for (const char* t : {"One", "Two", "Three", "Four", "Five"})
        SYS_AddMenuItem(m, 0, t, 0);
    // The pointer stays at 300, 300 throughout, so the picked item shows which one was placed
    // there. Asking for -1 puts the last of the five items under it.
    struct Case {
        short item, picked;
    } cases[] = {{-1, 5}, {2, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The click opens the menu; the next one, where the pointer stayed, chooses.
        backend->queue.PostMouseDown(300, 300, kModControl);
        backend->queue.PostMouseUp(300, 300, kModControl);
        backend->queue.PostMouseDown(300, 300);
        backend->queue.PostMouseUp(300, 300);
        EventRecord down;
        SYS_GetEvent(&down);
        short menuId = 0;
        // The result is the item alone; the menu's id comes back through the last argument.
        EXPECT_EQ(SYS_TrackPopupMenu(0, m, 300, 300, c.item, &menuId), c.picked);
        EXPECT_EQ(menuId, 150);
    }
    short id = 0;
    // A missing menu gives -1, which sets it apart from the 0 of a menu closed without a choice.
    EXPECT_EQ(SYS_TrackPopupMenu(0, 0, 10, 10, 1, &id), -1);
}

// The menus a quick click opens stay open, as on the Linux desktops, until the next click or
// Esc; a press dragged onto an item and released picks it. The same for every kind of menu.
TEST_F(Menus, AQuickClickLeavesEveryMenuOpenUntilTheNextClickOrEsc) {
    SYS_CreateMenuBar();
    const uint32_t file = SYS_CreatePopupMenu("File", 129 * 256, 1);
    const uint32_t context = SYS_CreatePopupMenu("", 150 * 256, 0);
    for (uint32_t m : {file, context})
        for (const char* t : {"One", "Two", "Three", "Four"})
            SYS_AddMenuItem(m, 0, t, 0);
    // Item 3 is disabled in both menus for the cases that click it first and then item 4.
    SYS_EnableMenuItem(file, 3, 0);
    SYS_EnableMenuItem(context, 3, 0);
    Rect title;
    ASSERT_TRUE(SYS_MenuTitleRect(file, &title));
    // Point takes v before h, the reverse of the queue's Post calls, which take h before v.
    const Point onTitle{10, static_cast<short>(title.left + 5)};
    const Point atPointer{300, 300};

    // Records whether a menu is open each time the layer takes an event.
    struct Watch : SysEventQueue {
        std::vector<bool> open;
        bool Next(EventRecord* e, unsigned ticks) override {
            const bool got = SysEventQueue::Next(e, ticks);
            // Noted as the event is handed out, before the menu acts on it, so an entry tells the
            // state the previous events left behind. Calls that bring no event are not noted.
            if (got) open.push_back(SYSMENU_OpenItemTop(1) != 0);
            return got;
        }
    } watch;
    // From here the layer reads from watch, so events have to be posted there and not to
    // backend->queue.
    SYS_SetEventSource(&watch);

    enum class Then { clickItem, dragToItem, esc, clickBeside, clickDisabledThenItem, quit };
    struct Case {
        const char* name;
        bool fromBar;
        Then then;
        short picked; // the item, 0 none
    };
    const Case cases[] = {
        {"pull-down, then a click on an item", true, Then::clickItem, 2},
        {"pull-down, then Esc", true, Then::esc, 0},
        {"pull-down, then a click beside it", true, Then::clickBeside, 0},
        {"pull-down, a disabled item is no choice", true, Then::clickDisabledThenItem, 4},
        {"pull-down, pressed and dragged", true, Then::dragToItem, 2},
        {"pull-down, then the screen closes", true, Then::quit, 0},
        {"context, then a click on an item", false, Then::clickItem, 2},
        {"context, then Esc", false, Then::esc, 0},
        {"context, then a click beside it", false, Then::clickBeside, 0},
        {"context, a disabled item is no choice", false, Then::clickDisabledThenItem, 4},
        {"context, pressed and dragged", false, Then::dragToItem, 2},
        {"context, then the screen closes", false, Then::quit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The click beside a menu leaves its release in the queue; without the flush the next case
        // would start with it.
        watch.Flush();
        watch.open.clear();
        const Point press = c.fromBar ? onTitle : atPointer;
        // The middle of an item of the open menu: the pull-down hangs under its title, the
        // context menu has its first item under the pointer.
        auto item = [&](short n) {
            // For the context menu the top is 300 - 9 = 291, which centres item 1 on the pointer
            // at 300 and item 3 at 291 + 36 + 9 = 336.
            const short top = c.fromBar ? static_cast<short>(kMenuBarStrip + 2)
                                        : static_cast<short>(atPointer.v - 9);
            return Point{static_cast<short>(top + (n - 1) * 18 + 9),
                         static_cast<short>(press.h + 30)};
        };
        watch.PostMouseDown(press.h, press.v, c.fromBar ? 0 : kModControl);
        if (c.then == Then::dragToItem) {
            watch.PostMove(item(2).h, item(2).v);
            watch.PostMouseUp(item(2).h, item(2).v);
        } else {
            watch.PostMouseUp(press.h, press.v); // the quick click
            // The pointer rests on item 4 before the next step. Esc must still choose nothing, and
            // a click on item 2 must give 2, so neither result can come from the item last pointed
            // at.
            watch.PostMove(item(4).h, item(4).v);
            // The click on the disabled item must neither choose nor close: item 4 is picked only
            // if the menu is still open for the second click.
            if (c.then == Then::clickDisabledThenItem) {
                watch.PostMouseDown(item(3).h, item(3).v);
                watch.PostMouseUp(item(3).h, item(3).v);
            }
            // The point beside the menu is v 700, h 900, well away from both menus.
            const Point next = c.then == Then::clickBeside             ? Point{700, 900}
                               : c.then == Then::clickDisabledThenItem ? item(4)
                                                                       : item(2);
            if (c.then == Then::esc) {
                // 27 is the Esc character and 0x35 its key code on the Mac.
                watch.PostKeyDown(27, 0x35);
            } else if (c.then == Then::quit) {
                watch.PostHighLevel(kAEQuit);
            } else {
                watch.PostMouseDown(next.h, next.v);
                watch.PostMouseUp(next.h, next.v);
            }
        }
        EventRecord down;
        SYS_GetEvent(&down);
        ASSERT_EQ(down.what, kEvtMouseDown);
        long pick = 0;
        if (c.fromBar) {
            pick = SYS_MenuSelect(down.where);
        } else {
            short id = 0;
            pick = SYS_TrackPopupMenu(0, context, down.where.h, down.where.v, 1, &id);
            // SYS_TrackPopupMenu returns only the item, so the id is put above it to match the
            // form SYS_MenuSelect uses: item 2 of menu 150 becomes 9830402. A 0 is left alone, or
            // a closed menu would look like a pick.
            if (pick) pick |= long(id) << 16;
        }
        const long want = c.picked ? ((long(c.fromBar ? 129 : 150) << 16) | c.picked) : 0;
        EXPECT_EQ(pick, want);
        EXPECT_EQ(watch.Pending(), c.then == Then::clickBeside ? 1u : 0u)
            << "the clicks went to the menu (a click beside leaves its release)";
        // A quick click brings the press, the release and then the move to item 4. Entry 2 belongs
        // to the move and so shows the state after the release. In the dragged case the release
        // itself ends the menu.
        if (c.then != Then::dragToItem) {
            ASSERT_GE(watch.open.size(), 3u);
            EXPECT_TRUE(watch.open[2]) << "open after the quick click's release";
        }
        EXPECT_EQ(SYSMENU_OpenItemTop(1), 0) << "closed at the end";
        EventRecord request;
        // The quit ended the menu, but it must not be swallowed: it waits as a request for the
        // program to take.
        const bool quit = SYS_TakeRequestEvent(&request) && request.message == kAEQuit;
        EXPECT_EQ(quit, c.then == Then::quit) << "the quit the menu met still reaches the program";
        // Requests outlast a case; a quit kept here would be found again by the next one.
        SYS_ResetRequests();
    }
    // watch is a local object, so the layer has to let go of it before the test returns.
    SYS_SetEventSource(nullptr);
}

// A dialog's drop-down is a menu too: a quick click opens it, the next click chooses, Esc
// chooses nothing.
TEST_F(Menus, ADropDownOpenedByAQuickClickChoosesWithTheNextClick) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* dd = d->Add(kCtlDropList, 5, kvoRect{10, 10, 150, 30});
    for (const char* t : {"Inches", "Feet", "Yards"})
        ASSERT_EQ(SYS_AddDropDownItem(dd->handle, -1, t), 1);
    ControlClass* c = SYS_ControlRecord(dd->handle);
    ASSERT_NE(c, nullptr);
    // Makes the first item the current one. The positions below depend on it, as the list opens
    // with its current item over the control.
    c->value = 1;
    // The control's rectangle is relative to the window's content, while events carry screen
    // positions, so the content's corner is added.
    const short x = static_cast<short>(c->window->content.left + c->native.left + 20);
    // The current item lies over the control: its top is one pixel below the control's.
    const short top = static_cast<short>(c->window->content.top + c->native.top + 1);
    // Two rows of 18 and half a row: the third item's middle is 45 pixels below top.
    const short third = static_cast<short>(top + 2 * 18 + 9);
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "a click on the third item");
        backend->queue.PostMouseDown(x, static_cast<short>(top + 5));
        backend->queue.PostMouseUp(x, static_cast<short>(top + 5));
        if (esc) {
            backend->queue.PostKeyDown(27, 0x35);
        } else {
            backend->queue.PostMouseDown(x, third);
            backend->queue.PostMouseUp(x, third);
        }
        EventRecord down;
        SYS_GetEvent(&down);
        EXPECT_EQ(SYSMENU_TrackDropDown(c), esc ? 0 : 3);
        // Both clicks, or the click and Esc, were used up by the list; none is left to reach the
        // dialog afterwards.
        EXPECT_EQ(backend->queue.Pending(), 0u);
        backend->queue.Flush();
    }
}

TEST_F(Menus, TheHelpMenuOpensItsDocuments) {
    SYS_AddHelpMenu();
    EXPECT_EQ(SYS_MenuOfId(kMenuHelp), 0u) << "only with a main bar";
    SYS_CreateMenuBar();
    SYS_AddHelpMenu();
    const uint32_t help = SYS_MenuOfId(kMenuHelp);
    ASSERT_NE(help, 0u);
    EXPECT_EQ(SYS_CountMenuItems(help), 7);
    EXPECT_EQ(Label(help, 3), "Translation Help Center");
    // Index 3 is item 4, the one picked further down to show that a separator opens nothing.
    EXPECT_TRUE(SYS_MenuRecord(help)->items[3].separator);
    // The documents open only when they are there: the guide is put in place for the test.
    char folder[1024] = {};
    SYS_QueryInstallFolder(folder, sizeof folder);
    // The name is joined straight to the folder, so the folder's text has to end with a separator
    // of its own.
    const std::filesystem::path guide = std::string(folder) + "Users Guide.pdf";
    std::error_code ec;
    // True only when the guide was missing. An installed guide is neither overwritten nor removed
    // at the end.
    const bool made = !std::filesystem::exists(guide, ec);
    std::vector<std::string> madeFolders;
    // Lists the missing folders from the innermost outwards, and has to run before they are
    // created. The removal at the end follows the same order, so each folder has lost its inner
    // one by then; remove takes only empty folders.
    for (auto p = guide.parent_path(); made && !std::filesystem::exists(p, ec); p = p.parent_path())
        madeFolders.push_back(p.string());
    std::filesystem::create_directories(guide.parent_path(), ec);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the help menu looks for it.
    if (made) std::ofstream(guide) << "%PDF";
    // Stands in for the real launcher: it keeps the argument lists and starts no program.
    struct Recorder : SysLauncher {
        long Spawn(const std::vector<std::string>& argv) override {
            started.push_back(argv);
            return 1;
        }
        bool Running(long) override { return false; }
        std::vector<std::vector<std::string>> started;
    } launcher;
    SYS_SetLauncher(&launcher);
    // Item 6 opens the guide. Item 4 is a separator, and the third call names menu 131 instead of
    // the help menu, so one start is expected from the three.
    SYS_HandleOSXHelp((long(kMenuHelp) << 16) | 6);
    SYS_HandleOSXHelp((long(kMenuHelp) << 16) | 4);
    SYS_HandleOSXHelp((long(131) << 16) | 6);
    ASSERT_EQ(launcher.started.size(), 1u);
    ASSERT_EQ(launcher.started[0].size(), 2u);
    EXPECT_EQ(launcher.started[0][0], "xdg-open");
    const std::string doc = launcher.started[0][1];
    // "Users Guide.pdf" is 15 characters long, so only the end of the path is compared and the
    // install folder doesn't matter.
    EXPECT_EQ(doc.substr(doc.size() - 15), "Users Guide.pdf");
    // No system Help menu exists: its picks do nothing.
    SYS_HandleHelp(long(short(-16490)) << 16 | 7);
    EXPECT_EQ(launcher.started.size(), 1u);
    SYS_SetLauncher(nullptr);
    if (made) std::filesystem::remove(guide, ec);
    for (const std::string& f : madeFolders)
        std::filesystem::remove(f, ec);
}

TEST_F(Menus, TheOpenMenuIsDrawnOverTheWindows) {
    SYS_CreateMenuBar();
    Make(1, 0, 0, 400, 300); // a window under the menu
    EXPECT_EQ(ScreenPixel(600, 5), 0xF2F2F2u) << "the strip";
    const uint32_t m = SYS_CreatePopupMenu("", 150 * 256, 0);
    SYS_AddMenuItem(m, 0, "Only", 0);
    // While the menu is open its white face covers the window.
    struct Peek : SysEventQueue {
        uint32_t seen = 0;
        // Called while the menu is tracked, which gives the test a moment to look at the screen
        // with the menu open. Only the first call looks.
        bool StillDown() override {
            if (!seen) {
                std::vector<uint32_t> px;
                int w = 0, h = 0;
                WM_ScreenPixels(&px, &w, &h);
                // The pixel at h 250, v 205 lies in the first row, which covers v 191 to 209 for a
                // click at 200. The bit above the 24 colour bits keeps seen from being 0 even for
                // black, so the first sample stays.
                seen = (px[std::size_t(205) * w + 250] & 0xFFFFFF) | 0x1000000;
            }
            return SysEventQueue::StillDown();
        }
    } peek;
    SYS_SetEventSource(&peek);
    peek.PostMouseDown(200, 200);
    peek.PostMouseUp(200, 200);
    EventRecord down;
    SYS_GetEvent(&down);
    short id = 0;
    SYS_TrackPopupMenu(0, m, 200, 200, 1, &id);
    SYS_SetEventSource(nullptr);
    EXPECT_EQ(peek.seen & 0xFFFFFF, 0x3875D7u) << "the highlighted item";
}

TEST_F(Menus, AContextMenuPickIsRecordedAndReplayed) {
    const uint32_t m = SYS_CreatePopupMenu("", 150 * 256, 0);
    for (const char* t : {"One", "Two", "Three"})
        SYS_AddMenuItem(m, 0, t, 0);
    ScratchDir scratch("menujournal");
    ASSERT_EQ(JOURN_StartRecording(scratch.File("pick.jou").c_str()), 1);
    backend->queue.PostMouseDown(300, 300, kModControl);
    backend->queue.PostMouseUp(300, 300, kModControl);
    backend->queue.PostMouseDown(300, 300);
    backend->queue.PostMouseUp(300, 300);
    EventRecord down;
    SYS_GetEvent(&down);
    short menuId = 0;
    ASSERT_EQ(SYS_TrackPopupMenu(0, m, 300, 300, 2, &menuId), 2);
    // Recording ends before the file is read, so that the pick is there to be found.
    JOURN_Stop();
    std::ifstream in(scratch.File("pick.jou"));
    std::string line, pick;
    while (std::getline(in, line))
        if (line.rfind("0 22226 ", 0) == 0) pick = line;
    ASSERT_FALSE(pick.empty()) << "the pick is written";
    JournEventClass j;
    ASSERT_TRUE(JOURN_ParseLine(pick.c_str(), &j));
    // The journal holds id and item in one number, just as a menu bar pick does: (150 << 16) | 2 =
    // 9830402.
    EXPECT_EQ(j.data, (150 << 16) | 2);

    std::ofstream(scratch.File("replay.jou")) << "DELAY:0\n" << pick << "\n";
    ASSERT_EQ(PlayOneFile("replay.jou", scratch.Path().c_str()), 1);
    menuId = 0;
    // No click is posted this time, and item 3 is asked for where the recording had 2. The answer
    // 2 can therefore come only from the journal.
    EXPECT_EQ(SYS_TrackPopupMenu(0, m, 300, 300, 3, &menuId), 2) << "the recorded pick";
    EXPECT_EQ(menuId, 150);
    JOURN_Stop();
}
