// Trelvane run as the program runs it: a process of its own in a scratch home, handed good and
// bad parameter files. The whole scratch tree is listed before and after each run, so a run
// that writes anything it should not shows up.
#include "foundation/basics/testing/scratchdir.h"
#include "iconhelper/desktop.h"
#include "picture_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace tvtest;
namespace fs = std::filesystem;

namespace {

// Whether the run is CI's (QM_CI=1), where the package list promises every tool a test needs:
// there a missing one fails the test instead of skipping it.
bool InCI() {
    const char* v = std::getenv("QM_CI");
    return v && std::string(v) == "1";
}

// Skips the test for want of an outside tool, or fails it in CI.
#define TV_SKIP_OUTSIDE_CI(why)                                                                    \
    do {                                                                                           \
        if (InCI()) FAIL() << why;                                                                 \
        GTEST_SKIP() << why;                                                                       \
    } while (0)

// A file's kind, mode and bytes (a link's target) at one moment.
using Listing = std::map<std::string, std::string>;

// Builds a small home, cache, data, docs and runtime tree under root. root ends with a slash and
// serves as a plain prefix, so List can cut it off and key its entries by names such as
// "run/quillmark/waitFile.tmp".
class HelperRun : public ::testing::Test {
protected:
    // Called by the test framework once per test and again by the bad-input loop after it has
    // removed the tree, so it must rebuild everything, including target, which one case changes.
    void SetUp() override {
        root = scratch.Path();
        for (const char* folder : {"home", "cache", "data", "docs", "run"})
            fs::create_directories(root + folder);
        // Made with an explicit 0700 because the helper turns away a folder that is open to
        // others.
        ASSERT_EQ(mkdir(Temp().c_str(), 0700), 0);
        target = root + "docs/plate one.vq3";
        WriteBytes(target, "drawing");
    }
    // The helper is expected to come to this folder when Run sets XDG_RUNTIME_DIR to root + "run".
    std::string Temp() const { return root + "run/quillmark/"; }
    std::string Params(const std::string& picture, const std::string& wait,
                       const std::string& command) const {
        // The order is fixed by position: target, picture, wait file, command. The last line feed
        // matters, since a command without one is not taken as a line.
        return target + "\n" + picture + "\n" + wait + "\n" + command + "\n";
    }
    void WriteParams(const std::string& text) const { WriteBytes(Temp() + "fileParams.tmp", text); }

    // Two listings are compared to find what a run changed. Times are left out of the state, so a
    // file counts as changed when its mode or bytes differ.
    Listing List() const {
        Listing listing;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string path = entry.path().string().substr(root.size());
            struct stat info;
            // lstat describes a link itself, so a link whose target is missing is still listed as
            // a link.
            lstat(entry.path().c_str(), &info);
            std::string state = std::to_string(info.st_mode);
            if (S_ISREG(info.st_mode)) state += ":" + FileBytes(entry.path());
            if (S_ISLNK(info.st_mode)) state += ">" + fs::read_symlink(entry.path()).string();
            listing[path] = state;
        }
        return listing;
    }

    // Runs the helper to its end; its exit status.
    int Run() const {
        // This is the child's whole environment; nothing of the tester's own home or session is
        // passed on. The strings have to outlive the spawn because envp points into them.
        std::vector<std::string> env = {"HOME=" + root + "home", "XDG_CACHE_HOME=" + root + "cache",
                                        "XDG_DATA_HOME=" + root + "data",
                                        "XDG_RUNTIME_DIR=" + root + "run", "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        // The list of variables has to end with a null pointer.
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(QM_TRELVANE), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, QM_TRELVANE, nullptr, nullptr, argv, envp.data()) != 0) return -1;
        int status = 0;
        waitpid(child, &status, 0);
        // A crash by signal gives -1, just as a failed start does, so a test that expects 0
        // catches both.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ScratchDir scratch{"trelvane_run_"};
    std::string root;
    // Params reads this at the time of the call, so a case that wants another target assigns it
    // first.
    std::string target;
};

