// The preference groups over their files: the lookup rule, the limits on numbers from a file,
// writing only what changed, the version key and the factory reset.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/inicache/iniutils.h"
#include "model/filemgr/appfolders.h"
#include "model/preferences/pathesprefs.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Each test works on its own user and factory files in scratch folders. A group reads them as it
// is constructed and writes in SaveSettings, so a test puts the files in place first and only then
// makes the group or calls PREFS_Init.
class PrefsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FILE_OverrideBaseFolders(dir.File("user/"), dir.File("all/"), dir.File("app/"));
        std::filesystem::create_directories(dir.File("user/Environ"));
        std::filesystem::create_directories(dir.File("app/Environ"));
    }
    void TearDown() override {
        // PREFS_CleanUp may still write the user file, as when it shortens the recent files, so it
        // comes before the folder override is lifted. Tests that have already cleaned up reach it
        // again with prefs null.
        PREFS_CleanUp();
        FILE_OverrideBaseFolders("", "", "");
    }
    std::string UserPath() const { return dir.File("user/Environ/vq3Prefs.ini"); }
    std::string FactoryPath() const { return dir.File("app/Environ/vq3FactoryPrefs.ini"); }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // An empty text means no file at all, not an empty one; both old files go first so that no row
    // sees those of the row before.
    void Files(const std::string& user, const std::string& factory) {
        std::filesystem::remove(UserPath());
        std::filesystem::remove(FactoryPath());
        if (!user.empty()) Write(UserPath(), user);
        if (!factory.empty()) Write(FactoryPath(), factory);
    }
    std::string UserValue(const char* section, const char* key) const {
        const IniFile ini(UserPath(), false);
        char value[128] = {};
        bool defaulted = false;
        ini.GetStr(section, key, "", value, sizeof value, &defaulted);
        return defaulted ? "<none>" : value;
    }

    ScratchDir dir{"qm-prefs-"};
};

