// The creation palette's tools in the running application: skins, covers, revolutions, sweeps
// and tubes made by clicks on curves and typed bar values, each one undo command, edited in the
// quick bar, and surviving undo, redo, saving and reopening.
#include "app/tests/surftools_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/toolstore/tooloptions.h"
#include "interaction/dialogs/advskinoptsdlg.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "tools/surfaces/surfuio_create.h"
#include "tools/surfaces/surfuio_sweep.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; spline geometry of bodies taken back is left out as the solid tools'
// tests do.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:BSplineCurve::Copy\nleak:BSplineSurface::Copy\n"
           "leak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\nleak:Geom2d_BSplineCurve\n"
           "leak:Geom_Geometry::Transformed\nleak:NCollection_Array2\n"
           "leak:Standard_MMgrRaw::Allocate\n";
}

namespace {

constexpr double kPi = std::numbers::pi;

// The creation palette's items, made the current option before the family's button is clicked.
enum : short {
    kRuled = 0,
    kSkin,
    kCover,
    kRevolve,
    kSweep2Pts,
    kSweepPath,
    kTwoRails,
    kTube,
    kBranched
};

class SurfCreateApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] {
            FreeSnapping();
            surfaceOptions.gSORDegree = 360;
        });
    }
    SurfCensus lines; // the curves put in before the tool ran
};

