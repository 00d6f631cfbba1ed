// Drawings kept in files as a person meets them: saved through the program's own dialog, quit,
// opened again from the command line as they were or from File > Open by typing their name; a
// damaged copy tells what is missing, shows what it holds (its hatches too) and is never written
// over by a plain Save; a facet file cut short says what it left out and shows what it held; a
// file that is no drawing leaves the open drawing as it was.
#include "app/journeys/journey.h"
#include "platform/system/sys_screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileJourney : public Journey {
protected:
    // A line and a circle in a new drawing, saved with File > Save As under `name` in the
    // scratch folder; the drawing's title strip as it then shows comes back through `title`.
    std::string DrawAndSave(const std::string& name, Shot* title) {
        const Rect canvas = Canvas(X().Grab());
        line = DrawLine(canvas.x + 80, canvas.y + 80, 324, 162);
        circle = DrawCircle(canvas.x + 560, canvas.y + 200, 90);
        PickTool(kSelectTool);
        const Shot unnamed = AtRest();
        OpenSaveAs();
        // The dialog offers the drawing's name with its stem selected: typing replaces it.
        Type(name);
        Key("Return");
        Await("the save dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); });
        std::string path;
        Await("the drawing to be written", [&](const Shot&) {
            for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
                if (e.path().stem() == name && e.file_size() > 0) path = e.path().string();
            return !path.empty();
        });
        const Shot named = AtRest();
        const Rect strip = DrawingTitle(named);
        *title = named.Crop(strip);
        EXPECT_FALSE(title->Looks(unnamed.Crop(strip))) << "the title still shows the old name";
        return path;
    }
    bool ShowsTheDrawing(const Shot& s) const {
        return InkAlong(s, line.x0, line.y0, line.x1, line.y1) == 1.0 &&
               InkOnCircle(s, circle.cx, circle.cy, circle.r) == 1.0;
    }
    // Quits with Ctrl+Q and waits for a clean end.
    void Quit() {
        Key("ctrl+q");
        EXPECT_EQ(WaitForExit(), 0) << "the program did not end cleanly on Ctrl+Q";
        EXPECT_NE(AppLog().find("Session Closed."), std::string::npos) << AppLog();
    }

    // Ctrl+O, the name typed into the open dialog and Return.
    void OpenByTypedName(const std::string& name) {
        Key("ctrl+o");
        ASSERT_TRUE(Await("the open dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
        Type(name);
        Key("Return");
    }
    Segment line;
    Circle circle;
};

TEST_F(FileJourney, ADrawingSavedQuitAndOpenedFromTheCommandLineShowsAsItWas) {
    Launch();
    Shot title;
    const std::string path = DrawAndSave("journey", &title);
    ASSERT_FALSE(path.empty());
    Quit();

    Launch({path});
    Shot shown;
    Await(
        "the saved line and circle", [&](const Shot& s) { return ShowsTheDrawing(s); }, &shown);
    const Rect strip = DrawingTitle(shown);
    if (!shown.Crop(strip).Looks(title)) {
        Keep("the title when saved", title);
        Fail("the reopened drawing's title is not the saved one's", shown);
    }
}

TEST_F(FileJourney, ASavedDrawingGetsAThumbnailOfItsPictureAndStaysInView) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (!cache) GTEST_SKIP() << "no scratch cache folder for the thumbnails";
    const std::string folder = std::string(cache) + "/thumbnails/large/";
    Launch();
    Shot title;
    const std::string path = DrawAndSave("plate", &title);
    ASSERT_FALSE(path.empty());
    std::string thumbnail;
    Await("the drawing's large thumbnail", [&](const Shot&) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".png" && e.path().filename().string()[0] != '.')
                thumbnail = e.path().string();
        return !thumbnail.empty();
    });
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(SYS_ReadPNG(thumbnail.c_str(), &pixels, &width, &height)) << thumbnail;
    EXPECT_EQ(std::max(width, height), 256);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    const Shot picture(Rect{0, 0, width, height}, pixels);
    // The picture is zoomed to the drawing: the line and the circle reach across most of it.
    const Rect ink = picture.Bounds(picture.Area(), [](uint32_t c) { return Red(c) < 0xF0; });
    if (ink.w <= width / 2) Fail("the thumbnail does not show the drawing", picture);
    // The window shows the drawing where it was drawn: the picture's zoom was put back.
    Await("the drawing where it was drawn", [&](const Shot& s) { return ShowsTheDrawing(s); });
    Quit();
}