TEST_F(PrefsFiles, UserWinsOverFactoryWhichWinsOverTheDefault) {
    struct Case {
        const char* name;
        const char* user;
        const char* factory;
        short unit, digits, angles;
    } cases[] = {
        {"no files", "", "", 1, 3, 0},
        {"factory only", "", "[Units]\r\nUnitType=5\r\nDisplayDecimalDigits=1\r\n", 5, 1, 0},
        {"user over factory", "[Units]\r\nUnitType=4\r\n",
         "[Units]\r\nUnitType=5\r\nDisplayDecimalAngles=TRUE\r\n", 4, 3, 1},
        {"low 8 bits", "[Units]\r\nUnitType=260\r\n", "", 4, 3, 0},
        {"too many places", "[Units]\r\nDisplayDecimalDigits=255\r\n", "", 1, 8, 0},
        {"places just over", "[Units]\r\nDisplayDecimalDigits=12\r\n", "", 1, 8, 0},
        {"no unit", "[Units]\r\nUnitType=200\r\n", "", 1, 3, 0},
        {"not a number", "[Units]\r\nUnitType=??\r\nDisplayDecimalDigits=??\r\n",
         "[Units]\r\nUnitType=6\r\n", 6, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files(c.user, c.factory);
        kvoUnitPrefsGroup units;
        EXPECT_EQ(units.m_unitType, c.unit);
        EXPECT_EQ(units.m_decimalDigits, c.digits);
        EXPECT_EQ(units.QryDisplayDecimalAngles(), c.angles);
    }
}

TEST_F(PrefsFiles, DamagedFilesGiveDefaults) {
    const std::string longValue(4000, '7');
    std::string binary;
    // 37 is odd, so i * 37 runs through all 256 byte values twice, zeros, line ends and brackets
    // among them.
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>(i * 37);
    const std::string cases[] = {
        "",
        binary,
        "[Units\r\nUnitType=4\r\n",
        "[Units]\r\nUnitType=" + longValue + "\r\nDisplayDecimalDigits=" + longValue + "\r\n",
        "[General]\r\nNudgeDistance=" + longValue + "\r\nToolTips=" + longValue + "\r\n",
        "[General]\r\nNudgeDistance=1/0\r\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Files writes nothing for an empty text, so a single space takes the place of the empty
        // user file.
        Files(text.empty() ? " " : text, text);
        PREFS_Init();
        ASSERT_NE(prefs, nullptr);
        // These ranges hold whatever the file contains: unit types 1 to 10, places 0 to 8, and a
        // finite nudge distance even for 1/0.
        EXPECT_GE(prefs->m_units->m_unitType, 1);
        EXPECT_LE(prefs->m_units->m_unitType, 10);
        EXPECT_GE(prefs->m_units->m_decimalDigits, 0);
        EXPECT_LE(prefs->m_units->m_decimalDigits, 8);
        EXPECT_TRUE(std::isfinite(prefs->m_general->m_nudgeDistance));
        PREFS_CleanUp();
    }
}

TEST_F(PrefsFiles, SavingWritesOnlyChangedKeysAndTheVersionOnce) {
    Files("", "");
    kvoUnitPrefsGroup units;
    ASSERT_EQ(units.StoredVersion(), 0u);
    units.SaveSettings();
    EXPECT_EQ(UserValue("Units", "PrefsGroupVersion"), "1.0.0");
    EXPECT_EQ(UserValue("Units", "UnitType"), "<none>");
    units.m_unitType = 4;
    units.m_decimalDigits = 2;
    units.SaveSettings();
    EXPECT_EQ(UserValue("Units", "UnitType"), "4");
    EXPECT_EQ(UserValue("Units", "DisplayDecimalDigits"), "2");
    EXPECT_EQ(UserValue("Units", "DisplayDecimalAngles"), "<none>");
    // A key changed in the file by hand stays as it is while the group has nothing new for it.
    {
        IniFile ini(UserPath(), true);
        // The group still holds 4, the value it saved last. It compares with that and not with the
        // file, so the 6 survives the save.
        ini.PutStr("Units", "UnitType", "6");
    }
    units.SaveSettings();
    EXPECT_EQ(UserValue("Units", "UnitType"), "6");
    kvoUnitPrefsGroup again;
    EXPECT_EQ(again.m_unitType, 6);
    EXPECT_EQ(again.m_decimalDigits, 2);
}

TEST_F(PrefsFiles, GeneralKeysAndDefaults) {
    Files("", "");
    {
        kvoGeneralPrefsGroup general;
        for (short v : {general.m_showToolTips, general.m_shortCutKeys, general.m_toolCursors,
                        general.m_autoRegen, general.m_saveDlgPos, general.m_savePalletPos,
                        general.m_saveLastToolOptions, general.m_axisOnStartup,
                        general.m_triadOnStartup, general.m_aerospaceViewDefs})
            EXPECT_EQ(v, 1);
        EXPECT_EQ(general.m_nudgeDistance, 0.0);
        general.m_nudgeDistance = 0.5;
        general.SaveSettings();
        EXPECT_EQ(UserValue("General", "ToolTips"), "<none>");
        EXPECT_EQ(std::stod(UserValue("General", "NudgeDistance")), 0.5);
    }
    Files("[General]\r\nToolTips=FALSE\r\nAxisOnStartup=FALSE\r\nNudgeDistance=0.25\r\n",
          "[General]\r\nToolTips=TRUE\r\nShortCutKeys=FALSE\r\n");
    kvoGeneralPrefsGroup general;
    EXPECT_EQ(general.m_showToolTips, 0);
    EXPECT_EQ(general.m_shortCutKeys, 0);
    EXPECT_EQ(general.m_axisOnStartup, 0);
    EXPECT_EQ(general.m_axisShown, 0) << "the axis shown follows the start-up key";
    EXPECT_EQ(general.m_nudgeDistance, 0.25);
    // Switching the view convention tells the views, once.
    int told = 0;
    // The slot outlives the test and the lambda holds told by reference, so it is cleared again
    // below.
    PREFS_ViewDefsChangedSlot() = [&](short) { ++told; };
    general.m_aerospaceViewDefs = 0;
    general.SaveSettings();
    // The second save finds the value unchanged since the first, so the views are not told again.
    general.SaveSettings();
    PREFS_ViewDefsChangedSlot() = nullptr;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(UserValue("General", "AerospaceViewDefs"), "FALSE");
}

TEST_F(PrefsFiles, FilingKeysDefaultsAndLimits) {
    // MenuMaxFiles=255 comes down to 20 and MaxTmpFiles=50 to 10. Values that are no number, such
    // as "x", nothing or "-", give the defaults 5, 5 and 0 instead of an edge of the range.
    struct Case {
        const char* user;
        const char* factory;
        short compact, autoSave, maxTmpFiles, sat;
        uint32_t menuMax, commands, minutes;
    } cases[] = {
        {"", "", 1, 0, 5, 0, 5, 0, 0},
        {"", "[Filing]\r\nCompactFile=FALSE\r\nAutoSave=TRUE\r\nAutoSaveCommands=7\r\n", 0, 1, 5, 0,
         5, 7, 0},
        {"[Filing]\r\nAutoSave=FALSE\r\nAutoSaveMinutes=3\r\nSaveWithSATFile=TRUE\r\n",
         "[Filing]\r\nAutoSave=TRUE\r\n", 1, 0, 5, 1, 5, 0, 3},
        // Counts beyond the list's slots and the numbered backups are limited when read.
        {"[Filing]\r\nMenuMaxFiles=255\r\nMaxTmpFiles=50\r\n", "", 1, 0, 10, 0, 20, 0, 0},
        {"[Filing]\r\nMenuMaxFiles=x\r\nMaxTmpFiles=\r\nAutoSaveCommands=-\r\n\x01\xfe", "", 1, 0,
         5, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        Files(c.user, c.factory);
        kvoFilePrefsGroup filing;
        EXPECT_EQ(filing.m_compactFile, c.compact);
        EXPECT_EQ(filing.m_autoSave, c.autoSave);
        EXPECT_EQ(filing.m_maxTmpFiles, c.maxTmpFiles);
        EXPECT_EQ(filing.m_saveWithSATFile, c.sat);
        EXPECT_EQ(filing.m_menuMaxFiles, c.menuMax);
        EXPECT_EQ(filing.m_autoSaveCommands, c.commands);
        EXPECT_EQ(filing.m_autoSaveMinutes, c.minutes);
    }
    // Only changed keys are written, limited; "SaveWithSATFile" never.
    Files("[Filing]\r\nSaveWithSATFile=TRUE\r\n", "");
    kvoFilePrefsGroup filing;
    filing.m_autoSave = 1;
    filing.m_maxTmpFiles = 25;
    // Changed from the 1 just read, so a save that treated it like the other keys would write
    // FALSE over the TRUE.
    filing.m_saveWithSATFile = 0;
    filing.SaveSettings();
    EXPECT_EQ(UserValue("Filing", "AutoSave"), "TRUE");
    EXPECT_EQ(UserValue("Filing", "MaxTmpFiles"), "10");
    EXPECT_EQ(UserValue("Filing", "CompactFile"), "<none>");
    EXPECT_EQ(UserValue("Filing", "SaveWithSATFile"), "TRUE");
    EXPECT_EQ(UserValue("Filing", "PrefsGroupVersion"), "1.0.0");
}

TEST_F(PrefsFiles, TheFolderGroupReadsTheCustomFolderFromTheUserFileAlone) {
    // CustomIsChecked follows the usual order of user, factory, default; just Custom skips the
    // factory file, so the third row gives an empty folder but takes the FALSE beside it.
    struct Case {
        const char* user;
        const char* factory;
        const char* custom;
        unsigned char checked;
    } cases[] = {
        {"", "", "", 1},
        {"[Pathes]\r\nCustom=/net/share\r\n", "", "/net/share", 1},
        {"", "[Pathes]\r\nCustom=/factory\r\nCustomIsChecked=FALSE\r\n", "", 0},
        {"[Pathes]\r\nCustomIsChecked=FALSE\r\nCustom=/x\r\n", "", "/x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "|" + c.factory);
        // This object lives on after PREFS_CleanUp. Without a fresh one, the /net/share of the
        // second row could still be there in the third, which expects an empty folder. The line
        // after the loop does the same for later tests.
        PREFS_PathesPrefs() = PathesPrefs();
        Files(c.user, c.factory);
        PREFS_Init();
        EXPECT_EQ(PREFS_PathesPrefs().m_custom, c.custom);
        EXPECT_EQ(PREFS_PathesPrefs().m_customIsChecked, c.checked);
        PREFS_CleanUp();
    }
    PREFS_PathesPrefs() = PathesPrefs();
}

TEST_F(PrefsFiles, CommaAsDecimalRoundTrips) {
    Files("", "[Localization]\r\nCommaAsDecimal=TRUE\r\n");
    kvoLocalPrefsGroup local;
    EXPECT_EQ(local.m_commaAsDecimal, 1);
    EXPECT_FALSE(local.m_languages.empty());
    // FALSE is also the built-in default, yet it has to be written: without the key in the user
    // file the factory's TRUE would win again on the next start.
    local.m_commaAsDecimal = 0;
    local.SaveSettings();
    EXPECT_EQ(UserValue("Localization", "CommaAsDecimal"), "FALSE");
    EXPECT_EQ(kvoLocalPrefsGroup().m_commaAsDecimal, 0);
}

TEST_F(PrefsFiles, FactoryResetWritesEveryKeyOfTheListedGroups) {
    Files("[Units]\r\nUnitType=4\r\nDisplayDecimalDigits=2\r\n[Misc]\r\nSelectMode=FALSE\r\n",
          "[Units]\r\nUnitType=6\r\n[General]\r\nToolTips=FALSE\r\n[Misc]\r\n"
          "ModelStartScale=2\r\n");
    PREFS_Init();
    ASSERT_EQ(prefs->m_units->m_unitType, 4);
    EXPECT_EQ(prefs->m_prefs.SelectMode, 0) << "the Misc keys come from the user file";
    // At start-up the Misc keys are read from the user file alone, so the factory's scale of 2 is
    // not seen until ReadPrefs is given the factory file.
    EXPECT_EQ(prefs->m_prefs.ModelStartScale, 1.0);
    prefs->ReadPrefs(kPrefsFolder, kPrefsFactoryIni);
    EXPECT_EQ(prefs->m_units->m_unitType, 6);
    // The factory file has no such key, so the reset takes the default 3 and not the user's 2.
    // SelectMode below goes back to 1 in the same way.
    EXPECT_EQ(prefs->m_units->m_decimalDigits, 3);
    EXPECT_EQ(prefs->m_general->m_showToolTips, 0);
    EXPECT_EQ(prefs->m_prefs.ModelStartScale, 2.0);
    EXPECT_EQ(prefs->m_prefs.SelectMode, 1);
    EXPECT_EQ(UserValue("Units", "UnitType"), "6");
    // A reset writes keys that equal their defaults too, unlike an ordinary save; otherwise the
    // user's old 2 would stay in the file and come back.
    EXPECT_EQ(UserValue("Units", "DisplayDecimalDigits"), "3");
    EXPECT_EQ(UserValue("Units", "DisplayDecimalAngles"), "FALSE");
    EXPECT_EQ(UserValue("General", "ToolTips"), "FALSE");
    EXPECT_EQ(UserValue("General", "SaveDlgPos"), "TRUE");
    EXPECT_EQ(UserValue("Localization", "CommaAsDecimal"), "FALSE");
    EXPECT_EQ(UserValue("Colors", "PrefsGroupVersion"), "1.0.0");
    EXPECT_EQ(UserValue("Misc", "SelectMode"), "FALSE") << "the Misc keys are never written";
    EXPECT_EQ(Read(FactoryPath()).find("PrefsGroupVersion"), std::string::npos);
}

TEST_F(PrefsFiles, TheListHoldsElevenGroupsInOrder) {
    Files("", "");
    PREFS_Init();
    // The order is part of the check and is not ascending: the units, id 11, come last. A page id
    // is 65536 plus the group id, 65547 for the units.
    const unsigned short ids[] = {10, 19, 17, 12, 13, 14, 15, 18, 21, 16, 11};
    ASSERT_EQ(prefs->Groups().size(), std::size(ids));
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(prefs->Groups()[i]->GroupId(), ids[i]);
        EXPECT_EQ(prefs->Groups()[i]->PageId(), 65536u + ids[i]);
    }
    EXPECT_EQ(prefs->Groups().back(), prefs->m_units);
}

TEST_F(PrefsFiles, NamesAreCutAndTheOverrideOnlyHoldsWhileSet) {
    Files("", "");
    const std::string longName(40, 'n'), longVendor(80, 'v');
    kvoPrefsGroup group(1, 99, longName.c_str(), longVendor.c_str());
    // A name keeps 32 characters and a vendor 64. Called with null and 0, the query hands back the
    // text itself instead of filling a buffer.
    EXPECT_EQ(std::string(group.QryPrefsName(nullptr, 0)), longName.substr(0, 32));
    EXPECT_EQ(std::string(group.QryVendorName(nullptr, 0)), longVendor.substr(0, 64));
    group.SwapPrefsName("Units");
    EXPECT_STREQ(group.QryPrefsName(nullptr, 0), "Units");
    group.SwapPrefsName(nullptr);
    EXPECT_EQ(std::string(group.QryPrefsName(nullptr, 0)), longName.substr(0, 32));
    kvoPrefsGroup unnamed(3, 7, nullptr, nullptr);
    EXPECT_STREQ(unnamed.QryPrefsName(nullptr, 0), "PrefsGroup 3 7");
    EXPECT_STREQ(unnamed.QryVendorName(nullptr, 0), "Vendor 3");
    // Six bytes take five characters and the closing zero.
    char cut[6] = {};
    unnamed.QryPrefsName(cut, sizeof cut);
    EXPECT_STREQ(cut, "Prefs");
}

} // namespace

namespace {

class RecentFiles : public PrefsFiles {
protected:
    void SetUp() override {
        PrefsFiles::SetUp();
        PREFS_KeepSessionState(true);
    }
    // The base goes first, so the PREFS_CleanUp in it still runs with the session state on; the
    // switch is global and goes off last for the tests after it.
    void TearDown() override {
        PrefsFiles::TearDown();
        PREFS_KeepSessionState(false);
    }
    static void Push(const std::string& path) {
        prefs->m_filing->FileListPushEntry(FileNameSpec(path.c_str()));
    }
};

TEST_F(RecentFiles, EveryChangeIsWrittenAtOnceNewestFirst) {
    Files("", "");
    PREFS_Init();
    Push("/d/a.vq3");
    Push("/d/b.vq3");
    Push("/e/Bracket.vq3");
    EXPECT_EQ(UserValue("RecentFiles", "FileName01"), "Bracket.vq3");
    EXPECT_EQ(UserValue("RecentFiles", "FilePath01"), "/e/");
    EXPECT_EQ(UserValue("RecentFiles", "FileName03"), "a.vq3");
    // The list goes from Bracket, b, a to a, Bracket, b: three entries still, so slot 4 stays
    // empty.
    Push("/d/a.vq3");
    EXPECT_EQ(UserValue("RecentFiles", "FileName01"), "a.vq3") << "an entry again moves up";
    EXPECT_EQ(UserValue("RecentFiles", "FileName04"), "<none>");
    // Indexes start at 0 and keys at 01, so index 1 is FileName02, Bracket. b moves up into it and
    // the third slot is removed from the file.
    ASSERT_EQ(prefs->m_filing->FileListDeleteEntry(1), 1);
    EXPECT_EQ(prefs->m_filing->FileListDeleteEntry(7), 0);
    EXPECT_EQ(UserValue("RecentFiles", "FileName02"), "b.vq3");
    EXPECT_EQ(UserValue("RecentFiles", "FileName03"), "<none>");
    // No clean shut-down: the next start finds the list as it was last changed.
    delete prefs;
    prefs = nullptr;
    PREFS_Init();
    EXPECT_EQ(prefs->m_filing->m_recentFiles, (std::vector<std::string>{"/d/a.vq3", "/d/b.vq3"}));
}

// A lowered count hides the entries behind it without losing them: additions and removals only
// touch the shown ones, and raising the count again shows the rest.
TEST_F(RecentFiles, ALoweredCountKeepsTheEntriesBehindIt) {
    Files("", "");
    PREFS_Init();
    kvoFilePrefsGroup& filing = *prefs->m_filing;
    for (const char* f : {"/d/a.vq3", "/d/b.vq3", "/d/c.vq3", "/d/d.vq3", "/d/e.vq3"})
        Push(f);
    ASSERT_EQ(filing.FileListSetUserMax(2), 1);
    EXPECT_EQ(filing.FileListShownCnt(), 2u);
    // The five pushes left e, d, c, b, a with e and d shown. f goes in front, d was the last shown
    // and drops out, and c, b, a stay where they were.
    Push("/d/f.vq3");
    EXPECT_EQ(filing.m_recentFiles, (std::vector<std::string>{"/d/f.vq3", "/d/e.vq3", "/d/c.vq3",
                                                              "/d/b.vq3", "/d/a.vq3"}))
        << "the last shown entry drops out, those behind stay";
    Push("/d/e.vq3");
    EXPECT_EQ(filing.m_recentFiles.front(), "/d/e.vq3");
    EXPECT_EQ(filing.m_recentFiles.size(), 5u);
    EXPECT_EQ(filing.FileListDeleteEntry(3), 0) << "an entry behind the count is not removed";
    ASSERT_EQ(filing.FileListSetUserMax(5), 1);
    EXPECT_EQ(filing.FileListShownCnt(), 5u);
    EXPECT_EQ(UserValue("RecentFiles", "FileName05"), "a.vq3");
    // A removal leaves the last shown slot unused, which ends the list.
    ASSERT_EQ(filing.FileListSetUserMax(3), 1);
    // Of the shown e, f, c the first goes; f and c move up and the third slot is empty. b and a
    // lie behind that gap and are lost with it.
    ASSERT_EQ(filing.FileListDeleteEntry(0), 1);
    EXPECT_EQ(filing.m_recentFiles, (std::vector<std::string>{"/d/f.vq3", "/d/c.vq3"}));
}

// Every stored slot is read: an entry missing its folder or its name is skipped, not the end,
// and a file stored twice is listed once, where it comes first.
TEST_F(RecentFiles, ReadingSkipsHalfEntriesAndListsAFileOnce) {
    // Slots 2 and 3 are halves, 4 is missing and 6 repeats slot 1. The slot number decides, not
    // the place in the text: 19 is e and comes before 20, and since it fills the fourth place, d
    // is left out.
    Files("[Filing]\r\nMenuMaxFiles=4\r\n[RecentFiles]\r\n"
          "FilePath01=/d/\r\nFileName01=a.vq3\r\n"
          "FileName02=nofolder.vq3\r\n"
          "FilePath03=/d/\r\n"
          "FilePath05=/d/\r\nFileName05=b.vq3\r\n"
          "FilePath06=/d/\r\nFileName06=a.vq3\r\n"
          "FilePath09=/d/\r\nFileName09=c.vq3\r\n"
          "FilePath20=/d/\r\nFileName20=d.vq3\r\n"
          "FilePath19=/d/\r\nFileName19=e.vq3\r\n",
          "");
    PREFS_Init();
    EXPECT_EQ(prefs->m_filing->m_recentFiles,
              (std::vector<std::string>{"/d/a.vq3", "/d/b.vq3", "/d/c.vq3", "/d/e.vq3"}));
}

TEST_F(RecentFiles, AFileOpenedUnderAnotherSpellingIsListedOnce) {
    Files("", "");
    PREFS_Init();
    const std::string real = dir.File("parts/");
    std::filesystem::create_directories(real);
    std::ofstream(real + "plate.vq3") << "x";
    std::filesystem::create_directory_symlink(real, dir.File("linked"));
    struct Case {
        std::string spelling;
    };
    // parts/sub is not created, so that spelling has to be matched without the folder being there.
    const Case cases[] = {
        {real + "plate.vq3"},
        {dir.File("parts//plate.vq3")},
        {dir.File("parts/./plate.vq3")},
        {dir.File("parts/sub/../plate.vq3")},
        {dir.File("linked/plate.vq3")},
    };
    Push(real + "other.vq3");
    Push(real + "plate.vq3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelling);
        // Pushing other first moves plate to second place, so the spelling under test must find it
        // and bring it up. Compared as plain text, it would be added as a third entry.
        Push(real + "other.vq3");
        Push(c.spelling);
        EXPECT_EQ(prefs->m_filing->m_recentFiles,
                  (std::vector<std::string>{real + "plate.vq3", real + "other.vq3"}));
    }
    // A new entry is kept in its plain spelling.
    Push(dir.File("parts/./new.vq3"));
    // new.vq3 is not on disk, so the plain spelling cannot depend on the file existing.
    EXPECT_EQ(prefs->m_filing->m_recentFiles.front(), real + "new.vq3");
}

TEST_F(RecentFiles, QuittingLeavesAtMostTheMenusCountInTheFile) {
    // Ten entries are stored; a count of 20 thus keeps 10, and a count of 0 empties the list.
    struct Case {
        const char* maxFiles;
        int kept;
    } cases[] = {{"5", 5}, {"0", 0}, {"20", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxFiles);
        std::string user = std::string("[Filing]\r\nMenuMaxFiles=") + c.maxFiles + "\r\n";
        user += "[RecentFiles]\r\n";
        for (int i = 1; i <= 10; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "FilePath%02d=/d/\r\nFileName%02d=f%d.vq3\r\n", i, i,
                          i);
            user += line;
        }
        Files(user, "");
        PREFS_Init();
        PREFS_CleanUp();
        for (int i = 1; i <= 10; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "FileName%02d", i);
            EXPECT_EQ(UserValue("RecentFiles", key),
                      i <= c.kept ? "f" + std::to_string(i) + ".vq3" : std::string("<none>"))
                << key;
        }
    }
}

