// The pipe, thicken, thin extrusion, lathe and sweep tools in the running application, chosen from
// their palette items and driven by injected events: the solids they make, their quick bars, the
// Option key and undo.
#include "app/tests/solidtools_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/base/kvolist.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/surfaces/ssurf.h"
#include "tools/solids/solidprofiletools.h"

#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

// Cairo's font configuration keeps what it loaded until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its name, so both the name and the C linkage must stay as
    // they are. Each line of the returned text is one rule; a leak whose stack matches it is left
    // out of the report.
    return "leak:libfontconfig.so\n";
}

namespace {

// Both helpers take the drawing window's own pixels and turn them global before posting, because
// the script's events carry screen positions.
class SweepToolsApp : public SolidToolsApp {
protected:
    // Clicks with Shift held at window pixels, then Shift let go.
    void ShiftClicks(std::vector<std::pair<short, short>> at) {
        // The list is captured by value, since the parameter is gone once ShiftClicks returns. It
        // must hold at least one point, as its last one is read again below.
        Step([this, at] {
            // Each pair is copied, so making x and y global leaves the list in window pixels.
            for (auto [x, y] : at) {
                SYS_LocalToGlobal(CurrentId(), &x, &y);
                script.PostMove(x, y, kModShift);
                script.PostMouseDown(x, y, kModShift);
                script.PostMouseUp(x, y, kModShift);
                script.PostMove(x, y, kModShift);
            }
            // The last point is converted afresh; a move there without the modifier is what tells
            // the tool that Shift is up.
            short x = at.back().first, y = at.back().second;
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            script.PostMove(x, y, 0);
        });
    }
    // The Option key pressed and let go over the drawing.
    void PostOptionPress() {
        // Press and release are told by the modifiers of plain moves. No button goes down, so the
        // press by itself picks nothing.
        short x = 500, y = 500;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, kModOption);
        script.PostMove(x, y, kModOption);
        // The event after the release, then one with the key at rest.
        script.PostMove(x, y);
        script.PostMove(x, y);
    }
};

