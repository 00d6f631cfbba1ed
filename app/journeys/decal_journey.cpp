// A decal as a person sees it: a drawing with a block whose top face carries a red decal opens
// with the decal's outline and axes drawn on the block, in the decal's own colour.
#include "app/journeys/journey.h"

#include <cstdlib>

namespace {

bool Red(uint32_t c) {
    return ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
}

class DecalJourney : public Journey {};

TEST_F(DecalJourney, TheDecalShowsOnItsBlock) {
    Launch({std::string(QM_JOURNEY_DATA) + "/decal.vq3"});
    Shot last;
    const bool shown = Await(
        "the decal's outline in red", [&](const Shot& s) { return s.Count(Canvas(s), Red) > 60; },
        &last);
    ASSERT_TRUE(shown);
    const Shot settled = Settled();
    const Rect red = settled.Bounds(Canvas(settled), Red);
    ASSERT_FALSE(red.Empty());
    // A square outline 2 wide with its two axes 2 long from the centre: 3 by 3 in all.
    EXPECT_NEAR(double(red.w) / double(red.h), 1.0, 0.2) << red.w << " x " << red.h;
    // Inside the outline, clear of the axes, is the block's top, not the decal's ink.
    const Rect quarter{red.x + red.w / 9, red.y + red.h * 4 / 9, red.w / 6, red.h / 6};
    EXPECT_EQ(settled.Count(quarter, Red), 0) << "the decal draws as its outline";
}

} // namespace