// prepare runs on a freshly built tree and before the first listing, so the files it lays out are
// not counted as added by the run.
struct BadInput {
    const char* what;
    std::function<void()> prepare;
    // The entries a run may add, relative to the scratch root.
    std::set<std::string> added;
};

} // namespace

// Walks through requests that the helper must refuse wholly or in part. With a usable wait name it
// still creates the wait file; without one, or with an unacceptable folder, it must leave the tree
// untouched.
TEST_F(HelperRun, BadInputWritesAtMostTheWaitFileWhereItBelongs) {
    // These paths are computed once and stay valid for all cases, because the tree is rebuilt
    // under the same root.
    const std::string picture = Temp() + "iconFile.bmp";
    const std::string wait = Temp() + "waitFile.tmp";
    const std::set<std::string> onlyWait = {"run/quillmark/waitFile.tmp"};
    const BadInput cases[] = {
        {"no parameter file", [] {}, {}},
        {"an empty parameter file", [&] { WriteParams(""); }, {}},
        {"3000 bytes in one line",
         [&] {
             // The first line feed lies past the 2048 bytes that are read, so there are no lines
             // and hence no wait file name.
             WriteParams(std::string(3000, 'x') + "\n" + picture + "\n" + wait + "\nSET_ICON\n");
         },
         {}},
        {"a NUL in line 1",
         [&] { WriteParams(std::string("/a\0b\n", 5) + picture + "\n" + wait + "\nSET_ICON\n"); },
         {}},
        {"three lines", [&] { WriteParams(target + "\n" + picture + "\n" + wait + "\n"); },
         onlyWait},
        {"a command without its line feed",
         [&] { WriteParams(target + "\n" + picture + "\n" + wait + "\nSET_ICON"); }, onlyWait},
        {"\"set_icon\"",
         [&] {
             // The picture is a good one, so the lower-case command is the only reason that no
             // icon is set.
             WriteBytes(picture, TwoColourBMP(20, 20));
             WriteParams(Params(picture, wait, "set_icon"));
         },
         onlyWait},
        {"a missing target",
         [&] {
             WriteBytes(picture, TwoColourBMP(20, 20));
             // Has to come before the call of Params, which puts target into the text; the next
             // SetUp restores it.
             target = root + "docs/absent.vq3";
             WriteParams(Params(picture, wait, "SET_ICON"));
         },
         onlyWait},
        {"a picture that is no image",
         [&] {
             // Starts with the BMP letters but does not decode, so TV_SetIcon returns before it
             // makes the thumbnail folders.
             WriteBytes(picture, "BM this is not a picture");
             WriteParams(Params(picture, wait, "SET_ICON"));
         },
         onlyWait},
        {"a picture outside the temporary folder",
         [&] {
             // The picture could be read and decoded; it is refused because its path does not lie
             // directly in the temporary folder.
             WriteBytes(root + "home/iconFile.bmp", TwoColourBMP(20, 20));
             WriteParams(Params(root + "home/iconFile.bmp", wait, "SET_ICON"));
         },
         onlyWait},
        {"a TIFF outside the temporary folder",
         [&] { WriteParams(Params(root + "home/out.tiff", wait, "GET_ICON")); }, onlyWait},
        {"the picture a link out of the folder",
         [&] {
             // No thumbnail exists in this tree, so the TIFF written over the link comes from the
             // generic icon, which has to be present beside the helper for this case to pass.
             WriteBytes(root + "home/victim", "keep");
             fs::create_symlink(root + "home/victim", Temp() + "iconFile.tiff");
             WriteParams(Params(Temp() + "iconFile.tiff", wait, "GET_ICON"));
         },
         // The link itself is replaced; what it pointed at is left alone.
         {"run/quillmark/iconFile.tiff", "run/quillmark/waitFile.tmp"}},
        {"the wait file outside the temporary folder",
         [&] { WriteParams(Params(picture, root + "home/waitFile.tmp", "SET_ICON")); },
         {}},
        {"the wait file through \"..\"",
         [&] { WriteParams(Params(picture, Temp() + "../waitFile.tmp", "SET_ICON")); },
         {}},
        {"the wait file a link",
         [&] {
             // The tree is new, so home/victim does not exist and the link dangles. Opening it
             // with O_CREAT and following the link would create home/victim, which the listing
             // would show.
             fs::create_symlink(root + "home/victim", wait);
             WriteParams(Params(picture, wait, "SET_ICON"));
         },
         {}},
        {"a temporary folder open to others",
         [&] {
             // The request itself is valid and is written before the mode changes, so the mode
             // alone decides that nothing happens.
             WriteParams(Params(picture, wait, "SET_ICON"));
             chmod(Temp().c_str(), 0755);
         },
         {}},
        {"a temporary folder replaced by a link",
         [&] {
             // The moved folder keeps its 0700 mode and gets a valid request, so a helper that
             // followed the link would carry it out and be noticed.
             fs::rename(Temp(), root + "run/elsewhere");
             fs::create_symlink(root + "run/elsewhere", root + "run/quillmark");
             WriteBytes(root + "run/elsewhere/fileParams.tmp", Params(picture, wait, "SET_ICON"));
         },
         {}},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework does not call SetUp between the rows of a table, so the tree is cleared
        // and rebuilt by hand.
        fs::remove_all(root);
        SetUp();
        c.prepare();
        const Listing before = List();
        // Refused input is no failure of the process: main returns 0 whatever TV_Run did.
        ASSERT_EQ(Run(), 0);
        const Listing after = List();
        // Collects new paths and changed ones. The replaced link is in the second group: its path
        // was there before, but its state turns from a link's into a regular file's.
        std::set<std::string> added;
        for (const auto& [path, state] : after) {
            const auto was = before.find(path);
            if (was == before.end() || was->second != state) added.insert(path);
        }
        for (const auto& [path, state] : before)
            EXPECT_TRUE(after.count(path)) << path << " went missing";
        // Equality works both ways: an unexpected file fails the case, and so does a wait file
        // that was not made.
        EXPECT_EQ(added, c.added);
        if (c.added.count("run/quillmark/iconFile.tiff")) {
            EXPECT_FALSE(fs::is_symlink(Temp() + "iconFile.tiff"));
            EXPECT_EQ(FileBytes(root + "home/victim"), "keep");
        }
    }
}

