// The menu bar as a person meets it: every item says what it does, every item that can be chosen
// does something, no two items share a key, the Undo and Redo items name the command, the
// About box opens from both its items and the object counts are labelled.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "interaction/dialogs/objcountdlg.h"
#include "interaction/dialogs/splashdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlistedit.h"
#include "platform/system/sys_menus.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled name, hence the extern "C". Each "leak:" line
    // holds a pattern, and a leak is ignored when a frame of its stack matches it.
    return "leak:libfontconfig.so\n";
}

namespace {

// One entry of a pull-down menu as the platform shows it, with the toolkit's item behind it.
struct Shown {
    std::string where; // "Edit > Undo"
    // Borrowed from the menu's own record, so an entry can be read only as long as that menu is
    // not rebuilt.
    const SysMenuItem* platform;
    kvoMenuItem* item; // null for a sub-menu entry
    kvoMenu* sub;      // the sub-menu of a sub-menu entry
};

// Depth first: an entry is added before the entries of its sub-menu, and the path grows with each
// level, as in "File > Recent > #2". The function returns nothing because the ASSERT below needs a
// void function; a failure there ends this call alone and the callers carry on with what was
// collected.
void Walk(kvoMenu* menu, const std::string& path, std::vector<Shown>& out) {
    const SysMenu* record = SYS_MenuRecord(menu->Handle());
    ASSERT_NE(record, nullptr) << path;
    for (int position = 1; position <= static_cast<int>(menu->Records()); ++position) {
        // Toolkit positions count from 1 and the platform's items from 0, so position 1 reads
        // items[0]. The loop runs to the toolkit's count, so both sides must hold the same number
        // of entries, separators included.
        const SysMenuItem& shown = record->items[static_cast<size_t>(position - 1)];
        if (shown.separator) continue;
        // An entry without text is named by its position, for instance "Edit > #3", so that a
        // failure message can still point to it.
        const std::string where =
            path + " > " + (shown.text.empty() ? "#" + std::to_string(position) : shown.text);
        kvoMenu* sub = menu->SubmenuAt(position);
        out.push_back(Shown{where, &shown, menu->ItemAt(position), sub});
        if (sub) Walk(sub, where, out);
    }
}

// Every entry of every menu of a bar.
std::vector<Shown> Entries(kvoMenuBar* bar) {
    std::vector<Shown> out;
    kvoMenu* root = bar->Menu();
    // The root holds the titles of the bar. A title is used as the start of the path but is not
    // itself added, and a root entry without a sub-menu is passed over.
    for (int i = 1; i <= static_cast<int>(root->Records()); ++i)
        if (kvoMenu* menu = root->SubmenuAt(i)) Walk(menu, menu->Label(), out);
    return out;
}

// The position of item n of a menu of the full bar.
short PositionOf(short menuId, short item) {
    // A command number packs the menu id above the low eight bits that hold the item: menu 130,
    // item 13 is 130 * 256 + 13 = 33293. The result is 0 when the item is not found, which is no
    // position since they start at 1.
    kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
    return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
}

// Looks the record up anew on each call, so a test sees the text and the enabled state as they are
// at that moment. The position must be at least 1.
const SysMenuItem& EditItem(int position) {
    return SYS_MenuRecord(menuBar->Menu()->FindMenu(130)->Handle())
        ->items[static_cast<size_t>(position - 1)];
}

// compare() clips the length to the text, so a text shorter than the start is unequal instead of
// an error: "Undo" does not start with "Undo Line ".
bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

class MenuBarApp : public RunningApp {
protected:
    // The commands the table ran, recorded by its in-stream hook.
    static std::vector<std::pair<short, short>>& Ran() {
        // A function static, because the hook below captures nothing and has to reach the list
        // without an object. It outlives a single test, which is why RecordCommands empties it
        // first.
        static std::vector<std::pair<short, short>> ran;
        return ran;
    }
    static void RecordCommands() {
        Ran().clear();
        // The hook stays installed until SetExecuteInstreamCmd gets a null pointer, so a test that
        // calls RecordCommands has to take it out again.
        globals->SetExecuteInstreamCmd([](short m, short i, short phase) -> short {
            if (phase == 1) Ran().emplace_back(m, i);
            return 0;
        });
    }
    // A click at a local pixel of the drawing window.
    void ClickLocal(short x, short y) {
        // Converts both coordinates in place; the posted events use global pixels. The events are
        // queued here, so their effect is checked in a later Step.
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
};

TEST_F(MenuBarApp, EveryItemHasTextAndEveryItemThatCanBeChosenHasACommand) {
    onStarted = [] {
        for (kvoMenuBar* bar : {menuBar, menuBarSmall}) {
            const std::vector<Shown> entries = Entries(bar);
            // Guards against a walk that found next to nothing, with which the loop below would
            // pass without checking anything.
            ASSERT_GT(entries.size(), 3u);
            for (const Shown& e : entries) {
                SCOPED_TRACE(e.where);
                EXPECT_TRUE(!e.platform->text.empty() || e.platform->icon != 0) << "no text";
                // A sub-menu entry has no item of its own and a disabled one cannot be chosen, so
                // neither needs a callback.
                if (!e.item || !e.platform->enabled) continue;
                const kvoMenuCallback callback = e.item->CallbackFunction();
                EXPECT_NE(callback, nullptr) << "chosen, it would do nothing";
                // Many items can share this one callback, so its presence proves little; the pair
                // in Data1 and Data2 must also be known to the command table. For other callbacks,
                // being set is all that is checked.
                if (callback == menu_action) {
                    EXPECT_TRUE(INSTREAM_HasCommand(short(e.item->Data1()), short(e.item->Data2())))
                        << "command (" << e.item->Data1() << ", " << e.item->Data2()
                        << ") does nothing";
                }
            }
        }
    };
    EXPECT_EQ(Run(), 0);
}

TEST_F(MenuBarApp, NoTwoItemsShareACommandKey) {
    onStarted = [] {
        for (kvoMenuBar* bar : {menuBar, menuBarSmall}) {
            // Created anew for each bar, so the full and the small bar may use the same key.
            std::map<int, std::string> taken;
            for (const Shown& e : Entries(bar)) {
                if (!e.platform->key) continue;
                // Folds case, so that 'z' and 'Z' count as one key. The cast matters because
                // toupper is undefined for a negative char.
                const int key = std::toupper(static_cast<unsigned char>(e.platform->key));
                // When the key is taken, emplace keeps the first owner and returns it in `at`,
                // which lets the message name both items.
                const auto [at, fresh] = taken.emplace(key, e.where);
                EXPECT_TRUE(fresh)
                    << "Ctrl+" << char(key) << ": " << at->second << " and " << e.where;
            }
            EXPECT_GE(taken.size(), bar == menuBar ? 20u : 3u);
        }
    };
    EXPECT_EQ(Run(), 0);
}

TEST_F(MenuBarApp, AnItemDisabledByTheSelectionStaysDisabledAndAPickOnItRunsNothing) {
    Step([this] {
        // With nothing selected the commands on the selection are off.
        Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        gSelect->DeSelect(1);
        ENTLIST_SetMenus(1);
        EXPECT_FALSE(EditItem(PositionOf(130, 13)).enabled) << "Change Direction";
        // Started right before the pick, with an emptied list, so that a command found there later
        // can come from nothing but this pick.
        RecordCommands();
        PickFromMenu(script, 130, PositionOf(130, 13));
    });
    Step([this] {
        // A release on a disabled item leaves the menu open, so the test has to close it with Esc
        // before it goes on.
        EXPECT_NE(SYSMENU_OpenItemTop(1), 0) << "the menu stays open for a choice";
        script.PostKeyDown(27, 0x35);
    });
    Step([] {
        EXPECT_EQ(SYSMENU_OpenItemTop(1), 0) << "Esc closed it";
        EXPECT_TRUE(Ran().empty()) << "a disabled item is not chosen";
        globals->SetExecuteInstreamCmd(nullptr);
        // The inserted line changed the drawing; the mark is cleared before the run ends.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MenuBarApp, UndoAndRedoNameTheCommandTheyTakeBackAndRestore) {
    // The line tool of the tools palette, then two clicks.
    Step([this] {
        script.PostMouseDown(2 + 17, short(76 + 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 24 + 12));
    });
    Step([this] {
        // With grid snapping off, the clicks are not pulled to grid points. UpdateInternalMasks
        // follows the option so that it takes effect before the clicks are handled.
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        ClickLocal(100, 100);
        ClickLocal(300, 120);
    });
    Step([this] {
        // The blank after the name rules out a plain "Undo" as well as a longer word such as
        // "Linear"; whatever follows it is left open.
        EXPECT_TRUE(StartsWith(EditItem(1).text, "Undo Line ")) << EditItem(1).text;
        EXPECT_EQ(EditItem(2).text, "Redo");
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([this] {
        // Both clicks made one line and one command, so a single undo brings the item back to its
        // bare text.
        EXPECT_EQ(EditItem(1).text, "Undo") << "nothing left to undo";
        EXPECT_TRUE(StartsWith(EditItem(2).text, "Redo Line ")) << EditItem(2).text;
        script.PostKeyDown('y', 16, kModCmd);
        script.PostKeyUp('y', 16, kModCmd);
    });
    Step([] {
        EXPECT_TRUE(StartsWith(EditItem(1).text, "Undo Line ")) << EditItem(1).text;
        EXPECT_EQ(EditItem(2).text, "Redo");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MenuBarApp, BothAboutItemsOpenTheAboutBox) {
    script.waitForSteps = true;
    int opened = 0;
    // Used as a step for both openings. An ASSERT failing in it leaves only the lambda, so
    // `opened` is raised after the box is found and the test compares it with 2 at the end.
    auto closeBox = [this, &opened] {
        kvoSplashDlgC* d = DLG_SplashWindow();
        ASSERT_NE(d, nullptr) << "the About box is open";
        ++opened;
        kvoRect r;
        ASSERT_TRUE(d->FindCtl(kvoIdOK)->GetBounds(r, 0));
        // The middle of the OK button: edges at 100 and 160 give 130. The bounds are posted as
        // they are, without the conversion ClickLocal needs.
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    };
    Step([this] {
        // The application menu's one item, under its title at the left of the strip.
        Rect title;
        ASSERT_TRUE(SYS_MenuTitleRect(SYS_MenuOfId(kMenuApp), &title));
        const short x = static_cast<short>(title.left + 5);
        script.PostMouseDown(x, 10);
        // Press on the title, drag and release: the pointer ends 2 + 9 = 11 pixels below the
        // strip, on the first item of the opened menu.
        script.PostMove(static_cast<short>(x + 20), kMenuBarStrip + 2 + 9);
        script.PostMouseUp(static_cast<short>(x + 20), kMenuBarStrip + 2 + 9);
    });
    Step(closeBox);
    Step([this] {
        // The first box must be gone before the second pick, or the next closeBox could find the
        // old one and count it again.
        EXPECT_EQ(DLG_SplashWindow(), nullptr);
        PickFromMenu(script, 142, PositionOf(142, 128));
    });
    Step(closeBox);
    Step([] { EXPECT_EQ(DLG_SplashWindow(), nullptr); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(boxes.empty()) << "no message box stands in for it";
}

TEST_F(MenuBarApp, ObjectCountsNameEachKindUnderTheirTitle) {
    script.waitForSteps = true;
    Step([this] {
        Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
        auto* circle = new CircleClass(Pt3D(5, 5, 0), 1.0);
        thelist->Insert(circle);
        PickFromMenu(script, 137, PositionOf(137, 16));
    });
    Step([this] {
        kvoObjectCountDlgC* d = nullptr;
        // Other dialogs may be active too: the cast gives null for those of another class, and one
        // that is not managed is passed over.
        for (kvoDialog* open : DLGC_ActiveDialogs())
            if (auto* c = dynamic_cast<kvoObjectCountDlgC*>(open); c && c->IsManaged()) d = c;
        ASSERT_NE(d, nullptr) << "Verify > Object Counts opens its dialog";
        EXPECT_EQ(d->Slot(0, 0), 1) << "circles and arcs";
        EXPECT_EQ(d->Slot(0, 9), 2) << "lines";
        // Zero-filled, so a control that writes nothing compares as an empty string and not as
        // stray bytes.
        char label[64] = {}, value[16] = {};
        d->GetControlText(121, label, sizeof label);
        d->GetControlText(122, value, sizeof value);
        EXPECT_STREQ(label, "Lines");
        EXPECT_STREQ(value, "2");
        kvoRect r;
        ASSERT_TRUE(d->FindCtl(kvoIdOK)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
