// The cursor snap search and the alignment guides in a headless view (one model unit a pixel,
// model (x, y) at pixel (x, 400 - y)).

#include "foundation/geometry/mat.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "interaction/ui/snap/testing/smartcursor_scope.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlistextents.h"
#include "platform/system/sys_eventsource.h"
#include "snap_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

class SnapSearchTest : public SnapDrawingTest {
protected:
    void SetUp() override {
        SnapDrawingTest::SetUp();
        cp = &plane_;
        view_.eyePt = Pt3D(200, 200, 1000);
        SCData::ClearOldLocations();
        SNAPINDEX_Invalidate();
        // Only the kinds a test asks for.
        sc().SetFilterOption(SNAP_GRID, 0, 0);
    }
    void TearDown() override {
        SYS_SetEventSource(nullptr);
        cp = nullptr;
        SnapDrawingTest::TearDown();
    }
    SCData& sc() { return *SmartCursor; }
    // A point entity (its defining point snaps as kind 13) at the model point.
    EntData* PointAt(Pt3D p) { return Add(ENT_POINT, {p}); }
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        return l;
    }
    // Searches at the pixel whose point in the model is (x, y) (row 400 - y); a model point of
    // a whole y shows on row 399 - y.
    void Search(double x, double y, short buttons = 0) {
        short px = static_cast<short>(x), py = static_cast<short>(400 - y);
        SCData::ClearOldLocations();
        sc().CheckCursorSnaps(&px, &py, buttons, '~');
    }
    SmartCursorScope scope_;
    CPClass plane_;
};

TEST_F(SnapSearchTest, WithinTwoOfTheBestTheOneNearerTheEyeWins) {
    struct Case {
        const char* name;
        Pt3D a, b;
        double winnerZ;
    } cases[] = {
        {"4 and 5 px: b nearer the eye", Pt3D(202, 199, 0), Pt3D(202, 200, 5), 5},
        {"4 and 5 px: a nearer the eye", Pt3D(202, 199, 5), Pt3D(202, 200, 0), 5},
        {"1 and 4 px: the nearer wins", Pt3D(201, 199, 0), Pt3D(202, 199, 5), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        PointAt(c.a);
        PointAt(c.b);
        Search(200, 200);
        EXPECT_EQ(sc().GetCurSnapType(), SNAP_DEFPOINT);
        EXPECT_EQ(sc().GetCurSnap().z, c.winnerZ);
    }
}

TEST_F(SnapSearchTest, ThePickRadiusIsASquareWithItsEdgeOutside) {
    struct Case {
        Pt3D p;
        bool inside;
    } cases[] = {{Pt3D(211, 199, 0), true}, {Pt3D(212, 199, 0), false}, {Pt3D(188, 199, 0), false},
                 {Pt3D(211, 210, 0), true}, {Pt3D(200, 211, 0), false}, {Pt3D(200, 188, 0), true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.p.x * 1000 + c.p.y);
        EXPECT_EQ(sc().PointInRegion(200, 200, c.p), c.inside ? 1 : 0);
    }
    // An end point 11 pixels away along a line under the cursor is still taken.
    Line(Pt3D(150, 200, 0), Pt3D(211, 200, 0));
    Search(200, 200);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ENDPOINT);
    EXPECT_EQ(sc().GetCurSnap().x, 211);
}

TEST_F(SnapSearchTest, TheGridWinsATieAndStillWorksWhenNoCachedKindIsOn) {
    struct Restore {
        kvoGridPrefsGroup& grid;
        double dx, dy;
        ~Restore() {
            grid.SnapDX = dx;
            grid.SnapDY = dy;
        }
    } restore{*prefs->m_grid, prefs->m_grid->SnapDX, prefs->m_grid->SnapDY};
    prefs->m_grid->SnapDX = prefs->m_grid->SnapDY = 10;
    sc().SetFilterOption(SNAP_GRID, 1, 0);
    PointAt(Pt3D(206, 200, 0));
    Search(203, 200);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_GRID);
    EXPECT_EQ(sc().GetCurSnap().x, 200);
    Search(205.5, 200); // nearer the point than the grid
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_DEFPOINT);
    sc().SetMaskOnOnly(-100, 0);
    Search(205.5, 200);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_GRID);
    EXPECT_EQ(sc().GetCurSnap().x, 210);
}

