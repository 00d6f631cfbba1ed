/*
 * Runs the file and folder helpers against real files in gtest's temporary directory and compares
 * their return codes, output arguments and the resulting disk state. The FilesTest fixture gives a
 * test its own folder, whose path ends in a slash so that relative names can be appended directly,
 * and its small helpers write, read and inspect files without going through the functions under
 * test. Folder locations are turned into numbers and back into paths, so those checks build on
 * each other within one test. Return conventions differ between the helpers: some give 1 for
 * success, others 0 or an error code. Process-wide or outside state, such as the umask, is put
 * back by the test that changed it.
 */
#include "foundation/system/sys_memory.h"
#include "platform/system/sys_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(SysFiles, FileExists) {
    const std::string base = ::testing::TempDir() + "sysfiles_" + std::to_string(getpid());
    // The same base serves twice: with ".txt" as a file, and bare as the folder made further down.
    const std::string file = base + ".txt";
    { std::ofstream(file) << "x"; }
    // Neither answer is -1, so finding 0 afterwards proves that the call wrote the flag.
    short readOnly = -1;
    EXPECT_EQ(SYS_FileExists(file.c_str(), &readOnly), 1);
    EXPECT_EQ(readOnly, 0);
    // Mode 0400 lacks the owner's write bit. The flag is expected to be 1 for root too, unlike the
    // SYS_IsReadOnly checks further down, which root skips.
    chmod(file.c_str(), 0400);
    EXPECT_EQ(SYS_FileExists(file.c_str(), &readOnly), 1);
    EXPECT_EQ(readOnly, 1);
    EXPECT_EQ(SYS_FileExists(file.c_str(), nullptr), 1);
    std::remove(file.c_str());

    // A folder counts as existing just as a file does, with or without the closing slash.
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    EXPECT_EQ(SYS_FileExists(base.c_str(), nullptr), 1);
    EXPECT_EQ(SYS_FileExists((base + "/").c_str(), nullptr), 1);
    rmdir(base.c_str());

    // The file was removed above. A path that isn't found must leave the output argument alone, so
    // the -1 has to survive.
    readOnly = -1;
    EXPECT_EQ(SYS_FileExists(file.c_str(), &readOnly), 0);
    EXPECT_EQ(readOnly, -1);
    EXPECT_EQ(SYS_FileExists(nullptr, nullptr), 0);
    EXPECT_EQ(SYS_FileExists("", nullptr), 0);
}

#include "foundation/base/kvolist.h"

#include <filesystem>
#include <vector>

