// Library previews rendered by the engine: the item's own material on its shape, a
// background item's own shader behind it, and without a renderer the stored pictures kept.
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/ui/prompt.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/render/itempreview.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/renderimage.h"
#include "model/render/renderlibitem.h"
#include "model/render/scenelibs.h"
#include "platform/system/sys_eventsource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Parent folders are made first because an output stream creates the file but not its directories.
// The stream is a temporary, so the text is flushed and closed before the next statement, which
// may hand the path to another process.
void Touch(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so comparing the result with non-empty text
// also proves that the file is there.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shell's exit status is zero when it finds povray on the PATH. Tests that compare real pixels
// skip without it; the tests that set QM_POVRAY themselves do not ask.
bool HaveRenderer() {
    return std::system("command -v povray >/dev/null 2>&1") == 0;
}

// A matte material of the colour on a sphere under one light from the camera's side.
std::string Matte(const char* name, const char* colour) {
    // The flat preview's test searches this text for "Shape=Sphere\n" and "location=10,10,7" and
    // replaces them. If either is reworded here, find returns npos there and replace throws.
    return std::string("[Material]\nCategory=Test\nName=") + name +
           "\n[Preview]\nShape=Sphere\nRenderRaytrace=TRUE\n"
           "[PreviewLights]\nL1=Light\n[L1]\nType=distant\nintensity=1.0\ncolour=1,1,1\n"
           "location=10,10,7\nto=0,0,0\n"
           "[PreviewBackground]\nType=plain\ncolour=0,0,0\n"
           "[Color]\nClass=Color\nType=plain\ncolour=" +
           colour +
           "\n[Reflectance]\nClass=Reflectance\nType=matte\nambient factor=0.2\n"
           "diffuse factor=0.8\n";
}

// Gives each test its own scratch tree with user, all and app base folders, and counts the alerts
// raised for a missing renderer. The folder overrides, the environment variable and the alert hook
// outlive the fixture object, so TearDown has to undo all three.
class ItemPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // A value inherited from the shell would choose the renderer, just as the tests below do
        // by setting it.
        unsetenv("QM_POVRAY");
        root = scratch.Path();
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        // The counter is static, so it keeps the previous test's count unless it is reset here.
        // Being static also lets the lambda count without capturing the fixture.
        alerts = 0;
        ITEMPREVIEW_NoRendererAlert() = [] { ++alerts; };
    }
    void TearDown() override {
        ITEMPREVIEW_NoRendererAlert() = nullptr;
        unsetenv("QM_POVRAY");
        FILE_CacheFolders(false);
        FILE_OverrideBaseFolders("", "", "");
    }
    std::string Materials() const { return root + "app/PhotoRender/Materials/"; }
    ScratchDir scratch{"itempreview_"};
    std::string root;
    static inline int alerts = 0;
};

