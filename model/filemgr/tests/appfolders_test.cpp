/*
 * Checks where the program's folders lie and how its private temporary folder is made or refused.
 * The path rules are tested first as functions of plain strings, then through the queries that
 * look at the environment and at the running executable. Scratch gives a test a folder of its own
 * to build links, files and wrong modes in, and the tests on AppFolderFiles use the folders of the
 * shared fixture instead.
 */
#include "model/filemgr/appfolders.h"

#include "scratchfolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder of this test program, removed with its contents at the end.
class Scratch {
public:
    Scratch() {
        // mkdtemp writes the chosen name over the six X's, so it needs this writable copy. If it
        // fails, path_ stays empty, which the tests assert against before they use it.
        std::string pattern = ::testing::TempDir() + "appfolders_XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~Scratch() {
        // An empty path means no folder was made, so there is nothing to remove. The quotes keep a
        // path with spaces together as one argument.
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// lstat reports on a link itself and not on its target. The mask leaves the permission, set-id and
// sticky bits, so the mode_t(-1) returned on failure cannot equal a real result.
mode_t ModeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

} // namespace

TEST(AppFolders, RulesFromTheEnvironment) {
    EXPECT_EQ(FILE_UserFolderFrom("/x/data", "/home/u"), "/x/data/quillmark/");
    // A final "/" in the variable is not doubled, and the home folder is not needed when the
    // variable is usable.
    EXPECT_EQ(FILE_UserFolderFrom("/x/data/", nullptr), "/x/data/quillmark/");
    // A relative value counts as if the variable were not set, so the home folder decides.
    EXPECT_EQ(FILE_UserFolderFrom("relative", "/home/u"), "/home/u/.local/share/quillmark/");
    EXPECT_EQ(FILE_UserFolderFrom(nullptr, "/home/u/"), "/home/u/.local/share/quillmark/");
    EXPECT_EQ(FILE_MarkerFolderFrom("/cfg", "/home/u"), "/cfg/quillmark/");
    EXPECT_EQ(FILE_MarkerFolderFrom(nullptr, "/home/u"), "/home/u/.config/quillmark/");
    EXPECT_EQ(FILE_TempFolderFrom("/run/user/5", 5), "/run/user/5/quillmark/");
    // The user id enters the name only in the /tmp fallback, where users share the parent folder:
    // id 1000 gives "quillmark-1000".
    EXPECT_EQ(FILE_TempFolderFrom(nullptr, 1000), "/tmp/quillmark-1000/");
    EXPECT_EQ(FILE_TempFolderFrom("run/user", 7), "/tmp/quillmark-7/");
    // Without $HOME the account's home folder is used.
    const std::string fromAccount = FILE_UserFolderFrom(nullptr, nullptr);
    // The result depends on the account that runs the tests, so only its form is checked, and an
    // empty result is accepted.
    EXPECT_TRUE(fromAccount.empty() ||
                fromAccount.find("/.local/share/quillmark/") != std::string::npos);
}

TEST(AppFolders, FolderIds) {
    EXPECT_EQ(_QueryFolderSubPath(0), "Airfoil/");
    EXPECT_EQ(_QueryFolderSubPath(9), "Strings/");
    EXPECT_EQ(_QueryFolderSubPath(31), "Environ/Skins/default/");
    EXPECT_EQ(_QueryFolderSubPath(34), "Symbols/");
    // These four ids are valid but have no sub path, unlike an id out of range, which ends the
    // program.
    EXPECT_EQ(_QueryFolderSubPath(5), "");
    EXPECT_EQ(_QueryFolderSubPath(-1), "");
    EXPECT_EQ(_QueryFolderSubPath(-2), "");
    EXPECT_EQ(_QueryFolderSubPath(28), "");
    EXPECT_EQ(_QueryFolderPath(2, "/base/"), "/base/Environ/");
    // The valid range is -2 to 34 with both ends included, so each end is tested with its outer
    // neighbour.
    EXPECT_TRUE(IS_VALID_FOLDERID(-2));
    EXPECT_TRUE(IS_VALID_FOLDERID(34));
    EXPECT_FALSE(IS_VALID_FOLDERID(35));
    EXPECT_FALSE(IS_VALID_FOLDERID(-3));

    char exe[PATH_MAX + 1] = {};
    // readlink adds no terminating null. The zeroed buffer has one byte more than the length
    // passed, so the text is terminated at any length.
    ASSERT_GT(readlink("/proc/self/exe", exe, PATH_MAX), 0);
    std::string folder(exe);
    // The + 1 keeps the slash: "/t/bin/tests" becomes "/t/bin/".
    const std::string exeFolder = folder.substr(0, folder.rfind('/') + 1);
    folder = exeFolder + "data/";
    EXPECT_EQ(_GetInstallDirectory(), folder);
    EXPECT_EQ(_QueryAppFolderPath(-1), folder);
    // Id 5 is the executable's own folder, one level above the "data/" folder that the sub paths
    // are added to.
    EXPECT_EQ(_QueryAppFolderPath(5), exeFolder);
    EXPECT_EQ(_QueryAppFolderPath(9), folder + "Strings/");
    EXPECT_EQ(_QueryAppFolderPath(-2), _GetMarkerDirectory());

    const std::string allUsers = _GetAllUsersDirectory();
    // Without this guard a shorter path would make size() - 17 wrap around in the next check; the
    // suffix is 17 characters long.
    ASSERT_GE(allUsers.size(), std::string("/share/quillmark/").size());
    EXPECT_EQ(allUsers.substr(allUsers.size() - 17), "/share/quillmark/");
    EXPECT_EQ(allUsers[0], '/');
}

TEST(AppFolders, PrivateFolder) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    // Starting from a text that is not empty shows that success clears the reason.
    std::string reason = "unset";

