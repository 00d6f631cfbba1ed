// The trackball on a drawing in a headless window: the ball and its zones, the sphere mapping,
// the arrow zones and the screen rolls turning the dynamic view.
#include "interaction/ui/tball.h"

#include "foundation/basics/testing/scratchdir.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/dialogs/viewrotdlg.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/testing/dialog_events.h"
#include "model/annotations/sketchlayers.h"
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/filemgr/appfolders.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_getevent.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

TEST(TrackBallGeometry, TheBallAndItsZones) {
    struct Case {
        short x, y;
        bool inside;
        short zone;
    } cases[] = {
        {50, 3, false, 1}, // (-99)^2 = 9801 > 9696
        {50, 5, true, 1},  // (-95)^2 = 9025
        {50, 52, true, 0}, {36, 38, true, 0}, {35, 37, true, 8}, {64, 66, true, 0},
        {65, 37, true, 2}, {65, 67, true, 4}, {35, 67, true, 6}, {20, 52, true, 7},
        {80, 52, true, 3}, {50, 90, true, 5}, {2, 2, false, 8},  {98, 104, false, 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(TBALL_InBall(c.x, c.y), c.inside);
        EXPECT_EQ(TBALL_WhichZone(c.x, c.y), c.zone);
    }
}

TEST(TrackBallGeometry, PointsMapOntoTheUnitSphere) {
    struct Case {
        Point2Struct p;
        Pt3D expected;
    } cases[] = {
        {{50, 52}, Pt3D(0, 0, 1)},
        {{75, 52}, Pt3D(0.5, 0, std::sqrt(0.75))},
        {{50, 27}, Pt3D(0, 0.5, std::sqrt(0.75))}, // window y grows downwards
        {{150, 52}, Pt3D(1, 0, 0)},                // outside: onto the rim
        {{50, 152}, Pt3D(0, -1, 0)},
    };
    for (Case const& c : cases) {
        Pt3D out;
        PointOnUnitSphere(c.p, {50, 52}, 50, &out);
        EXPECT_NEAR(out.x, c.expected.x, 1e-12);
        EXPECT_NEAR(out.y, c.expected.y, 1e-12);
        EXPECT_NEAR(out.z, c.expected.z, 1e-12);
    }
}

// The modes the view was repainted in; -1 the sketch exit picture.
std::vector<short> gPaintModes;

class TrackBallTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The trackball keeps its angle in the dialog settings: here, not in the user's folder.
        FILE_OverrideBaseFolders(scratch_.Path(), scratch_.Path(), scratch_.Path());
        strings_ = std::make_unique<TestStrings>(
            std::map<int32_t, std::string>{{586, "Dynamic View"}, {607, "Trackball"}});
        viewlist = &views_;
        view_.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        ball_ = std::make_unique<kvoTrackBall>();
        ball_->originMode = 1;
    }
    void TearDown() override {
        ball_.reset();
        curview = curDrawView = &view_;
        viewlist = nullptr;
        views_.Clear();
        strings_.reset();
        FILE_OverrideBaseFolders("", "", "");
        EditTest::TearDown();
    }
    Matrix4 Now() const { return curDrawView->viewMatrix; }
    static double Diff(Matrix4 const& a, Matrix4 const& b) {
        double d = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::fabs(a(r, c) - b(r, c)));
        return d;
    }
    // A press in the trackball window at its local point, through the tool event wait.
    void PressBall(short x, short y) {
        WindowRef w = SYS_WindowOfId(ball_->window);
        ASSERT_NE(w, nullptr);
        script_.PostMouseDown(static_cast<short>(w->content.left + x),
                              static_cast<short>(w->content.top + y));
        script_.PostMouseUp(static_cast<short>(w->content.left + x),
                            static_cast<short>(w->content.top + y));
        short px = 0, py = 0, b = 0, win = -1;
        char key = 126;
        EVT_GetMouse(&px, &py, &key, &b, 1, &win);
        EXPECT_EQ(win, ball_->window);
        NewOption = 0;
    }

    // A drag of the ball from its middle, the dragging mode 1 and the resting mode 5, with the
    // view's repaints recorded in gPaintModes.
    void RecordedDrag() {
        const RenderClass kept = RenderOptions;
        RenderOptions.staticMode = 5;
        RenderOptions.dynamicMode = 1;
        const ViewServices services = VIEW_Services();
        ViewServices recording = services;
        recording.repaint = [](ViewClass*, short mode, short, short, PictClass*) {
            gPaintModes.push_back(mode);
        };
        VIEW_SetServices(recording);
        gPaintModes.clear();
        WindowRef w = SYS_WindowOfId(ball_->window);
        ASSERT_NE(w, nullptr);
        const short left = w->content.left, top = w->content.top;
        script_.PostMouseDown(short(left + 50), short(top + 52));
        script_.PostMove(short(left + 70), short(top + 52));
        script_.PostMove(short(left + 80), short(top + 60));
        script_.PostMouseUp(short(left + 80), short(top + 60));
        short px = 0, py = 0, b = 0, win = -1;
        char key = 126;
        EVT_GetMouse(&px, &py, &key, &b, 1, &win);
        NewOption = 0;
        VIEW_SetServices(services);
        RenderOptions = kept;
    }
    ScratchDir scratch_{"qm_tball_"};
    std::unique_ptr<TestStrings> strings_;
    ViewListClass views_;
    std::unique_ptr<kvoTrackBall> ball_;
};

