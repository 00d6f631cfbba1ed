// Window > Render Library as a person opens it: a palette of thumbnails over the drawing, each
// library item without a stored preview showing the "no preview" picture (a grey square crossed
// from corner to corner), and the row checked while it shows.
#include "app/journeys/journey.h"

namespace {

class RenLibJourney : public Journey {};

constexpr int kRenderLibraryRow = 9; // rows counted without the separators
constexpr uint32_t kNoPreviewFill = 0xE0E0E0;

TEST_F(RenLibJourney, TheRowOpensAGridOfNoPreviewPictures) {
    Launch();
    const Shot before = AtRest();
    Choose(kWindow, kRenderLibraryRow);
    Shot after;
    const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
    const bool shown = Await(
        "the render library palette",
        [&](const Shot& s) { return s.CountColour(area, kNoPreviewFill) > 0; }, &after);
    ASSERT_TRUE(shown);
    after = AtRest();
    const Rect where = before.Changed(after, area);
    ASSERT_FALSE(where.Empty()) << "the palette shows";
    // The backgrounds come first: three of them, none with a stored preview.
    const Rect fillBox = after.Bounds(where, [](uint32_t c) { return c == kNoPreviewFill; });
    const int fill = after.CountColour(where, kNoPreviewFill);
    if (fill < 3 * 2500 || fillBox.w < 3 * 63) Fail("fewer than three no-preview pictures", after);
    // Each picture is crossed: dark pixels on the diagonal of the first one.
    const Rect first = after.Bounds({fillBox.x, fillBox.y, 70, 62},
                                    [](uint32_t c) { return c == kNoPreviewFill; });
    const int cx = first.x + first.w / 2, cy = first.y + first.h / 2;
    const auto grey = [](uint32_t c) { return (c & 0xFF) < 180 && ((c >> 8) & 0xFF) < 180; };
    EXPECT_GT(after.Count({cx - 3, cy - 3, 7, 7}, grey), 0)
        << "the cross meets in the middle of " << first.Text() << " in " << fillBox.Text();
    EXPECT_EQ(after.Count({cx + 8, cy - 2, 5, 5}, grey), 0) << "beside the cross, the grey fill";
    // The row is checked while the palette shows.
    const Menu menu = OpenMenu(kWindow);
    const Rect r = menu.rows[kRenderLibraryRow];
    EXPECT_GT(menu.shot.Count({menu.box.x + 3, r.y + 2, 15, r.h - 4}, Dark), 0)
        << "the row is not checked while its palette shows";
    CloseMenu(menu);
    AtRest();
    EXPECT_TRUE(Running());
}

} // namespace
