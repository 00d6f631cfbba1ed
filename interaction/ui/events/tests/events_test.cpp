// The tool event wait and the point accumulator, driven by events injected at the platform's
// event seam into a drawing window.
#include "interaction/ui/events/events.h"

#include "foundation/base/entedithooks.h"
#include "foundation/logging/testing/logcapture.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/pict.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/testing/workplane.h"
#include "model/entities/tests/edit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr unsigned char kVkEscape = 53, kVkDelete = 51, kVkReturn = 36, kVkC = 8;

// Moves the manual clock on by step ticks for every event taken, as time passes between a
// person's movements.
class TimedEvents : public ScriptedEvents {
public:
    unsigned step = 0;
    // The person holds still for `ticks` before the event posted next comes.
    void Hold(unsigned ticks) { holds_[taken_ + Pending()] += ticks; }
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (step) SYS_AdvanceManualClock(step);
        if (auto it = holds_.find(taken_); Pending() && it != holds_.end()) {
            SYS_AdvanceManualClock(it->second);
            holds_.erase(it);
        }
        const bool got = ScriptedEvents::Next(e, sleepTicks);
        if (got) ++taken_;
        return got;
    }
    void Flush() override {
        ScriptedEvents::Flush();
        holds_.clear();
    }

private:
    std::map<std::size_t, unsigned> holds_;
    std::size_t taken_ = 0;
};

class EventWait : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        SYS_SetEventSource(&timed_);
        cp = &plane_;
        dblClick = 0;
    }
    void TearDown() override {
        cp = nullptr;
        dblClick = 0;
        EditTest::TearDown();
    }
    Point Global(double x, double y) const { return At(x, y); }
    void Key(unsigned char ch, unsigned char vkey, double x = 200, double y = 200) {
        timed_.PostMove(At(x, y).h, At(x, y).v);
        timed_.PostKeyDown(ch, vkey);
        timed_.PostKeyUp(ch, vkey);
    }
    void TDown(double x, double y, unsigned short mods = 0) {
        timed_.PostMouseDown(At(x, y).h, At(x, y).v, mods);
    }
    void TUp(double x, double y, unsigned short mods = 0) {
        timed_.PostMouseUp(At(x, y).h, At(x, y).v, mods);
    }
    void TMove(double x, double y) { timed_.PostMove(At(x, y).h, At(x, y).v); }
    void TClick(double x, double y, unsigned short mods = 0) {
        TDown(x, y, mods);
        TUp(x, y, mods);
    }
    struct Wait {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
    };
    Wait GetMouse(short mode) {
        Wait w;
        EVT_GetMouse(&w.x, &w.y, &w.key, &w.button, mode, &w.window);
        return w;
    }

    TimedEvents timed_;
    CPClass plane_;
};

TEST_F(EventWait, EscapeEndsTheToolInTheSamePass) {
    Key(27, kVkEscape);
    TClick(50, 50);
    const Wait w = GetMouse(1);
    EXPECT_EQ(w.key, 5);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(timed_.Pending(), 3u) << "the click after it is not read";
}

TEST_F(EventWait, DeleteCutsASelectionAndEndsTheToolOnlyWithOne) {
    Key(8, kVkDelete);
    Wait w = GetMouse(0);
    while (w.key == 126 && timed_.Pending())
        w = GetMouse(0);
    EXPECT_EQ(w.key, 8);
    EXPECT_EQ(NewOption, 0) << "nothing selected: the tool goes on";

    TestEnt* e = Selected({Pt3D(10, 10, 0), Pt3D(20, 10, 0)});
    Key(8, kVkDelete);
    do
        w = GetMouse(0);
    while (w.key == 126 && !NewOption);
    EXPECT_EQ(NewOption, 1);
    EXPECT_NE(e->m_flags.deleted, 0) << "cut";
}

TEST_F(EventWait, InModeOneAMoveWaitsAndAPressReturns) {
    TMove(30, 30);
    TMove(40, 40);
    TDown(60, 70);
    TUp(60, 70);
    const Wait w = GetMouse(1);
    EXPECT_EQ(w.button, 1);
    EXPECT_EQ(w.window, window_);
    EXPECT_EQ(w.x, 60);
    EXPECT_EQ(w.y, 400 - 70);
    EXPECT_EQ(timed_.Pending(), 1u) << "the moves were read, the release waits";
    EXPECT_EQ(NewOption, 0);
}