TEST_F(TrackBallTest, TheTrackBallIsAKindNinePaletteWithItsFields) {
    ASSERT_GE(ball_->window, 0);
    kvoWindowClass* w = nullptr;
    ASSERT_TRUE(WINDOW_IdToClass(ball_->window, &w));
    EXPECT_EQ(w->kind, kWinTrackBall);
    EXPECT_EQ(w->right - w->left, 100);
    EXPECT_EQ(w->bottom - w->top, 120);
    EXPECT_EQ(TrackBall, ball_.get());
    EXPECT_EQ(ball_->displayMode, 1);
    EXPECT_EQ(ball_->rotationMode, 2);
    EXPECT_EQ(ball_->zonePicture, 6300);
}

TEST_F(TrackBallTest, OppositeCornerZonesTurnTheSameWay) {
    ball_->displayMode = 2;
    const Matrix4 start = Now();
    const Pt3D eye = view_.eyePt, ref = view_.refPt, up = view_.upPt;
    PressBall(80, 80); // zone 4
    ASSERT_STREQ(curDrawView->name, "Dynamic View") << "the dynamic view is taken first";
    const Matrix4 afterFour = Now();
    EXPECT_GT(Diff(start, afterFour), 1e-6);
    curDrawView->MakeView(eye, ref, up);
    PressBall(20, 20); // zone 8
    EXPECT_LT(Diff(afterFour, Now()), 1e-9) << "zones 4 and 8 both turn +angle about z";
    EXPECT_EQ(ball_->zonePicture, 6300) << "the picture returns after one step";

    PressBall(50, 10); // zone 1: +angle about x
    PressBall(50, 95); // zone 5: -angle about x
    EXPECT_LT(Diff(afterFour, Now()), 1e-9) << "top and bottom undo each other";
}

// A drag of the ball turns the view, painting it in the dragging mode, and once let go the view
// at rest is painted in its own mode.
TEST_F(TrackBallTest, ADragEndsWithTheViewPaintedInItsRestingMode) {
    const Matrix4 start = Now();
    RecordedDrag();
    EXPECT_GT(Diff(start, Now()), 1e-6) << "the drag turned the view";
    ASSERT_GE(gPaintModes.size(), 2u);
    EXPECT_EQ(gPaintModes.front(), 1) << "painted in the dragging mode while it turns";
    EXPECT_EQ(gPaintModes.back(), 5) << "and at rest in the resting mode";
}

// In sketch mode the drag's end draws the exit picture again, over its dragging frames and
// before the resting repaint.
TEST_F(TrackBallTest, ADragEndsByDrawingTheSketchExitPictureAgain) {
    SKETCH_drawExitHook = [] { gPaintModes.push_back(-1); };
    RecordedDrag();
    SKETCH_drawExitHook = nullptr;
    ASSERT_GE(gPaintModes.size(), 3u);
    EXPECT_EQ(std::vector<short>(gPaintModes.end() - 3, gPaintModes.end()),
              (std::vector<short>{1, -1, 5}));
    EXPECT_EQ(std::count(gPaintModes.begin(), gPaintModes.end(), -1), 1);
}

