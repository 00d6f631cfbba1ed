// The corner geometry: chamfers, corner trims, fillets of two and three curves, and the quick
// bar's checks of typed sizes.
#include "foundation/toolstore/families.h"
#include "model/curves/tests/curves_fixture.h"

#include "foundation/base/kvolist.h"
#include "foundation/system/sys_beep.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/dcmclass.h"
#include "model/drafting/auxview.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/undo/undo.h"
#include "tools/corners/corner.h"
#include "tools/surfaces/surfuio_utils.h"

#include <cmath>

namespace {

// The geometry tests put lines into the entity list, run a corner routine on them and check what
// is left, by searching the live entities or by following links. The fixture points the global
// undo at its own list, so whatever is recorded during a test can be rolled back with
// UNDO_UndoCmd. It also resets the trim settings in STORE_Families, which are shared state that a
// test could otherwise inherit. Tests that draw lines in a loop empty the entity list at the top
// of each pass, so that counts and line searches see the current case alone.
class CornerTest : public CurveEntityTest {
protected:
    void SetUp() override {
        CurveEntityTest::SetUp();
        undo = &undoList_;
        // The same value is passed as the last argument of the direct chamfer and fillet calls
        // below wherever both curves are expected to be trimmed.
        STORE_Families().corners.gTrimOpt = 3;
        STORE_Families().corners.noTrim = 0;
    }
    // The undo list is emptied and the global pointer dropped before the base fixture goes down,
    // so undo never outlives the member it points to.
    void TearDown() override {
        undoList_.Clear();
        undo = nullptr;
        CurveEntityTest::TearDown();
    }
    // The line goes into the entity list at once; tests keep the pointer to pass it on or inspect
    // it and do not delete it.
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        return l;
    }
    // The cast is unchecked and entities are filtered by the deleted flag alone, so this counts
    // anything live. Use it in tests whose list holds nothing but curves.
    std::vector<CurveClass*> LiveCurves() const {
        std::vector<CurveClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.deleted == 0)
                out.push_back(static_cast<CurveClass*>(el->Data()));
        return out;
    }
    // Whether a live line runs from a to b (either way).
    bool HasLine(Pt3D a, Pt3D b) const {
        for (CurveClass* c : LiveCurves()) {
            if (c->m_flags.type != ENT_LINE) continue;
            // Comparing the first two definition points is enough for the two-point lines these
            // tests draw; a line with more points would be judged by its first segment.
            const Pt3D p = c->m_pts[0], q = c->m_pts[1];
            if (((p - a).length() < 1e-6 && (q - b).length() < 1e-6) ||
                ((p - b).length() < 1e-6 && (q - a).length() < 1e-6))
                return true;
        }
        return false;
    }
    UndoList undoList_;
};

