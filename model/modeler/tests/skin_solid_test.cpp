// The skin solid: closed sections give a closed, valid solid; the forms the modeler cannot do are
// shown or kept quiet by the no-twist value; the settings changed for a skin read back.

#include "model/modeler/gei_skin_solid.h"

#include "foundation/kernel/options.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/solids/solid.h"

namespace {

using namespace curves_test;

// Gives the skin tests their square sections and a way to set a solid's dimensions by numbers that
// start at 1, so Set(s, 5, v) writes the dimension at index 4.
class SkinSolidTest : public CurvesTest {
protected:
    // Each section is a square of side 2 whose fifth point repeats the first to close it. Its area
    // is 4, so a straight skin over heights 0 to h has the volume 4 * h.
    kvoList Squares(std::initializer_list<double> heights) {
        kvoList l;
        for (double z : heights)
            l.Add(Polyline({{0, 0, z}, {2, 0, z}, {2, 2, z}, {0, 2, z}, {0, 0, z}}));
        return l;
    }
    void Set(SolidClass* s, int i, double v) { SOLIDU_Dim(s->data, i - 1) = v; }
};

TEST_F(SkinSolidTest, ClosedSectionsGiveAClosedValidSolid) {
    struct Case {
        const char* name;
        kvoList sections;
        double volume;
    };
    kvoList circles;
    circles.Add(Arc(Pt3D(0, 0, 0), 1, 0, 360));
    circles.Add(Arc(Pt3D(0, 0, 3), 1, 0, 360));
    // The volumes are area times height: 4 * 1 = 4, 4 * 2 = 8, and for the circles of radius 1 at
    // heights 0 and 3, pi * 3.
    const Case cases[] = {
        {"two squares", Squares({0, 1}), 4.0},
        {"three squares", Squares({0, 1, 2}), 8.0},
        {"two circles", circles, kPi * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = MakeSolid(c.name);
        // The row is const and GEI_SkinSolid takes a pointer to a list it may change, so it is
        // given a copy.
        kvoList sections = c.sections;
        ASSERT_EQ(GEI_SkinSolid(&sections, nullptr, s), 1);
        auto* body = static_cast<BODY*>(GEI_GetEntity(s));
        EXPECT_EQ(GEI_ClosedBody(body, 0), 1);
        EXPECT_EQ(GEI_CheckEntity(body), 1);
        double volume = 0;
        ASSERT_EQ(ACISCalcVolume(body, &volume), 1);
        EXPECT_NEAR(volume, c.volume, 1e-3);
    }
    EXPECT_TRUE(boxes.empty());
}

// A draft angle is stored with 360 added, so that a draft of 0 degrees differs from no draft at
// all: 360 is 0 degrees, 370 is ten out and 350 is ten in, while 0 switches the draft off.
TEST_F(SkinSolidTest, SkinsNormalToTheirSectionsOrDraftedCloseToo) {
    struct Case {
        const char* name;
        double perpendicular, v5, v6;
        double volume; // below 0: more than the prism's 4
    } const cases[] = {
        {"normal to the sections: the prism", 1, 0, 0, 4.0},
        {"drafts of 0 degrees: the prism", 0, 360, 360, 4.0},
        {"ten degrees out and ten in: a barrel", 0, 370, 350, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList sections = Squares({0, 1});
        SolidClass* s = MakeSolid(c.name);
        Set(s, 5, c.v5);
        Set(s, 6, c.v6);
        Set(s, 7, c.perpendicular);
        ASSERT_EQ(GEI_SkinSolid(&sections, nullptr, s), 1);
        auto* body = static_cast<BODY*>(GEI_GetEntity(s));
        EXPECT_EQ(GEI_ClosedBody(body, 0), 1);
        EXPECT_EQ(GEI_CheckEntity(body), 1);
        double volume = 0;
        ASSERT_EQ(ACISCalcVolume(body, &volume), 1);
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, 1e-4);
        } else {
            // The barrel's exact volume is not worked out; 4.05 is far enough above the prism's 4
            // that a skin which ignored the drafts would fail.
            EXPECT_GT(volume, 4.05);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// Each row is a skin that fails, and the value in dimension 2 decides whether the user hears of
// it: 0 keeps the failure quiet, 1 shows one alert. The right angle in the last row is 450 - 360 =
// 90 degrees.
TEST_F(SkinSolidTest, FailuresAreShownOnlyWhileNoTwistIsSet) {
    kvoList sections = Squares({0, 1});
    kvoList guides;
    // The guide joins the corners at x = 0, y = 0 of the two squares, so it touches both sections.
    guides.Add(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 1)));
    struct Case {
        const char* name;
        double noTwist;
        bool guided;
        double v5, v6;
        size_t alerts;
    } const cases[] = {
        {"closed along guides, no twist off: quiet for the retry", 0, true, 0, 0, 0},
        {"closed along guides, no twist on: shown", 1, true, 0, 0, 1},
        {"drafts of a right angle", 1, false, 450, 450, 1},
    };
    // The modeler's tolerance is global. It is noted before the loop to show that a failed skin
    // also leaves it as it was.
    const double resabs = SPAresabs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* s = MakeSolid(c.name);
        Set(s, 2, c.noTwist);
        Set(s, 5, c.v5);
        Set(s, 6, c.v6);
        // The modeler closes no skin along guides.
        s->data.S2 = c.guided ? 2 : 0;
        EXPECT_EQ(GEI_SkinSolid(&sections, c.guided ? &guides : nullptr, s), 0);
        EXPECT_EQ(boxes.size(), c.alerts);
        EXPECT_EQ(GEI_GetEntity(s), nullptr);
        EXPECT_EQ(double(SPAresabs), resabs);
    }
    // A draft stored as 10 (not beyond 180) is off: the plain skin.
    SolidClass* s = MakeSolid("no draft");
    // 10 lies below the limit for a stored draft, so both ends count as undrafted and the skin
    // succeeds where 450 failed.
    Set(s, 5, 10);
    Set(s, 6, 10);
    EXPECT_EQ(GEI_SkinSolid(&sections, nullptr, s), 1);
}

TEST_F(SkinSolidTest, OpenSectionsAndSingleSectionsMakeNoSolid) {
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    open.Add(Line(Pt3D(0, 0, 1), Pt3D(1, 0, 1)));
    SolidClass* s = MakeSolid("open");
    // With 1 here a failure of the skin itself would be shown, so the empty boxes below mean that
    // the open result was turned down without an alert.
    Set(s, 2, 1);
    // The skin succeeds but has no caps: nothing shown, no body.
    EXPECT_EQ(GEI_SkinSolid(&open, nullptr, s), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GEI_GetEntity(s), nullptr);
    kvoList one = Squares({0});
    EXPECT_EQ(GEI_SkinSolid(&one, nullptr, s), 0);
    // Nothing was shown for the open sections, so this one box belongs to the single section.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SkinSolidTest, SettingsChangedForTheSkinReadTheirEarlierValues) {
    kvoList sections = Squares({0, 1});
    // Both values are tried because a skin that left its own fixed setting behind would still
    // agree with one of them, but not with both.
    for (int before : {0, 1}) {
        SCOPED_TRACE(before);
        api_set_int_option("align_corners", before);
        api_set_int_option("match_corners", before);
        globals->m_interruptOn = static_cast<unsigned char>(before);
        ASSERT_EQ(GEI_SkinSolid(&sections, nullptr, MakeSolid("skin")), 1);
        // -1 is no value of either option, so a read that wrote nothing is caught.
        int align = -1, match = -1;
        api_get_int_option("align_corners", align);
        api_get_int_option("match_corners", match);
        EXPECT_EQ(align, before);
        EXPECT_EQ(match, before);
        EXPECT_EQ(globals->m_interruptOn, before);
    }
    // The options belong to the session and not to the test, so they go back to 1, the value a
    // session starts with.
    api_set_int_option("align_corners", 1);
    api_set_int_option("match_corners", 1);
}

} // namespace
