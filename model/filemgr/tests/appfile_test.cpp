/*
 * Checks which path a settings or resource file resolves to among the user, all-users, application
 * and network folders, and when the user's folder gets a copy. The fixture's tests write files at
 * some of these levels, ask for a path, then compare path, content and existence. Steps within a
 * test build on the files and preferences left by earlier ones, so their order matters. The table
 * tests at the end need no folders, and the death tests expect ids without a file or folder to end
 * the program.
 */
#include "model/filemgr/appfile.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "model/filemgr/initable.h"
#include "model/preferences/pathesprefs.h"
#include "model/preferences/prefs.h"
#include "scratchfolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using testfolders::Exists;
using testfolders::ReadText;
using testfolders::WriteText;

namespace {

// The default "<missing>" lets a test tell an absent key from the values it wrote.
std::string IniValue(const std::string& path, const char* section, const char* key) {
    IniFile file(path, false);
    char value[256] = {};
    bool defaulted = false;
    file.GetStr(section, key, "<missing>", value, sizeof value, &defaulted);
    return value;
}

class AppFile : public testfolders::ScratchFolders {
protected:
    // The language, the path preferences and prefs are global and outlive a test, so they are
    // reset here; NetworkCopyFollowsThePreferences relies on prefs being null when it starts.
    void TearDown() override {
        _sCurLangName.clear();
        PREFS_PathesPrefs() = PathesPrefs();
        if (prefs) PREFS_CleanUp();
        ScratchFolders::TearDown();
    }
};

} // namespace

TEST_F(AppFile, CustomisableSettingsAreCopiedToTheUserThenToppedUp) {
    const std::string appCopy = app + "Environ/vq3Prefs.ini";
    WriteText(appCopy, "[General]\r\nAutoRegen=1\r\n");

    const std::string path = FILE_BuildIniFile(2, 0);
    EXPECT_EQ(path, user + "Environ/vq3Prefs.ini");
    ASSERT_TRUE(Exists(path));
    // The first call copies the file whole, byte for byte; only later calls merge.
    EXPECT_EQ(ReadText(path), ReadText(appCopy));

    // The user changes a value; a newer application adds an entry and a section.
    WriteText(path, "[General]\r\nAutoRegen=0\r\n");
    WriteText(appCopy, "[General]\r\nAutoRegen=1\r\nNudge=2\r\n\r\n[Filing]\r\nCompact=1\r\n");
    EXPECT_EQ(FILE_BuildIniFile(2, 0), path);
    // The merge adds but never overwrites: AutoRegen stays 0 although the application now says 1.
    // Nudge joins the existing General section, which gets no mark, while the new Filing section
    // is marked with the key "importded", spelled that way in the file.
    EXPECT_EQ(IniValue(path, "General", "AutoRegen"), "0");
    EXPECT_EQ(IniValue(path, "General", "Nudge"), "2");
    EXPECT_EQ(IniValue(path, "General", "importded"), "<missing>");
    EXPECT_EQ(IniValue(path, "Filing", "Compact"), "1");
    EXPECT_EQ(IniValue(path, "Filing", "importded"), "true");

    // Nothing new: the user's copy stays as it is.
    const std::string merged = ReadText(path);
    FILE_BuildIniFile(2, 0);
    EXPECT_EQ(ReadText(path), merged);
}

TEST_F(AppFile, FirstUserCopyComesFromTheHighestCopyAndIsWritable) {
    WriteText(allUsers + "Environ/RGB.txt", "shared");
    WriteText(app + "Environ/RGB.txt", "application");
    // The source is made read-only so that a copy inheriting its mode would fail the owner-write
    // check below.
    chmod((allUsers + "Environ/RGB.txt").c_str(), 0444);

    const std::string path = FILE_BuildIniFile(2, 3);
    EXPECT_EQ(path, user + "Environ/RGB.txt");
    EXPECT_EQ(ReadText(path), "shared");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}

TEST_F(AppFile, PlainFilesComeFromTheApplication) {
    WriteText(app + "Environ/vq3FactoryPrefs.ini", "[A]\r\nb=1\r\n");
    EXPECT_EQ(FILE_BuildIniFile(2, 2), app + "Environ/vq3FactoryPrefs.ini");
    EXPECT_FALSE(Exists(user + "Environ/vq3FactoryPrefs.ini"));

    // Folder -1 stands for the application folder itself, with no sub-folder.
    EXPECT_EQ(FILE_BuildIniFile(-1, 18), app + "StartUP.dat");
    EXPECT_EQ(FILE_BuildAppFile(5, "x"), _QueryAppFolderPath(5) + "x");

    // A leading "/" is dropped; the user's copy is used only when the application has none.
    WriteText(user + "Strings/a.txt", "user");
    EXPECT_EQ(FILE_BuildAppFile(9, "/a.txt"), user + "Strings/a.txt");
    WriteText(app + "Strings/a.txt", "application");
    EXPECT_EQ(FILE_BuildAppFile(9, "/a.txt"), app + "Strings/a.txt");

    // Missing everywhere: the application's path, which does not exist.
    EXPECT_EQ(FILE_BuildAppFile(9, "none.txt"), app + "Strings/none.txt");
    // File 12 is customisable but has no source at any level here: the user's path is still the
    // answer, and no empty file is made there.
    EXPECT_EQ(FILE_BuildIniFile(2, 12), user + "Environ/Shortcuts.ini");
    EXPECT_FALSE(Exists(user + "Environ/Shortcuts.ini"));
}