namespace {

// A fresh folder for one test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running side by side, and tests
        // within one program, out of each other's folder.
        dir = ::testing::TempDir() + "qm_files_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // A run that ended early may have left a folder of this name, and mkdir fails on one that
        // exists.
        std::filesystem::remove_all(dir);
        // A fatal failure here keeps the test body from running without its folder.
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    }
    void TearDown() override {
        // A test may leave the folder without write permission, which would stop the deletion for
        // an ordinary user.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        // The iterator enters a folder only when it advances, after the loop body, so the
        // permissions given here are in place before its entries are read.
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_directory())
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
        // Symbolic links are deleted as links; what they point to stays.
        std::filesystem::remove_all(dir);
    }
    // Replaces an existing file. The parent folder must exist, since a failed open is not
    // reported. The stream closes on return, so the next call sees the whole text.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream out(dir + path, std::ios::binary);
        out << text;
    }
    // A file that can't be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    std::string Read(const std::string& path) {
        std::ifstream in(dir + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. A path
    // that can't be examined gives 0.
    mode_t Mode(const std::string& path) {
        struct stat info;
        return stat((dir + path).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // Reads each record as a C string from its first byte and keeps the list's order, so tests can
    // check the order as well as the names.
    std::vector<std::string> Names(kvoList& list) {
        std::vector<std::string> names;
        for (long i = 0; i < list.Qty(); ++i)
            names.push_back(static_cast<const char*>(list.Data(i)));
        return names;
    }
    // Ends in a slash; the helpers and tests rely on that when they append names.
    std::string dir;
};

} // namespace

// A closing separator is dropped before the path is split: "/a/b/c/" gives "/a/b/" and "c". A
// backslash or colon also ends a name, yet "a:b:c" has an empty leading path.
TEST(SysPaths, Helpers) {
    struct Case {
        const char* path;
        const char* without;
        const char* last;
    } cases[] = {
        {"/a/b/c/", "/a/b/", "c"},
        {"/a/b/c.txt", "/a/b/", "c.txt"},
        {"c.txt", "", "c.txt"},
        {"/a/b\\", "/a/", "b"},
        {"/", "", ""},
        {"", "", ""},
        {"a:b:c", "", "c"},
        {"/x", "/", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SYS_GetPathWithoutLastFolder(c.path), c.without) << c.path;
        EXPECT_STREQ(SYS_GetLastFolderNameFromFullPath(c.path), c.last) << c.path;
    }
    // A null path gives an empty string rather than a null pointer, so callers can use the result
    // as text.
    EXPECT_STREQ(SYS_GetPathWithoutLastFolder(nullptr), "");
    EXPECT_STREQ(SYS_GetLastFolderNameFromFullPath(nullptr), "");
}

TEST_F(FilesTest, LocationsNameFolders) {
    ASSERT_EQ(mkdir((dir + "sub").c_str(), 0700), 0);
    Write("sub/f.txt", "x");
    short v1 = 0, v2 = 0, v3 = 0;
    long f1 = 0, f2 = 0, f3 = 0;
    // Three spellings must give one location: the folder with a slash, without it, and a file
    // inside it, which stands for the folder that holds it.
    EXPECT_EQ(SYS_LocationFromFullPath((dir + "sub/").c_str(), &v1, &f1), 1);
    EXPECT_EQ(SYS_LocationFromFullPath((dir + "sub").c_str(), &v2, &f2), 1);
    EXPECT_EQ(SYS_LocationFromFullPath((dir + "sub/f.txt").c_str(), &v3, &f3), 1);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(f1, f3);
    EXPECT_EQ(v1, v3);
    EXPECT_LT(v1, 0);
    EXPECT_GT(f1, 0);
    EXPECT_EQ(SYS_LocationFromFullPath((dir + "sub/new.txt").c_str(), &v3, &f3), 1); // not yet made
    // No path gives 0, while a missing folder gives a negative value, so success has to be tested
    // as 1 and not as non-zero.
    EXPECT_EQ(SYS_LocationFromFullPath("", &v3, &f3), 0);
    EXPECT_EQ(SYS_LocationFromFullPath(nullptr, &v3, &f3), 0);
    EXPECT_LT(SYS_LocationFromFullPath((dir + "none/f.txt").c_str(), &v3, &f3), 0);
    EXPECT_LT(SYS_LocationFromFullPath((dir + "none/").c_str(), &v3, &f3), 0);

    char out[PATH_MAX];
    SYS_BuildPath(v1, f1, out, sizeof out);
    // The rebuilt path has its links resolved. The temporary directory may itself be reached
    // through a link, so comparing with dir directly could fail.
    std::string canonical = std::filesystem::canonical(dir + "sub").string() + "/";
    EXPECT_STREQ(out, canonical.c_str());
    // Four bytes are just enough for "abc" and its terminator, so a partial write would show.
    char small[4] = "abc";
    SYS_BuildPath(v1, f1, small, sizeof small); // does not fit: unchanged
    EXPECT_STREQ(small, "abc");
    // With a folder number that isn't known the buffer stays as it was, so it still holds the path
    // from the first call.
    SYS_BuildPath(v1, 999999, out, sizeof out);
    EXPECT_STREQ(out, canonical.c_str());

    // Longer than 255 bytes is fine.
    std::string deep = dir;
    // Six names of 60 characters plus a slash add 366 bytes, which passes 255 whatever the length
    // of dir, while each single name stays within the usual limit for one.
    for (int i = 0; i < 6; ++i) {
        deep += std::string(60, char('a' + i)) + "/";
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    short v = 0;
    long f = 0;
    ASSERT_EQ(SYS_LocationFromFullPath(deep.c_str(), &v, &f), 1);
    SYS_BuildPath(v, f, out, sizeof out);
    EXPECT_EQ(std::string(out), std::filesystem::canonical(deep).string() + "/");

    FSSpec spec;
    bool isFolder = false;
    EXPECT_EQ(FSPathMakeFSSpec((dir + "sub/f.txt").c_str(), &spec, &isFolder), 0);
    EXPECT_STREQ(spec.name, "f.txt");
    // The spec carries the same folder number as SYS_LocationFromFullPath gave, so the two can be
    // mixed.
    EXPECT_EQ(spec.folder, f1);
    EXPECT_FALSE(isFolder);
    EXPECT_EQ(FSPathMakeFSSpec((dir + "sub").c_str(), &spec, &isFolder), 0);
    EXPECT_TRUE(isFolder);
    // Here a missing file and a missing folder have separate codes; SYS_MakeFileFSRef below
    // answers kFileNotFound for both.
    EXPECT_EQ(FSPathMakeFSSpec((dir + "sub/g").c_str(), &spec, &isFolder), kFileNotFound);
    EXPECT_EQ(FSPathMakeFSSpec((dir + "no/g").c_str(), &spec, &isFolder), kFolderNotFound);
    EXPECT_EQ(FSPathMakeFSSpec("x", nullptr, nullptr), kParamError);
    FSRef ref;
    EXPECT_EQ(MacFILE_GetParentRefFromName((dir + "sub/f.txt").c_str(), &ref), 0);
    EXPECT_EQ(ref.folder, f1);
    EXPECT_EQ(MacFILE_GetParentRefFromName("", &ref), kParamError);
    EXPECT_EQ(SYS_MakeFileFSRef((dir + "sub/f.txt").c_str(), &ref), 0);
    EXPECT_STREQ(ref.name, "f.txt");
    EXPECT_EQ(SYS_MakeFileFSRef((dir + "sub/none").c_str(), &ref), kFileNotFound);
    EXPECT_EQ(SYS_MakeFileFSRef((dir + "no/none").c_str(), &ref), kFileNotFound);
    EXPECT_EQ(SYS_MakeFileFSRef(nullptr, &ref), kParamError);
}

TEST_F(FilesTest, CopyReplacesAndKeepsTheModeUnderTheUmask) {
    // A large body catches a copy that stops after its first block.
    Write("src.txt", std::string(200000, 'q'));
    // chmod ignores the umask, so the source really has 0666; the mode given at creation would
    // have been reduced.
    chmod((dir + "src.txt").c_str(), 0666);
    Write("dst.txt", "old");
    // The umask belongs to the whole process. The checks up to its restoration are non-fatal, so a
    // failure can't skip that step.
    const mode_t old = umask(022);
    EXPECT_TRUE(SYS_FileCopy(dir + "src.txt", dir + "dst.txt", false));
    EXPECT_EQ(Read("dst.txt"), std::string(200000, 'q'));
    // The source's 0666 without the umask's 022 is 0644, also though dst.txt existed before.
    EXPECT_EQ(Mode("dst.txt"), 0644u); // never world-writable under this umask

    chmod((dir + "src.txt").c_str(), 0444);
    EXPECT_TRUE(SYS_FileCopy(dir + "src.txt", dir + "ro.txt", false));
    EXPECT_EQ(Mode("ro.txt"), 0444u);
    // The last argument asks for a writable copy: 0444 with the owner's write bit 0200 added is
    // 0644.
    EXPECT_TRUE(SYS_FileCopy(dir + "src.txt", dir + "rw.txt", true));
    EXPECT_EQ(Mode("rw.txt"), 0644u);
    umask(old);

    // A failed copy leaves the destination as it was and nothing beside it.
    EXPECT_FALSE(SYS_FileCopy(dir + "missing.txt", dir + "dst.txt", false));
    EXPECT_EQ(Read("dst.txt").size(), 200000u);
    EXPECT_FALSE(SYS_FileCopy(dir + "src.txt", dir + "nofolder/x.txt", false));
    EXPECT_FALSE(SYS_FileCopy(dir + "src.txt", "", false));
    // A folder as the source is refused and must not leave a "folder-copy" behind.
    EXPECT_FALSE(SYS_FileCopy(dir, dir + "folder-copy", false));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    // The four are src.txt, dst.txt, ro.txt and rw.txt; a leftover partial file would raise the
    // count.
    EXPECT_EQ(entries, 4);
}

TEST_F(FilesTest, PermissionsAndReadOnlyTests) {
    Write("f.txt", "x");
    EXPECT_EQ(SYS_FileSetReadOnly((dir + "f.txt").c_str(), 1), 1);
    // Both settings give a fixed owner-only mode, 0400 or 0600, so group and other permissions
    // don't come back when the flag is cleared.
    EXPECT_EQ(Mode("f.txt"), 0400u);
    short ro = 0;
    SYS_FileExists((dir + "f.txt").c_str(), &ro);
    EXPECT_EQ(ro, 1);
    const bool root = geteuid() == 0; // access checks do not stop root
    if (!root) {
        EXPECT_EQ(SYS_IsReadOnly(dir, "f.txt"), 1);
    }
    EXPECT_EQ(SYS_FileSetReadOnly((dir + "f.txt").c_str(), 0), 1);
    EXPECT_EQ(Mode("f.txt"), 0600u);
    EXPECT_EQ(SYS_IsReadOnly(dir, "f.txt"), 0);
    EXPECT_EQ(SYS_FileSetReadOnly((dir + "none").c_str(), 0), 0);
    // A missing file answers 1, so this result alone doesn't prove that the file exists.
    EXPECT_EQ(SYS_IsReadOnly(dir, "none"), 1);

    // The test renames nothing: the file is untouched, also in a folder that cannot be written.
    chmod(dir.c_str(), 0500);
    // The file's own mode is 0600 by now, so only the folder's missing write permission can make
    // the answer 1.
    if (!root) {
        EXPECT_EQ(SYS_IsReadOnly(dir, "f.txt"), 1);
    }
    chmod(dir.c_str(), 0700);
    EXPECT_EQ(Read("f.txt"), "x");

    EXPECT_EQ(SYS_FolderExists(dir.c_str()), 1);
    // A plain file's path also answers 1, but a path that goes through a file, as in "f.txt/x",
    // answers 0.
    EXPECT_EQ(SYS_FolderExists((dir + "f.txt").c_str()), 1);
    EXPECT_EQ(SYS_FolderExists((dir + "none/").c_str()), 0);
    EXPECT_EQ(SYS_FolderExists((dir + "f.txt/x").c_str()), 0);
    EXPECT_EQ(SYS_FolderExists(""), 0);
}

TEST_F(FilesTest, CreateRenameRemove) {
    EXPECT_EQ(SYS_CreateFolder((dir + "new").c_str(), 0), 1);
    EXPECT_EQ(SYS_FolderExists((dir + "new/").c_str()), 1);
    Write("new/keep.txt", "k");
    EXPECT_EQ(SYS_CreateFolder((dir + "new/").c_str(), 0), 1); // exists: untouched
    EXPECT_EQ(Read("new/keep.txt"), "k");
    EXPECT_EQ(SYS_CreateFolder((dir + "new").c_str(), 1), 0); // force: must be new
    EXPECT_EQ(SYS_CreateFolder((dir + "a/b").c_str(), 0), 0); // no parent
    // The failed call must not have made the missing parent on its way.
    EXPECT_EQ(SYS_FolderExists((dir + "a").c_str()), 0);
    EXPECT_EQ(SYS_CreateFolder("", 0), 0);
    EXPECT_EQ(SYS_CreateFolder(nullptr, 1), 0);

    Write("one.txt", "1");
    Write("two.txt", "2");
    EXPECT_EQ(SYS_FileRename((dir + "one.txt").c_str(), (dir + "two.txt").c_str()), 0);
    EXPECT_EQ(Read("two.txt"), "2"); // an existing file is not replaced
    // Succeeds only if the refused rename above left one.txt in place; it also shows that a rename
    // can move a file between folders.
    EXPECT_EQ(SYS_FileRename((dir + "one.txt").c_str(), (dir + "new/one.txt").c_str()), 1);
    EXPECT_EQ(Read("new/one.txt"), "1");
    EXPECT_EQ(SYS_FileRename((dir + "gone.txt").c_str(), (dir + "x.txt").c_str()), 0);
    EXPECT_EQ(SYS_FileRename("", (dir + "x.txt").c_str()), 0);

    // Success is 0 here, the reverse of SYS_CreateFolder. Both files in the folder have to go
    // before the second attempt.
    EXPECT_EQ(SYS_RemoveDirectory(dir + "new"), 1); // not empty
    std::filesystem::remove(dir + "new/keep.txt");
    std::filesystem::remove(dir + "new/one.txt");
    EXPECT_EQ(SYS_RemoveDirectory(dir + "new"), 0);
    EXPECT_EQ(SYS_FolderExists((dir + "new").c_str()), 0);
}

TEST_F(FilesTest, ListingsByPattern) {
    Write("a.txt", "");
    Write("README", "");
    ASSERT_EQ(mkdir((dir + "Sub.folder").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "s").c_str(), 0700), 0);
    Write("s/t.vq3", "");
    Write("s/u.txt", "");
    Write("Part.VQ3", "");
    Write("x.vq2", "");
    const std::string longName = std::string(100, 'n') + ".vq3"; // beyond the old 63
    Write(longName, "");

    kvoList all(256, 10);
    // Only names with a dot are expected, folders included: Sub.folder is listed, README and s are
    // not.
    EXPECT_EQ(SYS_FileBuildList(dir.c_str(), "", all, false), 1);
    std::vector<std::string> names = Names(all);
    // The order of these entries isn't fixed, so they are sorted by bytes, which puts capitals
    // before small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Part.VQ3", "Sub.folder", "a.txt", longName, "x.vq2"}));

    kvoList vq3(256, 10);
    // The recursive search ignores the case of the extension, enters s although its name has no
    // dot, and returns paths relative to the starting folder.
    EXPECT_EQ(SYS_FileBuildList(dir.c_str(), "*.vq3", vq3, true), 1);
    names = Names(vq3);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "s/t.vq3"); // the sub-folders' entries first
    // The first entry stays in place because its position was just checked; only the rest has no
    // fixed order.
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names[1], "Part.VQ3");
    EXPECT_EQ(names[2], longName);

    kvoList none(256, 10);
    EXPECT_EQ(SYS_FileBuildList(dir.c_str(), "*.dwg", none, false), 0);
    EXPECT_EQ(none.Qty(), 0);
    EXPECT_EQ(SYS_FileBuildList((dir + "missing/").c_str(), "", none, false), 0);

    // A record too small for a name leaves the name out.
    kvoList tiny(8, 10);
    // "x.vq2" needs six bytes with its terminator, which fit a record of 8 but not the 4 used
    // next. The pattern works without a star as well.
    EXPECT_EQ(SYS_FileBuildList(dir.c_str(), ".vq2", tiny, false), 1);
    EXPECT_EQ(Names(tiny), std::vector<std::string>{"x.vq2"});
    kvoList tooSmall(4, 10);
    // The result is 1 although the list stays empty: it tells that a name matched, not that one
    // was stored.
    EXPECT_EQ(SYS_FileBuildList(dir.c_str(), ".vq2", tooSmall, false), 1);
    EXPECT_EQ(tooSmall.Qty(), 0);

    ASSERT_EQ(mkdir((dir + "Airfoil").c_str(), 0700), 0);
    Write("Airfoil/naca.afl", "");
    Write("Airfoil/naca.txt", "");
    kvoList foils(256, 10);
    // A folder of this name lists its .afl files alone; naca.txt is left out though it has a dot.
    EXPECT_EQ(SYS_FileBuildList((dir + "Airfoil").c_str(), "", foils, false), 1);
    EXPECT_EQ(Names(foils), std::vector<std::string>{"naca.afl"});

    kvoList folders(256, 10);
    // The result is 0 even with three folders found, so the list has to be looked at. It comes
    // sorted by bytes, and names without a dot are included.
    EXPECT_EQ(SYS_DirectoryBuildList(dir.c_str(), folders), 0);
    EXPECT_EQ(Names(folders), (std::vector<std::string>{"Airfoil", "Sub.folder", "s"}));
}

