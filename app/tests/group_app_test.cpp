// Layout > Group in the running application: Group, Ungroup, Lock and Unlock over the
// selection, the group picked and moved whole, its colour rule, undo, and nested groups saved
// and read back in both file forms.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <cstring>
#include <string>
#include <vector>

// LeakSanitizer looks this function up by its exact C name when it starts, so extern "C" and the
// spelling must stay. The returned line drops leaks with libfontconfig.so in their stack; leaks
// from other code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class GroupApp : public RunningApp {
protected:
    // Three lines across the middle of the window, selected, made as one command.
    void SelectedLines(std::vector<RGB8> colours = {}) {
        // The colours are captured by value, so the step keeps its own copy after this function
        // has returned and its parameter is gone.
        Step([this, colours] {
            // With grid snapping left on, a pick could be pulled to a grid point, and the move
            // test, which compares the displacement to 1e-9, would fail.
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            short r[4];
            curDrawView->WinRect(r);
            undo->InitList("Lines", 1);
            for (int i = 0; i < 3; ++i) {
                // The factor i - 1 runs over -1, 0 and 1. In a window from 0 to 600 the lines lie
                // at 240, 300 and 360, so the second one is at the height where ClickMiddle
                // clicks.
                const short y = short((r[1] + r[3]) / 2 + (i - 1) * 60);
                Pt3D a = Model(short(r[0] + 100), y), b = Model(short(r[2] - 100), y);
                auto* line = new LineClass(a, b);
                // A list shorter than three leaves the remaining lines with the pen they were
                // constructed with.
                if (i < int(colours.size())) line->m_flags.pen.SetRGB(colours[size_t(i)]);
                thelist->Insert(line);
                line->Regen();
                // The record says that undoing takes the line away again. It must fall between
                // InitList and CloseList to be part of the one "Lines" command.
                line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                lines.push_back(line);
            }
            undo->CloseList();
            for (LineClass* l : lines)
                gSelect->SelectOne(l, 0, 1, 1);
        });
    }
    // The command number is the menu number times 256 plus the item. The tests use items 1 to 4
    // for Group, Ungroup, Lock and Unlock, and the menu bar must answer 1 for a command it
    // handled.
    static void Menu(short item) { EXPECT_EQ(menuBar->Action(kGroupMenu * 256 + item), 1); }
    static std::vector<GroupClass*> Groups() {
        std::vector<GroupClass*> out;
        // An entity flagged as deleted can still be in the list, so the flag has to be tested, or
        // an ungrouped or undone group would still be counted.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_GROUP)
                out.push_back(static_cast<GroupClass*>(e->Data()));
        return out;
    }
    // A click at the middle of the window, on the middle line.
    void ClickMiddle(unsigned short mods = 0) {
        SYS_SetCurrentWindow(CurrentId(), 0);
        short r[4];
        curDrawView->WinRect(r);
        short x = short((r[0] + r[2]) / 2), y = short((r[1] + r[3]) / 2);
        // The script takes global coordinates, so x and y are converted in place before posting.
        // The events are only queued here, which is why the tests look at the result of a click in
        // the step after it.
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    static void Quit() { WINDOW_SetFileChanged(0); }
    // Pointers in the order of creation, added to by each SelectedLines call. lines[1] is the line
    // that ClickMiddle hits.
    std::vector<LineClass*> lines;
};

