// The menu items that work on the selection follow it: Edit's Cut and Copy and Layout's Drawing
// Set Up Wizard while anything is selected, the Text menu's items for texts while a text is.
#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace {

// Runs inside the started application, where the menu bar and the selection are the live ones, so
// the checks read the same item state that the menus use.
class SelectionMenusApp : public RunningApp {
protected:
    // Finds the item by command number, menu times 256 plus item. A missing item gives -1, which
    // matches neither 0 nor 1, so it can't pass for a disabled one.
    static short Enabled(short menu, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menu) * 256u + unsigned(item));
        return it ? it->IsEnabled() : -1;
    }
    // Deselects first, so the selection is exactly the list given; an empty list leaves nothing
    // selected.
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 1);
    }
};

TEST_F(SelectionMenusApp, TheItemsThatWorkOnTheSelectionFollowIt) {
    Step([&] {
        auto* line = new LineClass(Model(100, 100), Model(200, 150));
        thelist->Insert(line);
        line->Regen();
        auto* text = new TextClass(Model(150, 200), "abc");
        thelist->Insert(text);
        text->Regen();
        struct Case {
            const char* what;
            std::vector<EntData*> selected;
            short selection, texts;
        };
        // The lone line tells the two groups apart, and the last case shows that the items go off
        // again after a text was selected.
        const Case cases[] = {
            {"nothing selected", {}, 0, 0}, {"a line", {line}, 1, 0},
            {"a text", {text}, 1, 1},       {"a line and a text", {line, text}, 1, 1},
            {"nothing again", {}, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SelectOnly(c.selected);
            EXPECT_EQ(Enabled(kEditMenu, 4), c.selection) << "Cut";
            EXPECT_EQ(Enabled(kEditMenu, 5), c.selection) << "Copy";
            EXPECT_EQ(Enabled(kLayoutMenu, 13), c.selection) << "Drawing Set Up Wizard";
            for (short item = 5; item <= 7; ++item)
                EXPECT_EQ(Enabled(kTextMenu, item), c.texts) << "Text item " << item;
        }
        gSelect->DeSelect(1);
        // Clears the change mark, so that quitting has no unsaved drawing to ask about.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