TEST_F(SnapSearchTest, SnappingOffAtEitherLevelGivesThePlainPoint) {
    PointAt(Pt3D(201, 200, 0));
    for (short level : {0, 1}) {
        SCOPED_TRACE(level);
        sc().EnableSnaps(level, 0);
        Search(200, 200);
        EXPECT_EQ(sc().GetCurSnapType(), SNAP_NONE);
        EXPECT_EQ(sc().GetCurSnap().x, 200);
        EXPECT_EQ(sc().GetSnapEntity(), nullptr);
        sc().EnableSnaps(level, 1);
    }
}

TEST_F(SnapSearchTest, AnUnchangedPositionIsNotSearchedAgainUnlessAButtonIsDown) {
    EntData* p = PointAt(Pt3D(201, 200, 0));
    Search(200, 200);
    ASSERT_EQ(sc().GetCurSnapType(), SNAP_DEFPOINT);
    p->AssignPts(nullptr, 0);
    sc().UpdateEntity(p);
    short x = 200, y = 200;
    sc().CheckCursorSnaps(&x, &y, 0, '~');
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_DEFPOINT);
    sc().CheckCursorSnaps(&x, &y, 1, '~');
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_NONE);
}

// A tool that starts over resets the cursor, erasing its mark, while the pointer rests; the
// next wait at that position does not search again, but the mark comes back from what the last
// search found (a bare reset, which erases nothing, draws nothing again).
TEST_F(SnapSearchTest, AMarkErasedByAResetComesBackWhereThePointerRests) {
    for (short mode : {1, 0, 2}) {
        SCOPED_TRACE("InitCursor(" + std::to_string(mode) + ")");
        EntData* p = PointAt(Pt3D(201, 200, 0));
        Search(200, 200);
        ASSERT_EQ(sc().GetCurSnapType(), SNAP_DEFPOINT);
        const short markX = sc().cur.winX;
        ASSERT_NE(markX, -1);
        sc().InitCursor(mode);
        ASSERT_EQ(sc().cur.winX, -1) << "no mark after the reset";
        // The point goes: a new search would find nothing, the mark keeps the last search's.
        p->AssignPts(nullptr, 0);
        sc().UpdateEntity(p);
        short x = 200, y = 200;
        sc().CheckCursorSnaps(&x, &y, 0, '~');
        EXPECT_EQ(sc().GetCurSnapType(), SNAP_DEFPOINT) << "no new search";
        EXPECT_EQ(sc().cur.winX, mode == 2 ? -1 : markX);
        // Once only: a later reset at rest has nothing to give back.
        sc().InitCursor(2);
        sc().CheckCursorSnaps(&x, &y, 0, '~');
        EXPECT_EQ(sc().cur.winX, -1);
        list_->FreeList(1);
        sc().InitCursor(2);
    }
}

TEST_F(SnapSearchTest, WorkPlaneOnlyIgnoresPointsOffThePlane) {
    struct Case {
        double z;
        bool snaps;
    } cases[] = {{0.0002, false}, {0.00005, true}};
    sc().WorkPlaneOnly(1);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.z);
        list_->FreeList(1);
        PointAt(Pt3D(201, 200, c.z));
        Search(200, 200);
        EXPECT_EQ(sc().GetCurSnapType(), c.snaps ? SNAP_DEFPOINT : SNAP_NONE);
    }
}

TEST_F(SnapSearchTest, EndPointsOfLinesAndTheEntitiesTheyRecord) {
    LineClass* a = Line(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    Line(Pt3D(300, 300, 0), Pt3D(390, 390, 0));
    Search(203, 201);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ENDPOINT);
    EXPECT_EQ(sc().GetCurSnap().x, 200);
    EXPECT_EQ(sc().GetSnapEntity(), a);
    EXPECT_EQ(sc().GetSnapCurve(), a);
    // Beside the middle of the line, away from its cached points: a point on it (no guide from
    // the end point just snapped).
    sc().InitCursor(2);
    Search(130, 203);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ONENTITY);
    EXPECT_NEAR(sc().GetCurSnap().y, 200, 1e-9);
    EXPECT_NEAR(sc().GetCurSnap().x, 130, 1e-9);
}