TEST_F(SurfCreateApp, ASkinThroughTwoPickedCirclesIsAFrustumInOneCommand) {
    Step([this] {
        Put(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1)));
        Put(new CircleClass(Pt3D(0, 0, 3), 2, Pt3D(0, 0, 1)));
        Fit(Pt3D(-3, -3, -1), Pt3D(3, 3, 4));
        lines = Count();
    });
    Choose(1, kSkin);
    Clicks({Pt3D(1, 0, 0), Pt3D(0, 2, 3)});
    Step([] {
        const std::vector<ASurfClass*> skins = Made(13);
        ASSERT_EQ(skins.size(), 1u);
        ASurfClass* s = skins[0];
        EXPECT_EQ(LINK_CountLinks(s, LINK_DIR_PARENT, LINK_SURFACE_SKIN), 2);
        EXPECT_EQ(s->m_s2, 0) << "two sections are never closed";
        // A cone frustum between radii 1 and 2, 3 high.
        EXPECT_NEAR(Area(s) / (3 * kPi * std::sqrt(10.0)), 1, 0.01);
        EXPECT_EQ(TopUndo(), SS_Text(1442));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("skin.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// A ruled sheet's free edge at x = 2 and a line beyond it make a second ruled surface: the
// picked edge becomes an edge curve that goes into the drawing with the surface, in one command.
TEST_F(SurfCreateApp, ARuledSurfaceFromAPickedSurfaceEdgeKeepsItsEdgeCurveInTheSameCommand) {
    Step([this] {
        auto* ruled = new ASurfClass();
        ruled->m_flags.SetSubType(11);
        for (int i = 0; i < 4; ++i)
            ruled->m_constructDoubles[i] = 1.0;
        ruled->m_intB = 1;
        for (double y : {0.0, 1.0})
            LINK_AddPCLink(Put(new LineClass(Pt3D(0, y, 0), Pt3D(2, y, 0))), ruled, LINK_RULED_SURF,
                           0, LINK_CLASS_NORMAL);
        ASSERT_TRUE(ruled->Regen());
        thelist->Insert(ruled);
        ruled->DrawAllWindows(kDrawNormal);
        Put(new LineClass(Pt3D(4, 0, 1), Pt3D(4, 1, 1)));
        Fit(Pt3D(-1, -1, -1), Pt3D(5, 2, 2));
        lines = Count();
    });
    Choose(1, kRuled);
    Clicks({Pt3D(2, 0.5, 0), Pt3D(4, 0.5, 1)});
    Step([this] {
        const std::vector<ASurfClass*> made = Made(11);
        ASSERT_EQ(made.size(), 2u);
        ASurfClass* s = made[1];
        EXPECT_EQ(LINK_CountLinks(s, LINK_DIR_PARENT, LINK_RULED_SURF), 2);
        EntData* edge = nullptr;
        LINK_GetPLink(s->m_links, LINK_RULED_SURF, 1, &edge);
        ASSERT_NE(edge, nullptr);
        EXPECT_NE(thelist->Find(edge), nullptr) << "the edge curve is in the drawing";
        EXPECT_EQ(Count().curves, lines.curves + 1);
        // Between two unit segments 2 apart across and 1 up.
        EXPECT_NEAR(Area(s), std::sqrt(5.0), 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(4709));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("ruled_edge.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// The Option key tapped alone while the skin tool waits opens the skin options; closing the
// last section to the first there makes a skin of three circles picked with shift held closed.
TEST_F(SurfCreateApp, AnOptionTapOpensTheSkinOptionsWhoseClosingClosesAThreeSectionSkin) {
    int opened = 0;
    Step([this, &opened] {
        AdvSkinOptsResponderSlot() = [&opened](kvoAdvSkinOptsDlgC& d) {
            ++opened;
            EXPECT_EQ(d.m_mode, 0) << "the plain skin's options";
            d.m_closeLastWithFirst = 1;
            return short(1);
        };
        surfaceOptions.gCloseLastWithFirst = 0;
        for (double z : {0.0, 2.0, 4.0})
            Put(new CircleClass(Pt3D(0, 0, z), 1 + z / 2, Pt3D(0, 0, 1)));
        Fit(Pt3D(-4, -4, -1), Pt3D(4, 4, 5));
        lines = Count();
    });
    Choose(1, kSkin);
    OptionTap();
    ShiftClicks({Pt3D(1, 0, 0), Pt3D(0, 2, 2), Pt3D(-3, 0, 4)});
    Step([&opened] {
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(surfaceOptions.gCloseLastWithFirst, 1);
        const std::vector<ASurfClass*> skins = Made(13);
        ASSERT_EQ(skins.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(skins[0], LINK_DIR_PARENT, LINK_SURFACE_SKIN), 3);
        EXPECT_EQ(skins[0]->m_s2, 2) << "closed over three sections";
        EXPECT_EQ(Commands(), 1);
        AdvSkinOptsResponderSlot() = nullptr;
        surfaceOptions.gCloseLastWithFirst = 0;
    });
    Escape();
    CheckUndoRedoAndReopen("skin_closed.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// A branched surface of a trunk circle and two branches, each a picked line: the modeler layer
// branches sections all closed or all open, so the user is told once and nothing is kept.
TEST_F(SurfCreateApp, ABranchedSurfaceTheModelerCannotBuildIsToldOnceAndLeavesNothing) {
    Step([this] {
        Put(new CircleClass(Pt3D(1, 0, 0), 1, Pt3D(0, 0, 1)));
        Put(new LineClass(Pt3D(-1, 0, 3), Pt3D(0.5, 0, 3)));
        Put(new LineClass(Pt3D(1.5, 0, 3), Pt3D(3, 0, 3)));
        Fit(Pt3D(-2, -2, -1), Pt3D(4, 2, 4));
        lines = Count();
        boxes.clear();
    });
    Choose(1, kBranched);
    Clicks({Pt3D(1, -1, 0), Pt3D(-0.5, 0, 3), Pt3D(2.5, 0, 3)});
    Step([this] {
        EXPECT_TRUE(Made(69).empty());
        EXPECT_EQ(boxes.size(), 1u) << "told once";
        EXPECT_EQ(Count(), lines);
        EXPECT_EQ(Commands(), 0);
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            EXPECT_EQ(LINK_CountLinks(el->Data(), LINK_DIR_CHILD, LINK_BRANCHED_SURF), 0);
    });
    Escape();
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// Branched surfaces picked in turn, trunk first: a trunk circle splitting into two branch circles
// (two slanted tubes, each longer than the frustum's side pi (1 + 0.5) sqrt(4 + 9) = 17 alone,
// their overlap at the trunk taken once), and a trunk line divided between two branch lines (two
// trapezoids of 3.75). Each is one surface through its three curves in one command.
TEST_F(SurfCreateApp, ABranchedSurfaceDividesTheTrunkAmongItsBranches) {
    struct Case {
        const char* name;
        std::vector<Pt3D> picks; // trunk, branch, branch
        double low, high;        // the area
    } const cases[] = {
        {"circles", {Pt3D(0, -1, 0), Pt3D(-2.5, -0.5, 3), Pt3D(2.5, -0.5, 3)}, 17.0, 38.0},
        {"lines", {Pt3D(6.5, 0, 0), Pt3D(5, 0, 3), Pt3D(8, 0, 3)}, 7.5 - 1e-6, 7.5 + 1e-6},
    };
    Step([this] {
        Put(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1)));
        Put(new CircleClass(Pt3D(-2.5, 0, 3), 0.5, Pt3D(0, 0, 1)));
        Put(new CircleClass(Pt3D(2.5, 0, 3), 0.5, Pt3D(0, 0, 1)));
        Put(new LineClass(Pt3D(5.5, 0, 0), Pt3D(7.5, 0, 0)));
        Put(new LineClass(Pt3D(4.5, 0, 3), Pt3D(6, 0, 3)));
        Put(new LineClass(Pt3D(7, 0, 3), Pt3D(8.5, 0, 3)));
        FitWide(Pt3D(-3, -1, 0), Pt3D(8.5, 1, 3));
        lines = Count();
        boxes.clear();
    });
    Choose(1, kBranched);
    size_t made = 0;
    for (const Case& c : cases) {
        Clicks(c.picks);
        Step([this, &c, &made] {
            SCOPED_TRACE(c.name);
            const std::vector<ASurfClass*> surfaces = Made(69);
            ASSERT_EQ(surfaces.size(), ++made) << (boxes.empty() ? "" : boxes[0].text);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(LINK_CountLinks(surfaces.back(), LINK_DIR_PARENT, LINK_BRANCHED_SURF), 3);
            EXPECT_EQ(Commands(), long(made));
            const double a = Area(surfaces.back());
            EXPECT_GT(a, c.low);
            EXPECT_LT(a, c.high);
        });
    }
    Escape();
    CheckUndoRedoAndReopen("branched.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// A 2 x 3 outline of lines picked with shift held: all four sides make a flat cover; three leave
// gaps, which are shown as red points when the user agrees.
class SurfCoverApp : public SurfCreateApp {
protected:
    void CoverOfSides(int sides) {
        const Pt3D corner[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0), Pt3D(0, 3, 0)};
        std::vector<Pt3D> picks;
        for (int i = 0; i < sides; ++i) {
            Pt3D const &a = corner[i], &b = corner[(i + 1) % 4];
            picks.push_back(Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, 0));
        }
        Step([this, sides, corner] {
            for (int i = 0; i < sides; ++i)
                Put(new LineClass(corner[i], corner[(i + 1) % 4]));
            Fit(Pt3D(-1, -1, -1), Pt3D(3, 4, 1));
            lines = Count();
        });
        Choose(1, kCover);
        ShiftClicks(picks);
    }
};

TEST_F(SurfCoverApp, AClosedOutlineMakesAFlatCoverInOneCommand) {
    CoverOfSides(4);
    Step([] {
        const std::vector<ASurfClass*> covers = Made(14);
        ASSERT_EQ(covers.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(covers[0], LINK_DIR_PARENT, LINK_COONS_SURF), 4);
        EXPECT_NEAR(Area(covers[0]), 6, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(1440));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("cover.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfCoverApp, AnOpenOutlineShowsItsGapsAndMakesNoCover) {
    CoverOfSides(3);
    Step([this] {
        EXPECT_TRUE(Made(14).empty());
        // Asked whether to show them, then told how they look: points at the open ends.
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(5282));
        long markers = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == ENT_POINT && !el->Data()->m_flags.deleted) ++markers;
        EXPECT_EQ(markers, 2) << "both open ends";
        EXPECT_EQ(TopUndo(), SS_Text(3367));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("gaps.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// A line 1 from the axis, both 2 long in the plane of the drawing: a cylinder of area 4 pi.
TEST_F(SurfCreateApp, TypingHalfTheAngleHalvesARevolutionAndCtrlZTakesItBack) {
    Step([this] {
        Put(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 2, 0)));
        Put(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 2, 0)));
        Fit(Pt3D(-2, -1, -2), Pt3D(2, 3, 2));
        lines = Count();
    });
    Choose(1, kRevolve);
    // The revolution made, then half the angle typed while the tool waits for the next one.
    ClicksThenTyped({Pt3D(1, 1, 0), Pt3D(0, 1, 0)}, {{0, "180"}});
    Step([] {
        const std::vector<ASurfClass*> made = Made(24);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 180);
        EXPECT_NEAR(Area(made[0]) / (2 * kPi), 1, 0.01);
        EXPECT_EQ(TopUndo(), SS_Text(1429));
        EXPECT_EQ(Commands(), 2);
    });
    Undo();
    Step([] {
        const std::vector<ASurfClass*> made = Made(24);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 360);
        EXPECT_NEAR(Area(made[0]) / (4 * kPi), 1, 0.01);
    });
    Escape();
    CheckUndoRedoAndReopen("revolve.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// A 2-long line swept by two clicked points 3 apart: a 2 x 3 sheet; typing a length of 1 into
// the bar shortens the sweep.
TEST_F(SurfCreateApp, ALineSweptBetweenTwoClickedPointsFollowsTheTypedLength) {
    Step([this] {
        Put(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
        Fit(Pt3D(-1, -1, -1), Pt3D(6, 9, 1));
        lines = Count();
    });
    Choose(1, kSweep2Pts);
    ClicksThenTyped({Pt3D(1, 0, 0), Pt3D(5, 5, 0), Pt3D(5, 8, 0)}, {{3, "1"}});
    Step([] {
        const std::vector<ASurfClass*> made = Made(28);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(made[0]->m_constructDoubles[0], 1, 1e-12);
        EXPECT_NEAR(Area(made[0]), 2, 0.01);
        EXPECT_EQ(TopUndo(), SS_Text(1432));
        EXPECT_EQ(Commands(), 2);
    });
    Undo();
    Step([] {
        const std::vector<ASurfClass*> made = Made(28);
        ASSERT_EQ(made.size(), 1u);
        // The clicks land on pixels: within a hundredth.
        EXPECT_NEAR(made[0]->m_constructDoubles[0], 3, 0.01);
        EXPECT_NEAR(Area(made[0]), 6, 0.03);
        EXPECT_EQ(TopUndo(), SS_Text(1443));
    });
    Escape();
    CheckUndoRedoAndReopen("sweep2pts.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// A unit circle swept along a 5-long line across it: a cylinder of area 10 pi.
TEST_F(SurfCreateApp, ACircleSweptAlongAPickedPathIsACylinder) {
    Step([this] {
        Put(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(1, 0, 0)));
        Put(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 0, 0)));
        VIEW_SetCurview(1, 7, nullptr);
        Fit(Pt3D(-2, -2, -2), Pt3D(6, 2, 2));
        lines = Count();
    });
    Choose(1, kSweepPath);
    Clicks({Pt3D(0, 0, 1), Pt3D(2.5, 0, 0)});
    Step([] {
        const std::vector<ASurfClass*> made = Made(21);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_SWEEP_SURF), 2);
        EXPECT_NEAR(Area(made[0]) / (10 * kPi), 1, 0.01);
        EXPECT_EQ(TopUndo(), SS_Text(1444));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("sweeppath.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// The same sweep in the style that keeps the profile's angle to a clicked marker: the marker
// is a hidden point linked to the surface, made and taken back with it in one command.
TEST_F(SurfCreateApp, APathSweepsMarkerGoesWithItsSurfaceInOneCommand) {
    Step([this] {
        Put(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(1, 0, 0)));
        Put(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 0, 0)));
        VIEW_SetCurview(1, 7, nullptr);
        Fit(Pt3D(-2, -2, -2), Pt3D(6, 2, 2));
        lines = Count();
        surfaceOptions.gLastStyleSelect = 2;
    });
    Choose(1, kSweepPath);
    Clicks({Pt3D(0, 0, 1), Pt3D(2.5, 0, 0), Pt3D(0, 0, 3)});
    Step([] {
        const std::vector<ASurfClass*> made = Made(21);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_s1, 0) << "the marker's style";
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_ORIGIN_MARKER), 1);
        EntData* marker = nullptr;
        LINK_GetPLink(made[0]->m_links, LINK_ORIGIN_MARKER, 1, &marker);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->m_flags.type, ENT_POINT);
        EXPECT_NE(marker->m_flags.membership, 0) << "hidden";
        EXPECT_EQ(Commands(), 1);
        surfaceOptions.gLastStyleSelect = 1;
    });
    Escape();
    CheckUndoRedoAndReopen("sweeppath_marker.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

// Half a circle of radius 0.5 swept along two straight rails 1 apart: half a tube. The Option
// key held when the second rail is clicked keeps the profile's height (the S2 word).
class SurfRailsApp : public SurfCreateApp {
protected:
    void SweepAlongRails(unsigned short secondRailMods, short keepHeight) {
        Step([this] {
            Put(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
            Put(new LineClass(Pt3D(0, 1, 0), Pt3D(4, 1, 0)));
            Put(new CircleClass(Pt3D(0, 0.5, 0), Pt3D(-1, 0, 0), Pt3D(0, -1, 0), 0.5, 0, 180));
            VIEW_SetCurview(1, 7, nullptr);
            Fit(Pt3D(-1, -1, -1), Pt3D(5, 2, 2));
            lines = Count();
        });
        Choose(1, kTwoRails);
        ClickAt({{[] { return Pt3D(0, 0.5, 0.5); }},
                 {[] { return Pt3D(2, 0, 0); }},
                 {[] { return Pt3D(2, 1, 0); }, secondRailMods, secondRailMods}});
        Step([this, keepHeight] {
            const std::vector<ASurfClass*> made = Made(23);
            ASSERT_EQ(made.size(), 1u);
            ASurfClass* s = made[0];
            EXPECT_EQ(s->m_s1, 3);
            EXPECT_EQ(s->m_s2, keepHeight);
            EXPECT_EQ(LINK_CountLinks(s, LINK_DIR_PARENT, LINK_SWEEP_SURF), 3);
            EXPECT_NEAR(Area(s) / (kPi * 0.5 * 4), 1, 0.01);
            EXPECT_EQ(TopUndo(), SS_Text(1444));
            EXPECT_EQ(Commands(), 1);
            // The key comes up.
            short x = 5, y = 5;
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            script.PostMove(x, y, 0);
        });
        Escape();
        CheckUndoRedoAndReopen("tworails.vq3", &lines);
    }
};

TEST_F(SurfRailsApp, APlainSweepAlongTwoRailsScalesItsProfile) {
    SweepAlongRails(0, 0);
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfRailsApp, TheOptionKeyHeldAtTheSecondRailKeepsTheProfileHeight) {
    SweepAlongRails(kModOption, 1);
    EXPECT_EQ(Run(), 0);
}

// A helix of radius 2 over two turns: the tube around it is of the kind of unplanar paths, and
// typing a diameter of 3 makes its radius 1.5.
TEST_F(SurfCreateApp, ATubeAlongAHelixTakesTheTypedDiameter) {
    std::vector<Pt3D> helix;
    for (int i = 0; i <= 24; ++i) {
        const double a = i * kPi / 6;
        helix.push_back(Pt3D(2 * std::cos(a), 2 * std::sin(a), 0.5 * i));
    }
    Step([this, helix] {
        Put(new SplineClass(helix.data(), long(helix.size()), 0));
        VIEW_SetCurview(1, 7, nullptr);
        Fit(Pt3D(-3, -3, -1), Pt3D(3, 3, 13));
        lines = Count();
        surfaceOptions.gTubeRadius = 0.5;
    });
    Choose(1, kTube);
    ClicksThenTyped({helix[3]}, {{0, "3"}});
    double wide = 0;
    Step([&wide] {
        const std::vector<ASurfClass*> made = Made(32);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(surfaceOptions.gTubeRadius, 1.5);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 1.5);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_TUBE_SURF), 1);
        EXPECT_EQ(TopUndo(), SS_Text(1434));
        EXPECT_EQ(Commands(), 2);
        wide = Area(made[0]);
    });
    Undo();
    Step([&wide] {
        const std::vector<ASurfClass*> made = Made(32);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 0.5);
        EXPECT_EQ(TopUndo(), SS_Text(1446));
        // A tube's area grows with its radius.
        EXPECT_NEAR(wide / Area(made[0]), 3, 0.06);
    });
    Escape();
    CheckUndoRedoAndReopen("tube.vq3", &lines);
    EXPECT_EQ(Run(), 0);
}

} // namespace
