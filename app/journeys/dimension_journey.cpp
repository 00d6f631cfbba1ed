// Dimensions as a person sees them: the program started on a drawing of two text-only
// dimensions shows their values with the tolerance and angle signs in the drawing's TrueType
// font and the stroke texts, looking as they did when the kept picture was taken.
#include "app/journeys/journey.h"

#include <string>

namespace {

class DimensionJourney : public Journey {};

TEST_F(DimensionJourney, ADrawingOfDimensionsOpensWithTheirValueTexts) {
    const std::string fixture = std::string(QM_JOURNEY_DATA) + "/dimensions.vq3";
    Launch({fixture});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes over the window's left side and clear of the pointer's readout
    // where the pointer rests (far right, near the bottom).
    const Rect canvas{area.x + area.w / 4, area.y + 20, area.w / 2, area.h * 6 / 10};
    // Two rows of texts: the values with their tolerance and angle signs.
    ASSERT_TRUE(
        Await("the dimensions' texts", [&](const Shot& s) { return s.Count(canvas, Dark) > 150; }));
    const Shot settled = Settled();
    const Rect ink = settled.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // Two rows with a gap between them: one dimension above the other.
    EXPECT_TRUE(Blank(settled, {ink.x, ink.CentreY() - 10, ink.w, 20})) << ink.Text();
    const Rect around{ink.x - 4, ink.y - 4, ink.w + 8, ink.h + 8};
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(around), "dimensions.png"));
}

} // namespace
