// Zebra stripes (the cylinder, the stripe colour), the environment map's pictures, settings and
// record, and the environment-map command.
#include "display/views/docwindow.h"
#include "display/views/surfanal.h"
#include "display/views/zebra.h"
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/solids/solid.h"
#include "model/views/envmap.h"
#include "model/windows/drawsettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Checks stripe shading, reflection pictures and re-faceting by calling the code directly and
// comparing colours, pixels, file names and tolerances. The stripe tests configure a
// CZebraPlotData, call StartZebraRGB and only then ask for colours or hits. The environment-map
// tests run in a scratch installation: fields set on an EnvMap become a picture through
// FileSettingsToProgramSettings, and an ini file or a record carries them to a second object. The
// command and faceting tests put callbacks into hooks that outlive a test, so they remove them
// again afterwards.
constexpr double kPi = 3.14159265358979323846;

// A value out of range is ignored, not clamped: 1 stripe leaves the default 25, although 2 is
// accepted. The ratio must stay below 1, so 1.0 leaves 0.4 while 0.999 is taken, and axis 3 leaves
// axis 0.
TEST(Zebra, SettersKeepTheirRanges) {
    CZebraPlotData z;
    z.SetNumStripes(1);
    z.SetRadius(0.0001);
    z.SetRatio(1.0);
    z.SetAxis(3);
    EXPECT_EQ(z.NumStripes(), 25);
    EXPECT_DOUBLE_EQ(z.Radius(), 50.0);
    EXPECT_DOUBLE_EQ(z.Ratio(), 0.4);
    EXPECT_EQ(z.GetAxis(nullptr), 0);
    z.SetRatio(0.999);
    z.SetNumStripes(2);
    z.SetAxis(2);
    EXPECT_DOUBLE_EQ(z.Ratio(), 0.999);
    EXPECT_EQ(z.NumStripes(), 2);
    Pt3D dir;
    EXPECT_EQ(z.GetAxis(&dir), 2);
    EXPECT_DOUBLE_EQ(dir.z, 1.0);
}

// A normal at an angle around the axis meets the cylinder at that angle: with 25 stripes and
// ratio 0.4, 5 degrees is dark (f = 0.347) and 6 degrees light (f = 0.417), for every axis.
TEST(Zebra, TheStripeFollowsTheAngleAroundTheAxis) {
    struct Case {
        short axis;
        double degrees;
        bool dark;
    };
    // With 25 stripes a period is 360 / 25 = 14.4 degrees, and the part of it below the ratio 0.4
    // is dark. 19.9 degrees is 1.382 periods, so its fraction 0.382 is dark in the second stripe;
    // 365 degrees wraps round to 5.
    const Case cases[] = {{0, 5, true}, {0, 6, false}, {1, 5, true},    {1, 6, false},
                          {2, 5, true}, {2, 6, false}, {2, 19.9, true}, {2, 365, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " at " << c.degrees);
        CZebraPlotData z;
        z.SetAxis(c.axis);
        z.StartZebraRGB();
        const double a = c.degrees * kPi / 180, u = std::cos(a), v = std::sin(a);
        // From +Y about +X, from +X about +Y (towards -Z), from +X about +Z.
        const Pt3D n = c.axis == 0 ? Pt3D(0, u, v) : c.axis == 1 ? Pt3D(u, 0, -v) : Pt3D(u, v, 0);
        // From a point of the axis the ray meets the cylinder at the normal's own angle.
        const Pt3D onAxis(c.axis == 0 ? 7 : 0, c.axis == 1 ? 7 : 0, c.axis == 2 ? 7 : 0);
        // With false as the last argument the ray follows the normal itself; with true it is the
        // view ray mirrored at the point.
        const RGB8 got = z.CalcZebraRGB(onAxis, n, false);
        EXPECT_EQ(got, c.dark ? z.dark : z.light);
    }
}

