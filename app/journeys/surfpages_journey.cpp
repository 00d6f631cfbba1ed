// A tube's diameter changed as a person does it: the drawing of one tube opened, a click on the
// tube's end with the select tool, Ctrl+I opens the Edit Object palette on the tube's page, and
// a diameter typed there and applied makes the tube on the screen twice as wide.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class SurfPagesJourney : public Journey {};

// Ink of the drawing: its lines, selected or not.
bool Ink(uint32_t c) {
    return Dark(c) || Coloured(c, 60);
}

TEST_F(SurfPagesJourney, ADiameterTypedOnTheTubePageMakesTheTubeTwiceAsWide) {
    Launch({std::string(QM_JOURNEY_DATA) + "/tube.vq3"});
    const Shot before = AtRest();
    const Rect drawing = Canvas(before);
    ASSERT_FALSE(drawing.Empty());
    const Rect tube = before.Bounds(drawing.Inset(20), Ink);
    ASSERT_GT(tube.w, 100) << tube.Text();
    ASSERT_GT(tube.h, 10) << tube.Text();

    // Selected by a click on the top of its left end, clear of its path through the middle.
    PickTool(kSelectTool);
    ClickAt(tube.x, tube.y + tube.h / 4);
    Rest();
    const Shot selected = AtRest();
    // The diameter is the pipe page's only field; then Apply.
    Rect where;
    const Rect client =
        ApplyOnEditPage(selected, "the pipe page in the palette", 60, 55, "1", &where);
    if (client.Empty()) return;
    const Shot applied = Settled();
    // The tube's height on the screen where the palette does not cover it.
    Rect band = tube;
    if (where.x > tube.x + 20)
        band.w = std::min(where.x - 2, tube.Right()) - tube.x;
    else {
        band.x = std::max(where.Right() + 2, tube.x);
        band.w = tube.Right() - band.x;
    }
    band.y = drawing.y + 20;
    band.h = drawing.h - 40;
    const Rect wide = applied.Bounds(band, Ink);
    if (wide.Empty() || std::abs(wide.h - 2 * tube.h) > 6) {
        Fail("the typed diameter did not make the tube twice as wide: it is " + wide.Text() +
                 ", it was " + tube.Text(),
             applied);
        return;
    }
}

} // namespace
