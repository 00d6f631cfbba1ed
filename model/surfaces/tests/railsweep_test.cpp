// The two-rail sweep: its parameter list, the sections it lays between the rails and the
// surfaces and solids it skins through them.

#include "foundation/base/kvolist.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_profile.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surfu_railsweep.h"

#include <cmath>
#include <vector>

namespace {

// Tests the two-rail sweep stage by stage and then whole. The low-level routines are called
// directly with hand-made rails and profiles; later tests regenerate a surface or a solid whose
// rails and grouped profile are attached by links. Results are judged by measured extents, area
// and volume, not by comparing bodies. SetUp must install the fitted routines before a test
// regenerates anything, and tests that make links take them off again before they end.
class RailSweepTest : public curves_test::CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        SURFU_InstallFittedRoutines();
    }
    // Half a circle of radius 0.5 across from (x, y, 0) to (x, y + 1, 0), bulging up in z.
    CircleClass* Bow(double x, double y = 0) {
        // The zero angle points along -y, so the arc starts at (x, y + 0.5 - 0.5, 0) = (x, y, 0).
        // At 90 degrees it points along (-1, 0, 0) x (0, -1, 0) = (0, 0, 1), which is what makes
        // it bulge up; flipping either vector alone would turn it downwards.
        return Own(
            new CircleClass(Pt3D(x, y + 0.5, 0), Pt3D(-1, 0, 0), Pt3D(0, -1, 0), 0.5, 0, 180));
    }
    static Pt3D Low(EntData* e) {
        // The box starts inside out, low at 1e9 and high at -1e9, so that growing it by ordinary
        // points leaves exactly their extents.
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetExtents(e, 0, &lo, &hi);
        return lo;
    }
    static Pt3D High(EntData* e) {
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetExtents(e, 0, &lo, &hi);
        return hi;
    }
    static double Area(EntData* e) {
        double a = 0;
        // A failed measurement becomes -1, which no real area can be, so the caller's comparison
        // fails instead of passing on a stale number.
        return GEI_SurfaceArea(e, &a) ? a : -1;
    }
};