TEST(Zebra, RaysAgainstTheCylinder) {
    struct Case {
        const char* what;
        Pt3D p, u;
        short result;
    };
    // The cylinder has the default radius 50 around Y, so a ray along X at z = 50 just touches it
    // and one at z = 60 misses. A result of -2 means the ray starts inside, with one hit ahead and
    // one behind. A ray parallel to the axis gives 0, even from inside.
    const Case cases[] = {
        {"from outside through it", Pt3D(-100, 0, 0), Pt3D(1, 0, 0), 2},
        {"from inside", Pt3D(0, 0, 0), Pt3D(1, 0, 0), -2},
        {"touching", Pt3D(-100, 0, 50), Pt3D(1, 0, 0), 1},
        {"passing by", Pt3D(-100, 0, 60), Pt3D(1, 0, 0), 0},
        {"along the axis", Pt3D(0, 0, 0), Pt3D(0, 1, 0), 0},
    };
    CZebraPlotData z;
    z.SetAxis(1);
    z.StartZebraRGB();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Pt3D h1, h2;
        EXPECT_EQ(z.InfCylIntersect(c.p, c.u, &h1, &h2), c.result);
        if (c.result == 2) {
            EXPECT_NEAR(h1.x, -50, 1e-9) << "the nearer hit first";
            EXPECT_NEAR(h2.x, 50, 1e-9);
        } else if (c.result == -2) {
            EXPECT_NEAR(h1.x, 50, 1e-9) << "the hit ahead first";
        }
    }
}

TEST(Zebra, AReflectionAlongTheAxisMissesAndIsLight) {
    CZebraPlotData z;
    z.SetAxis(2);
    // A dark colour of its own keeps a stripe hit from passing for the light colour expected
    // below.
    z.dark = RGB8(1, 2, 3);
    z.StartZebraRGB(); // no view: the reflection eye is the origin
    // Seen from the origin, a point on -Z facing +Z mirrors the ray straight up the axis.
    EXPECT_EQ(z.CalcZebraRGB(Pt3D(0, 0, -10), Pt3D(0, 0, 1), true), z.light);
}

// The environment-map folder of a scratch installation, with the ten stripe images in it.
class EnvMaps : public ::testing::Test {
protected:
    void SetUp() override {
        // The override has to come first, because the map folder and the ini path below are both
        // built from these base folders.
        FILE_OverrideBaseFolders(dir.Path() + "user/", dir.Path() + "all/", dir.Path() + "app/");
        // The name "x" serves only to get a full path whose parent is the map folder; no such file
        // is made.
        folder = std::filesystem::path(FILE_BuildAppFile(29, "x")).parent_path().string() + "/";
        std::filesystem::create_directories(folder);
        ASSERT_EQ(ENVMAP_WriteStripeImages(folder), 10);
        const std::string ini = FILE_BuildIniFile(2, 1);
        // The ini file's folder must exist before a test saves settings or writes the file
        // directly.
        std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
    }
    void TearDown() override { FILE_OverrideBaseFolders("", "", ""); }
    ScratchDir dir{"envmap"};
    std::string folder;
};

