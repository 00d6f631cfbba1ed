// The scroll bars' thumbs follow the drawing's extents through edits made inside the select tool,
// which never ends a command of its own: after each edit they stand where the extents, asked
// anew, put them.
#include "app/tests/running_app.h"

#include "interaction/selection/entsel.h"
#include "model/entities/entlistextents.h"
#include "model/preferences/prefs.h"

#include <vector>

namespace {

class ScrollThumbs : public RunningApp {
protected:
    // The drawing window's bars, as their controls hold them.
    static std::vector<short> Thumbs() {
        std::vector<short> out;
        if (WindowRef w = SYS_WindowOfId(CurrentId()))
            for (const SysControl& c : w->controls)
                out.push_back(c.value);
        return out;
    }
    // The bars as a fresh look at the drawing's extents sets them.
    static std::vector<short> Fresh() {
        curDrawView->UpdateScrollValues();
        return Thumbs();
    }
    void Key(unsigned char ch, unsigned char vkey, unsigned short mods = 0) {
        script.PostKeyDown(ch, vkey, mods);
        script.PostKeyUp(ch, vkey, mods);
    }
};

TEST_F(ScrollThumbs, EditsInsideTheSelectToolLeaveTheThumbsWhereTheExtentsPutThem) {
    // A short line at the window's upper left, dragged out past the drawing's right side, then
    // nudged, deleted and brought back.
    LineClass* line = nullptr;
    std::vector<short> start;
    short x0 = 0, y0 = 0, x1 = 0;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        x0 = static_cast<short>(r[0] + 120);
        y0 = static_cast<short>(r[1] + 100);
        x1 = static_cast<short>(r[2] - 40);
        line = Line(Model(x0, y0), Model(short(x0 + 60), y0));
        Line(Model(short(x0 - 40), short(y0 + 80)), Model(short(x0 + 20), short(y0 + 120)));
        ENTLIST_UpdateWindowExtents(1);
        // The arrow keys move a selection by this much (they scroll the view without it).
        prefs->m_general->m_nudgeDistance = (Model(x0, y0) - Model(x0, short(y0 + 20))).length();
        start = Fresh();
        ASSERT_EQ(start.size(), 2u) << "a horizontal and a vertical bar";
        gSelect->DeSelect(1);
        gSelect->SelectOne(line, 1, 1, 1);
    });
    struct Edit {
        const char* what;
        std::function<void()> act;
        bool moves; // the thumbs stand elsewhere than at the start
        bool movesLine;
    };
    const std::vector<Edit> edits = {
        {"the selection dragged by its line out past the drawing's right side",
         [&] {
             short x = static_cast<short>(x0 + 30), y = y0, to = x1;
             SYS_LocalToGlobal(CurrentId(), &x, &y);
             SYS_LocalToGlobal(CurrentId(), &to, nullptr);
             script.PostMove(x, y);
             script.PostMouseDown(x, y);
             for (int i = 1; i <= 6; ++i)
                 script.PostMove(short(x + (to - x) * i / 6), short(y + 40 * i / 6));
             script.PostMouseUp(to, short(y + 40));
         },
         true, true},
        {"the selection nudged down by the arrow keys",
         [this] {
             for (int i = 0; i < 3; ++i)
                 Key(131, 125);
         },
         true, true},
        {"the selection deleted", [this] { Key(8, 51); }, false, false},
        {"the deletion undone", [this] { Key('z', 0, kModCmd); }, true, false},
    };
    Pt3D before;
    for (const Edit& edit : edits) {
        Step([&, edit] {
            before = line->m_pts[0];
            edit.act();
        });
        Step([&, edit] {
            SCOPED_TRACE(edit.what);
            EXPECT_EQ((line->m_pts[0] != before) != 0, edit.movesLine) << "where the line went";
            const std::vector<short> shown = Thumbs();
            const std::vector<short> fresh = Fresh();
            EXPECT_EQ(shown, fresh) << "the thumbs stood where an earlier drawing put them";
            if (edit.moves) {
                EXPECT_NE(fresh, start) << "the edit moved the drawing's extents";
            }
        });
    }
    Step([&] {
        EXPECT_EQ(line->m_flags.deleted, 0) << "the line is back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A line with a dimension on it dragged alone: the dimension follows it once the drag's command
// is closed, and the thumbs take in where it went.
TEST_F(ScrollThumbs, ADimensionFollowingADraggedLineMovesTheThumbsWithIt) {
    LineClass* line = nullptr;
    EntData* dimension = nullptr;
    double dimensionTop = 0;
    short x0 = 0, y0 = 0;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        x0 = static_cast<short>(r[0] + 200);
        y0 = static_cast<short>(r[1] + 160);
        line = Line(Model(x0, y0), Model(short(x0 + 200), y0));
        Line(Model(x0, short(y0 + 200)), Model(short(x0 + 40), short(y0 + 240)));
        prefs->m_general->m_autoRegen = 1;
        ENTLIST_UpdateWindowExtents(1);
    });
    PickTool(8);
    Step([&] { ClickLocal(short(x0 + 100), y0); });
    Step([&] { MoveLocal(short(x0 + 100), short(y0 - 40)); });
    Step([&] { ClickLocal(short(x0 + 101), short(y0 - 46)); });
    PickTool(0);
    Step([&] {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.type == ENT_DIMEN) dimension = el->Data();
        ASSERT_NE(dimension, nullptr) << "the dimension tool dimensioned the line";
        ASSERT_NE(dimension->m_links, nullptr) << "linked to the line";
        ASSERT_NE(dimension->m_extents, nullptr);
        dimensionTop = dimension->m_extents->modelMax.y;
        gSelect->DeSelect(1);
        gSelect->SelectOne(line, 1, 1, 1);
        Fresh();
        short x = short(x0 + 60), y = y0;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        for (int i = 1; i <= 6; ++i)
            script.PostMove(x, short(y - 120 * i / 6));
        script.PostMouseUp(x, short(y - 120));
    });
    Step([&] {
        EXPECT_GT(dimension->m_extents->modelMax.y, dimensionTop) << "the dimension followed";
        const std::vector<short> shown = Thumbs();
        EXPECT_EQ(shown, Fresh()) << "the thumbs stood where the dimension was before";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
