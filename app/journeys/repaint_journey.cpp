// A drawing of one entity of every kind (a line, a circle, a B-spline, a text, a dimension, a
// hatch, a filled polygon, a picture, a symbol instance, a block, a surface, a mesh and a drawing
// view of a hidden block) opened from the command line: View > Redraw, Zoom All and back, a zoom
// in and out, every standard view and back to the top, and the preferences closed with OK each
// leave the drawing as the window's first paint showed it.
#include "app/journeys/journey.h"

#include <filesystem>

namespace {

// View menu rows (separators not counted).
constexpr int kTopRow = 1, kLeftRow = 4, kTrimetricRow = 8, kZoomPreviousRow = 19, kZoomAllRow = 20;
constexpr int kPreferencesRow = 9;

class RepaintJourney : public Journey {
protected:
    // The drawing area, the scroll bars left out (a zoom previous leaves their thumbs, and a
    // repaint other than Redraw their edges).
    Rect Drawing(const Shot& s) const {
        Rect a = DrawingArea(s);
        a.w -= 17;
        a.h -= 17;
        return a;
    }
    void ExpectAsFirstShown(const Shot& first, const std::string& after) {
        const Shot now = AtRest();
        int count = 0;
        const Rect changed = first.Changed(now, Drawing(first), &count);
        if (changed.Empty()) return;
        Keep("first paint, before " + after, first);
        Fail(after + " changed " + std::to_string(count) + " pixels in " + changed.Text(), now);
    }
};

TEST_F(RepaintJourney, EveryKindOfEntityLooksTheSameAfterRedrawZoomsViewsAndPreferences) {
    const std::string file = Scratch().File("everykind.vq3");
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/everykind.vq3", file);
    Launch({file});
    const Shot first = AtRest();
    const Rect area = DrawingArea(first);
    ASSERT_FALSE(area.Empty());
    // The picture's colours and the star's fill are there from the first paint.
    ASSERT_GT(first.Count(area, Dark), 3000) << "the drawing is painted";

    Key("ctrl+r");
    ExpectAsFirstShown(first, "View > Redraw");

    Choose(kView, kZoomAllRow);
    const Shot all = AtRest();
    if (all.SameAs(first, area)) Fail("Zoom All showed nothing new", all);
    Choose(kView, kZoomPreviousRow);
    ExpectAsFirstShown(first, "Zoom All and Zoom Previous");

    Key("ctrl+bracketleft");
    const Shot in = AtRest();
    if (in.SameAs(first, area)) Fail("Zoom In showed nothing new", in);
    Key("ctrl+bracketright");
    ExpectAsFirstShown(first, "a zoom in and out");

    Key("ctrl+2");
    AtRest();
    Key("ctrl+3");
    AtRest();
    for (int row = kLeftRow; row <= kTrimetricRow; ++row) {
        Choose(kView, row);
        AtRest();
    }
    Choose(kView, kTopRow);
    ExpectAsFirstShown(first, "the standard views and back to the top");

    Choose(kFile, kPreferencesRow);
    Rest();
    ASSERT_TRUE(
        Await("the preferences dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    Settled();
    Key("Return");
    ASSERT_TRUE(
        Await("the preferences closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    ExpectAsFirstShown(first, "Preferences OK");
}

} // namespace
