// The quick bar on a screen too narrow for all of a tool's fields: its scroll buttons, each
// greyed while it has nowhere to go, and the groove under the bar.
#include "app/journeys/journey.h"

#include <string>

namespace {

// The wrapper gives this suite's journeys a screen of 800 x 600 (run_journey_xvfb.sh).
constexpr int kNarrowWidth = 800;
// The status window's height; the bar's place in it; the groove's first column.
constexpr int kStatusHeight = 42, kBarLeft = 44, kBarHeight = 22, kGrooveLeft = 300;
// The bar ends this far short of the window's right edge.
constexpr int kBarEndsShort = 22;
constexpr uint32_t kArrowGrey = 0x808080, kBlack = 0x000000, kWhite = 0xFFFFFF;

class NarrowScreenJourney : public Journey {
protected:
    int Top() const { return X().Bounds().h - kStatusHeight; }
    Rect LeftButton() const { return {kBarLeft, Top() + 2, kBarHeight / 2, kBarHeight - 1}; }
    Rect RightButton() const {
        const int right = X().Bounds().w - kBarEndsShort;
        return {right - kBarHeight / 2 - 2, Top() + 2, kBarHeight / 2, kBarHeight - 1};
    }
    // Whether a scroll button's arrow is drawn black (it can scroll) or greyed; false for
    // neither, with what it shows in *what.
    static bool Arrow(const Shot& s, const Rect& button, bool* enabled, std::string* what) {
        const int black = s.CountColour(button, kBlack), grey = s.CountColour(button, kArrowGrey);
        *what = std::to_string(black) + " black and " + std::to_string(grey) + " grey pixels";
        if ((black > 0) == (grey > 0)) return false;
        *enabled = black > 0;
        return true;
    }
    // Waits until the left and right buttons show the states asked for.
    void ExpectButtons(const std::string& step, bool leftOn, bool rightOn) {
        SCOPED_TRACE(step);
        std::string left, right;
        Shot last;
        const bool shown = Await(
            step + ": the left arrow " + (leftOn ? "black" : "greyed") + ", the right one " +
                (rightOn ? "black" : "greyed"),
            [&](const Shot& s) {
                bool l = false, r = false;
                return Arrow(s, LeftButton(), &l, &left) && Arrow(s, RightButton(), &r, &right) &&
                       l == leftOn && r == rightOn;
            },
            &last);
        EXPECT_TRUE(shown) << "left: " << left << "; right: " << right;
        Keep(step, last);
    }
    // The white runs of the bar's edit boxes along the row through their middles.
    std::vector<std::pair<int, int>> Fields(const Shot& s) const {
        return s.Runs(Top() + 12, kWhite, 40);
    }
};

// The line tool's eight fields do not fit: the bar scrolls. At the first field the left arrow
// is greyed, once the last field shows the right one is, and a click on a greyed arrow moves
// nothing. A groove (a grey line over a white one) runs under the bar from the layer buttons to
// the bar's end.
TEST_F(NarrowScreenJourney, TheQuickBarsScrollArrowsAreGreyedAtItsEnds) {
    Launch();
    if (X().Bounds().w > kNarrowWidth)
        GTEST_SKIP() << "needs the narrow screen the journeys' wrapper gives this suite";
    PickTool(kLineTool);
    Shot shot;
    ASSERT_TRUE(Await(
        "the line tool's fields in the quick bar",
        [&](const Shot& s) { return Fields(s).size() >= 5; }, &shot));
    const std::size_t first = Fields(shot).size();
    EXPECT_LT(first, 8u) << "the bar holds all eight fields";
    ExpectButtons("as the tool starts", false, true);

    // The groove: a grey line over a white one, from the layer buttons to the bar's end.
    const int groove = Top() + kBarHeight + 2, end = X().Bounds().w - kBarEndsShort;
    for (int x : {kGrooveLeft + 4, (kGrooveLeft + end) / 2, end - 3}) {
        EXPECT_EQ(shot.At(x, groove), kArrowGrey) << "the groove's dark line at x " << x;
        EXPECT_EQ(shot.At(x, groove + 1), kWhite) << "the groove's light line at x " << x;
    }

    struct Click {
        const char* what;
        bool right; // the right button, else the left
        bool leftOn, rightOn;
    };
    const Click clicks[] = {
        {"a click on the greyed left arrow", false, false, true},
        {"one to the right", true, true, true},
        {"two to the right: the last field shows", true, true, false},
        {"a click on the greyed right arrow", true, true, false},
        {"one back to the left", false, true, true},
        {"back at the first field", false, false, true},
    };
    for (const Click& c : clicks) {
        const Rect b = c.right ? RightButton() : LeftButton();
        ClickAt(b.CentreX(), b.y + b.h / 2);
        ExpectButtons(c.what, c.leftOn, c.rightOn);
    }
    EXPECT_EQ(Fields(Settled()).size(), first) << "back at the first field, the same fields show";
}

} // namespace
