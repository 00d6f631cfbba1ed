// Dimensions as a person sees them: the program started on a drawing of two text-only
// dimensions shows their values with the tolerance and angle signs in the drawing's TrueType
// font, looking as they did when the kept picture was taken.
#include "app/journeys/journey.h"

#include "modeling/macfiles/sys_screenshot.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DimensionJourney : public Journey {};

// The pixels against the kept picture: within 3 a channel on all but 0.5 % of them. With
// QM_UPDATE_GOLDEN set the picture is kept instead: look at it, then commit it.
void ExpectGolden(const Shot& shot, const std::string& name) {
    const Rect& a = shot.Area();
    std::vector<uint32_t> pixels;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x)
            pixels.push_back(shot.At(x, y) | 0xFF000000u);
    const std::string golden = std::string(QM_JOURNEY_GOLDEN) + "/" + name;
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        EXPECT_TRUE(SYS_WritePNG(golden.c_str(), pixels.data(), a.w, a.h));
        return;
    }
    std::vector<uint32_t> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(SYS_ReadPNG(golden.c_str(), &expected, &w, &h)) << golden;
    ASSERT_EQ(w, a.w);
    ASSERT_EQ(h, a.h);
    long differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int s : {0, 8, 16})
            if (std::abs(int((pixels[i] >> s) & 255) - int((expected[i] >> s) & 255)) > 3) {
                ++differ;
                break;
            }
    EXPECT_LE(differ, long(pixels.size()) / 200) << name;
}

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
    ExpectGolden(settled.Crop(around), "dimensions.png");
}

} // namespace
