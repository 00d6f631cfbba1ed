// The render world: its settings' refusals, its timer, the engine it starts and stops, the
// facet meshes it makes, and a render through it.
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filemgr/basefolders.h"
#include "foundation/geometry/facet.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/logging/testing/logcapture.h"
#include "interaction/dialogs/tests/englishstrings.h"
#include "model/annotations/group.h"
#include "model/annotations/pict.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/kvoshader.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderimage.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/sunlight.h"
#include "model/render/testing/matte.h"
#include "model/render/wireframeprops.h"
#include "model/solids/solid.h"
#include "model/views/light.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The application's globals for as long as it lives: placing a decal reads the drawing's
// extents.
struct AppGlobals {
    std::unique_ptr<GlobalClass> app = std::make_unique<GlobalClass>();
    GlobalClass* const before = globals;
    AppGlobals() { globals = app.get(); }
    ~AppGlobals() { globals = before; }
};

// A solid of one face: the 4 x 4 square about the origin in z = 0, facing +z.
void MakeSquareFace(SolidClass& solid) {
    solid.data.Facets.Prepare(1, 4, 1, 4, false);
    const float corners[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (const auto& c : corners) {
        solid.data.Facets.AddVertex(1, c[0], c[1], 0);
        solid.data.Facets.AddNormal(1, 0, 0, 1);
    }
    const int32_t quad[4] = {0, 1, 2, 3};
    solid.data.Facets.AddFacet(1, quad, quad);
}

// Each test's worlds keep their settings ("Render.ini") in a user folder of its own.
class RenderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("QM_POVRAY");
        FILE_OverrideBaseFolders(user.Path(), "", "");
    }
    void TearDown() override {
        FILE_OverrideBaseFolders("", "", "");
        unsetenv("QM_POVRAY");
    }
    ScratchDir user{"renderworld_"};
};

// "ImagePaths" of the render settings add folders after the textures folder's copies, in file
// order, each ending in "/"; empty values and one that would make the joined path pass 2047
// characters are left out.
TEST_F(RenderWorld, TheImagePathsOfTheSettingsAreFurtherTextureFolders) {
    {
        IniFile ini(FILE_BuildIniFile(2, 7), true);
        ini.PutStr("ImagePaths", "Path1", "/srv/pictures");
        ini.PutStr("ImagePaths", "Path2", "");
        ini.PutStr("ImagePaths", "Path3", std::string(2040, 'x').c_str());
        ini.PutStr("ImagePaths", "Path4", "/home/me/maps/");
    }
    EXPECT_EQ(REN2_ImagePaths(), (std::vector<std::string>{"/srv/pictures/", "/home/me/maps/"}));
    EXPECT_EQ(REN2_TextureFolders({"/a/"}),
              (std::vector<std::string>{"/a/", "/srv/pictures/", "/home/me/maps/"}));
}

// A line light is a light for each straight piece, sharing the intensity by length; every
// piece takes the entity's own shadow settings. A polyline of no length lights nothing.
TEST_F(RenderWorld, ALineLightsPiecesShareItsIntensityAndTakeItsShadows) {
    kvoRenderWorld world;
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    EXPECT_EQ(
        world.AddLineGoniometricLight(1, white, {Pt3D(0, 0, 0), Pt3D(0, 0, 0)}, nullptr, 0.1, 1),
        0);
    ASSERT_EQ(world.AddLineGoniometricLight(1, white, {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 1, 0)},
                                            nullptr, 0.1, 1),
              1);
    ASSERT_EQ(world.LightCount(), 2u);
    LightClass entity(kLightLine, 1.0);
    entity.m_shadowType = 5;
    entity.m_shadowResolution = 512;
    entity.m_shadowSoftness = 2.5;
    entity.m_shadowQuality = 6;
    ASSERT_EQ(world.PrepareLastLightShadows(entity, 2), 1);
    const float shares[2] = {0.75f, 0.25f};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        LtValue v;
        ASSERT_EQ(LiShaderGetArg(world.Scene().lights[i], "intensity", &v), 0);
        EXPECT_FLOAT_EQ(v.sf, shares[i]);
        ASSERT_EQ(LiShaderGetArg(world.Scene().lights[i], "shadow softness", &v), 0);
        EXPECT_EQ(v.df, 2.5);
        ASSERT_EQ(LiShaderGetArg(world.Scene().lights[i], "shadow quality", &v), 0);
        EXPECT_EQ(v.i32, 6);
    }
}

TEST_F(RenderWorld, SettingsRefuseWhatTheyCannotHold) {
    kvoRenderWorld world;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        short result;
    };
    const Case cases[] = {
        {"parallel", world.SetViewProjection(2)},
        {"projection 3", short(!world.SetViewProjection(3))},
        {"projection 0", short(!world.SetViewProjection(0))},
        {"field 20", world.SetViewOrthoFieldOfView(20)},
        {"field 0", short(!world.SetViewOrthoFieldOfView(0))},
        {"field -1", short(!world.SetViewPerspFieldOfView(-1))},
        {"field NaN", short(!world.SetViewPerspFieldOfView(nan))},
        {"clipping 1..50", world.SetClipping(1, 50)},
        {"clipping 5..5", short(!world.SetClipping(5, 5))},
        {"clipping 10..1", short(!world.SetClipping(10, 1))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, 1) << c.what;
    EXPECT_EQ(world._Projection, 2);
    EXPECT_EQ(world._OrthoFieldOfView, 20);
    EXPECT_EQ(world._PerspFieldOfView, 65) << "refused values leave the default";
    EXPECT_EQ(world._PhotoProps->clip_near, 1);
    EXPECT_EQ(world._PhotoProps->clip_far, 50);
}

// The user's settings live in "Render.ini": without its two sections a world has the defaults
// and a parallel projection; what the last world to go holds is read by the next one; a world
// that goes while another lives writes nothing.
TEST_F(RenderWorld, TheUsersSettingsComeFromRenderIniAndGoBackToIt) {
    const std::string path = FILE_BuildIniFile(2, 7);
    ASSERT_FALSE(path.empty());
    {
        IniFile ini(path, true);
        ini.PutStr("RenderOptions", "StaticMode", "Wireframe"); // another section of the file
    }
    {
        kvoRenderWorld world;
        EXPECT_EQ(world._Projection, 2) << "\"UsePerspective\" missing is false";
        EXPECT_EQ(world._PhotoProps->max_refl, 16);
        EXPECT_DOUBLE_EQ(world._PhotoProps->sample_cutoff, 0.1);
        EXPECT_EQ(world._ImgWidth, 64u);
        EXPECT_EQ(world._ImgHeight, 64u);
        EXPECT_EQ(world._ImgType, 19);
        EXPECT_EQ(world._OrthoFieldOfView, 12);
        EXPECT_EQ(world._PerspFieldOfView, 65);
        EXPECT_EQ(world._PhotoProps->use_ambient_light, 1);
        EXPECT_EQ(world._Shadows, 1);
        EXPECT_EQ(world._PhotoProps->auto_clip, 1);
        EXPECT_EQ(world._PhotoProps->transparency, 1);
        EXPECT_EQ(world._PhotoProps->oversampling_level, 1u);
        // Settings the user changed.
        world.SetViewProjection(1);
        world.SetViewOrthoFieldOfView(7.5);
        world._ImgWidth = 320;
        world._ImgType = 22;
        std::snprintf(world._ImgFileName, sizeof world._ImgFileName, "%s", "/tmp/out.jpg");
        world._PhotoProps->max_refl = 5;
        world._PhotoProps->anti_aliasing = 1;
        world._PhotoProps->use_ambient_light = 0;
        world._PhotoProps->min_ray_contribution = 2.25;
        world._AmbientLightColor = RGB8(10, 20, 30);
        {
            kvoRenderWorld second;
            second._ImgWidth = 99;
        }
        // Every world reads the settings, this one among them, so it is set after the second.
        kvoRenderWorld::LIGHT_DefAmbientIntensity = 0.35;
        EXPECT_EQ(IniFile(path, false).LookupSection("PhotoRealRenderSettings"), false)
            << "a world that goes while another lives writes nothing";
    }
    IniFile ini(path, false);
    char text[64] = {};
    ini.GetStr("PhotoRealRenderSettings", "UsePerspective", "", text, sizeof text);
    EXPECT_STREQ(text, "TRUE");
    EXPECT_TRUE(ini.LookupSection("RenderOptions")) << "the file's other sections stay";
    kvoRenderWorld next;
    EXPECT_EQ(next._Projection, 1);
    EXPECT_EQ(next._OrthoFieldOfView, 7.5);
    EXPECT_EQ(next._ImgWidth, 320u);
    EXPECT_EQ(next._ImgType, 22);
    EXPECT_STREQ(next._ImgFileName, "/tmp/out.jpg");
    EXPECT_EQ(next._PhotoProps->max_refl, 5);
    EXPECT_EQ(next._PhotoProps->anti_aliasing, 1);
    EXPECT_EQ(next._PhotoProps->use_ambient_light, 0);
    EXPECT_DOUBLE_EQ(next._PhotoProps->min_ray_contribution, 2.25);
    EXPECT_EQ(next._AmbientLightColor, RGB8(10, 20, 30));
    kvoRenderWorld::LIGHT_DefAmbientIntensity = 0.2;
    kvoRenderWorld third;
    EXPECT_DOUBLE_EQ(kvoRenderWorld::LIGHT_DefAmbientIntensity, 0.35)
        << "the default ambient intensity comes back from the file";
    kvoRenderWorld::LIGHT_DefAmbientIntensity = 0.2;
}