TEST_F(EventWait, ToolCursorsOutsideTheirRangeFallBack) {
    struct Case {
        short id, result, chosen;
    } cases[] = {{20, 1, 20}, {21, 0, 38}, {22, 1, 22}, {129, 1, 129}, {130, 0, 38}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EVT_SetLanrekCursor(c.id), c.result);
        EXPECT_EQ(evt_CurrentLanrekCursor, c.chosen);
    }
}

TEST_F(EventWait, ClearingTheKeyFlagsLeavesTheModifiers) {
    globals->m_spaceHit = globals->m_abortHit = globals->m_returnHit = 1;
    globals->m_lastChar = 9;
    globals->m_shiftKey = 1234;
    EXPECT_EQ(EVT_CheckKey(-1), 0);
    EXPECT_EQ(globals->m_spaceHit + globals->m_abortHit + globals->m_returnHit, 0);
    EXPECT_EQ(globals->m_lastChar, 0);
    EXPECT_EQ(EVT_CheckKey(3), 1);
    EXPECT_EQ(globals->m_shiftKey, 1234) << "a modifier stays raised";
    globals->m_returnHit = 1;
    EXPECT_EQ(EVT_CheckKey(7), 1);
    EXPECT_EQ(EVT_CheckKey(7), 0) << "taken once";
}

