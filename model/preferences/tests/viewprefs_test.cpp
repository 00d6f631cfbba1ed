// The Colors, Grid, Copying and Select groups over their files: keys, defaults, the corrections
// of values read and the rule that only changed keys are written.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/inicache/iniutils.h"
#include "model/annotations/dcmcolors.h"
#include "model/filemgr/appfolders.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_draw3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Points the three base folders into a scratch directory, so a test reads and writes just the
// files it makes itself. The global prefs object outlives a fixture, hence the cleanup in
// TearDown.
class ViewPrefs : public ::testing::Test {
protected:
    // The Environ folders are made here because an ofstream creates a file but not its directory;
    // without them Files would write nothing and the cases would see only defaults.
    void SetUp() override {
        FILE_OverrideBaseFolders(dir.File("user/"), dir.File("all/"), dir.File("app/"));
        std::filesystem::create_directories(dir.File("user/Environ"));
        std::filesystem::create_directories(dir.File("app/Environ"));
    }
    // Runs also after tests that build a group directly or have already cleaned up in a loop, so
    // PREFS_CleanUp must cope with nothing being initialised. It comes before the reset, while the
    // paths still lead into the scratch directory.
    void TearDown() override {
        PREFS_CleanUp();
        FILE_OverrideBaseFolders("", "", "");
    }
    std::string UserPath() const { return dir.File("user/Environ/vq3Prefs.ini"); }
    std::string FactoryPath() const { return dir.File("app/Environ/vq3FactoryPrefs.ini"); }
    // Both files are removed first, so an empty string means no such file rather than an empty
    // one, and nothing from the previous case remains. Binary mode keeps the line ends of the
    // cases as written.
    void Files(const std::string& user, const std::string& factory) {
        std::filesystem::remove(UserPath());
        std::filesystem::remove(FactoryPath());
        if (!user.empty()) std::ofstream(UserPath(), std::ios::binary) << user;
        if (!factory.empty()) std::ofstream(FactoryPath(), std::ios::binary) << factory;
    }
    std::string UserValue(const char* section, const char* key) const {
        const IniFile ini(UserPath(), false);
        char value[300] = {};
        bool defaulted = false;
        ini.GetStr(section, key, "", value, sizeof value, &defaulted);
        return defaulted ? "<none>" : value;
    }
    static std::string Str(RGB8 c) {
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    }

    ScratchDir dir{"qm-viewprefs-"};
};

TEST_F(ViewPrefs, WithoutFilesTheGroupsHoldTheirDefaults) {
    Files("", "");
    // Goes through PREFS_Init because the Grid group, unlike the other three checked here, does
    // not read its settings in its constructor.
    PREFS_Init();
    const kvoColorPrefsGroup& c = *prefs->m_color;
    EXPECT_EQ(Str(c.GetForeground()), "0,0,0");
    EXPECT_EQ(Str(c.GetBackground()), "255,255,255");
    EXPECT_EQ(Str(c.m_background2), "0,64,128");
    EXPECT_EQ(c.IsGradientEnabled(), 1);
    EXPECT_EQ(c.GetEnableBgImage(), 0);
    const kvoGridPrefsGroup& g = *prefs->m_grid;
    EXPECT_EQ(g.GridDX, 1.0);
    EXPECT_EQ(g.SnapDY, 0.25);
    EXPECT_EQ(g.SizeX, 3);
    EXPECT_EQ(g.GridCount, 40);
    EXPECT_EQ(Str(g.GridColor), "0,0,0");
    EXPECT_EQ(g.QryShowGrid(), 0);
    const kvoCopyingPrefsGroup& k = *prefs->m_copying;
    EXPECT_EQ(k.m_solidDragCopyMode, 0);
    EXPECT_EQ(k.m_confirmMove, 0);
    EXPECT_EQ(k.m_movePercent, 0);
    EXPECT_EQ(k.m_minLength, 0.0);
    const kvoSelectPrefsGroup& s = *prefs->m_select;
    EXPECT_EQ(Str(s.m_selectColor), "255,0,0");
    EXPECT_EQ(s.m_nameTracking + s.m_ambPopup + s.m_entireExtents, 3);
    EXPECT_EQ(s.m_pickBoxSize, 8);
    EXPECT_EQ(s.m_selectSize, 1);
    // The default transparency is the platform's alpha in force, and sets it again.
    EXPECT_NEAR(s.m_selectTransparency, (1.0 - SYS_GetSelectTransparencyFactor() / 255.0) * 100,
                0.5);
}