TEST_F(FileJourney, AHalfCutDrawingTellsWhatIsMissingAndOpensUntitledWithWhatItHolds) {
    Launch();
    Shot title;
    const std::string whole = DrawAndSave("whole", &title);
    ASSERT_FALSE(whole.empty());
    Quit();
    const std::string bytes = Bytes(whole);
    const std::string half =
        Scratch().File("half" + std::filesystem::path(whole).extension().string());
    std::ofstream(half, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string cut = Bytes(half);

    Launch({half}, false);
    Shot alert;
    ASSERT_TRUE(Await(
        "an alert about the damaged drawing",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.Count(box, Dark) > 100;
        },
        &alert));
    Key("Return");
    Shot recovered;
    Await(
        "the recovered drawing with what the file holds",
        [&](const Shot& s) {
            if (!ModalBox(s).Empty() || DrawingTitle(s).Empty()) return false;
            return !Blank(s, Canvas(s));
        },
        &recovered);
    const Rect strip = DrawingTitle(recovered);
    if (recovered.Crop(strip).Looks(title))
        Fail("the recovered drawing has the file's name", recovered);

    // Untitled: Save asks for a name, and the damaged file stays as it is.
    Key("ctrl+s");
    Await("Save to ask for a name", [&](const Shot& s) { return !ModalBox(s).Empty(); });
    Key("Escape");
    Await("the save dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); });
    EXPECT_EQ(Bytes(half), cut) << "the damaged file was written";
}

// A facet file cut short that promises more objects than it holds, opened from the command line:
// one alert says what it left out, and the window then shows the mesh the file did hold.
TEST_F(FileJourney, AFacetFileCutShortTellsWhatItLeftOutAndShowsWhatItHeld) {
    const std::string fac = Scratch().File("parts.fac");
    std::ofstream(fac, std::ios::binary)
        << "FACET FILE Quillmark\n3\nplate\n9\n4 0 0\n0 0 0\n4 0 0\n4 3 0\n0 3 0\n1\n"
           "AllFaces\n1 4\n1 2 3 4 5\nnext\n9\n0 0 0\n";
    Launch({fac}, false);
    Shot alert;
    ASSERT_TRUE(Await(
        "an alert about what the file left out",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.Count(box, Dark) > 100;
        },
        &alert));
    Key("Return");
    Await("the drawing with the mesh the file holds",
          [&](const Shot& s) { return ModalBox(s).Empty() && !Blank(s, Canvas(s)); });
}

TEST_F(FileJourney, TheOpenDialogOpensADrawingByTheBeginningOfItsName) {
    Launch();
    Shot title;
    const std::string path = DrawAndSave("journey", &title);
    ASSERT_FALSE(path.empty());
    std::ofstream(Scratch().File("journal.txt")) << "notes";
    Key("ctrl+n");
    ASSERT_TRUE(Await("a new drawing", [&](const Shot& s) {
        const Rect strip = DrawingTitle(s);
        return !strip.Empty() && !s.Crop(strip).Looks(title);
    }));
    // "jour" begins both names: the drawing, listed first, is the one picked.
    OpenByTypedName("jour");
    Shot shown;
    ASSERT_TRUE(Await(
        "the drawing opened",
        [&](const Shot& s) { return ModalBox(s).Empty() && ShowsTheDrawing(s); }, &shown));
    EXPECT_TRUE(shown.Crop(DrawingTitle(shown)).Looks(title)) << "the title of the saved drawing";
}

TEST_F(FileJourney, AFileThatIsNoDrawingLeavesTheOpenDrawingAsItWas) {
    std::ofstream(Scratch().File("notes.vq3")) << "shopping list";
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 300, 150);
    PickTool(kSelectTool);
    const Shot before = AtRest();
    OpenByTypedName("notes.vq3");
    ASSERT_TRUE(Await("the alert", [&](const Shot& s) {
        const Rect box = ModalBox(s);
        return !box.Empty() && s.Count(box, Dark) > 50;
    }));
    Key("Return");
    ASSERT_TRUE(Await("the alert gone", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const Shot after = AtRest();
    Keep("before", before);
    Keep("after", after);
    const Rect strips = LowerStrips(before), title = DrawingTitle(before);
    EXPECT_TRUE(after.SameAs(before, strips))
        << "the layer pop-up names the work layer: changes in "
        << after.Changed(before, strips).Text();
    EXPECT_TRUE(after.SameAs(before, title)) << "the drawing's title";
}

TEST_F(FileJourney, AHalfCutHatchedDrawingShowsItsHatch) {
    Launch();
    const HatchedSquare square = DrawHatchedSquare();
    ASSERT_TRUE(Await("the hatch", [&](const Shot& s) { return square.Hatched(s); }));
    ASSERT_TRUE(OpenSaveAs());
    Type("hatched");
    Key("Return");
    std::string whole;
    ASSERT_TRUE(Await("the drawing written", [&](const Shot& s) {
        whole = Scratch().File("hatched.vq3");
        return ModalBox(s).Empty() && std::filesystem::exists(whole) &&
               std::filesystem::file_size(whole) > 0;
    }));
    Quit();
    const std::string bytes = Bytes(whole);
    const std::string half = Scratch().File("half.vq3");
    std::ofstream(half, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    Launch({half}, false);
    ASSERT_TRUE(Await("the alert about the damaged drawing", [&](const Shot& s) {
        const Rect box = ModalBox(s);
        return !box.Empty() && s.Count(box, Dark) > 100;
    }));
    Key("Return");
    // The recovered copy is zoomed to what it holds: the square fills the window, hatched.
    Shot recovered;
    ASSERT_TRUE(Await(
        "the recovered square with its hatch",
        [&](const Shot& s) {
            if (!ModalBox(s).Empty() || DrawingTitle(s).Empty()) return false;
            const Rect a = Canvas(s);
            const Rect middle{a.x + a.w / 3, a.y + a.h / 3, a.w / 3, a.h / 3};
            return s.Count(middle, Dark) > middle.w * middle.h / 80;
        },
        &recovered));
    Keep("the recovered hatch", recovered);
}

} // namespace
