// View > New View as a person reaches it: in the Isometric view of two blocks, the View
// Properties dialog's Azimuth and Elevation item, azimuth 0 and elevation 90, OK; the new view
// looks straight down, so the blocks' edges run level across the screen.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>

namespace {

// View menu rows from 0 (separators not counted).
constexpr int kIsometricRow = 7, kNewViewRow = 13;

class ViewPropsJourney : public Journey {};

TEST_F(ViewPropsJourney, AzimuthZeroElevationNinetyLooksStraightDown) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Shot iso = AtRest();
    const Rect canvas = Canvas(iso);
    ASSERT_FALSE(canvas.Empty());
    // Clear of the scroll bars.
    const Rect area{canvas.x, canvas.y, canvas.w - 17, canvas.h - 17};
    ASSERT_GT(iso.Count(area, Dark), 500) << "the blocks' edges";
    ASSERT_LT(LongestLevelRun(iso, area), 60) << "no edge runs level in the Isometric view";

    Choose(kView, kNewViewRow);
    Rest();
    ASSERT_TRUE(
        Await("the View Properties dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Rect box = ModalBox(Settled());
    // The create-by list opens over itself; its second row is Azimuth and Elevation.
    ClickAt(box.x + 162, box.y + 75);
    Settled();
    ClickAt(box.x + 162, box.y + 92);
    Settled();
    Retype(box.x + 76, box.y + 101, "0");
    Retype(box.x + 173, box.y + 101, "90");
    Settled();
    // OK, at the dialog's upper right.
    ClickAt(box.x + 368, box.y + 20);
    Rest();
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Shot down;
    const bool level = Await(
        "the blocks seen from above",
        [&](const Shot& s) { return s.Count(area, Dark) > 200 && LongestLevelRun(s, area) > 120; },
        &down);
    if (!level) Fail("the new view does not look straight down", down);
}

} // namespace
