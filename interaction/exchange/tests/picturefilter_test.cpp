// The raster image export: its format names and note, the capture written at the captured
// size whatever the stored size says, and the pen widths in pixels.
#include "interaction/exchange/filefilter_picture.h"

#include "foundation/strings/istring.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "model/annotations/pict.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What the last capture was asked for, and whether the next one should fail. It is global because
// the hook is a plain function without a context argument; SetUp clears it, as it outlives each
// test.
struct Captured {
    bool viewAreaOnly = false, ignoreBackground = false;
    int calls = 0;
    bool fail = false;
} g_capture;

// Stands in for the window: an opaque white image of 31 x 17 pixels, four bytes each, with one
// black pixel that shows which row comes first.
bool FakeCapture(bool viewAreaOnly, bool ignoreBackground, int* w, int* h,
                 std::vector<unsigned char>* rgba) {
    ++g_capture.calls;
    g_capture.viewAreaOnly = viewAreaOnly;
    g_capture.ignoreBackground = ignoreBackground;
    // A failed capture is still counted, but leaves the size and the pixels untouched.
    if (g_capture.fail) return false;
    *w = 31, *h = 17;
    rgba->assign(31 * 17 * 4, 255);
    (*rgba)[0] = 0, (*rgba)[1] = 0, (*rgba)[2] = 0; // the bottom left pixel is black
    return true;
}

// Puts the fake capture in place for one test at a time. The hook goes in after the base fixture
// is set up and comes out before that is torn down.
class PictureFilterTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        g_capture = {};
        FILE_SetWindowCaptureHook(FakeCapture);
    }
    void TearDown() override {
        FILE_SetWindowCaptureHook(nullptr);
        FilterTest::TearDown();
    }
};

TEST_F(PictureFilterTest, FormatNamesAreUpperCasedAndTheNoteFollowsBmpAndPng) {
    kvoPictureFilterC filter(dialog.get(), 0, page.get(), "Image");
    const std::vector<std::pair<std::string, short>> table = {
        {"BMP", 19},  {"GIF", 81},  {"HDR", 82},  {"ICO", 83}, {"JPG", 68},
        {"JPEG", 22}, {"PBM", 75},  {"PGM", 76},  {"PNG", 69}, {"PPM", 70},
        {"TGA", 78},  {"TIFF", 21}, {"WBMP", 84}, {"XPM", 72}};
    ASSERT_EQ(PICTEXPORT_FormatNames().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(PICTEXPORT_FormatNames()[i], table[i].first);
        filter.ChooseFormat(table[i].first.c_str());
        EXPECT_EQ(filter.GetFileType(), table[i].second);
        // The note depends on the chosen format alone, so it has to vanish again when the loop
        // moves from BMP to GIF.
        const bool note = table[i].first == "BMP" || table[i].first == "PNG";
        EXPECT_EQ(filter.NoteText(), note ? SS_Text(5604) : std::string());
    }
    // Case does not matter, and xbm is accepted although the list of names lacks it. TIF gives 0
    // because the whole name TIFF is compared, not a file extension.
    for (auto [name, type] : std::vector<std::pair<const char*, short>>{
             {"png", 69}, {"xbm", 71}, {"Tiff", 21}, {"NONE", 0}, {"TIF", 0}}) {
        filter.ChooseFormat(name);
        EXPECT_EQ(filter.GetFileType(), type) << name;
    }
    filter.ChooseFormat(nullptr);
    EXPECT_EQ(filter.FormatName(), "NONE");
}

