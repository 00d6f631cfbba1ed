/*
 * Checks work planes: their defined and current frames, conversion between plane and model
 * coordinates, orientation codes, lookup and naming in the entity list, and the grid, sight-line
 * and lock-line constraints on points. The code under test reads globals such as thelist, curview,
 * cp and prefs, so the fixture sets up the list, view and preferences before each test and clears
 * them afterwards. Tests that need another view or a current plane set curview or cp themselves
 * before the call.
 */
#include "model/entities/cplane.h"

#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/testing/workplane.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"
#include "model/views/testing/recording_output.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

void ExpectNear(Pt3D const& got, Pt3D const& want, double tol = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A drawing with preferences, an empty list and a 400 x 400 top view, one model unit a pixel.
class WorkPlane : public ::testing::Test {
protected:
    void SetUp() override {
        PREFS_Init();
        thelist = &list_;
        curview = curDrawView = &view_;
        gNewCPOnOff = 0;
        gCPDimOutside = false;
    }
    void TearDown() override {
        list_.FreeList(1);
        thelist = nullptr;
        curview = curDrawView = nullptr;
        // Tests point cp at planes on their own stack, which are gone by now.
        cp = nullptr;
        gNewCPOnOff = 0;
        gCPDimOutside = false;
        PREFS_CleanUp();
    }
    void Aerospace(bool on) { prefs->m_general->m_aerospaceViewDefs = on ? 1 : 0; }
    CPClass* AddPlane(unsigned char kind, const char* name) {
        auto* plane = new CPClass(kind);
        plane->SetName(name);
        list_.Insert(plane);
        return plane;
    }

    EntListClass list_;
    TestPixelView view_;
};

TEST_F(WorkPlane, ANewPlaneIsTheWorldFrameWithItsAxisGlyph) {
    CPClass plane(CP_KIND_NAMED);
    EXPECT_EQ(plane.m_flags.type, ENT_CPLANE);
    EXPECT_EQ(plane.Kind(), CP_KIND_NAMED);
    EXPECT_EQ(plane.m_flags.membership, 1);
    EXPECT_TRUE(plane.CurXAxis() == Pt3D(1, 0, 0));
    EXPECT_TRUE(plane.CurYAxis() == Pt3D(0, 1, 0));
    EXPECT_TRUE(plane.CurNormal() == Pt3D(0, 0, 1));
    EXPECT_TRUE(plane.CurLoc() == Pt3D(0, 0, 0));
    ASSERT_EQ(plane.NumDefPts, 13);
    EXPECT_TRUE(plane.m_pts[3] == Pt3D(8, 0, 0)) << "the x arrow's tip";
    EXPECT_TRUE(plane.m_pts[9] == Pt3D(0, 5, 0)) << "the y arrow's tip";
    EXPECT_EQ(plane.DisplayCP(), 0);

    plane.DisplayCP(1);
    // Switching one plane's display also sets the default for planes made afterwards, so even an
    // unrelated temporary starts with it on.
    EXPECT_EQ(CPClass().DisplayCP(), 1) << "planes made later take the flag";
}

TEST_F(WorkPlane, LocalAndModelCoordinatesAreInverse) {
    struct Case {
        const char* name;
        Pt3D origin, x, normal;
    } cases[] = {
        {"world", Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
        {"front offset", Pt3D(0, 5, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {"oblique", Pt3D(1, -2, 3), Pt3D(1, 1, 0), Pt3D(-1, 1, 1)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CPClass plane;
        // The operator ^ is the cross product, grouped from the left. Minus (n ^ x) ^ x is the
        // part of the normal at right angles to x, so the frame is square. For the world case (0,
        // 0, 1) ^ (1, 0, 0) = (0, 1, 0), crossed with x again (0, 0, -1), negated (0, 0, 1).
        CP_TestFrame(plane, c.origin, c.x.normal(), (c.normal ^ c.x ^ c.x).neg());
        for (Pt3D p : {Pt3D(0, 0, 0), Pt3D(1, 2, 3), Pt3D(-7.5, 0.25, -1)}) {
            Pt3D m, back, v, backVec;
            plane.LocalToMod(p, m);
            plane.ModToLocal(m, back);
            ExpectNear(back, p);
            plane.LocalToModVec(p, v);
            plane.ModToLocalVec(v, backVec);
            ExpectNear(backVec, p);
        }
        Pt3D atOrigin;
        plane.ModToLocal(c.origin, atOrigin);
        ExpectNear(atOrigin, Pt3D(0, 0, 0));
    }
}

TEST_F(WorkPlane, APlaneSeenEdgeOnFacesTheViewer) {
    struct Case {
        const char* name;
        // A plane is edge-on when the cosine between its normal and the line of sight is below
        // 1e-4. The tilted normal has z = 1e-4, and the square root keeps it at unit length.
        Pt3D normal, x;
        Pt3D wantX, wantY, wantN;
    } cases[] = {
        // The top view looks down -z: the front plane is edge-on and turns to face it.
        {"front", Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {"side", Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        // Tilted by exactly the threshold: no longer edge-on, the defined frame holds.
        {"tilted", Pt3D(0, -std::sqrt(1 - 1e-8), 1e-4), Pt3D(1, 0, 0), Pt3D(1, 0, 0),
         Pt3D(0, 1e-4, std::sqrt(1 - 1e-8)), Pt3D(0, -std::sqrt(1 - 1e-8), 1e-4)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CPClass plane(CP_KIND_DYNAMIC);
        plane.cp_defconpln(c.x, c.normal ^ c.x, c.normal, Pt3D(2, 3, 4));
        plane.set_viewcp();
        // An edge-on plane takes the view's axes, not its own: the side plane's x is (0, 1, 0),
        // yet the current x becomes (1, 0, 0). Only the current frame turns.
        ExpectNear(plane.CurXAxis(), c.wantX, 1e-9);
        ExpectNear(plane.CurYAxis(), c.wantY, 1e-9);
        ExpectNear(plane.CurNormal(), c.wantN, 1e-9);
        EXPECT_TRUE(plane.CurLoc() == Pt3D(2, 3, 4));
        EXPECT_TRUE(plane.Data().normal == c.normal) << "the defined frame is kept";
    }
    curview = nullptr;
    CPClass plane(CP_KIND_DYNAMIC);
    plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D());
    plane.set_viewcp();
    EXPECT_TRUE(plane.CurNormal() == Pt3D(0, -1, 0)) << "no view: seen face-on";
}

// The limit is inclusive for lines but not for points: at a height of 0.0001 the line is in and
// the point is out, while 0.000099 brings the point in. A plain EntData counts as out.
TEST_F(WorkPlane, ObjectsLieInThePlaneWithinOneTenThousandth) {
    CPClass plane;
    struct Case {
        const char* name;
        EntData* e;
        short in;
    } cases[] = {
        {"line on the plane", new LineClass(Pt3D(0, 0, 0), Pt3D(3, 1, 0)), 1},
        {"line 0.0001 above", new LineClass(Pt3D(0, 0, 1e-4), Pt3D(3, 1, 1e-4)), 1},
        {"line leaving the plane", new LineClass(Pt3D(0, 0, 0), Pt3D(3, 1, 1)), 0},
        {"point 0.0001 above", new PointClass(Pt3D(5, 5, 1e-4)), 0},
        {"point just inside", new PointClass(Pt3D(5, 5, 0.99e-4)), 1},
        {"plain entity", new EntData, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plane.EntInWorkPlane(c.e), c.in);
        delete c.e;
    }
}

TEST_F(WorkPlane, DimmingFadesOnlyCurvesAndPointsOutsideThePlane) {
    CPClass plane;
    PointClass above(Pt3D(1, 1, 1)), on(Pt3D(1, 1, 0));
    prefs->m_color->m_background = RGB8(255, 255, 255);
    RGB8 colour(0, 100, 255);
    plane.EntInWorkPlaneColor(&above, colour);
    EXPECT_EQ(colour, RGB8(0, 100, 255)) << "dimming off";
    gCPDimOutside = true;
    plane.EntInWorkPlaneColor(&on, colour);
    EXPECT_EQ(colour, RGB8(0, 100, 255)) << "in the plane";
    plane.EntInWorkPlaneColor(&above, colour);
    // Four fifths of the way to the white background: 0 + 0.8 * 255 = 204, 100 + 0.8 * 155 = 224,
    // and 255 stays.
    EXPECT_EQ(colour, RGB8(204, 224, 255));
}

TEST_F(WorkPlane, TheOrientationCodeNamesStandardPlanes) {
    ViewClass oblique;
    oblique.MakeView(Pt3D(5, -4, 3), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    // Turns a direction in the oblique view into a unit model direction. Subtracting the mapped
    // origin cancels the view's offset, and normalising removes its scale.
    auto toView = [&](double x, double y, double z) {
        Pt3D a, b;
        oblique.ViewToMod(0, 0, 0, &a.x, &a.y, &a.z);
        oblique.ViewToMod(x, y, z, &b.x, &b.y, &b.z);
        return (b - a).normal();
    };
    struct Case {
        const char* name;
        unsigned char kind;
        Pt3D x, normal;
        bool aerospace;
        // Codes: 1 world, 2 front, 3 side, 4 top, 5 the view's own plane, 12 none of these. The
        // kind outranks the axes, so a named plane gives 12 even on top, and the aerospace setting
        // swaps 2 and 3. The last case has the top normal, but its x axis at 45 degrees costs it
        // code 4.
        short code;
        ViewClass* view;
    } cases[] = {
        {"world whatever its axes", CP_KIND_WORLD, Pt3D(0, 1, 0), Pt3D(1, 0, 0), false, 1, &view_},
        {"named even on top", CP_KIND_NAMED, Pt3D(1, 0, 0), Pt3D(0, 0, 1), false, 12, &view_},
        {"top", CP_KIND_DYNAMIC, Pt3D(1, 0, 0), Pt3D(0, 0, 1), false, 4, &view_},
        {"side", CP_KIND_DYNAMIC, Pt3D(0, 1, 0), Pt3D(1, 0, 0), false, 3, &view_},
        {"front", CP_KIND_DYNAMIC, Pt3D(1, 0, 0), Pt3D(0, -1, 0), false, 2, &view_},
        {"aerospace side", CP_KIND_DYNAMIC, Pt3D(1, 0, 0), Pt3D(0, -1, 0), true, 3, &view_},
        {"aerospace front", CP_KIND_DYNAMIC, Pt3D(0, 1, 0), Pt3D(1, 0, 0), true, 2, &view_},
        {"the view's plane", CP_KIND_DYNAMIC, toView(1, 0, 0), toView(0, 0, 1), false, 5, &oblique},
        {"other", CP_KIND_DYNAMIC, Pt3D(1, 1, 0), Pt3D(0, 0, 1), false, 12, &oblique},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Aerospace(c.aerospace);
        curview = c.view;
        CPClass plane(c.kind);
        CP_TestFrame(plane, Pt3D(), c.x, c.normal);
        char label[32] = "unchanged";
        EXPECT_EQ(plane.GetStringSymbol(label, sizeof label), c.code);
        if (c.code == 1) {
            EXPECT_STREQ(label, "GLOBAL");
        }
        EXPECT_EQ(plane.GetStringSymbol(), c.code) << "without a label";
    }
}

TEST_F(WorkPlane, MakingAPlaneCurrentCopiesItsFrameIdAndKindButNotItsDisplay) {
    // The working copy that cp points to. It is in no list; CP_SetWorkPlane copies a plane from
    // the list into it.
    CPClass current(CP_KIND_WORLD);
    current.DisplayCP(1);
    cp = &current;
    CP_SetWorkPlane(nullptr, 0);
    EXPECT_TRUE(current.CurLoc() == Pt3D()) << "no world plane: nothing happens";

    CPClass* world = AddPlane(CP_KIND_WORLD, nullptr);
    CPClass* named = AddPlane(CP_KIND_NAMED, "Bench");
    CP_TestFrame(*named, Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    // Off here while the working copy is on, so the DisplayCP check below can tell whether the
    // flag was copied.
    named->DisplayCP(0);
    CP_SetWorkPlane(named, 0);
    EXPECT_TRUE(current.CurLoc() == Pt3D(1, 2, 3));
    EXPECT_TRUE(current.CurXAxis() == Pt3D(0, 1, 0));
    EXPECT_EQ(current.m_flags.entityId, named->m_flags.entityId);
    EXPECT_EQ(current.Kind(), CP_KIND_NAMED);
    EXPECT_EQ(current.DisplayCP(), 1);

    CP_SetWorkPlane("BENCH");
    EXPECT_EQ(current.m_flags.entityId, named->m_flags.entityId) << "by name, any case";
    // An unknown name falls back to the world plane, which has to be in the list; with the list
    // still empty, the first call changed nothing.
    CP_SetWorkPlane("none such");
    EXPECT_EQ(current.m_flags.entityId, world->m_flags.entityId) << "else the world plane";
    EXPECT_EQ(current.Kind(), CP_KIND_WORLD);
}

TEST_F(WorkPlane, PlanesAreFoundByIdNameAndKind) {
    CPClass* dynamic = AddPlane(CP_KIND_DYNAMIC, "Dyn");
    CPClass* named = AddPlane(CP_KIND_NAMED, "Bench");
    // A null name, kind 255 and id 0 each leave that criterion unused. With none in use nothing is
    // found or made, even though the last argument asks for a missing plane to be created.
    EXPECT_EQ(cp_FindAnyWorkPln(nullptr, 255, 0, 1), nullptr) << "nothing asked";
    EXPECT_EQ(cp_FindAnyWorkPln("bENCH", 255, 0, 0), named);
    EXPECT_EQ(cp_FindAnyWorkPln(nullptr, 255, named->m_flags.entityId, 0), named);
    EXPECT_EQ(cp_FindAnyWorkPln(nullptr, CP_KIND_DYNAMIC, 0, 0), dynamic);
    EXPECT_EQ(cp_FindAnyWorkPln("Bench", CP_KIND_DYNAMIC, 0, 0), nullptr) << "name and kind";

    CPClass* made = cp_FindAnyWorkPln("Other", 255, 0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), CP_KIND_NAMED);
    EXPECT_STREQ(made->StoredName(), "Other");
    EXPECT_EQ(list_.GetLast() ? list_.GetLast()->Data() : nullptr, made);
}

TEST_F(WorkPlane, DefaultNamesTakeTheFirstFreeNumber) {
    for (int i = 1; i <= 3; ++i)
        AddPlane(CP_KIND_NAMED, ("0" + std::to_string(i)).c_str());
    ASSERT_NE(CP_MakeWorkPlaneName(), nullptr);
    EXPECT_STREQ(CP_MakeWorkPlaneName(), "04");
    for (int i = 4; i <= 99; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d", i);
        AddPlane(CP_KIND_DYNAMIC, name);
    }
    EXPECT_EQ(CP_MakeWorkPlaneName(), nullptr) << "all 99 taken";
}

// ---- The grid and the point constraint

TEST_F(WorkPlane, OnGridRoundsToTheNearestSnapPoint) {
    CPClass plane;
    // Halves round away from zero: 0.125 / 0.25 = 0.5 becomes 1 step and -0.125 becomes -1.
    // Likewise -0.13 / 0.25 = -0.52 gives -1 step. The plane lies at z = 0, so the 5 is dropped.
    prefs->m_grid->SnapDX = prefs->m_grid->SnapDY = 0.25;
    struct Case {
        Pt3D in, want;
    } cases[] = {
        {Pt3D(0.37, -0.13, 5), Pt3D(0.25, -0.25, 0)},
        {Pt3D(0.125, 0, 0), Pt3D(0.25, 0, 0)},
        {Pt3D(-0.125, 0, 0), Pt3D(-0.25, 0, 0)},
        // 40,000 steps out: beyond a 16-bit count, and exact.
        {Pt3D(10000.1, -10000.05, 0), Pt3D(10000, -10000, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.in.x);
        Pt3D p = c.in;
        plane.OnGrid(&p.x, &p.y, &p.z);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.z, c.want.z);
    }
    Pt3D p(3.3, 1.6, 0);
    // A spacing of 0 cannot be divided by, so x falls to the origin, while y goes from 1.6 / 0.5 =
    // 3.2 to 3 steps, or 1.5.
    _OnGrid(&plane, 0, 0.5, &p.x, &p.y, &p.z);
    EXPECT_EQ(p.x, 0) << "no spacing: the origin's line";
    EXPECT_EQ(p.y, 1.5);
}

TEST_F(WorkPlane, ModToConFollowsTheLineOfSight) {
    CPClass plane;
    CP_TestFrame(plane, Pt3D(0, 0, 2), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    Pt3D c;
    plane.ModToCon(Pt3D(3, 4, -7), &c);
    EXPECT_TRUE(c == Pt3D(3, 4, 2));

    CP_TestFrame(plane, Pt3D(0, 5, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0));
    // The sight line runs parallel to this plane and has no single meeting point, so y stays 4 and
    // is not pulled to the plane's 5.
    plane.ModToCon(Pt3D(3, 4, 0.0000005), &c); // seen edge-on: unchanged but for tiny values
    EXPECT_EQ(c.x, 3);
    EXPECT_EQ(c.y, 4);
    EXPECT_EQ(c.z, 0);
}

TEST_F(WorkPlane, APerspectiveModToConLandsUnderTheCursor) {
    // A camera 100 units from the origin, looking down at the plane at 37 degrees, with the
    // focal length at the eye: the sight lines fan out from the eye.
    ViewClass view;
    view.SetWinLimits(0, 0, 400, 400);
    // The eye distance is sqrt(80 * 80 + 60 * 60) = 100, equal to the focal length set below, and
    // asin(60 / 100) is about 37 degrees.
    view.MakeView(Pt3D(0, -80, 60), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    view.SetViewLimits(-50, -50, -1000, 50, 50, 1000, 0);
    view.Perspective(1);
    view.FocalLength(100);
    ASSERT_TRUE(view.Perspective());
    curview = &view;
    CPClass plane;
    cp = &plane;
    for (short wx : {60, 200, 330}) {
        for (short wy : {80, 210, 350}) {
            SCOPED_TRACE(std::to_string(wx) + "," + std::to_string(wy));
            Pt3D m, c;
            view.WinToMod(wx, wy, &m.x, &m.y, &m.z);
            // WinToMod gives one point on the pixel's sight line. ModToCon must slide it along
            // that line, not straight down z, or ModToWin would not lead back to within two
            // pixels.
            plane.ModToCon(m, &c);
            EXPECT_NEAR(c.z, 0, 1e-9) << "on the plane";
            double cx = 0, cy = 0;
            view.ModToWin(c.x, c.y, c.z, &cx, &cy);
            EXPECT_LE(std::fabs(cx - wx), 2.0);
            EXPECT_LE(std::fabs(cy - wy), 2.0);
        }
    }
}

TEST_F(WorkPlane, LockPtProjectsOntoTheLockLines) {
    CPClass plane;
    const Pt3D base(1, 1, 0);
    struct Case {
        const char* name;
        // Mode 0 keeps the closest line: from base (1, 1) the point (-2, 4.2) is off by (-3, 3.2),
        // which projects onto the 135-degree line as (-3.1, 3.1), giving (-2.1, 4.1). In mode 3
        // the offset (2, 0) projects to (1, 1), giving (2, 2).
        short mode;
        Pt3D p, want;
    } cases[] = {
        {"x line", 1, Pt3D(4, 3, 2), Pt3D(4, 1, 0)},
        {"y line", 2, Pt3D(4, 3, 2), Pt3D(1, 3, 0)},
        {"45 degrees", 3, Pt3D(3, 1, 0), Pt3D(2, 2, 0)},
        {"normal", 4, Pt3D(4, 3, 2), Pt3D(1, 1, 2)},
        {"unknown mode", 7, Pt3D(4, 3, 2), Pt3D(4, 3, 2)},
        {"nearest: x", 0, Pt3D(5, 1.5, 0), Pt3D(5, 1, 0)},
        {"nearest: 135", 0, Pt3D(-2, 4.2, 0), Pt3D(-2.1, 4.1, 0)},
        {"on the base", 0, base, base},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D p = c.p;
        plane.LockPt(c.mode, base, &p);
        ExpectNear(p, c.want, 1e-9);
    }
}

TEST_F(WorkPlane, TheGridIsDrawnOnlyWhenItsCellsAreLargeEnough) {
    CPClass plane;
    CP_TestFrame(plane, Pt3D(200, 200, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    kvoGridPrefsGroup& grid = *prefs->m_grid;
    grid.SizeX = 3;
    grid.SizeY = 2;
    struct Case {
        const char* name;
        double major, minor;
        // SizeX and SizeY count cells on each side of the origin, so 3 and 2 make 6 by 4 cells and
        // 7 + 5 major lines. Cells of 6 pixels are too small to draw at all, and snap steps of 5
        // pixels too small for minor lines.
        size_t segments;
    } cases[] = {
        {"6-pixel cells", 6, 3, 0},
        {"10-pixel cells, 5-pixel snap", 10, 5, 7 + 5},
        // Minor lines: one between each pair of major lines (6 columns, 4 rows of cells).
        {"20-pixel cells, 10-pixel snap", 20, 10, 7 + 5 + 6 + 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        grid.GridDX = grid.GridDY = c.major;
        grid.SnapDX = grid.SnapDY = c.minor;
        RecordingOutput out;
        plane.showgrid(0);
        EXPECT_EQ(out.segments.size(), c.segments);
    }
    // The corners are those of the last case drawn: 200 - 3 * 20 = 140 and 200 - 2 * 20 = 160.
    EXPECT_TRUE(grid.corners[0] == Pt3D(140, 160, 0));
    EXPECT_TRUE(grid.corners[1] == Pt3D(260, 240, 0));

    RecordingOutput out;
    plane.cp_display(1);
    EXPECT_TRUE(out.segments.empty()) << "grid and glyph both off";
    plane.DisplayCP(1);
    plane.cp_display(1);
    // Thirteen points joined one after another make 12 segments.
    EXPECT_GE(out.segments.size(), 12u) << "the 13-point glyph";
}

} // namespace