TEST_F(SnapSearchTest, TwoCrossingLinesGiveTheirIntersection) {
    // Their midpoints lie away from the crossing at (200, 200).
    Line(Pt3D(100, 100, 0), Pt3D(260, 260, 0));
    Line(Pt3D(100, 300, 0), Pt3D(260, 140, 0));
    Search(204, 202);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_INTERSECTION);
    EXPECT_NEAR(sc().GetCurSnap().x, 200, 1e-6);
    EXPECT_NEAR(sc().GetCurSnap().y, 200, 1e-6);
}

TEST_F(SnapSearchTest, CurvesCrossingMoreOftenThanTheBufferHoldsStayWithinIt) {
    std::vector<Pt3D> zigzag;
    for (int i = 0; i <= 120; ++i)
        zigzag.emplace_back(10 + 3 * i, 200 + (i % 2 ? 4 : -4), 0);
    auto* a = new LineClass(zigzag.data(), static_cast<long>(zigzag.size()));
    thelist->Insert(a);
    Line(Pt3D(5, 200, 0), Pt3D(395, 200, 0));
    // Only points on curves and their crossings: the zigzag's corners do not snap. The crossing
    // is among the first the intersection stores (it keeps them in segment order).
    sc().SetMaskOnOnly(-3, 0);
    sc().SetFilterOption(-4, 1, 0);
    Search(71.5, 201);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_INTERSECTION);
    EXPECT_NEAR(sc().GetCurSnap().x, 71.5, 12); // the first crossing inside the radius
    EXPECT_NEAR(sc().GetCurSnap().y, 200, 1e-6);
    // A guide along the straight line meets the zigzag as often: the crossing nearest wins.
    sc().InitCursor(2);
    sc().SetMaskOnOnly(-3, 0);
    sc().SetFilterOption(-4, 1, 0);
    sc().SetFilterOption(-18, 1, 0);
    list_->GetLastData()->m_flags.deleted = 1;
    sc().AddWakeUpPoint(Pt3D(5, 200, 0));
    Search(72.5, 201);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ALIGNMENT);
    EXPECT_EQ(sc().align.segIntersect, 1);
    EXPECT_NEAR(sc().GetCurSnap().x, 71.5, 12); // the first crossing inside the radius
    EXPECT_NEAR(sc().GetCurSnap().y, 200, 1e-6);
}

TEST_F(SnapSearchTest, TheIndexFindsWhatThePlainWalkFinds) {
    std::mt19937 rng(30);
    std::uniform_real_distribution<double> at(0, 400), step(-15, 15);
    for (int i = 0; i < 400; ++i) {
        const Pt3D a(at(rng), at(rng), 0);
        Line(a, Pt3D(a.x + step(rng), a.y + step(rng), 0));
    }
    for (int i = 0; i < 300; ++i) {
        const double x = at(rng), y = at(rng);
        SNAPINDEX_Use(false);
        Search(x, y);
        const snapData_tag plain = sc().cur;
        EntData *entity = sc().GetSnapEntity(), *curve = sc().GetSnapCurve();
        SNAPINDEX_Use(true);
        Search(x, y);
        SCOPED_TRACE(i);
        EXPECT_EQ(sc().cur.kind, plain.kind);
        EXPECT_EQ(sc().cur.point, plain.point);
        EXPECT_EQ(sc().GetSnapEntity(), entity);
        EXPECT_EQ(sc().GetSnapCurve(), curve);
        // Edits in between: moved, added and deleted lines are found where they now are.
        if (i % 50 == 25) {
            EntData* first = thelist->GetFirstData();
            first->SetPts(0, Pt3D(x + 1, y, 0));
            first->Regen();
        }
        if (i == 100) Line(Pt3D(x, y + 2, 0), Pt3D(x + 5, y + 2, 0));
        if (i == 200) thelist->GetLastData()->m_flags.deleted = 1;
        // Zooms and pans in between, the window extents brought up to date as a repaint does:
        // the index kept over them finds what the walk finds at the new pixels.
        if (i % 40 == 15) {
            const double k = (i / 40) % 2 ? 1.7 : 0.6;
            const Pt3D c((view_.viewMin.x + view_.viewMax.x) / 2 + 23,
                         (view_.viewMin.y + view_.viewMax.y) / 2 - 11, 0);
            const double hw = (view_.viewMax.x - view_.viewMin.x) / 2 * k,
                         hh = (view_.viewMax.y - view_.viewMin.y) / 2 * k;
            view_.UpdateExtents(Pt3D(c.x - hw, c.y - hh, -1000), Pt3D(c.x + hw, c.y + hh, 1000));
            ENTLIST_UpdateWindowExtents(1);
        }
    }
}