TEST_F(ItemPreview, AMaterialsPreviewShowsItsColourOnTheSphere) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    struct Case {
        const char* name;
        const char* colour;
        int channel; // the one that leads at the sphere's centre
    } cases[] = {{"Green", "40,200,40", 1}, {"Blue", "30,60,220", 2}, {"Red", "220,40,30", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Materials() + "Test" + c.name + ".pwm";
        Touch(file, Matte(c.name, c.colour));
        kvoMaterialSpec spec(file.c_str());
        ASSERT_TRUE(spec.ReadSpecFile(file.c_str()));
        // This string is streamed into the assertion, so a failed render reports its own reason.
        // Zero is the result of a finished render.
        std::string error;
        ASSERT_EQ(ITEMPREVIEW_Render(spec, &error), 0) << error;
        const char* cache = spec._MakeFileName("bmp", "pwi");
        ASSERT_NE(cache, nullptr);
        // The first checks read the picture from the cache file the render left on disk, not from
        // the item; the item's own copy is compared with it further down.
        const kvoRenderImage image(cache);
        ASSERT_EQ(image.Width(), 64);
        ASSERT_EQ(image.Height(), 64);
        const unsigned char* centre = image.Pixel(32, 32);
        for (int k = 0; k < 3; ++k) {
            // The margin allows for shading. Green's 200 against 40 is a ratio of 5 to 1, so if
            // shading dims both alike the lead passes 60 once the green level is above 75.
            if (k != c.channel) {
                EXPECT_GT(centre[c.channel], centre[k] + 60) << "channel " << k;
            }
        }
        // Lit and shaded sides: the sphere's pixels vary; the corners show the black background.
        std::set<int> levels;
        // Dividing by 8 puts near-equal levels together, so small noise does not count as shading:
        // 80 and 87 both give 10, while 88 gives 11. A flatly filled disc would give too few
        // groups.
        for (int x = 16; x < 48; ++x)
            levels.insert(image.Pixel(x, 32)[c.channel] / 8);
        EXPECT_GE(levels.size(), 4u);
        const unsigned char* corner = image.Pixel(1, 1);
        EXPECT_LT(corner[0] + corner[1] + corner[2], 30);
        // Asked to regenerate, the item holds the new picture.
        int status = -1;
        // The 1 asks for a new picture. Status starts at -1, so reading 0 afterwards shows that a
        // render took place and succeeded.
        const kvoRenderImage& held = ITEMPREVIEW_GetPreviewImg(spec, 1, &status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(held.Width(), 64);
        EXPECT_EQ(held.Pixel(32, 32)[c.channel], centre[c.channel]);
    }
}

// A flat preview of no height is its face alone, seen from straight above: the material's green
// fills the middle, the black background shows beyond the face.
TEST_F(ItemPreview, AFlatPreviewOfNoHeightIsItsFaceSeenFromAbove) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    std::string text = Matte("Flat", "40,200,40");
    const std::string shape = "Shape=Sphere\n";
    // With the corner at 0.25,0.25 and sides of 0.5 the face runs from 0.25 to 0.75 both ways,
    // which puts its middle at 0.5,0.5.
    text.replace(text.find(shape), shape.size(),
                 "Shape=Flat\nHeight=0\nWidth=0.5\nLength=0.5\nCorner=0.25,0.25,0\n");
    const std::string light = "location=10,10,7";
    // The light moves to a point straight above the middle of the face. Aimed at the origin from a
    // height of 10, it falls almost square on the face.
    text.replace(text.find(light), light.size(), "location=0.5,0.5,10");
    const std::string file = Materials() + "TestFlat.pwm";
    Touch(file, text);
    kvoMaterialSpec spec(file.c_str());
    ASSERT_TRUE(spec.ReadSpecFile(file.c_str()));
    std::string error;
    ASSERT_EQ(ITEMPREVIEW_Render(spec, &error), 0) << error;
    const kvoRenderImage image(spec._MakeFileName("bmp", "pwi"));
    ASSERT_EQ(image.Width(), 64);
    const unsigned char* centre = image.Pixel(32, 32);
    EXPECT_GT(centre[1], centre[0] + 60) << "the face";
    EXPECT_GT(centre[1], centre[2] + 60);
    const unsigned char* corner = image.Pixel(2, 2);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << "beyond it";
}

TEST_F(ItemPreview, ABackgroundsPreviewIsItsOwnShaderWithItsPreviewValuesOver) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    // The background item names this file as the material of its preview sphere, so it must be in
    // the materials folder before the render.
    Touch(Materials() + "PlasticOpaqueRough.pwm", Matte("Plastic", "200,200,200"));
    const std::string file = root + "app/PhotoRender/Backgrounds/Teal.ini";
    // The preview section gives only a colour, so the plain type has to come from the item's own
    // section. Were the preview value ignored, the corner would be 200,0,0 and all three checks
    // below would fail.
    Touch(file, "[Info]\nCategory=Test\nName=Teal\n[Preview]\nShape=Sphere\n"
                "GeomPWMFile=PlasticOpaqueRough.pwm\n"
                "[Background]\nType=plain\ncolour=200,0,0\n"
                "[PreviewBackground]\ncolour=0,128,128\n");
    kvoBackgroundSpec spec(file.c_str());
    ASSERT_TRUE(spec.ReadSpecFile(file.c_str()));
    std::string error;
    ASSERT_EQ(ITEMPREVIEW_Render(spec, &error), 0) << error;
    const kvoRenderImage image(spec._MakeFileName("bmp", "pwi"));
    ASSERT_TRUE(image.IsValid());
    const unsigned char* corner = image.Pixel(1, 1);
    EXPECT_NEAR(corner[0], 0, 8);
    EXPECT_NEAR(corner[1], 128, 8);
    EXPECT_NEAR(corner[2], 128, 8);
}