TEST_F(HelperRun, SetThenGetGivesTheLargeThumbnailAsTIFF) {
    // The longer side is brought to 256, so 200 by 100 is enlarged to 256 by 128 for the large
    // thumbnail.
    WriteBytes(Temp() + "iconFile.bmp", TwoColourBMP(200, 100));
    WriteParams(Params(Temp() + "iconFile.bmp", Temp() + "waitFile.tmp", "SET_ICON"));
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(fs::exists(Temp() + "waitFile.tmp"));
    // Found by the same calls that the helper uses, from the URI of the target.
    const std::string name = TV_ThumbnailName(TV_FileUri(target));
    const std::string large = root + "cache/thumbnails/large/" + name;
    ASSERT_TRUE(fs::exists(root + "cache/thumbnails/normal/" + name));
    ASSERT_TRUE(fs::exists(large));

    // Without this the wait file of the first run would satisfy the check after the second one.
    fs::remove(Temp() + "waitFile.tmp");
    WriteParams(Params(Temp() + "iconFile.tiff", Temp() + "waitFile.tmp", "GET_ICON"));
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(fs::exists(Temp() + "waitFile.tmp"));
    const std::string tiff = Temp() + "iconFile.tiff";
    ASSERT_EQ(FreeImage_GetFileType(tiff.c_str(), 0), FIF_TIFF);
    // A custom icon would have come back unscaled at 200 by 100, so 256 by 128 shows that the
    // large thumbnail was the source.
    const Seen got = Look(tiff), want = Look(large);
    EXPECT_EQ(got.width, 256);
    EXPECT_EQ(got.height, 128);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.right, want.right);
    // No temporary file is left beside it.
    long entries = 0;
    // Temporary names begin with a dot, and every such entry adds 1.
    for (const auto& entry : fs::directory_iterator(Temp()))
        entries += entry.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0);

    // In CI the tool is run without looking for it first, so its absence fails the test; elsewhere
    // the check is left out.
    if (InCI() || std::system("command -v tiffinfo > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("tiffinfo '" + tiff + "' > /dev/null 2>&1").c_str()), 0);
    }
}