// The candidates themselves, at points and over rectangles, among lines of every size (long
// ones no cell holds, lines moved after the cells were laid, a point entity): in list order,
// each once, and every entity the pick could take among them.
TEST_F(SnapSearchTest, TheIndexsCandidatesHoldEveryPickInListOrderOnce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 400), step(-40, 40);
    for (int i = 0; i < 600; ++i) {
        const Pt3D a(at(rng), at(rng), 0);
        if (i % 97 == 3)
            Line(Pt3D(-3000, -3000, 0), Pt3D(3000, 3000, 0)); // over more cells than any holds
        else if (i % 61 == 5)
            PointAt(a);
        else
            Line(a, Pt3D(a.x + step(rng), a.y + step(rng), 0));
    }
    ENTLIST_UpdateWindowExtents(1);
    std::vector<EntData*> out;
    SNAPINDEX_Candidates(10, 10, 6, out); // lays the cells
    // Lines moved after the cells were laid are visited everywhere.
    int moved = 0;
    std::vector<Pt3D> movedTo;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (++moved % 83 == 0 && el->Data()->m_flags.type == ENT_LINE) {
            movedTo.emplace_back(at(rng), at(rng), 0);
            el->Data()->SetPts(1, movedTo.back());
            el->Data()->Regen();
        }
    ENTLIST_UpdateWindowExtents(1);
    std::map<EntData*, long> order;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        order.emplace(el->Data(), long(order.size()));
    const auto inOrderOnce = [&](std::vector<EntData*> const& got) {
        for (size_t k = 1; k < got.size(); ++k)
            if (order.at(got[k - 1]) >= order.at(got[k])) return false;
        return true;
    };
    struct Case {
        const char* name;
        short left, top, right, bottom; // a point when left == right and top == bottom
        short tolerance;
    };
    std::vector<Case> cases = {
        {"a point inside one cell", 100, 100, 100, 100, 6},
        {"a point on a cell's corner", 128, 96, 128, 96, 10},
        {"a point at the window's edge", 0, 399, 0, 399, 6},
        {"a small rectangle over four cells", 60, 60, 90, 90, 0},
        {"a long thin rectangle", 0, 200, 399, 204, 0},
        {"a rectangle wholly left of the lines", -200, 100, -150, 150, 0},
    };
    // Where the moved lines now end, at a point and in a rectangle about it.
    for (Pt3D const& p : movedTo) {
        const short x = short(p.x), y = short(400 - p.y);
        cases.push_back({"a point where a moved line ends", x, y, x, y, 6});
        cases.push_back({"a rectangle where a moved line ends", short(x - 3), short(y - 3),
                         short(x + 3), short(y + 3), 0});
    }
    const long builds = SNAPINDEX_Builds();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const bool point = c.left == c.right && c.top == c.bottom;
        if (point)
            SNAPINDEX_Candidates(c.left, c.top, c.tolerance, out);
        else
            SNAPINDEX_CandidatesInRect(c.left, c.top, c.right, c.bottom, out);
        EXPECT_TRUE(inOrderOnce(out));
        const std::set<EntData*> got(out.begin(), out.end());
        int picks = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            short const* w = e->m_extents->winRect;
            const bool hit =
                point ? e->CursorSelect(c.left, c.top, c.tolerance) != 0
                      : w[0] <= c.right && c.left <= w[2] && w[1] <= c.bottom && c.top <= w[3];
            if (!hit) continue;
            ++picks;
            EXPECT_TRUE(got.count(e)) << "entity " << order.at(e) << " left out";
        }
        if (c.left >= 0) {
            EXPECT_GT(picks, 0) << "the case picks nothing";
        }
        EXPECT_LT(out.size(), order.size()) << "the cells narrowed nothing";
    }
    EXPECT_EQ(SNAPINDEX_Builds(), builds) << "the queries are served by the cells laid";
}