TEST_F(RecentFiles, TheListSizeIsLimitedToItsTwentySlots) {
    struct Case {
        const char* maxFiles;
        uint32_t expected;
    } cases[] = {{"", 5}, {"3", 3}, {"20", 20}, {"50", 20}, {"255", 20}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxFiles);
        std::string user =
            *c.maxFiles ? std::string("[Filing]\r\nMenuMaxFiles=") + c.maxFiles : std::string();
        user += "\r\n[RecentFiles]\r\n";
        // Thirty are written, ten more than the list has slots, so that 20 is reached by the limit
        // and not by running out of entries.
        for (int i = 1; i <= 30; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "FilePath%02d=/d/\r\nFileName%02d=f%d.vq3\r\n", i, i,
                          i);
            user += line;
        }
        Files(user, "");
        PREFS_Init();
        EXPECT_EQ(prefs->m_filing->m_menuMaxFiles, c.expected);
        EXPECT_EQ(prefs->m_filing->m_recentFiles.size(), c.expected);
        // 25 new files are more than the largest count, so each list turns over completely and
        // must still not grow; with a count of 0 nothing is added.
        for (int i = 0; i < 25; ++i)
            Push("/x/n" + std::to_string(i) + ".vq3");
        EXPECT_EQ(prefs->m_filing->m_recentFiles.size(), c.expected);
        PREFS_CleanUp();
    }
    Files("", "");
    PREFS_Init();
    // A count above 20 is refused here, whereas 50 from the file is brought down to 20.
    EXPECT_EQ(prefs->m_filing->FileListSetUserMax(21), 0);
    EXPECT_EQ(prefs->m_filing->FileListSetUserMax(2), 1);
    Push("/d/a.vq3");
    Push("/d/b.vq3");
    Push("/d/c.vq3");
    EXPECT_EQ(prefs->m_filing->m_recentFiles, (std::vector<std::string>{"/d/c.vq3", "/d/b.vq3"}));
}

} // namespace