// About the middle of the objects, the drag turns the view about the middle of those selected:
// the selected line stays where it is seen, the other one moves.
TEST_F(TrackBallTest, ADragTurnsAboutTheMiddleOfTheSelection) {
    ball_->originMode = 2;
    auto* chosen = Add<LineClass>(ENT_LINE, {Pt3D(-1, 0, 0), Pt3D(1, 0, 0)});
    auto* other = Add<LineClass>(ENT_LINE, {Pt3D(-1, 40, 0), Pt3D(1, 40, 0)});
    for (LineClass* l : {chosen, other})
        l->Regen();
    chosen->m_flags.selected = 1;
    auto seen = [](Pt3D p) {
        curDrawView->ModToView(1, &p, 0);
        return p;
    };
    const Pt3D chosenBefore = seen(Pt3D(0, 0, 0)), otherBefore = seen(Pt3D(0, 40, 0));
    WindowRef w = SYS_WindowOfId(ball_->window);
    ASSERT_NE(w, nullptr);
    const short left = w->content.left, top = w->content.top;
    script_.PostMouseDown(short(left + 50), short(top + 52));
    script_.PostMove(short(left + 50), short(top + 70));
    script_.PostMouseUp(short(left + 50), short(top + 70));
    short px = 0, py = 0, b = 0, win = -1;
    char key = 126;
    EVT_GetMouse(&px, &py, &key, &b, 1, &win);
    NewOption = 0;
    EXPECT_LT((seen(Pt3D(0, 0, 0)) - chosenBefore).length(), 1e-6);
    EXPECT_GT((seen(Pt3D(0, 40, 0)) - otherBefore).length(), 1e-3);
    chosen->m_flags.selected = 0;
}

TEST_F(TrackBallTest, ScreenRollsStepByTheAngle) {
    EXPECT_EQ(TBALL_DynamicRoll(0), 1);
    const Matrix4 start = Now();
    EXPECT_EQ(TBALL_DynamicRoll(5), 1);
    EXPECT_EQ(TBALL_DynamicRoll(-1), 1);
    EXPECT_LT(Diff(start, Now()), 1e-12) << "other values do nothing";
    TBALL_DynamicRoll(1);
    EXPECT_GT(Diff(Now(), start), 1e-6);
    TBALL_DynamicRoll(0);
    EXPECT_LT(Diff(start, Now()), 1e-9) << "x by +angle then -angle";
    TBALL_DynamicRoll(2);
    EXPECT_GT(Diff(start, Now()), 1e-6);
    TBALL_DynamicRoll(3);
    EXPECT_LT(Diff(start, Now()), 1e-9);
    // The wheel with Option held reaches the roll through the platform's hook.
    ASSERT_NE(SYS_dynamicRollHook, nullptr);
    SYS_dynamicRollHook(1);
    EXPECT_GT(Diff(start, Now()), 1e-6);
}

TEST_F(TrackBallTest, TheOptionsIconOpensTheRotationDialog) {
    ball_->displayMode = 2;
    DLG_ViewDialogScriptSlot() = [](kvoDialog& d) {
        dlgev::Type(d, kvoViewRotationDlgC::kAngle, "30");
        dlgev::ClickRadio(d, kvoViewRotationDlgC::kKindModel,
                          {kvoViewRotationDlgC::kKindScreen, kvoViewRotationDlgC::kOriginModel,
                           kvoViewRotationDlgC::kOriginCenter});
        dlgev::Press(d, kvoIdOK);
        return short(0);
    };
    PressBall(5, 5);
    EXPECT_DOUBLE_EQ(ball_->angle, 30);
    EXPECT_EQ(ball_->rotationMode, 1);
    DLG_ViewDialogScriptSlot() = [](kvoDialog& d) {
        dlgev::Type(d, kvoViewRotationDlgC::kAngle, "90");
        dlgev::Press(d, kvoIdCancel);
        return short(0);
    };
    PressBall(5, 5);
    EXPECT_DOUBLE_EQ(ball_->angle, 30) << "a cancelled dialog changes nothing";
    DLG_ViewDialogScriptSlot() = nullptr;
    ball_->displayMode = 1;
    PressBall(90, 5); // the mode icon
    EXPECT_EQ(ball_->displayMode, 2);
}