TEST_F(SnapSearchTest, ZoomsAndPansKeepTheIndexAndATurnLaysItAnew) {
    for (int i = 0; i < 50; ++i)
        Line(Pt3D(i * 8, 10, 0), Pt3D(i * 8 + 5, 300, 0));
    ENTLIST_UpdateWindowExtents(1);
    Search(101, 150);
    const long laid = SNAPINDEX_Builds();
    struct Case {
        const char* name;
        Pt3D min, max;
        bool laidAgain;
    } cases[] = {
        {"zoom in", Pt3D(100, 100, -1000), Pt3D(300, 300, 1000), false},
        {"pan", Pt3D(150, 60, -1000), Pt3D(350, 260, 1000), false},
        {"zoom out", Pt3D(-100, -100, -1000), Pt3D(500, 500, 1000), false},
        {"far away", Pt3D(5000, 5000, -1000), Pt3D(5400, 5400, 1000), true},
    };
    long before = laid;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        view_.UpdateExtents(c.min, c.max);
        ENTLIST_UpdateWindowExtents(1);
        Search(101, 150);
        EXPECT_EQ(SNAPINDEX_Builds() > before, c.laidAgain);
        before = SNAPINDEX_Builds();
    }
    // A turned view puts every entity somewhere else in view coordinates.
    Matrix4 turn;
    MAT_RotateArbAxis(Pt3D(200, 200, 0), Pt3D(0, 0, 1), 30, &turn);
    view_.viewMatrix = turn;
    ENTLIST_UpdateWindowExtents(1);
    Search(101, 150);
    EXPECT_GT(SNAPINDEX_Builds(), before);
}

// ---- Alignment guides

// An edited line is found where it went without the cells laid again; one added to the list
// after the cells were laid is found too, the cells then laid anew.
TEST_F(SnapSearchTest, ALineMovedAfterTheIndexIsLaidIsFoundWhereItWent) {
    for (int i = 0; i < 50; ++i)
        Line(Pt3D(i * 8, 10, 0), Pt3D(i * 8 + 5, 150, 0));
    LineClass* moved = Line(Pt3D(20, 250, 0), Pt3D(120, 250, 0));
    ENTLIST_UpdateWindowExtents(1);
    Search(101, 150);
    const long laid = SNAPINDEX_Builds();
    moved->SetPts(1, Pt3D(300, 330, 0));
    moved->Regen();
    ENTLIST_UpdateWindowExtents(1);
    Search(302, 331);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ENDPOINT);
    EXPECT_EQ(sc().GetSnapEntity(), moved);
    EXPECT_EQ(SNAPINDEX_Builds(), laid) << "one touched line lays no cells";
    LineClass* added = Line(Pt3D(200, 380, 0), Pt3D(260, 380, 0));
    added->SetPts(1, Pt3D(270, 380, 0));
    added->Regen();
    ENTLIST_UpdateWindowExtents(1);
    Search(271, 381);
    EXPECT_EQ(sc().GetSnapEntity(), added);
    EXPECT_GT(SNAPINDEX_Builds(), laid);
}

TEST_F(SnapSearchTest, WakeUpPointsKeepTheTenLatest) {
    for (int i = 0; i < 11; ++i)
        sc().AddWakeUpPoint(Pt3D(i, 0, 0));
    ASSERT_EQ(sc().wakeCount, 10);
    EXPECT_EQ(sc().wakePts[0].x, 1);
    EXPECT_EQ(sc().wakePts[9].x, 10);
    sc().AddWakeUpPoint(Pt3D(5, 0, 0));
    EXPECT_EQ(sc().wakeCount, 10);
    EXPECT_EQ(sc().wakePts[0].x, 1);
    sc().wakeUpsOn = 0;
    sc().AddWakeUpPoint(Pt3D(50, 0, 0));
    EXPECT_EQ(sc().wakePts[9].x, 10);
}

TEST_F(SnapSearchTest, GuidesFromTwoPointsCrossNearTheCursor) {
    sc().AddWakeUpPoint(Pt3D(100, 200, 0));
    sc().AddWakeUpPoint(Pt3D(200, 100, 0));
    Search(203, 202);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ALIGNMENT);
    EXPECT_EQ(sc().align.segCount, 2);
    EXPECT_EQ(sc().align.segIntersect, 1);
    EXPECT_NEAR(sc().GetCurSnap().x, 200, 1e-9);
    EXPECT_NEAR(sc().GetCurSnap().y, 200, 1e-9);
    // Far from the crossing only one guide stays.
    Search(320, 202);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ALIGNMENT);
    EXPECT_EQ(sc().align.segCount, 1);
    EXPECT_NEAR(sc().GetCurSnap().y, 200, 1e-9);
}