TEST_F(RailSweepTest, AddTInsertsOnlyNewValuesInsideTheList) {
    struct Case {
        const char* name;
        double t;
        // The limit handed to AddT, not the size of the array. With 3 values held, a limit of 4
        // already refuses 0.25, so a fourth value does not take the last place.
        int capacity;
        std::vector<double> after;
    };
    const Case cases[] = {
        {"within 0.005 of 0.5", 0.503, 100, {0, 0.5, 1}},
        {"between 0 and 0.5", 0.25, 100, {0, 0.25, 0.5, 1}},
        {"between 0.5 and 1", 0.75, 100, {0, 0.5, 0.75, 1}},
        {"beyond the end", 1.2, 100, {0, 0.5, 1}},
        {"before the start", -0.2, 100, {0, 0.5, 1}},
        {"no room left", 0.25, 4, {0, 0.5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case. The array is larger than the smallest capacity tried, so an
        // insertion past that limit shows up as a wrong count and stays within the array.
        double values[100] = {0, 0.5, 1};
        int count = 3;
        AddT(c.t, values, &count, c.capacity);
        EXPECT_EQ(std::vector<double>(values, values + count), c.after);
    }
}

TEST_F(RailSweepTest, StraightRailsGetThreeParametersAndCurvedOnesTheFixedSpread) {
    double values[100];
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(4, 1, 0));
    ASSERT_EQ(SURFU_RailSweepParameters(a, b, values, 100), 3);
    EXPECT_EQ(std::vector<double>(values, values + 3), (std::vector<double>{0, 0.5, 1}));
    // An arc bends the same everywhere: no turn of its curvature, so the fixed spread is added.
    CircleClass* arc = Arc(Pt3D(0, 0, 0), 4, 0, 90);
    ASSERT_EQ(SURFU_RailSweepParameters(arc, b, values, 100), 21);
    // The comparison is strict, so a repeated parameter fails as well as one out of order; a
    // repeat would lay two sections in the same place.
    for (int i = 1; i < 21; ++i)
        EXPECT_LT(values[i - 1], values[i]);
}

TEST_F(RailSweepTest, SectionsFollowTheRailsAndMeetInAPoint) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 1, 0), Pt3D(4, 0, 0)); // meets rail 1 at its end
    kvoList profiles;
    profiles.Add(Bow(0));
    // A right-handed frame at the start of the rails: the first axis runs along rail 1, the third
    // points from rail 1 to rail 2, and the first crossed with the second gives the third.
    const Pt3D frame[3] = {Pt3D(1, 0, 0), Pt3D(0, 0, -1), Pt3D(0, 1, 0)};
    // The rail points the profile was drawn between. Their distance, 1, is the width that later
    // widths are compared with to get the scale.
    const Pt3D a1(0, 0, 0), a2(0, 1, 0);
    kvoList end;
    // At t = 1 both rails are at (4, 0, 0). The width is zero, so the section comes back as a
    // point entity and not as a curve shrunk to nothing.
    ASSERT_TRUE(GetSectionListAtT(0, 0, &profiles, 1.0, rail1, rail2, frame, a1, a2, &end));
    ASSERT_EQ(end.Qty(), 1);
    auto* point = static_cast<EntData*>(end.Data(0));
    EXPECT_EQ(point->m_flags.type, ENT_POINT);
    // The list hands over bare pointers, so the test deletes each section it was given.
    delete point;

    kvoList middle;
    ASSERT_TRUE(GetSectionListAtT(0, 0, &profiles, 0.5, rail1, rail2, frame, a1, a2, &middle));
    ASSERT_EQ(middle.Qty(), 1);
    auto* section = static_cast<CurveClass*>(static_cast<EntData*>(middle.Data(0)));
    // Halfway the rails are half as far apart: the copy spans them, scaled to half.
    const Pt3D s = section->CalcOnePoint(0.0), e = section->CalcOnePoint(1.0);
    // At t = 0.5 rail 1 is at (2, 0, 0) and rail 2 at (2, 0.5, 0). The width is 0.5 against 1 at
    // the start, which gives the scale of one half.
    EXPECT_NEAR((s - Pt3D(2, 0, 0)).length(), 0, 1e-6);
    EXPECT_NEAR((e - Pt3D(2, 0.5, 0)).length(), 0, 1e-6);
    delete section;

    kvoList none;
    // The same point is passed for both rails, so the reference width is zero and no scale can be
    // formed. The call must fail and add nothing to the list.
    EXPECT_FALSE(GetSectionListAtT(0, 0, &profiles, 0.5, rail1, rail2, frame, a1, a1, &none));
    EXPECT_EQ(none.Qty(), 0);
}