// Sets an icon, reads the attribute with gio and gets the icon back, all within one private
// session bus. A missing tool or store skips the test, except in CI, where it fails.
TEST_F(HelperRun, CustomIconThroughTheDesktopsMetadataStore) {
    if (std::system("command -v dbus-run-session gio > /dev/null 2>&1") != 0 ||
        !fs::exists("/usr/libexec/gvfsd-metadata"))
        TV_SKIP_OUTSIDE_CI("no session bus or metadata daemon to test with");
    WriteBytes(Temp() + "iconFile.bmp", TwoColourBMP(200, 100));
    // Both requests are written beforehand because the helper reads a single fixed name; the
    // script copies each over fileParams.tmp just before the run that needs it.
    const std::string set = Temp() + "set.txt";
    const std::string get = Temp() + "get.txt";
    WriteBytes(set, Params(Temp() + "iconFile.bmp", Temp() + "waitFile.tmp", "SET_ICON"));
    WriteBytes(get, Params(Temp() + "iconFile.tiff", Temp() + "waitFile.tmp", "GET_ICON"));
    const std::string params = "'" + Temp() + "fileParams.tmp'";
    // One session for the set, the look at the attribute and the read back.
    const std::string script = "cp '" + set + "' " + params + " && '" + QM_TRELVANE +
                               "' && gio info -a metadata::custom-icon '" + target + "' > '" +
                               root + "info.txt' && cp '" + get + "' " + params + " && '" +
                               QM_TRELVANE + "'";
    // env -i keeps the tester's own session and folders out. The script sits in double quotes and
    // its paths in single quotes, which the space in "plate one.vq3" requires.
    const std::string command =
        "env -i PATH=/usr/bin:/bin HOME='" + root + "home' XDG_CACHE_HOME='" + root +
        "cache' XDG_DATA_HOME='" + root + "data' XDG_RUNTIME_DIR='" + root +
        "run' dbus-run-session -- sh -c \"" + script + "\" > /dev/null 2>&1";
    // The steps are joined by &&, so one failing step makes the whole status nonzero.
    if (std::system(command.c_str()) != 0) TV_SKIP_OUTSIDE_CI("the session did not run");
    const std::string info = FileBytes(root + "info.txt");
    const std::string key = "metadata::custom-icon: ";
    const std::string::size_type at = info.find(key);
    if (at == std::string::npos) TV_SKIP_OUTSIDE_CI("no metadata store answered: " << info);
    // Keeps what follows the key up to the end of that line, which is the bare URI.
    std::string uri = info.substr(at + key.size());
    uri = uri.substr(0, uri.find('\n'));
    const std::string icon = TV_PathOfUri(uri);
    // Searching backwards from position 0 can match only at the start, so 0 means that the path
    // begins with the icon folder.
    EXPECT_EQ(icon.rfind(root + "data/quillmark/icons/", 0), 0u) << uri;
    if (InCI() || std::system("command -v identify > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("identify '" + icon + "' > /dev/null 2>&1").c_str()), 0);
    }
    // The custom icon is the picture itself, unscaled, and it comes before the thumbnails.
    const Seen seen = Look(Temp() + "iconFile.tiff");
    EXPECT_EQ(seen.width, 200);
    EXPECT_EQ(seen.height, 100);
    EXPECT_EQ(seen.left, 0xFF0000u);
    EXPECT_EQ(seen.right, 0x0000FFu);
}
