// The own-data surface: angle folding, the frame of a plane station (angles, normal, turning
// over), its sizes and handles, copies, undo of its value block and its file record.

#include "foundation/filestream/fileio.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/preferences/displayprefs.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/tests/station_fixture.h"
#include "model/undo/undo.h"

#include <cmath>
#include <vector>

namespace {

// The fixture builds plane stations and supplies the yardstick for their handles. Handle distances
// follow the scale of the current view, so the tests state expected lengths as multiples of D()
// and not as fixed model lengths.
class SurfTest : public CurveEntityTest {
protected:
    // A station at p with the normal n, of size mode 0, as the station tools make it.
    SurfClass* Station(Pt3D p, Pt3D n) {
        SurfClass* s = Own(TEST_PlaneStation(p, n));
        // In size mode 0 this leaves only the station point. The handles appear once a test calls
        // Scale with another mode.
        s->SetCtrlPts(1.0);
        return s;
    }
    // The model length of planeWidth pixels in the current view.
    static double D() {
        // Two window points planeWidth rows apart are mapped into the view, and the distance
        // between them is taken in the view plane, with z left out.
        double x0, y0, z0, x1, y1, z1;
        curview->WinToView(short(0), short(0), &x0, &y0, &z0);
        curview->WinToView(short(0), planeWidth, &x1, &y1, &z1);
        return Pt3D(x1 - x0, y1 - y0, 0).length();
    }
    static double Dist(Pt3D a, Pt3D b) { return (a - b).length(); }
};

TEST_F(SurfTest, AnglesFoldIntoOneTurn) {
    struct Case {
        double in, out;
    };
    // Whole turns are taken off or added: 725.5 - 2 * 360 = 5.5 and -720.25 + 3 * 360 = 359.75.
    // The ends differ by sign: 360 folds to 0, but -360 comes out as 360, so a folded angle can be
    // either.
    const Case cases[] = {{360, 0},          {725.5, 5.5},   {-90, 270}, {-360, 360},
                          {-720.25, 359.75}, {359.9, 359.9}, {0, 0},     {45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(normalAngle(c.in), c.out, 1e-9);
    }
}

TEST_F(SurfTest, SizeModesGiveTheSquareAndItsHandles) {
    SurfClass* s = Station(Pt3D(1, 2, 3), Pt3D(0, 0, 1));
    ASSERT_EQ(s->NumDefPts, 1);
    const double d = D();
    ASSERT_GT(d, 0);
    // Size mode 3 gives nine points: the station point at 0, the corners at 1 to 4 and the side
    // handles at 5 to 8.
    ASSERT_EQ(s->Scale(3), 1);
    ASSERT_EQ(s->NumDefPts, 9);
    const Pt3D p(1, 2, 3);
    EXPECT_NEAR(Dist(s->GetPts(0), p), 0, 1e-12);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // A corner lies 15 d along each axis, so 15 d * sqrt(2) from the station point.
        EXPECT_NEAR(Dist(s->GetPts(i), p), 15 * d * std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(s->GetPts(i).z, 3, 1e-12);
    }
    for (int i = 5; i <= 8; ++i)
        EXPECT_NEAR(Dist(s->GetPts(i), p), 15 * d, 1e-9) << "side handle " << i;
    // The side handles lie on the axes: 5 and 7 on the first, 6 and 8 on the second.
    EXPECT_NEAR(Dist(s->GetPts(5) + s->GetPts(7), p + p), 0, 1e-9);
    // Handles opposite each other about p add up to 2p, here (2, 4, 6), whichever way the axis
    // points.
    EXPECT_NEAR(Dist(s->GetPts(6) + s->GetPts(8), p + p), 0, 1e-9);
    // This is the length of handle 5's offset along the first axis. The z term can be left out
    // because the normal is z, so the axis has none; fabs allows for either direction.
    EXPECT_NEAR(std::fabs((s->GetPts(5) - p).x * s->axis1.x + (s->GetPts(5) - p).y * s->axis1.y),
                15 * d, 1e-9);

    // A refused size mode returns 0 and must leave both the mode and the points as they were.
    EXPECT_EQ(s->Scale(6), 0);
    EXPECT_EQ(s->sizeMode, 3);
    EXPECT_EQ(s->NumDefPts, 9);
    // Going back to mode 0 drops the eight handles and keeps the station point in place.
    ASSERT_EQ(s->Scale(0), 1);
    EXPECT_EQ(s->NumDefPts, 1);
    EXPECT_NEAR(Dist(s->GetPts(0), p), 0, 1e-12);

    // Fit to a drawing with nothing in it but the station: the factor 30.
    ASSERT_EQ(s->Scale(1), 1);
    ASSERT_EQ(s->NumDefPts, 9);
    EXPECT_NEAR(Dist(s->GetPts(5), p), 30 * d, 1e-9);
}

TEST_F(SurfTest, TheFrameTurnsByAnglesAndBack) {
    SurfClass* s = Station(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    s->Scale(2);
    s->RotateToAngle(90, 0);
    EXPECT_NEAR(std::fabs(s->normal.z), 0, 1e-9) << "a quarter turn about the first axis";
    EXPECT_EQ(s->angle1, 90);
    // The angles count from the base frame and not from the present one. After 90, a call with 0
    // therefore returns to the base normal; if turns added up, the normal would stay at the
    // quarter turn.
    s->RotateToAngle(0, 0);
    EXPECT_NEAR(Dist(s->normal, s->baseNormal), 0, 1e-12);
    EXPECT_NEAR(Dist(s->axis1, s->baseAxis1), 0, 1e-12);
    EXPECT_EQ(s->NumDefPts, 9);
    EXPECT_NEAR(s->GetPts(1).z, 0, 1e-12) << "the handles are rebuilt in the base frame";

    // Turning over twice comes back to the former normal; the second angle modulo 360.
    s->RotateToAngle(30, 20);
    // The normal and both angles are copied first, since ChangeDirection alters the station
    // itself.
    const Pt3D n = s->normal;
    const double a1 = s->angle1, a2 = s->angle2;
    s->ChangeDirection();
    EXPECT_NEAR(Dist(s->normal, Pt3D(-n.x, -n.y, -n.z)), 0, 1e-9);
    s->ChangeDirection();
    EXPECT_NEAR(Dist(s->normal, n), 0, 1e-9);
    EXPECT_NEAR(s->angle1, a1, 1e-9);
    // Two turnings may leave a whole turn in the second angle: 380 would stand for the same frame
    // as 20, and fmod brings it back to 20.
    EXPECT_NEAR(std::fmod(s->angle2, 360.0), a2, 1e-9);

    // The angles of a normal turn the base frame's normal onto it.
    struct Case {
        Pt3D n;
    };
    const Case cases[] = {
        {Pt3D(0, 0, 1)}, {Pt3D(1, 0, 0)}, {Pt3D(0, 1, 0)}, {Pt3D(1, 1, 1)}, {Pt3D(-1, 2, -0.5)}};
    for (const Case& c : cases) {
        Pt3D want = c.n;
        want.normalize();
        SCOPED_TRACE(testing::Message() << want.x << " " << want.y << " " << want.z);
        // The normal is passed at its given length, and the result must still be of unit length:
        // (-1, 2, -0.5) becomes about (-0.436, 0.873, -0.218). The station isn't reset between
        // cases, so each starts from the frame the last one left, and the result must not depend
        // on it.
        s->RotateToNormal(c.n);
        EXPECT_NEAR(Dist(s->normal, want), 0, 1e-9);
        EXPECT_GE(s->angle1, 0);
        EXPECT_LE(s->angle1, 360);
    }
}

TEST_F(SurfTest, HandlesAreAPlaneStationsOnly) {
    auto* triad = Own(new SurfClass());
    triad->m_flags.SetSubType(SurfClass::kSketchTriad);
    const Pt3D pts[3] = {Pt3D(1, 1, 1), Pt3D(2, 1, 1), Pt3D(1, 2, 1)};
    triad->AssignPts(pts, 3);
    triad->normal = Pt3D(0, 0, 1);
    // On a plane station this size mode would bring nine points. The triad must keep its three,
    // because they are its own geometry and not handles.
    triad->sizeMode = 3;
    triad->SetCtrlPts(1.0);
    ASSERT_EQ(triad->NumDefPts, 3);
    EXPECT_NEAR(Dist(triad->GetPts(2), pts[2]), 0, 1e-12);

    // A copy of a triad moves all its points and frames and is a new, unselected entity.
    triad->baseNormal = Pt3D(0, 0, 1);
    triad->axis1 = triad->baseAxis1 = Pt3D(1, 0, 0);
    triad->axis2 = triad->baseAxis2 = Pt3D(0, 1, 0);
    // Selected on purpose, so that the check on the copy shows the flag being cleared and not just
    // never set.
    triad->m_flags.selected = 1;
    Matrix4 turn;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90, &turn);
    auto* copy = static_cast<SurfClass*>(Own(triad->Copy(turn)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->m_flags.entityId, triad->m_flags.entityId);
    EXPECT_EQ(copy->m_flags.selected, 0);
    ASSERT_EQ(copy->NumDefPts, 3);
    for (int i = 0; i < 3; ++i) {
        // The expected point comes from the same matrix as the copy, so the check holds whichever
        // way MAT_RotateArbAxis counts a positive angle.
        const Pt3D p = pts[i] * turn;
        EXPECT_NEAR(Dist(copy->GetPts(i), p), 0, 1e-9) << i;
    }
    const Pt3D a1 = Pt3D(1, 0, 0) * turn, n = Pt3D(0, 0, 1);
    // For unit vectors a dot product of 1 or -1 means they are parallel, so a copy whose axis
    // points the other way passes too.
    EXPECT_NEAR(std::fabs(copy->axis1.x * a1.x + copy->axis1.y * a1.y), 1, 1e-9);
    EXPECT_NEAR(std::fabs(copy->baseAxis1.x * a1.x + copy->baseAxis1.y * a1.y), 1, 1e-9);
    // The turn is about z, so the base normal must come through unchanged while the axes move.
    EXPECT_NEAR(Dist(copy->baseNormal, n), 0, 1e-9);

    auto* spline = Own(new SurfClass());
    spline->m_flags.SetSubType(24);
    EXPECT_EQ(spline->Copy(turn), nullptr) << "older spline kinds are not copied";
    EXPECT_EQ(SURF_IsBSplSurf(spline), 1);
    EXPECT_EQ(SURF_IsBSplSurf(triad), 0);
    Pt3D at;
    EXPECT_EQ(spline->EvaluatePt(0.5, 0.5, &at), 0) << "the modeler holds no body for it";
    EXPECT_EQ(spline->Modify(2, turn, nullptr), 0);
}

TEST_F(SurfTest, SectionColoursFollowTheirMode) {
    SurfClass* s = Station(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    // These are the values a new station starts with; -1 stands for no clip plane and no active
    // handle.
    EXPECT_EQ(s->sectionColorMode, 2);
    EXPECT_EQ(s->clipIndex, -1);
    EXPECT_EQ(s->activeHandle, -1);
    EXPECT_EQ(s->m_transparent, 1);
    s->Color(RGB8(10, 20, 30));
    struct Case {
        int mode;
        RGB8 given, after;
    };
    // The cases run in order on one station, and what is expected builds on the case before. Mode
    // 3 stores the given colour; modes 1 and 0 ignore it, so (1, 2, 3) stays; mode 2 takes the
    // entity's own colour, (10, 20, 30); and mode 7 stores the given one again.
    const Case cases[] = {{3, RGB8(1, 2, 3), RGB8(1, 2, 3)},
                          {1, RGB8(9, 9, 9), RGB8(1, 2, 3)},
                          {0, RGB8(9, 9, 9), RGB8(1, 2, 3)},
                          {2, RGB8(9, 9, 9), RGB8(10, 20, 30)},
                          {7, RGB8(4, 5, 6), RGB8(4, 5, 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        s->setSectionColor(c.mode, c.given);
        EXPECT_EQ(s->sectionColorMode, c.mode);
        EXPECT_TRUE(s->sectionColor == c.after);
    }
}

TEST_F(SurfTest, UndoRestoresTheValueBlockAndThePoints) {
    UndoList list;
    UndoList* before = undo;
    // Recording goes into a list of this test's own, so PerformUndo takes back only what is
    // changed below.
    undo = &list;
    SurfClass* s = Station(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    s->Scale(3);
    const std::vector<Pt3D> pts(s->AccessPts(0), s->AccessPts(0) + s->NumDefPts);
    ASSERT_EQ(undo->InitList("plane", 1), 1);
    // The values must be recorded before they change; recorded after RotateToAngle, the undo would
    // bring back the turned frame.
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    s->RotateToAngle(40, 10);
    s->clipOn = 1;
    undo->CloseList();
    undo->PerformUndo(0);
    EXPECT_EQ(s->angle1, 0);
    EXPECT_EQ(s->clipOn, 0);
    EXPECT_NEAR(Dist(s->normal, Pt3D(0, 0, 1)), 0, 1e-12);
    ASSERT_EQ(s->NumDefPts, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(Dist(s->GetPts(i), pts[size_t(i)]), 0, 1e-12) << i;
    // A null on either side is refused with 0 instead of being copied from or to.
    EXPECT_EQ(SurfClass::RestoreSurfData(nullptr, reinterpret_cast<long*>(s), 8), 0);
    EXPECT_EQ(SurfClass::RestoreSurfData(s, nullptr, 8), 0);
    list.ClearUndo();
    list.ClearRedo();
    undo = before;
}

TEST_F(SurfTest, RecordsKeepTheirVersionsFields) {
    struct Case {
        const char* name;
        short level;
        bool full;
    };
    // Level 10 carries all the fields checked below. Level 8 has no size mode, angles or section
    // settings, so a station read from it must show the defaults for these, not the values set
    // here.
    const Case cases[] = {{"newest", 10, true}, {"level 8", 8, false}};
    for (const Case& c : cases)
        for (char mode : {char(1), char(2)}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(int(mode));
            SurfClass* s = Station(Pt3D(1, 2, 3), Pt3D(0, 1, 0));
            s->Scale(4);
            s->RotateToAngle(10, 20);
            s->clipOn = 1;
            s->clipIndex = 4;
            s->setSectionColor(3, RGB8(7, 8, 9));
            s->sectionSelectedOnly = 1;
            s->startAngle = 15;
            s->endAngle = 75;
            ScratchStream st;
            ASSERT_EQ(s->WriteOther(st.Handle(), mode, c.level), ENT_READ_KEEP);
            const long end = st.Tell();
            // A marker follows the record. If the reader took a field too many or too few, the
            // position would differ from end and the next short would not be 4242.
            FILEIO_write_short(st.Handle(), mode, 4242);
            st.Rewind();
            SurfClass back;
            back.m_flags.SetSubType(SurfClass::kPlane);
            // The points are given before ReadOther, which reads the station's values and not its
            // points.
            back.AssignPts(s->AccessPts(0), s->NumDefPts);
            ASSERT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(st.Tell(), end);
            EXPECT_EQ(FILEIO_read_short(st.Handle(), mode), 4242);
            EXPECT_NEAR(Dist(back.normal, s->normal), 0, 1e-6);
            EXPECT_EQ(back.clipOn, 1);
            EXPECT_EQ(back.startAngle, 15);
            EXPECT_EQ(back.endAngle, 75);
            EXPECT_EQ(back.clipIndex, -1) << "the repaint gives the clip plane, not the file";
            EXPECT_EQ(back.m_transparent, 1);
            if (c.full) {
                EXPECT_EQ(back.sizeMode, 4);
                EXPECT_NEAR(back.angle1, s->angle1, 1e-9);
                // The base normal is the one from before RotateToAngle, so it is still (0, 1, 0)
                // although the normal has turned.
                EXPECT_NEAR(Dist(back.baseNormal, Pt3D(0, 1, 0)), 0, 1e-9);
                EXPECT_EQ(back.sectionColorMode, 3);
                EXPECT_TRUE(back.sectionColor == RGB8(7, 8, 9));
                EXPECT_EQ(back.sectionSelectedOnly, 1);
            } else {
                EXPECT_EQ(back.sizeMode, 0);
                EXPECT_EQ(back.angle1, 0);
                EXPECT_EQ(back.sectionColorMode, 2);
                EXPECT_EQ(back.sectionSelectedOnly, 0);
            }
        }
}

// Records that only a damaged or foreign file gives: the reader keeps what it can and the
// entity stays drawable.
TEST_F(SurfTest, DamagedStationsGetTheirPointsRebuilt) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        SurfClass* s = Station(Pt3D(0, 0, 5), Pt3D(0, 0, 1));
        s->Scale(3);
        ScratchStream st;
        ASSERT_EQ(s->WriteOther(st.Handle(), mode, 10), ENT_READ_KEEP);
        st.Rewind();
        // The header gave a sized station only two of its nine points.
        SurfClass back;
        back.m_flags.SetSubType(SurfClass::kPlane);
        // The record says size mode 3, which needs nine points, so the reader has to rebuild the
        // handles from the station point and the frame.
        const Pt3D two[2] = {Pt3D(0, 0, 5), Pt3D(1, 1, 5)};
        back.AssignPts(two, 2);
        ASSERT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_KEEP);
        ASSERT_EQ(back.NumDefPts, 9);
        EXPECT_NEAR(Dist(back.GetPts(0), Pt3D(0, 0, 5)), 0, 1e-12);
        for (int i = 1; i < 9; ++i)
            EXPECT_NEAR(back.GetPts(i).z, 5, 1e-9) << i;

        // A triad of one point gets its axes back from its normal.
        auto* triad = Own(new SurfClass());
        triad->m_flags.SetSubType(SurfClass::kSketchTriad);
        // Only the normal is set; the axes and the two points on them are left for the reader to
        // make.
        triad->normal = Pt3D(0, 0, 1);
        ScratchStream t;
        ASSERT_EQ(triad->WriteOther(t.Handle(), mode, 10), ENT_READ_KEEP);
        t.Rewind();
        SurfClass tb;
        tb.m_flags.SetSubType(SurfClass::kSketchTriad);
        const Pt3D o(2, 2, 2);
        tb.AssignPts(&o, 1);
        ASSERT_EQ(tb.ReadOther(t.Handle(), mode), ENT_READ_KEEP);
        ASSERT_EQ(tb.NumDefPts, 3);
        // The rebuilt axis points lie one unit from the origin point.
        EXPECT_NEAR(Dist(tb.GetPts(1), o), 1, 1e-9);
        EXPECT_NEAR(Dist(tb.GetPts(2), o), 1, 1e-9);
    }
    SurfClass none;
    EXPECT_EQ(none.ReadOther(0, 4), ENT_READ_DROP) << "stream mode 4 reads nothing";
}

TEST_F(SurfTest, SelectionHandlesGiveWayToSelectionByColour) {
    struct Case {
        const char* name;
        short byColour;
        unsigned char selected;
        short mode;
        int ends;
    } cases[] = {
        {"selected", 0, 1, 1, 1},
        {"highlighted", 0, 0, 10, 1},
        {"plain", 0, 0, 1, 0},
        {"selected, shown by colour", 1, 1, 1, 0},
        {"highlighted, shown by colour", 1, 0, 10, 0},
    };
    SurfClass* station = Station(Pt3D(1, 2, 3), Pt3D(0, 0, 1));
    // The counter has to live through all the draws. Its count is static and set to 0 before each
    // draw, so every case is counted alone.
    DrawEndsCounter ends;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PREFS_DisplayPrefs().m_selectByColor = c.byColour;
        station->m_flags.SetSelected(c.selected);
        DrawEndsCounter::count = 0;
        station->Draw(c.mode);
        EXPECT_EQ(DrawEndsCounter::count, c.ends);
    }
    // The preference is shared by the whole program, so it is put back for the tests that follow.
    PREFS_DisplayPrefs().m_selectByColor = 0;
}

} // namespace
