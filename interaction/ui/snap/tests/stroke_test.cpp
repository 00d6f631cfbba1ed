// Mouse strokes: their codes, and strokes drawn with Command held at the platform's event seam.

#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/stroke.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/solids/solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks stroke codes on hand-made position lists, then real strokes played through scripted
// events. Path supplies a straight leg as x, y pairs with both ends included. In StrokeTest a case
// queues its moves, presses and keys first, then Run pulls them through SYS_GetEvent, where
// holding Command brings in the EVT_ExecuteStrokeCmd hook. The result is read from an entity's
// display bits, the undo stack or a view's scale.
std::vector<short> Path(short x0, short y0, short x1, short y1, int steps) {
    std::vector<short> xy;
    for (int i = 0; i <= steps; ++i) {
        // Multiplying before dividing keeps the integer steps even. From y 50 to 52 in 20 steps, y
        // stays 50 up to i = 9, is 51 from i = 10 and reaches 52 only at i = 20.
        xy.push_back(static_cast<short>(x0 + (x1 - x0) * i / steps));
        xy.push_back(static_cast<short>(y0 + (y1 - y0) * i / steps));
    }
    return xy;
}

TEST(StrokeCode, ShapesGiveTheirCodes) {
    std::vector<short> loop; // once around the box from the top left: every line twice
    // Each leg starts on the corner where the last one ended, so those corners are recorded twice.
    // The final leg stops at y = 10, nine steps of 10, short of the starting point.
    for (auto const& leg : {Path(0, 0, 100, 0, 10), Path(100, 0, 100, 100, 10),
                            Path(100, 100, 0, 100, 10), Path(0, 100, 0, 10, 9)})
        loop.insert(loop.end(), leg.begin(), leg.end());
    struct Case {
        const char* name;
        std::vector<short> xy;
        // In these rows the leading digit goes with where the stroke starts: 1 top left, 2 top, 3
        // top right, 4 left, 6 right, 7 bottom left, and 5 for a tap. The digits after it don't
        // depend on direction: both sideways flicks end in 0101.
        long code;
    } cases[] = {
        {"empty record: a tap", {}, 0x50000},
        {"one position: a tap", {40, 40}, 0x50000},
        {"left-to-right flick", Path(0, 50, 100, 52, 20), 0x40101},
        {"right-to-left flick", Path(100, 50, 0, 52, 20), 0x60101},
        {"top-down flick", Path(50, 0, 52, 100, 20), 0x21010},
        {"diagonal from the top left", Path(0, 0, 100, 100, 20), 0x11111},
        {"diagonal from the top right", Path(100, 0, 0, 100, 20), 0x31111},
        {"diagonal from the bottom left", Path(0, 100, 100, 0, 20), 0x71111},
        {"a loop round the box from the top left", loop, 0x12222},
        {"a short wiggle keeps the whole box as its band", Path(0, 0, 10, 10, 5), 0x50000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(STROKE_Code(c.xy), c.code);
    }
}

class StrokeTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The hook lives in globals, so it is set after the base set-up and cleared before the
        // base tear-down.
        globals->SetExecuteWhenCmdHit(&EVT_ExecuteStrokeCmd);
    }
    void TearDown() override {
        if (globals) globals->SetExecuteWhenCmdHit(nullptr);
        EditTest::TearDown();
    }
    // Polls the seam until the script runs dry, as a tool's loop would.
    void Run() {
        // NewOption is the only way out of this loop, and if it is already set on entry no event
        // is handled at all.
        while (!NewOption) {
            short x, y, b, w;
            char k;
            SYS_GetEvent(&x, &y, &k, &b, &w, 0);
        }
    }
    TestStrings strings_{{{3237, "Show Points"}}};
};

TEST_F(StrokeTest, ACommandTapSwitchesThePointDisplayAsOneUndoStep) {
    auto* line = new LineClass(Pt3D(50, 200, 0), Pt3D(300, 200, 0));
    thelist->Insert(line);
    Move(100, 201, kModCmd);
    Down(100, 201, kModCmd);
    Move(100, 201, kModCmd);
    Up(100, 201, kModCmd);
    // A move without the modifier is how the script lets go of Command.
    Move(100, 201);
    Run();
    EXPECT_TRUE(line->m_flags.displayBits & ENT_SHOW_POINTS);
    ASSERT_FALSE(undo->UndoStackIsEmpty());
    EXPECT_EQ(undo->UndoCount(), 1);
    // One undo must clear the bit again, which shows that the switch was recorded in that single
    // step.
    undo->PerformUndo(0);
    EXPECT_FALSE(line->m_flags.displayBits & ENT_SHOW_POINTS);
    // The hook is back for the next stroke.
    EXPECT_EQ(globals->GetExecuteWhenCmdHit(), &EVT_ExecuteStrokeCmd);
}

// A tool that takes the modifier keys for itself switches the view keys off, and strokes with
// them.
TEST_F(StrokeTest, NoStrokeWhileTheViewKeysAreOff) {
    auto* line = new LineClass(Pt3D(50, 200, 0), Pt3D(300, 200, 0));
    thelist->Insert(line);
    // The events are those of AReleaseAtTheFirstEventIsATap, where the points do come on; this
    // switch is the only difference.
    evt_ViewShortcutsOn = 0;
    Move(100, 201, kModCmd);
    Down(100, 201, kModCmd);
    Up(100, 201, kModCmd);
    Move(100, 201);
    Run();
    // A global that the fixture's own code doesn't reset, so it is put back here for the tests
    // that follow.
    evt_ViewShortcutsOn = 1;
    EXPECT_FALSE(line->m_flags.displayBits & ENT_SHOW_POINTS) << "no tap ran";
}

