// Net fitting of closed skins: the closed-skin section rule and the fit's answer without a net
// surface.
#include "modeling/acis/tests/curves_test_util.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/netfit.h"

#include <cmath>

namespace {

// Checks closed skins built from straight profiles whose sections can be worked out by hand. The
// tests fill a profile list, hand its address to SurfRules and ask GetClosedSkin for the section
// at a parameter between 0 and 1; the list must outlive the rules that point to it. The last test
// calls the net fit directly.
class NetFitTest : public curves_test::CurvesTest {
protected:
    // Rings of lines around the z axis: profile i runs from radius 1 to radius 2 at angle i.
    kvoList Ring(int count) {
        kvoList list;
        // Runs through count itself to close the ring: Ring(6) makes 7 lines, and i = 6 wraps to
        // angle 0, so the last repeats the first exactly.
        for (int i = 0; i <= count; ++i) {
            const double a = 2 * curves_test::kPi * (i % count) / count;
            const Pt3D dir(std::cos(a), std::sin(a), 0);
            list.Add(Line(Pt3D(dir.x, dir.y, 0), Pt3D(2 * dir.x, 2 * dir.y, 1)));
        }
        return list;
    }
};

} // namespace

TEST_F(NetFitTest, ClosedSectionsMeetThemselvesWithOneTangent) {
    kvoList profiles = Ring(6);
    SurfRules rules;
    rules.profiles = &profiles;
    auto* section = dynamic_cast<CurveClass*>(Own(GetClosedSkin(0.5, &rules)));
    ASSERT_NE(section, nullptr);
    Pt3D p0, t0, p1, t1;
    section->CalcOnePoint(1, 0.0, &p0, &t0);
    section->CalcOnePoint(1, 1.0, &p1, &t1);
    EXPECT_LT((p0 - p1).length(), 1e-9);
    // Normalized first, so only the tangents' directions are compared, not their lengths.
    t0.normalize();
    t1.normalize();
    EXPECT_LT((t0 - t1).length(), 1e-6);
    // Radius 1.5 all round.
    EXPECT_NEAR(std::hypot(p0.x, p0.y), 1.5, 1e-9);
}

TEST_F(NetFitTest, TouchingProfilesGiveAPointSection) {
    kvoList profiles;
    LineClass* a = Line(Pt3D(1, 0, 0), Pt3D(2, 0, 1));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(0, 2, 1));
    LineClass* c = Line(Pt3D(-1, 0, 0), Pt3D(-2, 0, 1));
    // Lines a and b share the start (1, 0, 0), so the section at 0 collapses to a point; their
    // ends differ, so the one at 1 does not.
    for (LineClass* l : {a, b, c, a})
        profiles.Add(l);
    SurfRules rules;
    rules.profiles = &profiles;
    EntData* at0 = Own(GetClosedSkin(0.0, &rules));
    ASSERT_NE(at0, nullptr);
    EXPECT_EQ(at0->m_flags.type, ENT_POINT);
    EntData* at1 = Own(GetClosedSkin(1.0, &rules));
    ASSERT_NE(at1, nullptr);
    EXPECT_NE(at1->m_flags.type, ENT_POINT);
}

TEST_F(NetFitTest, MoreProfilesThanTheOldWorkBufferHeld) {
    kvoList profiles;
    // Gives 4101 profiles, counting the repeated first one.
    const int n = 4100;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * curves_test::kPi * (i % n) / n;
        profiles.Add(
            Line(Pt3D(std::cos(a), std::sin(a), 0), Pt3D(2 * std::cos(a), 2 * std::sin(a), 1)));
    }
    SurfRules rules;
    rules.profiles = &profiles;
    auto* section = dynamic_cast<CurveClass*>(Own(GetClosedSkin(0.5, &rules)));
    ASSERT_NE(section, nullptr);
    EXPECT_NEAR(std::hypot(section->CalcOnePoint(0.25).x, section->CalcOnePoint(0.25).y), 1.5,
                1e-3);
}

TEST_F(NetFitTest, NoNetSurfaceMeansNoFit) {
    kvoList profiles = Ring(4);
    ASurfClass surface;
    // A failed fit must answer 0 and leave the surface without a body; null arguments also answer
    // 0.
    EXPECT_EQ(NETFIT_ClosedSkin(&profiles, &surface), 0);
    EXPECT_EQ(GEI_GetEntity(&surface), nullptr);
    EXPECT_EQ(NETFIT_ClosedSkin(nullptr, &surface), 0);
    EXPECT_EQ(NETFIT_ClosedSkin(&profiles, nullptr), 0);
}
