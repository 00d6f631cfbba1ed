// Dimensions of curves in the running application: the dimension palette's radius and diameter
// tools make each kind on a clicked circle, the centre-mark tool its mark, the smart tool's
// Shift-click on two lines and a click in the sector an angular dimension that a dragged line
// end re-measures; the transform
// palette moves the circle with its dimension and mark in one undo step, and the drawing
// reopens with the dimensions measuring.
#include "app/tests/running_app.h"

#include "display/views/docwindow.h"
#include "display/views/viewrepaint.h"
#include "foundation/strings/istring.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/spline.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimlength.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/linkmgr.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_windows.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// LeakSanitizer's runtime looks this hook up by its unmangled name, which is why it needs C
// linkage and must keep this spelling. The returned line drops leak reports whose stack passes
// through libfontconfig.so, so blocks that library keeps until exit do not fail the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// The tools palette's Dimension item and its fly-out palette.
constexpr short kDimensionTool = 8;
// Equal to kDimensionTool, yet a different number space: this one is the key given to
// POPUP_GetPopup, while the tool number is a row in the tools palette. Changing one does not call
// for changing the other.
constexpr short kDimensionPalette = 8;

// Each test lines up bodies with Step and then calls Run, which carries them out in order inside
// the application. Input posted by one body takes effect before the next body looks at the result,
// so acting and checking sit in separate steps. What steps share therefore lives in locals of the
// test captured by reference, and these hold their initial values until Run is reached.
class DimensionKindsApp : public RunningApp {
protected:
    // A click in the drawing window, which the palettes' clicks left behind.
    void ClickLocal(short x, short y, unsigned short mods = 0) {
        // This method hides the base class's one of the same name, so a plain ClickLocal in a test
        // makes the drawing window current first. Tests that post mouse events through the script
        // directly have to do that themselves.
        SYS_SetCurrentWindow(CurrentId(), 0);
        RunningApp::ClickLocal(x, y, mods);
    }
    // Entities stay in the list when they are flagged as deleted, so the flag is tested here and
    // hidden dimensions are not counted. The result keeps the list's order, which tests use to
    // tell an earlier dimension from a later one. The pointers are borrowed from the drawing;
    // after a reopen they must be fetched again.
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_DIMEN)
                out.push_back(static_cast<DimenClass*>(e->Data()));
        return out;
    }
    // Puts the circle into the drawing before regenerating and drawing it. The pointer returned is
    // for looking at and linking to; the tests never delete it.
    static CircleClass* Circle(Pt3D const& centre, double r) {
        auto* c = new CircleClass(centre, r);
        thelist->Insert(c);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
        return c;
    }
    // The result is in whole pixels of the window, so a point that goes through a click comes back
    // slightly off. Checks on clicked or dragged positions allow for this with tolerances such as
    // 0.05, while computed values are held to 1e-6.
    static void Pixel(Pt3D const& p, short* x, short* y) { curview->ModToWin(p, x, y); }
    // Picks a dimension tool in two parts: the palette's current option is set first, then a click
    // on the tool's icon is posted, so the tool starts with that option. Grid snapping is switched
    // off beforehand, because it could pull the following clicks away from the curves they aim at.
    void ChooseDimension(short option) {
        Step([this, option] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            PopUpClass* palette = nullptr;
            ASSERT_TRUE(POPUP_GetPopup(kDimensionPalette, &palette));
            POPUP_SetCurOption(palette->GetMenuID(), option);
            // Palette rows are 24 pixels apart and the extra 12 aims at the middle of a row: tool
            // 8 gives x = 19, y = 76 + 192 + 12 = 280.
            script.PostMouseDown(2 + 17, short(76 + kDimensionTool * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + kDimensionTool * 24 + 12));
        });
    }
    // Compares x and y only; a difference in z goes unnoticed.
    static void ExpectNear(Pt3D const& a, Pt3D const& b) {
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
    }
};

