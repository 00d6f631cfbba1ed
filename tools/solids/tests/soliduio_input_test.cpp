// The box input, the preview it leaves on the screen, and the feature position point.
#include "tools/solids/soliduio_input.h"

#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "platform/system/sys_types.h"

#include <cmath>

namespace {

// Tests queue clicks and moves first and then call Run, which takes them from the script. The view
// is set before the clean pixels are stored, so a later comparison shows only what the input left
// on the screen.
class BoxInput : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        ObliqueView();
        clean_ = Pixels();
        // The points used for input must fall more than 5 pixels inside a square of 400, or the
        // scripted clicks could miss the view. The message names the point that does not fit.
        for (Pt3D p : {Pt3D(0, 0, 0), Pt3D(40, 30, 0), Pt3D(40, 30, 25), Pt3D(40, 30, -20)}) {
            const Point s = Screen(p);
            ASSERT_TRUE(s.h > kLeft + 5 && s.h < kLeft + 395 && s.v > kTop + 5 && s.v < kTop + 395)
                << p.x << " " << p.y << " " << p.z << " at " << s.h << " " << s.v;
        }
    }
    short Run(double* height) {
        // NewOption is global and ends the input when set, so a value left by an earlier run must
        // not reach this one.
        NewOption = 0;
        const short got = SOLIDU_Get3Pts("Box: ", pts_, height, axes_);
        return got;
    }
    // Filled with the first base corner, the opposite corner and the height point, in that order.
    // The third vector of axes_ points from the base towards the height point.
    Pt3D pts_[3];
    Pt3D axes_[3];
    std::vector<uint32_t> clean_;
};

TEST_F(BoxInput, ThreeClicksGiveCornersHeightAndFrame) {
    ClickAt(Pt3D(0, 0, 0));
    MoveTo(Pt3D(20, 10, 0));
    ClickAt(Pt3D(40, 30, 0));
    // The height point is taken on the box's vertical edges through the pointer.
    MoveTo(Pt3D(40, 30, 15));
    ClickAt(Pt3D(40, 30, 25));
    double height = 5;
    ASSERT_EQ(Run(&height), 1);
    // Positions come from whole screen pixels, so they are compared within 2 units. The axes do
    // not depend on the exact pixel and are held to 1e-9.
    EXPECT_NEAR_PT(pts_[0], 0, 0, 0, 2.0);
    EXPECT_NEAR_PT(pts_[1], 40, 30, 0, 2.0);
    EXPECT_NEAR(height, 25, 2.0);
    EXPECT_NEAR(pts_[2].z, 25, 2.0);
    EXPECT_NEAR_PT(axes_[0], 1, 0, 0, 1e-9);
    EXPECT_NEAR_PT(axes_[2], 0, 0, 1, 1e-9);
    EXPECT_EQ(Differing(clean_, Pixels()), 0) << "the preview is gone";
    EXPECT_EQ(globals->GetExecuteInstreamCmd(), nullptr) << "the hook is removed";
}

TEST_F(BoxInput, HeightBelowTheBaseIsPositiveWithTheFrameTurned) {
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(40, 30, 0));
    MoveTo(Pt3D(40, 30, -10));
    ClickAt(Pt3D(40, 30, -20));
    double height = 5;
    ASSERT_EQ(Run(&height), 1);
    // The pick at z = -20 gives a height of 20, with the third axis turned down. The first axis
    // turns as well, which keeps the frame right-handed: (-1, 0, 0) cross (0, 1, 0) is (0, 0, -1).
    EXPECT_NEAR(height, 20, 2.0);
    EXPECT_NEAR_PT(axes_[0], -1, 0, 0, 1e-9);
    EXPECT_NEAR_PT(axes_[1], 0, 1, 0, 1e-9);
    EXPECT_NEAR_PT(axes_[2], 0, 0, -1, 1e-9);
}

TEST_F(BoxInput, ShiftMakesTheBaseASquareOfTheShorterSide) {
    const unsigned short shift = kModShift;
    ClickAt(Pt3D(0, 0, 0));
    MoveTo(Pt3D(30, 10, 0), shift);
    ClickAt(Pt3D(30, 10, 0), shift);
    ClickAt(Pt3D(10, 10, 20));
    double height = 1;
    ASSERT_EQ(Run(&height), 1);
    // The pointer is at (30, 10), so the shorter side is 10 and the corner moves to (10, 10).
    EXPECT_NEAR_PT(pts_[1], 10, 10, 0, 2.0);

    // The square of the helper itself, exactly.
    const Pt3D frame[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    EXPECT_NEAR_PT(SOLIDU_SquareCorner(Pt3D(0, 0, 0), Pt3D(3, 1, 0), frame), 1, 1, 0, 1e-9);
    // Each side keeps its own sign: for (-1, 4) the shorter length is 1, which gives (-1, 1) and
    // not (1, 1).
    EXPECT_NEAR_PT(SOLIDU_SquareCorner(Pt3D(0, 0, 0), Pt3D(-1, 4, 0), frame), -1, 1, 0, 1e-9);
}

TEST_F(BoxInput, ANewOptionInAnyStepErasesTheBoxAndAnswersZero) {
    struct Case {
        const char* name;
        int clicksBefore;
    };
    // With one click the script ends while the base is dragged, with two while the height is
    // dragged. The two moves that follow make sure a preview has been drawn before the input
    // stops.
    for (Case const& c : {Case{"opposite corner", 1}, Case{"height", 2}}) {
        SCOPED_TRACE(c.name);
        ClickAt(Pt3D(0, 0, 0));
        if (c.clicksBefore > 1) ClickAt(Pt3D(40, 30, 0));
        MoveTo(Pt3D(30, 20, 10));
        MoveTo(Pt3D(35, 25, 12));
        // Then the script runs dry: the user picked another tool while the box was dragged.
        double height = 5;
        EXPECT_EQ(Run(&height), 0);
        EXPECT_EQ(Differing(clean_, Pixels()), 0) << "no stale preview";
        EXPECT_EQ(globals->GetExecuteInstreamCmd(), nullptr);
    }
}

// A command run mid-drag (a zoom) erases the preview through the hook before the view changes;
// the next move draws it fresh, so nothing of the old view's box stays on the screen.
class ZoomingEvents : public ScriptedEvents {
public:
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        // The count goes up before the comparison, so the view changes just before call number
        // zoomAt delivers its event. The default of -1 never matches.
        if (++calls == zoomAt && globals) {
            // The hook is called with 1 before the view changes and with 0 after it. Only the
            // first answer is kept, as it tells whether a box was there to erase.
            erased = globals->CallExecuteInstreamCmd(132, 1, 1);
            view->MakeView(Pt3D(-253.6, -100, -11.8), Pt3D(-203.6, 0, -111.8), Pt3D(0, 0, 1));
            globals->CallExecuteInstreamCmd(132, 1, 0);
        }
        return ScriptedEvents::Next(e, sleepTicks);
    }
    int calls = 0, zoomAt = -1;
    short erased = -1;
    ViewClass* view = nullptr;
};