TEST_F(ViewPrefs, ColoursReadByTheLookupRule) {
    // With its extension the name is 204 characters long, so a smaller name buffer in
    // RestoreSettings would cut it and fail the last case.
    const std::string longName(200, 'p');
    struct Case {
        const char* name;
        std::string user, factory;
        const char* background;
        short picture;
        std::string image;
    } cases[] = {
        {"factory only", "", "[Colors]\r\nBackground=10,20,30\r\n", "10,20,30", 0, ""},
        {"user wins", "[Colors]\r\nBackground=1,2,3\r\n", "[Colors]\r\nBackground=10,20,30\r\n",
         "1,2,3", 0, ""},
        {"not a colour", "[Colors]\r\nBackground=300,-5,x\r\n", "", "255,255,255", 0, ""},
        {"picture keys of the factory file are ignored", "",
         "[Colors]\r\nEnable Background Image=TRUE\r\nBackground Image=sky.png\r\n", "255,255,255",
         0, ""},
        {"a long picture name is kept whole",
         "[Colors]\r\nEnable Background Image=TRUE\r\nBackground Image=" + longName + ".png\r\n",
         "", "255,255,255", 1, longName + ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files(c.user, c.factory);
        kvoColorPrefsGroup colours;
        EXPECT_EQ(Str(colours.GetBackground()), c.background);
        EXPECT_EQ(colours.GetEnableBgImage(), c.picture);
        EXPECT_EQ(colours.m_bgImageName, c.image);
    }
}

// Follows one group through three saves. The first has no changed colour to write, and a key left
// out of the user file lets the factory file's value go on showing through.
TEST_F(ViewPrefs, ColoursWriteOnlyWhatChanged) {
    Files("", "");
    kvoColorPrefsGroup colours;
    colours.SaveSettings();
    EXPECT_EQ(UserValue("Colors", "Foreground"), "<none>");
    // The version comes from the base class's SaveSettings, which runs even when no colour has
    // changed.
    EXPECT_EQ(UserValue("Colors", "PrefsGroupVersion"), "1.0.0");
    colours.SetForeground(RGB8(1, 2, 3));
    colours.SaveSettings();
    EXPECT_EQ(UserValue("Colors", "Foreground"), "1,2,3");
    EXPECT_EQ(UserValue("Colors", "Background"), "<none>");
    // Assigned straight to the member, with no setter: SaveSettings finds changes by comparing
    // with the stored copies, so it needs no notice of them.
    colours.m_background2 = RGB8(9, 9, 9);
    colours.SetEnableGradient(0);
    colours.SaveSettings();
    EXPECT_EQ(UserValue("Colors", "Background"), "255,255,255") << "both backgrounds go together";
    EXPECT_EQ(UserValue("Colors", "Background2"), "9,9,9");
    EXPECT_EQ(UserValue("Colors", "Enable_Gradient"), "FALSE");
    kvoColorPrefsGroup again;
    EXPECT_EQ(Str(again.m_background2), "9,9,9");
    EXPECT_EQ(again.IsGradientEnabled(), 0);
}

// The odd cases follow from comparing cut extensions: "jpegx" is cut to "jpeg" and "targax" to
// "targa", so both pass, while "tar" is shorter than "targa" and differs from "tga". A bare "png"
// counts as an extension itself, and "h." leaves an empty one that matches nothing.
TEST_F(ViewPrefs, PictureExtensions) {
    struct Case {
        const char* name;
        bool supported;
    } cases[] = {{"a.JPG", true},      {"b.Tiff", true},  {"c.pcx", false},   {"png", true},
                 {"noext", false},     {"d.jpegx", true}, {"e.targax", true}, {"f.tar", false},
                 {"g.png.bak", false}, {"h.", false},     {"i.XPM", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckExtensionSupported(c.name), c.supported);
    }
}

TEST_F(ViewPrefs, GradientRowsAreTruncatedPerQuotient) {
    const RGB8 black(0, 0, 0), white(255, 255, 255);
    // With a black top only the bottom's share counts: i * 255 / 4 gives 0, 63.75, 127.5 and
    // 191.25, cut to 0, 63, 127 and 191. White is not reached, because the last of four rows is i
    // = 3.
    const int expected[] = {0, 63, 127, 191};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Str(PREFS_GradientRow(black, white, i, 4)),
                  Str(RGB8(expected[i], expected[i], expected[i])));
    }
    EXPECT_EQ(Str(PREFS_GradientRow(RGB8(0, 64, 128), black, 0, 7)), "0,64,128")
        << "the first row is the top colour";
}

