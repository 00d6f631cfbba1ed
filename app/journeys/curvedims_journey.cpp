// Dimensions of curves as a person sees them: the program started on a drawing of a circle with
// its centre mark and radius dimension, an arc with a diameter dimension, two lines with their
// angle, a spline with its length, a detail label and balloons of the nine frames shows the
// marks, leaders, arcs, arrowheads and texts as they looked when the kept picture was taken.
#include "app/journeys/journey.h"

#include <string>

namespace {

class CurveDimensionJourney : public Journey {};

TEST_F(CurveDimensionJourney, ADrawingOfCurveDimensionsShowsTheirLeadersAndTexts) {
    Launch({std::string(QM_JOURNEY_DATA) + "/curvedims.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes and the trackball, clear of the pointer's readout at the bottom right.
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(
        Await("the dimensions' lines", [&](const Shot& s) { return s.Count(canvas, Dark) > 600; }));
    const Shot settled = Settled();
    const Rect ink = settled.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // Three groups side by side: the circle, the arc and the angle leave blank columns between.
    EXPECT_GT(ink.w, 300) << ink.Text();
    const Rect around{ink.x - 4, ink.y - 4, ink.w + 8, ink.h + 8};
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(around), "curvedims.png"));
}

} // namespace
