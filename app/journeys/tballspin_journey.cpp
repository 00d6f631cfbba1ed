// The trackball's arrow zones as a person spins the view with them: while the view spins the
// Edit Object palette is out of the way, and the click that ends the spin brings it back.
#include "app/journeys/journey.h"

#include <string>

namespace {

class TrackBallSpinJourney : public Journey {
protected:
    // A point of the trackball given in its window's own pixels (100 x 105 picture, the ball's
    // middle at (50, 52)), from the ball's middle rows on the screen.
    void ClickBall(const Rect& sphere, int x, int y) {
        const int cx = sphere.x + sphere.w / 2, cy = sphere.y + sphere.h / 2;
        ClickAt(cx - 50 + x, cy - 52 + y);
    }
};

TEST_F(TrackBallSpinJourney, ASpinPutsTheEditObjectPaletteAwayUntilItEnds) {
    Launch();
    const Shot start = AtRest();
    const Rect sphere = TrackBallRows(start);
    if (sphere.w < 60 || sphere.h < 30) {
        Fail("no trackball ball on the screen", start);
        return;
    }
    Rect frame;
    if (OpenEditObject(start, &frame).Empty()) return;
    const Shot shown = AtRest();

    // The mode icon gives the button picture; its middle switches spinning on.
    ClickBall(sphere, 89, 9);
    Rest();
    const Rect picture{sphere.x - 8, sphere.y + sphere.h / 2 - 50, sphere.w + 16, 100};
    Shot buttons;
    if (!Await(
            "the trackball's button picture",
            [&](const Shot& s) { return !s.SameAs(shown, picture); }, &buttons))
        return;
    ClickBall(sphere, 50, 52);
    Rest();
    const Shot ready = AtRest();
    ASSERT_TRUE(ready.SameAs(shown, frame)) << "the palette stays while nothing spins";

    // The top arrow spins the view about the screen's x axis until the next click.
    ClickBall(sphere, 50, 12);
    Shot spinning;
    if (!Await(
            "the Edit Object palette put away while the view spins",
            [&](const Shot& s) { return !s.SameAs(ready, frame); }, &spinning)) {
        Keep("before the spin", ready);
        return;
    }
    const Rect canvas = Canvas(ready);
    ClickAt(canvas.x + canvas.w / 2, canvas.Bottom() - 30);
    Rest();
    Shot after;
    if (!Await(
            "the Edit Object palette back once the spin ended",
            [&](const Shot& s) { return s.SameAs(ready, frame); }, &after))
        Keep("spinning", spinning);
}

} // namespace