// One circle serves all four cases and no dimension is removed in between, so the dimensions pile
// up and each check looks at the newest one.
TEST_F(DimensionKindsApp, ThePalettesOptionsMakeEachKindOnAClickedCircle) {
    struct Case {
        short option;
        unsigned char kind;
        double value;
        unsigned label;
    };
    // The circle's radius is 2, so the radius kinds must measure 2 and the diameter kinds 4. The
    // label is the number of the string that the undo command's name has to equal, shared by both
    // kinds of a pair.
    const Case cases[] = {
        // Items 5 to 8 start their loops crosswise: 5 radius out, 6 radius in, 7 diameter in,
        // 8 diameter out.
        {5, kDimSubRadius, 2, 461},
        {6, kDimSubRadiusLeader, 2, 461},
        {7, kDimSubDiameterLeader, 4, 457},
        {8, kDimSubDiameter, 4, 457},
    };
    CircleClass* circle = nullptr;
    Step([&] { circle = Circle(Model(250, 220), 2.0); });
    for (Case const& c : cases) {
        ChooseDimension(c.option);
        // The case is captured by copy, since this body runs only after the loop that queued it
        // has finished.
        Step([&, c] {
            EXPECT_EQ(globals->m_menuItem, kDimensionTool);
            // Spreads the clicks around the circle: options 5, 6, 7 and 8 click at 30, 70, 110 and
            // 150 degrees. For option 5 the point is about (1.732, 1) from the centre, which is at
            // the radius of 2.
            const double a = (30 + 40 * (c.option - 5)) * M_PI / 180;
            short x = 0, y = 0;
            Pixel(circle->Center() + Pt3D(2 * std::cos(a), 2 * std::sin(a), 0), &x, &y);
            ClickLocal(x, y);
        });
        Step([&, c] {
            SCOPED_TRACE(int(c.kind));
            std::vector<DimenClass*> dims = Dimensions();
            // Option 5 must leave one dimension, option 6 two, and so on up to four for option 8.
            // A click that made none or two would stop the step here, before back() is used.
            ASSERT_EQ(dims.size(), size_t(c.option - 4));
            DimenClass* d = dims.back();
            // Called with 255, IsSubType yields the subtype itself, which is why its result can be
            // compared with a kind.
            EXPECT_EQ(d->m_flags.IsSubType(255), c.kind);
            EXPECT_NEAR(d->GetDimValue(), c.value, 1e-6);
            EntData* parent = nullptr;
            d->GetDimParents(&parent, nullptr);
            // Compared by address: the link must lead to the very circle clicked, not merely to
            // one of the same size.
            EXPECT_EQ(parent, circle);
            // A single click has to end up as three definition points, the first of them at the
            // circle's centre. The count is asserted because GetPts is indexed right after it.
            ASSERT_EQ(d->NumDefPts, 3);
            ExpectNear(d->GetPts(0), circle->Center());
            EXPECT_GT(d->m_numDPts, 2) << "the leader is laid out";
            ASSERT_NE(undo->TopUndoCmd(), nullptr);
            EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(c.label));
        });
    }
    // Ctrl+Z takes the last one back.
    CommandKey('z');
    // Four dimensions were made and one undo was sent, so three remain. Clearing the changed mark
    // afterwards is how each test here leaves its drawing before the run ends.
    Step([&] {
        EXPECT_EQ(Dimensions().size(), 3u);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The dimension and the mark are never selected here; only the circle is. Whatever they do during
// the move and the undo must come through their links to it.
TEST_F(DimensionKindsApp, MovingTheCircleTakesItsDimensionAndCentreMarkAlongInOneUndoStep) {
    CircleClass* circle = nullptr;
    DimenClass* d = nullptr;
    Pt3D centre, p2;
    Step([&] {
        circle = Circle(Model(250, 220), 2.0);
        centre = circle->Center();
    });
    ChooseDimension(5);
    DimenClass* mark = nullptr;
    Step([&] {
        short x = 0, y = 0;
        // The offset (1, sqrt 3) has length 2, so the click falls on the circle at 60 degrees. The
        // centre-mark click below uses (sqrt 2, -sqrt 2), also of length 2, at minus 45 degrees,
        // away from the first.
        Pixel(centre + Pt3D(1, std::sqrt(3.0), 0), &x, &y);
        ClickLocal(x, y);
    });
    // The centre-mark tool marks the circle clicked.
    ChooseDimension(10);
    Step([&] {
        short x = 0, y = 0;
        Pixel(centre + Pt3D(std::sqrt(2.0), -std::sqrt(2.0), 0), &x, &y);
        ClickLocal(x, y);
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 2u);
        // Relies on the list's order: the radius dimension was made first and the mark second. The
        // subtype check that follows catches a swap.
        d = Dimensions()[0];
        mark = Dimensions()[1];
        ASSERT_EQ(mark->m_flags.IsSubType(255), kDimSubCentreMark);
        ExpectNear(mark->GetPts(0), centre);
        EXPECT_EQ(mark->m_numDPts, 13);
        // The third definition point is kept as it was before the move, because it must shift with
        // the circle and come back exactly on undo.
        p2 = d->GetPts(2);
    });
    // Nudged right by the transform palette's move: two clicks a model unit apart. The circle
    // is selected once the centre-mark tool is left (a selection made while it picks would be
    // its pick).
    Step([&] {
        ASSERT_NE(xform_popup, nullptr);
        POPUP_SetCurOption(xform_popup->GetMenuID(), 0);
        // The transform tool sits in row 12 of the same palette: y = 76 + 288 + 12 = 376.
        script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
    });
    Step([&] {
        gSelect->DeSelect(1);
        gSelect->SelectOne(circle, 1, 1, 1);
    });
    // Only the vector between the two clicks matters, so they can be made in an empty part of the
    // window, away from the circle.
    Step([&] {
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Pixel(Model(100, 300), &x0, &y0);
        Pixel(Model(100, 300) + Pt3D(1, 0, 0), &x1, &y1);
        ClickLocal(x0, y0);
        ClickLocal(x1, y1);
    });
    Step([&] {
        // The clicks are rounded to pixels, so the circle's real shift is only near 1. That
        // measured shift, not the nominal one, is then demanded of the dimension and the mark to
        // within 1e-6.
        const Pt3D delta = circle->Center() - centre;
        EXPECT_NEAR(delta.x, 1, 0.05) << "moved right";
        ASSERT_EQ(Dimensions().size(), 2u);
        ExpectNear(d->GetPts(0), centre + delta);
        ExpectNear(mark->GetPts(0), centre + delta);
        ExpectNear(d->GetPts(2), p2 + delta);
        EXPECT_NEAR(d->GetDimValue(), 2, 1e-6);
    });
    // Sent once only: if the circle and its dimensions had been moved in separate undo steps, some
    // of the four checks below would still see the moved position.
    CommandKey('z');
    Step([&] {
        ExpectNear(circle->Center(), centre);
        ExpectNear(d->GetPts(0), centre);
        ExpectNear(d->GetPts(2), p2);
        ExpectNear(mark->GetPts(0), centre);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Both lines cross at o and are 4 long, one level and one at 60 degrees, so their sectors measure
// 60 and 120 degrees. Which one is dimensioned depends on where the third click falls.
TEST_F(DimensionKindsApp, ClicksOnTwoLinesAndTheSectorMakeAnAngleThatADraggedEndChanges) {
    LineClass* first = nullptr;
    LineClass* second = nullptr;
    Pt3D o;
    Step([&] {
        o = Model(250, 220);
        first = Line(o - Pt3D(2, 0, 0), o + Pt3D(2, 0, 0));
        const double a = 60 * M_PI / 180;
        second = Line(o - Pt3D(2 * std::cos(a), 2 * std::sin(a), 0),
                      o + Pt3D(2 * std::cos(a), 2 * std::sin(a), 0));
    });
    // The smart tool: Shift takes a second pick; the angle follows the cursor until a click.
    ChooseDimension(0);
    Step([&] {
        short x = 0, y = 0;
        Pixel(o + Pt3D(1.5, 0, 0), &x, &y);
        // The first pick is 1.5 from o along the level line; (0.75, 1.299) is the same distance
        // along the line at 60 degrees. Both keep clear of the crossing, where a pick could not
        // tell the lines apart.
        ClickLocal(x, y, kModShift);
        Pixel(o + Pt3D(0.75, 1.299, 0), &x, &y);
        ClickLocal(x, y);
        // In the obtuse sector, left of the vertex.
        Pixel(o + Pt3D(-0.2, 1.2, 0), &x, &y);
        // The point (-0.2, 1.2) lies at about 99 degrees as seen from o, between the 60 degree arm
        // and the 180 degree arm, so the angle must come out as 120.
        ClickLocal(x, y);
    });
    DimenClass* d = nullptr;
    std::string before;
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        d = dims[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubAngular);
        EXPECT_NEAR(d->GetDimValue(), 120, 1e-6);
        ASSERT_NE(d->GetTextPtr(kDimTextValue), nullptr);
        // The text is copied into a string, since the dimension's own buffer is expected to change
        // once the line is dragged.
        before = d->GetTextPtr(kDimTextValue)->m_text;
        EXPECT_NE(before.find("120"), std::string::npos) << before;
        EXPECT_GT(d->m_numDPts, 2);
    });
    // The select tool drags the second line's lower end, off the dimension, to the right: the
    // line selected with that end as its picked point, then a press there drags it.
    PickTool(0);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Step([&] {
        gSelect->DeSelect(1);
        gSelect->SelectOne(second, 1, 1, 1);
        // Point 0 is the end the line was built from, o minus (1, 1.732), hence the lower one. The
        // id is the same index that GetPts takes.
        long end = 0;
        ENTSEL_AddSelectIds(second, 1, &end, 0);
        Pixel(second->GetPts(0), &x0, &y0);
        Pixel(o + Pt3D(0, -2, 0), &x1, &y1);
        // Pixel gives window coordinates, but the script's mouse events are posted in global ones,
        // so both points are converted here. ClickLocal is not used because a drag needs the
        // press, the moves and the release separately.
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
    });
    // A step of its own, because the coordinates are filled in by the step before. The stop
    // halfway makes the pointer travel with the button down instead of jumping straight to the
    // release.
    Step([&] {
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    });
    Step([&] {
        // The expected angle is worked out from where the line's ends really are, so pixel
        // rounding does not matter. Were the lower end exactly at (0, -2) from o, the line would
        // rise at 75 degrees and the dimension would read 180 - 75 = 105.
        const Pt3D start = second->GetPts(0), end = second->GetPts(1);
        // The upper end started at 2 cos 60 = 1 right of o and must not move. The lower end
        // started at -1, so anything beyond -0.5 shows that the drag took hold.
        EXPECT_NEAR(end.x - o.x, 1, 1e-6) << "the upper end stays";
        EXPECT_GT(start.x - o.x, -0.5) << "the lower end was dragged";
        const double angle = std::atan2(end.y - start.y, end.x - start.x) * 180 / M_PI;
        EXPECT_NEAR(d->GetDimValue(), 180 - angle, 0.5);
        EXPECT_NE(before, d->GetTextPtr(kDimTextValue)->m_text) << "the text follows";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Shift-click on two edges of a solid: the angle between them, linked to the solid and kept
// through its regeneration.
TEST_F(DimensionKindsApp, ClicksOnTwoEdgesOfASolidMakeTheAngleBetweenThem) {
    // The clicks treat the 4 by 4 block as centred on o: (1, 2) is on the edge y = 2, (2, 1) on
    // the edge x = 2, and (1.3, 1.3) lies inside the corner where these meet.
    SolidClass* block = nullptr;
    Pt3D o;
    Step([&] {
        o = Model(250, 220);
        block = new BlockClass(o, 4, 4, 1);
        thelist->Insert(block);
        block->DrawAllWindows(kDrawNormal);
    });
    ChooseDimension(0);
    Step([&] {
        short x = 0, y = 0;
        Pixel(o + Pt3D(1, 2, 0), &x, &y);
        ClickLocal(x, y, kModShift);
        Pixel(o + Pt3D(2, 1, 0), &x, &y);
        ClickLocal(x, y);
        Pixel(o + Pt3D(1.3, 1.3, 0), &x, &y);
        ClickLocal(x, y);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u) << "the angle is kept";
        DimenClass* d = dims[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubAngular);
        EXPECT_NEAR(d->GetDimValue(), 90, 1e-6);
        // Both picks are on one solid, so the two parents are the same entity. Only the edge ids
        // tell the sides of the angle apart, which is why they must be set and differ.
        EntData *first = nullptr, *second = nullptr;
        d->GetDimParents(&first, &second);
        EXPECT_EQ(first, block);
        EXPECT_EQ(second, block);
        EXPECT_NE(d->parentEdgeId1, 0);
        EXPECT_NE(d->parentEdgeId2, 0);
        EXPECT_NE(d->parentEdgeId1, d->parentEdgeId2);
        // Regenerating has to find both edges again through the stored ids; a result of 1 means it
        // succeeded.
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetDimValue(), 90, 1e-6) << "regenerated from the solid's edges";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The first click becomes the balloon's point 0, the tip, and the second its point 1, the leader's
// end. No curve is in the drawing, so there is nothing for the tip to attach to.
TEST_F(DimensionKindsApp, TwoClicksAwayFromCurvesMakeABalloonWhoseLeaderEndDragsAlone) {
    Pt3D tip, end;
    ChooseDimension(11);
    Step([&] {
        tip = Model(200, 300);
        end = Model(260, 250);
        short x = 0, y = 0;
        Pixel(tip, &x, &y);
        ClickLocal(x, y);
        Pixel(end, &x, &y);
        ClickLocal(x, y);
    });
    DimenClass* b = nullptr;
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        b = dims[0];
        EXPECT_EQ(b->m_flags.IsSubType(255), kDimSubBalloonFirst);
        ASSERT_NE(b->GetTextPtr(kDimTextValue), nullptr);
        EXPECT_STREQ(b->GetTextPtr(kDimTextValue)->m_text, "A");
        ASSERT_EQ(b->NumDefPts, 2);
        // The intended points are replaced by those the balloon stored. The clicks were rounded to
        // pixels, and the later check that the tip has not moved at all compares to within 1e-6.
        tip = b->GetPts(0);
        end = b->GetPts(1);
        EXPECT_EQ(b->m_numDPts, 5);
    });
    // The select tool drags the leader's end, picked as the balloon's point.
    PickTool(0);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Step([&] {
        gSelect->DeSelect(1);
        gSelect->SelectOne(b, 1, 1, 1);
        // Index 1 is the leader's end, the same point that GetPts(1) returns. Picking it makes the
        // drag act on that point instead of on the whole balloon.
        long one = 1;
        ENTSEL_AddSelectIds(b, 1, &one, 0);
        Pixel(end, &x0, &y0);
        // The target is the end shifted by the model distance of 40 pixels to the right, with no
        // change in y. That is why x must grow while y stays within 0.05.
        Pixel(end + (Model(300, 250) - Model(260, 250)), &x1, &y1);
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
    });
    Step([&] {
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(short((x0 + x1) / 2), y1);
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    });
    Step([&] {
        ExpectNear(b->GetPts(0), tip);
        EXPECT_GT(b->GetPts(1).x - end.x, 0.2) << "the leader's end moved";
        EXPECT_NEAR(b->GetPts(1).y, end.y, 0.05);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimensionKindsApp, TwoClicksOnAPolylineMakeALengthDimensionOfTheStretch) {
    LineClass* path = nullptr;
    Pt3D o;
    Step([&] {
        o = Model(200, 250);
        // The model length of 72 window pixels. Sizes given in this unit keep the same extent on
        // screen whatever the view's scale, so the path fits the window and the clicks land on it.
        const double unit = (Model(172, 100) - Model(100, 100)).length();
        const Pt3D pts[3] = {o, o + Pt3D(2 * unit, 0, 0), o + Pt3D(2 * unit, 1.5 * unit, 0)};
        path = new LineClass(pts, 3);
        thelist->Insert(path);
        path->Regen();
        path->DrawAllWindows(kDrawNormal);
    });
    ChooseDimension(12);
    Step([&] {
        const double unit = (Model(172, 100) - Model(100, 100)).length();
        short x = 0, y = 0;
        // The first click is 0.5 units along the level leg and the second 1 unit up the other leg.
        // The stretch between them is 1.5 + 1 = 2.5 units, whereas the straight distance would be
        // only about 1.8.
        Pixel(o + Pt3D(0.5 * unit, 0, 0), &x, &y);
        ClickLocal(x, y);
        Pixel(o + Pt3D(2 * unit, unit, 0), &x, &y);
        ClickLocal(x, y);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        DimenClass* d = dims[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubLength);
        const double unit = (Model(172, 100) - Model(100, 100)).length();
        // The tolerance is a twentieth of the unit, 3.6 pixels, which leaves room for the rounding
        // of both clicks.
        EXPECT_NEAR(d->GetDimValue(), 2.5 * unit, 0.05 * unit) << "along both legs";
        EXPECT_GT(d->m_numDPts, 50);
        ASSERT_NE(d->GetTextPtr(kDimTextValue), nullptr);
        EXPECT_STRNE(d->GetTextPtr(kDimTextValue)->m_text, "");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The journey's drawing: a circle with its centre mark and radius dimension, an arc with a
// diameter dimension, two lines at 60 degrees with their angle, a spline with its length, a
// detail label and balloons of the nine frames, all linked.
TEST_F(DimensionKindsApp, TheJourneysFixtureDrawingOpensWithItsCurveDimensions) {
    // Normally this only opens the kept drawing and checks it. With QM_UPDATE_GOLDEN set in the
    // environment, to whatever value, it first builds the drawing anew and overwrites the kept
    // file, then goes through the same checks.
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/curvedims.vq3";
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            const double unit = (Model(172, 100) - Model(100, 100)).length();
            CircleClass* circle = Circle(Model(250, 170), unit);
            auto* mark = new CenterMark();
            LINK_AddPCLink(circle, mark, kDimLinkRadial, 0, 1);
            thelist->Insert(mark);
            // Shared by the radius and the diameter dimension: text, height and the single point
            // are set and the link to the curve is made before the dimension enters the drawing. A
            // different subtype has to be set by the caller beforehand.
            auto link = [&](DimenClass* d, EntData* parent, Pt3D const& at, char const* text) {
                d->SetText(text);
                d->TextHeight(0.18, 1);
                d->AssignPts(&at, 1);
                LINK_AddPCLink(parent, d, kDimLinkRadial, 0, 1);
                thelist->Insert(d);
            };
            auto* radius = new RadialDimen();
            // The offset (0.6, 0.8) has length 1, so the point is on the circle of one unit. For
            // the arc of 0.8 units below, (-0.4, 0.69) has length of about 0.8 and lies on the
            // half from 0 to 180 degrees that is drawn.
            link(radius, circle, circle->Center() + Pt3D(0.6 * unit, 0.8 * unit, 0), gRadDimStr);
            auto* arc = new CircleClass(Model(430, 190), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.8 * unit,
                                        0.0, 180.0);
            thelist->Insert(arc);
            arc->Regen();
            auto* diameter = new RadialDimen();
            diameter->m_flags.SetSubType(kDimSubDiameter);
            link(diameter, arc, arc->Center() + Pt3D(-0.4 * unit, 0.69 * unit, 0), gDiaDimStr);
            const Pt3D o = Model(540, 230);
            LineClass* a = Line(o - Pt3D(unit, 0, 0), o + Pt3D(unit, 0, 0));
            LineClass* b =
                Line(o - Pt3D(0.5 * unit, 0.866 * unit, 0), o + Pt3D(0.5 * unit, 0.866 * unit, 0));
            auto* angle = new AngularDimen();
            angle->SetText("#");
            angle->TextHeight(0.18, 1);
            angle->TextPlacement(1);
            angle->WitnessStart(1);
            angle->WitnessEnd(1);
            const Pt3D at = o + Pt3D(1.65 * unit, 0.95 * unit, 0);
            // The order matters: both ends of the first line, both ends of the second, then the
            // placement point twice. The links are added in the same order, first a and then b.
            const Pt3D pts[6] = {a->GetPts(0), a->GetPts(1), b->GetPts(0), b->GetPts(1), at, at};
            angle->AssignPts(pts, 6);
            LINK_AddPCLink(a, angle, kDimLinkRadial, 0, 1);
            LINK_AddPCLink(b, angle, kDimLinkRadial, 0, 1);
            thelist->Insert(angle);
            auto* detail = new DetailDimen();
            const Pt3D detailPts[2] = {Model(400, 330), Model(400, 330) + Pt3D(0.5 * unit, 0, 0)};
            detail->AssignPts(detailPts, 2);
            detail->SetTextStr(kDimTextValue, "DETAIL A")->SetHeight(0.18f, 1);
            thelist->Insert(detail);
            // Balloons of the nine frames in a row under the others.
            const unsigned char frames[9] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
            // Five balloons go in the upper row and four in the lower, 52 pixels apart: i = 0
            // stands at (520, 360), i = 4 at (728, 360) and i = 5 at (520, 430).
            for (int i = 0; i < 9; ++i) {
                auto* ball = new BalloonDim();
                ball->m_flags.SetSubType(frames[i]);
                BalloonDim::SetWidth(*ball, 0.45 * unit);
                ball->dimData.arrowLeader = 0.12 * unit;
                ball->ArrowWidth(0.09, 1);
                ball->ArrowHeight(0.035, 1);
                const Pt3D tip = Model(short(520 + 52 * (i % 5)), short(i < 5 ? 360 : 430));
                const Pt3D pts[2] = {tip, tip + Pt3D(0.1 * unit, 0.3 * unit, 0)};
                ball->AssignPts(pts, 2);
                ball->TextHeight(0.14, 1);
                ball->SetTextStr(kDimTextValue, std::to_string(i + 1).c_str());
                // Frames that hold two texts get a second one in slot 1; for the others that slot
                // is left alone.
                if (DIMEN_IsTwoTextBalloon(frames[i])) ball->SetTextStr(1, "A");
                thelist->Insert(ball);
            }
            // A fit spline with a length dimension of most of it, under the circle.
            const Pt3D through[5] = {Model(170, 440), Model(210, 428), Model(250, 424),
                                     Model(290, 430), Model(330, 444)};
            auto* spline = new SplineClass(through, 5, 0);
            thelist->Insert(spline);
            spline->Regen();
            auto* length = new LengthDimen();
            // The end points are evaluated at the same parameters, 0.1 and 0.9, that are stored
            // below as the start and end of the stretch. Changing one pair without the other would
            // make points and parameters disagree.
            const Pt3D ends[2] = {spline->CalcOnePoint(0.1), spline->CalcOnePoint(0.9)};
            length->AssignPts(ends, 2);
            length->startParam = 0.1;
            length->endParam = 0.9;
            length->dimData.firstOffset = 0.35 * unit;
            length->SetText("#");
            length->TextHeight(0.18, 1);
            LINK_AddPCLink(spline, length, kDimLinkLinear, 0, 1);
            thelist->Insert(length);
            // The drawing's TrueType font, which has the diameter and degree signs.
            for (DimenClass* d : Dimensions()) {
                d->SetFont(globals->TextFontType());
                // Each dimension is regenerated with its new font before saving, and a failure
                // stops the step, so a drawing that does not lay out never replaces the kept file.
                ASSERT_EQ(d->Regen(), 1);
            }
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        // Fetched from the reopened drawing; the pointers used while building belong to the
        // drawing before it.
        std::vector<DimenClass*> dims = Dimensions();
        // Mark, radius, diameter, angle, detail and length make 6, and the nine balloons bring it
        // to 15. The next test steps through the same 15, so a change to the drawing has to be
        // made in both places.
        ASSERT_EQ(dims.size(), 15u);
        int linked = 0;
        for (DimenClass* d : dims) {
            ASSERT_EQ(d->Regen(), 1);
            EXPECT_GT(d->m_numDPts, 2);
            // Links are numbered from 1 and the loop ends at the first number that has none. Only
            // radial links are asked for, so the length dimension's linear link to the spline does
            // not count towards the 5.
            for (long n = 1;; ++n) {
                EntData* p = nullptr;
                if (!LINK_GetPLink(d->m_links, kDimLinkRadial, n, &p)) break;
                linked += p != nullptr;
            }
            if (d->m_flags.IsSubType(255) == kDimSubAngular) {
                EXPECT_NEAR(d->GetDimValue(), 60, 1e-3);
            }
        }
        EXPECT_EQ(linked, 5) << "mark, radius, diameter and the angle's two lines";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Each kind and balloon frame of the journey's drawing, alone in the window, then its exploded
// pieces in its place: every inked pixel of the dimension is inked by the pieces too, within a
// pixel.
TEST_F(DimensionKindsApp, EachKindExplodesIntoWhatItDraws) {
    static constexpr size_t kKinds = 15;
    std::vector<DimenClass*> dims;
    std::vector<uint32_t> drawn;
    int w = 0, h = 0;
    // A pixel counts as ink only if red, green and blue are all below 160, so a strongly coloured
    // pixel with one bright channel does not.
    const auto dark = [](uint32_t p) {
        return ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160;
    };
    Step([] {
        WINDOW_SetFileChanged(0);
        const std::string path = std::string(QM_JOURNEY_DATA) + "/curvedims.vq3";
        // Answers the Open dialog with the drawing's path and a result of 1. The path is captured
        // by copy, as the responder is called after this step has ended; the next step takes the
        // responder away again.
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    });
    CommandKey('o');
    Step([&] {
        SYS_FileDialogResponder() = {};
        dims = Dimensions();
        ASSERT_EQ(dims.size(), kKinds);
        // Only the dimensions: their curves would cover the leaders' ends.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.type != ENT_DIMEN)
                el->Data()->m_flags.SetDeleted(1);
    });
    // The steps are queued before the drawing is open, while dims is still empty, so the loop
    // needs the fixed count. A failed ASSERT leaves only its own step, which is why each step
    // checks the size again before indexing.
    for (size_t i = 0; i < kKinds; ++i) {
        Step([&, i] {
            ASSERT_EQ(dims.size(), kKinds);
            for (size_t j = 0; j < kKinds; ++j)
                dims[j]->m_flags.SetDeleted(j == i ? 0 : 1);
            // The window is updated at the end of one step and pictured at the start of the next,
            // so the repaint is done by the time the pixels are read.
            WINDOW_Update(CurrentId(), 2);
        });
        Step([&, i] {
            ASSERT_EQ(dims.size(), kKinds);
            drawn = WindowShot(&w, &h);
            kvoList pieces;
            dims[i]->Explode(pieces);
            ASSERT_GT(pieces.Qty(), 0);
            // The pieces become ordinary entities of the drawing, and the dimension itself is
            // hidden, so the next picture shows the pieces alone.
            for (long n = 0; n < pieces.Qty(); ++n)
                thelist->Insert(static_cast<EntData*>(pieces.Data(n)));
            dims[i]->m_flags.SetDeleted(1);
            WINDOW_Update(CurrentId(), 2);
        });
        Step([&, i] {
            ASSERT_EQ(dims.size(), kKinds);
            SCOPED_TRACE(int(dims[i]->m_flags.IsSubType(255)));
            int w2 = 0, h2 = 0;
            const std::vector<uint32_t> pieces = WindowShot(&w2, &h2);
            ASSERT_EQ(w2, w);
            ASSERT_EQ(h2, h);
            short r[4];
            curDrawView->WinRect(r);
            long missing = 0, inked = 0;
            // The frame left out at the edges keeps the look at neighbouring pixels inside the
            // picture, and the lower bound of 1 for x does the same at the left. The leftmost 160
            // pixels of the view are not compared.
            for (int y = r[1] + 2; y < r[3] - 2; ++y)
                for (int x = std::max<int>(r[0] + 160, 1); x < r[2] - 2; ++x) {
                    if (!dark(drawn[size_t(y) * size_t(w) + size_t(x)])) continue;
                    ++inked;
                    bool near = false;
                    // Looks at the 3 by 3 pixels around the inked one, so a shift of one pixel is
                    // accepted. The comparison runs one way: ink that only the pieces have is not
                    // counted.
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = dark(pieces[size_t(y + dy) * size_t(w) + size_t(x + dx)]);
                    missing += !near;
                }
            // Without this, a dimension that drew nothing would pass, since no ink means none is
            // missing.
            EXPECT_GT(inked, 20);
            EXPECT_EQ(missing, 0) << missing << " of " << inked << " pixels";
            // The pieces go; the next kind is drawn alone.
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data() && el->Data()->m_flags.type != ENT_DIMEN)
                    el->Data()->m_flags.SetDeleted(1);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// The dimensions are built once. The drawing is saved and reopened in mode 2, and what came back
// is then saved and reopened in mode 1, so the second round also depends on the first.
TEST_F(DimensionKindsApp, TheDrawingReopensWithItsDimensionsInBothForms) {
    Step([&] {
        CircleClass* circle = Circle(Model(250, 220), 2.0);
        for (unsigned char kind : {kDimSubRadius, kDimSubDiameterLeader}) {
            auto* d = new RadialDimen();
            d->m_flags.SetSubType(kind);
            d->SetText(kind == kDimSubRadius ? gRadDimStr : gDiaDimStr);
            // The top of the circle, at its radius of 2. One point is given, and after
            // regeneration the reopened dimensions must have three.
            const Pt3D at = circle->Center() + Pt3D(0, 2, 0);
            d->AssignPts(&at, 1);
            LINK_AddPCLink(circle, d, kDimLinkRadial, 0, 1);
            thelist->Insert(d);
            ASSERT_EQ(d->Regen(), 1);
        }
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            const std::string path = root + "docs/radial_" + std::to_string(int(mode)) + ".qm";
            SaveAndReopen(path, mode);
        });
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            std::vector<DimenClass*> dims = Dimensions();
            ASSERT_EQ(dims.size(), 2u);
            for (DimenClass* d : dims) {
                d->Regen();
                EntData* parent = nullptr;
                // The circle of the first step belongs to the drawing before the reopen, so its
                // address cannot be compared; it is enough that the link leads to some entity.
                d->GetDimParents(&parent, nullptr);
                EXPECT_NE(parent, nullptr) << "linked to its circle";
                ASSERT_EQ(d->NumDefPts, 3);
                const double want = d->m_flags.IsSubType(255) == kDimSubRadius ? 2 : 4;
                EXPECT_NEAR(d->GetDimValue(), want, 1e-6);
            }
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The stretch runs from 0.5 to 2.5 units along a level line of 3 units, so it measures 2 units.
// Dragging the text over the line may change its side but not that length.
TEST_F(DimensionKindsApp, DraggingALengthDimensionsTextAcrossItsCurveFlipsItInOneStep) {
    LineClass* path = nullptr;
    DimenClass* d = nullptr;
    Pt3D o;
    double unit = 0;
    Step([&] {
        o = Model(200, 250);
        unit = (Model(172, 100) - Model(100, 100)).length();
        const Pt3D pts[2] = {o, o + Pt3D(3 * unit, 0, 0)};
        path = new LineClass(pts, 2);
        thelist->Insert(path);
        path->Regen();
        path->DrawAllWindows(kDrawNormal);
    });
    ChooseDimension(12);
    Step([&] {
        short x = 0, y = 0;
        Pixel(o + Pt3D(0.5 * unit, 0, 0), &x, &y);
        ClickLocal(x, y);
        Pixel(o + Pt3D(2.5 * unit, 0, 0), &x, &y);
        ClickLocal(x, y);
    });
    PickTool(0);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long before = 0;
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        d = dims[0];
        ASSERT_EQ(d->m_flags.IsSubType(255), kDimSubLength);
        ASSERT_EQ(d->NumDefPts, 3);
        EXPECT_FALSE(d->dimData.dimFlags & kDimLengthFlipped);
        // Definition point 2 is where the text stands, and it doubles as the handle for the drag.
        // It must start above the line, or the drag below would not cross it.
        const Pt3D text = d->GetPts(2);
        ASSERT_GT(text.y, o.y) << "made above the line";
        gSelect->DeSelect(1);
        gSelect->SelectOne(d, 1, 1, 1);
        // Counted after the dimension was made and before the drag, so the difference at the end
        // belongs to the drag alone.
        before = undo->UndoCount();
        Pixel(text, &x0, &y0);
        // Mirrors the text in the line: text standing 0.4 above it is taken to 0.4 below, at the
        // same x.
        Pixel(Pt3D(text.x, o.y - (text.y - o.y), 0), &x1, &y1);
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
    });
    Step([&] {
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        // Halfway between the text and its mirror image is the line itself, so the drag passes
        // over the curve before going on to the other side.
        script.PostMove(x0, short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    });
    Step([&] {
        EXPECT_TRUE(d->dimData.dimFlags & kDimLengthFlipped) << "on the other side";
        EXPECT_LT(d->GetPts(2).y, o.y);
        EXPECT_NEAR(d->GetDimValue(), 2 * unit, 0.05 * unit) << "the same stretch";
        // The intermediate move must not leave an undo step of its own: the whole drag adds
        // exactly one.
        EXPECT_EQ(undo->UndoCount(), before + 1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
