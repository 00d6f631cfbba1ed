/*
 * Tests URI and thumbnail naming, setting and choosing icons, and opening a private folder, all by
 * direct calls without starting the helper. The fixture points the folders of TV_Folders into a
 * scratch tree and gives the drawing a fixed size and time, so the thumbnail keys can be compared
 * with constants. Which icon was chosen is told by comparing whole files byte for byte.
 */
#include "foundation/basics/privatefolder.h"
#include "foundation/basics/testing/scratchdir.h"
#include "iconhelper/desktop.h"
#include "iconhelper/images.h"
#include "iconhelper/trelvane.h"
#include "picture_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace tvtest;

namespace {

// Gives 0 when the file cannot be examined, which matches none of the expected modes; the mask
// drops the file type bits.
mode_t ModeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        folders.temp = scratch.File("run/quillmark/");
        folders.cacheHome = scratch.File("cache/");
        folders.dataHome = scratch.File("data/");
        folders.genericIcon = scratch.File("generic.png");
        target = scratch.File("my drawings/plate.vq3");
        std::filesystem::create_directories(scratch.File("my drawings"));
        // Seven bytes, which is where the expected "7" of Thumb::Size comes from.
        WriteBytes(target, "drawing");
        SetTime(target, 1700000000);
        TV_Picture generic;
        // The generic icon is 16 by 16 and so cannot be mistaken for a thumbnail, whose longer
        // side is 128 or 256.
        ASSERT_TRUE(generic.Decode(TwoColourBMP(16, 16)));
        std::string png;
        ASSERT_TRUE(generic.EncodePNG({}, &png));
        WriteBytes(folders.genericIcon, png);
    }
    // Sets the time in whole seconds, the unit in which Thumb::MTime is written and compared.
    static void SetTime(const std::string& path, time_t when) {
        const struct utimbuf times { when, when };
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }
    std::string Large() const { return TV_ThumbnailPath(folders, target, "large"); }
    std::string Normal() const { return TV_ThumbnailPath(folders, target, "normal"); }

    ScratchDir scratch{"trelvane_thumbs_"};
    TV_Folders folders;
    std::string target;
};

} // namespace

