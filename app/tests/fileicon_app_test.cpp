// Saved drawings get their file icons through the icon helper: File > Save As writes the
// drawing's freedesktop thumbnails from the drawing window's picture, and the icon reads back
// as a picture through the same helper. The window's picture itself, on white or as shown.
#include "app/tests/running_app.h"
#include "app/windowcapture.h"
#include "model/annotations/pict.h"
#include "model/preferences/prefs.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_draw2d.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// What a command prints on its standard output; empty when it fails.
std::string Output(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::string();
    std::string text;
    std::array<char, 512> buffer;
    // fgets takes at most 511 characters at a time, so a longer line arrives in pieces and is
    // joined here.
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        text += buffer.data();
    // A non-zero exit status throws away even the text already read. A command that reports a
    // result through its status therefore has to end in "|| true", as the compare call below does.
    // Standard error is not captured unless the command redirects it.
    return pclose(pipe) == 0 ? text : std::string();
}

// A missing file gives an empty string and no failure, so callers check for existence themselves
// where it matters.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lets a check that relies on an optional command-line tool be left out on machines without it.
bool Have(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep the shell from splitting or expanding the path, which must not contain a
// single quote itself.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Points the home, cache and data folders below the test's own root, so that thumbnails are looked
// for in root/cache and the user's real folders are not the ones in the environment. The old
// values come back in TearDown.
class FileIcons : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            // The value is copied before any setenv call, since getenv's pointer may not survive
            // one. The flag tells a variable that was unset from one set to an empty string, which
            // the value alone cannot.
            const char* value = std::getenv(name);
            saved.push_back({name, value ? value : "", value != nullptr});
        }
        setenv("HOME", (root + "home").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
        FILE_IconHelper().helper = QM_TRELVANE;
        target = root + "docs/plate.vq3";
    }
    void TearDown() override {
        for (const Saved& s : saved)
            s.set ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
        RunningApp::TearDown();
    }
    std::string Uri() const { return "file://" + target; }
    // A freedesktop thumbnail is named by the MD5 of the file's URI in hexadecimal. printf %s adds
    // no newline, which would change the digest; cut drops the file name column of md5sum, and
    // substr drops the newline that cut prints. The URI is built without percent-encoding, so the
    // path may hold only characters a URI keeps as they are.
    std::string Thumbnail(const char* size) const {
        const std::string name = Output("printf %s " + Quoted(Uri()) + " | md5sum | cut -c1-32");
        return root + "cache/thumbnails/" + size + "/" + name.substr(0, 32) + ".png";
    }
    // Whole seconds, or -1 when the file cannot be examined.
    static long MTime(const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? long(info.st_mtime) : -1;
    }
    void CheckThumbnails() {
        for (const char* size : {"normal", "large"}) {
            SCOPED_TRACE(size);
            const std::string path = Thumbnail(size);
            struct stat info;
            ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
            // The mask removes the file type bits and leaves the permissions: read and write for
            // the owner alone, as the thumbnail standard asks.
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            if (!Have("identify")) continue;
            // The time stored in the thumbnail is that of the drawing, not of the PNG, so a
            // thumbnail left over from an earlier save does not match.
            EXPECT_EQ(Output("identify -format '%[Thumb::URI] %[Thumb::MTime]' " + Quoted(path)),
                      Uri() + " " + std::to_string(MTime(target)));
        }
    }

    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    std::string target;
};

// The line goes straight into the entity list, so the window's changed mark is set by hand.
void DrawALine(double x) {
    thelist->Insert(new LineClass(Pt3D(x, 0, 0), Pt3D(x, 10, 0)));
    WINDOW_SetFileChanged(1);
}

} // namespace