TEST_F(StrokeTest, ATapOnABodysCurveSwitchesTheBody) {
    auto* solid = new SolidClass;
    auto* edge = new LineClass(Pt3D(50, 200, 0), Pt3D(300, 200, 0));
    // The body's own edge and the separate curve in the list lie in the same place and share edge
    // id 7, which ties the curve that is tapped to the solid that must switch.
    edge->EdgeId(7);
    solid->data.EdgeCurves.push_back(SolidEdgeCurve{edge, 0, 0});
    thelist->Insert(solid);
    auto* shown = new LineClass(Pt3D(50, 200, 0), Pt3D(300, 200, 0));
    shown->EdgeId(7);
    thelist->Insert(shown);
    Move(100, 201, kModCmd);
    Down(100, 201, kModCmd);
    Up(100, 201, kModCmd);
    Move(100, 201);
    Run();
    EXPECT_TRUE(solid->m_flags.displayBits & ENT_SHOW_POINTS);
    EXPECT_FALSE(shown->m_flags.displayBits & ENT_SHOW_POINTS);
}

TEST_F(StrokeTest, AReleaseAtTheFirstEventIsATap) {
    auto* line = new LineClass(Pt3D(50, 200, 0), Pt3D(300, 200, 0));
    thelist->Insert(line);
    Move(100, 201, kModCmd);
    Down(100, 201, kModCmd);
    // No move comes between press and release, so the stroke ends with nothing drawn and still has
    // to count as a tap.
    Up(100, 201, kModCmd);
    Move(100, 201);
    Run();
    EXPECT_TRUE(line->m_flags.displayBits & ENT_SHOW_POINTS);
}

TEST_F(StrokeTest, AStrokeEndsAfter255Positions) {
    // Without the hook, the event that brings Command down starts no stroke, and the test can call
    // STROKE_TrackStroke itself.
    globals->SetExecuteWhenCmdHit(nullptr);
    Move(20, 20, kModCmd);
    Down(20, 20, kModCmd);
    for (int i = 1; i <= 300; ++i)
        Move(20 + i, 20 + (i % 2), kModCmd);
    short start[2], end[2];
    long code = 0;
    short x, y, b, w;
    char k;
    SYS_GetEvent(&x, &y, &k, &b, &w, 0); // Command goes down
    ASSERT_EQ(STROKE_TrackStroke(start, end, &code), 1);
    // Each move advances x by one, so 255 positions counted from the press span 254 pixels.
    EXPECT_EQ(end[0] - start[0], 254);
    // No release was queued, and events are still waiting: the stroke ended at its limit, not
    // because the script ran dry.
    EXPECT_GT(script_.Pending(), 0u);
}

TEST_F(StrokeTest, ReleasingCommandBeforeAPressRunsNothing) {
    auto* line = new LineClass(Pt3D(50, 200, 0), Pt3D(300, 200, 0));
    thelist->Insert(line);
    Move(100, 201, kModCmd);
    // Command is let go here, so the press that follows is a plain click and must leave neither a
    // changed line nor an undo step.
    Move(110, 201);
    Down(100, 201);
    Up(100, 201);
    Run();
    EXPECT_FALSE(line->m_flags.displayBits & ENT_SHOW_POINTS);
    EXPECT_TRUE(undo->UndoStackIsEmpty());
}

// With Command and Control held, the right arrow zooms the drawing view being edited to its
// contents (to 0.85 of its frame); the left arrow, Command alone or no view edited zoom nothing.
TEST_F(StrokeTest, CommandControlZoomsTheEditedViewToItsContents) {
    struct Case {
        const char* name;
        unsigned char key, vkey;
        unsigned short mods;
        bool edited;
        double scale;
    };
    // The frame is 100 x 50, the line 40 x 40: the height decides.
    const double zoomed = 50.0 / 40 * 0.85;
    const Case cases[] = {
        {"right arrow", 29, 124, kModCmd | kModControl, true, zoomed},
        {"left arrow", 28, 123, kModCmd | kModControl, true, 1},
        {"Command alone", 29, 124, kModCmd, true, 1},
        {"no view edited", 29, 124, kModCmd | kModControl, false, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0)};
        auto* v = new AuxViewClass(&view_, corners, 1.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        v->OwnView()->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        // The window limits match the 100 x 50 frame at the starting scale of 1, the value
        // expected wherever nothing zooms.
        v->Data().winXMin = -50, v->Data().winXMax = 50, v->Data().winYMin = -25,
        v->Data().winYMax = 25;
        thelist->Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        auto* line = new LineClass(Pt3D(-20, -20, 0), Pt3D(20, 20, 0));
        thelist->Insert(line);
        // The line becomes the view's content through both its owner id and the child link.
        line->m_flags.ownerViewId = v->m_flags.entityId;
        LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        globals->m_activeAuxView = c.edited ? v : nullptr;
        // The previous case's Run left this set, and Run would return at once without playing the
        // keys.
        NewOption = 0;
        Move(390, 390, c.mods);
        script_.PostKeyDown(c.key, c.vkey, c.mods);
        script_.PostKeyUp(c.key, c.vkey, c.mods);
        Move(390, 390);
        Run();
        // Nothing here takes a case's view out of the list, so the pointer is cleared to keep it
        // from staying the edited one.
        globals->m_activeAuxView = nullptr;
        EXPECT_NEAR(v->Scale(), c.scale, 1e-9);
        EXPECT_EQ(globals->GetExecuteWhenCmdHit(), &EVT_ExecuteStrokeCmd) << "the hook is back";
    }
}

} // namespace
