// View > Render Options as a person reaches it: in the Isometric view of two blocks, the Shade
// Options dialog's static mode set to Hidden takes the blocks' hidden edges away, and Redraw
// keeps them away.
#include "app/journeys/journey.h"

namespace {

// View menu rows (separators not counted).
constexpr int kIsometricRow = 7, kRenderOptionsRow = 29;

class RenderJourney : public Journey {};

TEST_F(RenderJourney, RenderOptionsSetsTheHiddenLineModeThatRedrawKeeps) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = DrawingArea(wire);
    ASSERT_FALSE(area.Empty());
    const int wireInk = wire.Count(area, Dark);
    ASSERT_GT(wireInk, 500) << "the blocks' edges";

    Choose(kView, kRenderOptionsRow);
    Rest();
    ASSERT_TRUE(
        Await("the Shade Options dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Rect box = ModalBox(Settled());
    // The static mode's pop-up opens its list over itself; Hidden is its seventh row.
    ClickAt(box.x + 200, box.y + 22);
    Settled();
    ClickAt(box.x + 195, box.y + 124);
    Settled();
    // OK, at the dialog's upper right.
    ClickAt(box.x + 320, box.y + 18);
    Rest();
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Shot hidden;
    const bool fewer = Await(
        "the hidden edges gone", [&](const Shot& s) { return s.Count(area, Dark) < wireInk - 100; },
        &hidden);
    if (!fewer) Fail("Hidden left the hidden edges on the screen", hidden);
    hidden = AtRest();

    Key("ctrl+r");
    const Shot redrawn = AtRest();
    int count = 0;
    const Rect changed =
        hidden.Changed(redrawn, {area.x, area.y, area.w - 17, area.h - 17}, &count);
    if (!changed.Empty()) {
        Keep("hidden lines, before Redraw", hidden);
        Fail("Redraw changed " + std::to_string(count) + " pixels in " + changed.Text(), redrawn);
    }
}

} // namespace
