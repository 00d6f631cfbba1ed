// A plane station's right-click menu as a person uses it: its last item, Section, makes the
// plane a section plane, which shows its point and takes the size of the drawing.
#include "app/journeys/journey.h"

#include <string>

namespace {

class PlaneSectionJourney : public Journey {};

TEST_F(PlaneSectionJourney, TheSectionItemOfAPlanesMenuChangesHowThePlaneShows) {
    constexpr int kSurfacesRow = 2, kPrimitivesItem = 0;
    Launch();
    const Shot start = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(start).y - 22};
    Choose(kWindow, kSurfacesRow);
    Shot shown = AtRest();
    Rect where = start.Changed(shown, area);
    if (!where.Empty() && start.Count(where, Dark) > shown.Count(where, Dark)) {
        const Shot hidden = shown;
        Choose(kWindow, kSurfacesRow);
        shown = AtRest();
        where = hidden.Changed(shown, area);
    }
    ASSERT_FALSE(where.Empty()) << "the Surfaces row opened no palette";
    const std::vector<Rect> families = PaletteButtons(shown, where);
    ASSERT_GT(families.size(), size_t(kPrimitivesItem)) << "the surface palette shows no buttons";
    ClickAt(families[kPrimitivesItem].CentreX(), families[kPrimitivesItem].CentreY());
    Rest();

    // The plane through three points of the canvas.
    const Rect canvas = Canvas(AtRest());
    const int x = canvas.x + canvas.w / 2, y = canvas.y + canvas.h / 2;
    ClickAt(x, y);
    ClickAt(x + 60, y);
    ClickAt(x, y + 60);
    Rest();
    PickTool(kSelectTool);
    Rest();
    const Shot placed = Settled();
    int px = 0, py = 0;
    ASSERT_TRUE(DarkNear(placed, x, y, 14, &px, &py)) << "no plane drawn about the first point";
    Keep("placed", placed);

    MoveTo(px, py);
    // The pointer at the plane, its snap mark there and none where it rested: the menu is all
    // that changes next.
    const Shot atPlane = Settled();
    X().Click(px, py, 3);
    Shot menu;
    ASSERT_TRUE(Await(
        "the plane's menu", [&](const Shot& s) { return atPlane.Changed(s, X().Bounds()).h > 150; },
        &menu));
    menu = Settled();
    Keep("menu", menu);
    const Rect list = atPlane.Changed(menu, {px, py, X().Bounds().w - px, X().Bounds().h - py});
    // The last item, Section, at the menu's foot.
    ClickAt(list.x + 40, list.Bottom() - 9);
    Rest();
    // Placed, the plane is a small square about its point; as a section plane it is sized to
    // the drawing, with its sides and cross lines drawn long.
    const Rect around = Rect{x - 400, y - 300, 800, 600}.Intersect(canvas);
    ASSERT_LT(LongestLevelRun(placed, around), 60) << "the plane is placed unsized";
    Shot after;
    if (!Await(
            "the plane sized as a section plane",
            [&](const Shot& s) { return LongestLevelRun(s, around) > 200 && ModalBox(s).Empty(); },
            &after))
        return;
    Keep("section", after);
}

} // namespace