// An environment map's preview: a mirror sphere shows the map's image (a red one here) in its
// reflection, over the grey preview background.
TEST_F(ItemPreview, AnEnvironmentMapsPreviewIsSeenInTheMirrorSphere) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    // Every factor but the mirror's is zero, so the sphere has no shading of its own and the red
    // at its centre can only be reflected.
    Touch(Materials() + "Mirror.pwm",
          "[Material]\nCategory=Test\nName=Mirror\n[Color]\nClass=Color\nType=plain\n"
          "colour=255,255,255\n[Reflectance]\nClass=Reflectance\nType=mirror\nambient factor=0\n"
          "diffuse factor=0\nspecular factor=0\nmirror factor=1\n");
    const std::string folder = root + "app/PhotoRender/EnvMaps/";
    std::filesystem::create_directories(folder);
    // ImageMagick draws the map at twice its height in width, as a latitude-longitude picture
    // covers 360 by 180 degrees. A machine without the tool fails here and does not skip.
    ASSERT_EQ(
        std::system(("convert -size 64x32 xc:'rgb(230,20,20)' '" + folder + "red.png'").c_str()),
        0);
    const std::string file = folder + "Red.ini";
    Touch(file, "[Info]\nCategory=Test\nName=Red\n[Preview]\nShape=Sphere\n"
                "GeomPWMFile=Mirror.pwm\n[EnvironmentMap]\ntype=latlong\nimage1=red.png\n");
    kvoEnvMapSpec spec(file.c_str());
    ASSERT_TRUE(spec.ReadSpecFile(file.c_str()));
    std::string error;
    ASSERT_EQ(ITEMPREVIEW_Render(spec, &error), 0) << error;
    const kvoRenderImage image(spec._MakeFileName("bmp", "pwi"));
    ASSERT_TRUE(image.IsValid());
    const unsigned char* centre = image.Pixel(32, 32);
    EXPECT_GT(centre[0], centre[1] + 80);
    EXPECT_GT(centre[0], centre[2] + 80);
    const unsigned char* corner = image.Pixel(1, 1);
    EXPECT_NEAR(corner[0], corner[1], 12) << "the grey background around it";
}

// Without a renderer: one alert for the whole update, every stored picture kept, nothing
// rendered; an item with a fixed picture shows that one.
TEST_F(ItemPreview, WithoutARendererTheStoredPreviewsAreKept) {
    // The path leads to no file, so the test takes the same course on machines with and without
    // povray.
    setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
    const std::string a = Materials() + "TestA.pwm", b = Materials() + "TestB.pwm";
    Touch(a, Matte("A", "200,0,0"));
    Touch(b, Matte("B", "0,200,0"));
    kvoMaterialSpec specA(a.c_str()), specB(b.c_str());
    ASSERT_TRUE(specA.ReadSpecFile(a.c_str()));
    ASSERT_TRUE(specB.ReadSpecFile(b.c_str()));
    // The planted bytes are not a picture at all, so anything that rewrote the file would show in
    // the comparison below.
    const std::string stored = specA._MakeFileNameForWriting("bmp", "pwi");
    Touch(stored, "stored picture bytes");
    // Two items go in and the alert count is 1 afterwards: the alert belongs to the update, not to
    // the item.
    EXPECT_EQ(ITEMPREVIEW_UpdatePreviews({&specA, &specB}), 0);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(Contents(stored), "stored picture bytes");
    EXPECT_FALSE(std::filesystem::exists(specB._MakeFileNameForWriting("bmp", "pwi")));
    // 2 is the result for a missing renderer, and the same value reaches the caller through status
    // when a picture is asked for anew.
    EXPECT_EQ(ITEMPREVIEW_Render(specB), 2);
    int status = -1;
    ITEMPREVIEW_GetPreviewImg(specB, 1, &status);
    EXPECT_EQ(status, 2);

    const std::string fixed = Materials() + "TestC.pwm";
    Touch(fixed, "[Material]\nCategory=Test\nName=C\n[Preview]\nShape=Sphere\nImgFile=c.bmp\n");
    ASSERT_EQ(std::system(
                  ("convert -size 4x3 xc:'rgb(10,20,30)' BMP3:'" + Materials() + "c.bmp'").c_str()),
              0);
    kvoMaterialSpec specC(fixed.c_str());
    ASSERT_TRUE(specC.ReadSpecFile(fixed.c_str()));
    // Set back to -1 so that finding it unchanged proves the fixed picture was taken without a
    // render reporting any result.
    status = -1;
    const kvoRenderImage& held = ITEMPREVIEW_GetPreviewImg(specC, 1, &status);
    EXPECT_EQ(status, -1) << "a fixed picture is not rendered";
    ASSERT_EQ(held.Width(), 4);
    EXPECT_EQ(held.Pixel(0, 0)[2], 30);
}

