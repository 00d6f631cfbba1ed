// A drawing saved, quit and opened again shows its scroll bars as they stood when it was saved:
// the thumbs say where the view is over the drawing, and the view is the one saved.
#include "app/journeys/journey.h"

#include <filesystem>

namespace {

class ReopenViewJourney : public Journey {
protected:
    // The scroll bars along the drawing area's right side and bottom, less their ends (the
    // arrows), so that only their tracks and thumbs are compared.
    static Rect VerticalBar(const Rect& area) {
        return {area.Right() + 1, area.y + 20, 15, area.h - 40};
    }
    static Rect HorizontalBar(const Rect& area) {
        return {area.x + 20, area.Bottom() + 1, area.w - 40, 15};
    }
};

TEST_F(ReopenViewJourney, AReopenedDrawingShowsTheScrollThumbsWhereTheyWereSaved) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    // A plate drawn in the upper part of the window, as a person begins one.
    DrawLine(canvas.x + 60, canvas.y + 40, 400, 0);
    DrawLine(canvas.x + 60, canvas.y + 40, 0, 160);
    DrawCircle(canvas.x + 300, canvas.y + 120, 40);
    PickTool(kSelectTool);
    ASSERT_TRUE(OpenSaveAs());
    Type("plate");
    Key("Return");
    ASSERT_TRUE(
        Await("the save dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    std::string path;
    ASSERT_TRUE(Await("the drawing to be written", [&](const Shot&) {
        for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
            if (e.path().stem() == "plate" && e.file_size() > 0) path = e.path().string();
        return !path.empty();
    }));
    const Shot saved = AtRest();
    const Rect area = DrawingArea(saved);
    ASSERT_GT(area.w, 200) << area.Text();
    Key("ctrl+q");
    ASSERT_EQ(WaitForExit(), 0);

    Launch({path});
    const Shot opened = AtRest();
    EXPECT_EQ(DrawingArea(opened).Text(), area.Text()) << "the window is the size it was";
    for (const Rect& bar : {VerticalBar(area), HorizontalBar(area)}) {
        SCOPED_TRACE(bar.Text());
        if (!opened.Crop(bar).Looks(saved.Crop(bar))) {
            Keep("when saved", saved);
            Fail("the scroll bar's thumb is not where it stood when the drawing was saved", opened);
        }
    }
}

} // namespace