// Near a curve the cursor is on, a guide takes the point where it crosses that curve, whether
// the curve is a line (crossed by its own formula) or a spline (crossed through the modeler).
TEST_F(SnapSearchTest, AGuideTakesItsCrossingWithTheCurveUnderTheCursor) {
    struct Case {
        const char* name;
        std::vector<Pt3D> through;
        bool spline;
    } const cases[] = {
        {"a line", {Pt3D(256, 100, 0), Pt3D(256, 340, 0)}, false},
        {"a spline",
         {Pt3D(250, 100, 0), Pt3D(254, 180, 0), Pt3D(258, 260, 0), Pt3D(262, 340, 0)},
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        SNAPINDEX_Invalidate();
        sc().InitCursor(1);
        EntData* curve = nullptr;
        if (c.spline) {
            auto* s = new BSplClass(c.through.data(), static_cast<long>(c.through.size()), 3);
            ASSERT_EQ(s->Regen(), 1);
            thelist->Insert(s);
            curve = s;
        } else {
            curve = Line(c.through[0], c.through[1]);
        }
        // A guide through one point and then through another: each crossing is the guide's
        // where it lies now.
        for (double y : {200.0, 300.0}) {
            SCOPED_TRACE(y);
            sc().InitCursor(1);
            sc().AddWakeUpPoint(Pt3D(100, y, 0));
            Pt3D near;
            static_cast<CurveClass*>(curve)->ProjectPoint(0, Pt3D(256, y, 0), &near, nullptr,
                                                          nullptr);
            Search(near.x + 1, y + 5);
            ASSERT_EQ(sc().GetSnapCurve(), curve) << "the cursor is on the curve";
            EXPECT_EQ(sc().GetCurSnapType(), SNAP_ALIGNMENT);
            EXPECT_EQ(sc().align.segIntersect, 1) << "the guide crosses the curve";
            const Pt3D at = sc().GetCurSnap();
            EXPECT_NEAR(at.y, y, 1e-6) << "on the guide";
            Pt3D foot;
            static_cast<CurveClass*>(curve)->ProjectPoint(0, at, &foot, nullptr, nullptr);
            EXPECT_NEAR((foot - at).length(), 0, 1e-4) << "and on the curve";
        }
    }
}

TEST_F(SnapSearchTest, GuidesThroughOnePointWithinFiveDegreesAreOne) {
    Pt3D in(100, 100, 0);
    sc().AssignInputPts(&in, 1);
    sc().align.alignAngleCount = 1;
    sc().align.alignAngles[0] = 0;
    sc().align.creationAngleCount = 1;
    sc().align.creationAngles[0] = 3;
    Search(250, 104);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_ALIGNMENT);
    EXPECT_EQ(sc().align.segCount, 1);
}

TEST_F(SnapSearchTest, AnInputPointUnderTheCursorSnapsAsItself) {
    Pt3D in(100, 100, 0);
    sc().AssignInputPts(&in, 1);
    Search(102, 101);
    EXPECT_EQ(sc().GetCurSnapType(), SNAP_INPUTPOINT);
    EXPECT_EQ(sc().GetCurSnap().x, 100);
}

TEST_F(SnapSearchTest, OriginsSnapWhileTheyAreShown) {
    struct Case {
        const char* name;
        short axisShown;
        unsigned char planeShown;
        Pt3D planeOrigin;
        short kind;
        double x;
    } cases[] = {
        {"model axis shown", 1, 0, Pt3D(0, 0, 0), SNAP_ORIGIN, 0},
        {"nothing shown", 0, 0, Pt3D(0, 0, 0), SNAP_NONE, 3},
        {"the work plane's origin", 0, 1, Pt3D(5, 0, 0), SNAP_ORIGIN, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->m_general->m_axisShown = c.axisShown;
        CPClass plane;
        plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), c.planeOrigin);
        plane.set_viewcp();
        plane.DisplayCP(c.planeShown);
        cp = &plane;
        sc().InitCursor(2);
        Search(3, 2);
        EXPECT_EQ(sc().GetCurSnapType(), c.kind);
        EXPECT_EQ(sc().GetCurSnap().x, c.x);
        cp = &plane_;
    }
}