// A link to a folder is listed as a folder (a library kept elsewhere), unless it leads back up
// the path; a link to a file, or one that leads nowhere, is no folder.
TEST_F(FilesTest, FolderLinksAreListedUnlessTheyLeadBackUp) {
    // A sibling of the test's folder, so links to it don't lead back up the path. The fixture
    // knows nothing of it, hence the removal here and at the end.
    const std::string outside = dir.substr(0, dir.size() - 1) + "_outside/";
    std::filesystem::remove_all(outside);
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "lib").c_str(), 0700), 0);
    Write("plain.txt", "");
    struct Case {
        const char* link;
        std::string target;
    } const cases[] = {
        {"Library", outside},
        {"lib/Elsewhere", outside},
        {"up", ".."},
        {"self", "."},
        {"lib/back", ".."},
        {"lib/top", dir},
        {"file", dir + "plain.txt"},
        {"nowhere", dir + "gone"},
    };
    // A relative target is resolved from the link's own folder: "lib/back" points to dir, and
    // "self" to the folder that holds it.
    for (Case const& c : cases)
        ASSERT_EQ(symlink(c.target.c_str(), (dir + c.link).c_str()), 0) << c.link;
    kvoList top(256, 10);
    SYS_DirectoryBuildList(dir.c_str(), top);
    EXPECT_EQ(Names(top), (std::vector<std::string>{"Library", "lib"}));
    kvoList inLib(256, 10);
    SYS_DirectoryBuildList((dir + "lib").c_str(), inLib);
    EXPECT_EQ(Names(inLib), std::vector<std::string>{"Elsewhere"});
    // Through the link the path goes on: what leads up it is left out there too.
    kvoList through(256, 10);
    // The linked folder is still empty here; part.vq3 is written afterwards.
    SYS_DirectoryBuildList((dir + "Library/").c_str(), through);
    EXPECT_TRUE(Names(through).empty());
    // The recursive listing reaches the linked library's files and ends.
    std::ofstream(outside + "part.vq3") << "";
    kvoList files(256, 10);
    // Two links lead to the same folder, so its file is expected under both paths. The call
    // returning at all shows that the looping links are not followed forever.
    EXPECT_EQ(SYS_FileBuildList(dir.c_str(), ".vq3", files, true), 1);
    const std::vector<std::string> found = Names(files);
    EXPECT_NE(std::find(found.begin(), found.end(), "Library/part.vq3"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "lib/Elsewhere/part.vq3"), found.end());
    std::filesystem::remove_all(outside);
}

