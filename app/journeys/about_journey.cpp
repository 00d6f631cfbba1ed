// The About box as a person meets it: chosen from the application menu it shows the splash
// picture, the credits strip and the version line over an OK button, as its golden picture
// does, and OK takes it away again.
#include "app/journeys/journey.h"

#include <cstdlib>

namespace {

class AboutJourney : public Journey {
protected:
    // The credits strip: a dark blue band darkening downwards, which nothing else shows.
    static bool StripColour(uint32_t c) {
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        return r >= 38 && r <= 72 && std::abs(g - r - 10) <= 2 && std::abs(b - r - 40) <= 2;
    }
};

TEST_F(AboutJourney, TheAboutBoxShowsItsPictureAndVersionAndOkClosesIt) {
    Launch();
    const Shot before = AtRest();
    Choose(kAppMenu, 0);
    Rest();
    Rect strip;
    ASSERT_TRUE(Await("the About box", [&](const Shot& s) {
        strip = s.Bounds(X().Bounds(), StripColour);
        return strip.w >= 500 && strip.h >= 30;
    }));
    const Shot shown = Settled();
    strip = shown.Bounds(X().Bounds(), StripColour);
    // The picture above the strip, the version line on it, OK below.
    const Rect box{strip.x, strip.y - 350, 530, 420};
    const Shot about = shown.Crop(box);
    EXPECT_TRUE(LooksLikeGolden(about, "about_box.png"));
    ClickAt(box.CentreX(), box.y + 350 + 53);
    Rest();
    ASSERT_TRUE(Await("the About box to close",
                      [&](const Shot& s) { return s.Bounds(X().Bounds(), StripColour).w < 100; }));
    const Shot closed = AtRest();
    EXPECT_TRUE(closed.SameAs(before, {0, 22, X().Bounds().w, LowerStrips(closed).y - 22}))
        << "the screen is as it was";
}

} // namespace
