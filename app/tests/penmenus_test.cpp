// The Pen, Text and Dimension menus of the running application: their positions and item
// numbers, the fractional rebuild of the linear precision menu and the one-byte degree sign.
#include "app/tests/running_app.h"

#include "interaction/ui/mbar.h"

#include <string>

namespace {

class PenMenus : public RunningApp {
protected:
    static kvoMenu* Find(unsigned id) { return menuBar ? menuBar->Menu()->FindMenu(id) : nullptr; }
    static std::string Text(unsigned menu, unsigned item) {
        char buf[256] = {};
        menuBar->GetString(menu, item, buf, sizeof buf);
        return buf;
    }
};

TEST_F(PenMenus, TheMenusHoldTheirPositions) {
    onStarted = [] {
        struct Case {
            unsigned menu;
            long positions;
        } cases[] = {{134, 14}, {187, 14}, {188, 10}, {189, 15}, {190, 13}, {191, 11},
                     {147, 11}, {192, 10}, {135, 11}, {156, 17}, {146, 4},  {136, 19},
                     {176, 16}, {177, 6},  {195, 6},  {174, 4},  {179, 17}, {184, 11},
                     {175, 10}, {185, 15}, {186, 3},  {163, 11}, {181, 2}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.menu);
            kvoMenu* m = Find(c.menu);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Records(), c.positions);
        }
        EXPECT_EQ(Find(196), nullptr) << "menu 196 is not built";
        kvoMenu* styles = Find(187);
        EXPECT_EQ(styles->SubmenuAt(2), Find(207));
        EXPECT_EQ(styles->SubmenuAt(3), Find(208));
        EXPECT_EQ(styles->ItemAt(5)->Cmd(), 187u * 256 + 5);
        EXPECT_EQ(styles->ItemAt(13)->Cmd(), 187u * 256 + 13);
        // Item numbers follow the tables, separators included.
        EXPECT_EQ(Find(189)->ItemAt(15)->Cmd(), 189u * 256 + 15);
        EXPECT_EQ(Find(147)->ItemAt(11)->Cmd(), 147u * 256 + 11);
        EXPECT_EQ(Find(176)->ItemAt(16)->Cmd(), 176u * 256 + 16);
        EXPECT_TRUE(Find(186)->ItemAt(1)->IsChecked());
        EXPECT_EQ(Text(176, 7), ".xxxxxx");
        EXPECT_EQ(Text(195, 2), "xx\xA1xx'") << "the degree sign is one byte";
        EXPECT_EQ(Text(195, 3), "xx\xA1xx'xx\"");
        // The hatch items answer through their own operation.
        EXPECT_EQ(menuBar->Action(134 * 256 + 12), 1);

        // A fractional rebuild inside the bar shows the fractions with a slash.
        kvoMenu* linear = Find(176);
        menuBar->DeleteToEnd(176, 1);
        EXPECT_EQ(linear->Records(), 0);
        MBAR_SetLinear(linear, 1);
        EXPECT_EQ(linear->Records(), 16);
        const char* fractions[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(Text(176, 2 + i), fractions[i]);
    };
    ASSERT_EQ(Run(), 0);
}

} // namespace