TEST(SysFolders, SpecialFoldersEndWithASlash) {
    for (const std::string& folder :
         {SYS_GetTempDirectory(), SYS_GetUserHiddenDirectory(), SYS_GetAllUsersHiddenDirectory(),
          SYS_GetCurrentUserDirectory(), SYS_GetAllUsersDirectory()}) {
        // Must be fatal, because back() on an empty string is undefined.
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '/') << folder;
        // Equal positions mean that the word occurs once or not at all; the temporary directory is
        // checked for having it below.
        EXPECT_EQ(folder.find("quillmark"), folder.rfind("quillmark")) << folder;
    }
    EXPECT_EQ(SYS_FolderExists(SYS_GetCurrentUserDirectory().c_str()), 1);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string user = SYS_GetCurrentUserDirectory();
    // Only an absolute XDG_DATA_HOME counts; otherwise the folder is looked for under
    // ".local/share".
    if (xdg && *xdg == '/')
        EXPECT_EQ(user, std::string(xdg) + (std::string(xdg).back() == '/' ? "" : "/"));
    else
        EXPECT_NE(user.find("/.local/share/"), std::string::npos) << user;
    EXPECT_EQ(SYS_GetNetworkDirectory(), "");
    EXPECT_NE(SYS_GetTempDirectory().find("quillmark"), std::string::npos);

    char buffer[8];
    EXPECT_EQ(SYS_QueryInstallFolder(buffer, sizeof buffer), buffer);
    // A path too long for the buffer is cut to seven characters and a terminator. A null buffer
    // instead returns the whole path, whose start must agree.
    EXPECT_EQ(std::strlen(buffer), 7u);
    const char* install = SYS_QueryInstallFolder(nullptr, 0);
    EXPECT_EQ(std::string(install).back(), '/');
    EXPECT_EQ(std::strncmp(buffer, install, 7), 0);
    char marker[512];
    EXPECT_STREQ(SYS_QueryMarkerFolder(marker, sizeof marker), marker);
    EXPECT_EQ(SYS_SetVolToApp(), 1);
}