    const std::string made = scratch.path() + "made/";
    EXPECT_EQ(FILE_MakePrivateFolder(made, &reason), 1) << reason;
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ModeOf(made), mode_t(0700));
    // A second call finds the folder already there and succeeds as well, so callers may repeat it.
    EXPECT_EQ(FILE_MakePrivateFolder(made, &reason), 1);

    const std::string open = scratch.path() + "open/";
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    // The umask can take bits away from the mode given to mkdir, so chmod sets the wide mode
    // exactly.
    chmod(open.c_str(), 0777);
    EXPECT_EQ(FILE_MakePrivateFolder(open, &reason), 1) << reason;
    // The user's own folder with too wide a mode is narrowed, not refused.
    EXPECT_EQ(ModeOf(open), mode_t(0700));

    struct Case {
        const char* name;
        std::string folder;
        std::string reasonPart;
    } refused[] = {
        {"symbolic link", scratch.path() + "link/", "symbolic link"},
        {"file in its place", scratch.path() + "file/", "not a folder"},
        {"foreign owner", scratch.path() + "foreign/", "owned by another user"},
        {"missing parent", scratch.path() + "no/such/", "No such file or directory"},
        {"relative path", "relative/folder/", "absolute"},
    };
    // The link leads to a good private folder, so being a link is the only ground for refusal. The
    // case passes "link/" with a final slash, which the system would follow to the target, so the
    // check has to look at the name without it.
    ASSERT_EQ(symlink(made.c_str(), (scratch.path() + "link").c_str()), 0);
    { std::ofstream(scratch.path() + "file") << "x"; }
    const std::string foreign = scratch.path() + "foreign";
    ASSERT_EQ(mkdir(foreign.c_str(), 0755), 0);
    // Giving a folder to another user needs privileges; without them the foreign owner case is
    // skipped.
    const bool canChown = chown(foreign.c_str(), geteuid() + 12345, getegid()) == 0;
    for (const Case& c : refused) {
        if (c.reasonPart == "owned by another user" && !canChown) continue;
        reason.clear();
        EXPECT_EQ(FILE_MakePrivateFolder(c.folder, &reason), 0) << c.name;
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.name << ": " << reason;
        // rfind with position 0 matches only at the start, so the reason must begin with the
        // folder as it was passed.
        EXPECT_EQ(reason.rfind(c.folder, 0), 0u) << c.name << ": " << reason;
    }
    if (canChown) {
        EXPECT_EQ(ModeOf(foreign), mode_t(0755)); // left alone
    }
}

