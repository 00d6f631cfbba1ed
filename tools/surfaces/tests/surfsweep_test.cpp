// The sweep and tube tools: the tube's kind by its path and its typed diameter, the two-point
// sweep bar's edit taken back when the sweep cannot be rebuilt, and the two-rail Option switch.
#include "foundation/entities/drawmodes.h"
#include "tools/surfaces/surfuio_sweep.h"

#include "foundation/base/kvolist.h"
#include "foundation/toolstore/families.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/entities/linkmgr.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/surfaces/surfuio_pass.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// Fixture for the sweep and tube tools. The tests drive them through shared globals: the option
// store, NewOption, the drawing list and selSurfaces. Whatever a test puts there must be taken
// back before the next one runs.
class SurfaceSweeps : public SolidTools {
protected:
    // The sweep test leaves its surface in selSurfaces, which outlives the fixture, so it is
    // emptied here while that surface still belongs to this test's drawing.
    void TearDown() override {
        surfsweep::selSurfaces.Reset();
        NewOption = 0;
        SolidTools::TearDown();
    }
    template <class T> T* Add(T* e) {
        thelist->Insert(e);
        e->Regen();
        e->DrawAllWindows(kDrawNormal);
        return e;
    }
    // Walks the whole list and keeps the last surface not marked deleted, or null when there is
    // none. The tube test relies on this: it marks each tube deleted so the next case finds its
    // own.
    static ASurfClass* Last() {
        ASurfClass* s = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (ASurfClass* a = ASURF_Cast(el->Data()); a && !a->m_flags.deleted) s = a;
        return s;
    }
};

TEST_F(SurfaceSweeps, ATubeFollowsItsPathsKindAndItsTypedDiameter) {
    std::vector<Pt3D> helix;
    // 25 points at 30 degree steps make two turns of radius 30 around (100, 300), rising 5 a point
    // up to z = 120. The click at helix[3] is therefore at (100, 330, 15).
    for (int i = 0; i <= 24; ++i) {
        const double a = i * std::numbers::pi / 6;
        helix.push_back(Pt3D(100 + 30 * std::cos(a), 300 + 30 * std::sin(a), 5.0 * i));
    }
    struct Case {
        const char* name;
        EntData* path;
        Pt3D click;
        unsigned char kind;
    };
    auto* spline = Add(new SplineClass(helix.data(), long(helix.size()), 0));
    const Case cases[] = {
        {"a circle in a plane", Add(new CircleClass(Pt3D(250, 150, 0), 50, Pt3D(0, 0, 1))),
         Pt3D(300, 150, 0), 20},
        {"a helix", spline, helix[3], 32},
    };
    surfaceOptions.gTubeRadius = 0.5;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ClickAt(c.click);
        NewOption = 0;
        surf_TubeUIO();
        ASurfClass* tube = Last();
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->m_flags.subtype, c.kind);
        EXPECT_EQ(tube->m_constructDoubles[0], 0.5);
        EXPECT_EQ(LINK_CountLinks(tube, LINK_DIR_PARENT, LINK_TUBE_SURF), 1);
        // Typing 3 into the bar makes the tube's radius 1.5.
        QBAR_Hilite(tube);
        // The bar takes a diameter, while the option and the surface's first construct double hold
        // a radius, so both must read 3 / 2 = 1.5 afterwards.
        Type(&surftube_QBCreate, {3}, 0);
        EXPECT_EQ(surfaceOptions.gTubeRadius, 1.5);
        EXPECT_EQ(tube->m_constructDoubles[0], 1.5);
        // The typed radius stays in the shared options, so it is put back to 0.5, which the next
        // case expects of its new tube.
        surfaceOptions.gTubeRadius = 0.5;
        tube->m_flags.deleted = 1;
    }
}

TEST_F(SurfaceSweeps, ATwoPointSweepEditThatCannotBeRebuiltIsTakenBack) {
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(28);
    s->m_xAxis = Pt3D(0, 0, 1);
    s->m_constructDoubles[0] = 1;
    LINK_AddPCLink(line, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
    // The profile link has to be in place before this first rebuild, since the sweep takes its
    // shape from the linked line.
    ASSERT_TRUE(s->Regen());
    thelist->Insert(s);
    surfsweep::selSurfaces.Add(s);
    const long commands = undo->UndoCount();
    // Without its profile the sweep cannot be rebuilt.
    LINK_RemovePCLink(line, s);
    // Asks for direction x instead of z. The rebuild fails, so neither a command nor the new
    // direction may remain.
    Type(&QBSweep2Pts, {1, 0, 0, 1}, 0);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(s->m_xAxis.z, 1) << "the sweep kept its direction";
    LINK_AddPCLink(line, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
    // A length alone keeps the direction.
    Type(&QBSweep2Pts, {0, 0, 1, 3}, 3);
    // With the profile linked again the edit succeeds and adds exactly one command, and the length
    // goes from 1 to 3.
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(s->m_constructDoubles[0], 3);
    // A zero vector changes nothing.
    Type(&QBSweep2Pts, {0, 0, 0, 4}, 0);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
}

TEST_F(SurfaceSweeps, TheOptionKeyHeldKeepsTheProfileHeightUntilItIsReleased) {
    surfaceOptions.gKeepHeight = 0;
    surfaceOptions.last2RailID = -1;
    surfaceOptions.RailPrompt = 2;
    globals->m_optionKey = 500;
    SurfRail2Options('x');
    EXPECT_EQ(surfaceOptions.gKeepHeight, 1);
    // 7 is neither of the values the switch writes, so a second write during the same press would
    // show.
    surfaceOptions.gKeepHeight = 7; // later calls of the same press change nothing
    SurfRail2Options('x');
    EXPECT_EQ(surfaceOptions.gKeepHeight, 7);
    // -1 marks the release, which puts the option back to 0. Only after that does key 600 count as
    // a new press.
    globals->m_optionKey = -1;
    SurfRail2Options(0);
    EXPECT_EQ(surfaceOptions.gKeepHeight, 0);
    globals->m_optionKey = 600;
    SurfRail2Options(0);
    EXPECT_EQ(surfaceOptions.gKeepHeight, 1) << "a new press";
    globals->m_optionKey = 0;
    surfaceOptions.gKeepHeight = 0;
}

} // namespace
