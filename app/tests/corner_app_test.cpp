// The corner tools in the running application: two clicks on two lines fillet their corner, a
// typed radius makes the fillet again in the same undo step, the trim palette's Corner Trim
// meets two lines at their corner, and undoing any of them gives back the dimensions on the
// lines.
#include "app/tests/running_app.h"
#include "foundation/toolstore/families.h"

#include "app/dimenmenus.h"
#include "display/windows/window.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimlinear.h"
#include "model/entities/linkmgr.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/corners/corner.h"
#include "tools/curves/curvetools.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Fixture for the corner and trim tools. Each test queues its work with Step and only then calls
// Run, so a later step sees the effect of the mouse events an earlier one posted. Variables shared
// between steps live in the test body and are captured by reference; they must stay alive until
// Run returns.
class CornerApp : public RunningApp {
protected:
    void ClickLocal(short x, short y) {
        // The conversion is the current port's: a palette's after a tool was picked.
        SYS_SetCurrentWindow(CurrentId(), 0);
        // Overwrites x and y, which are this method's own copies, so the caller's window
        // coordinates stay as they were while the three events below go out in global ones.
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Takes grid snapping out of play, so that points a few pixels off one another, such as a
    // line's end 20 pixels past a corner, are not drawn to a grid point. The masks are worked out
    // again after the option changes.
    static void FreeSnapping() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    // The tools palette's button of item n.
    void PressTool(short item) {
        // Buttons are 24 pixels high and start at y = 76, and the 12 aims at the middle of one:
        // item 9 is pressed at (19, 304), item 0 at (19, 88).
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
        // The model length of 200 screen pixels. Radii are taken from it rather than written as
        // constants, so the geometry keeps its proportions at whatever scale the view has.
        const double side = (Model(300, 300) - corner).length();
        // A quarter is 50 pixels, so at this right angle the arc touches the lines at (150, 300)
        // and (100, 250). Clicks at (250, 300) and (100, 150) therefore fall on the arms that
        // remain.
        STORE_Families().corners.gRadius = side / 4;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function returning double; hence the separate null check on the next line.
        EXPECT_NE(corner_popup, nullptr);
        if (corner_popup) POPUP_SetCurOption(corner_popup->GetMenuID(), 0);
        PressTool(9);
        return side;
    }
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        // Deleted entities can still be in the list with their flag set, so every walk here has to
        // test the flag. The type test is what makes the static_cast below valid.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_DIMEN)
                out.push_back(static_cast<DimenClass*>(e->Data()));
        return out;
    }
    // The curves a dimension measures, through its links.
    static std::vector<EntData*> Parents(DimenClass* d) {
        std::vector<EntData*> out;
        // Radial links come first, then linear ones, each kind in its link order. The tests
        // compare the result with an ordered list, so swapping the kinds or the order of linking
        // can break them.
        for (short kind : {kDimLinkRadial, kDimLinkLinear})
            for (long n = 1;; ++n) {
                EntData* p = nullptr;
                // Links are numbered from 1 and the first number without a link ends its kind. A
                // link that yields a null parent is skipped and does not end the search.
                if (!LINK_GetPLink(d->m_links, kind, n, &p)) break;
                if (p) out.push_back(p);
            }
        return out;
    }
    // Two lines crossing near (100, 300) on the screen, each running a little past the other,
    // with an angle dimension between them and a length dimension of the horizontal one, linked
    // as the dimension tools link them.
    struct DimensionedCorner {
        // These pointers go on naming the original entities after a tool has flagged them deleted,
        // which is how the test can tell that undo revived the same objects and not copies.
        LineClass* across = nullptr;
        LineClass* up = nullptr;
        DimenClass* angle = nullptr;
        DimenClass* length = nullptr;
    };
    static DimensionedCorner MakeDimensionedCorner() {
        FreeSnapping();
        DimensionedCorner c;
        // With the corner at (100, 300) this line has a tail of 20 pixels to the left, and the
        // next one a tail of 20 below. Every tool under test thus has something to cut: this line
        // is 220 pixels long before and at most 200 after.
        c.across = Line(Model(80, 300), Model(300, 300));
        c.up = Line(Model(100, 320), Model(100, 100));
        auto* angle = new AngularDimen(&gDimenData);
        angle->SetText(gAngDimStr);
        angle->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        EntData* lines[2] = {c.across, c.up};
        // Lies between the right-hand and the upward arm, so the dimension measures the 90 degree
        // sector the corner tools work in.
        const Pt3D inside = Model(180, 220);
        Pt3D pts[6];
        EXPECT_EQ(DIMANGLE_ProcessAngularLines(*angle, lines, inside, pts, 1), 1);
        // The last two of the six points both hold the placement. They are set after the call
        // above, so whatever it left in these slots does not count.
        pts[4] = pts[5] = inside;
        // Across is linked before up, and Parents returns them in this order, which the test
        // checks after undo.
        LINK_AddPCLink(c.across, angle, kDimLinkRadial, 0, 1);
        LINK_AddPCLink(c.up, angle, kDimLinkRadial, 0, 1);
        angle->AssignPts(pts, 6);
        thelist->Insert(angle);
        angle->Regen();
        angle->DrawAllWindows(kDrawNormal);
        auto* length = new HVPDim(&gDimenData, kDimSubHorizontal);
        length->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // The two ends of the measured line, then the place of the dimension line, 40 pixels below
        // it on the screen.
        const Pt3D ends[3] = {c.across->GetPts(0), c.across->GetPts(1), Model(190, 340)};
        length->AssignPts(ends, 3);
        length->parentPointId1 = -1;
        length->parentPointId2 = -3;
        LINK_AddPCLink(c.across, length, kDimLinkLinear, 0, 1);
        thelist->Insert(length);
        length->Regen();
        length->DrawAllWindows(kDrawNormal);
        c.angle = angle;
        c.length = length;
        return c;
    }
    static std::vector<CircleClass*> Arcs() {
        std::vector<CircleClass*> out;
        // A fillet arc is stored as a circle entity, so this finds it. Whole circles would be
        // counted too; the tests draw none.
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
        // Proves that the button press posted by the step before has been handled. The undo count
        // is read only after that, so the lines drawn for the setup are not part of the
        // comparison.
        EXPECT_EQ(globals->m_menuItem, 9);
        before = undo->UndoCount();
        ClickLocal(250, 300);
        ClickLocal(100, 150);
    });
    Step([&] {
        std::vector<CircleClass*> arcs = Arcs();
        // ASSERT guards the index below. Inside a lambda it leaves only this step; the steps after
        // it and Run itself still go on.
        ASSERT_EQ(arcs.size(), 1u) << "the fillet arc";
        EXPECT_NEAR(arcs[0]->Radius(), side / 4, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        // The loop's next pass puts the arc under quick-bar edit; a typed radius replaces it.
        char fields[10][255] = {};
        // Seventeen significant digits carry a double through text unchanged, so the radius read
        // back can be held to 1e-6. The remaining fields stay empty strings.
        std::snprintf(fields[0], 255, "%.17g", side / 8);
        QBFillet(fields, nullptr, 0, 0);
        // Collected again, because the typed radius replaces the arc and the earlier vector would
        // still point at the old one.
        arcs = Arcs();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0]->Radius(), side / 8, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1) << "one undo step";
        // One undo has to remove both the first fillet and its remake; an arc left here would mean
        // that the old radius came back as a step of its own.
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
        // Worked out inside the step and kept outside it, since the checking step needs the same
        // point again.
        corner = Model(100, 300);
        // One line runs past the corner, the other stops short of it.
        lines[0] = Line(Model(60, 300), Model(300, 300));
        // Ends at y = 280, 20 pixels short of the corner, while the first line starts 40 pixels
        // past it. One trim must therefore both shorten and lengthen.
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
        // A millionth of an arm's length, so the tolerance follows the scale of the view.
        const double tol = 1e-6 * (Model(300, 300) - corner).length();
        auto near = [&](Pt3D a, Pt3D b) { return (a - b).length() < tol; };
        // The long line is cut back to the corner, the short one extended to it; the picked
        // arms stay.
        std::vector<LineClass*> live;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_LINE)
                live.push_back(static_cast<LineClass*>(e->Data()));
        ASSERT_EQ(live.size(), 2u);
        // Each arm is known by its far end, which the trim must not move. Exactly one live line
        // may run from the corner to each far end, in either direction, as the tool is free to
        // swap a line's ends.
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
        // The original objects must be live again, with the very ends the trim had moved back
        // where they were drawn.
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
        // The point is 10 pixels right of the corner and 10 above it, as y grows downwards, so it
        // is equally far from both lines and favours neither.
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, kModShift);
        script.PostMove(x, y, kModShift);
        script.PostMouseDown(x, y, kModShift);
        script.PostMouseUp(x, y, kModShift);
        // The same position without the modifier lets Shift go, so it is not still held when the
        // result is checked.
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