// A drag in a perspective view turns about the middle of the selection as the view's parallel
// coordinates place it: the boxes that perspective shrinks towards the eye would give another
// middle, and the selected line would swing away.
TEST_F(TrackBallTest, ADragInAPerspectiveViewTurnsAboutTheMiddleOfTheSelection) {
    ball_->originMode = 2;
    view_.Perspective(1);
    view_.FocalLength(60);
    auto* chosen = Add<LineClass>(ENT_LINE, {Pt3D(20, 10, -40), Pt3D(24, 10, -40)});
    auto* other = Add<LineClass>(ENT_LINE, {Pt3D(-5, -5, 0), Pt3D(5, 5, 0)});
    for (LineClass* l : {chosen, other})
        l->Regen();
    chosen->m_flags.selected = 1;
    ENTLIST_UpdateWindowExtents(1);
    auto parallel = [](Pt3D p) { return p * curDrawView->viewMatrix; };
    const Pt3D before = parallel(Pt3D(22, 10, -40));
    WindowRef w = SYS_WindowOfId(ball_->window);
    ASSERT_NE(w, nullptr);
    const short left = w->content.left, top = w->content.top;
    script_.PostMouseDown(short(left + 50), short(top + 52));
    script_.PostMove(short(left + 62), short(top + 70));
    script_.PostMouseUp(short(left + 62), short(top + 70));
    short px = 0, py = 0, b = 0, win = -1;
    char key = 126;
    EVT_GetMouse(&px, &py, &key, &b, 1, &win);
    NewOption = 0;
    EXPECT_TRUE(curDrawView->Perspective()) << "the view keeps its perspective";
    EXPECT_LT((parallel(Pt3D(22, 10, -40)) - before).length(), 1e-6);
    chosen->m_flags.selected = 0;
}

// While a zone click spins the view the palettes and dialogs are out of the way; they come
// back when the spin ends, and a click that only steps leaves them where they are.
std::vector<short> gDialogShown;
TEST_F(TrackBallTest, ASpinHidesTheDialogsUntilItEnds) {
    kvoDialog palette(kvoIdDialog, "Palette", kvoRect(420, 60, 560, 160), 0, 0, "TBSpinPal");
    ASSERT_TRUE(palette.Manage());
    ASSERT_NE(SYS_IsVisible(palette.GetSysObj()), 0);
    static uint32_t handle = 0;
    handle = palette.GetSysObj();
    const ViewServices services = VIEW_Services();
    ViewServices recording = services;
    recording.repaint = [](ViewClass*, short, short, short, PictClass*) {
        gDialogShown.push_back(SYS_IsVisible(handle));
    };
    VIEW_SetServices(recording);
    ball_->displayMode = 2;
    struct Case {
        short spin;
        short shownWhileTurning;
    };
    for (Case const c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.spin);
        ball_->spin = c.spin;
        gDialogShown.clear();
        // Zone 1; a spin takes the release itself and turns until the events run out.
        WindowRef w = SYS_WindowOfId(ball_->window);
        ASSERT_NE(w, nullptr);
        script_.PostMouseDown(short(w->content.left + 50), short(w->content.top + 10));
        script_.PostMouseUp(short(w->content.left + 50), short(w->content.top + 10));
        short px = 0, py = 0, b = 0, win = -1;
        char key = 126;
        EVT_GetMouse(&px, &py, &key, &b, 1, &win);
        NewOption = 0;
        ASSERT_FALSE(gDialogShown.empty()) << "the view turned";
        EXPECT_EQ(gDialogShown.front() != 0, c.shownWhileTurning != 0);
        EXPECT_NE(SYS_IsVisible(palette.GetSysObj()), 0) << "shown again afterwards";
    }
    VIEW_SetServices(services);
    palette.Unmanage();
}

} // namespace