// A named preset of "RenderPresets.ini" sets the world, its settings, the ambient light and the
// drawing's three switches. A preset the settings dialog wrote gives its six differently named
// settings too; without "use_ambient_light" a preset has no ambient light.
TEST_F(RenderWorld, ANamedPresetSetsTheWorldAndTheDrawingsSwitches) {
    AppGlobals app;
    EntListClass list;
    EntListClass* const savedList = thelist;
    thelist = &list;
    struct Restore {
        EntListClass& list;
        EntListClass* saved;
        ~Restore() {
            list.FreeList(1);
            thelist = saved;
            kvoRenderWorld::LIGHT_DefAmbientIntensity = 0.2;
        }
    } restore{list, savedList};
    {
        IniFile ini(FILE_BuildIniFile(2, 32), true);
        const char* s = "Studio";
        ini.PutUINT16(s, "MaxRefl", 7);
        ini.PutBool(s, "feature_follow", true);
        ini.PutDFLOAT(s, "SampleCutoff", 0.3);
        ini.PutBool(s, "AutoClip", false);
        ini.PutDFLOAT(s, "ClipNear", 2);
        ini.PutDFLOAT(s, "ClipFar", 40);
        ini.PutBool(s, "use_materials_for_rendering", false);
        ini.PutBool(s, "use_sunlight", true);
        ini.PutBool(s, "render_wireframe", true);
        ini.PutBool(s, "use_envmap", true);
        ini.PutBool(s, "use_ambient_light", true);
        ini.PutDFLOAT(s, "default_ambient_light_intensity", 0.35);
        ini.PutDFLOAT(s, "ambient_light_intensity", 0.6);
        ini.PutRGB(s, "ambient_light_color", 10, 20, 30);
        const char* d = "Dialog";
        ini.PutUINT16(d, "global_max_reflections", 9);
        ini.PutDFLOAT(d, "sample_cutoff", 0.25);
        ini.PutBool(d, "transparent_shadows", true);
        ini.PutBool(d, "use_clip", true);
        ini.PutDFLOAT(d, "clip_near", 3);
        ini.PutDFLOAT(d, "clip_far", 30);
    }
    struct Case {
        const char* name;
        unsigned short maxRefl;
        double cutoff;
        short transpShadows, autoClip;
        double clipNear, clipFar;
        short featureFollow, useMaterials, switches, useAmbient;
        double defAmbient, ambient;
    };
    const Case cases[] = {
        {"Studio", 7, 0.3, 0, 0, 2, 40, 1, 0, 1, 1, 0.35, 0.6},
        {"Dialog", 9, 0.25, 1, 0, 3, 30, 0, 1, 0, 0, 0.2, 0.2},
    };
    kvoRenderWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(world.LoadPhotorealisticRenderPropertiesPreset(c.name), 1);
        const PhotorealisticRenderProperties& p = *world._PhotoProps;
        EXPECT_EQ(p.max_refl, c.maxRefl);
        EXPECT_DOUBLE_EQ(p.sample_cutoff, c.cutoff);
        EXPECT_EQ(p.transp_shadows, c.transpShadows);
        EXPECT_EQ(p.auto_clip, c.autoClip);
        EXPECT_DOUBLE_EQ(p.clip_near, c.clipNear);
        EXPECT_DOUBLE_EQ(p.clip_far, c.clipFar);
        EXPECT_EQ(world._FeatureFollow, c.featureFollow);
        EXPECT_EQ(world._UseMaterials, c.useMaterials);
        EXPECT_EQ(p.use_ambient_light, c.useAmbient);
        EXPECT_DOUBLE_EQ(kvoRenderWorld::LIGHT_DefAmbientIntensity, c.defAmbient);
        EXPECT_DOUBLE_EQ(world._AmbientLightIntensity, c.ambient);
        EXPECT_EQ(world._AmbientLightColor, RGB8(10, 20, 30)) << "a preset without it keeps it";
        EXPECT_EQ(world._PresetName, c.name);
        ASSERT_NE(RENU_GetSunLightRenderProperties(0), nullptr);
        EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->m_isOn, c.switches);
        EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->m_isOn, c.switches);
        EXPECT_EQ(RENU_GetLwEnvMap(0)->m_isOn, c.switches);
    }
}

TEST_F(RenderWorld, TheTimerGivesHoursMinutesAndSecondsAndTheTimeLeft) {
    kvoRenderWorld world;
    unsigned h = 9, m = 9, s = 9;
    world._TimerStart = 1000;
    world._TimerStop = 1000 + 439356; // 7,322.6 seconds
    EXPECT_NEAR(world.GetElapsedTime(&h, &m, &s), 7322.6, 1e-9);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(m, 2u);
    EXPECT_EQ(s, 3u);
    world._TimerStop = 1000 + 30 * 60;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double percent, remaining;
        unsigned minutes, seconds;
    } cases[] = {{25, 90, 1, 30}, {100, 0, 0, 0}, {0, 0, 0, 0}, {-5, 0, 0, 0}, {nan, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(world.GetRemainingTime(c.percent, &h, &m, &s), c.remaining) << c.percent;
        EXPECT_EQ(m, c.minutes) << c.percent;
        EXPECT_EQ(s, c.seconds) << c.percent;
    }
    // Restarting gives the time so far and runs from now.
    EXPECT_EQ(world.RestartTimer(nullptr, nullptr, &s), 30);
    EXPECT_EQ(world._TimerStop, 0u);
    EXPECT_LT(world.GetElapsedTime(nullptr, nullptr, nullptr), 5);
}

TEST_F(RenderWorld, TheFirstWorldStartsTheEngineAndTheLastStopsIt) {
    setenv("QM_POVRAY", "/nonexistent/povray", 1);
    {
        kvoRenderWorld world;
        EXPECT_FALSE(kvoRenderWorld::EngineStarted()) << "no renderer: not started";
        world.AddPrimSphere(Pt3D(0, 0, 0), 1, nullptr, 1, 1, 0, 0);
        kvoRenderImage image(3, 2);
        std::string error;
        EXPECT_EQ(world.RenderToImage(image, {}, &error), 2);
        EXPECT_EQ(image.Width(), 3) << "the image is left as it was";
    }
    unsetenv("QM_POVRAY");
    EXPECT_EQ(kvoRenderWorld::LoadCount(), 0);
    {
        kvoRenderWorld first;
        EXPECT_TRUE(kvoRenderWorld::EngineStarted())
            << "POV-Ray (Debian povray) is a package of ours";
        {
            kvoRenderWorld second;
            EXPECT_EQ(kvoRenderWorld::LoadCount(), 2);
        }
        EXPECT_TRUE(kvoRenderWorld::EngineStarted()) << "the first world still stands";
    }
    EXPECT_EQ(kvoRenderWorld::LoadCount(), 0);
    EXPECT_FALSE(kvoRenderWorld::EngineStarted());
    // The application's world comes and goes with REN2_Init.
    EXPECT_EQ(REN2_Init(1), 1);
    ASSERT_NE(REN2_pRenderWorld, nullptr);
    EXPECT_EQ(REN2_Init(0), 0);
    EXPECT_EQ(REN2_pRenderWorld, nullptr);
}

FacetStruct Facet(int a, int b, int c, int d = -1, int na = -1, int nb = -1, int nc = -1) {
    FacetStruct f{};
    const int v[4] = {a, b, c, d};
    const int n[4] = {na < 0 ? a : na, nb < 0 ? b : nb, nc < 0 ? c : nc, d};
    for (int i = 0; i < 4; ++i)
        f.vertex[i] = v[i], f.normal[i] = n[i];
    return f;
}

// The box, flat box, cylinder and torus enter the scene in their own forms: the box with its
// corner made the lowest, the cylinder as a cone of one radius, the torus about its unit axis
// (written for the ray tracer as a torus). Sizes that make nothing enter nothing; emptying the
// primitives keeps the lights.
TEST_F(RenderWorld, TheWorldsPrimitivesTakeTheirOwnForms) {
    kvoRenderWorld world;
    ASSERT_EQ(world.AddPrimCube(Pt3D(0, 0, 0), -1, 2, -3, nullptr, 1, 1, 0, 0), 1);
    ASSERT_EQ(world.Scene().meshes.size(), 1u);
    LiVec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const LiVec3& p : world.Scene().meshes[0].positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_EQ(std::make_tuple(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z),
              std::make_tuple(-1.f, 0.f, -3.f, 0.f, 2.f, 0.f));
    EXPECT_EQ(world.AddPrimFlat(Pt3D(0, 0, 0), 2, 2, 0, nullptr, 1, 1, 0, 0), 1);
    EXPECT_EQ(world.Scene().meshes.size(), 2u);
    ASSERT_EQ(world.AddPrimCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 0.5, nullptr, 1, 1, 0, 0), 1);
    ASSERT_EQ(world.Scene().cones.size(), 1u);
    EXPECT_EQ(world.Scene().cones[0].baseRadius, 0.5f);
    EXPECT_EQ(world.Scene().cones[0].topRadius, 0.5f);
    ASSERT_EQ(world.AddPrimTorus(Pt3D(1, 2, 3), Pt3D(0, 0, 5), 2, 0.25, nullptr, 1, 1, 0, 0), 1);
    ASSERT_EQ(world.Scene().tori.size(), 1u);
    const LiTorus& ring = world.Scene().tori[0];
    EXPECT_EQ(std::make_tuple(ring.axis.x, ring.axis.y, ring.axis.z),
              std::make_tuple(0.f, 0.f, 1.f));
    EXPECT_EQ(ring.major, 2.f);
    EXPECT_EQ(ring.minor, 0.25f);
    std::ostringstream scene;
    LI_WriteScene(world.Scene(), 8, 8, {}, scene);
    EXPECT_NE(scene.str().find("torus { 2, 0.25"), std::string::npos) << scene.str();
    struct Case {
        const char* what;
        short made;
    };
    const Case nothing[] = {
        {"cylinder of radius 0",
         world.AddPrimCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, nullptr, 1, 1, 0, 0)},
        {"cylinder of no length",
         world.AddPrimCylinder(Pt3D(0, 0, 1), Pt3D(0, 0, 1), 1, nullptr, 1, 1, 0, 0)},
        {"torus without a tube",
         world.AddPrimTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, 0, nullptr, 1, 1, 0, 0)},
        {"torus without an axis",
         world.AddPrimTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 0), 1, 0.5, nullptr, 1, 1, 0, 0)},
    };
    for (const Case& c : nothing)
        EXPECT_EQ(c.made, 0) << c.what;
    EXPECT_EQ(world.Scene().cones.size(), 1u);
    EXPECT_EQ(world.Scene().tori.size(), 1u);
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    ASSERT_EQ(world.AddAmbientLight(0.2, white), 1);
    EXPECT_EQ(world.ResetWorldPrimitives(), 1);
    EXPECT_TRUE(world.Scene().meshes.empty());
    EXPECT_TRUE(world.Scene().cones.empty());
    EXPECT_TRUE(world.Scene().tori.empty());
    EXPECT_EQ(world.Scene().lights.size(), 1u) << "the lights stay";
}

// A primitive whose material has no engine material, or whose material's texture space has no
// engine shader, is refused with the reason logged, and the scene is as it was.
TEST_F(RenderWorld, APrimitiveThatCannotBeDressedIsLoggedAndLeftOut) {
    kvoRenderWorld world;
    kvoRenderMaterial spaceless(nullptr);
    ASSERT_TRUE(spaceless.EnsureEngineMaterial());
    ASSERT_TRUE(spaceless.SetShaderTxSpace(new kvoShaderTxSpace));
    // The engine makes no material for this one.
    kvoRenderMaterial unmade(nullptr);
    LiBinding table = LI_ProductBinding();
    table.MaterialCreate = [] { return LtMaterial(nullptr); };
    struct Case {
        kvoRenderMaterial* material;
        const char* logged;
    };
    const Case cases[] = {
        {&unmade, "_AddPrimitive.LiPrimitiveSetMaterial() failed"},
        {&spaceless, "_AddPrimitive.LiPrimitiveSetTextureSpace() failed"},
    };
    logtest::TakeLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const LiBinding* const before = LI_SetBinding(&table);
        EXPECT_EQ(world.AddPrimSphere(Pt3D(0, 0, 0), 1, c.material, 1, 1, 0, 0), 0);
        EXPECT_EQ(world.AddPrimCube(Pt3D(0, 0, 0), 1, 1, 1, c.material, 1, 1, 0, 0), 0);
        EXPECT_EQ(world.AddPrimTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, 0.2, c.material, 1, 1, 0, 0),
                  0);
        LI_SetBinding(before == &LI_ProductBinding() ? nullptr : before);
        EXPECT_TRUE(world.Scene().spheres.empty());
        EXPECT_TRUE(world.Scene().meshes.empty());
        EXPECT_TRUE(world.Scene().tori.empty());
        const std::string log = logtest::TakeLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// The material's texture space goes with the primitive it dresses: an image or pattern lies as
// that space places it (here along the x axis, three units across).
TEST_F(RenderWorld, AMaterialsTextureSpacePlacesItsPatternOnThePrimitive) {
    kvoRenderWorld world;
    kvoRenderMaterial checked(nullptr);
    ASSERT_TRUE(checked.EnsureEngineMaterial());
    ASSERT_TRUE(checked.SetShader(1, "checker"));
    ASSERT_TRUE(checked.SetShader(5, "x plane"));
    ASSERT_TRUE(checked.GetShader(5)->SetArg("scale", 3.0));
    ASSERT_EQ(world.AddPrimSphere(Pt3D(0, 0, 0), 1, &checked, 1, 1, 0, 0), 1);
    EXPECT_EQ(world.Scene().spheres[0].dress.textureSpace, checked.GetTxSpacePtr());
    std::ostringstream scene;
    LI_WriteScene(world.Scene(), 8, 8, {}, scene);
    EXPECT_NE(scene.str().find("scale 3 rotate <90,0,90>"), std::string::npos) << scene.str();
}