TEST(AppFolders, TemporaryFilesGoToThePrivateFolder) {
    Scratch scratch;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // setenv may invalidate the pointer from getenv, so the value is copied; the pointer itself is
    // kept only to tell unset from set.
    const std::string savedValue = saved ? saved : "";

    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    EXPECT_EQ(_GetTempDirectory(), scratch.path() + "quillmark/");
    const std::string log = FILE_BuildTempFile("AppLog.log");
    EXPECT_EQ(log, scratch.path() + "quillmark/AppLog.log");
    EXPECT_EQ(ModeOf(scratch.path() + "quillmark"), mode_t(0700));
    std::string reason;
    EXPECT_EQ(FILE_CheckTempDirectory(&reason), 1) << reason;

    // A temporary folder that is a link to somewhere else is not used.
    const std::string other = scratch.path() + "other/";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((other + "elsewhere").c_str(), 0700), 0);
    // The target has mode 0700 and the right owner, so only the link can cause the refusal.
    ASSERT_EQ(symlink((other + "elsewhere").c_str(), (other + "quillmark").c_str()), 0);
    setenv("XDG_RUNTIME_DIR", other.c_str(), 1);
    // An empty name tells the caller that there is no place to write.
    EXPECT_EQ(FILE_BuildTempFile("AppLog.log"), "");
    EXPECT_EQ(FILE_CheckTempDirectory(&reason), 0);
    EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;

    if (saved) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST(AppFoldersDeathTest, InvalidFolderIdsEndTheProgram) {
    // The statement runs in a child process and its error output is matched as a regular
    // expression, hence the escaped parentheses. 35 and -3 are the first ids outside the range.
    EXPECT_DEATH(_QueryFolderSubPath(35), "IS_VALID_FOLDERID \\(FolderID\\)");
    EXPECT_DEATH(_QueryFolderSubPath(-3), "IS_VALID_FOLDERID \\(FolderID\\)");
    EXPECT_DEATH(_QueryAppFolderPath(35), "IS_VALID_FOLDERID \\(FolderID\\)");
}

TEST(AppFolders, FolderKinds) {
    const short custom[] = {1, 2, 9, 10, 11, 12, 13, 14, 15, 16, 26, 29, 30, 32};
    const short language[] = {1, 2, 4, 19, 26, 32};
    // Each id in the range is compared with both lists, so an id wrongly added to a kind fails as
    // well as a missing one. Ids 1, 2, 26 and 32 belong to both kinds.
    for (short id = -2; id <= 34; ++id) {
        EXPECT_EQ(_FILE_IsCustomFolderID(id),
                  std::find(std::begin(custom), std::end(custom), id) != std::end(custom))
            << id;
        EXPECT_EQ(_FILE_IsLanguageFolderID(id),
                  std::find(std::begin(language), std::end(language), id) != std::end(language))
            << id;
    }
}

using AppFolderFiles = testfolders::ScratchFolders;

TEST_F(AppFolderFiles, OverriddenBaseFolders) {
    EXPECT_EQ(_GetUserDirectory(), user);
    EXPECT_EQ(_GetAllUsersDirectory(), allUsers);
    EXPECT_EQ(_GetInstallDirectory(), app);
    EXPECT_EQ(_QueryAppFolderPath(-1), app);
    EXPECT_EQ(_QueryAppFolderPath(11), app + "PhotoRender/Materials/");
    EXPECT_EQ(FILE_BuildInstallAppInitFile(), allUsers + "installinit.ini");
}

TEST_F(AppFolderFiles, MissingFoldersAreMadeOutermostFirst) {
    const std::string deep = root + "a/b/c/";
    // One call takes several paths, and the empty one among them does not disturb the others.
    CheckPathsExist({deep, root + "x/", ""});
    EXPECT_TRUE(_FolderExist(deep));
    EXPECT_TRUE(_FolderExist(root + "x/"));
    CheckPathExist(root + "y"); // without the final "/"
    EXPECT_TRUE(_FolderExist(root + "y/"));

    // A file where a folder belongs stops the creation there.
    testfolders::WriteText(root + "file", "x");
    // The call reports nothing, so a caller has to ask _FolderExist whether the folder is there.
    CheckPathExist(root + "file/sub/");
    EXPECT_FALSE(_FolderExist(root + "file/sub/"));
    EXPECT_TRUE(testfolders::Exists(root + "file"));
    EXPECT_FALSE(_FolderExist(root + "none/"));
    EXPECT_TRUE(FILE_CanWriteFile(root + "anything.ini"));
}

TEST_F(AppFolderFiles, BackupFolder) {
    // Asking for a backup name also creates the "Backup/" folder, and an empty name gives the
    // folder itself.
    EXPECT_EQ(FILE_BuildBackupFile("bk0.vq3"), user + "Backup/bk0.vq3");
    EXPECT_TRUE(_FolderExist(user + "Backup/"));
    EXPECT_EQ(FILE_BuildBackupFile(""), user + "Backup/");
}