TEST_F(EnvMaps, ThePictureComesFromTheSettingsOrTheFallback) {
    std::filesystem::copy_file(folder + "ZebraThinH.bmp", folder + "mine.bmp");
    // A real image also lies outside the map folder, for the "../../outside.bmp" case. Without it
    // that name could only fail for being missing, as "absent.bmp" does.
    std::filesystem::copy_file(folder + "ZebraThinH.bmp", dir.Path() + "app/outside.bmp");
    struct Case {
        const char* what;
        int shader, thickness, orientation;
        const char* name;
        const char* picture;
        int shaderAfter, orientationAfter;
    };
    // Thickness 4 is the last valid step, and orientation 0 gives a V picture. Whatever cannot be
    // used, be it a value out of range, a missing file or a name that is not a plain file of the
    // folder, ends in the same fallback: shader 2, orientation 1 and ZebraMediumV.bmp.
    const Case cases[] = {
        {"stripes", 2, 4, 0, "", "ZebraThickestV.bmp", 2, 0},
        {"stripes of no orientation", 2, 4, 2, "", "ZebraMediumV.bmp", 2, 1},
        {"stripes too thick", 2, 5, 0, "", "ZebraMediumV.bmp", 2, 1},
        {"a file of the folder", 0, 3, 0, "mine.bmp", "mine.bmp", 0, 0},
        {"a missing file", 0, 3, 0, "absent.bmp", "ZebraMediumV.bmp", 2, 1},
        {"a path out of the folder", 0, 3, 0, "../../outside.bmp", "ZebraMediumV.bmp", 2, 1},
        {"a sub-folder", 0, 3, 0, "sub/mine.bmp", "ZebraMediumV.bmp", 2, 1},
        {"the folder itself", 0, 3, 0, "..", "ZebraMediumV.bmp", 2, 1},
        {"an unknown shader", 7, 1, 0, "", "ZebraMediumV.bmp", 2, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EnvMap m;
        m.shaderType = c.shader;
        m.thickness = c.thickness;
        m.orientation = c.orientation;
        m.fileName = c.name;
        m.FileSettingsToProgramSettings();
        EXPECT_EQ(m.PictureFile(), c.picture);
        EXPECT_EQ(m.shaderType, c.shaderAfter);
        EXPECT_EQ(m.orientation, c.orientationAfter);
        EXPECT_TRUE(m.HasPicture());
    }
}

TEST_F(EnvMaps, StripeImagesAndPlainColours) {
    EnvMap m;
    ASSERT_EQ(m.Width(), 256);
    ASSERT_EQ(m.Height(), 256);
    // Reads the red byte of a pixel, four bytes to a pixel and 256 pixels to a row. It looks at
    // the map's current pixels on each call, so it holds only while the picture is 256 by 256, not
    // for the plain colour further down.
    auto grey = [&](int x, int y) { return m.Rgba()[(size_t(y) * 256 + size_t(x)) * 4]; };
    // Medium vertical stripes: a period of 32 columns, dark first.
    EXPECT_EQ(grey(0, 0), 0);
    EXPECT_EQ(grey(16, 0), 255);
    EXPECT_EQ(grey(0, 200), 0);
    m.shaderType = 2;
    m.orientation = 1;
    m.FileSettingsToProgramSettings();
    EXPECT_EQ(grey(16, 0), 0);
    EXPECT_EQ(grey(0, 16), 255);
    const uint64_t before = m.Key();
    m.shaderType = 1;
    m.red = 10, m.green = 20, m.blue = 30;
    m.FileSettingsToProgramSettings();
    // A plain colour is a picture of a single opaque pixel, hence just four bytes.
    EXPECT_EQ(m.Rgba(), (std::vector<unsigned char>{10, 20, 30, 255}));
    EXPECT_NE(m.Key(), before) << "the 3D layer sees new pixels";
}

TEST_F(EnvMaps, WithoutTheImagesThereIsNoPicture) {
    // The images must be gone before the EnvMap is made, since a fresh one already has a stripe
    // picture when they exist.
    std::filesystem::remove_all(folder);
    EnvMap m;
    EXPECT_FALSE(m.HasPicture());
    m.FileSettingsToProgramSettings();
    EXPECT_FALSE(m.HasPicture());
    EXPECT_EQ(m.shaderType, 2);
}

TEST_F(EnvMaps, SettingsRoundTripAndAMissingNameKeepsTheOwn) {
    EnvMap m;
    m.shaderType = 2;
    m.thickness = 0;
    m.orientation = 0;
    m.red = 7;
    m.fileChoice = 1;
    // No such file exists in this test, which does no harm: shader 2 picks its picture by
    // thickness and orientation and does not look at the name.
    m.fileName = "mine.bmp";
    m.useObjectColor = false;
    m.SaveSettings();
    EnvMap back;
    back.RestoreSettings();
    EXPECT_EQ(back.thickness, 0);
    EXPECT_EQ(back.red, 7);
    EXPECT_EQ(back.fileChoice, 1);
    EXPECT_EQ(back.fileName, "mine.bmp");
    EXPECT_FALSE(back.useObjectColor);
    // RestoreSettings also chooses the picture, with no separate call to
    // FileSettingsToProgramSettings.
    EXPECT_EQ(back.PictureFile(), "ZebraThinestV.bmp");

    // Replaces the whole ini file with a single key. The stream is a temporary, so it is flushed
    // and closed at the end of this statement, before RestoreSettings reads the file.
    std::ofstream(FILE_BuildIniFile(2, 1), std::ios::trunc)
        << "[Environment Map Settings]\nthickness level=3\n";
    EnvMap fresh;
    fresh.fileName = "kept";
    fresh.RestoreSettings();
    EXPECT_EQ(fresh.fileName, "kept");
    EXPECT_EQ(fresh.thickness, 3);
    // A key missing from the file leaves the object's own value, here the default orientation 1,
    // which with thickness 3 selects ZebraThickH.bmp.
    EXPECT_EQ(fresh.orientation, 1);
    EXPECT_EQ(fresh.PictureFile(), "ZebraThickH.bmp");
}

class EnvMapRecords : public EnvMaps, public ::testing::WithParamInterface<char> {};

TEST_P(EnvMapRecords, TheRecordRoundTripsInsideTheAnalysisRecord) {
    const char mode = GetParam();
    SurfAnalSettings out;
    out.envMap.shaderType = 1;
    out.envMap.green = 200;
    out.envMap.colorChoice = 3;
    // The name is longer than the record can hold: of 2000 characters, 1023 come back.
    out.envMap.fileName = std::string(2000, 'n');
    out.minimum[3] = 5; // kind 3 is not stored
    std::FILE* f = std::tmpfile();
    // asc_Start is state shared by writing and reading, so it is set to 0 before each of them. The
    // reader must also be given the mode the record was written with.
    asc_Start = 0;
    out.WriteSurfAnals(FILEIO_Handle(f), mode);
    std::rewind(f);
    asc_Start = 0;
    SurfAnalSettings in;
    EXPECT_EQ(in.ReadSurfAnals(FILEIO_Handle(f), mode), 1);
    std::fclose(f);
    EXPECT_EQ(in.envMap.shaderType, 1);
    EXPECT_EQ(in.envMap.green, 200);
    EXPECT_EQ(in.envMap.colorChoice, 3);
    EXPECT_EQ(in.envMap.fileName, std::string(1023, 'n'));
    // Reading rebuilds the pixels as well: only green was set, so red and blue keep their default
    // 0.
    EXPECT_EQ(in.envMap.Rgba(), (std::vector<unsigned char>{0, 200, 0, 255}));
    // The 5 written into kind 3 does not travel; the reading object keeps its initial 1e12.
    EXPECT_DOUBLE_EQ(in.minimum[3], 1e12);
    // Without a file, both writing and reading report 0.
    EXPECT_EQ(EnvMap().WriteEM(0, mode), 0);
    EXPECT_EQ(in.envMap.ReadEM(FILEIO_Handle(nullptr), 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, EnvMapRecords, ::testing::Values(char(1), char(2)),
                         [](const auto& info) { return info.param == 1 ? "Text" : "Binary"; });

TEST_F(EnvMaps, TheCommandGivesTheResultToBothMapsAndAlwaysMarksTheDrawing) {
    DrawingSettings drawing;
    WINDOW_SetCurrentSettings(&drawing);
    // The refused edit has to run first: it must leave thickness 2 in both maps, whereas an
    // accepted one leaves 4 there for the next pass.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        WINDOW_fileChangedState = 0;
        // The editor callback captures nothing, so the answer for this pass reaches it through a
        // static.
        static bool answer;
        answer = ok;
        // The callback changes the map whatever it answers. On 0 the change must be dropped, on 1
        // it must reach both the drawing's map and the shaded one.
        ENVMAP_Editor() = [](EnvMap& m) {
            m.shaderType = 2;
            m.thickness = 4;
            return short(answer);
        };
        EnvMapSettings();
        EXPECT_EQ(WINDOW_fileChangedState, 1);
        EXPECT_EQ(drawing.surfAnal.envMap.thickness, ok ? 4 : 2);
        EXPECT_EQ(RND_ShadedEnvMap().thickness, ok ? 4 : 2);
        EXPECT_EQ(drawing.surfAnal.envMap.PictureFile(),
                  ok ? "ZebraThickestH.bmp" : "ZebraMediumV.bmp");
    }
    ENVMAP_Editor() = nullptr;
    // The drawing is local to this test, so the current settings must stop pointing at it before
    // it goes.
    WINDOW_SetCurrentSettings(nullptr);
    WINDOW_fileChangedState = 0;
    RND_ShadedEnvMap() = EnvMap();
}

// The finer faceting of the selected bodies before an analysis: tolerances by resolution
// level, and an interrupted faceting leaves the body without facets.
class FineFacets : public EntityTest {
protected:
    void TearDown() override {
        RND_SetFineFacetter(nullptr);
        EntityTest::TearDown();
    }
    // These are static because the facetter callback captures nothing. They keep their values from
    // one use to the next, so each pass clears the list and the interrupt flag is put back after
    // use.
    static inline std::vector<std::vector<double>> seen;
    static inline bool interrupt = false;
};

TEST_F(FineFacets, TheLevelChoosesTheTolerances) {
    struct Case {
        unsigned char level;
        double normal, edgeDivisor;
    };
    // The edge tolerance is the box diagonal divided by the divisor: for the diagonal 5, level 4
    // gives 5 / 45 = 0.111, level 5 gives 0.25, and levels 2 and 0 give 0.5.
    const Case cases[] = {{4, 5, 45}, {5, 7, 20}, {2, 12, 10}, {0, 12, 10}};
    RND_SetFineFacetter([](EntData* e, double const t[4]) {
        seen.push_back({t[0], t[1], t[2], t[3]});
        // Error code 333 stands for the user breaking off the faceting.
        if (interrupt) globals->m_errorCode = 333;
        (void)e;
    });
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.level));
        seen.clear();
        auto* body = new SolidClass;
        const Pt3D box[2] = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)}; // a diagonal of 5
        body->AssignPts(box, 2);
        body->m_flags.resolution = c.level;
        body->m_flags.selected = 1;
        thelist->Insert(body);
        auto* other = new SolidClass;
        other->AssignPts(box, 2);
        thelist->Insert(other); // not selected: left alone
        AdjustFacets();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_DOUBLE_EQ(seen[0][0], 6.0);
        EXPECT_DOUBLE_EQ(seen[0][1], 0.0);
        EXPECT_DOUBLE_EQ(seen[0][2], c.normal);
        EXPECT_NEAR(seen[0][3], 5.0 / c.edgeDivisor, 1e-9);
        // The body stays in the list for the next pass; still selected, it would be faceted again
        // and the count of one call would fail.
        body->m_flags.selected = 0;
    }
    thelist->FreeList(1);
    auto* body = new SolidClass;
    body->data.Facets.Prepare(1, 3, 1, 3, false);
    body->m_flags.selected = 1;
    thelist->Insert(body);
    interrupt = true;
    AdjustFacets();
    interrupt = false;
    // The error code lives in the shared globals and would otherwise still be set for whatever
    // runs next.
    globals->m_errorCode = 0;
    // Either no face list at all or an empty one counts as being without facets.
    ASSERT_TRUE(body->GetFaceList() == nullptr || body->GetFaceList()->NumFaces() == 0);
}

} // namespace