// A fixed picture is looked up only by a preview made anew: until then a preview not made anew
// is the cached picture; from then on it is the fixed one.
TEST_F(ItemPreview, AFixedPictureIsShownOnceAPreviewMadeAnewHasLookedItUp) {
    // With no renderer to be found, each picture seen in this test must come from a file. The
    // fixed one is 4 pixels wide and the cached one 5, so the width alone tells which was shown.
    setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
    const std::string file = Materials() + "TestFixed.pwm";
    Touch(file, "[Material]\nCategory=Test\nName=Fixed\n[Preview]\nShape=Sphere\nImgFile=c.bmp\n");
    ASSERT_EQ(std::system(
                  ("convert -size 4x3 xc:'rgb(10,20,30)' BMP3:'" + Materials() + "c.bmp'").c_str()),
              0);
    kvoMaterialSpec spec(file.c_str());
    ASSERT_TRUE(spec.ReadSpecFile(file.c_str()));
    const std::string cached = spec._MakeFileNameForWriting("bmp", "pwi");
    // The convert command does not make the folders of its output file, so the cache folder has to
    // exist first.
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    ASSERT_EQ(std::system(("convert -size 5x5 xc:'rgb(200,0,0)' BMP3:'" + cached + "'").c_str()),
              0);
    // This marker stands for a picture not looked up yet, although the item's file already names
    // c.bmp.
    EXPECT_STREQ(spec.PreviewImgFile(), "@@NILFILE@@");
    int status = 0;
    EXPECT_EQ(ITEMPREVIEW_GetPreviewImg(spec, 0, &status).Width(), 5) << "the cached picture";
    EXPECT_STREQ(spec.PreviewImgFile(), "@@NILFILE@@") << "not looked up";
    EXPECT_EQ(ITEMPREVIEW_GetPreviewImg(spec, 1, &status).Width(), 4) << "the fixed picture";
    EXPECT_EQ(status, -1) << "not rendered";
    EXPECT_STREQ(spec.PreviewImgFile(), "c.bmp");
    // The held picture is emptied first; without this the 4-pixel picture could simply be the one
    // left from the call before.
    spec.SetPreviewImg(kvoRenderImage());
    EXPECT_EQ(ITEMPREVIEW_GetPreviewImg(spec, 0, &status).Width(), 4) << "looked up: the fixed one";
}

// A decal's preview shows the decal: written as the library writes a decal file (its preview
// wrapping it spherically over the preview sphere), a green logo shows on the white sphere
// before the library's reddish background, and the sphere's white beside it.
TEST_F(ItemPreview, ADecalsPreviewShowsTheDecalOnTheSphere) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    auto app = std::make_unique<GlobalClass>();
    GlobalClass* const before = globals;
    globals = app.get();
    // Declared after app, so it is destroyed before it: globals points to the old object again
    // before the temporary one is freed, also when an ASSERT leaves the test early.
    struct Restore {
        GlobalClass* g;
        ~Restore() { globals = g; }
    } restore{before};
    Touch(Materials() + "PlasticOpaqueRough.pwm", Matte("Plastic", "230,230,230"));
    const std::string file = root + "app/PhotoRender/Decals/TestGreen.pwd";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    auto count = [](const kvoRenderImage& image, auto test) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                n += test(image.Pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto green = [](const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; };
    // White here means fairly bright and neutral. A shaded 115,115,115 passes, while a reddish
    // 200,150,150 fails because red and green differ by 50.
    auto white = [](const unsigned char* p) {
        return p[0] > 90 && std::abs(p[0] - p[1]) < 25 && std::abs(p[1] - p[2]) < 25;
    };
    // The second pass is the control: with a logo as white as the sphere no green may remain. Both
    // passes write the same file under the same category and name, so it would also catch the
    // first picture being shown again.
    for (bool withLogo : {true, false}) {
        SCOPED_TRACE(withLogo ? "a green logo" : "a white logo");
        kvoRenderDecal decal;
        ASSERT_TRUE(decal.SetMaskAsFactor(1));
        ASSERT_TRUE(decal.SetLogoAsColor(withLogo ? RGB8(0, 220, 0) : RGB8(230, 230, 230)));
        ASSERT_EQ(decal.WriteSpecFile(file.c_str(), "Test", "Green"), 1);
        kvoDecalSpec spec(file.c_str());
        ASSERT_TRUE(spec.ReadSpecFile(file.c_str()));
        std::string error;
        ASSERT_EQ(ITEMPREVIEW_Render(spec, &error), 0) << error;
        const kvoRenderImage image(spec._MakeFileName("bmp", "pwi"));
        ASSERT_EQ(image.Width(), 64);
        ASSERT_EQ(image.Height(), 64);
        if (withLogo) {
            EXPECT_GT(count(image, green), 40) << "the logo's green";
            EXPECT_GT(count(image, white), 40) << "the sphere's white beside it";
        } else {
            EXPECT_EQ(count(image, green), 0);
        }
    }
}

} // namespace