TEST_F(CornerApp, AClickOnAHatchedSquaresSideTakesTheSideNotTheHatch) {
    // Window positions of the two clicks, found in the first step and used in the second: row 0 on
    // the lower side, row 1 on the left one.
    short at[2][2] = {};
    Step([&] {
        const Pt3D c[4] = {Model(100, 100), Model(300, 100), Model(300, 300), Model(100, 300)};
        // Only the four sides may be selected when the hatch command runs. The selection is
        // dropped again afterwards, so the fillet starts with nothing selected.
        gSelect->DeSelect(1);
        for (int i = 0; i < 4; ++i)
            gSelect->SelectOne(Line(c[i], c[(i + 1) % 4]), 0, 1, 0);
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        gSelect->DeSelect(1);
        EntData* hatch = nullptr;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_HATCH)
                hatch = e->Data();
        ASSERT_NE(hatch, nullptr);
        // A hatch line's end on the lower side and one on the left side.
        bool lower = false, left = false;
        // Looks for places where a hatch line ends on a side, so that the click hits both and the
        // pick has to choose. The first match for each side is kept.
        for (int32_t i = 0; i < hatch->m_numDPts; ++i) {
            short x = 0, y = 0;
            curview->ModToWin(Pt3D(hatch->m_dpts[i]), &x, &y);
            // Within a pixel of the side and more than 50 from the corner at (100, 300). With a
            // radius of 50 pixels the arc touches at (150, 300) and (100, 250), so both clicks are
            // on the parts that stay.
            if (!lower && std::abs(y - 300) <= 1 && x > 150 && x < 250)
                at[0][0] = x, at[0][1] = y, lower = true;
            if (!left && std::abs(x - 100) <= 1 && y > 150 && y < 250)
                at[1][0] = x, at[1][1] = y, left = true;
        }
        ASSERT_TRUE(lower && left);
        STORE_Families().corners.gRadius = (c[1] - c[0]).length() / 4;
        POPUP_SetCurOption(corner_popup->GetMenuID(), 0);
        PressTool(9);
    });
    Step([&] {
        ClickLocal(at[0][0], at[0][1]);
        ClickLocal(at[1][0], at[1][1]);
    });
    // The hatch lines in the corner the fillet cut off (beyond the arc about (150, 250)), and
    // all of them.
    static auto hatchLines = [](long* cutOff) {
        EntData* hatch = nullptr;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_HATCH)
                hatch = e->Data();
        *cutOff = 0;
        // Without a hatch both numbers are 0, which would pass for a clean corner; the callers
        // therefore also require a count above 10.
        if (!hatch) return 0L;
        for (int32_t i = 0; i < hatch->m_numDPts; ++i) {
            short x = 0, y = 0;
            curview->ModToWin(Pt3D(hatch->m_dpts[i]), &x, &y);
            // The bounds leave 2 pixels for rounding. The old corner (100, 300) is 70.7 from the
            // centre and counts; a hatch end on the arc is 50 away and does not.
            if (x < 148 && y > 252 && std::hypot(x - 150, y - 250) > 52) ++*cutOff;
        }
        return long(hatch->m_numDPts);
    };
    Step([&] {
        EXPECT_EQ(Arcs().size(), 1u) << "the fillet took the sides";
        struct Case {
            const char* when;
            void (*before)();
        } const cases[] = {{"after the fillet", [] {}}, {"after Undo and Redo", [] {
                                                             UNDO_UndoCmd(0);
                                                             UNDO_RedoCmd(0);
                                                         }}};
        // The cases run in order on one drawing. The second ends with a redo, so the fillet is in
        // force again and the single undo after the loop takes it back.
        for (Case const& c : cases) {
            SCOPED_TRACE(c.when);
            c.before();
            long cutOff = 0;
            EXPECT_GT(hatchLines(&cutOff), 10) << "the hatch is not empty";
            EXPECT_EQ(cutOff, 0) << "no hatch line reaches the old corner";
        }
        UNDO_UndoCmd(0);
        long cutOff = 0;
        EXPECT_GT(hatchLines(&cutOff), 10);
        EXPECT_GT(cutOff, 0) << "undone, the hatch fills the corner again";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(CornerApp, UndoingACornerToolGivesBackTheDimensionsOnItsLinesLinkedToThem) {
    struct Case {
        const char* name;
        bool corner; // the corner palette, else the trim palette
        short option;
    };
    const Case cases[] = {
        {"fillet", true, 0},
        {"chamfer", true, 2},
        {"corner trim", false, 3},
    };
    // Counts the cases begun. All steps of one case run before the next case starts, so it also
    // gives each saved file its own number, from 1 to 3.
    int serial = 0;
    // The steps run after the loop: each case's state lives as long as they do.
    struct State {
        DimensionedCorner made;
        double length = 0;
    };
    // Fixed in size, so the address each step holds in st stays valid until Run is done.
    std::array<State, std::size(cases)> states;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        State* const st = &states[i];
        // st is captured by value because the loop variable is gone when the step runs; the state
        // it points to is not.
        Step([&, st] {
            // Each case in a drawing of its own.
            if (serial++ > 0) {
                WINDOW_SetFileChanged(0);
                ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            }
            st->made = MakeDimensionedCorner();
            st->length = st->made.length->GetDimValue();
        });
        // c is copied for the same reason.
        Step([&, c] {
            const double side = (Model(300, 300) - Model(100, 300)).length();
            // Both settings get the same value, so one step serves the fillet and the chamfer.
            STORE_Families().corners.gRadius = STORE_Families().corners.gChamferLength = side / 4;
            PopUpClass* palette = c.corner ? corner_popup : trim_popup;
            ASSERT_NE(palette, nullptr);
            POPUP_SetCurOption(palette->GetMenuID(), c.option);
            PressTool(c.corner ? 9 : 10);
        });
        Step([&] {
            ClickLocal(250, 300);
            ClickLocal(100, 150);
        });
        Step([&, c, st] {
            SCOPED_TRACE(c.name);
            ASSERT_NE(st->made.angle, nullptr);
            // The original is flagged deleted but can still be read through the old pointer.
            EXPECT_NE(st->made.across->m_flags.deleted, 0) << "the tool replaced the lines";
            EXPECT_EQ(Dimensions().size(), 2u) << "the tool keeps the dimensions";
            for (DimenClass* d : {st->made.angle, st->made.length})
                for (EntData* p : Parents(d))
                    EXPECT_EQ(p->m_flags.deleted, 0) << "linked to the pieces the tool left";
            // The length dimension measures the piece it now stands on, at once.
            auto measured = [&] {
                const std::vector<EntData*> on = Parents(st->made.length);
                // With no linked line the result is -1, which no dimension shows, so the
                // comparison with GetDimValue fails instead of passing unnoticed.
                return on.empty() ? -1.0 : (on[0]->m_pts[1] - on[0]->m_pts[0]).length();
            };
            const double trimmed = measured();
            // The corner trim takes 220 pixels to 200 and the fillet takes them to 150.
            EXPECT_LT(trimmed, st->length - 1e-6) << "the line was cut back";
            EXPECT_NEAR(st->made.length->GetDimValue(), trimmed, 1e-9) << "the cut line's length";
            UNDO_UndoCmd(0);
            EXPECT_EQ(st->made.across->m_flags.deleted, 0);
            EXPECT_EQ(st->made.up->m_flags.deleted, 0);
            ASSERT_EQ(Dimensions().size(), 2u) << "undo gave back the dimensions";
            // Same objects in the same order: links to leftover pieces or to copies of the lines
            // would fail here.
            EXPECT_EQ(Parents(st->made.angle),
                      (std::vector<EntData*>{st->made.across, st->made.up}));
            EXPECT_EQ(Parents(st->made.length), (std::vector<EntData*>{st->made.across}));
            EXPECT_NEAR(st->made.angle->GetDimValue(), 90, 1e-6);
            EXPECT_NEAR(st->made.length->GetDimValue(), st->length, 1e-9)
                << "measuring the whole line";
            UNDO_RedoCmd(0);
            EXPECT_EQ(Dimensions().size(), 2u) << "redo keeps them";
            EXPECT_NEAR(st->made.length->GetDimValue(), trimmed, 1e-9) << "redo measures as before";
            for (DimenClass* d : {st->made.angle, st->made.length})
                for (EntData* p : Parents(d))
                    EXPECT_EQ(p->m_flags.deleted, 0) << "linked to the live pieces";
            // Undone once more, so that the saved file holds the whole lines with their
            // dimensions.
            UNDO_UndoCmd(0);
            SaveAndReopen(root + "corner" + std::to_string(serial) + ".vq3", 2);
            EXPECT_EQ(Dimensions().size(), 2u) << "the drawing saved after the undo keeps them";
            // Taken from the list of the reopened drawing, since the pointers in st were made
            // before it was read.
            for (DimenClass* d : Dimensions())
                EXPECT_FALSE(Parents(d).empty()) << "and their links";
            WINDOW_SetFileChanged(0);
            // Leaves the corner tool, so the next case does not draw its lines with it still
            // current.
            PressTool(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
