// A user view as a person makes it and goes back to it: in the Isometric view of two blocks,
// View > New View by azimuth 0 and elevation 90 looks straight down; after the Isometric view
// again, the new view's row in View > Show View brings the view from above back.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>

namespace {

// View menu rows from 0 (separators not counted).
constexpr int kIsometricRow = 7, kNewViewRow = 13, kShowViewRow = 14;

class UserViewsJourney : public Journey {
protected:
    // Whether the drawing shows the blocks from above (their edges level) or not.
    bool FromAbove(const Shot& s) const {
        return s.Count(area_, Dark) > 200 && LongestLevelRun(s, area_) > 120;
    }
    bool Askew(const Shot& s) const {
        return s.Count(area_, Dark) > 200 && LongestLevelRun(s, area_) < 60;
    }
    Rect area_;
};

TEST_F(UserViewsJourney, AViewMadeWithNewViewIsChosenAgainFromShowView) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Shot iso = AtRest();
    const Rect canvas = Canvas(iso);
    ASSERT_FALSE(canvas.Empty());
    // Clear of the scroll bars.
    area_ = Rect{canvas.x, canvas.y, canvas.w - 17, canvas.h - 17};
    ASSERT_TRUE(Askew(iso)) << "no edge runs level in the Isometric view";

    // View > New View, Azimuth and Elevation: 0 and 90.
    Choose(kView, kNewViewRow);
    Rest();
    ASSERT_TRUE(
        Await("the View Properties dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Rect box = ModalBox(Settled());
    ClickAt(box.x + 162, box.y + 75);
    Settled();
    ClickAt(box.x + 162, box.y + 92);
    Settled();
    Retype(box.x + 76, box.y + 101, "0");
    Retype(box.x + 173, box.y + 101, "90");
    Settled();
    ClickAt(box.x + 368, box.y + 20);
    Rest();
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Shot down;
    if (!Await(
            "the blocks seen from above", [&](const Shot& s) { return FromAbove(s); }, &down))
        Fail("the new view does not look straight down", down);

    Choose(kView, kIsometricRow);
    Rest();
    Shot askew;
    if (!Await(
            "the Isometric view again", [&](const Shot& s) { return Askew(s); }, &askew))
        Fail("the Isometric view did not come back", askew);

    // View > Show View opens beside its row with the new view's name as its one row.
    const Menu view = OpenMenu(kView);
    ASSERT_GT(view.rows.size(), size_t(kShowViewRow));
    const Rect row = view.rows[kShowViewRow];
    MoveTo(row.x + 40, row.CentreY());
    Shot listed;
    const Rect beside{view.box.Right() + 2, row.y, 60, row.h};
    if (!Await(
            "the Show View submenu", [&](const Shot& s) { return s.Count(beside, Dark) > 10; },
            &listed))
        Fail("View > Show View lists no view", listed);
    Keep("the user view in Show View", listed);
    MoveTo(view.box.Right() + 40, row.CentreY());
    ClickAt(view.box.Right() + 40, row.CentreY());
    Rest();
    Shot chosen;
    if (!Await(
            "the view from above chosen", [&](const Shot& s) { return FromAbove(s); }, &chosen))
        Fail("choosing the view in Show View did not bring it back", chosen);
    Keep("the user view chosen again", chosen);
}

} // namespace