// The commands pile up as Group, move, Ungroup, and the last step undoes them in the reverse
// order, checking the membership flags after the first undo and after the last.
TEST_F(GroupApp, ThreeLinesGroupIntoOneThatIsPickedAndMovedWholeAndUngroupUndoes) {
    SelectedLines();
    GroupClass* group = nullptr;
    std::vector<Pt3D> starts;
    Step([&] {
        Menu(1);
        const std::vector<GroupClass*> groups = Groups();
        ASSERT_EQ(groups.size(), 1u);
        group = groups[0];
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Group");
        EXPECT_EQ(GROUP_Members(group).size(), 3u);
        for (LineClass* l : lines) {
            // A membership of 2 marks an entity that belongs to a group, and 0 a free one, as the
            // checks after Ungroup show.
            EXPECT_EQ(l->m_flags.membership, 2) << "hidden from picking";
            EXPECT_FALSE(l->CheckFlags());
        }
        EXPECT_NE(group->m_flags.selected, 0);
        // Group leaves the new group selected. It is deselected here so that the selected flag
        // seen in the next step can only come from the click.
        gSelect->DeSelect(1);
        for (LineClass* l : lines)
            starts.push_back(l->m_pts[0]);
        ClickMiddle();
    });
    Step([&] {
        EXPECT_NE(group->m_flags.selected, 0) << "a click on a member picks the group";
        // The click fell on a line, yet the list the commands work from must hold one entry, the
        // group, and not the line or all three lines.
        kvoList acted;
        ENTSel_MakeQList(&gSelect->filter, 0, &acted);
        ASSERT_EQ(acted.Qty(), 1) << "the commands act on the group, its members through it";
        EXPECT_EQ(acted.Data(0), group);
        ASSERT_NE(xform_popup, nullptr);
        // The popup's option is set before the press at (19, 376), so an option left over from
        // earlier use does not decide which tool starts.
        POPUP_SetCurOption(xform_popup->GetMenuID(), 0);
        script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
    });
    Step([&] {
        SYS_SetCurrentWindow(CurrentId(), 0);
        // The first click gives the base point and the second the destination, a shift of 120
        // pixels in x and -40 in y. The next step turns the same two points into a model vector to
        // check the lines.
        ClickLocal(100, 300);
        ClickLocal(220, 260);
    });
    Step([&] {
        const Pt3D d = Model(220, 260) - Model(100, 300);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i]->m_pts[0].x, starts[i].x + d.x, 1e-9) << "moved together";
            EXPECT_NEAR(lines[i]->m_pts[0].y, starts[i].y + d.y, 1e-9);
        }
        // The three lines start at the same x, so the group's first point must share its x with
        // the start of the first line after the move as well.
        EXPECT_NEAR(group->m_pts[0].x, lines[0]->m_pts[0].x, 1e-9) << "the box followed";
        gSelect->DeSelect(1);
        gSelect->SelectOne(group, 1, 1, 1);
        Menu(2);
        EXPECT_TRUE(Groups().empty());
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Ungroup");
        for (LineClass* l : lines) {
            EXPECT_EQ(l->m_flags.membership, 0);
            EXPECT_NE(l->m_flags.selected, 0) << "the members are selected in its place";
        }
        // The group pointer dates from the first step, so this undo has to bring back the same
        // object with its three members, not build a new group.
        UNDO_UndoCmd(0);
        ASSERT_EQ(Groups().size(), 1u);
        EXPECT_EQ(GROUP_Members(group).size(), 3u);
        for (LineClass* l : lines)
            EXPECT_EQ(l->m_flags.membership, 2);
        UNDO_UndoCmd(0); // the move
        UNDO_UndoCmd(0); // the group
        EXPECT_TRUE(Groups().empty());
        for (LineClass* l : lines)
            EXPECT_EQ(l->m_flags.membership, 0);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A group scaled unevenly keeps its circle as a member that can take the scale (a modeler
// curve), stretched as the group is; dragged as a rubber band it shows its box.
TEST_F(GroupApp, AGroupScaledUnevenlyStretchesItsCircleAndItsRubberBandIsItsBox) {
    SelectedLines();
    Step([&] {
        auto* circle = new CircleClass(Model(400, 300), 1, Pt3D(0, 0, 1));
        thelist->Insert(circle);
        circle->Regen();
        // The circle is added to the three lines already selected, so the group gets four members.
        gSelect->SelectOne(circle, 0, 1, 1);
        Menu(1);
        ASSERT_EQ(Groups().size(), 1u);
        GroupClass* g = Groups()[0];
        // The rubber band: only the box's outline changes pixels.
        SysWindow* win = SYS_WindowOfId(globals->m_curWindow);
        int w = 0, h = 0;
        // Copies the drawing area row by row, so pixel (x, y) is at y * w + x, and sets w and h
        // for the loops below. The origin and stride find the area inside the larger window
        // buffer, and the mask leaves only the 24 colour bits to compare. An empty result means
        // the pixels could not be read.
        auto port = [&] {
            std::vector<uint32_t> out;
            SysPortPixels px;
            if (!win || !WM_BeginPixels(win, &px)) return out;
            w = curDrawView->SMaxX - curDrawView->SMinX;
            h = curDrawView->SMaxY - curDrawView->SMinY;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                                  0xFFFFFF);
            WM_EndPixels(win);
            return out;
        };
        SYS_SetCurrentWindow(CurrentId(), 0);
        // Selection marks would add pixels of their own, so they are removed before the reference
        // picture is taken.
        gSelect->DeSelect(1);
        const std::vector<uint32_t> clean = port();
        ASSERT_FALSE(clean.empty());
        g->DrawAllWindows(kDrawXor);
        const std::vector<uint32_t> band = port();
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(g->GetPts(0), &x0, &y0);
        curview->ModToWin(g->GetPts(6), &x1, &y1);
        // After projection either corner may have the larger window coordinate, so the pairs are
        // put in order.
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        long edge = 0, inside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (band[size_t(y) * size_t(w) + size_t(x)] ==
                    clean[size_t(y) * size_t(w) + size_t(x)])
                    continue;
                // One pixel of tolerance on each side absorbs rounding: with x0 at 100, columns 99
                // to 101 count as edge.
                const bool on = std::abs(x - x0) <= 1 || std::abs(x - x1) <= 1 ||
                                std::abs(y - y0) <= 1 || std::abs(y - y1) <= 1;
                (on ? edge : inside) += 1;
            }
        EXPECT_GT(edge, 40) << "the box";
        // Drawing the members would send the middle line through the interior and make this count
        // positive.
        EXPECT_EQ(inside, 0) << "not the members";
        g->DrawAllWindows(kDrawXorOff);
        // Drawing with XOR twice must restore each pixel, so the picture has to equal the
        // reference exactly.
        EXPECT_EQ(port(), clean);
        // The Scale tool's step: twice as wide, as high as before, about the circle's centre.
        gSelect->SelectOne(g, 1, 1, 1);
        // The factors differ between x and y, which a circle cannot represent, so the member has
        // to be replaced. After this call the test uses the old circle only as an address to
        // compare with.
        ASSERT_EQ(XFORM_ApplyScale(circle->Center(), 2, 1, 1, 0), 1);
        std::vector<EntData*> members = GROUP_Members(g);
        ASSERT_EQ(members.size(), 4u) << "the circle's stand-in is a member";
        EntData* stretched = nullptr;
        for (EntData* e : members)
            if (e->m_flags.type != ENT_LINE) stretched = e;
        ASSERT_NE(stretched, nullptr);
        EXPECT_NE(stretched, circle) << "a circle cannot be stretched";
        EXPECT_EQ(stretched->m_flags.membership, 2);
        // The bounds start inside out, so the first point that GetExtents meets replaces both of
        // them.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        stretched->GetExtents(0, &lo, &hi);
        // The radius is 1, so the diameter of 2 becomes 2 * 2 = 4 in x and stays 2 * 1 = 2 in y.
        EXPECT_NEAR(hi.x - lo.x, 4, 0.05) << "two radii twice over";
        EXPECT_NEAR(hi.y - lo.y, 2, 0.05);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GroupApp, TheGroupTakesTheMembersColourOnlyWhenAllShareIt) {
    const RGB8 red(255, 0, 0), blue(0, 0, 255);
    struct Case {
        const char* name;
        std::vector<RGB8> colours;
        bool takesRed;
    };
    // "red blue red" catches a rule that compares only the first and last members, and "red red
    // blue" one that stops after the first two.
    static const Case cases[] = {{"red blue red", {red, blue, red}, false},
                                 {"red red blue", {red, red, blue}, false},
                                 {"all red", {red, red, red}, true}};
    for (Case const& c : cases) {
        SelectedLines(c.colours);
        Step([&, c] {
            SCOPED_TRACE(c.name);
            // The pen a new entity would get, read before grouping, is the colour expected for a
            // group of mixed members.
            const RGB8 pen = globals ? ENTU_InitFlags().pen.GetRGB() : RGB8();
            Menu(1);
            std::vector<GroupClass*> groups = Groups();
            ASSERT_FALSE(groups.empty());
            // Groups from earlier cases stay in the drawing, so the newest is taken from the end
            // of the list.
            EXPECT_EQ(groups.back()->m_flags.pen.GetRGB(), c.takesRed ? red : pen);
            gSelect->DeSelect(1);
            // SelectedLines adds to this vector and selects everything in it, so without clearing
            // it the next case would group the earlier lines again.
            lines.clear();
        });
    }
    Step([] { Quit(); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GroupApp, LockKeepsEntitiesFromPicksUntilUnlockPicksThem) {
    SelectedLines();
    Step([&] {
        Menu(3);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Lock");
        for (LineClass* l : lines) {
            EXPECT_EQ(l->m_flags.locked, 1);
            // Lock also drops the lines from the selection, so the click that follows starts from
            // nothing selected.
            EXPECT_EQ(l->m_flags.selected, 0);
        }
        ClickMiddle();
    });
    Step([&] {
        EXPECT_EQ(lines[1]->m_flags.selected, 0) << "a locked line is not picked";
        // Unlock waits for a pick that may take locked entities.
        ClickMiddle();
        // The click is queued before the command is given, so Unlock finds it when it waits for
        // its pick.
        Menu(4);
    });
    Step([&] {
        EXPECT_EQ(lines[1]->m_flags.locked, 0);
        // Only the picked line is unlocked; its neighbours stay locked.
        EXPECT_EQ(lines[0]->m_flags.locked, 1);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Unlock");
        UNDO_UndoCmd(0);
        EXPECT_EQ(lines[1]->m_flags.locked, 1);
        // Lock covered three lines in one command, so this single undo frees all of them.
        UNDO_UndoCmd(0);
        for (LineClass* l : lines)
            EXPECT_EQ(l->m_flags.locked, 0);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GroupApp, NestedGroupsComeBackFromBothFileForms) {
    SelectedLines();
    std::vector<std::string> paths;
    Step([&] {
        gSelect->DeSelect(1);
        gSelect->SelectOne(lines[0], 1, 1, 1);
        gSelect->SelectOne(lines[1], 0, 1, 1);
        Menu(1);
        ASSERT_EQ(Groups().size(), 1u);
        // Reopening the file creates new objects, so the pointers cannot tell the two groups apart
        // afterwards. The name is saved with the group and can.
        std::strcpy(Groups()[0]->Info().name, "inner");
        // The inner group is still selected after Group, so adding the third line makes the outer
        // group hold one group and one line.
        gSelect->SelectOne(lines[2], 0, 1, 1);
        Menu(1);
        ASSERT_EQ(Groups().size(), 2u);
    });
    // The second pass saves the document that the first pass read back, so the drawing goes
    // through both forms in turn.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            // to_string takes the char as a number, which gives groups2.qm and then groups1.qm, so
            // the passes do not share a file.
            const std::string path = root + "docs/groups" + std::to_string(mode) + ".qm";
            SaveAndReopen(path, mode);
            std::vector<GroupClass*> groups = Groups();
            ASSERT_EQ(groups.size(), 2u);
            GroupClass* outer = nullptr;
            GroupClass* inner = nullptr;
            // The order of the groups in the list is not relied on; the name decides which is
            // which, and a missing one stays null for the checks below.
            for (GroupClass* g : groups)
                (std::string(g->Info().name) == "inner" ? inner : outer) = g;
            ASSERT_NE(inner, nullptr);
            ASSERT_NE(outer, nullptr);
            EXPECT_EQ(GROUP_Members(inner).size(), 2u);
            const std::vector<EntData*> members = GROUP_Members(outer);
            ASSERT_EQ(members.size(), 2u);
            kvoList all;
            GROUP_Expand(outer, &all, 1, nullptr);
            // Expanding goes down through the inner group: its two lines and the outer group's own
            // line make 3, and the inner group itself is not counted.
            EXPECT_EQ(all.Qty(), 3);
            for (long i = 0; i < all.Qty(); ++i)
                EXPECT_EQ(static_cast<EntData*>(all.Data(i))->m_flags.membership, 2);
            Quit();
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
