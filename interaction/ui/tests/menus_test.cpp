// Menus on the platform's menus: picks by position run the item's own command, full menus
// refuse further entries, searches, check marks by command or position, pop-ups.

#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/ui/menubar.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<unsigned, unsigned>> gCalls;
// Returns the item number, so the result of a pick shows which item ran as well as gCalls does.
short Record(unsigned menu, unsigned item) {
    gCalls.emplace_back(menu, item);
    return static_cast<short>(item);
}

class Menus : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gCalls.clear();
    }
    // The small File menu: items 1 and 2, a separator, item 22.
    kvoMenu* SmallFile(kvoMenuBar& bar) {
        // A command is the menu number times 256 plus the item number: Quit is 129 * 256 + 22, or
        // 33046. The menu itself has item number 0.
        auto* file = new kvoMenu("File", 129 * 256, 1);
        bar.Menu()->AddItem(file);
        file->AddItem(new kvoMenuItem("New", 129 * 256 + 1, 'N', 1, &Record, 129, 1));
        file->AddItem(new kvoMenuItem("Open", 129 * 256 + 2, 'O', 1, &Record, 129, 2));
        // The separator takes position 3 and so pushes Quit to position 4, while its item number
        // is 22. The tests rely on that difference.
        file->AddSeparatorItem();
        file->AddItem(new kvoMenuItem("Quit", 129 * 256 + 22, 'Q', 1, &Record, 129, 22));
        bar.Finalize();
        return file;
    }
};

} // namespace

TEST_F(Menus, APickRunsTheItemAtThePositionNotThePositionsNumber) {
    kvoMenuBar bar(2);
    SmallFile(bar);
    // ActionAt takes a position and Action a command, and both must arrive at Quit.
    EXPECT_EQ(bar.ActionAt(129, 4), 22);
    EXPECT_EQ(bar.Action(129u * 256 + 22), 22);
    EXPECT_EQ(bar.Action(129u * 256 + 4), 0) << "no item has the command of the position";
    EXPECT_EQ(gCalls, (std::vector<std::pair<unsigned, unsigned>>{{129, 22}, {129, 22}}));
}

TEST_F(Menus, AFullMenuRefusesEntriesSoEveryPickRunsItsOwnCommand) {
    kvoMenuBar bar(1);
    auto* big = new kvoMenu("Big", 140 * 256, 1);
    bar.Menu()->AddItem(big);
    short last = 1;
    int added = 0;
    // Tries more entries than a menu can take. AddItem returns 0 for each one refused, and the
    // item then still belongs to the caller, who has to delete it.
    for (unsigned n = 1; n <= 260; ++n) {
        auto* item = new kvoMenuItem(("item " + std::to_string(n)).c_str(), 140 * 256 + n, 0, 0,
                                     &Record, 140, n);
        last = big->AddItem(item);
        if (last)
            ++added;
        else
            delete item;
    }
    EXPECT_EQ(last, 0) << "the entry past the platform's limit is refused";
    EXPECT_EQ(big->Records(), big->CountItems()) << "records and positions stay in step";
    EXPECT_EQ(added, big->CountItems());
    // There are no separators here, so position p must run item p; the last accepted entry is
    // tried because it lies right at the limit.
    for (int p : {1, 100, added}) {
        gCalls.clear();
        bar.ActionAt(140, static_cast<unsigned short>(p));
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].second, static_cast<unsigned>(p));
    }
}

TEST_F(Menus, ChecksAndLabelsFallBackToTheMenuWhenNoItemHasTheCommand) {
    kvoMenuBar bar(2);
    kvoMenu* file = SmallFile(bar);
    // Item 2 exists, so the mark is kept in the item itself, unlike the next call.
    bar.CheckItem(129, 2, 1);
    EXPECT_EQ(file->ItemAt(2)->IsChecked(), 1);
    bar.CheckItem(129, 4, 1); // no item 4: position 4 of the menu
    EXPECT_EQ(file->ItemAt(4)->IsChecked(), 0) << "no item's stored state changes";
    // The platform's record counts from 0, so position 4 is at index 3. The mark is set there
    // although the item does not know of it.
    EXPECT_TRUE(SYS_MenuRecord(file->Handle())->items[3].checked);
    EXPECT_EQ(bar.Menu()->FindItem(0u), file->ItemAt(3)) << "the separator's command is 0";
    char label[16];
    bar.GetString(129, 22, label, sizeof label);
    EXPECT_STREQ(label, "Quit");
    kvoMenuItem loose("Loose", 1, 0, 0, nullptr, 0, 0);
    loose.SetLabel("Changed");
    EXPECT_STREQ(loose.Label(), "Loose") << "an item in no menu ignores a new label";
    bar.UnCheckAll(129);
    EXPECT_EQ(bar.Menu()->FindChecked(), nullptr);
    // Position 9 is past the four entries, so nothing goes; deleting from position 1 empties the
    // menu.
    bar.DeleteToEnd(129, 9);
    EXPECT_EQ(file->CountItems(), 4);
    bar.DeleteToEnd(129, 1);
    EXPECT_EQ(file->CountItems(), 0);
}

TEST_F(Menus, APopupOverAnUnknownWindowShowsNothing) {
    kvoPopupMenu popup(60);
    popup.AddItem(3, "Dump");
    // Starts at a value that no entry has, so the check below shows that id was left alone.
    unsigned id = 99;
    EXPECT_EQ(popup.Manage(static_cast<short>(77), 10, 10, -1, &id), -1);
    EXPECT_EQ(id, 99u);
}