// A preview whose renderer never ends is stopped at the render settings' time limit for
// previews, which the prompt bar tells naming the item; Escape waiting stops it at once (and is
// taken), another key does not (and stays for the dialog); Escape during an update of several
// items stops them all.
TEST_F(ItemPreview, APreviewThatNeverEndsIsStoppedAtItsTimeLimitOrByEscape) {
    const std::string hang = root + "hanging-renderer";
    // exec replaces the shell with sleep, so the process that was started is the one that sleeps,
    // and ending it leaves no child behind.
    Touch(hang, "#!/bin/sh\necho Parsing\nexec sleep 1000.5\n");
    std::filesystem::permissions(hang, std::filesystem::perms::owner_all);
    setenv("QM_POVRAY", hang.c_str(), 1);
    const std::string settings = FILE_BuildIniFile(2, 7);
    // A missing limit and a negative one both give 30. The case with 0.5 must stay last, because
    // its settings file is the one the renders below run under.
    for (const auto& [text, limit] : std::vector<std::pair<std::string, double>>{
             {"", 30}, {"PreviewTimeLimit=-3\n", 30}, {"PreviewTimeLimit=0.5\n", 0.5}}) {
        Touch(settings, "[PhotoRealRenderSettings]\n" + text);
        EXPECT_EQ(ITEMPREVIEW_TimeLimit(), limit) << text;
    }
    const std::string a = Materials() + "TestA.pwm", b = Materials() + "TestB.pwm";
    Touch(a, Matte("A", "200,0,0"));
    Touch(b, Matte("B", "0,200,0"));
    kvoMaterialSpec specA(a.c_str()), specB(b.c_str());
    ASSERT_TRUE(specA.ReadSpecFile(a.c_str()));
    ASSERT_TRUE(specB.ReadSpecFile(b.c_str()));
    SysEventQueue keys;
    SYS_SetEventSource(&keys);
    // The key is already waiting when the render starts, so the wait has to see it and leave it in
    // the queue.
    keys.PostKeyDown('a', 0);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ITEMPREVIEW_Render(specA, &error), 3);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Five seconds is generous for a slow machine, yet far below the 30 that would apply if the
    // setting were not read.
    EXPECT_LT(took.count(), 5);
    const std::string told = std::string("The preview of \"") + specA.FullName() +
                             "\" took longer than 0.5 seconds and was stopped.";
    EXPECT_EQ(error, told);
    EXPECT_EQ(promptState.text, told);
    EventRecord e;
    ASSERT_TRUE(keys.TakeKeyDown(&e)) << "the other key stays";
    EXPECT_EQ(e.message & 0xFF, 'a');
    // 27 is the Escape character. The result 64 sets a stop by the user apart from the 3 of the
    // time limit.
    keys.PostKeyDown(27, 0);
    EXPECT_EQ(ITEMPREVIEW_Render(specA, &error), 64);
    EXPECT_FALSE(keys.PeekKeyDown(&e)) << "Escape was taken";
    // The first Escape was consumed by the render above, so the update needs one of its own.
    keys.PostKeyDown(27, 0);
    size_t items = 0;
    EXPECT_EQ(ITEMPREVIEW_UpdatePreviews({&specA, &specB},
                                         [&](size_t, size_t, kvoRenderSpec&) {
                                             // The callback counts the items begun and always
                                             // answers true, so it never ends the update itself;
                                             // only the Escape can keep the count at 1.
                                             ++items;
                                             return true;
                                         }),
              0);
    EXPECT_EQ(items, 1u) << "the second item is not begun";
    // The queue is a local object, so the event source must let go of it before the test returns.
    SYS_SetEventSource(nullptr);
}