TEST(SysFileStreams, BlocksAreWrittenAndReadWhole) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Streams are passed as a long holding the FILE pointer, which needs a long as wide as a
    // pointer.
    const long stream = reinterpret_cast<long>(f);
    const char data[] = "0123456789";
    EXPECT_EQ(SYS_WriteHandle(stream, data, 10), 10);
    EXPECT_EQ(SYS_WriteHandle(0, data, 10), 0);
    EXPECT_EQ(SYS_WriteHandle(stream, nullptr, 10), 0);
    // C requires repositioning between writing and reading one stream; it also brings the read
    // back to the first byte.
    std::rewind(f);
    // A non-null junk value, so the call has to replace it with a block of its own.
    char* block = reinterpret_cast<char*>(1);
    ASSERT_EQ(SYS_ReadHandle(stream, &block, 4), 1);
    EXPECT_EQ(std::memcmp(block, "0123", 4), 0);
    // The block from a successful read belongs to the caller. The read below reuses the variable,
    // and must set it to null rather than leave the freed address.
    SYS_FreeLockedHandle(block);
    // Asking for more than the file holds is a failure, not a block of leftovers.
    EXPECT_EQ(SYS_ReadHandle(stream, &block, 100), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(SYS_ReadHandle(stream, &block, -1), 0);
    EXPECT_EQ(SYS_ReadHandle(0, &block, 1), 0);
    EXPECT_EQ(SYS_GetPICTFile(nullptr), 0);
    std::fclose(f);
}
