// The menu bar's pull-down menus as a person reads them: every item has its text, an item that
// cannot act yet is greyed, and no two items share a shortcut.
#include "app/journeys/journey.h"

#include <map>

namespace {

class MenusJourney : public Journey {
protected:
    // The shortcut drawn at a row's right end, as a mask of its dark pixels, or empty when the
    // row shows none (a sub-menu's arrow is too narrow to be one).
    static std::vector<bool> ShortcutMask(const Shot& shot, const Menu& menu, const Rect& row,
                                          int* width) {
        const Rect r{menu.box.x + 18, row.y + 2, menu.box.w - 22, row.h - 4};
        auto inkAt = [&](int x) { return shot.Count({x, r.y, 1, r.h}, Dark) > 0; };
        int right = r.Right() - 1;
        while (right > r.x && !inkAt(right))
            --right;
        int left = right, gap = 0;
        for (int x = right; x > r.x && gap < 10; --x) {
            if (inkAt(x)) {
                left = x;
                gap = 0;
            } else {
                ++gap;
            }
        }
        *width = right - left + 1;
        // A cluster that runs into the label is the label itself.
        if (left < r.x + 40 || *width < 14) return {};
        // Cut to its own ink, so that rows placed a pixel apart compare alike.
        const Rect ink = shot.Bounds({left, r.y, right - left + 1, r.h}, Dark);
        std::vector<bool> mask;
        for (int y = ink.y; y < ink.Bottom(); ++y)
            for (int x = ink.x; x < ink.Right(); ++x)
                mask.push_back(Dark(shot.At(x, y)));
        return mask;
    }
};

// One pull-down menu, by its title's place in the menu bar.
class MenuTextJourney : public MenusJourney, public ::testing::WithParamInterface<int> {};

TEST_P(MenuTextJourney, EveryItemOfThePullDownMenuHasItsText) {
    Launch();
    const Menu menu = OpenMenu(GetParam());
    ASSERT_FALSE(menu.rows.empty());
    for (std::size_t i = 0; i < menu.rows.size(); ++i)
        EXPECT_TRUE(RowHasText(menu.shot, menu, menu.rows[i])) << "row " << i << " is blank";
    if (HasFailure()) Keep("the menu", menu.shot);
}

std::string TitleName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Quillmark", "File",   "Edit",   "Layout",
                                         "View",      "Planes", "Pen",    "Text",
                                         "Dimension", "Verify", "Window", "Help"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuTextJourney,
                         ::testing::Values(kAppMenu, kFile, kEdit, kLayout, kView, kPlanes, kPen,
                                           kText, kDimension, kVerify, kWindow, kHelp),
                         TitleName);

// Items whose work is not built yet: each is greyed, or choosing it shows what it opens.
TEST_F(MenusJourney, AnItemThatCannotActYetIsGreyedAndAnEnabledOneShowsWhatItOpens) {
    struct Case {
        const char* name;
        int title;
        int row;
        // A palette stays until its Window row is chosen again; dialogs are left with Esc.
        bool explorer = false;
    };
    static const Case cases[] = {
        {"Quillmark > About", kAppMenu, 0},
        {"File > Preferences", kFile, 9},
        {"File > Keyboard Shortcuts", kFile, 10},
        {"File > Drawing Size", kFile, 11},
        {"Layout > Layers", kLayout, 3, true},
        {"Window > Quillmark Explorer", kWindow, 11, true},
    };
    Launch();
    const Rect below{0, 22, X().Bounds().w, LowerStrips(X().Grab()).y - 22};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot before = AtRest();
        const Menu menu = OpenMenu(c.title);
        ASSERT_LT(c.row, static_cast<int>(menu.rows.size()));
        if (!RowEnabled(menu.shot, menu, menu.rows[c.row])) {
            CloseMenu(menu);
            continue;
        }
        Pick(menu, c.row);
        Rest();
        // What opens stays; the pointer's own marks catch up and go.
        Shot shown;
        if (!Await(
                std::string(c.name) + " to show what it opens",
                [&](const Shot& s) { return !s.SameAs(before, below); }, &shown))
            continue;
        shown = Settled();
        if (shown.SameAs(before, below)) {
            Fail(std::string(c.name) + " showed nothing that stayed", shown);
            continue;
        }
        // Whatever opened closes again, dialogs with Esc and the explorer palette from its Window
        // row; the screen is looked at with the pointer back at rest, where its own marks stand
        // as they stood before.
        if (c.explorer) {
            const Menu window = OpenMenu(kWindow);
            Pick(window, 11);
        } else {
            Key("Escape");
        }
        const Shot closed = AtRest();
        if (!closed.SameAs(before, below))
            Fail(std::string(c.name) + "'s window did not close again", closed);
    }
}

TEST_F(MenusJourney, NoTwoItemsShareAShortcut) {
    Launch();
    // Each shortcut by its width and its pixels, and where it was first seen.
    std::map<std::pair<int, std::vector<bool>>, std::string> seen;
    for (int title = kAppMenu; title <= kHelp; ++title) {
        const Menu menu = OpenMenu(title);
        for (std::size_t i = 0; i < menu.rows.size(); ++i) {
            int width = 0;
            const std::vector<bool> mask = ShortcutMask(menu.shot, menu, menu.rows[i], &width);
            if (mask.empty()) continue;
            const std::string where = "menu " + std::to_string(title) + " row " + std::to_string(i);
            auto [it, fresh] = seen.emplace(std::make_pair(width, mask), where);
            if (!fresh) {
                ADD_FAILURE() << where << " shows the shortcut of " << it->second;
                Keep(where + " shortcut shared", menu.shot);
            }
        }
        CloseMenu(menu);
    }
    // Only enabled items' shortcuts are told apart (a greyed one is too light to read): those of
    // File, Edit and View at the start, Undo and Redo greyed with nothing to undo.
    EXPECT_GE(seen.size(), 15u) << "the menus' shortcuts were not found";
}

} // namespace