TEST_F(CornerTest, AChamferLiesItsLengthFromTheCornerOrMeetsTheSecondCurveAtTheAngle) {
    struct Case {
        const char* name;
        double length, angle;
        double along2; // the second point's distance from the corner
    };
    // An angle of 0 asks for equal distances on both curves. Otherwise the angle is the one at the
    // second curve: with length 1 and angle 30, the second point lies tan 60 = 1.732 from the
    // corner, and 1 / 1.732 is tan 30 again.
    const Case cases[] = {
        {"angle 0", 1, 0, 1},
        {"angle 30", 1, 30, std::tan(60 * M_PI / 180)},
        {"angle 45", 0.5, 45, 0.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        LineClass* a = Line(Pt3D(4, 0, 0), Pt3D(0, 0, 0));
        LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
        // The chamfer line is returned without being inserted, so the test owns it and the live
        // count below stays at 2. The final 1 asks for no trimming.
        std::unique_ptr<LineClass> line(ChamferCurves(a, b, c.length, c.angle, Pt3D(1, 1, 0), 1));
        ASSERT_NE(line, nullptr);
        // Point 0 lies on the first curve passed and point 1 on the second, so swapping a and b
        // would swap the ends.
        EXPECT_PT_NEAR(line->m_pts[0], c.length, 0, 0, 1e-6);
        EXPECT_PT_NEAR(line->m_pts[1], 0, c.along2, 0, 1e-6);
        EXPECT_EQ(LiveCurves().size(), 2u) << "without trimming the curves stay";
    }
}

TEST_F(CornerTest, ATrimmedChamferKeepsThePartsAwayFromTheCornerAndUndoRestoresTheCurves) {
    LineClass* a = Line(Pt3D(4, 0, 0), Pt3D(0, 0, 0));
    LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    // Everything recorded up to CloseList forms one step, which is why a single UNDO_UndoCmd below
    // must bring back both lines and remove the chamfer.
    undo->InitList("Chamfer", 1);
    // The points are recorded while they still describe the uncut lines; recorded after the
    // chamfer, undo would restore the trimmed ones.
    a->Undo(UNDO_PTS, UNDO_FLG_NONE);
    b->Undo(UNDO_PTS, UNDO_FLG_NONE);
    LineClass* line = ChamferCurves(a, b, 1, 0, Pt3D(1, 1, 0), 3);
    ASSERT_NE(line, nullptr);
    thelist->Insert(line);
    // This record makes undo take the new line out again; without it the last count would be 3
    // instead of 2.
    line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
    EXPECT_TRUE(HasLine(Pt3D(4, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_TRUE(HasLine(Pt3D(0, 1, 0), Pt3D(0, 4, 0)));
    EXPECT_FALSE(HasLine(Pt3D(1, 0, 0), Pt3D(0, 0, 0))) << "the piece at the corner goes";
    EXPECT_EQ(LiveCurves().size(), 3u);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(HasLine(Pt3D(4, 0, 0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(HasLine(Pt3D(0, 0, 0), Pt3D(0, 4, 0)));
    EXPECT_EQ(LiveCurves().size(), 2u);
}

TEST_F(CornerTest, CornerTrimKeepsThePickedArmsAndExtendsLinesThatStopShort) {
    struct Case {
        const char* name;
        Pt3D a0, a1, b0, b1, pickA, pickB;
        Pt3D keptA0, keptA1, keptB0, keptB1;
    };
    // Each row gives the ends of a, the ends of b, a pick on each, then the expected ends of both.
    // In the first row the pick at x = 1 on a line from -2 to 2 keeps the part from the crossing
    // at 0 to 2. In the last row the lines start at 2 and must grow back to the origin, where they
    // would meet.
    const Case cases[] = {
        {"crossing, picked on the positive arms",
         {-2, 0, 0},
         {2, 0, 0},
         {0, -2, 0},
         {0, 2, 0},
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 0},
         {2, 0, 0},
         {0, 0, 0},
         {0, 2, 0}},
        {"crossing, picked on the negative arms",
         {-2, 0, 0},
         {2, 0, 0},
         {0, -2, 0},
         {0, 2, 0},
         {-1, 0, 0},
         {0, -1, 0},
         {-2, 0, 0},
         {0, 0, 0},
         {0, -2, 0},
         {0, 0, 0}},
        {"stopping short",
         {2, 0, 0},
         {4, 0, 0},
         {0, 2, 0},
         {0, 4, 0},
         {3, 0, 0},
         {0, 3, 0},
         {0, 0, 0},
         {4, 0, 0},
         {0, 0, 0},
         {0, 4, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        undoList_.Clear();
        LineClass* a = Line(c.a0, c.a1);
        LineClass* b = Line(c.b0, c.b1);
        Pt3D picks[2] = {c.pickA, c.pickB};
        // A radius of 0 is the corner trim.
        EXPECT_EQ(Fillet2Curves(a, b, 0, (c.pickA + c.pickB) / 2, picks, 3), nullptr);
        // Null is the expected return for radius 0, since no arc is made, so only the remaining
        // lines show whether the trim worked.
        EXPECT_TRUE(HasLine(c.keptA0, c.keptA1));
        EXPECT_TRUE(HasLine(c.keptB0, c.keptB1));
        EXPECT_EQ(LiveCurves().size(), 2u);
    }
}

TEST_F(CornerTest, AFilletArcJoinsTheTrimmedLinesAndParallelsGetTheAlert) {
    LineClass* a = Line(Pt3D(4, 0, 0), Pt3D(0, 0, 0));
    LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    Pt3D picks[2] = {Pt3D(2, 0, 0), Pt3D(0, 2, 0)};
    // For perpendicular lines the tangent points lie one radius from the corner, so radius 1 gives
    // (1, 0, 0) and (0, 1, 0).
    CurveClass* arc = Fillet2Curves(a, b, 1, Pt3D(1, 1, 0), picks, 3);
    ASSERT_NE(arc, nullptr);
    Pt3D s, e;
    arc->CalcOnePoint(0, 0, &s, nullptr);
    arc->CalcOnePoint(0, 1, &e, nullptr);
    // The test does not depend on which way the arc runs: whichever end lies at (1, 0, 0) is
    // compared with that point and the other end with (0, 1, 0).
    const bool forward = (s - Pt3D(1, 0, 0)).length() < 1e-6;
    EXPECT_PT_NEAR(forward ? s : e, 1, 0, 0, 1e-6);
    EXPECT_PT_NEAR(forward ? e : s, 0, 1, 0, 1e-6);
    EXPECT_TRUE(HasLine(Pt3D(4, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_TRUE(HasLine(Pt3D(0, 1, 0), Pt3D(0, 4, 0)));
    // The arc was never inserted in the entity list, so the test has to free it.
    delete arc;

    // A circle touching two parallels 2 apart must have radius 1, so the radius 5 asked for below
    // has no solution.
    LineClass* p = Line(Pt3D(0, 10, 0), Pt3D(4, 10, 0));
    LineClass* q = Line(Pt3D(0, 12, 0), Pt3D(4, 12, 0));
    Pt3D parallelPicks[2] = {Pt3D(1, 10, 0), Pt3D(1, 12, 0)};
    // Earlier alerts are dropped so that the count of 1 belongs to the failing call alone.
    boxes.clear();
    const size_t before = LiveCurves().size();
    EXPECT_EQ(Fillet2Curves(p, q, 5, Pt3D(1, 11, 0), parallelPicks, 3), nullptr);
    EXPECT_EQ(boxes.size(), 1u) << "the fillet failure alert";
    EXPECT_EQ(LiveCurves().size(), before);
}

// A line projected onto a surface keeps its projection on the piece a fillet leaves of it, and
// the fillet's arc is projected onto the same surface beside it.
TEST_F(CornerTest, AProjectedLineKeepsItsProjectionAndTheFilletArcGetsOneOfItsOwn) {
    SURFU_InstallFittedRoutines(); // the projection's regeneration, as the shell installs it
    const Pt3D c[4] = {Pt3D(-1, -1, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0), Pt3D(-1, 1, 0)};
    auto* flat = new ASurfClass();
    flat->m_flags.SetSubType(14);
    // The modulo closes the boundary: the edges run 0-1, 1-2, 2-3 and 3-0. They are linked before
    // Regen, which has to find the surface's boundary.
    for (int i = 0; i < 4; ++i)
        LINK_AddPCLink(Line(c[i], c[(i + 1) % 4]), flat, LINK_COONS_SURF, 0, LINK_CLASS_NORMAL);
    ASSERT_TRUE(flat->Regen());
    thelist->Insert(flat);
    LineClass* a = Line(Pt3D(0.8, -0.8, 2), Pt3D(-0.8, -0.8, 2));
    LineClass* b = Line(Pt3D(-0.8, -0.8, 2), Pt3D(-0.8, 0.8, 2));
    kvoList projected;
    // Only a is projected, so the projection expected for the arc can stem from just one of the
    // two filleted lines.
    projected.Add(a);
    ASurfClass* own = SURF_ProjectCurves(&projected, flat, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1);
    ASSERT_NE(own, nullptr);
    ASSERT_GE(LINK_CountLinks(own, LINK_DIR_CHILD, LINK_ISECT_CRVSURFPROJ), 1) << "projected";
    ASSERT_TRUE(undo->InitList("fillet", 1));
    Pt3D picks[2] = {Pt3D(0.4, -0.8, 2), Pt3D(-0.8, 0.4, 2)};
    CurveClass* arc = Fillet2Curves(a, b, 0.3, Pt3D(-0.2, -0.2, 2), picks, 3);
    ASSERT_NE(arc, nullptr);
    undo->CloseList();
    // The projection's first parent link names the curve it follows. It must now be a live entity
    // other than a, because a link left on the replaced line would follow a curve that is gone.
    EntData* onto = nullptr;
    ASSERT_TRUE(LINK_GetPLink(own->m_links, LINK_ISECT_CRVSURFPROJ, 1, &onto) && onto);
    EXPECT_NE(onto, a) << "the projection follows the kept piece";
    EXPECT_EQ(onto->m_flags.deleted, 0);
    // The check goes from the arc to the entity holding its projection, and from there by the
    // second parent link back to the same flat surface.
    EntData* sister = nullptr;
    ASSERT_TRUE(LINK_GetCLink(arc->m_links, LINK_ISECT_CRVSURFPROJ, 1, &sister) && sister);
    EXPECT_EQ(sister->m_flags.subtype, own->m_flags.subtype);
    EntData* surface = nullptr;
    EXPECT_TRUE(LINK_GetPLink(sister->m_links, LINK_ISECT_CRVSURFPROJ, 2, &surface));
    EXPECT_EQ(surface, flat);
    EXPECT_GE(LINK_CountLinks(sister, LINK_DIR_CHILD, LINK_ISECT_CRVSURFPROJ), 1)
        << "the arc projected onto the surface";
    delete arc;
}

TEST_F(CornerTest, FilletOfTwoParallelsAndACrossingLineIsTheHalfCircle) {
    // The circle touching all three lines on the left of x = 4 has centre (3, 1) and radius 1, and
    // touches them at (3, 0), (4, 1) and (3, 2). Its mirror image at (5, 1) would fit too; the
    // picks at x = 3 lie on the left.
    LineClass* low = Line(Pt3D(0, 0, 0), Pt3D(6, 0, 0));
    LineClass* cross = Line(Pt3D(4, -1, 0), Pt3D(4, 3, 0));
    LineClass* high = Line(Pt3D(0, 2, 0), Pt3D(6, 2, 0));
    CurveClass* curves[3] = {low, cross, high};
    Pt3D picks[3] = {Pt3D(3, 0, 0), Pt3D(4, 1, 0), Pt3D(3, 2, 0)};
    CircleClass* arc = FILLET_3Curves(curves, picks);
    ASSERT_NE(arc, nullptr);
    // The two ends fit both halves of the circle; the midpoint at x = 4 rather than x = 2 shows
    // that the right half was made.
    Pt3D mid;
    arc->CalcOnePoint(0, 0.5, &mid, nullptr);
    EXPECT_PT_NEAR(mid, 4, 1, 0, 1e-4);
    Pt3D s, e;
    arc->CalcOnePoint(0, 0, &s, nullptr);
    arc->CalcOnePoint(0, 1, &e, nullptr);
    EXPECT_PT_NEAR(s, 3, 0, 0, 1e-4);
    EXPECT_PT_NEAR(e, 3, 2, 0, 1e-4);
    EXPECT_NE(cross->m_flags.deleted, 0) << "the middle curve is replaced by the arc";
    EXPECT_TRUE(HasLine(Pt3D(0, 0, 0), Pt3D(3, 0, 0)));
    EXPECT_TRUE(HasLine(Pt3D(0, 2, 0), Pt3D(3, 2, 0)));
    // The test opens no undo list and inserts no arc: FILLET_3Curves does both, as a single step.
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(LiveCurves().size(), 3u);
    EXPECT_EQ(cross->m_flags.deleted, 0);
}

TEST_F(CornerTest, TheQuickBarRefusesSizesThatMakeNoCorner) {
    struct Case {
        const char* name;
        QBAR_Callback handler;
        const char* text;
        bool beeps;
        double* stored;
        double want;
    };
    STORE_Families().corners.gRadius = 0.5;
    STORE_Families().corners.gChamferLength = 0.25;
    // The order of the rows matters, because the stored sizes carry over: the fourth row stores a
    // length of -1, and that is the value the refused fifth row must leave in place.
    const Case cases[] = {
        {"negative radius", QBFillet, "-1", true, &STORE_Families().corners.gRadius, 0.5},
        {"radius 0 trims", QBFillet, "0", false, &STORE_Families().corners.gRadius, 0},
        {"chamfer 0", QBChamfer, "0", true, &STORE_Families().corners.gChamferLength, 0.25},
        {"negative chamfer", QBChamfer, "-1", false, &STORE_Families().corners.gChamferLength, -1},
        {"angle chamfer of length 0", QBChamferAngle, "0", true,
         &STORE_Families().corners.gChamferLength, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        char fields[10][255] = {};
        std::snprintf(fields[0], 255, "%s", c.text);
        // The second field holds a plain 30 in each row, so the outcome turns on the first field.
        std::snprintf(fields[1], 255, "30");
        // The beep counter keeps running between cases, so only its change across the call is
        // compared.
        const long before = SYS_BeepCount();
        c.handler(fields, nullptr, 0, 1);
        EXPECT_EQ(SYS_BeepCount() > before, c.beeps);
        EXPECT_DOUBLE_EQ(*c.stored, c.want);
    }
}

// A fillet or chamfer made while a drawing view is edited is that view's, one made on the sheet
// stays the sheet's; a chamfer's curves lose their sketch constraints (its trimmed curves'
// links going to their kept pieces), and undo gives them back.
TEST_F(CornerTest, AFilletJoinsTheEditedViewAndAChamferTakesTheConstraintsOfItsCurves) {
    struct Case {
        const char* name;
        short kind; // 0 fillet, 1 chamfer
        bool edited;
    } const cases[] = {{"a fillet in the edited view", 0, true},
                       {"a fillet on the sheet", 0, false},
                       {"a chamfer in the edited view", 1, true},
                       {"a chamfer on the sheet", 1, false}};
    STORE_Families().corners.gRadius = 0.5;
    STORE_Families().corners.gChamferLength = 0.5;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        undoList_.Clear();
        list_->FreeList(1);
        Pt3D corners[2] = {Pt3D(-10, 10, 0), Pt3D(10, -10, 0)};
        auto* view = new AuxViewClass(&view_, corners, 1.0);
        thelist->Insert(view);
        LineClass* a = Line(Pt3D(4, 0, 0), Pt3D(0, 0, 0));
        LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
        // One constraint hangs on a alone and the other ties a to b, so both a single-curve and a
        // shared constraint are covered.
        auto* flat = new DCMClass(DCM_HORIZONTAL);
        auto* tie = new DCMClass(DCM_COINCIDENT);
        thelist->Insert(flat);
        thelist->Insert(tie);
        LINK_AddPCLink(a, flat, LINK_CONSTRAINTS, 0, 1);
        LINK_AddPCLink(a, tie, LINK_CONSTRAINTS, 0, 1);
        LINK_AddPCLink(b, tie, LINK_CONSTRAINTS, 0, 1);
        globals->m_activeAuxView = c.edited ? view : nullptr;
        Pt3D picks[2] = {Pt3D(2, 0, 0), Pt3D(0, 2, 0)};
        CurveClass* made = CORNER_Run(c.kind, a, b, Pt3D(1, 1, 0), picks, 616);
        // The global is cleared before the first ASSERT, which leaves the test on failure and
        // would otherwise leave a view active for later tests.
        globals->m_activeAuxView = nullptr;
        ASSERT_NE(made, nullptr);
        // An owner id of 0 stands for the sheet. The dependency link counted next must agree with
        // the id, 1 in a view and 0 on the sheet.
        EXPECT_EQ(made->m_flags.ownerViewId, c.edited ? view->m_flags.entityId : 0);
        EXPECT_EQ(LINK_CountLinks(made, LINK_DIR_PARENT, LINK_AUXVIEW_VIEWDEPEND),
                  c.edited ? 1 : 0);
        // A fillet leaves both constraints alone; only the chamfer flags them deleted.
        const bool removed = c.kind == 1;
        EXPECT_EQ(flat->m_flags.deleted != 0, removed);
        EXPECT_EQ(tie->m_flags.deleted != 0, removed);
        UNDO_UndoCmd(0);
        EXPECT_EQ(flat->m_flags.deleted, 0) << "undo gives the constraints back";
        EXPECT_EQ(tie->m_flags.deleted, 0);
        // The undone curve is flagged rather than freed, so it can still be read here.
        EXPECT_NE(made->m_flags.deleted, 0) << "and takes the new curve away";
    }
}

} // namespace
