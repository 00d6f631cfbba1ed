// Tolerance callouts and section labels as a person sees them: the program started on a drawing
// of a position callout with its size callout and a vertical section label shows the leader,
// the frame with its cells, the symbols as glyphs of the program's own symbol font, the datum
// letters, and the label's line, legs, arrows and letters, as they looked when the kept picture
// was taken.
#include "app/journeys/journey.h"

#include <string>

namespace {

class GDTJourney : public Journey {};

TEST_F(GDTJourney, ACalloutAndASectionLabelShowTheirFramesSymbolsAndLetters) {
    Launch({std::string(QM_JOURNEY_DATA) + "/gdt.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes and the trackball, clear of the pointer's readout at the bottom right.
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(Await("the callout and the label",
                      [&](const Shot& s) { return s.Count(canvas, Dark) > 400; }));
    const Shot settled = Settled();
    const Rect ink = settled.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // The callout on the left and the label on the right leave a blank stretch between them.
    EXPECT_GT(ink.w, 250) << ink.Text();
    const Rect around{ink.x - 4, ink.y - 4, ink.w + 8, ink.h + 8};
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(around), "gdt.png"));
}

} // namespace
