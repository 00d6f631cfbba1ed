// The corner tools in the running application: two clicks on two lines fillet their corner, a
// typed radius makes the fillet again in the same undo step, and the trim palette's Corner Trim
// meets two lines at their corner.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curvetools.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/misc/corner/corner.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <cstdio>
#include <vector>

namespace {

class CornerApp : public RunningApp {
protected:
    void ClickLocal(short x, short y) {
        // The conversion is the current port's: a palette's after a tool was picked.
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    static void FreeSnapping() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    // The tools palette's button of item n.
    void PressTool(short item) {
        script.PostMouseDown(2 + 17, short(76 + item * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + item * 24 + 12));
    }
    // Two lines meeting at (100, 300) on the screen, Fillet 2 current with a radius of a quarter
    // of their length, and the corner tools chosen; their length.
    double StartFilletAtCorner() {
        FreeSnapping();
        const Pt3D corner = Model(100, 300);
        Line(corner, Model(300, 300));
        Line(corner, Model(100, 100));
        const double side = (Model(300, 300) - corner).length();
        gRadius = side / 4;
        EXPECT_NE(corner_popup, nullptr);
        if (corner_popup) POPUP_SetCurOption(corner_popup->GetMenuID(), 0);
        PressTool(9);
        return side;
    }
    static std::vector<CircleClass*> Arcs() {
        std::vector<CircleClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_CIRCLE)
                out.push_back(static_cast<CircleClass*>(e->Data()));
        return out;
    }
};

TEST_F(CornerApp, TwoClicksFilletTheCornerAndATypedRadiusMakesItAgainInOneUndoStep) {
    double side = 0;
    Step([&] { side = StartFilletAtCorner(); });
    long before = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 9);
        before = undo->UndoCount();
        ClickLocal(250, 300);
        ClickLocal(100, 150);
    });
    Step([&] {
        std::vector<CircleClass*> arcs = Arcs();
        ASSERT_EQ(arcs.size(), 1u) << "the fillet arc";
        EXPECT_NEAR(arcs[0]->Radius(), side / 4, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        // The loop's next pass puts the arc under quick-bar edit; a typed radius replaces it.
        char fields[10][255] = {};
        std::snprintf(fields[0], 255, "%.17g", side / 8);
        QBFillet(fields, nullptr, 0, 0);
        arcs = Arcs();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0]->Radius(), side / 8, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1) << "one undo step";
        UNDO_UndoCmd(0);
        EXPECT_TRUE(Arcs().empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(CornerApp, TheTrimPalettesCornerTrimMeetsTwoLinesAtTheirCornerInOneUndoStep) {
    LineClass* lines[2] = {nullptr, nullptr};
    Pt3D corner;
    Step([&] {
        FreeSnapping();
        corner = Model(100, 300);
        // One line runs past the corner, the other stops short of it.
        lines[0] = Line(Model(60, 300), Model(300, 300));
        lines[1] = Line(Model(100, 280), Model(100, 100));
        ASSERT_NE(trim_popup, nullptr);
        POPUP_SetCurOption(trim_popup->GetMenuID(), 3);
        PressTool(10);
    });
    long before = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 10);
        before = undo->UndoCount();
        ClickLocal(250, 300);
        ClickLocal(100, 150);
    });
    Step([&] {
        const double tol = 1e-6 * (Model(300, 300) - corner).length();
        auto near = [&](Pt3D a, Pt3D b) { return (a - b).length() < tol; };
        // The long line is cut back to the corner, the short one extended to it; the picked
        // arms stay.
        std::vector<LineClass*> live;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_LINE)
                live.push_back(static_cast<LineClass*>(e->Data()));
        ASSERT_EQ(live.size(), 2u);
        for (Pt3D far : {Model(300, 300), Model(100, 100)}) {
            SCOPED_TRACE(far.x);
            int found = 0;
            for (LineClass* l : live)
                if ((near(l->m_pts[0], corner) && near(l->m_pts[1], far)) ||
                    (near(l->m_pts[1], corner) && near(l->m_pts[0], far)))
                    ++found;
            EXPECT_EQ(found, 1);
        }
        EXPECT_TRUE(Arcs().empty()) << "a corner trim makes no arc";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        UNDO_UndoCmd(0);
        EXPECT_FALSE(lines[0]->m_flags.deleted);
        EXPECT_FALSE(lines[1]->m_flags.deleted);
        EXPECT_TRUE(near(lines[0]->m_pts[0], Model(60, 300)));
        EXPECT_TRUE(near(lines[1]->m_pts[0], Model(100, 280)));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(CornerApp, ShiftPicksBothCurvesNearestTheClickedCorner) {
    double side = 0;
    Step([&] {
        // The pick waits for the next step as for a user who pauses.
        script.waitForSteps = true;
        side = StartFilletAtCorner();
    });
    long before = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 9);
        before = undo->UndoCount();
        // Shift goes down, then one click just inside the corner picks both lines.
        short x = 110, y = 290;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, kModShift);
        script.PostMove(x, y, kModShift);
        script.PostMouseDown(x, y, kModShift);
        script.PostMouseUp(x, y, kModShift);
        script.PostMove(x, y, 0);
    });
    Step([&] {
        std::vector<CircleClass*> arcs = Arcs();
        ASSERT_EQ(arcs.size(), 1u) << "one click with Shift made the fillet";
        EXPECT_NEAR(arcs[0]->Radius(), side / 4, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr) << "the pick is over";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