TEST_F(RailSweepTest, ASurfaceSweptBetweenTwoRailsSpansThemEitherWayRound) {
    struct Case {
        const char* name;
        Pt3D start2, end2;
    };
    // With the second rail reversed, equal parameters would pair (0, 0, 0) with (4, 1, 0) and
    // twist the skin. Both cases expect the same area, so the rails' directions have to be matched
    // first.
    const Case cases[] = {
        {"rails the same way", Pt3D(0, 1, 0), Pt3D(4, 1, 0)},
        {"second rail reversed", Pt3D(4, 1, 0), Pt3D(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(23);
        s->m_s1 = 3;
        LINK_AddPCLink(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), s, LINK_SWEEP_SURF, 0,
                       LINK_CLASS_NORMAL);
        LINK_AddPCLink(Line(c.start2, c.end2), s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
        // The profile reaches the sweep inside a group.
        auto* group = Own(new GroupClass());
        LINK_AddPCLink(Bow(0), group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(group, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(s->Regen(), 1);
        // The expected area is about 6.283. Dividing by it makes the tolerance relative, one part
        // in a thousand.
        EXPECT_NEAR(Area(s) / (M_PI * 0.5 * 4), 1.0, 1e-3) << "half a tube of radius 0.5, 4 long";
        EXPECT_NEAR(Low(s).y, 0, 1e-6);
        EXPECT_NEAR(High(s).y, 1, 1e-6);
        LINK_RemoveLinks(s, 0, 0);
        LINK_RemoveLinks(group, 0, 0);
    }
}

TEST_F(RailSweepTest, KeepHeightStretchesTheProfileOnlyBetweenTheRails) {
    for (short keep : {0, 1}) {
        SCOPED_TRACE(keep);
        auto* s = Own(new ASurfClass());
        LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        LineClass* rail2 = Line(Pt3D(0, 1, 0), Pt3D(4, 2, 0)); // twice as far at the end
        kvoList profiles;
        profiles.Add(Bow(0));
        ASSERT_EQ(SSURFU_RegenRailSweepGuides(s, rail1, rail2, profiles, keep), 1);
        // The larger of the two distances from z = 0 is taken, so the check does not depend on
        // which side the bow comes out.
        const double height = std::max(std::fabs(Low(s).z), std::fabs(High(s).z));
        // The width grows from 1 to 2 along the rails. Without keep the bow's height doubles too,
        // from 0.5 to 1.0; with keep it stays at 0.5 while the width still reaches y = 2.
        EXPECT_NEAR(height, keep ? 0.5 : 1.0, 1e-3);
        EXPECT_NEAR(High(s).y, 2, 1e-6);
    }
}

TEST_F(RailSweepTest, ASolidTargetIsCappedAtBothEndsWhenOpen) {
    // A circle between the rails, touching both: a capped tube.
    auto* ring = Own(new CircleClass(Pt3D(0, 0.5, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 0.5, 0, 360));
    kvoList profiles;
    profiles.Add(ring);
    auto* solid = Own(new SolidClass());
    ASSERT_EQ(SSURFU_RegenRailSweepGuides(solid, Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)),
                                          Line(Pt3D(0, 1, 0), Pt3D(4, 1, 0)), profiles, 0),
              1);
    double volume = 0;
    // The expected volume is that of a cylinder of radius 0.5 and length 4, about 3.1416; an open
    // tube without its end caps would enclose none.
    ASSERT_EQ(GEI_ClosedVolume(solid, &volume), 1);
    EXPECT_NEAR(volume / (M_PI * 0.25 * 4), 1.0, 1e-3);
    EXPECT_EQ(profiles.Qty(), 1) << "the profiles are left as they were";

    // Any other target, or missing inputs, make nothing.
    auto* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(line, line, line, profiles, 0), 0);
    kvoList empty;
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(solid, line, line, empty, 0), 0);
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(solid, nullptr, line, profiles, 0), 0);
}

} // namespace

namespace {

// Every attempt of the sweep failing is told once, not once per attempt.
TEST_F(RailSweepTest, SweepSurfaceTellsOfItsFailureOnce) {
    auto* s = Own(new ASurfClass());
    kvoList sections;
    sections.Add(Bow(0)); // one section skins nothing
    kvoList guides;
    guides.Add(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    // Alerts gathered earlier are dropped so that the count below belongs to this call alone.
    boxes.clear();
    EXPECT_EQ(SweepSurface(s, Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)),
                           Line(Pt3D(0, 1, 0), Pt3D(4, 1, 0)), &sections, &guides, 1, 1),
              0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(s->m_s2, 2) << "a closed sweep asks for a closed skin";
    // After the failure the surface must be left without a body.
    EXPECT_EQ(GEI_GetEntity(s), nullptr);
}

} // namespace

namespace {

// The solid two-rail sweep regenerates from its rails and its grouped sections.
TEST_F(RailSweepTest, ASolidRailSweepRegeneratesFromItsLinks) {
    // SetUp installs the surface routines only, so the solid profile routines are registered here,
    // before Regen needs them.
    SOLIDU_RegisterProfiles();
    auto* solid = Own(new SolidClass());
    solid->m_flags.SetSubType(245);
    LINK_AddPCLink(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), solid, LINK_SOLID_2RAIL_SWEEP, 0,
                   LINK_CLASS_NORMAL);
    LINK_AddPCLink(Line(Pt3D(0, 1, 0), Pt3D(4, 1, 0)), solid, LINK_SOLID_2RAIL_SWEEP, 0,
                   LINK_CLASS_NORMAL);
    auto* group = Own(new GroupClass());
    LINK_AddPCLink(Own(new CircleClass(Pt3D(0, 0.5, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 0.5, 0, 360)),
                   group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(group, solid, LINK_SOLID_2RAIL_SWEEP, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(solid->Regen(), 1);
    double volume = 0;
    ASSERT_EQ(GEI_ClosedVolume(solid, &volume), 1);
    // The same rails and circle as in the direct call on a solid target, so the route through the
    // links must reach the same volume.
    EXPECT_NEAR(volume / (M_PI * 0.25 * 4), 1.0, 1e-3);
    LINK_RemoveLinks(solid, 0, 0);
    LINK_RemoveLinks(group, 0, 0);
}

} // namespace