TEST_F(ViewPrefs, GridDefaultsFollowTheUnitAndSmallSpacingsAreReplaced) {
    struct Case {
        const char* name;
        std::string user;
        double grid, snap;
        unsigned short size;
    } cases[] = {
        {"inch", "", 1.0, 0.25, 3},
        {"metric", "[Units]\r\nUnitType=4\r\n", 10 / 25.4, 1 / 25.4, 10},
        {"zero spacings, inch", "[Grid]\r\nGridDX=0\r\nSnapDX=0\r\n", 1.0, 0.25, 3},
        {"zero spacings, metric", "[Units]\r\nUnitType=4\r\n[Grid]\r\nGridDX=0\r\nSnapDX=0\r\n",
         1.0, 0.1, 10},
        {"negative", "[Grid]\r\nGridDX=-3\r\nSnapDX=1e-7\r\n", 1.0, 0.25, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files(c.user, "");
        PREFS_Init();
        EXPECT_NEAR(prefs->m_grid->GridDX, c.grid, 1e-12);
        EXPECT_NEAR(prefs->m_grid->SnapDX, c.snap, 1e-12);
        EXPECT_EQ(prefs->m_grid->SizeX, c.size);
        PREFS_CleanUp();
    }
}

TEST_F(ViewPrefs, GridSavesCorrectedValuesAndStartsShownWhenAsked) {
    Files("[Grid]\r\nGridOnAtStart=TRUE\r\nSnapOnAtStart=TRUE\r\nGridColor=1,2,3\r\n", "");
    PREFS_Init();
    kvoGridPrefsGroup& g = *prefs->m_grid;
    EXPECT_EQ(g.QryShowGrid(), 1);
    EXPECT_EQ(g.SnapOnAtStart, 1);
    EXPECT_EQ(Str(g.GridColor), "1,2,3");
    // The grid starts shown, so the first toggle hides it; ToggleShowGrid returns the new state,
    // not the previous one.
    EXPECT_EQ(g.ToggleShowGrid(), 0);
    EXPECT_EQ(g.ToggleShowGrid(), 1);
    g.GridDX = 2.0;
    g.SnapDX = 0; // a quarter of the spacing stored before this save
    g.SaveSettings();
    EXPECT_EQ(std::stod(UserValue("Grid", "GridDX")), 2.0);
    EXPECT_EQ(g.SnapDX, 0.25);
    EXPECT_EQ(UserValue("Grid", "SnapDX"), "<none>") << "a quarter of 1, as stored";
    EXPECT_EQ(UserValue("Grid", "GridDY"), "<none>");
    EXPECT_EQ(UserValue("Grid", "GridColor"), "1,2,3") << "read from the user file, unchanged";
}

TEST_F(ViewPrefs, CopyingRoundTrips) {
    Files("", "");
    {
        kvoCopyingPrefsGroup copying;
        copying.m_surfaceDragCopyMode = 2;
        copying.m_confirmMove = 1;
        copying.m_movePercent = 200;
        copying.m_minLength = 1.5;
        copying.SaveSettings();
    }
    EXPECT_EQ(UserValue("Copying", "SolidDragCopyMode"), "<none>");
    // ConfirmMove is kept as a number, unlike the TRUE and FALSE flags of the other groups.
    EXPECT_EQ(UserValue("Copying", "ConfirmMove"), "1");
    kvoCopyingPrefsGroup copying;
    EXPECT_EQ(copying.m_surfaceDragCopyMode, 2);
    EXPECT_EQ(copying.m_confirmMove, 1);
    EXPECT_EQ(copying.m_movePercent, 200);
    EXPECT_EQ(copying.m_minLength, 1.5);
}

// Beyond a range the nearest limit is taken: -4 becomes 1, 99 becomes 10 and 250 becomes 100,
// while an unreadable colour falls back to red. The constructor also passes the transparency to
// the platform: 40 percent leaves an alpha of 0.6 * 255 = 153, and 100 percent leaves 0.
TEST_F(ViewPrefs, SelectValuesKeepToThePagesRanges) {
    struct Case {
        const char* name;
        const char* user;
        const char* colour;
        short pick, weight;
        double transparency;
    } cases[] = {
        {"as written",
         "[Select]\r\nSelectColor=0,255,0\r\nPickBoxSize=7\r\nSelectSize=3\r\n"
         "SelectTransparency=40\r\n",
         "0,255,0", 7, 3, 40},
        {"out of range",
         "[Select]\r\nSelectColor=x\r\nPickBoxSize=-4\r\nSelectSize=99\r\n"
         "SelectTransparency=250\r\n",
         "255,0,0", 1, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files(c.user, "");
        kvoSelectPrefsGroup select;
        EXPECT_EQ(Str(select.m_selectColor), c.colour);
        EXPECT_EQ(select.m_pickBoxSize, c.pick);
        EXPECT_EQ(select.m_selectSize, c.weight);
        EXPECT_EQ(select.m_selectTransparency, c.transparency);
        EXPECT_NEAR(SYS_GetSelectTransparencyFactor(), (1 - c.transparency / 100) * 255, 1.0);
    }
    Files("[Select]\r\nNameTracking=FALSE\r\n", "");
    kvoSelectPrefsGroup select;
    select.m_selectColor = RGB8(0, 255, 0);
    select.SaveSettings();
    EXPECT_EQ(UserValue("Select", "SelectColor"), "0,255,0");
    EXPECT_EQ(UserValue("Select", "NameTracking"), "FALSE") << "kept as read";
    EXPECT_EQ(UserValue("Select", "PickBoxSize"), "<none>");
}

// A key is the kind's prefix plus a field name, such as Surface_ and IsoU. The user's 3 wins over
// the factory's 9, Solid_EdgeColor comes from the factory file as the user's has none, and 260 in
// 8 bits leaves 260 - 256 = 4.
TEST_F(ViewPrefs, DisplayKeysAreMadeFromTheKindsPrefix) {
    Files("[Display]\r\nSurface_IsoU=3\r\nSolid_EdgeMode=0\r\nCurve_Resolution=260\r\n",
          "[Display]\r\nSurface_IsoU=9\r\nSolid_EdgeColor=1,2,3\r\nSPTransparency=40\r\n");
    {
        kvoDisplayPrefsGroup display;
        EXPECT_EQ(display.m_records[kvoDisplayPrefsGroup::kSurfaces].isoU, 3);
        EXPECT_EQ(display.m_records[kvoDisplayPrefsGroup::kSolids].edgeMode, 0);
        EXPECT_EQ(Str(display.m_records[kvoDisplayPrefsGroup::kSolids].edgeColor), "1,2,3");
        EXPECT_EQ(display.m_records[kvoDisplayPrefsGroup::kCurves].resolution, 4)
            << "held in 8 bits";
        EXPECT_EQ(display.m_transparency, 40);
        EXPECT_NEAR(SYS_GetSelectTransparencyFactor(), 153, 1);
        display.m_records[kvoDisplayPrefsGroup::kSolids].isoV = 3;
        display.SaveSettings();
    }
    EXPECT_EQ(UserValue("Display", "Solid_IsoV"), "3");
    EXPECT_EQ(UserValue("Display", "Solid_IsoU"), "<none>") << "only what changed";
    Files("", "");
    kvoDisplayPrefsGroup defaults;
    EXPECT_EQ(defaults.m_transparency, 75);
    // With no files a record must equal a value-initialised one, so the defaults in the struct and
    // those used for reading have to agree.
    for (const PREFDISPLAY_DATAtag& r : defaults.m_records)
        EXPECT_TRUE(r == PREFDISPLAY_DATAtag{});
}

// The group keeps just the stored copies; the live colours sit behind the DCM functions, which the
// test calls directly before saving.
TEST_F(ViewPrefs, ConstraintColoursLiveInTheConstraintModule) {
    Files("", "");
    {
        kvoDCMPrefsGroup dcm;
        const char* expected[] = {"200,200,0", "0,0,255", "0,255,0", "125,125,125"};
        for (int state = 1; state <= 4; ++state)
            EXPECT_EQ(Str(DCM_GetColor(state)), expected[state - 1]) << state;
        EXPECT_EQ(DCM_ShowConstraints(), 0);
        dcm.SaveSettings();
        EXPECT_EQ(UserValue("DCM", "OverDefined"), "<none>") << "nothing changed";
        DCM_SetColor(kConstrFixed, RGB8(1, 2, 3));
        DCM_ShowConstraints(1);
        dcm.SaveSettings();
    }
    EXPECT_EQ(UserValue("DCM", "FixedDefined"), "1,2,3");
    EXPECT_EQ(UserValue("DCM", "ShowConstrLayer"), "TRUE");
    EXPECT_EQ(UserValue("DCM", "UnderDefined"), "<none>");
    // Set to a colour neither file holds, to show that building a group overwrites the module: the
    // new group's stored copies start from the defaults, so Fixed returns to 125,125,125.
    DCM_SetColor(kConstrFixed, RGB8(9, 9, 9));
    Files("[DCM]\r\nUnderDefined=300,-5,x\r\n", "");
    kvoDCMPrefsGroup again;
    EXPECT_EQ(Str(DCM_GetColor(kConstrUnderDefined)), "0,0,255") << "not a colour: kept";
    EXPECT_EQ(Str(DCM_GetColor(kConstrFixed)), "125,125,125");
    EXPECT_EQ(DCM_ShowConstraints(), 0);
    EXPECT_EQ(Str(DCM_GetColor(7)), "0,0,0");
}

TEST_F(ViewPrefs, TheSkinNamedInThePreferencesIsRead) {
    std::filesystem::create_directories(dir.File("user/Environ/Skins"));
    std::ofstream(dir.File("user/Environ/Skins/Blue.ini"), std::ios::binary)
        << "[Main options]\r\nTlbBorderColor=10,20,30\r\nTLB_ITEM_HORZ.Enable=TRUE\r\n"
           "TLB_ITEM_VERT.Enable=TRUE\r\nDE.Enable=TRUE\r\n"
           "[Default]\r\nSkinType=1\r\nSkinRGB=200,100,50\r\nFgCoefficientR=0.5\r\n"
           "[TLB_ITEM_HORZ]\r\nSkinRGB=0,128,255\r\nFgCoefficientG_2D=0.8\r\n"
           "[TLB_ITEM_VERT]\r\nSkinType=3\r\nSkinBmpFileName=../../secret.bmp\r\n"
           "[DE]\r\nSkinType=3\r\nSkinBmpFileName=tree.bmp\r\n";
    // A skin counts if the skins folder holds its name; "../Skins/Blue" is refused though it would
    // lead to the same file. From the factory file the DefMacSkinName key is used, and its
    // SkinName is ignored.
    struct Case {
        const char* name;
        std::string user, factory;
        const char* skin;
        bool horz;
    } cases[] = {
        {"no keys", "", "", "None", false},
        {"the user's skin", "[Skins]\r\nSkinName=Blue\r\n", "", "Blue", true},
        {"a skin the folder lacks", "[Skins]\r\nSkinName=Green\r\n", "", "None", false},
        {"a path is no skin name", "[Skins]\r\nSkinName=../Skins/Blue\r\n", "", "None", false},
        {"the factory's skin name only by its own key", "", "[Skins]\r\nSkinName=Blue\r\n", "None",
         false},
        {"the factory's default", "", "[Skins]\r\nDefMacSkinName=Blue\r\n", "Blue", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects are reached by reference and outlive PREFS_CleanUp, so they are put back by
        // hand; otherwise the Blue skin of the second case could still be in force in the third.
        PREFS_SkinPrefs() = kvoSkinPrefsGroup();
        PREFS_SkinGroup() = kvoSkinGroup();
        Files(c.user, c.factory);
        PREFS_Init();
        EXPECT_EQ(PREFS_SkinPrefs().m_curSkinName, c.skin);
        EXPECT_EQ(IsSkinEnabled(kSkinTlbItemHorz), c.horz);
        EXPECT_EQ(IsSkinEnabled(kSkinAny), std::string(c.skin) != "None");
        PREFS_CleanUp();
    }
    // These checks read what the last case loaded, so that case must be one that ends with Blue in
    // force.
    const kvoSkinTypeParams& horz = GetSkinTypeParameters(kSkinTlbItemHorz);
    EXPECT_EQ(horz.sourceType, 1) << "the kind of section Default";
    // The colour is packed with red in the lowest byte: 0 + 32768 + 16711680 = 16744448.
    EXPECT_EQ(horz.source, 0 + 128 * 256 + 255 * 65536);
    EXPECT_EQ(horz.fg[0][1], 0.8);
    EXPECT_EQ(horz.fg[0][0], -1.0) << "2D coefficients default to -1 in section Default";
    EXPECT_EQ(horz.fg[3][0], 0.5);
    EXPECT_EQ(Str(horz.refColor), "217,217,243");
    EXPECT_EQ(Str(GetToolBarProps().borderColor), "10,20,30");
    EXPECT_FALSE(IsSkinEnabled(kSkinTlbItemVert))
        << "a bitmap outside the skins folder leaves the type unskinned";
    EXPECT_TRUE(GetSkinTypeParameters(kSkinTlbItemVert).bmpFile.empty());
    ASSERT_TRUE(IsSkinEnabled(kSkinDesignExplorer));
    // For a bitmap skin source holds a pointer to the file name, where for a colour skin it holds
    // the packed number, so the kind must be known before the value is used.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetSkinTypeParameters(kSkinDesignExplorer).source),
                 "tree.bmp");
    PREFS_SkinPrefs() = kvoSkinPrefsGroup();
    PREFS_SkinGroup() = kvoSkinGroup();
}

} // namespace

namespace {

// The picture is loaded only from a name the textures folder lists, whatever copy holds it; a
// name with a folder in it, an unsupported kind or a file that does not decode loads nothing.
TEST_F(ViewPrefs, TheBackgroundPictureComesFromTheTexturesFolderOnly) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("user/PhotoRender/Textures"));
    fs::create_directories(dir.File("app/PhotoRender/Textures"));
    for (const char* name :
         {"user/PhotoRender/Textures/Brick.png", "user/PhotoRender/Textures/Notes.pcx",
          "app/PhotoRender/Textures/Stone.jpg"})
        std::ofstream(dir.File(name), std::ios::binary) << "pixels";
    std::vector<std::string> asked;
    // This loader notes the path it is given and returns null, so no real picture is needed and
    // each case ends without an image. It captures asked by reference.
    PREFS_PictureLoaderSlot() = [&asked](const std::string& path) {
        asked.push_back(path);
        return std::shared_ptr<PictClass>();
    };
    // Unreadable means a listed file was found but gave no picture; missing means no listed name
    // matched. Notes.pcx is found yet does not reach the loader, as its extension is not
    // supported. "bRICK.PNG" reaches it under the folder's own spelling, and "Brick" is missing
    // because the whole name has to match.
    struct Case {
        const char* name;
        const char* asked; // the file the loader is given, relative to the base folders
        kvoColorPrefsGroup::BgImageStatus status;
    } const cases[] = {
        {"", nullptr, kvoColorPrefsGroup::kBgNone},
        {"Brick.png", "user/PhotoRender/Textures/Brick.png", kvoColorPrefsGroup::kBgUnreadable},
        {"bRICK.PNG", "user/PhotoRender/Textures/Brick.png", kvoColorPrefsGroup::kBgUnreadable},
        {"Stone.jpg", "app/PhotoRender/Textures/Stone.jpg", kvoColorPrefsGroup::kBgUnreadable},
        {"Notes.pcx", nullptr, kvoColorPrefsGroup::kBgUnreadable},
        {"Gone.png", nullptr, kvoColorPrefsGroup::kBgMissing},
        {"Brick", nullptr, kvoColorPrefsGroup::kBgMissing},
        {"../../Environ/vq3Prefs.ini", nullptr, kvoColorPrefsGroup::kBgMissing},
        {"/etc/passwd.png", nullptr, kvoColorPrefsGroup::kBgMissing},
    };
    Files("", "");
    kvoColorPrefsGroup colours;
    for (const Case& c : cases) {
        asked.clear();
        colours.m_bgImageName = c.name;
        EXPECT_EQ(colours.ReadBackgroundImage(), 0) << c.name;
        EXPECT_EQ(colours.GetBackgroundImage(), nullptr) << c.name;
        EXPECT_EQ(colours.m_bgImageStatus, c.status) << c.name;
        if (c.asked) {
            ASSERT_EQ(asked.size(), 1u) << c.name;
            EXPECT_EQ(fs::path(asked[0]).lexically_normal(), fs::path(dir.File(c.asked))) << c.name;
        } else {
            EXPECT_TRUE(asked.empty()) << c.name;
        }
    }
    // Saving a changed picture reads it again, only while the picture is on.
    asked.clear();
    colours.m_bgImageName = "Brick.png";
    colours.SetEnableBgImage(0);
    colours.SaveSettings();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(UserValue("Colors", "Background Image"), "Brick.png");
    colours.SetEnableBgImage(1);
    colours.SaveSettings();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(UserValue("Colors", "Enable Background Image"), "TRUE");
    // The load above failed, yet it is not tried again: the stored copies follow what was written,
    // not whether the picture could be read.
    colours.SaveSettings();
    EXPECT_EQ(asked.size(), 1u) << "an unchanged picture is not read again";
    // The slot is static; a loader left in it would refer to the vector after the test has ended.
    PREFS_PictureLoaderSlot() = nullptr;
}

} // namespace
