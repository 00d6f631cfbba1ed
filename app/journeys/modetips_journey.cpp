// The mode buttons of a running tool as a person meets them: the pointer brought onto a button of
// the prompt strip in one move and left there brings up the button's tip beside it, and each
// button of the horizontal dimension tool tells its own mode.
#include "app/journeys/journey.h"

#include <string>
#include <vector>

namespace {

class ModeTipsJourney : public Journey {
protected:
    static constexpr int kDimensionTool = 8, kHorizontalDimension = 1;
    // The dark bevel of the prompt strip's mode buttons.
    static constexpr uint32_t kModeBevel = 0x5A5A6E;
};

TEST_F(ModeTipsJourney, APointerRestingOnAModeButtonShowsThatButtonsTip) {
    Launch();
    PickFromFlyOut(ToolButtons(X().Grab()), kDimensionTool, kHorizontalDimension);
    // Single, baseline and chain side by side at the strip's left, their bevels shared.
    Rect modes;
    ASSERT_TRUE(Await("the three mode buttons", [&](const Shot& s) {
        modes = s.Bounds({0, 24, 160, 36}, [](uint32_t c) { return c == kModeBevel; });
        return modes.w > 80;
    }));
    const Shot bar = AtRest();
    const int pitch = modes.w / 3;
    std::vector<Shot> tips;
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE("mode button " + std::to_string(b));
        const int x = modes.x + pitch * b + pitch / 2, y = modes.CentreY();
        // One move, as a quick hand makes it, then the pointer stays.
        X().Move(x, y);
        // The tip stands below and right of the pointer.
        const Rect tipArea{x + 2, y + 10, 240, 34};
        Shot tipped;
        if (!Await(
                "the button's tip beside the pointer",
                [&](const Shot& s) {
                    return s.Count(tipArea, Dark) > 40 && !s.SameAs(bar, tipArea);
                },
                &tipped))
            return;
        tips.push_back(tipped.Crop(tipArea));
    }
    // Each tip tells its own mode.
    auto same = [](const Shot& a, const Shot& b) {
        for (int y = 0; y < a.Area().h; ++y)
            for (int x = 0; x < a.Area().w; ++x)
                if (a.At(a.Area().x + x, a.Area().y + y) != b.At(b.Area().x + x, b.Area().y + y))
                    return false;
        return true;
    };
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_FALSE(same(tips[a], tips[b]))
                << "buttons " << a << " and " << b << " show one tip";
    // Back over the drawing, the tip goes.
    Rest();
    const Rect lastTip{modes.x + pitch * 2 + pitch / 2 + 2, modes.CentreY() + 10, 240, 34};
    EXPECT_TRUE(Await("the tip gone with the pointer",
                      [&](const Shot& s) { return s.SameAs(bar, lastTip); }));
}

} // namespace
