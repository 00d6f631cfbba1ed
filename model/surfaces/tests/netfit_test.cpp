// Net fitting of closed skins: the closed-skin section rule, the fitted skin and the fit's
// answer without a net surface.
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/netfit.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cmath>

namespace {

// Fixture for the closed skin tests. Its base supplies the line maker and Own, and Ring builds a
// family of profiles that ends where it began.
class NetFitTest : public curves_test::CurvesTest {
protected:
    // Rings of lines around the z axis: profile i runs from radius 1 to radius 2 at angle i.
    kvoList Ring(int count) {
        kvoList list;
        for (int i = 0; i <= count; ++i) {
            // The remainder turns the last angle back to exactly 0, so the list holds count + 1
            // lines and the last one repeats the first. With count 6, i = 6 gives angle 0 again,
            // not a rounded full turn.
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
    // A point section would make the cast null, so the assertion below stops the test before the
    // curve is used.
    auto* section = dynamic_cast<CurveClass*>(Own(GetClosedSkin(0.5, &rules)));
    ASSERT_NE(section, nullptr);
    Pt3D p0, t0, p1, t1;
    section->CalcOnePoint(1, 0.0, &p0, &t0);
    section->CalcOnePoint(1, 1.0, &p1, &t1);
    EXPECT_LT((p0 - p1).length(), 1e-9);
    // Only the direction has to agree at the seam, so the lengths are taken out before comparing.
    t0.normalize();
    t1.normalize();
    EXPECT_LT((t0 - t1).length(), 1e-6);
    // Radius 1.5 all round.
    EXPECT_NEAR(std::hypot(p0.x, p0.y), 1.5, 1e-9);
}

TEST_F(NetFitTest, TouchingProfilesGiveAPointSection) {
    // At parameter 0 the section runs through (1,0,0), (1,0,0), (-1,0,0) and (1,0,0). One pair of
    // touching neighbours is enough for a point, although the third profile starts elsewhere. At
    // parameter 1 the three ends differ.
    kvoList profiles;
    LineClass* a = Line(Pt3D(1, 0, 0), Pt3D(2, 0, 1));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(0, 2, 1));
    LineClass* c = Line(Pt3D(-1, 0, 0), Pt3D(-2, 0, 1));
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
    // The loop runs to n inclusive, so 4101 profiles are added and the last closes the ring.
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
    // The radius is the same all round, so the check holds wherever parameter 0.25 falls among the
    // profiles.
    EXPECT_NEAR(std::hypot(section->CalcOnePoint(0.25).x, section->CalcOnePoint(0.25).y), 1.5,
                1e-3);
}

TEST_F(NetFitTest, ClosedSkinsAreFittedThroughTheNet) {
    for (int count : {4, 6}) {
        SCOPED_TRACE(count);
        kvoList profiles = Ring(count);
        ASurfClass surface;
        ASSERT_EQ(NETFIT_ClosedSkin(&profiles, &surface), 1);
        ASSERT_NE(GEI_GetEntity(&surface), nullptr);
        // Sections between those at 0, 1/3, 2/3 and 1 already lie on the first net: four
        // sections, one cubic span across them.
        std::vector<TestNet> faces(1);
        ASSERT_EQ(ReadSurface(&surface, faces[0]), 1);
        EXPECT_EQ(faces[0].countU, 4);
        // The skin holds every profile and, within the fit's tolerance, every section between.
        double onProfiles = 0.0, onSections = 0.0;
        SurfRules rules;
        rules.profiles = &profiles;
        // The values 0.2, 0.5 and 0.9 lie between the net's own sections, where the surface is not
        // held directly.
        for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
            for (long i = 0; i < profiles.Qty(); ++i) {
                const Pt3D p = static_cast<CurveClass*>(profiles.Data(i))->CalcOnePoint(t);
                Pt3D closest, du, dv;
                // Only the closest point matters here. Its distance from p is the error, and the
                // derivatives go unused.
                ASSERT_TRUE(GEI_SurfaceDerivatives(&surface, p, &closest, &du, &dv));
                onProfiles = std::max(onProfiles, (closest - p).length());
            }
            auto* section = dynamic_cast<CurveClass*>(Own(GetClosedSkin(t, &rules)));
            ASSERT_NE(section, nullptr);
            // Ten samples from 0.05 to 0.95 keep clear of the seam at 0 and 1.
            for (double s = 0.05; s < 1.0; s += 0.1) {
                const Pt3D p = section->CalcOnePoint(s);
                Pt3D closest, du, dv;
                ASSERT_TRUE(GEI_SurfaceDerivatives(&surface, p, &closest, &du, &dv));
                onSections = std::max(onSections, (closest - p).length());
            }
        }
        // The profiles are held far more tightly than the sections between them, which need only
        // meet the fit's tolerance.
        EXPECT_LT(onProfiles, 1e-6);
        EXPECT_LT(onSections, 0.001);
        GEI_Delete(&surface);
    }
}

TEST_F(NetFitTest, NoNetSurfaceMeansNoFit) {
    // Profiles lying on each other give point sections only: no net can be built.
    kvoList profiles;
    LineClass* a = Line(Pt3D(1, 0, 0), Pt3D(2, 0, 1));
    profiles.Add(a);
    profiles.Add(a);
    ASurfClass surface;
    EXPECT_EQ(NETFIT_ClosedSkin(&profiles, &surface), 0);
    EXPECT_EQ(GEI_GetEntity(&surface), nullptr);
    // The ring is a usable family, so the last refusal can only come from the missing surface.
    kvoList ring = Ring(4);
    EXPECT_EQ(NETFIT_ClosedSkin(nullptr, &surface), 0);
    EXPECT_EQ(NETFIT_ClosedSkin(&ring, nullptr), 0);
}