TEST_F(SnapSearchTest, ATakenPointSetsUpPerpendicularAndTangentGuides) {
    Line(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    Search(201, 201);
    ASSERT_EQ(sc().GetCurSnapType(), SNAP_ENDPOINT);
    ASSERT_EQ(sc().AddPerpTangents(), 1);
    EXPECT_EQ(sc().align.perpBase, Pt3D(200, 200, 0));
    struct Case {
        const char* name;
        double x, y;
        short guide;
        Pt3D point;
    } cases[] = {
        {"along the perpendicular", 202, 260, kGuidePerpendicular, Pt3D(200, 260, 0)},
        {"along the tangent", 260, 202, kGuideTangent, Pt3D(260, 200, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Search(c.x, c.y);
        EXPECT_EQ(sc().GetCurSnapType(), SNAP_ALIGNMENT);
        EXPECT_EQ(sc().align.segKind[0], c.guide);
        EXPECT_NEAR(sc().GetCurSnap().x, c.point.x, 1e-9);
        EXPECT_NEAR(sc().GetCurSnap().y, c.point.y, 1e-9);
    }
    // A centre taken sets up nothing.
    sc().cur.kind = SNAP_CENTER;
    EXPECT_EQ(sc().AddPerpTangents(), 0);
    EXPECT_EQ(sc().align.perpTanActive, 0);
}

TEST_F(SnapSearchTest, HeldAxisKeysLockOntoTheAxis) {
    SysEventQueue keys;
    SYS_SetEventSource(&keys);
    sc().AddWakeUpPoint(Pt3D(100, 100, 0));
    struct Case {
        const char* name;
        std::vector<unsigned char> held;
        Pt3D expected;
    } cases[] = {
        {"x", {7}, Pt3D(250, 100, 0)},
        {"y", {16}, Pt3D(100, 180, 0)},
        {"x and y: x", {7, 16}, Pt3D(250, 100, 0)},
        {"none: no lock", {}, Pt3D(250, 180, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned char k : c.held)
            keys.SetKeyHeld(k, true);
        Search(250, 180);
        EXPECT_NEAR(sc().GetCurSnap().x, c.expected.x, 1e-9);
        EXPECT_NEAR(sc().GetCurSnap().y, c.expected.y, 1e-9);
        for (unsigned char k : c.held)
            keys.SetKeyHeld(k, false);
    }
}

} // namespace

namespace {

TEST_F(SnapSearchTest, OnEntitySnapsOnAnArcsMidpointAndACirclesQuadrantFromEitherSide) {
    // Beyond a corner of the display polygon no display segment holds the foot.
    struct Case {
        const char* name;
        double sweep; // 360: a full circle; below 0: the three-point arc
        Pt3D cursor, snapped;
    } const cases[] = {
        {"arc midpoint", 180.0, Pt3D(200, 250, 0), Pt3D(200, 250, 0)},
        {"arc midpoint from outside", 180.0, Pt3D(200, 252, 0), Pt3D(200, 250, 0)},
        {"three-point arc midpoint from outside", -1.0, Pt3D(200, 252, 0), Pt3D(200, 250, 0)},
        {"circle quadrant from outside", 360.0, Pt3D(200, 148, 0), Pt3D(200, 150, 0)},
        {"circle body", 360.0, Pt3D(235.3553390593, 235.3553390593, 0),
         Pt3D(235.3553390593, 235.3553390593, 0)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        SNAPINDEX_Invalidate();
        const Pt3D o(200, 200, 0);
        auto* circle =
            c.sweep < 0
                ? new CircleClass(9, o, o, o + Pt3D(50, 0, 0), o - Pt3D(50, 0, 0), Pt3D(0, 0, 1))
            : c.sweep < 360 ? new CircleClass(o, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 50, 0.0, c.sweep)
                            : new CircleClass(o, 50, Pt3D(0, 0, 1));
        thelist->Insert(circle);
        circle->Regen();
        sc().UpdateEntity(circle);
        // The smart dimension's set: on entity, then end, centre, vertex and midpoint.
        sc().SetMaskOnOnly(-SNAP_ONENTITY, 0);
        for (short k : {SNAP_ENDPOINT, SNAP_CENTER, SNAP_MIDPOINT})
            sc().SetFilterOption(static_cast<short>(-k), 1, 1);
        Search(c.cursor.x, c.cursor.y);
        EXPECT_EQ(sc().GetCurSnapType(), SNAP_ONENTITY);
        EXPECT_NEAR((sc().GetCurSnap() - c.snapped).length(), 0, 1.5);
        EXPECT_EQ(sc().GetSnapEntity(), circle);
        sc().UpdateInternalMasks();
    }
}

} // namespace
