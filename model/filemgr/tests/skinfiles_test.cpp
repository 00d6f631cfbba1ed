/*
 * Checks which path the skin functions return while files are created step by step in the scratch
 * application folder. The answer depends on the files present and on the global skin preferences,
 * which the fixture sets before and resets after each test. The cache test also follows folders
 * being created and removed under the temporary folder.
 */
#include "model/filemgr/skinfiles.h"

#include "model/preferences/skinprefs.h"
#include "scratchfolders.h"

#include <gtest/gtest.h>

using testfolders::Exists;
using testfolders::WriteText;

namespace {

class SkinFiles : public testfolders::ScratchFolders {
protected:
    void SetUp() override {
        ScratchFolders::SetUp();
        // app is filled in by the base class, so its SetUp has to run first.
        skins = app + "Environ/Skins/";
        PREFS_SkinPrefs().m_curSkinName = "Aqua";
    }
    void TearDown() override {
        // The preferences are global; a freshly constructed group drops the skin name, icon style
        // and press effect a test has set.
        PREFS_SkinPrefs() = kvoSkinPrefsGroup();
        ScratchFolders::TearDown();
    }
    std::string skins;
};

} // namespace

// Each file written here ranks above the one before: with nothing present the answer is
// Default/DE, then Default/Normal, then the current skin's Aqua/Normal. The order of the steps
// matters, since the skin's file would hide the others.
TEST_F(SkinFiles, PicturesFallBackToTheBaseIconFolder) {
    // Missing everywhere: the base icon folder's "DE" folder.
    EXPECT_EQ(FILE_BuildResSkinsFile("b.bmp", 1), skins + "Default/DE/b.bmp");
    WriteText(skins + "Default/Normal/b.bmp", "base");
    EXPECT_EQ(FILE_BuildResSkinsFile("b.bmp", 1), skins + "Default/Normal/b.bmp");
    WriteText(skins + "Aqua/Normal/b.bmp", "skin");
    EXPECT_EQ(FILE_BuildResSkinsFile("b.bmp", 1), skins + "Aqua/Normal/b.bmp");

    // No sub-folder for kind 0 and unknown kinds.
    WriteText(skins + "Aqua/c.bmp", "skin");
    EXPECT_EQ(FILE_BuildResSkinsFile("c.bmp", 0), skins + "Aqua/c.bmp");
    EXPECT_EQ(FILE_BuildResSkinsFile("c.bmp", 9), skins + "Aqua/c.bmp");

    // The base icon folder follows the icon style: the missing d.bmp is now answered with
    // Classic/DE instead of Default/DE.
    PREFS_SkinPrefs().m_iconStyle = "Classic";
    EXPECT_EQ(FILE_BuildResSkinsFile("d.bmp", 2), skins + "Classic/DE/d.bmp");

    // Kinds 5 and 6 lie in their own folders only.
    EXPECT_EQ(FILE_BuildResSkinsFile("e.bmp", 5), skins + "bmp/e.bmp");
    EXPECT_EQ(FILE_BuildResSkinsFile("arrow.cur", 6), skins + "cursors/arrow.cur");
}

TEST_F(SkinFiles, CacheFolders) {
    EXPECT_EQ(FILE_BuildSkinCasheFile("p.bmp", "16"), temp + "Cache/Skins/Aqua-Modern/16-b/p.bmp");
    // Asking for a cache path also creates its folder, though not the picture.
    EXPECT_TRUE(Exists(temp + "Cache/Skins/Aqua-Modern/16-b/"));
    // The press effect is part of the folder name: the ending changes from b to a, so pictures
    // made for the two settings do not mix.
    PREFS_SkinPrefs().m_pressEffect = 1;
    EXPECT_EQ(FILE_BuildSkinCasheFile(7, 32), temp + "Cache/Skins/Aqua-Modern/32-a/7");

    // A skin name is one folder level, never a way out of the cache.
    PREFS_SkinPrefs().m_curSkinName = "../../x";
    EXPECT_EQ(FILE_BuildSkinCasheFile("p.bmp", "16"), "");
    PREFS_SkinPrefs().m_curSkinName = "Aqua";
    // With its ending the size ".." becomes "..-a", an ordinary folder name, and is accepted.
    // "a/b" would add a folder level and gives an empty path.
    EXPECT_EQ(FILE_BuildSkinCasheFile("p.bmp", ".."), temp + "Cache/Skins/Aqua-Modern/..-a/p.bmp");
    EXPECT_EQ(FILE_BuildSkinCasheFile("p.bmp", "a/b"), "");

    WriteText(temp + "Cache/Skins/Aqua-Modern/16-b/p.bmp", "picture");
    FILE_RemoveSkinsCasheFiles();
    EXPECT_FALSE(Exists(temp + "Cache/Skins/"));
    EXPECT_TRUE(Exists(temp + "Cache/"));
    FILE_RemoveSkinsCasheFiles(); // nothing to remove
}