TEST_F(PictureFilterTest, TheImageHasTheCapturedSizeWhateverTheStoredSize) {
    kvoPictureFilterC filter(dialog.get(), 0, page.get(), "Image");
    ASSERT_EQ(filter.Activate(0), 1);
    // A size far from 31 x 17, so that an export which used the stored numbers would show at once.
    filter.Width = 800;
    filter.Height = 600;
    filter.SaveSettings();
    const std::string path = root + "window.png";
    // The export has to replace a file that is already there; left-over text would make the image
    // unreadable.
    WriteBytes(path, "an older file");
    FileNameSpec file(path.c_str());
    ASSERT_EQ(filter.Export(file), 1);
    EXPECT_EQ(g_capture.calls, 1);
    EXPECT_FALSE(g_capture.viewAreaOnly);
    PictClass read(path.c_str(), false);
    ASSERT_FALSE(read.Invalid());
    EXPECT_EQ(read.Width(), 31);
    EXPECT_EQ(read.Height(), 17);
    // The black pixel was first in the captured bytes and is first again after reading. Rows
    // flipped on only one of the two ways would put a white one here. Index 4 is the next pixel's
    // first byte.
    EXPECT_EQ(read.Pixels()[0], 0);
    EXPECT_EQ(read.Pixels()[4], 255);
    // A second opinion from ImageMagick, skipped where the tool is not installed.
    if (std::system("command -v identify >/dev/null 2>&1") == 0) {
        std::FILE* p = popen(("identify -format %w,%h " + path).c_str(), "r");
        char out[64] = {};
        ASSERT_NE(p, nullptr);
        ASSERT_NE(std::fgets(out, sizeof out, p), nullptr);
        pclose(p);
        EXPECT_STREQ(out, "31,17");
    }

    g_capture.fail = true;
    EXPECT_EQ(filter.Export(file), 0) << "nothing captured";
    // A failed capture must be noticed before the file is opened for writing, or the good image
    // would be lost.
    EXPECT_EQ(PictClass(path.c_str(), false).Width(), 31) << "the written file stays";
    filter.Deactivate();

    // A new filter object can know 800 x 600 only from the saved settings.
    kvoPictureFilterC again(dialog.get(), 0, page.get(), "Image");
    again.Activate(0);
    EXPECT_EQ(again.Width, 800);
    EXPECT_EQ(again.Height, 600);
}

TEST_F(PictureFilterTest, ATiffExportSaysNothingOnStandardError) {
    // libtiff's warnings about the tags FreeImage writes go to the log, not to the terminal the
    // program was started from.
    kvoPictureFilterC filter(dialog.get(), 0, page.get(), "Image");
    ASSERT_EQ(filter.Activate(0), 1);
    filter.ChooseFormat("TIFF");
    const std::string path = root + "window.tif";
    FileNameSpec file(path.c_str());
    const std::string said = root + "stderr.txt";
    // Text buffered earlier would otherwise end up in the sink and count as the export's.
    std::fflush(stderr);
    const int saved = dup(2);
    const int sink = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    // Redirecting the descriptor also catches libraries that write to it without going through
    // this program's stream.
    dup2(sink, 2);
    close(sink);
    const short exported = filter.Export(file);
    PictClass read(path.c_str(), false);
    // Flushed while descriptor 2 still points to the sink; after the switch back, buffered text
    // would escape the check.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    EXPECT_EQ(exported, 1);
    EXPECT_FALSE(read.Invalid());
    EXPECT_EQ(read.Width(), 31);
    std::ifstream in(said);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "");
    filter.Deactivate();
}

TEST_F(PictureFilterTest, TheWidestPenOfNonTextsInPixels) {
    ASSERT_NE(thelist, nullptr);
    // Starts at a value no width can have, which proves that a null list sets the result to 0.
    double out = -1;
    EXPECT_EQ(_CalcMaxWidth(nullptr, out), 0);
    EXPECT_EQ(out, 0);
    struct Case {
        float width;
        double pixels;
    };
    // The entities stay in the list, so each expected number is the maximum so far: 0.4 is raised
    // to 1, 3.7 is cut to 3, and 1.0 leaves the 3 standing.
    for (Case c : {Case{0.4f, 1}, Case{3.7f, 3}, Case{1.0f, 3}}) {
        auto* e = new PictClass();
        e->m_flags.pen.SetWidth(c.width);
        EXPECT_EQ(_GetPixelWidth(e), c.width < 1 ? 1 : int(c.width)) << c.width;
        ASSERT_TRUE(thelist->Insert(e));
        EXPECT_EQ(_CalcMaxWidth(thelist, out), c.pixels) << c.width;
        EXPECT_EQ(out, c.pixels);
    }
}

} // namespace