TEST_F(BoxInput, ACommandMidDragLeavesNoStalePreview) {
    ZoomingEvents zooming;
    SYS_SetEventSource(&zooming);
    // A click is posted as a move, a press and a release, a plain move as one event. The four
    // posts below make 3 + 1 + 1 + 1 = 6 events, the sixth being the move to (30, 20, 0).
    auto post = [&](Pt3D const& p, bool click) {
        zooming.PostMove(Screen(p).h, Screen(p).v, 0);
        if (click) {
            zooming.PostMouseDown(Screen(p).h, Screen(p).v, 0);
            zooming.PostMouseUp(Screen(p).h, Screen(p).v, 0);
        }
    };
    post(Pt3D(0, 0, 0), true);
    post(Pt3D(20, 10, 0), false);
    post(Pt3D(25, 15, 0), false);
    post(Pt3D(30, 20, 0), false);
    zooming.view = curview;
    zooming.zoomAt = 6; // after the first preview boxes were drawn
    double height = 5;
    EXPECT_EQ(Run(&height), 0);
    EXPECT_EQ(zooming.erased, 1) << "a box was on the screen when the command came";
    // The view moved: what the new view shows without any preview.
    EXPECT_EQ(Differing(clean_, Pixels()), 0);
    // The source is a local object of this test, so the fixture's script must be put back before
    // it goes out of scope.
    SYS_SetEventSource(&script_);
}

TEST_F(BoxInput, TheHookDoesNothingWithoutABoxOnTheScreen) {
    EXPECT_EQ(Update3DBox(132, 1, 1), 0);
    EXPECT_EQ(Update3DBox(132, 1, 0), 0);
}

TEST_F(SolidTools, APositionPointIsMadeOnceAndLinkedEachTime) {
    SolidClass feature;
    const Pt3D at[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    // The feature has two points, and the position point is expected at the second one, (4, 5, 6).
    feature.AssignPts(at, 2);
    EntData* made = nullptr;
    AddPointCenterLink(&feature, &made, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_flags.type, ENT_POINT);
    EXPECT_NEAR_PT(made->m_pts[0], 4, 5, 6, 1e-12);
    // Starts as a non-null pointer, so the null below proves that the call reports that no new
    // point was made.
    EntData* again = &feature;
    AddPointCenterLink(&feature, &again, 1);
    EXPECT_EQ(again, nullptr) << "the first point is reused";
    // Both calls add a link, so the single point ends up with two children links for the same
    // feature.
    EXPECT_EQ(LINK_CountLinks(made, LINK_DIR_CHILD, 124), 2);
    long points = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        points += el->Data()->m_flags.type == ENT_POINT ? 1 : 0;
    EXPECT_EQ(points, 1);
    // The feature is a local object while the point stays in the list, so the links are cut before
    // the feature is destroyed.
    LINK_RemoveLinks(&feature, 0, 0);
}

} // namespace

namespace {

class TerminationFace : public SolidTools {
protected:
    TestStrings strings_{{{1214, "Another solid's face"}, {1215, "Termination"}}};
};

TEST_F(TerminationFace, AFaceOfAnotherSolidIsRefusedWhateverTheAnswer) {
    SolidClass solid, other;
    SelectInfoStruct picked;
    ASSERT_TRUE(ENTSEL_NewRecord(&picked));
    ENTSEL_AddPId(&picked, &other, 7, Pt3D(), nullptr, 6);
    picked.entity = &other;
    // The box is shown for either answer, and 0 comes back both times, so the user cannot accept
    // the foreign face.
    for (short answer : {short(1), short(0)}) {
        SCOPED_TRACE(answer);
        AnswerBoxes(answer);
        boxes_.clear();
        EXPECT_EQ(SOLID_TerminationFaceOf(&solid, picked), 0);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, "Another solid's face");
    }
    // The solid's own face is its answer.
    boxes_.clear();
    picked.entity = &solid;
    // For the solid's own face the result is the picked id, 7, which sets it apart from the 0 of a
    // refusal.
    EXPECT_EQ(SOLID_TerminationFaceOf(&solid, picked), 7);
    EXPECT_TRUE(boxes_.empty());
    ENTSEL_FreeRecord(&picked);
}

} // namespace