TEST_F(AppFile, OnlyTheUserFolderIsCreated) {
    // No level exists yet, so the lookup itself has to create the user's Environ folder, even with
    // nothing to copy into it.
    FILE_BuildIniFile(2, 1);
    EXPECT_TRUE(Exists(user + "Environ/"));
    EXPECT_FALSE(Exists(allUsers));
    EXPECT_FALSE(Exists(app));
}

TEST_F(AppFile, LanguageVariants) {
    _sCurLangName = "German";
    WriteText(app + "Dialogs/d.ini", "plain");
    // The plain file serves only until a German one exists; the same call then gives the other
    // path.
    EXPECT_EQ(FILE_BuildAppFile(19, "d.ini"), app + "Dialogs/d.ini");
    WriteText(app + "Dialogs/German/d.ini", "german");
    EXPECT_EQ(FILE_BuildAppFile(19, "d.ini"), app + "Dialogs/German/d.ini");
    // Folders without language variants ignore the language.
    WriteText(app + "Strings/German/s.ini", "german");
    // The plain path is returned even though only the German file exists.
    EXPECT_EQ(FILE_BuildAppFile(9, "s.ini"), app + "Strings/s.ini");
    // A customisable localised file goes to the user's language folder.
    WriteText(app + "Environ/German/vq3Dialogs.ini", "[A]\r\nb=1\r\n");
    EXPECT_EQ(FILE_BuildIniFile(2, 1), user + "Environ/German/vq3Dialogs.ini");
    EXPECT_TRUE(Exists(user + "Environ/German/vq3Dialogs.ini"));
}

TEST_F(AppFile, NetworkCopyFollowsThePreferences) {
    const std::string network = root + "net/";
    WriteText(network + "quillmark/PhotoRender/m.ini", "network");
    PREFS_PathesPrefs().m_custom = network;

    // No preferences yet: no network copy.
    ASSERT_EQ(prefs, nullptr);
    // A network folder needs three things: prefs exists, m_customIsChecked is not 0 and m_custom
    // is not empty. The steps below take these away one at a time.
    EXPECT_EQ(_GetNetworkDirectory(), "");
    EXPECT_EQ(FILE_BuildAppFile(10, "m.ini"), app + "PhotoRender/m.ini");

    PREFS_Init();
    EXPECT_EQ(_GetNetworkDirectory(), network + "quillmark/");
    EXPECT_EQ(FILE_BuildAppFile(10, "m.ini"), network + "quillmark/PhotoRender/m.ini");
    PREFS_PathesPrefs().m_customIsChecked = 0;
    EXPECT_EQ(_GetNetworkDirectory(), "");
    // Switched on again first, so that the empty m_custom alone accounts for the empty result.
    PREFS_PathesPrefs().m_customIsChecked = 1;
    PREFS_PathesPrefs().m_custom.clear();
    EXPECT_EQ(_GetNetworkDirectory(), "");
}

TEST(IniTable, NamesAndCustomisableFiles) {
    EXPECT_STREQ(FILE_GetIniFileName(0), "vq3Prefs.ini");
    EXPECT_STREQ(FILE_GetIniFileName(33), "TicketSupport.ini");
    for (short id : {17, 27, 34})
        EXPECT_EQ(FILE_GetIniFileName(id), nullptr) << id;
    const short custom[] = {0, 1, 3, 5, 7, 10, 12, 14, 15, 16, 19, 21, 22, 23, 25, 28, 32};
    int count = 0;
    for (short id = 0; id <= 34; ++id) {
        const bool expected =
            std::find(std::begin(custom), std::end(custom), id) != std::end(custom);
        EXPECT_EQ(_FILE_IsUserCustomIniFile(id), expected) << id;
        // Ids 17, 27 and 34 have no name, and a std::string must not be built from null.
        if (FILE_GetIniFileName(id)) {
            EXPECT_EQ(_FILE_IsUserCustomIniFile(std::string(FILE_GetIniFileName(id))), expected);
        }
        count += expected;
    }
    // The sum is taken over the expected values, so it confirms that the list above holds 17
    // distinct ids from 0 to 34.
    EXPECT_EQ(count, 17);
    EXPECT_FALSE(_FILE_IsUserCustomIniFile(std::string("vq3prefs.ini"))); // exact names only
    EXPECT_FALSE(_FILE_IsUserCustomIniFile(std::string("other.ini")));
    // An id past the table is simply not customisable here, whereas FILE_GetIniFileName ends the
    // program for the same 35.
    EXPECT_FALSE(_FILE_IsUserCustomIniFile(short(35)));
}

TEST(IniTableDeathTest, InvalidIdsEndTheProgram) {
    EXPECT_DEATH(FILE_GetIniFileName(35), "failed assertion");
    // Id 17 lies within the table but has no name: asking for its name gives null, building its
    // path is fatal. The patterns are regular expressions, hence the escaped parentheses.
    EXPECT_DEATH(FILE_BuildIniFile(2, 17), "IS_VALID_FILEID \\(FileID\\)");
    EXPECT_DEATH(FILE_BuildIniFile(2, -1), "IS_VALID_FILEID \\(FileID\\)");
    EXPECT_DEATH(FILE_BuildAppFile(35, "x"), "IS_VALID_FOLDERID \\(FolderID\\)");
    EXPECT_DEATH(_QueryAppFolderPath(-3), "IS_VALID_FOLDERID \\(FolderID\\)");
}