TEST_F(EventWait, TheWorkPlaneKeyStepsNearTheOriginAndMovesItElsewhere) {
    // The standard view definitions (the built-in default is the aerospace convention).
    prefs->m_general->m_aerospaceViewDefs = 0;
    Key('c', kVkC, 0.5, 0.5); // near the origin of the top plane
    Wait w;
    do
        w = GetMouse(0);
    while (w.key != 'c' && !NewOption);
    EXPECT_NEAR(plane_.Data().normal.x, 1, 1e-9) << "normal +z: the side plane comes next";
    NewOption = 0;

    CP_TestFrame(plane_, Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    Key('c', kVkC, 150, 120);
    do
        w = GetMouse(0);
    while (w.key != 'c' && !NewOption);
    EXPECT_NEAR(plane_.Data().normal.z, 1, 1e-9) << "the top plane through the point";
    EXPECT_NEAR(plane_.CurLoc().x, 150, 1e-9) << "the origin moved to the point";
    EXPECT_NEAR(plane_.CurLoc().y, 120, 1e-9);
    EXPECT_EQ(plane_.DisplayCP(), 1) << "a moved plane is shown";
}

// A double click on a picture shown as its frame draws its image once, the picture kept in
// its frame mode; on anything else it shows the Edit Object palette.
TEST_F(EventWait, TheDoubleClickVerbDrawsAFramedPictureOrShowsProperties) {
    static int edits = 0;
    edits = 0;
    DLG_EntEditHooks().edit = [](short) -> short {
        ++edits;
        return 1;
    };
    EXPECT_EQ(EVT_DblClickVerify(), 0) << "nothing selected";
    auto* pict = Add<PictClass>(ENT_PICT, {Pt3D(10, 10, 0), Pt3D(60, 40, 0)});
    pict->DisplayMode(2);
    gSelect->SelectOne(pict, 1, 1, 0);
    EXPECT_EQ(EVT_DblClickVerify(), 1);
    EXPECT_EQ(edits, 0) << "the image drawn instead";
    EXPECT_EQ(pict->DisplayMode(), 2) << "kept as a frame";
    pict->DisplayMode(1);
    EXPECT_EQ(EVT_DblClickVerify(), 1);
    EXPECT_EQ(edits, 1) << "a picture showing its image shows its properties";
    DLG_EntEditHooks().edit = nullptr;
}

// ---- The accumulator

struct Calls {
    std::vector<short> codes;
    std::vector<Pt3D> points;
};
Calls* gCalls = nullptr;
short Record(EVT_DAClass*, Pt3D p, short code) {
    if (gCalls) {
        gCalls->codes.push_back(code);
        gCalls->points.push_back(p);
    }
    return 0;
}

TEST_F(EventWait, AnAccumulatorOfTwoEndsAfterTheSecondPoint) {
    for (short mode : {short(1), short(2)}) {
        SCOPED_TRACE(mode);
        NewOption = 0;
        TClick(10, 20);
        TClick(30, 40);
        TClick(50, 60);
        EVT_DAClass acc(2, 2);
        Calls calls;
        gCalls = &calls;
        acc.dragCB = Record;
        EXPECT_EQ(acc.GetModelPoints(mode), 0);
        gCalls = nullptr;
        ASSERT_EQ(acc.count, 2);
        EXPECT_TRUE(acc.GetPts(0) == Pt3D(10, 20, 0));
        EXPECT_TRUE(acc.GetPts(1) == Pt3D(30, 40, 0));
        EXPECT_EQ(timed_.Pending(), 2u) << "the third click is left";
        EXPECT_EQ(calls.codes.back(), 4) << "a release without a drag";
        timed_.Flush();
    }
}

TEST_F(EventWait, EscapePastTheMinimumKeepsThePoints) {
    TClick(10, 20);
    TClick(30, 40);
    Key(27, kVkEscape);
    EVT_DAClass acc(1, 10);
    EXPECT_EQ(acc.GetModelPoints(2), 1);
    EXPECT_EQ(acc.count, 2);
    EXPECT_EQ(NewOption, 0) << "the tool goes on with its points";

    timed_.Flush();
    Key(27, kVkEscape);
    EVT_DAClass early(2, 10);
    EXPECT_EQ(early.GetModelPoints(2), 0);
    EXPECT_EQ(NewOption, 1) << "before the minimum Escape ends the tool";
}

TEST_F(EventWait, ADragNeedsTimeAndDistance) {
    // Moved 7 pixels with the clock standing: no drag, one point.
    {
        TDown(100, 100);
        TMove(107, 100);
        TUp(107, 100);
        timed_.PostMove(At(300, 300).h, At(300, 300).v);
        EVT_DAClass acc(1, 5);
        acc.GetModelPoints(3);
        EXPECT_EQ(acc.count, 1);
        timed_.Flush();
    }
    // The same with 10 ticks between events: past 15 ticks the move is a drag, adding its end.
    {
        NewOption = 0;
        timed_.step = 10;
        TDown(100, 100);
        TMove(104, 100);
        TMove(107, 100);
        TUp(107, 100);
        EVT_DAClass acc(1, 5);
        Calls calls;
        gCalls = &calls;
        acc.dragCB = Record;
        acc.GetModelPoints(3);
        gCalls = nullptr;
        EXPECT_EQ(acc.count, 2);
        EXPECT_TRUE(acc.GetPts(1) == Pt3D(107, 100, 0));
        EXPECT_EQ(calls.codes.back(), 3) << "a release that ended a drag";
    }
}

// A point moved out fast and then held still: once the drag's time has passed with the button
// still down it is a drag, shown before the release and not taken as a click at the press.
TEST_F(EventWait, ADragMovedFastAndHeldStillIsShownBeforeTheRelease) {
    const struct {
        double toX;
        unsigned held;
        long points;
        long shown;
    } kCases[] = {
        {120, 20, 2, 1}, // far enough and long enough: one showing, then only the release
        {105, 20, 1, 0}, // held long but within the drag's pixels: a click
        {120, 5, 1, 0},  // far but let go before the drag's time
    };
    for (auto const& c : kCases) {
        SCOPED_TRACE(c.toX);
        SCOPED_TRACE(c.held);
        NewOption = 0;
        TDown(100, 100);
        TMove(c.toX, 100);
        timed_.Hold(c.held);
        TMove(c.toX, 100);
        TMove(c.toX, 100);
        TUp(c.toX, 100);
        timed_.PostMove(At(300, 300).h, At(300, 300).v);
        EVT_DAClass acc(1, 5);
        Calls calls;
        gCalls = &calls;
        acc.dragCB = Record;
        acc.GetModelPoints(3);
        gCalls = nullptr;
        EXPECT_EQ(acc.count, c.points);
        EXPECT_EQ(std::count(calls.codes.begin(), calls.codes.end(), short(2)), c.shown);
        if (c.points == 2) {
            EXPECT_TRUE(acc.GetPts(1) == Pt3D(c.toX, 100, 0));
            EXPECT_EQ(calls.codes.back(), 3) << "a release that ended a drag";
        }
        timed_.Flush();
    }
}

// A drag that gives the last point the accumulator holds: the point made is the one the drag
// showed, not the press, and nothing is logged; with room left the press and the release are two.
TEST_F(EventWait, ADragForTheLastPointMakesThePointItShowed) {
    const struct {
        short minPts, maxPts;
        int clicks; // points clicked before the drag
        long points;
        double lastX;
        bool shown = true; // the collection has a rubber band
    } kCases[] = {
        {2, 2, 1, 2, 130}, // a centre clicked, then the point on the circle dragged
        {1, 1, 0, 1, 130}, // a single point dragged
        {3, 3, 2, 3, 130},        {2, 2, 0, 2, 130}, // room for both: the press and the release
        {1, 1, 0, 1, 100, false},                    // a pick that showed no drag keeps its press
    };
    for (auto const& c : kCases) {
        SCOPED_TRACE(c.maxPts);
        SCOPED_TRACE(c.clicks);
        NewOption = 0;
        for (int i = 0; i < c.clicks; ++i)
            TClick(20 + 10 * i, 40);
        TDown(100, 100);
        TMove(130, 100);
        timed_.Hold(20);
        TMove(130, 100);
        TUp(130, 100);
        timed_.PostMove(At(300, 300).h, At(300, 300).v);
        EVT_DAClass acc(c.minPts, c.maxPts);
        Calls calls;
        gCalls = &calls;
        acc.dragCB = c.shown ? Record : nullptr;
        logtest::TakeLog();
        acc.GetModelPoints(1);
        gCalls = nullptr;
        ASSERT_EQ(acc.count, c.points);
        EXPECT_TRUE(acc.GetPts(c.points - 1) == Pt3D(c.lastX, 100, 0));
        if (c.clicks == 0 && c.points == 2) {
            EXPECT_TRUE(acc.GetPts(0) == Pt3D(100, 100, 0)) << "the press kept";
        }
        EXPECT_EQ(logtest::TakeLog().find("Out of Range"), std::string::npos);
        if (!c.shown) {
            timed_.Flush();
            continue;
        }
        ASSERT_FALSE(calls.points.empty());
        EXPECT_EQ(calls.codes.back(), 3);
        EXPECT_TRUE(calls.points.back() == Pt3D(c.lastX, 100, 0)) << "the release as shown";
        timed_.Flush();
    }
}

TEST_F(EventWait, TheRightButtonEndsModeOneWithoutSpinning) {
    TClick(10, 30);
    TClick(20, 40, kModControl);
    TMove(30, 50); // left for the tool
    EVT_DAClass acc(3, 3);
    acc.rightButtonEnds = 1;
    EXPECT_EQ(acc.GetModelPoints(1), 1);
    EXPECT_EQ(acc.count, 1);
    EXPECT_EQ(NewOption, 0);
    EXPECT_GE(timed_.Pending(), 1u) << "ended at the right press, not when the events ran out";
}

// The press records what the cursor snapped to (a line tool starts tangent at the curve it
// pressed on); while collecting, the engine may snap to anything and offers the points given so
// far; its switches come back afterwards.
TEST_F(EventWait, ThePressRecordsItsSnapAndTheCollectionLendsTheEngineItsPoints) {
    auto* line = Add<LineClass>(ENT_LINE, {Pt3D(100, 100, 0), Pt3D(300, 100, 0)});
    line->Regen();
    SCData& snap = EVT_Snap();
    snap.percentStep = 0;
    snap.entFilter = 2;
    snap.showGlyph = 0;
    static unsigned char filterSeen = 9;
    static short glyphSeen = 9;
    static long inputSeen = -1;
    filterSeen = 9;
    glyphSeen = 9;
    inputSeen = -1;
    TMove(160, 140);
    TClick(160, 101);
    TClick(250, 250);
    EVT_DAClass acc(2, 2);
    acc.dragCB = [](EVT_DAClass*, Pt3D, short) -> short {
        filterSeen = EVT_Snap().entFilter;
        glyphSeen = EVT_Snap().showGlyph;
        inputSeen = std::max(inputSeen, EVT_Snap().inputCount);
        return 0;
    };
    acc.GetModelPoints(1);
    ASSERT_EQ(acc.count, 2);
    EXPECT_EQ(acc.downSnapCurve, nullptr) << "the second press was on nothing";
    EXPECT_EQ(filterSeen, 0) << "every entity may be snapped to";
    EXPECT_EQ(glyphSeen, 1);
    EXPECT_EQ(snap.entFilter, 2) << "put back";
    EXPECT_EQ(snap.showGlyph, 0);
    EXPECT_GE(inputSeen, 1) << "the points given are input points while the next is sought";

    timed_.Flush();
    TMove(160, 140);
    TClick(160, 101);
    EVT_DAClass one(1, 1);
    one.GetModelPoints(1);
    EXPECT_EQ(one.downSnapKind, SNAP_ONENTITY);
    EXPECT_EQ(one.downSnapCurve, line);
    EXPECT_NEAR(one.GetPts(0).y, 100, 1e-9) << "on the line";
}

// Without tool-level snapping the older request moves points onto the grid when grid snapping
// is on, whether or not the grid is shown.
TEST_F(EventWait, TheOlderRequestSnapsToTheGridByItsSnapOption) {
    SCData& snap = EVT_Snap();
    snap.EnableSnaps(0, 0);
    prefs->m_grid->SnapDX = prefs->m_grid->SnapDY = 10;
    struct Case {
        const char* name;
        short gridSnap;
        double x, y;
    } cases[] = {{"grid snapping on", 1, 50, 20}, {"grid snapping off", 0, 53, 18}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        snap.SetFilterOption(SNAP_GRID, c.gridSnap, 0);
        timed_.Flush();
        TClick(53, 18);
        Pt3D pts[2];
        long n = 1;
        short button = 0;
        EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
        ASSERT_EQ(n, 1);
        EXPECT_NEAR(pts[0].x, c.x, 1e-9);
        EXPECT_NEAR(pts[0].y, c.y, 1e-9);
    }
    snap.EnableSnaps(0, 1);
}

// A library drag of kind 1 lands on the object under the release, a group here (a line is no
// target), which is selected; the drop comes to the callback in the drawing window's pixels.
TEST_F(EventWait, ADragFromALibraryLandsOnTheTargetUnderTheRelease) {
    TestEnt* line = Ent({Pt3D(50, 50, 0), Pt3D(150, 50, 0)});
    line->m_flags.SetType(ENT_LINE);
    TestEnt* group = Ent({Pt3D(200, 100, 0), Pt3D(300, 100, 0)});
    group->m_flags.SetType(ENT_GROUP);
    static Pt3D dropped;
    static int drops = 0;
    drops = 0;
    // The press was on the palette; the pointer comes over the line, then the group.
    timed_.PostMouseDown(At(100, 300).h, At(100, 300).v);
    TMove(100, 50);
    TMove(250, 100);
    TUp(250, 100);
    short x = 0, y = 0, b = 0, w = -1;
    SYS_GetEvent(&x, &y, nullptr, &b, &w, 2); // the palette's press
    EVT_ActivateDragDrop(
        1,
        [](EVT_DAClass*, Pt3D p, short code) -> short {
            if (code == 3) {
                dropped = p;
                ++drops;
            }
            return 0;
        },
        0);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(dropped.x, 250);
    EXPECT_EQ(dropped.y, 400 - 100) << "window pixels, down from the top";
    EXPECT_EQ(group->m_flags.selected, 1) << "the target under the release";
    EXPECT_EQ(line->m_flags.selected, 0);
    EXPECT_EQ(EVT_GetDragDropMode(), 0);
}

TEST_F(EventWait, IndexesOutOfRangeGetAScratchPointOfZero) {
    EVT_DAClass acc(1, 4);
    Pt3D* a = acc.RefPts(4);
    ASSERT_NE(a, nullptr);
    *a = Pt3D(7, 8, 9);
    Pt3D* b = acc.RefPts(-1);
    EXPECT_TRUE(*b == Pt3D(0, 0, 0)) << "a write into the last one is gone";
    EXPECT_EQ(acc.AccessPts(4), nullptr);
    EXPECT_TRUE(acc.GetPts(9) == Pt3D());
    acc.SetPts(4, Pt3D(1, 1, 1));
    EXPECT_TRUE(acc.GetPts(3) == Pt3D());
    EXPECT_NE(acc.AccessPts(3), nullptr);
}

TEST_F(EventWait, TheBufferGrowsPastItsFirstCapacity) {
    EVT_DAClass acc(1, 100);
    EXPECT_EQ(acc.capacity, 20);
    acc.SetPts(63, Pt3D(6, 3, 0));
    EXPECT_GE(acc.capacity, 64);
    EXPECT_LE(acc.capacity, 100);
    EXPECT_TRUE(acc.GetPts(63) == Pt3D(6, 3, 0));
    for (int i = 0; i < 100; ++i)
        acc.IncrementPtCount();
    EXPECT_EQ(acc.count, 100);
    EXPECT_EQ(acc.IncrementPtCount(), 0) << "the maximum";
}

// ---- The older requests

TEST_F(EventWait, ReturnBeforeAClickGivesNoPoints) {
    Key(13, kVkReturn);
    Pt3D pts[3];
    long n = 3;
    short button = 0;
    EXPECT_EQ(EVT_GetModelPts(&n, pts, 1, &button, 1, nullptr), 0);
    EXPECT_EQ(n, 1) << "start";
    EXPECT_EQ(NewOption, 0);
}

TEST_F(EventWait, PointsInThePlaneLeaveTheSlotsBeyondThoseCollected) {
    TClick(10, 30);
    TClick(20, 30);
    Key(13, kVkReturn);
    const Pt3D untouched(1, 2, 3);
    Pt3D pts[4] = {Pt3D(), Pt3D(), untouched, untouched};
    long n = 4;
    short button = 0;
    EVT_GetPtsInPlane(&n, pts, 1, &button, 0, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(pts[1] == Pt3D(20, 30, 0));
    EXPECT_TRUE(pts[2] == untouched);
    EXPECT_TRUE(pts[3] == untouched);
}

TEST_F(EventWait, AClickForAnAreaGivesAPickBoxSquare) {
    TClick(100, 100);
    short l = 0, t = 0, r = 0, b = 0, small = 0;
    ASSERT_EQ(EVT_GetArea(&l, &t, &r, &b, 0, &small), 1);
    EXPECT_EQ(small, 1);
    EXPECT_EQ(r - l, prefs->m_select->m_pickBoxSize);
    EXPECT_EQ(b - t, prefs->m_select->m_pickBoxSize);
    EXPECT_EQ((l + r) / 2, 100);
    EXPECT_EQ((t + b) / 2, 300);
}

} // namespace

// Whether the area reads the press itself (mode 0) or its caller has read it (mode 2), the
// marquee's fixed corner is where the button went down, however far the pointer has moved by
// the next event.
TEST_F(EventWait, AnAreaIsFixedWhereTheButtonWentDown) {
    struct Case {
        const char* name;
        short mode;
    } cases[] = {{"the area reads the press", 0}, {"the caller read the press", 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        timed_.Flush();
        NewOption = 0;
        TMove(20, 20);
        TDown(100, 100);
        TMove(110, 110);
        TMove(130, 120);
        TMove(150, 150);
        TUp(150, 150);
        if (c.mode == 2) {
            short x = 0, y = 0, button = 0, window = -1;
            char key = 0;
            while (button != 1 && timed_.Pending())
                SYS_GetEvent(&x, &y, &key, &button, &window, 2);
            ASSERT_EQ(button, 1);
        }
        short l = 0, t = 0, r = 0, b = 0, small = 1;
        ASSERT_EQ(EVT_GetArea(&l, &t, &r, &b, c.mode, &small), 1);
        EXPECT_EQ(small, 0);
        EXPECT_EQ(l, 100);
        EXPECT_EQ(r, 150);
        EXPECT_EQ(t, 400 - 150);
        EXPECT_EQ(b, 400 - 100);
    }
}