// An idle script ends a tool's run (the next event starts it again), so what must reach the
// same run is posted in one step.
TEST_F(SweepToolsApp, TwoPipeChainsMakeTwoPipesInOneUndoAndATypedDiameterIsHalved) {
    // Set in the first step and read in a later one, so it lives outside the steps and is captured
    // by reference.
    long before = 0;
    Step([&] {
        FreeSnapping();
        // The first two lines share the corner at (300, 300) and make one chain; the third lies
        // apart and makes the other.
        Line(Model(100, 300), Model(300, 300));
        Line(Model(300, 300), Model(300, 150));
        Line(Model(100, 100), Model(300, 100));
        // Sizes are taken from the view rather than fixed: the line is 200 pixels long, so a
        // fortieth of it is the model length of 5 pixels at whatever scale the window has.
        solids.gOutRadius = (Model(300, 300) - Model(100, 300)).length() / 40;
        solids.gInRadius = 0;
        before = undo->UndoCount();
    });
    Choose(profiles_popup, 1, 5);
    // Shift keeps the pick going: the corner's two lines and the separate one.
    ShiftClicks({{200, 300}, {300, 200}, {200, 100}});
    Step([&] {
        // Three picks give two solids and one undo command. The count in before was taken after
        // the lines were drawn, so they do not enter into it.
        const std::vector<SolidClass*> pipes = Live(217);
        ASSERT_EQ(pipes.size(), 2u);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1017));
        for (SolidClass* p : pipes)
            EXPECT_NE(p->data.Body, nullptr);
    });
    // The first field is a diameter: -4 loses its sign and is halved to 2. The solids must still
    // number two, so the new size changes the pipes and adds none.
    TypeFields(0, {"-4", "0"});
    Step([&] {
        EXPECT_EQ(solids.gOutRadius, 2) << "a diameter of -4 is a radius of 2";
        EXPECT_EQ(Live(217).size(), 2u);
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(217).empty()) << "one undo takes both pipes back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// One click makes the solid and one Option press changes its side, giving two undo commands. They
// are then taken back one at a time, the side first.
TEST_F(SweepToolsApp, ThickenOfASurfaceKeepsItShownAndTheOptionKeyTurnsTheSide) {
    ASurfClass* sheet = nullptr;
    Step([&] {
        FreeSnapping();
        kvoList curves;
        const Pt3D c[4] = {Model(150, 350), Model(350, 350), Model(350, 150), Model(150, 150)};
        // The remainder closes the loop: for i = 3 the line runs from corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i)
            curves.Add(new LineClass(c[i], c[(i + 1) % 4]));
        sheet = new ASurfClass;
        ASSERT_GT(GEI_CurveToFaces(&curves, sheet), 0);
        // The lines only served to build the face and never entered thelist, so they are deleted
        // here, through their real type. The sheet goes into thelist and is still read by the
        // later steps.
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<LineClass*>(curves.Data(i));
        thelist->Insert(sheet);
        sheet->DrawAllWindows(kDrawNormal);
        solids.gThickness = (c[1] - c[0]).length() / 20;
    });
    Choose(utils_popup, 3, 6);
    Step([this] {
        PostClickLocal(250, 250);
        // Released while the tool waits for its next pick: no pick of the changed solid.
        PostOptionPress();
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(242);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0]->data.Body, nullptr);
        EntData* parent = nullptr;
        // The parent link must lead to the very surface that was clicked, not to a copy of it.
        ASSERT_TRUE(LINK_GetPLink(made[0]->m_links, LINK_SOLID_THICKEN, 1, &parent));
        EXPECT_EQ(parent, sheet);
        EXPECT_EQ(made[0]->m_links->linkClass, LINK_CLASS_NORMAL);
        EXPECT_EQ(sheet->m_flags.membership, 0) << "the surface stays shown";
        EXPECT_EQ(made[0]->data.S1, 2) << "the Option key turned side 0 (as 1) to 2";
        EXPECT_EQ(TopUndo(), SS_Text(4606));
        EXPECT_EQ(undo->UndoCount(), 2);
    });
    Undo();
    Step([&] {
        ASSERT_EQ(Live(242).size(), 1u);
        // Undo brings back the stored 0, not the 1 it was counted as when the side was turned.
        EXPECT_EQ(Live(242)[0]->data.S1, 0);
        EXPECT_EQ(TopUndo(), SS_Text(1055));
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(242).empty());
        EXPECT_EQ(sheet->m_flags.membership, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The family runs the entry remembered in LastExtrudeSelect, so that is set before the palette
// item is chosen.
TEST_F(SweepToolsApp, TheExtrudeFamilysFifthEntryWallsALineAlongTwoClicks) {
    LineClass* line = nullptr;
    double side = 0;
    Step([&] {
        FreeSnapping();
        line = Line(Model(100, 300), Model(300, 300));
        side = (Model(300, 300) - Model(100, 300)).length();
        solids.gThinOffset = side / 50;
        solids.LastExtrudeSelect = 5;
    });
    Choose(profiles_popup, 1, 1);
    Step([this] {
        // The first click picks the line at its middle. The next two are 100 pixels apart, half
        // the line's 200, which is why D1 is expected to be side / 2.
        PostClickLocal(200, 300);
        PostClickLocal(400, 300);
        PostClickLocal(400, 200);
        // Alt releases while the tool waits: the side goes 2, 3, 1 and back to 2.
        for (int i = 0; i < 3; ++i)
            PostOptionPress();
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(241);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0]->data.Body, nullptr);
        EntData* parent = nullptr;
        ASSERT_TRUE(LINK_GetPLink(made[0]->m_links, LINK_SOLID_THIN, 1, &parent));
        EXPECT_EQ(parent, line);
        EXPECT_NEAR(made[0]->data.D1, side / 2, 1e-6);
        EXPECT_EQ(made[0]->data.S1, 2);
        EXPECT_EQ(TopUndo(), SS_Text(4606));
        EXPECT_EQ(undo->UndoCount(), 4) << "the wall and three side changes";
    });
    Undo();
    Step([&] {
        ASSERT_EQ(Live(241).size(), 1u);
        EXPECT_EQ(Live(241)[0]->data.S1, 1) << "the last change taken back";
    });
    // Two side changes are still on the list above the wall, so the third of these undos is the
    // one that removes it.
    Undo();
    Undo();
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(241).empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The circle's radius is 20 pixels and its centre lies 100 from the line, so the profile stays
// clear of its axis. The click at x = 320 falls on the rim.
TEST_F(SweepToolsApp, TheLatheTurnsACircleAboutALineAndATinyAngleBecomesOneDegree) {
    Step([&] {
        FreeSnapping();
        auto* circle =
            new CircleClass(Model(300, 250), (Model(320, 250) - Model(300, 250)).length());
        thelist->Insert(circle);
        circle->Regen();
        circle->DrawAllWindows(kDrawNormal);
        Line(Model(200, 100), Model(200, 400));
        solids.gLathe = 0.00005;
        solids.gLatheDraftAngle = 0;
    });
    Choose(profiles_popup, 1, 0);
    Step([this] {
        PostClickLocal(320, 250);
        PostClickLocal(200, 300);
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(1);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0]->data.Body, nullptr);
        // Compared exactly: the angle of 0.00005 is replaced by 1, not rounded towards it.
        EXPECT_EQ(made[0]->data.D1, 1);
        EXPECT_EQ(TopUndo(), SS_Text(1043));
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(1).empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SweepToolsApp, TheSweepMovesACircleAlongAPickedLine) {
    LineClass* path = nullptr;
    Step([&] {
        FreeSnapping();
        const double r = (Model(220, 300) - Model(200, 300)).length();
        const Pt3D centre = Model(200, 300);
        // The normal (0, 1, 0) stands the circle square to its path. It is then seen edge-on, from
        // about x = 180 to 220, and the click at 215 meets it clear of the path's end at 200.
        auto* circle = new CircleClass(centre, r, Pt3D(0, 1, 0));
        thelist->Insert(circle);
        circle->Regen();
        circle->DrawAllWindows(kDrawNormal);
        path = Line(centre, Model(200, 100));
        solids.LastStyleSelect = 1;
        solids.LastTermSelect = 1;
        solids.gTwistAngle = solids.gPathDraftAngle = 0;
    });
    Choose(profiles_popup, 1, 2);
    Step([this] {
        PostClickLocal(215, 300);
        PostClickLocal(200, 150);
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(3);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0]->data.Body, nullptr);
        EXPECT_EQ(TopUndo(), SS_Text(1029));
        EntData* second = nullptr;
        // The path is the solid's second parent, so it is asked for by 2.
        ASSERT_TRUE(LINK_GetPLink(made[0]->m_links, LINK_SOLID_SWEEP_PATH, 2, &second));
        EXPECT_EQ(second, path);
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(3).empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
