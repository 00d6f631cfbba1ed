/*
 * Checks the render options: the table of mode names and ids, their round trip through the ini
 * file, the options dialog's effect on the view, and two depth helpers. Everything works on the
 * one global RenderOptions, so both fixtures reset it before and after each test. RenderIni sends
 * the ini file to a scratch folder; ShadeOptions supplies its own globals and view and replaces
 * the dialog with a function put in a slot.
 */
#include "display/views/rendermodes.h"
#include "foundation/basics/testing/scratchdir.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_draw3d.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The folder override and RenderOptions are process-wide and outlive a test, so SetUp and TearDown
// both set them.
class RenderIni : public ::testing::Test {
protected:
    void SetUp() override {
        FILE_OverrideBaseFolders(dir.Path() + "user/", dir.Path() + "all/", dir.Path() + "app/");
        // The path must be built after the folders are overridden, or it would name a file outside
        // the scratch folder. An ofstream creates no directories, hence the next step.
        path = FILE_BuildIniFile(2, 7);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        RenderOptions = RenderClass();
    }
    void TearDown() override {
        FILE_OverrideBaseFolders("", "", "");
        RenderOptions = RenderClass();
    }
    // Truncating drops the keys of the case before, so a key missing from the body is really
    // missing from the file.
    void Write(const std::string& body) {
        std::ofstream(path, std::ios::trunc) << "[RenderOptions]\n" << body;
    }
    std::string Read() {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ScratchDir dir{"renderini"};
    std::string path;
};

TEST(RenderModes, NamesAndIdsComeFromTheTable) {
    char buf[64];
    EXPECT_STREQ(RenderClass::GetRenderStr(9, buf, 64), "Unknown");
    // A size of 5 leaves room for four characters and the terminator. With no buffer, as on the
    // next line, the full name is still returned.
    EXPECT_STREQ(RenderClass::GetRenderStr(4, buf, 5), "Gour");
    EXPECT_STREQ(RenderClass::GetRenderStr(27, nullptr, 0), "User Preset");
    struct Case {
        const char* name;
        unsigned char id;
    };
    // Only the whole name matches, in either case: a leading part or a trailing space gives 0, the
    // same id as for null.
    const Case cases[] = {{"phong", 5},   {"PHONG W/EDGES", 6},
                          {"Phong w", 0}, {"Raytrace, Sh On, AA", 26},
                          {"", 0},        {"Wireframe ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderClass::GetRenderId(c.name), c.id);
    }
    EXPECT_EQ(RenderClass::GetRenderId(nullptr), 0);
    for (unsigned m = 0; m < 40; ++m) {
        const bool shaded = (m >= 2 && m <= 6) || (m >= 21 && m <= 26);
        EXPECT_EQ(RND_ModeIsShaded(m), shaded) << m;
    }
}

TEST_F(RenderIni, RestoringLooksNamesUpAndFallsBackToTheDefaults) {
    struct Case {
        const char* body;
        unsigned char staticMode, dynamicMode, nowMode, userShaded;
        const char* preset;
    };
    // A name that is not found spoils only its own key: Nonsense gives the default 1 while Flat
    // and Hidden beside it still load as 2 and 7. The preset is taken only when the now mode is
    // 27, so Studio is dropped with Gouraud.
    const Case cases[] = {
        {"StaticMode=phong\n", 5, 1, 3, 6, ""},
        {"StaticMode=Nonsense\nDynamicMode=Flat\nUserShadedStaticMode=Hidden\n", 1, 2, 3, 7, ""},
        {"NowMode=Gouraud\nRenderPreset=Studio\n", 1, 1, 3, 6, ""},
        {"NowMode=user preset\nRenderPreset=Studio\n", 1, 1, 27, 6, "Studio"},
        {"", 1, 1, 3, 6, ""},
    };
    // RenderOptions is not reset between cases, so loading must overwrite what the case before
    // left: the last, empty body has to turn mode 27 and Studio back into 3 and no preset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Write(c.body);
        RND_CreateRenderOptions();
        EXPECT_EQ(RenderOptions.staticMode, c.staticMode);
        EXPECT_EQ(RenderOptions.dynamicMode, c.dynamicMode);
        EXPECT_EQ(RenderOptions.nowMode, c.nowMode);
        EXPECT_EQ(RenderOptions.userShadedStaticMode, c.userShaded);
        EXPECT_EQ(RenderOptions.renderPreset, c.preset);
        EXPECT_TRUE(RenderOptions.flipNormals);
        EXPECT_TRUE(RenderOptions.doubleBuffer);
        EXPECT_FALSE(RenderOptions.eyeClip);
        EXPECT_FLOAT_EQ(RenderOptions.transparencyIntensity, 20.0f);
        EXPECT_FLOAT_EQ(RenderOptions.clipPlaneTransparencyIntensity, 80.0f);
    }
}

TEST_F(RenderIni, SavedOptionsComeBackAndUnknownModesAreSavedAsUnknown) {
    // Mode 9 has no name in the table, so it is written as Unknown and comes back as the default
    // 1.
    RenderOptions.staticMode = 9;
    RenderOptions.dynamicMode = 4;
    RenderOptions.nowMode = 27;
    RenderOptions.renderPreset = "Night";
    RenderOptions.flipNormals = false;
    RenderOptions.antiAlias = 1;
    RenderOptions.facetEdges = true;
    RenderOptions.useClipPlanes = true;
    RenderOptions.transparencyIntensity = 35.5f;
    RenderOptions.clipPlaneTransparencyIntensity = 60.0f;
    RenderOptions.userShadedStaticMode = 2;
    RenderOptions.useEnvironmentMap = true;
    RND_DestroyRenderOptions();
    const std::string text = Read();
    EXPECT_NE(text.find("StaticMode=Unknown"), std::string::npos) << text;
    EXPECT_EQ(text.find("AntiAlias"), std::string::npos) << "anti-aliasing is never saved";

    RND_CreateRenderOptions();
    EXPECT_EQ(RenderOptions.staticMode, 1);
    EXPECT_EQ(RenderOptions.dynamicMode, 4);
    EXPECT_EQ(RenderOptions.nowMode, 27);
    EXPECT_EQ(RenderOptions.renderPreset, "Night");
    EXPECT_FALSE(RenderOptions.flipNormals);
    EXPECT_EQ(RenderOptions.antiAlias, 0);
    EXPECT_TRUE(RenderOptions.facetEdges);
    EXPECT_TRUE(RenderOptions.useClipPlanes);
    EXPECT_FLOAT_EQ(RenderOptions.transparencyIntensity, 35.5f);
    EXPECT_FLOAT_EQ(RenderOptions.clipPlaneTransparencyIntensity, 60.0f);
    EXPECT_EQ(RenderOptions.userShadedStaticMode, 2);
    EXPECT_TRUE(RenderOptions.useEnvironmentMap);
}

class ShadeOptions : public ::testing::Test {
protected:
    void SetUp() override {
        globals = &g;
        curview = &view;
        RenderOptions = RenderClass();
    }
    // The slot's function may refer to locals of a finished test, and the global pointers to
    // members about to be destroyed, so all three are cleared here.
    void TearDown() override {
        RND_RenderOptsDlgSlot() = nullptr;
        curview = nullptr;
        globals = nullptr;
        RenderOptions = RenderClass();
    }
    GlobalClass g;
    ViewClass view;
};

TEST_F(ShadeOptions, OnlyAChangeRepaintsAndAShadedStaticModeIsRemembered) {
    struct Case {
        const char* name;
        std::function<void(RenderOptsDlgValues&)> edit;
        short ok;
        long repaints;
        unsigned char userShaded;
    };
    // Cancelling repaints even with nothing edited, while a new dynamic mode alone does not.
    // Static mode 2 is shaded and becomes the remembered one; 7 is not, so 6 stays.
    const Case cases[] = {
        {"ok unchanged", [](RenderOptsDlgValues&) {}, 1, 0, 6},
        {"cancel repaints", [](RenderOptsDlgValues&) {}, 0, 1, 6},
        {"transparency", [](RenderOptsDlgValues& v) { v.transparencyIntensity = 50; }, 1, 1, 6},
        {"culling", [](RenderOptsDlgValues& v) { v.cullSolids = 0; }, 1, 1, 6},
        {"static flat", [](RenderOptsDlgValues& v) { v.staticMode = 2; }, 1, 1, 2},
        {"static hidden", [](RenderOptsDlgValues& v) { v.staticMode = 7; }, 1, 1, 6},
        {"dynamic only", [](RenderOptsDlgValues& v) { v.dynamicMode = 5; }, 1, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions = RenderClass();
        // Puts the culling switch back on, so that the culling case sees a change and the cases
        // after it do not.
        g.m_renderFlags = 1;
        RND_RenderOptsDlgSlot() = [&c](RenderOptsDlgValues& v) {
            c.edit(v);
            return c.ok;
        };
        // The view lives through all cases and its count keeps growing, so only the difference
        // counts.
        const long before = view.RepaintCount();
        RND_SetOptions();
        EXPECT_EQ(view.RepaintCount() - before, c.repaints);
        EXPECT_EQ(RenderOptions.userShadedStaticMode, c.userShaded);
    }
    // The transparency reaches the 3D layer as (1 - percent / 100) x 255.
    RenderOptions = RenderClass();
    // At 50 percent the alpha is 0.5 x 255 = 127.5, cut to 127. The now mode is 4, not 27, so the
    // preset text is discarded.
    RND_RenderOptsDlgSlot() = [](RenderOptsDlgValues& v) {
        v.transparencyIntensity = 50;
        v.nowMode = 4;
        v.preset = "kept only for the preset mode";
        return short(1);
    };
    RND_SetOptions();
    SYS_UseTransparencyFactor();
    EXPECT_EQ(SYS_3DAlpha(), 127);
    EXPECT_FLOAT_EQ(RenderOptions.transparencyIntensity, 50.0f);
    EXPECT_EQ(RenderOptions.renderPreset, "");
    // The factor belongs to the 3D layer, which TearDown does not reset.
    SYS_SetTransparencyFactor(0);
}

TEST_F(ShadeOptions, DepthOffsetIsShortenedForAShallowDepthRange) {
    globals = nullptr; // the depth range is then the eye's distance less 0.001
    view.viewMin = Pt3D(0, 0, -10);
    view.viewMax = Pt3D(1000, 10, 10);
    view.refPt = Pt3D(0, 0, 0);
    struct Case {
        double eyeDistance;
        short kind;
        double length;
        double towardsEye; // +1 along target to eye
    };
    // At 1.001 the depth range is 1 and the offset only 0.3; at 100.001 the range is 100 and kind
    // 0 gets its full 3.5. Kinds 1 and 3 mirror 0 and 2, pointing away from the eye.
    const Case cases[] = {{1.001, 0, 0.3, 1},
                          {100.001, 0, 3.5, 1},
                          {100.001, 1, 3.5, -1},
                          {100.001, 2, 4.2, 1},
                          {100.001, 3, 4.2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        view.eyePt = Pt3D(0, 0, c.eyeDistance);
        const Pt3D d = RND_GetDepth(c.kind);
        EXPECT_NEAR(d.z, c.towardsEye * c.length, 1e-9);
        EXPECT_NEAR(d.x, 0, 1e-12);
    }
    view.eyePt = Pt3D(0, 0, 7);
    EXPECT_NEAR(RND_GetDepth(9).z, 7, 1e-12) << "other kinds: eye minus target";
}

// With m_draw3D off the result is 0 even for shaded mode 3. With it on, modes 7 and 12, neither of
// them shaded, give 1.
TEST_F(ShadeOptions, WireDepthNeedsA3DPassAndSkipsLineModes) {
    g.m_draw3D = 0;
    EXPECT_EQ(RND_SetWireDepth(0, 3, nullptr, 1), 0);
    g.m_draw3D = 1;
    EXPECT_EQ(RND_SetWireDepth(0, 7, nullptr, 1), 1);
    EXPECT_EQ(RND_SetWireDepth(4, 12, nullptr, 1), 1);
    g.m_draw3D = 0;
}

} // namespace
