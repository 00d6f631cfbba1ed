/*
 * Checks the option store end to end: tests set the global option variables, run the STORE
 * functions on a settings file in a scratch folder, then look at the variables and at the raw text
 * of the file. The fixture starts each test without a file and with the saved options at their
 * initial values. Options gathers those variables into one vector, so that a whole state can be
 * compared at once. The options and family records are shared by the whole process, so a test that
 * changes members the store does not reset has to put them back itself.
 */
#include "foundation/toolstore/store.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/filemgr/initable.h"

#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The solid family's record, as the tools reach it.
SolidOptions& solids = STORE_Families().solids;
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;

// A private user folder for the run, so the real settings are never touched.
class TestFolder : public ::testing::Environment {
public:
    // GoogleTest runs this before the first test, so the variable is in place when the fixture
    // first asks for the settings path.
    void SetUp() override {
        scratch = std::make_unique<ScratchDir>("store_");
        setenv("XDG_DATA_HOME", scratch->Path().c_str(), 1);
    }
    // GoogleTest owns the environment object, so the scratch folder is released here, after the
    // last test, without waiting for that object's destruction.
    void TearDown() override { scratch.reset(); }
    std::unique_ptr<ScratchDir> scratch;
};
::testing::Environment* const folder = ::testing::AddGlobalTestEnvironment(new TestFolder);

// Built on each call and not kept in a global, which would be initialised before the environment's
// SetUp has redirected the user folder.
std::string StorePath() {
    return FILE_BuildIniFile(2, 1);
}