TEST_F(RenderWorld, FacetMeshesSplitQuadsAndLeaveOutFacetsOutsideTheirArrays) {
    const DPt3D verts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const DPt3D norms[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    struct Case {
        const char* what;
        std::vector<FacetStruct> facets;
        unsigned normalCount;
        std::vector<uint32_t> indices, normalIndices;
    } cases[] = {
        {"two triangles and a quadrilateral",
         {Facet(0, 1, 2), Facet(2, 3, 0), Facet(0, 1, 2, 3)},
         4,
         {0, 1, 2, 2, 3, 0, 0, 1, 2, 2, 3, 0},
         {}},
        {"a corner past the vertices", {Facet(0, 1, 9), Facet(0, 1, 2)}, 4, {0, 1, 2}, {}},
        {"a negative corner", {Facet(-2, 1, 2), Facet(2, 3, 0)}, 4, {2, 3, 0}, {}},
        {"normals apart",
         {Facet(0, 1, 2, -1, 1, 1, 1), Facet(2, 3, 0, -1, 0, 1, 1)},
         2,
         {0, 1, 2, 2, 3, 0},
         {1, 1, 1, 0, 1, 1}},
        {"a normal past the normals",
         {Facet(0, 1, 2, -1, 0, 0, 5), Facet(0, 2, 3, -1, 0, 0, 0)},
         2,
         {0, 2, 3},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        kvoRenderWorld world;
        ASSERT_EQ(world.AddTriFacetMesh(c.facets.data(), unsigned(c.facets.size()), verts, 4, norms,
                                        c.normalCount, nullptr, 1, 1, 0, 0),
                  1)
            << c.what;
        ASSERT_EQ(world.Scene().meshes.size(), 1u);
        EXPECT_EQ(world.Scene().meshes[0].indices, c.indices) << c.what;
        EXPECT_EQ(world.Scene().meshes[0].normalIndices, c.normalIndices) << c.what;
    }
    kvoRenderWorld world;
    const FacetStruct outside = Facet(5, 6, 7);
    EXPECT_EQ(world.AddTriFacetMesh(&outside, 1, verts, 4, norms, 4, nullptr, 1, 1, 0, 0), 0)
        << "no facet left: no mesh";
    EXPECT_EQ(world.AddTriFacetMesh(&outside, 0, verts, 4, norms, 4, nullptr, 1, 1, 0, 0), 0);
    EXPECT_TRUE(world.Scene().meshes.empty());
}

// Meshes and faceted bodies become facet meshes of the scene; other entities add nothing.
TEST_F(RenderWorld, TheDrawingsBodiesBecomeFacetMeshes) {
    kvoRenderWorld world;
    Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    MeshClass mesh(quad, 4);
    auto* solid = new SolidClass;
    solid->data.Facets.Prepare(1, 4, 1, 4, false);
    for (const Pt3D& p : quad) {
        solid->data.Facets.AddVertex(1, p.x, p.y, 2);
        solid->data.Facets.AddNormal(1, 0, 0, 1);
    }
    const int32_t corners[4] = {0, 1, 2, 3};
    solid->data.Facets.AddFacet(1, corners, corners);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    EXPECT_EQ(world.AddObject(&mesh), 1);
    EXPECT_EQ(world.AddObject(solid), 1);
    EXPECT_EQ(world.AddObject(&line), 0);
    ASSERT_EQ(world.Scene().meshes.size(), 2u);
    for (const LiMesh& m : world.Scene().meshes) {
        EXPECT_EQ(m.indices.size(), 6u) << "a quadrilateral is two triangles";
        EXPECT_NE(m.dress.material, nullptr) << "dressed with the default material";
    }
    EXPECT_EQ(world.Scene().meshes[1].positions[0].z, 2);
    delete solid;
}

// A body's render properties give its primitives their flags: one that casts no shadow, or is
// a backdrop, renders so; a body without them casts its shadow.
TEST_F(RenderWorld, ABodysRenderPropertiesGiveItsPrimitivesTheirFlags) {
    struct Case {
        const char* what;
        bool props;
        short cast, backdrop;
    } const cases[] = {
        {"without render properties", false, 1, 0},
        {"casting no shadow", true, 0, 0},
        {"a backdrop", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvoRenderWorld world;
        Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        MeshClass mesh(quad, 4);
        kvoRenderProps props(new kvoRenderMaterial(nullptr), -1);
        props.m_shadowCast = c.cast;
        props.m_backdrop = c.backdrop;
        if (c.props) {
            ASSERT_EQ(LINK_AddPCLink(&mesh, &props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
        }
        ASSERT_EQ(world.AddObject(&mesh), 1);
        ASSERT_EQ(world.Scene().meshes.size(), 1u);
        EXPECT_EQ(world.Scene().meshes[0].dress.castShadows, c.cast != 0);
        EXPECT_EQ(world.Scene().meshes[0].dress.backdrop, c.backdrop != 0);
        LINK_RemoveLinks(&props, 0, 0);
    }
}

// A group member without a material of its own wears its group's, a nested member its own
// group's before the outermost one's; a member with its own keeps it.
TEST_F(RenderWorld, AGroupMemberWithoutAMaterialWearsItsGroups) {
    kvoRenderWorld world;
    Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    MeshClass plain(quad, 4), own(quad, 4), nested(quad, 4);
    GroupClass outer, inner;
    GROUP_AddMember(&inner, &nested);
    GROUP_AddMember(&outer, &plain);
    GROUP_AddMember(&outer, &own);
    GROUP_AddMember(&outer, &inner);
    std::vector<std::unique_ptr<kvoRenderProps>> props;
    auto dress = [&](EntData* e) {
        auto* m = new kvoRenderMaterial(nullptr);
        m->EnsureEngineMaterial();
        props.push_back(std::make_unique<kvoRenderProps>(m, -1));
        EXPECT_EQ(LINK_AddPCLink(e, props.back().get(), LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL),
                  1);
        return m->EngineMaterial();
    };
    const LtMaterial outers = dress(&outer), owns = dress(&own), inners = dress(&inner);
    ASSERT_EQ(world.AddObject(&outer), 1);
    ASSERT_EQ(world.Scene().meshes.size(), 3u);
    EXPECT_EQ(world.Scene().meshes[0].dress.material, outers) << "the group's";
    EXPECT_EQ(world.Scene().meshes[1].dress.material, owns) << "its own";
    EXPECT_EQ(world.Scene().meshes[2].dress.material, inners) << "its own group's";
    for (auto& p : props)
        LINK_RemoveLinks(p.get(), 0, 0);
    for (EntData* m : {static_cast<EntData*>(&plain), static_cast<EntData*>(&own),
                       static_cast<EntData*>(&nested), static_cast<EntData*>(&inner)})
        LINK_RemoveLinks(m, 0, 0);
}

// The environment a render is given: a picture larger than an environment may be (4096 pixels
// a side) gives none, for a cube one among six; a cube does without a side the folders do not
// hold, a single-picture kind without its picture, or with one that cannot be read, gives none.
TEST_F(RenderWorld, AnEnvironmentMapsPicturesMustFitItsSize) {
    const std::string folder = user.File("textures/");
    std::filesystem::create_directories(folder);
    for (const auto& [name, w, h] :
         {std::tuple{"wide.png", 4097, 10}, std::tuple{"fits.png", 4096, 10},
          std::tuple{"long.png", 10, 5000}}) {
        const std::vector<uint32_t> grey(size_t(w) * size_t(h), 0xFF808080u);
        ASSERT_TRUE(SYS_WritePNG((folder + name).c_str(), grey.data(), w, h)) << name;
    }
    std::ofstream(folder + "broken.png") << "not a picture";
    using Map = kvoLwEnvMap;
    const std::vector<std::string> cube = {"fits.png", "fits.png", "fits.png",
                                           "fits.png", "fits.png", "fits.png"};
    auto with = [&](size_t i, const char* name) {
        std::vector<std::string> images = cube;
        images[i] = name;
        return images;
    };
    struct Case {
        const char* what;
        short type;
        std::vector<std::string> images;
        bool made;
    } cases[] = {
        {"a sphere too wide", Map::SPHERE, {"wide.png"}, false},
        {"a sphere that fits", Map::SPHERE, {"fits.png"}, true},
        {"a latitude-longitude map too wide", Map::LATLONG, {"wide.png"}, false},
        {"a cross too long", Map::FIXED_CROSS, {"long.png"}, false},
        {"a cube with one too long", Map::CUBE, with(2, "long.png"), false},
        {"a fixed cube with one too wide", Map::FIXED_CUBE, with(5, "wide.png"), false},
        {"a cube with one missing", Map::CUBE, with(2, "gone.png"), true},
        {"a sphere whose picture is missing", Map::SPHERE, {"gone.png"}, false},
        {"an angular map whose picture cannot be read", Map::ANGULAR, {"broken.png"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Map map;
        map.m_isOn = 1;
        map.m_type = c.type;
        for (size_t i = 0; i < c.images.size(); ++i)
            map.m_images[i] = c.images[i];
        LiEnvironment env;
        EXPECT_EQ(REN2_EnvironmentOf(map, env, {folder}), c.made);
        kvoRenderWorld world;
        world._TextureFolders = {folder};
        EXPECT_EQ(world.SetLwEnvMap(&map), c.made ? 1 : 0);
        EXPECT_EQ(world.Scene().environment.kind != LiEnvironment::kNone, c.made)
            << "the scene's environment";
    }
}

// An engine that answers every render with the status and words given.
struct FailingEngine {
    static LtStatus& Status() {
        static LtStatus status = 0;
        return status;
    }
    static std::string& Words() {
        static std::string words;
        return words;
    }
    static LtStatus Render(const LiScene&, const LiRenderJob&, LiRenderOutput* out) {
        out->error = Words();
        return Status();
    }
    LiBinding table = LI_ProductBinding();
    FailingEngine() {
        table.SystemInitialise = [] { return LtStatus(0); };
        table.RenderScene = &Render;
        LI_SetBinding(&table);
    }
    ~FailingEngine() { LI_SetBinding(nullptr); }
};

// A render that fails is logged: one that was stopped as a warning in its own words; any
// other engine status by its severity bits (30 an error, 29 a warning, 28 and none not at all)
// in decimal and hexadecimal; the renderer's own words as an error.
TEST_F(RenderWorld, AFailedRenderIsLoggedByItsStatus) {
    const std::unique_ptr<InternationalString> english =
        DLGTEST_LoadEnglish(user.File("english.lng"));
    InternationalString* const saved = SS;
    SS = english.get();
    const FailingEngine engine;
    struct Case {
        LtStatus status;
        const char* words;
        std::vector<std::pair<std::string, std::string>> logged; // level, text
    } cases[] = {
        {64, "", {{"Warning", "The render was stopped."}}},
        {0x70000000, "", {{"Error", "Lightworks Error: 1879048192 (0x70000000)"}}},
        {0x30000000, "", {{"Warning", "Lightworks Error: 805306368 (0x30000000)"}}},
        {0x10000000, "", {}},
        {1,
         "Parse Error: Expected 'object'",
         {{"Error", "Render failed: Parse Error: Expected 'object'"}}},
    };
    logtest::TakeLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        FailingEngine::Status() = c.status;
        FailingEngine::Words() = c.words;
        kvoRenderWorld world;
        ASSERT_TRUE(kvoRenderWorld::EngineStarted());
        kvoRenderImage image;
        std::string error;
        EXPECT_EQ(world.RenderToImage(image, {}, &error), int(c.status));
        std::istringstream log(logtest::TakeLog());
        std::vector<std::pair<std::string, std::string>> lines;
        for (std::string line; std::getline(log, line);)
            for (const char* level : {"Warning", "Error"})
                if (const size_t at = line.find(std::string(":") + level + ":");
                    at != std::string::npos)
                    lines.emplace_back(level, line.substr(line.find('\t') + 1));
        EXPECT_EQ(lines, c.logged);
    }
    SS = saved;
}

TEST_F(RenderWorld, ARenderFillsTheImageAtTheWorldsSize) {
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    world.AddPrimSphere(Pt3D(0, 0, 0), 1, nullptr, 1, 1, 0, 0);
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    world.AddDistantLight(1, white, Pt3D(5, -5, 5), Pt3D(0, 0, 0), 1);
    world.SetViewCamera(DPt3D(0, -10, 0), DPt3D(0, 0, 0), DPt3D(0, 0, 1));
    world.SetViewProjection(1);
    world.SetViewPerspFieldOfView(20);
    world._ImgWidth = 40;
    world._ImgHeight = 30;
    kvoRenderImage image;
    std::string error;
    ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 30);
    EXPECT_GT(image.Pixel(24, 13)[0], 50) << "the sphere's lit side faces the camera's right";
    EXPECT_EQ(image.Pixel(0, 0)[0], 0) << "the background";
    // With crop insets only the rest is rendered; the insets' pixels stay black.
    world._Crop = 1;
    const uint32_t insets[4] = {24, 0, 0, 0};
    std::copy(insets, insets + 4, world._CropInsets);
    kvoRenderImage cropped;
    ASSERT_EQ(world.RenderToImage(cropped, {}, &error), 0) << error;
    EXPECT_EQ(cropped.Pixel(24, 13)[0], image.Pixel(24, 13)[0]) << "inside the area";
    EXPECT_EQ(cropped.Pixel(23, 13)[0], 0) << "left of it";
    EXPECT_GT(image.Pixel(23, 13)[0], 0);
    // Insets that leave nothing render nothing.
    world._CropInsets[1] = 20;
    EXPECT_EQ(world.RenderToImage(cropped, {}, &error), 1);
    EXPECT_EQ(error, "The area to render is empty.");
    world._Crop = 0;
    EXPECT_EQ(world.ResetWorld(), 1);
    EXPECT_TRUE(world.Scene().spheres.empty());
    EXPECT_EQ(world.LightCount(), 0u);
}

// The wireframe settings' common line colour dresses every curve in place of its pen's, and
// their shadow switch says whether the curves cast shadows.
TEST_F(RenderWorld, TheWireframeSettingsGiveCurvesTheirColourAndShadows) {
    struct Case {
        const char* what;
        short common, shadow;
        float red, green;
    } const cases[] = {
        {"the pen's colour, no shadow", 0, 0, 200 / 255.0f, 0},
        {"the common colour, casting shadows", 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvoRenderWorld world;
        world._RenderCurves = 1;
        world._UseCommonLineColour = c.common;
        world._CommonLineColour = RGB8(0, 255, 0);
        world._WireShadowCast = c.shadow;
        LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
        line.Color(RGB8(200, 0, 0));
        ASSERT_EQ(world.AddObject(&line), 1);
        ASSERT_EQ(world.Scene().wires.size(), 1u);
        const LiDress& dress = world.Scene().wires[0].dress;
        LtValue v;
        ASSERT_EQ(LiShaderGetArg(LiMaterialGetShader(dress.material, LI_SHADER_CLASS_BASE + 1),
                                 "colour", &v),
                  0);
        EXPECT_NEAR(v.f[0], c.red, 0.01);
        EXPECT_NEAR(v.f[1], c.green, 0.01);
        EXPECT_EQ(dress.castShadows, c.shadow != 0);
    }
}

// A curve's tube is as wide as its line: its pen's width in pixels, or the common line weight
// when the settings give one; a width below a pixel is a pixel.
TEST_F(RenderWorld, ACurvesTubeIsAsWideAsItsLine) {
    struct Case {
        float pen;
        short common;
        double weight;
        double pixels;
    } const cases[] = {
        {0, 0, 1, 1}, {3, 0, 1, 3}, {2.7f, 0, 1, 2}, {3, 1, 2, 2}, {3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pen << " " << c.common << " " << c.weight);
        kvoRenderWorld world;
        world._RenderCurves = 1;
        world._WireRadius = 0.01;
        world._UseCommonLineWeight = c.common;
        world._CommonLineWeight = c.weight;
        LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
        line.m_flags.pen.SetWidth(c.pen);
        ASSERT_EQ(world.AddObject(&line), 1);
        ASSERT_EQ(world.Scene().wires.size(), 1u);
        EXPECT_NEAR(world.Scene().wires[0].radius, 0.01 * c.pixels, 1e-7);
    }
}

// Lines and circles become tubes only while curves are rendered, wearing their pen colour
// (black as 16, 16, 16); the scene settings and lights made elsewhere are the world's own
// copies, gone with a reset.
TEST_F(RenderWorld, CurvesBecomeTubesAndSettingsAreCopied) {
    kvoRenderWorld world;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    line.Color(RGB8(200, 0, 0));
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90);
    arc.Radius(2); // its regeneration outside a drawing leaves none
    arc.Color(RGB8(0, 0, 0));
    EXPECT_EQ(world.AddObject(&line), 0) << "curves are not rendered unless asked";
    world._RenderCurves = 1;
    world._WireRadius = 0.05;
    EXPECT_EQ(world.AddObject(&line), 1);
    EXPECT_EQ(world.AddObject(&arc), 1);
    ASSERT_EQ(world.Scene().wires.size(), 2u);
    const LiWire& straight = world.Scene().wires[0];
    ASSERT_EQ(straight.points.size(), 2u);
    EXPECT_EQ(straight.points[1].z, 1);
    EXPECT_FLOAT_EQ(straight.radius, 0.05f);
    EXPECT_FALSE(straight.dress.castShadows);
    const LiWire& curved = world.Scene().wires[1];
    ASSERT_GE(curved.points.size(), 9u) << "a quarter circle in steps";
    EXPECT_NEAR(curved.points.front().x, 2, 1e-5);
    EXPECT_NEAR(curved.points.back().y, 2, 1e-5);
    auto colourOf = [](const LiWire& w) {
        LtShader c = LiMaterialGetShader(w.dress.material, LI_SHADER_CLASS_BASE + 1);
        LtValue v;
        EXPECT_EQ(LiShaderGetArg(c, "colour", &v), 0);
        return std::vector<float>{v.f[0], v.f[1], v.f[2]};
    };
    EXPECT_NEAR(colourOf(straight)[0], 200 / 255.0, 0.01);
    EXPECT_NEAR(colourOf(curved)[2], 16 / 255.0, 0.01);
    EXPECT_EQ(world.AddPrimWire({}, 1, nullptr), 0);
    EXPECT_EQ(world.AddPrimWire({Pt3D(0, 0, 0)}, 0, nullptr), 0);

    world.ResetWorld();
    const long before = LI_LiveShaders();
    LtShader fog = LiShaderCreate(LI_SHADER_CLASS_BASE + 6, "fog");
    LtShader sun = LiShaderCreate(LI_SHADER_CLASS_BASE + 8, "sun");
    world.SetForegroundShader(fog);
    EXPECT_EQ(world.AddLightCopy(sun), 1);
    EXPECT_EQ(world.AddLightCopy(nullptr), 0);
    EXPECT_EQ(world.SetLastLightSoftShadows(3, 6), 1);
    EXPECT_EQ(world.SetLastLightSoftShadows(0, 6), 0);
    LiShaderDestroy(fog);
    LiShaderDestroy(sun);
    ASSERT_NE(world.Scene().foreground, nullptr);
    ASSERT_EQ(world.Scene().lights.size(), 1u);
    LtValue v;
    ASSERT_EQ(LiShaderGetArg(world.Scene().lights[0], "shadow type", &v), 0);
    EXPECT_EQ(v.u32, 1u);
    ASSERT_EQ(LiShaderGetArg(world.Scene().lights[0], "shadow softness", &v), 0);
    EXPECT_EQ(v.df, 3);
    world.ResetWorld();
    EXPECT_EQ(world.Scene().foreground, nullptr);
    EXPECT_EQ(LI_LiveShaders(), before) << "the copies went with the reset";
}

// A solid with a material on one face is one mesh a face: that face in its material, the
// others in the solid's; a solid without face materials stays one mesh.
TEST_F(RenderWorld, FaceMaterialsDressTheirFaces) {
    kvoRenderWorld world;
    SolidClass solid;
    for (int32_t id : {1, 2}) {
        solid.data.Facets.Prepare(id, 3, 1, 3, false);
        for (int k = 0; k < 3; ++k) {
            solid.data.Facets.AddVertex(id, k == 1, k == 2, id);
            solid.data.Facets.AddNormal(id, 0, 0, 1);
        }
        const int32_t corners[4] = {0, 1, 2, -1};
        solid.data.Facets.AddFacet(id, corners, corners);
    }
    ASSERT_EQ(world.AddObject(&solid), 1);
    EXPECT_EQ(world.Scene().meshes.size(), 1u) << "no face materials: one mesh";
    world.ResetWorld();

    auto* red = new kvoRenderMaterial(nullptr);
    red->SetWholeEntity(0);
    red->EnsureEngineMaterial();
    ASSERT_NE(red->EngineMaterial(), nullptr);
    kvoRenderProps props(red, 2);
    ASSERT_EQ(LINK_AddPCLink(&solid, &props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(world.AddObject(&solid), 1);
    ASSERT_EQ(world.Scene().meshes.size(), 2u);
    const LiMesh& first = world.Scene().meshes[0];
    const LiMesh& second = world.Scene().meshes[1];
    EXPECT_EQ(first.positions[0].z, 1);
    EXPECT_EQ(second.positions[0].z, 2);
    EXPECT_EQ(second.dress.material, red->EngineMaterial()) << "face 2 wears its own";
    EXPECT_NE(first.dress.material, red->EngineMaterial());
    // Rendering with a material given dresses every face in it.
    world.ResetWorld();
    kvoRenderMaterial given(nullptr);
    ASSERT_EQ(world.AddObject(&solid, &given), 1);
    EXPECT_EQ(world.Scene().meshes.size(), 1u);
    LINK_RemoveLinks(&props, 0, 0);
}

// While the scene is built the progress window's first label names each entity: first the
// preparing of its material, then its adding, each with its name in quotes.
TEST_F(RenderWorld, TheProgressLabelNamesEachEntityAsItGoesIn) {
    const std::unique_ptr<InternationalString> english =
        DLGTEST_LoadEnglish(user.File("english.lng"));
    InternationalString* const saved = SS;
    SS = english.get();
    kvoRenderWorld world;
    std::vector<std::string> labels;
    world._ProgressLabel = [&labels](const char* text) { labels.emplace_back(text); };
    SolidClass solid;
    solid.data.Facets.Prepare(1, 3, 1, 3, false);
    for (int k = 0; k < 3; ++k) {
        solid.data.Facets.AddVertex(1, k == 1, k == 2, 0);
        solid.data.Facets.AddNormal(1, 0, 0, 1);
    }
    const int32_t corners[4] = {0, 1, 2, -1};
    solid.data.Facets.AddFacet(1, corners, corners);
    solid.EntData::SetName("Bracket");
    EXPECT_EQ(world.AddObject(&solid), 1);
    world._RenderCurves = 1;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    line.EntData::SetName("Rail");
    EXPECT_EQ(world.AddObject(&line), 1);
    SS = saved;
    const std::vector<std::string> expected{
        "Preparing the material of \"Bracket\"", "Adding \"Bracket\"",
        "Preparing the material of \"Rail\"", "Adding \"Rail\""};
    EXPECT_EQ(labels, expected);
}

// A light entity becomes the engine's light of its kind: one that stands somewhere dims with
// the distance as its attenuation says (the ray tracer's fade, linear or quadratic), a distant
// light never; on a null world the application's world takes it, and without one nothing does.
TEST_F(RenderWorld, ALightDimsWithTheDistanceAsItsAttenuationSays) {
    struct Case {
        unsigned char kind;
        unsigned short attenuation;
        const char* fade; // in the scene text; null for none
    } const cases[] = {
        {kLightPoint, 1, nullptr},
        {kLightPoint, 2, "fade_distance 1 fade_power 1"},
        {kLightPoint, 3, "fade_distance 1 fade_power 2"},
        {kLightSpot, 4, "fade_distance 1 fade_power 1"},
        {kLightSpot, 5, "fade_distance 1 fade_power 2"},
        {kLightDistant, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.attenuation);
        kvoRenderWorld world;
        LightClass light(c.kind, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.5);
        ASSERT_EQ(light.Attenuation(c.attenuation), 1);
        ASSERT_EQ(kvoRenderWorld::AddLight(&world, &light, -1), 1);
        ASSERT_EQ(world.Scene().lights.size(), 1u);
        std::ostringstream scene;
        LI_WriteScene(world.Scene(), 8, 8, {}, scene);
        const std::string text = scene.str();
        if (c.fade)
            EXPECT_NE(text.find(c.fade), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("fade_"), std::string::npos) << text;
    }
    // A line light's every piece and an area light's patch dim the same way.
    {
        kvoRenderWorld world;
        LightClass line(kLightLine, 1.0);
        const Pt3D pts[3] = {Pt3D(0, 0, 2), Pt3D(1, 0, 2), Pt3D(1, 1, 2)};
        line.AssignPts(pts, 3);
        line.m_geometryVisible = 0;
        ASSERT_EQ(line.Attenuation(3), 1);
        ASSERT_EQ(kvoRenderWorld::AddLight(&world, &line, -1), 1);
        std::ostringstream scene;
        LI_WriteScene(world.Scene(), 8, 8, {}, scene);
        const std::string text = scene.str();
        size_t fades = 0;
        for (size_t at = text.find("fade_power 2"); at != std::string::npos;
             at = text.find("fade_power 2", at + 1))
            ++fades;
        EXPECT_EQ(fades, 2u) << text;
    }

    kvoRenderWorld world;
    LightClass point(kLightPoint, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.5);
    kvoRenderWorld* const before = REN2_pRenderWorld;
    REN2_pRenderWorld = nullptr;
    EXPECT_EQ(kvoRenderWorld::AddLight(nullptr, &point, -1), 0);
    REN2_pRenderWorld = &world;
    EXPECT_EQ(kvoRenderWorld::AddLight(nullptr, &point, 2), 1);
    REN2_pRenderWorld = before;
    ASSERT_EQ(world.Scene().lights.size(), 1u);
    LtValue v;
    ASSERT_EQ(LiShaderGetArg(world.Scene().lights[0], "intensity", &v), 0);
    EXPECT_FLOAT_EQ(v.sf, 1.0f) << "twice its intensity";
}

// A spot light with a picture projects it through its cone: a slide half red, half blue lights
// the floor red on one side and blue on the other; without the picture the light is white.
TEST_F(RenderWorld, ASpotLightWithAPictureProjectsIt) {
    const std::string folder = user.Path() + "slides/";
    std::filesystem::create_directories(folder);
    kvoRenderImage slide(kvoRect(0, 0, 1, 0));
    slide.SetRGB(0, 0, RGB8(255, 0, 0));
    slide.SetRGB(1, 0, RGB8(0, 0, 255));
    ASSERT_EQ(slide.SaveToFile((folder + "Slide.png").c_str()), 1);
    struct Case {
        const char* image;
        bool coloured;
    } const cases[] = {{"Slide.png", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        kvoRenderWorld world;
        ASSERT_TRUE(kvoRenderWorld::EngineStarted());
        world._TextureFolders = {folder};
        world.AddPrimCube(Pt3D(-5, -5, -0.1), 10, 10, 0.1, nullptr, 1, 1, 0, 0);
        LightClass spot(kLightSpot, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 1.0);
        spot.m_coneAngle = 60;
        spot.m_castsShadows = 0;
        spot.SetImgFile(c.image);
        ASSERT_EQ(kvoRenderWorld::AddLight(&world, &spot, 1), 1);
        world.SetViewCamera(DPt3D(0, 0.01, 10), DPt3D(0, 0, 0), DPt3D(0, 1, 0));
        world.SetViewProjection(1);
        world.SetViewPerspFieldOfView(30);
        world._ImgWidth = world._ImgHeight = 40;
        kvoRenderImage image;
        std::string error;
        ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
        // Across the middle of the lit circle, either side of its centre, a row and a column.
        std::vector<std::array<int, 3>> sides;
        for (auto [x, y] :
             {std::pair{12, 20}, std::pair{28, 20}, std::pair{20, 12}, std::pair{20, 28}}) {
            const unsigned char* p = image.Pixel(unsigned(x), unsigned(y));
            sides.push_back({p[0], p[1], p[2]});
        }
        auto reddish = [](const std::array<int, 3>& p) { return p[0] > p[2] + 60; };
        auto bluish = [](const std::array<int, 3>& p) { return p[2] > p[0] + 60; };
        const long red = std::count_if(sides.begin(), sides.end(), reddish);
        const long blue = std::count_if(sides.begin(), sides.end(), bluish);
        if (c.coloured) {
            EXPECT_GE(red, 1);
            EXPECT_GE(blue, 1);
        } else {
            EXPECT_EQ(red + blue, 0);
            EXPECT_GT(sides[0][1], 60) << "lit white";
        }
    }
}

// A face given a colour of its own shows it wherever its material takes the entity's colour,
// on a copy: a face without either wears the solid's colour, and the drawing's materials keep
// theirs.
TEST_F(RenderWorld, AFacesOwnColourShowsThroughItsMaterial) {
    kvoRenderWorld world;
    SolidClass solid;
    solid.Color(RGB8(10, 200, 10));
    for (int32_t id : {1, 2, 3, 4}) {
        solid.data.Facets.Prepare(id, 3, 1, 3, false);
        for (int k = 0; k < 3; ++k) {
            solid.data.Facets.AddVertex(id, k == 1, k == 2, id);
            solid.data.Facets.AddNormal(id, 0, 0, 1);
        }
        const int32_t corners[4] = {0, 1, 2, -1};
        solid.data.Facets.AddFacet(id, corners, corners);
    }
    auto takesEntityColour = [] {
        auto* m = new kvoRenderMaterial(nullptr);
        m->EnsureEngineMaterial();
        auto* colour = new kvoShaderColor("plain");
        colour->SetArg("colour", RGB8(90, 90, 90));
        EXPECT_TRUE(m->SetShaderColor(colour));
        EXPECT_EQ(m->SetUseEntityColor(1), 1);
        return m;
    };
    kvoRenderProps own(takesEntityColour(), -1);
    auto* onThree = takesEntityColour();
    auto* onFour = takesEntityColour();
    onThree->SetWholeEntity(0);
    onFour->SetWholeEntity(0);
    kvoRenderProps three(onThree, 3), four(onFour, 4);
    for (kvoRenderProps* p : {&own, &three, &four})
        ASSERT_EQ(LINK_AddPCLink(&solid, p, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
    solid.data.FaceColors[2] = RGB8(200, 0, 0);
    solid.data.FaceColors[4] = RGB8(0, 0, 200);

    struct Case {
        int32_t face;
        RGB8 shown;
    } const cases[] = {
        {1, RGB8(10, 200, 10)}, // neither: the solid's
        {2, RGB8(200, 0, 0)},   // its colour on the solid's material
        {3, RGB8(10, 200, 10)}, // its material, in the solid's colour
        {4, RGB8(0, 0, 200)},   // its material, in its own colour
    };
    ASSERT_EQ(world.AddObject(&solid), 1);
    ASSERT_EQ(world.Scene().meshes.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const auto mesh = std::find_if(world.Scene().meshes.begin(), world.Scene().meshes.end(),
                                       [&](const LiMesh& m) { return m.face == c.face; });
        ASSERT_NE(mesh, world.Scene().meshes.end());
        LtValue v;
        ASSERT_EQ(
            LiShaderGetArg(LiMaterialGetShader(mesh->dress.material, LI_SHADER_CLASS_BASE + 1),
                           "colour", &v),
            0);
        EXPECT_NEAR(v.f[0] * 255, c.shown.red, 0.5);
        EXPECT_NEAR(v.f[1] * 255, c.shown.green, 0.5);
        EXPECT_NEAR(v.f[2] * 255, c.shown.blue, 0.5);
    }
    RGB8 kept;
    ASSERT_NE(onFour->Color(), nullptr);
    ASSERT_EQ(onFour->Color()->GetColor(kept), 1);
    EXPECT_EQ(kept, RGB8(90, 90, 90)) << "the drawing's material keeps its colour";
    for (kvoRenderProps* p : {&own, &three, &four})
        LINK_RemoveLinks(p, 0, 0);
}

} // namespace

namespace {

// Text is rendered as its outlines (wires, with the wireframe geometry on), made for the render
// and gone after it; text of type 32000 adds nothing and is no failure.
TEST_F(RenderWorld, TextIsRenderedAsItsOutlines) {
    if (gFontTable.Qty() == 0) SYS_InitFonts();
    const short font = SYS_GetFontNumber("DejaVu Sans");
    if (font == 0) GTEST_SKIP() << "DejaVu Sans is not installed";
    TextClass text(Pt3D(0, 0, 0));
    text.m_flags.SetSubType(2);
    std::strncpy(text.m_text, "IO", sizeof text.m_text - 1);
    text.SetHeight(1.0f, 1);
    text.SetTextType(font);
    kvoRenderWorld world;
    EXPECT_EQ(world.AddObject(&text), 0) << "curves are wires only with the wireframe geometry";
    EXPECT_TRUE(world.Scene().wires.empty());
    world._RenderCurves = 1;
    EXPECT_EQ(world.AddObject(&text), 1);
    // "I" is one loop, "O" two: at least three outlines.
    EXPECT_GE(world.Scene().wires.size(), 3u);
    float top = -1;
    for (const LiWire& w : world.Scene().wires)
        for (const LiVec3& p : w.points)
            top = std::max(top, p.y);
    EXPECT_NEAR(top, 1.0, 0.35) << "the outlines stand at the text's height";
    const size_t wires = world.Scene().wires.size();
    text.SetTextType(32000);
    EXPECT_EQ(world.AddObject(&text), 1);
    EXPECT_EQ(world.Scene().wires.size(), wires);
}

} // namespace

namespace {

// A light list written to an ini file and read back: sections named prefix, type and
// position; the types, intensities and places come back in order; a light section without a
// type loads nothing, and one of a type the engine lacks neither.
TEST_F(RenderWorld, ALightListGoesThroughAnIniFile) {
    char folder[] = "/tmp/qm-lightlist-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/lights.ini";
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    {
        kvoRenderWorld world;
        world.AddSpotLight(0.5, white, Pt3D(1, 2, 3), Pt3D(0, 0, 0), 30, 5, 2, 0);
        world.AddDistantLight(0.25, white, Pt3D(9, 0, 9), Pt3D(0, 0, 0), 1);
        world.AddSpotLight(0.75, white, Pt3D(-1, 2, 3), Pt3D(0, 0, 0), 20, 5, 2, 0);
        IniFile ini(path, true);
        EXPECT_EQ(world.SaveLightListIni(ini, "Lights", "L"), 3);
        std::list<std::string> keys;
        ini.GetSectionLVals("Lights", keys);
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
                  (std::vector<std::string>{"Lspot000", "Ldistant001", "Lspot002"}));
        ini.PutStr("Lights", "Untyped", "no type");
        ini.PutStr("Untyped", "intensity", "1");
        ini.PutStr("Lights", "Odd", "unknown type");
        ini.PutStr("Odd", "Type", "laser");
    }
    kvoRenderWorld world;
    world.AddAmbientLight(1, white);
    IniFile ini(path, false);
    EXPECT_EQ(world.LoadLightListIni(ini, "Lights", 1), 3);
    ASSERT_EQ(world.LightCount(), 3u);
    const char* types[] = {"spot", "distant", "spot"};
    const double intensities[] = {0.5, 0.25, 0.75};
    for (size_t i = 0; i < 3; ++i) {
        kvoShaderLight light;
        light.SetShPtr(world.Scene().lights[i], 0);
        light.SetDestroyShOnDestruct(0);
        EXPECT_STREQ(light.GetTypeName(), types[i]) << i;
        double intensity = 0;
        light.GetArg("intensity", intensity);
        EXPECT_NEAR(intensity, intensities[i], 1e-6) << i;
        light.SetShPtr(nullptr, 0);
    }
    // Without emptying first the lights are added to those there.
    EXPECT_EQ(world.LoadLightListIni(ini, "Lights", 0), 3);
    EXPECT_EQ(world.LightCount(), 6u);
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// A decal on a face renders as a layer over the face's material: its colour inside its
// rectangle (2 wide, 0.5 high about its place), the material's outside; without the decal the
// face is the material's again.
TEST_F(RenderWorld, ADecalIsALayerOverItsFacesMaterial) {
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    SolidClass solid;
    MakeSquareFace(solid);
    kvoRenderMaterial white(nullptr);
    ASSERT_TRUE(MakeMatteWhite(white));
    const AppGlobals app;
    kvoRenderDecal decal;
    ASSERT_TRUE(decal.SetLogoAsColor(RGB8(255, 0, 0)));
    ASSERT_TRUE(decal.SetMaskAsFactor(1));
    ASSERT_TRUE(decal.SetCropAsTile(0, 0));
    decal.SetWidth(2);
    decal.SetHeight(0.5);
    ASSERT_EQ(decal.Regen(Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 1), 0, 0, 1), 1);
    decal.EditData().faceId = 1;
    ASSERT_EQ(LINK_AddPCLink(&solid, &decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);

    auto render = [&](kvoRenderImage& image) {
        world.ResetWorld();
        ASSERT_EQ(world.AddObject(&solid, &white), 1);
        RGBFloat light;
        light.red = light.green = light.blue = 1;
        world.AddDistantLight(1, light, Pt3D(0, 0, 10), Pt3D(0, 0, 0), 0);
        world.SetViewProjection(2);
        world.SetViewCamera(DPt3D(0, 0, 10), DPt3D(0, 0, 0), DPt3D(0, 1, 0));
        world.SetViewOrthoFieldOfView(4);
        world._ImgWidth = world._ImgHeight = 80;
        std::string error;
        ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
    };
    // Model (x, y) at pixel (40 + 20 x, 40 - 20 y).
    auto at = [](const kvoRenderImage& image, double x, double y) {
        return image.Pixel(int(40 + 20 * x), int(40 - 20 * y));
    };
    kvoRenderImage image;
    render(image);
    for (const Pt3D& p : {Pt3D(0.5, 0.5, 0), Pt3D(1.3, 0.4, 0), Pt3D(-0.3, 0.6, 0)}) {
        const unsigned char* c = at(image, p.x, p.y);
        EXPECT_GT(c[0], 150) << p.x << "," << p.y << ": the decal's red";
        EXPECT_LT(c[1], 40) << p.x << "," << p.y;
    }
    for (const Pt3D& p :
         {Pt3D(0.5, 0.95, 0), Pt3D(0.5, 0.05, 0), Pt3D(1.8, 0.5, 0), Pt3D(-1.5, -1.5, 0)}) {
        const unsigned char* c = at(image, p.x, p.y);
        EXPECT_GT(c[1], 150) << p.x << "," << p.y << ": the material's white";
    }
    EXPECT_EQ(white.DecalChainShaders(), 0u) << "a decal without a material of its own";

    // A second decal, blue, over the first where they overlap: both show, the later on top.
    kvoRenderDecal over;
    ASSERT_TRUE(over.SetLogoAsColor(RGB8(0, 0, 255)));
    over.SetWidth(0.5);
    over.SetHeight(0.5);
    ASSERT_EQ(over.Regen(Pt3D(1.3, 0.5, 0), Pt3D(0, 0, 1), 0, 0, 1), 1);
    over.EditData().faceId = 1;
    ASSERT_EQ(LINK_AddPCLink(&solid, &over, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
    kvoRenderImage both;
    render(both);
    EXPECT_GT(at(both, -0.3, 0.5)[0], 150) << "the first decal";
    EXPECT_LT(at(both, -0.3, 0.5)[2], 40);
    EXPECT_GT(at(both, 1.3, 0.5)[2], 150) << "the second decal over it";
    EXPECT_LT(at(both, 1.3, 0.5)[0], 40);
    EXPECT_GT(at(both, 1.3, 0.9)[1], 150) << "the material beyond both";
    LINK_RemoveLinks(&over, 0, 0);

    // Decals with materials of their own bring a reflectance each: two make an inner and a
    // decal combiner apiece; dropping them puts the material's own colour back.
    kvoRenderDecal second(decal);
    auto* own = new kvoRenderMaterial(white);
    kvoRenderProps ownProps(own, -1);
    ASSERT_EQ(LINK_AddPCLink(&second, &ownProps, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
    kvoRenderMaterial plainWhite(white);
    const LtShader ownColour = LiMaterialGetShader(plainWhite.EngineMaterial(), 0x50001);
    EXPECT_EQ(plainWhite.AddDecal(&second), 1);
    EXPECT_EQ(plainWhite.AddDecal(&second), 1);
    EXPECT_EQ(plainWhite.DecalChainShaders(), 4u);
    EXPECT_NE(LiMaterialGetShader(plainWhite.EngineMaterial(), 0x50001), ownColour);
    EXPECT_EQ(plainWhite.AddDecal(nullptr), 1);
    EXPECT_EQ(plainWhite.DecalChainShaders(), 0u);
    EXPECT_EQ(LiMaterialGetShader(plainWhite.EngineMaterial(), 0x50001), ownColour);
    LINK_RemoveLinks(&ownProps, 0, 0);

    // On a face with a material of its own (one that takes the solid's colour, so a copy
    // dresses the face), the decal is chained into the material the face wears.
    solid.Color(RGB8(20, 20, 20));
    auto* faceMaterial = new kvoRenderMaterial(white);
    faceMaterial->SetWholeEntity(0);
    faceMaterial->FaceIds().push_back(1);
    faceMaterial->SetUseEntityColor(1);
    kvoRenderProps faceProps(faceMaterial, 1);
    ASSERT_EQ(LINK_AddPCLink(&solid, &faceProps, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
    {
        world.ResetWorld();
        ASSERT_EQ(world.AddObject(&solid), 1);
        ASSERT_EQ(world.Scene().meshes.size(), 1u);
        EXPECT_NE(world.Scene().meshes[0].dress.material, faceMaterial->EngineMaterial());
        RGBFloat light;
        light.red = light.green = light.blue = 1;
        world.AddDistantLight(1, light, Pt3D(0, 0, 10), Pt3D(0, 0, 0), 0);
        kvoRenderImage onFace;
        std::string error;
        ASSERT_EQ(world.RenderToImage(onFace, {}, &error), 0) << error;
        EXPECT_GT(at(onFace, 0.5, 0.5)[0], 150) << "the decal on the face's material";
        EXPECT_LT(at(onFace, 0.5, 0.5)[1], 40);
        EXPECT_LT(at(onFace, -1.5, -1.5)[0], 40) << "the solid's dark colour elsewhere";
    }
    LINK_RemoveLinks(&faceProps, 0, 0);

    LINK_RemoveLinks(&decal, 0, 0);
    kvoRenderImage plain;
    render(plain);
    EXPECT_GT(at(plain, 0.5, 0.5)[1], 150) << "the decal gone, the material shows";
}

} // namespace

namespace {

// The 2 x 2 square about (1, 1) seen from above under a light, rendered 40 x 40: red and green
// quarters in the image's row `redRow` (10 or 30), blue and white ones in the other.
void ExpectQuartersRendered(kvoRenderWorld& world, int redRow) {
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    world.AddDistantLight(1, white, Pt3D(1, -9, 10), Pt3D(1, 1, 0), 0);
    world.AddAmbientLight(0.3, white);
    world.SetViewProjection(2);
    world.SetViewCamera(DPt3D(1, 1, 10), DPt3D(1, 1, 0), DPt3D(0, 1, 0));
    world.SetViewOrthoFieldOfView(2);
    world._ImgWidth = world._ImgHeight = 40;
    kvoRenderImage image;
    std::string error;
    ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
    const int top = redRow, bottom = 40 - redRow;
    const struct Quarter {
        int x, y;
        bool r, g, b;
    } quarters[] = {{10, top, true, false, false},
                    {30, top, false, true, false},
                    {10, bottom, false, false, true},
                    {30, bottom, true, true, true}};
    for (const Quarter& q : quarters) {
        const unsigned char* p = image.Pixel(q.x, q.y);
        const bool on[3] = {q.r, q.g, q.b};
        for (int k = 0; k < 3; ++k)
            if (on[k])
                EXPECT_GT(p[k], 150) << q.x << "," << q.y << " channel " << k;
            else
                EXPECT_LT(p[k], 40) << q.x << "," << q.y << " channel " << k;
    }
}

// A picture renders as a rectangle through its corners showing its image the right way up:
// its four quarters red (bottom left), green (bottom right), blue (top left) and white.
TEST_F(RenderWorld, APictureIsARectangleShowingItsImage) {
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    PictClass picture;
    // Rows from the bottom, RGBA.
    ASSERT_TRUE(picture.SetPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    picture.SetDefaultCorners();
    ASSERT_EQ(world.AddPrimRect(&picture), 1);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    EXPECT_EQ(world.AddPrimRect(&line), 0) << "only pictures";
    ExpectQuartersRendered(world, 30);
    EXPECT_EQ(world.Scene().pictures.size(), 1u);
    world.ResetWorld();
    EXPECT_TRUE(world.Scene().pictures.empty());
}

// Fog in a parallel view thickens from just before the scene's nearest point, not from the
// eye the commands put far behind the drawing: of two balls seen from 10,000 above, the near
// one is clear and the one 6 deeper lies in the fog; in perspective the eye counts.
TEST_F(RenderWorld, FogInAParallelViewThickensFromTheScenesFront) {
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    kvoShaderFGround fog("fog");
    RGBFloat red;
    red.red = 1, red.green = red.blue = 0;
    fog.SetArg("colour", red);
    fog.SetArg("distance", 2.0);
    for (unsigned short projection : {2, 1}) {
        SCOPED_TRACE(projection == 2 ? "parallel" : "perspective");
        world.ResetWorld();
        ASSERT_EQ(world.AddPrimSphere(Pt3D(-2, 0, -1), 1, nullptr, 1, 1, 0, 0), 1);
        ASSERT_EQ(world.AddPrimSphere(Pt3D(2, 0, -7), 1, nullptr, 1, 1, 0, 0), 1);
        world.SetForegroundShader(fog.GetShPtr());
        world.SetViewProjection(projection);
        world.SetViewCamera(DPt3D(0, 0, 1e4), DPt3D(0, 0, 0), DPt3D(0, 1, 0));
        world.SetViewOrthoFieldOfView(8);
        world.SetViewPerspFieldOfView(0.05);
        world._ImgWidth = world._ImgHeight = 32;
        kvoRenderImage image;
        std::string error;
        ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
        const unsigned char* nearBall = image.Pixel(8, 16);
        const unsigned char* farBall = image.Pixel(24, 16);
        EXPECT_GT(farBall[0], 150) << "the far ball in the fog's red";
        EXPECT_LT(farBall[1], 40);
        if (projection == 2)
            EXPECT_GT(nearBall[1], 120) << "the near ball clear";
        else
            EXPECT_LT(nearBall[1], 40) << "10,000 away, all is fog";
        // The world's own eye is left where it was.
        DPt3D eye, ref, up;
        world.GetViewCamera(eye, ref, up);
        EXPECT_EQ(eye.z, 1e4);
    }
}

// A drawing view is a rectangle through its frame on the sheet showing its rendered picture the
// way the sheet shows it, its top toward the sheet's +y, whichever diagonal the frame was drawn
// along; a view without a picture (and no renderer to make one) adds nothing.
TEST_F(RenderWorld, ADrawingViewIsARectangleShowingItsPicture) {
    struct Frame {
        Pt3D p0, p1;
    } frames[] = {{Pt3D(0, 2, 0), Pt3D(2, 0, 0)},
                  {Pt3D(2, 0, 0), Pt3D(0, 2, 0)},
                  {Pt3D(0, 0, 0), Pt3D(2, 2, 0)}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(std::to_string(f.p0.x) + "," + std::to_string(f.p0.y));
        kvoRenderWorld world;
        ASSERT_TRUE(kvoRenderWorld::EngineStarted());
        AuxViewClass view;
        Pt3D corners[2] = {f.p0, f.p1};
        ASSERT_TRUE(view.AssignPts(corners, 2));
        EXPECT_EQ(world.AddPrimRect(&view), 0) << "no picture yet, and none can be made";
        view.picture = new PictClass;
        // Rows from the bottom, RGBA: blue, white below; red, green above.
        ASSERT_TRUE(view.picture->SetPixels(
            2, 2, {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}));
        view.Data().imageValid = 1;
        ASSERT_EQ(world.AddPrimRect(&view), 1);
        ASSERT_EQ(world.Scene().meshes.size(), 1u);
        const LiMesh& mesh = world.Scene().meshes[0];
        ASSERT_EQ(mesh.positions.size(), 4u);
        // P0, then round the frame to P1 and back.
        EXPECT_FLOAT_EQ(mesh.positions[0].x, float(f.p0.x));
        EXPECT_FLOAT_EQ(mesh.positions[0].y, float(f.p0.y));
        EXPECT_FLOAT_EQ(mesh.positions[1].x, float(f.p1.x));
        EXPECT_FLOAT_EQ(mesh.positions[1].y, float(f.p0.y));
        EXPECT_FLOAT_EQ(mesh.positions[2].x, float(f.p1.x));
        EXPECT_FLOAT_EQ(mesh.positions[2].y, float(f.p1.y));
        EXPECT_FLOAT_EQ(mesh.positions[3].x, float(f.p0.x));
        EXPECT_FLOAT_EQ(mesh.positions[3].y, float(f.p1.y));
        ExpectQuartersRendered(world, 10);
    }
}

} // namespace

namespace {

// A cylindrical decal bends around its cylinder: placed on a unit cylinder (its axis along y, as
// the decal's turn gives it), 1 wide and 0.5 high, seen from its side it covers the arc of half
// a radian either way of its place, and a quarter up and down the axis.
TEST_F(RenderWorld, ACylindricalDecalWrapsAroundItsCylinder) {
    const AppGlobals app;
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    // The cylinder x^2 + (z - 1)^2 = 1 from y -2 to 2, one quadrilateral a step around.
    SolidClass solid;
    constexpr int kSteps = 96;
    solid.data.Facets.Prepare(1, 2 * kSteps, kSteps, 2 * kSteps, false);
    for (int i = 0; i < kSteps; ++i) {
        const double a = 2 * M_PI * i / kSteps;
        for (double y : {-2.0, 2.0}) {
            solid.data.Facets.AddVertex(1, std::cos(a), y, 1 + std::sin(a));
            solid.data.Facets.AddNormal(1, std::cos(a), 0, std::sin(a));
        }
    }
    for (int i = 0; i < kSteps; ++i) {
        const int j = (i + 1) % kSteps;
        const int32_t quad[4] = {2 * i, 2 * j, 2 * j + 1, 2 * i + 1};
        solid.data.Facets.AddFacet(1, quad, quad);
    }
    kvoRenderMaterial white(nullptr);
    ASSERT_TRUE(MakeMatteWhite(white));
    kvoRenderDecal decal;
    ASSERT_TRUE(decal.SetLogoAsColor(RGB8(255, 0, 0)));
    decal.SetWidth(1);
    decal.SetHeight(0.5);
    // A curvature of 1 one way and none the other: cylindrical, of radius 1.
    ASSERT_EQ(decal.Regen(Pt3D(1, 0, 1), Pt3D(1, 0, 0), 1, 0, 0), 1);
    ASSERT_EQ(decal.GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
    decal.EditData().faceId = 1;
    ASSERT_EQ(LINK_AddPCLink(&solid, &decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(world.AddObject(&solid, &white), 1);
    RGBFloat light;
    light.red = light.green = light.blue = 1;
    world.AddDistantLight(1, light, Pt3D(10, 0, 1), Pt3D(0, 0, 1), 0);
    world.SetViewProjection(2);
    world.SetViewCamera(DPt3D(10, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 0, 1));
    world.SetViewOrthoFieldOfView(4);
    world._ImgWidth = world._ImgHeight = 80;
    kvoRenderImage image;
    std::string error;
    ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
    LINK_RemoveLinks(&decal, 0, 0);
    // Seen from +x, model y runs across the picture (to the left: the camera's right is -y)
    // and z up it; (y, z) at pixel (40 - 20 y, 40 - 20 (z - 1)).
    auto at = [&](double y, double z) {
        return image.Pixel(int(40 - 20 * y), int(40 - 20 * (z - 1)));
    };
    const struct {
        double y, z;
        bool red;
        const char* what;
    } cases[] = {
        {0, 1, true, "its place"},
        {0, 1 + std::sin(0.4), true, "0.4 radian round"},
        {0, 1 - std::sin(0.4), true, "0.4 radian the other way"},
        {0.2, 1, true, "0.2 along the axis"},
        {0, 1 + std::sin(0.65), false, "0.65 radian round: beyond its width"},
        {0.4, 1, false, "0.4 along the axis: beyond its height"},
    };
    for (const auto& c : cases) {
        const unsigned char* p = at(c.y, c.z);
        if (c.red) {
            EXPECT_GT(p[0], 120) << c.what;
            EXPECT_LT(p[1], 40) << c.what;
        } else {
            EXPECT_GT(p[1], 120) << c.what << ": the cylinder's white";
        }
    }
}

} // namespace

namespace {

// A unit sphere about (0, 0, 0), white and matte, faceted finely; a decal of its own colour
// hangs below it.
struct DecalSphere {
    SolidClass solid;
    kvoRenderMaterial white{nullptr};
    kvoRenderWorld world;
    AppGlobals app;

    DecalSphere() {
        constexpr int kRings = 64, kSteps = 128;
        solid.data.Facets.Prepare(1, (kRings + 1) * kSteps, kRings * kSteps, (kRings + 1) * kSteps,
                                  false);
        for (int i = 0; i <= kRings; ++i) {
            const double polar = M_PI * i / kRings;
            for (int j = 0; j < kSteps; ++j) {
                const double a = 2 * M_PI * j / kSteps;
                const double x = std::sin(polar) * std::cos(a), y = std::sin(polar) * std::sin(a),
                             z = std::cos(polar);
                solid.data.Facets.AddVertex(1, x, y, z);
                solid.data.Facets.AddNormal(1, x, y, z);
            }
        }
        for (int i = 0; i < kRings; ++i)
            for (int j = 0; j < kSteps; ++j) {
                const int k = (j + 1) % kSteps;
                const int32_t quad[4] = {i * kSteps + j, (i + 1) * kSteps + j, (i + 1) * kSteps + k,
                                         i * kSteps + k};
                solid.data.Facets.AddFacet(1, quad, quad);
            }
        MakeMatteWhite(white);
    }

    // Seen along -view from 10 away, up as given, 80 pixels over 4 units.
    void Render(kvoRenderImage& image, DPt3D view, DPt3D up) {
        world.ResetWorld();
        ASSERT_EQ(world.AddObject(&solid, &white), 1);
        RGBFloat light;
        light.red = light.green = light.blue = 1;
        const Pt3D eye(view.x * 10, view.y * 10, view.z * 10);
        world.AddDistantLight(1, light, eye, Pt3D(0, 0, 0), 0);
        world.SetViewProjection(2);
        world.SetViewCamera(DPt3D(eye.x, eye.y, eye.z), DPt3D(0, 0, 0), up);
        world.SetViewOrthoFieldOfView(4);
        world._ImgWidth = world._ImgHeight = 80;
        std::string error;
        ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
    }
};

// The sphere's light falls off away from the middle: red is red well above its green, white
// about as green as red.
bool Red(const unsigned char* p) {
    return p[0] > 60 && p[1] * 4 < p[0];
}
bool White(const unsigned char* p) {
    return p[1] > 40 && p[1] * 10 > p[0] * 8;
}

// Seen from above (+z, y up the picture): model (x, y) at pixel (40 + 20 x, 40 - 20 y).
const unsigned char* FromAbove(const kvoRenderImage& image, double x, double y) {
    return image.Pixel(int(std::lround(40 + 20 * x)), int(std::lround(40 - 20 * y)));
}

// A spherical decal wraps its sphere: 1 wide and 0.5 high at the top of a unit sphere, it covers
// half a radian of longitude either way of its place along the picture's right (x) and a
// quarter of a radian of latitude along its up (y); nowhere else, and not underneath.
TEST_F(RenderWorld, ASphericalDecalWrapsItsSphere) {
    DecalSphere sphere;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    kvoRenderDecal decal;
    ASSERT_TRUE(decal.SetLogoAsColor(RGB8(255, 0, 0)));
    ASSERT_TRUE(decal.SetCropAsTile(0, 0));
    decal.SetWidth(1);
    decal.SetHeight(0.5);
    // The drawing is larger than the sphere, so its curvatures make the decal spherical.
    globals->m_extMin = Pt3D(-5, -5, -5);
    globals->m_extMax = Pt3D(5, 5, 5);
    ASSERT_EQ(decal.Regen(Pt3D(0, 0, 1), Pt3D(0, 0, 1), 1, 1, 0), 1);
    ASSERT_EQ(decal.GetWrapMode(), DECAL_WRAP_SPHERICAL);
    decal.EditData().faceId = 1;
    ASSERT_EQ(LINK_AddPCLink(&sphere.solid, &decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
    kvoRenderImage above, below, corner;
    sphere.Render(above, DPt3D(0, 0, 1), DPt3D(0, 1, 0));
    sphere.Render(below, DPt3D(0, 0, -1), DPt3D(0, 1, 0));
    // Cropped to the picture's left half (s to 0.5) and top half (t to the middle of its band):
    // the quarter left of its place (-x) and above it (+y), the right way round.
    double tMin = 0;
    ASSERT_TRUE(decal.Crop()->GetArg("t min", tMin));
    ASSERT_TRUE(decal.Crop()->SetArg("s max", 0.5));
    ASSERT_TRUE(decal.Crop()->SetArg("t max", tMin + 0.5));
    sphere.Render(corner, DPt3D(0, 0, 1), DPt3D(0, 1, 0));
    LINK_RemoveLinks(&decal, 0, 0);
    EXPECT_TRUE(Red(FromAbove(corner, -0.25, 0.12))) << "the top left quarter";
    for (const auto& [x, y] : {std::pair{0.25, 0.12}, {-0.25, -0.12}, {0.25, -0.12}})
        EXPECT_TRUE(White(FromAbove(corner, x, y))) << x << "," << y << ": cropped away";
    const struct {
        double x, y;
        bool red;
        const char* what;
    } cases[] = {
        {0, 0, true, "its place"},
        {std::sin(0.4), 0, true, "0.4 radian right"},
        {-std::sin(0.4), 0, true, "0.4 radian left"},
        {0, std::sin(0.18), true, "0.18 radian up"},
        {0, -std::sin(0.18), true, "0.18 radian down"},
        {std::sin(0.6), 0, false, "0.6 radian right: beyond its width"},
        {-std::sin(0.6), 0, false, "0.6 radian left"},
        {0, std::sin(0.35), false, "0.35 radian up: beyond its height"},
        {0, -std::sin(0.35), false, "0.35 radian down"},
        {0.6, 0.6, false, "off both"},
    };
    for (const auto& c : cases) {
        const unsigned char* p = FromAbove(above, c.x, c.y);
        if (c.red)
            EXPECT_TRUE(Red(p)) << c.what << ": " << int(p[0]) << "," << int(p[1]);
        else
            EXPECT_TRUE(White(p)) << c.what << ": the sphere's white, " << int(p[0]) << ","
                                  << int(p[1]);
    }
    // From below the picture's x runs the other way; the sphere is white all over.
    for (double x : {-0.5, 0.0, 0.5})
        for (double y : {-0.3, 0.0, 0.3})
            EXPECT_TRUE(White(below.Pixel(int(40 - 20 * x), int(40 - 20 * y)))) << x << "," << y;
}

// A decal wrapped by its normal is projected along the coordinate axis nearest the face's
// normal: placed 30 degrees from the top of the sphere (its normal mostly z), 0.6 wide and 0.3
// high, it is the rectangle y within 0.3 and x within 0.15 of 0.5 seen from above (the
// picture's right is y there, its up -x), not the wrapped one.
TEST_F(RenderWorld, ADecalWrappedByItsNormalIsProjectedAlongTheNearestAxis) {
    DecalSphere sphere;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    kvoRenderDecal decal;
    ASSERT_TRUE(decal.SetLogoAsColor(RGB8(255, 0, 0)));
    decal.SetWidth(0.6);
    decal.SetHeight(0.3);
    decal.EditData().autoWrap = 0;
    ASSERT_TRUE(decal.SetWrapMode(DECAL_WRAP_NORMAL, 1));
    const Pt3D n(0.5, 0, std::sqrt(0.75));
    ASSERT_EQ(decal.Regen(n, n, 0, 0, 1), 1);
    decal.EditData().faceId = 1;
    ASSERT_EQ(LINK_AddPCLink(&sphere.solid, &decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
    kvoRenderImage above;
    sphere.Render(above, DPt3D(0, 0, 1), DPt3D(0, 1, 0));
    LINK_RemoveLinks(&decal, 0, 0);
    const struct {
        double x, y;
        bool red;
    } cases[] = {{0.5, 0, true},   {0.5, 0.25, true},  {0.5, -0.25, true},  {0.4, 0, true},
                 {0.6, 0, true},   {0.5, 0.36, false}, {0.5, -0.36, false}, {0.3, 0, false},
                 {0.72, 0, false}, {-0.5, 0, false}};
    for (const auto& c : cases) {
        const unsigned char* p = FromAbove(above, c.x, c.y);
        if (c.red)
            EXPECT_TRUE(Red(p)) << c.x << "," << c.y << ": " << int(p[0]) << "," << int(p[1]);
        else
            EXPECT_TRUE(White(p)) << c.x << "," << c.y << ": the sphere's white, " << int(p[0])
                                  << "," << int(p[1]);
    }
}

// A decal whose texture space is named as its shader (the x, y or z plane, or the auto axis) is
// projected from its place along that axis (auto: the one nearest the face's normal), shown
// within its wrap radius of its place along the axis. 0.6 wide and 0.3 high, seen from above:
// at the top of the sphere, the z plane gives the flat rectangle, the x plane the band across y
// (its width runs down z, its height along y) cut to 0.4 either side along x, the y plane the
// band across x (its height runs down z) cut to 0.4 along y; the auto axis 30 degrees towards
// +x takes z, as the normal wrap does.
TEST_F(RenderWorld, ADecalInANamedAxisSpaceIsProjectedAlongItsAxis) {
    DecalSphere sphere;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    struct Spot {
        double x, y;
        bool red;
    };
    const Pt3D top(0, 0, 1), side(0.5, 0, std::sqrt(0.75));
    const struct {
        const char* space;
        Pt3D place;
        std::vector<Spot> spots;
    } cases[] = {
        {"z plane",
         top,
         {{0, 0, true},
          {0.25, 0.1, true},
          {-0.25, -0.1, true},
          {0.38, 0, false},
          {0, 0.22, false},
          {-0.5, -0.5, false}}},
        {"x plane",
         top,
         {{0, 0, true},
          {0.3, 0.08, true},
          {-0.3, -0.08, true},
          {0, 0.22, false},
          {0.52, 0, false},
          {-0.52, 0, false}}},
        {"y plane",
         top,
         {{0, 0, true},
          {0, 0.3, true},
          {0.2, -0.3, true},
          {0.4, 0, false},
          {0, 0.5, false},
          {-0.4, 0.1, false}}},
        {"auto axis",
         side,
         {{0.5, 0, true},
          {0.5, 0.25, true},
          {0.42, -0.2, true},
          {0.5, 0.36, false},
          {0.3, 0, false},
          {0.72, 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        kvoRenderDecal decal;
        ASSERT_TRUE(decal.SetLogoAsColor(RGB8(255, 0, 0)));
        ASSERT_TRUE(decal.SetWrapAsShader(c.space));
        decal.SetWidth(0.6);
        decal.SetHeight(0.3);
        decal.EditData().autoWrap = 0;
        ASSERT_EQ(decal.Regen(c.place, c.place, 0, 0, 0.4), 1);
        ASSERT_EQ(decal.GetWrapMode(), DECAL_WRAP_SHADER);
        decal.EditData().faceId = 1;
        ASSERT_EQ(LINK_AddPCLink(&sphere.solid, &decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL),
                  1);
        kvoRenderImage above;
        sphere.Render(above, DPt3D(0, 0, 1), DPt3D(0, 1, 0));
        LINK_RemoveLinks(&decal, 0, 0);
        for (const Spot& spot : c.spots) {
            const unsigned char* p = FromAbove(above, spot.x, spot.y);
            if (spot.red)
                EXPECT_TRUE(Red(p))
                    << spot.x << "," << spot.y << ": " << int(p[0]) << "," << int(p[1]);
            else
                EXPECT_TRUE(White(p)) << spot.x << "," << spot.y << ": the sphere's white, "
                                      << int(p[0]) << "," << int(p[1]);
        }
    }
}

// Each decal layer wears its own material's finish where it has one: on one face a dull red
// decal (its own material diffuses a fifth of the light) beside a plain red one (the face's
// matte finish, three quarters).
TEST_F(RenderWorld, EachDecalLayerWearsItsOwnFinish) {
    const AppGlobals app;
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    SolidClass solid;
    MakeSquareFace(solid);
    kvoRenderMaterial white(nullptr);
    ASSERT_TRUE(MakeMatteWhite(white));
    kvoRenderDecal plain, finished;
    for (auto* d : {&plain, &finished}) {
        ASSERT_TRUE(d->SetLogoAsColor(RGB8(255, 0, 0)));
        d->SetWidth(1);
        d->SetHeight(1);
    }
    ASSERT_EQ(plain.Regen(Pt3D(-1, 0, 0), Pt3D(0, 0, 1), 0, 0, 1), 1);
    ASSERT_EQ(finished.Regen(Pt3D(1, 0, 0), Pt3D(0, 0, 1), 0, 0, 1), 1);
    auto* dull = new kvoRenderMaterial(white);
    LtValue diffuse;
    diffuse.type = LI_DFLOAT;
    diffuse.df = 0.2;
    ASSERT_EQ(LiShaderSetArg(dull->GetReflPtr(), "diffuse factor", &diffuse), 0);
    kvoRenderProps dullProps(dull, -1);
    ASSERT_EQ(LINK_AddPCLink(&finished, &dullProps, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
    // The finished one first and the plain one after it, then the other way round.
    for (bool finishedFirst : {true, false}) {
        kvoRenderDecal* order[2] = {&finished, &plain};
        if (!finishedFirst) std::swap(order[0], order[1]);
        for (kvoRenderDecal* d : order) {
            d->EditData().faceId = 1;
            ASSERT_EQ(LINK_AddPCLink(&solid, d, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
        }
        world.ResetWorld();
        ASSERT_EQ(world.AddObject(&solid, &white), 1);
        RGBFloat light;
        light.red = light.green = light.blue = 1;
        world.AddDistantLight(1, light, Pt3D(0, 0, 10), Pt3D(0, 0, 0), 0);
        world.SetViewProjection(2);
        world.SetViewCamera(DPt3D(0, 0, 10), DPt3D(0, 0, 0), DPt3D(0, 1, 0));
        world.SetViewOrthoFieldOfView(4);
        world._ImgWidth = world._ImgHeight = 80;
        kvoRenderImage image;
        std::string error;
        ASSERT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
        const unsigned char* bright = image.Pixel(20, 40);
        const unsigned char* dim = image.Pixel(60, 40);
        EXPECT_GT(bright[0], 150) << "the plain decal, " << finishedFirst;
        EXPECT_LT(bright[1], 40) << finishedFirst;
        EXPECT_GT(dim[0], 25) << "the finished decal, " << finishedFirst;
        EXPECT_LT(dim[0], 90) << finishedFirst;
        EXPECT_LT(dim[1], 20) << finishedFirst;
        EXPECT_GT(image.Pixel(40, 70)[1], 150) << "the face's white";
        LINK_RemoveLinks(&plain, 0, 0);
        LINK_RemoveLinks(&finished, 0, 0);
        ASSERT_EQ(LINK_AddPCLink(&finished, &dullProps, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL),
                  1);
    }
    LINK_RemoveLinks(&dullProps, 0, 0);
}

} // namespace