TEST_F(FileIcons, SaveAsWritesThumbnailsThatReadBackAsTheIcon) {
    std::string firstLarge;
    Step([this] {
        DrawALine(1);
        DrawALine(30);
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs").c_str(), "plate.vq3");
            return short(1);
        };
    });
    CommandKey('s');
    Step([&] {
        ASSERT_TRUE(fs::exists(target));
        CheckThumbnails();
        const std::string large = Thumbnail("large");
        firstLarge = FileBytes(large);
        // The large picture is the window's capture scaled to 256 on its longer side.
        const std::string capture = root + "run/quillmark/iconFile.bmp";
        ASSERT_TRUE(fs::exists(capture));
        if (Have("identify") && Have("compare")) {
            const std::string size = Output("identify -format '%w %h' " + Quoted(large));
            const int w = std::atoi(size.c_str()), h = std::atoi(size.c_str() + size.find(' '));
            EXPECT_EQ(std::max(w, h), 256) << size;
            // The "!" forces exactly w by h whatever the proportions, because the two pictures
            // must be of equal size to be compared. compare prints its metric on standard error
            // and exits non-zero when pictures differ, hence the redirection and "|| true".
            const std::string rmse = Output("compare -metric RMSE " + Quoted(large) + " \\( " +
                                            Quoted(capture) + " -resize " + std::to_string(w) +
                                            "x" + std::to_string(h) + "! \\) null: 2>&1 || true");
            const std::string::size_type open = rmse.find('(');
            ASSERT_NE(open, std::string::npos) << rmse;
            // The output looks like "1234.5 (0.0188)". The figure in parentheses is the error on a
            // scale from 0 to 1, and atof stops at the closing one.
            EXPECT_LT(std::atof(rmse.c_str() + open + 1), 0.05) << rmse;
        }

        // The icon read back is the large thumbnail, pixel for pixel, through a TIFF.
        PictClass icon;
        ASSERT_TRUE(FILE_GetFileIcon(FileNameSpec(target.c_str()), icon));
        const std::string tiff = root + "run/quillmark/iconFile.tiff";
        if (Have("tiffinfo")) {
            EXPECT_EQ(std::system(("tiffinfo " + Quoted(tiff) + " > /dev/null 2>&1").c_str()), 0);
        }
        PictClass thumbnail(large.c_str(), false);
        ASSERT_FALSE(icon.Invalid());
        ASSERT_FALSE(thumbnail.Invalid());
        EXPECT_EQ(icon.Width(), thumbnail.Width());
        EXPECT_EQ(icon.Height(), thumbnail.Height());
        // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel arrays.
        EXPECT_TRUE(icon.Pixels() == thumbnail.Pixels());

        // The next save must carry a newer time.
        const std::time_t saved = std::time(nullptr);
        // The thumbnail's time counts whole seconds, so two saves within one second could not be
        // told apart. The loop waits for the next second to begin.
        while (std::time(nullptr) == saved)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        DrawALine(-40);
        DrawALine(80);
    });
    CommandKey('s');
    Step([&] {
        CheckThumbnails();
        EXPECT_NE(FileBytes(Thumbnail("large")), firstLarge) << "the changed drawing's picture";
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileIcons, TheCapturePaintsOnWhiteWhenAskedAndPutsTheBackgroundBack) {
    const RGB8 navy{0, 0, 128};
    Step([&] {
        DrawALine(1);
        prefs->m_color->m_background = navy;
        G2D_SetBackGroundColor(globals->m_curWindow, navy);
        WINDOW_DrawAllWindows(kDrawNormal);
        // The white capture runs first, so the second one also shows that the navy background
        // really came back: its blue byte must be 128 again, not 255.
        const struct {
            const char* name;
            bool white;
            unsigned char blue;
        } cases[] = {{"on white", true, 255}, {"as shown", false, 128}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = root + "docs/" + c.name + ".bmp";
            ASSERT_TRUE(APP_SaveScreenToBmpFile(path.c_str(), false, c.white));
            // No partly written file may stay beside the finished one.
            EXPECT_FALSE(fs::exists(path + ".part"));
            PictClass picture(path.c_str(), false);
            ASSERT_FALSE(picture.Invalid());
            ASSERT_GE(picture.Pixels().size(), 4u);
            // A corner of the drawing area, away from the line.
            EXPECT_EQ(picture.Pixels()[2], c.blue);
            EXPECT_EQ(picture.Pixels()[0], c.white ? 255 : 0);
            EXPECT_TRUE(prefs->m_color->m_background == navy) << "the background is put back";
        }
        // A missing folder makes the capture fail, and the folder must not be created on the way.
        EXPECT_FALSE(APP_SaveScreenToBmpFile((root + "no/such/folder/a.bmp").c_str(), false, true));
        EXPECT_FALSE(fs::exists(root + "no"));
    });
    EXPECT_EQ(Run(), 0);
}