// The hash is taken over the encoded URI and not over the path, so any change in the escaping
// would give a drawing another thumbnail name. Slashes stay as they are, a space becomes %20, a
// percent sign %25, and a two-byte UTF-8 letter two escapes.
TEST(IconNames, UrisArePercentEncodedAndNamedByTheirMD5) {
    const struct {
        const char* path;
        const char* uri;
        const char* md5;
    } cases[] = {
        {"/home/ann/plate.vq3", "file:///home/ann/plate.vq3", "e1b25ace17654504aaf130880be5ac5d"},
        {"/home/ann/my drawings/plan one.vq3", "file:///home/ann/my%20drawings/plan%20one.vq3",
         "9b78ccef437c49526976c5b173d12d4b"},
        {"/tmp/Zeichnung \xC3\xA4.vq3", "file:///tmp/Zeichnung%20%C3%A4.vq3",
         "0f0f3e09ce38b1a996520c8950164fdd"},
        {"/tmp/100%#x.vq3", "file:///tmp/100%25%23x.vq3", "3d5b0437194a67e84dd2959ca2b77ee9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TV_FileUri(c.path), c.uri);
        EXPECT_EQ(TV_PathOfUri(c.uri), c.path);
        EXPECT_EQ(TV_ThumbnailName(c.uri), std::string(c.md5) + ".png");
    }
    // Without a leading slash there is no file URI, and the empty result makes callers such as
    // TV_SetIcon give up.
    EXPECT_EQ(TV_FileUri("relative/plate.vq3"), "");
    EXPECT_EQ(TV_FileUri(""), "");
    EXPECT_EQ(TV_PathOfUri("http://example.org/a"), "");
}

TEST_F(Thumbnails, SetIconWritesBothSizesWithTheirKeys) {
    // 300 by 150 is scaled to 256 by 128, and that again to 128 by 64.
    ASSERT_TRUE(TV_SetIcon(folders, target, TwoColourBMP(300, 150)));
    const struct {
        std::string path;
        int width, height;
    } sizes[] = {{Normal(), 128, 64}, {Large(), 256, 128}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(ModeOf(s.path), mode_t(0600));
        TV_Picture thumb;
        ASSERT_TRUE(thumb.Decode(FileBytes(s.path)));
        EXPECT_EQ(thumb.Width(), s.width);
        EXPECT_EQ(thumb.Height(), s.height);
        EXPECT_EQ(thumb.TextKey("Thumb::URI"), TV_FileUri(target));
        EXPECT_EQ(thumb.TextKey("Thumb::MTime"), "1700000000");
        EXPECT_EQ(thumb.TextKey("Thumb::Size"), "7");
        EXPECT_EQ(thumb.TextKey("Software"), "Quillmark");
        // Thumbnail readers look for plain text chunks.
        EXPECT_NE(
            FileBytes(s.path).find("tEXtThumb::URI" + std::string(1, '\0') + TV_FileUri(target)),
            std::string::npos);
        // Look samples one pixel in from the left and right edges, far from the seam in the
        // middle, so scaling leaves these colours pure.
        const Seen seen = Look(s.path);
        EXPECT_EQ(seen.left, 0xFF0000u);
        EXPECT_EQ(seen.right, 0x0000FFu);
    }
    for (const char* folder : {"thumbnails/", "thumbnails/normal/", "thumbnails/large/"})
        EXPECT_EQ(ModeOf(folders.cacheHome + folder), mode_t(0700)) << folder;
    // Nothing but the two thumbnails is left in the cache.
    long files = 0;
    // Counts regular files at any depth, so a temporary file left behind by a write would raise
    // the total above 2.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.cacheHome))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2);

    // A picture that is no image, or a target that is missing, writes nothing.
    std::filesystem::remove_all(folders.cacheHome);
    // Target and picture are both checked before the first folder is made, so the removed cache
    // folder must not come back.
    EXPECT_FALSE(TV_SetIcon(folders, target, "BM not a picture"));
    EXPECT_FALSE(TV_SetIcon(folders, scratch.File("absent.vq3"), TwoColourBMP(8, 8)));
    EXPECT_FALSE(std::filesystem::exists(folders.cacheHome));
}

TEST_F(Thumbnails, GetIconTakesOnlyThumbnailsOfTheFileAsItIsNow) {
    TV_Picture generic;
    ASSERT_TRUE(generic.Decode(FileBytes(folders.genericIcon)));
    ASSERT_TRUE(TV_SetIcon(folders, target, TwoColourBMP(64, 64)));
    // Kept to restore the files before each case and to tell by content which of the two was
    // returned.
    const std::string large = FileBytes(Large());
    const std::string normal = FileBytes(Normal());
    ASSERT_FALSE(large.empty());

    struct Case {
        const char* what;
        std::function<void()> change;
        std::string expected;
    };
    const Case cases[] = {
        {"the large thumbnail first", [] {}, large},
        {"the normal one when the large is missing", [&] { std::filesystem::remove(Large()); },
         normal},
        {"a stale large one is passed over",
         [&] {
             TV_Picture stale;
             std::string png;
             // Decodes the saved bytes and encodes them again with the right URI but an older
             // time, so the time alone rules the thumbnail out.
             ASSERT_TRUE(stale.Decode(large));
             ASSERT_TRUE(stale.EncodePNG(
                 {{"Thumb::URI", TV_FileUri(target)}, {"Thumb::MTime", "1600000000"}}, &png));
             WriteBytes(Large(), png);
         },
         normal},
        {"one of another file is passed over",
         [&] {
             TV_Picture other;
             std::string png;
             // The counterpart of the stale case: the time is right and only the URI differs.
             ASSERT_TRUE(other.Decode(large));
             ASSERT_TRUE(other.EncodePNG(
                 {{"Thumb::URI", "file:///other.vq3"}, {"Thumb::MTime", "1700000000"}}, &png));
             WriteBytes(Large(), png);
         },
         normal},
        {"a damaged one is passed over", [&] { WriteBytes(Large(), large.substr(0, 40)); }, normal},
        {"the drawing changed since: the generic icon", [&] { SetTime(target, 1700000500); },
         FileBytes(folders.genericIcon)},
        {"a missing target: the generic icon", [&] { std::filesystem::remove(target); },
         FileBytes(folders.genericIcon)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is put back first, because the cases delete or alter the target and the
        // thumbnails. The time is set after the write, since writing moves it to the present.
        WriteBytes(target, "drawing");
        SetTime(target, 1700000000);
        WriteBytes(Large(), large);
        WriteBytes(Normal(), normal);
        c.change();
        EXPECT_EQ(TV_IconFor(folders, target), c.expected);
    }
    // With the target and the generic icon both missing, nothing is left to fall back on and the
    // result is empty.
    folders.genericIcon = scratch.File("no such icon.png");
    EXPECT_EQ(TV_IconFor(folders, scratch.File("absent.vq3")), "");
}

TEST(PrivateFolder, OnlyAPrivateFolderOfTheUserIsOpened) {
    ScratchDir scratch("trelvane_private_");
    const std::string own = scratch.File("own/");
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    const std::string open = scratch.File("open/");
    // chmod follows because mkdir's mode is cut by the umask, while the case needs exactly 0755.
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    // Points at the acceptable folder, so being a link is the one reason for refusal.
    ASSERT_EQ(symlink(own.c_str(), scratch.File("link").c_str()), 0);
    WriteBytes(scratch.File("file"), "x");
    const struct {
        std::string folder;
        bool opens;
        const char* reasonPart;
    } cases[] = {
        {own, true, ""},
        {open, false, "open to other users"},
        {scratch.File("link/"), false, "symbolic link"},
        {scratch.File("file/"), false, "not a folder"},
        {scratch.File("missing/"), false, "No such file"},
        {"relative/", false, "absolute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // No expected reason is part of "unset", so a refusal that leaves the text untouched fails
        // below. For the folder that opens, the empty reasonPart is always found and the text is
        // not checked.
        std::string reason = "unset";
        const int fd = FILE_OpenPrivateFolder(c.folder, &reason);
        EXPECT_EQ(fd >= 0, c.opens);
        // The descriptor belongs to the caller once the folder has been opened.
        if (fd >= 0) close(fd);
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    }
    // Opening never repairs or creates.
    EXPECT_EQ(ModeOf(open), mode_t(0755));
    EXPECT_FALSE(std::filesystem::exists(scratch.File("missing")));
}
