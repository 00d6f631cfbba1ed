// A drawing whose file is read-only, as a person meets it: opening it asks whether to open it
// read-only, saving it whether to save a copy under another name, and each question shows its
// statement and its question on lines of their own.
#include "app/journeys/journey.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

class ReadOnlyJourney : public Journey {
protected:
    // The runs of rows holding ink inside an alert, top to bottom: its lines of text, then its
    // buttons.
    static int InkBands(const Shot& s, const Rect& box) {
        const Rect inside = box.Inset(4);
        int bands = 0;
        bool inked = false;
        for (int y = inside.y; y < inside.Bottom(); ++y) {
            const bool row = s.Count({inside.x, y, inside.w, 1}, Dark) > 0;
            if (row && !inked) ++bands;
            inked = row;
        }
        return bands;
    }
    // Waits for an alert and expects its statement and question on lines of their own (two
    // runs of text above the buttons).
    void ExpectTwoLines(const std::string& what) {
        SCOPED_TRACE(what);
        Shot shown;
        ASSERT_TRUE(Await(
            what,
            [&](const Shot& s) {
                const Rect box = ModalBox(s);
                return !box.Empty() && s.Count(box, Dark) > 50;
            },
            &shown));
        const Shot settled = Settled();
        const int bands = InkBands(settled, ModalBox(settled));
        if (bands < 3)
            Fail(what + ": " + std::to_string(bands) +
                     " runs of ink, the statement and the question run together on one line",
                 settled);
    }
};

TEST_F(ReadOnlyJourney, ItsQuestionsShowTheirStatementAndQuestionOnLinesOfTheirOwn) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 300, 150);
    PickTool(kSelectTool);
    AtRest();
    ASSERT_TRUE(OpenSaveAs());
    Type("plate");
    Key("Return");
    const std::string path = Scratch().File("plate.vq3");
    ASSERT_TRUE(Await("the drawing written", [&](const Shot& s) {
        return ModalBox(s).Empty() && std::filesystem::exists(path) &&
               std::filesystem::file_size(path) > 0;
    }));
    const std::string copy = Scratch().File("locked.vq3");
    std::filesystem::copy_file(path, copy);
    ASSERT_EQ(chmod(copy.c_str(), 0444), 0);

    Key("ctrl+o");
    ASSERT_TRUE(Await("the open dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    Type("locked.vq3");
    Key("Return");
    ExpectTwoLines("opening a read-only file");
    Key("Return");
    ASSERT_TRUE(Await("the read-only drawing", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    DrawLine(canvas.x + 80, canvas.y + 300, 300, 0);
    PickTool(kSelectTool);
    Key("ctrl+s");
    // Saving a copy under another name is offered first.
    ExpectTwoLines("saving a read-only file");
}

} // namespace
