// A plane station's handles dragged with the select tool, through the platform's event seam: a
// corner handle moves the station along its normal by steps that grow with the mouse's travel,
// a side handle turns it, with Shift only on every 15th event and to the next 45 degrees.

#include "foundation/geometry/geomu.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/tests/station_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class StationDrag : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        prefs->m_general->m_autoRegen = 0;
        prefs->m_copying->m_confirmMove = 0;
        gQBar = &bar_;
        SURF_EndHandleDrag(nullptr);
    }
    void TearDown() override {
        prefs->m_general->m_autoRegen = 1;
        gQBar = nullptr;
        SURF_EndHandleDrag(nullptr);
        EditTest::TearDown();
    }
    // A sized station at (200, 200, 0) facing the eye, selected with one handle picked.
    SurfClass* Station(long handle) {
        SurfClass* s = TEST_PlaneStation(Pt3D(200, 200, 0), Pt3D(0, 0, 1));
        s->Scale(3); // corners 15 planeWidth out along each axis
        thelist->Insert(s);
        s->Regen(); // into the snap cache
        (void)handle;
        return s;
    }
    // A press on the handle and moves by the given pixel steps along x (the moves with the
    // modifiers), as the user picks the handle again for each drag.
    void DragBy(SurfClass* s, long handle, std::vector<double> const& steps,
                unsigned short mods = 0) {
        if (gSelect) gSelect->SelectOne(s, 1, 1, 0);
        s->m_flags.selected = 1;
        s->SetSelectPIds(0, nullptr, 1);
        s->AddSelectPId(handle, 1);
        const Pt3D at = s->GetPts(handle);
        Down(at.x, at.y);
        double x = at.x;
        for (double d : steps) {
            x += d;
            Move(x, at.y, mods);
        }
        Up(x, at.y);
        NewOption = 0;
        ENTLIST_Modify();
    }
    QuickBarClass bar_;
};

TEST_F(StationDrag, ACornerHandleMovesTheStationAlongItsNormal) {
    SurfClass* s = Station(3);
    // The first event has no previous point: one unit. Then 10 pixels give 0.5.
    DragBy(s, 3, {1, 10});
    EXPECT_NEAR(s->GetPts(0).z, 1.5, 1e-9);
    EXPECT_EQ(s->activeHandle, -1) << "the drag ends with no active handle";
    // A new drag starts afresh, not from where the last one ended: one unit first, then 60
    // pixels give 2.
    DragBy(s, 3, {1, 60});
    EXPECT_NEAR(s->GetPts(0).z, 1.5 + 1 + 2, 1e-9);
    // Dragged back, it moves against its normal after the first step.
    DragBy(s, 3, {-1, -10});
    EXPECT_NEAR(s->GetPts(0).z, 4.5 + 1 - 0.5, 1e-9);
}

TEST_F(StationDrag, WithShiftASideHandleTurnsOnEveryFifteenthEventToTheNext45) {
    SurfClass* s = Station(5);
    ASSERT_EQ(s->angle1, 0);
    // Handle 5 turns about the first axis; dragged backwards from 0 it snaps to 315.
    const Pt3D before = s->normal;
    DragBy(s, 5, std::vector<double>(13, -3.0), kModShift);
    EXPECT_NEAR((s->normal - before).length(), 0, 1e-12) << "thirteen events turn nothing";
    // The 14th turns nothing either; the 15th, a step backwards, turns to 315.
    DragBy(s, 5, {-3.0, -3.0}, kModShift);
    EXPECT_NEAR(s->angle1, 315, 1e-6);
    EXPECT_NEAR(std::fabs(s->normal.z), std::sqrt(0.5), 1e-9);
}

} // namespace