// Binary mode keeps the \r\n line ends exactly as given. The stream closes on return, so the text
// is complete before the store reads it.
void WriteStore(const std::string& text) {
    std::ofstream out(StorePath(), std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives an empty string when the file cannot be opened.
std::string ReadStore() {
    std::ifstream in(StorePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every option, in the order of saving.
std::vector<double> Options() {
    // Double holds every value of the byte, short and int32_t options exactly, so comparing two of
    // these vectors loses nothing. An option added to the store's table belongs here too, and the
    // count of 66 in the tests changes with it.
    return {
        double(gPolySmartType),
        double(SlopeMethod),
        double(projectOption),
        double(LastRotateOption),
        double(gRotateAxis),
        double(gMirrorMode),
        double(linearArrayType),
        double(polarDuplicateType),
        double(cylinDuplicateType),
        double(AlignMethod),
        double(gPlaneOption),
        double(surfaceOptions.gLastStyleSelect),
        double(surfaceOptions.gLastTermSelect),
        double(surfaceOptions.LastProjectImprintSelect),
        double(SurfaceMethod),
        double(gKnotOption),
        double(gTrimSweepOption),
        double(LastExtrudeSelect),
        double(LastStyleSelect),
        double(LastTermSelect),
        double(gProtrudeType),
        double(solids.gConstFilletType),
        double(solids.gVarFilletType),
        double(solids.gFilletType),
        double(solids.gConstChamferType),
        double(solids.gVarChamferType),
        double(solids.gChamferType),
        double(solids.gHoleThruType),
        double(solids.gHoleDirType),
        double(LastRibSelect),
        double(LastMoveSelect),
        double(gCMeshOption),
        double(LastPointSelect),
        double(LastPolygonSelect),
        double(LastSketchSelect),
        double(LastHorzOption),
        double(LastVertOption),
        double(LastOrdOption),
        double(LastBalloonOption),
        double(LastGDTSelect),
        double(LastOffsetSelect),
        double(gCopyType),
        double(surfaceOptions.LastSkinSelect),
        double(surfaceOptions.LastREVSelect),
        double(surfaceOptions.LastBooleanSelect),
        double(LastSphereSelect),
        double(LastBlockSelect),
        double(LastCylinderSelect),
        double(LastConeSelect),
        double(LastTorusSelect),
        double(LastPrismSelect),
        double(LastPyramidSelect),
        double(LastEllipsoidSelect),
        double(gLastSkinSelect),
        double(solids.gLastFilletSelect),
        double(solids.gLastChamferSelect),
        double(solids.LastHoleSelect),
        double(LastBendSelect),
        double(LastExtendSelect),
        double(LastLipSelect),
        double(LastDeformSelect),
        double(LastSectionSelect),
        double(solids.gKeepCore),
        double(gLightCreateSolid),
        double(LastTwistSelected),
        double(LastStretchSelected),
    };
}

// Touches a byte, a short, an int32_t, a double, a short saved unsigned and the last row of the
// table, each with a value other than its initial one, so a restore that skips one of these kinds
// is noticed.
void Scramble() {
    LastRibSelect = 77;
    solids.gKeepCore = -9;
    gCopyType = 12345;
    projectOption = -1.0;
    solids.gFilletType = 99;
    LastStretchSelected = 40;
}

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored values are numbers of an ini file: expressions, as in the shell.
        EXPEVAL_Install();
        // Removing a file that does not exist is not an error, so the first test passes here as
        // well.
        std::filesystem::remove(StorePath());
        // The options are globals and would otherwise carry over the values set by the preceding
        // test.
        STORE_InitDefault();
    }
};

TEST_F(Store, WithoutTheSectionTheInitialValuesAreRestored) {
    const std::vector<double> defaults = Options();
    EXPECT_EQ(defaults.size(), 66u);
    EXPECT_EQ(LastRibSelect, 3);
    EXPECT_EQ(projectOption, 4.0);
    EXPECT_EQ(LastStretchSelected, 2);
    EXPECT_EQ(gCopyType, 0);

    // The same key under another section must be ignored: if the section were not respected,
    // LastRibSelect would come back as 1 instead of 3.
    WriteStore("[Other]\r\nLastRibSelect=1\r\n");
    Scramble();
    STORE_InitLast(StorePath());
    EXPECT_EQ(Options(), defaults);
    // Scrambled again because the first restore left the initial values in place, and the second
    // check would then pass even if nothing were restored.
    Scramble();
    std::filesystem::remove(StorePath());
    STORE_InitLast(StorePath());
    EXPECT_EQ(Options(), defaults);
    EXPECT_FALSE(std::filesystem::exists(StorePath())); // restoring writes nothing
}

// Each entry aims at one conversion rule: a fraction, a value past either end of a type's range, a
// text that is no number, or an expression.
TEST_F(Store, RestoredValuesAreTruncatedAndClampedToTheirType) {
    WriteStore("[Last Tools Options]\r\n"
               "LastRibSelect=2.9\r\n"
               "LastMoveSelect=258\r\n"
               "LastBlockSelect=-3\r\n"
               "LastHoleSelect=text\r\n"
               "gKeepCore=70000\r\n"
               "gRotateAxis=-70000\r\n"
               "gFilletType=65535\r\n"
               "gChamferType=70000\r\n"
               "gCopyType=1e12\r\n"
               "projectOption=2*3.5\r\n"
               "LastConeSelect=\r\n");
    STORE_InitLast(StorePath());
    EXPECT_EQ(LastRibSelect, 2);
    EXPECT_EQ(LastMoveSelect, 255); // clamped, not cut to 2
    // Below the range of a byte, so 0; a plain wrap would give 253.
    EXPECT_EQ(LastBlockSelect, 0);
    EXPECT_EQ(solids.LastHoleSelect, 2); // does not evaluate: the initial value
    // 70000 lies above the largest short; wrapping would give 4464.
    EXPECT_EQ(solids.gKeepCore, 32767);
    EXPECT_EQ(gRotateAxis, -32768);
    EXPECT_EQ(solids.gFilletType, -1); // saved unsigned
    // Clamped to 65535 first, and those 16 bits read as a signed short are -1.
    EXPECT_EQ(solids.gChamferType, -1);
    EXPECT_EQ(gCopyType, std::numeric_limits<int32_t>::max());
    // The entry 2*3.5 is evaluated as an expression, and a double keeps the result unclamped.
    EXPECT_EQ(projectOption, 7.0);
    EXPECT_EQ(LastConeSelect, 2);
}

TEST_F(Store, SaveWritesEveryOptionInOrder) {
    solids.gFilletType = -1;
    LastRibSelect = 200;
    // As a float this is slightly more than 0.1, but the difference lies beyond the eight decimals
    // written, so the file shows 0.10000000.
    SlopeMethod = 0.1;
    STORE_SaveLast(StorePath());
    IniFile file(StorePath(), false);
    std::list<std::string> keys;
    file.GetSectionLVals("Last Tools Options", keys);
    ASSERT_EQ(keys.size(), 66u);
    EXPECT_EQ(keys.front(), "gPolySmartType");
    EXPECT_EQ(keys.back(), "LastStretchSelected");
    const std::string text = ReadStore();
    // Calling rfind with position 0 tries the start of the text alone, which makes this a prefix
    // test. The expected text begins with an empty line, even in a new file.
    EXPECT_EQ(text.rfind("\r\n[Last Tools Options]\r\ngPolySmartType=1.00000000\r\n"
                         "SlopeMethod=0.10000000\r\nprojectOption=4.00000000\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("\r\ngFilletType=65535.00000000\r\n"), std::string::npos);
    // A byte above 127 is written as a positive number, not as -56.
    EXPECT_NE(text.find("\r\nLastRibSelect=200.00000000\r\n"), std::string::npos);
}

// The values chosen are exact as floats, so the restored options can be compared for equality. The
// -2 travels as 65534 and the -4 as itself, which covers both ways of saving a short.
TEST_F(Store, SavedOptionsComeBackAtTheNextStart) {
    WriteStore("; dialog positions\r\n[Dlg12]\r\nx=1\r\n");
    LastRibSelect = 1;
    solids.gFilletType = -2;
    gCopyType = -7;
    projectOption = 2.5;
    LastStretchSelected = -4;
    STORE_SaveLast(StorePath());
    const std::vector<double> saved = Options();
    STORE_InitDefault();
    // Proves that the reset really changed something, so that the next comparison can succeed only
    // through the file.
    EXPECT_NE(Options(), saved);
    STORE_InitLast(StorePath());
    EXPECT_EQ(Options(), saved);
    // The comment and the foreign section survive the save, with an empty line now standing before
    // the section header.
    EXPECT_EQ(ReadStore().rfind("; dialog positions\r\n\r\n[Dlg12]\r\nx=1\r\n", 0), 0u);
}

// The families' records hold options the store saved before they had one: the same keys with the
// same values are written, and they come back into the records.
TEST_F(Store, TheFamiliesSavedOptionsKeepTheirKeysAndValues) {
    struct Case {
        const char* key;
        // The lambdas need no captures, since solids and surfaceOptions are references at
        // namespace scope.
        std::function<void()> set;
        const char* written;
        std::function<double()> read;
    };
    const Case cases[] = {
        {"gFilletType", [] { solids.gFilletType = -1; }, "65535.00000000",
         [] { return double(solids.gFilletType); }},
        {"gVarFilletType", [] { solids.gVarFilletType = 3; }, "3.00000000",
         [] { return double(solids.gVarFilletType); }},
        {"gChamferType", [] { solids.gChamferType = 2; }, "2.00000000",
         [] { return double(solids.gChamferType); }},
        {"gHoleDirType", [] { solids.gHoleDirType = -4; }, "-4.00000000",
         [] { return double(solids.gHoleDirType); }},
        {"LastHoleSelect", [] { solids.LastHoleSelect = 200; }, "200.00000000",
         [] { return double(solids.LastHoleSelect); }},
        {"gLastChamferSelect", [] { solids.gLastChamferSelect = 7; }, "7.00000000",
         [] { return double(solids.gLastChamferSelect); }},
        {"gKeepCore", [] { solids.gKeepCore = 1; }, "1.00000000",
         [] { return double(solids.gKeepCore); }},
        {"gLastTermSelect", [] { surfaceOptions.gLastTermSelect = 4; }, "4.00000000",
         [] { return double(surfaceOptions.gLastTermSelect); }},
        {"LastProjectImprintSelect", [] { surfaceOptions.LastProjectImprintSelect = 0; },
         "0.00000000", [] { return double(surfaceOptions.LastProjectImprintSelect); }},
        {"gLastStyleSelect", [] { surfaceOptions.gLastStyleSelect = 3; }, "3.00000000",
         [] { return double(surfaceOptions.gLastStyleSelect); }},
        {"LastSkinSelect", [] { surfaceOptions.LastSkinSelect = 1; }, "1.00000000",
         [] { return double(surfaceOptions.LastSkinSelect); }},
        {"LastREVSelect", [] { surfaceOptions.LastREVSelect = 9; }, "9.00000000",
         [] { return double(surfaceOptions.LastREVSelect); }},
        {"LastBooleanSelect", [] { surfaceOptions.LastBooleanSelect = 2; }, "2.00000000",
         [] { return double(surfaceOptions.LastBooleanSelect); }},
    };
    // All the values are set before the one save, so a key tied to the wrong variable shows up as
    // a wrong number.
    for (const Case& c : cases)
        c.set();
    // Taken before the reset below. It can differ from the written text: gFilletType reads -1 here
    // while the file holds 65535.
    std::vector<double> before;
    for (const Case& c : cases)
        before.push_back(c.read());
    STORE_SaveLast(StorePath());
    const std::string text = ReadStore();
    STORE_InitDefault();
    STORE_InitLast(StorePath());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        // The line end in front anchors the key: without it, a search for LastSkinSelect= would
        // also match inside gLastSkinSelect=.
        EXPECT_NE(text.find(std::string("\r\n") + cases[i].key + "=" + cases[i].written + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(cases[i].read(), before[i]);
    }
}

// The corner tools' options, the solid tools' sizes and the surface tools' settings without a key
// live for the session only: the store neither saves them, nor resets or restores them, so the
// settings file keeps the keys it always had.
TEST_F(Store, TheCornerOptionsAndSolidSizesAreTheSessionsAndNoneOfTheirKeysIsWritten) {
    CornerOptions& corners = STORE_Families().corners;
    // Freshly built records supply the initial values, both for the checks here and for putting
    // the shared records back at the end.
    const CornerOptions initialCorners;
    const SolidOptions initialSolids;
    const SurfaceOptions initialSurfaces;
    EXPECT_EQ(corners.gTrimOpt, 3);
    EXPECT_DOUBLE_EQ(initialCorners.gChamferAngle, 45.0);
    EXPECT_DOUBLE_EQ(initialSolids.gMaxHealGapSize, 0.1);
    // The new values must differ from the initial ones for a reset to be noticed: the trim option
    // goes from 3 to 1 and the angle from 45 to 30.
    corners.gRadius = 0.125;
    corners.gChamferLength = 2.0;
    corners.gChamferAngle = 30.0;
    corners.gTrimOpt = 1;
    corners.noTrim = 1;
    solids.gFilletRadius1 = 3.0;
    solids.gMaxHealGapSize = 0.0;
    solids.gShell = 0.75;
    surfaceOptions.gTubeRadius = 2.5;
    surfaceOptions.gSORDegree = 90;
    surfaceOptions.gNorm = Pt3D(0, 1, 0);
    // Saving, resetting and restoring run in turn, so the checks below cover all three functions
    // at once.
    STORE_SaveLast(StorePath());
    STORE_InitDefault();
    STORE_InitLast(StorePath());
    EXPECT_DOUBLE_EQ(corners.gRadius, 0.125);
    EXPECT_DOUBLE_EQ(corners.gChamferLength, 2.0);
    EXPECT_DOUBLE_EQ(corners.gChamferAngle, 30.0);
    EXPECT_EQ(corners.gTrimOpt, 1);
    EXPECT_EQ(corners.noTrim, 1);
    EXPECT_DOUBLE_EQ(solids.gFilletRadius1, 3.0);
    EXPECT_DOUBLE_EQ(solids.gMaxHealGapSize, 0.0);
    EXPECT_DOUBLE_EQ(solids.gShell, 0.75);
    EXPECT_DOUBLE_EQ(surfaceOptions.gTubeRadius, 2.5);
    EXPECT_DOUBLE_EQ(surfaceOptions.gSORDegree, 90);
    EXPECT_DOUBLE_EQ(surfaceOptions.gNorm.y, 1);
    IniFile file(StorePath(), false);
    std::list<std::string> keys;
    file.GetSectionLVals("Last Tools Options", keys);
    // The same count as in the test of the saving order: the session's options add no key to the
    // section.
    EXPECT_EQ(keys.size(), 66u);
    for (const char* key :
         {"gRadius", "gChamferLength", "gChamferAngle", "gTrimOpt", "noTrim", "gFilletRadius1",
          "gMaxHealGapSize", "gShell", "gTubeRadius", "gSORDegree", "gNorm"})
        EXPECT_EQ(ReadStore().find(std::string("\r\n") + key + "="), std::string::npos) << key;
    // The fixture does not reset these members, so later tests would see the changed values. The
    // checks above are EXPECTs, which continue after a failure, so this point is still reached.
    corners = initialCorners;
    solids = initialSolids;
    surfaceOptions = initialSurfaces;
}

} // namespace
