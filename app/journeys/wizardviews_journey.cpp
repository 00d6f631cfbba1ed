// A filleted boolean solid made taller as a person does it, then laid out by the drawing wizard:
// a block less a cylinder, the hole's top rim blended, seen from the front. A face of the block
// picked with the select tool's faces-and-edges form (the pick list's first row), Ctrl+I, a
// thickness of 3 typed on the block page and applied: no alert comes up and the solid stands 3
// inches high, the blend following the top. The wizard's sheet then shows the taller block in its
// Front and Right views, their outlines whole and the hidden hole left out, and from above the
// hole with the blend's rim round it.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The select tool's fly-out: the plain form and the one that picks faces and edges.
constexpr int kPlainSelect = 0, kDeepSelect = 2;
// Window: Tools, Mesh, Surfaces, Solids, View Tools, Drawing Views.
constexpr int kDrawingViewsRow = 5;

class WizardViewsJourney : public Journey {};

TEST_F(WizardViewsJourney, TheBlendedHoleFollowsTheTallerBlockIntoTheWizardsViews) {
    const std::string file = Scratch().File("wizardviews.vq3");
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/wizardviews.vq3", file);
    Launch({file});
    const Shot start = AtRest();
    const Rect canvas = DrawingArea(start);
    // Clear of the trackball at the left and the grid's mark at the bottom right.
    const Rect middle{canvas.x + 200, canvas.y + 20, canvas.w - 400, canvas.h - 150};
    const Rect solid = start.Bounds(middle, Dark);
    ASSERT_GT(solid.w, 100) << "the 4 x 2 front of the solid: " << solid.Text();
    ASSERT_NEAR(solid.w, 2 * solid.h, 6) << "the 4 x 2 front of the solid: " << solid.Text();
    const int inch = solid.w / 4;

    // The block's front face, picked left of the hole.
    PickFromFlyOut(ToolButtons(start), kSelectTool, kDeepSelect);
    const Shot bare = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(bare).y - 22};
    // The click meets the front and the back faces: the pick list beside the cursor offers
    // both, and its first row takes one of them (both are the block's).
    const int px = solid.x + inch / 2, py = solid.CentreY();
    ClickAt(px, py);
    Rect list;
    Shot shown;
    if (!Await(
            "the pick list of the two faces",
            [&](const Shot& s) {
                list = bare.Changed(s, {px + 12, py - 30, area.Right() - px - 12, 120});
                return list.w > 150 && list.h >= 30;
            },
            &shown))
        return;
    // Its first row: the first line of text below the title strip, which lies between the
    // first two rules across the list.
    int rules = 0, text = -1;
    for (int y = list.y; y < list.Bottom() && text < 0; ++y) {
        const int n = shown.Count({list.x + 8, y, 100, 1}, Dark);
        if (n >= 90)
            ++rules;
        else if (rules >= 2 && n > 4)
            text = y;
    }
    if (text < 0) {
        Fail("no row of text in the pick list " + list.Text(), shown);
        return;
    }
    ClickAt(list.x + 40, text + 4);
    Rest();
    const Shot selected = AtRest();
    // The height is the block page's third field; then Apply.
    Rect where;
    const Rect client =
        ApplyOnEditPage(selected, "the block page in the palette", 100, 101, "3", &where);
    if (client.Empty()) return;
    const Shot applied = Settled(std::chrono::milliseconds(1500));
    Keep("applied", applied);
    // No alert: the toolkit's grey shows nowhere in the drawing but in the palette.
    constexpr uint32_t kDialogGround = 0xECECEC;
    const Rect inside = canvas.Inset(4);
    const int grey = applied.CountColour(inside, kDialogGround) -
                     applied.CountColour(where.Intersect(inside), kDialogGround);
    if (grey > 2000) {
        Fail("an alert came up as the height was applied", applied);
        return;
    }
    EXPECT_EQ(AppLog().find("could not be found"), std::string::npos) << AppLog();
    // Left of the palette the solid stands 3 inches high on the same floor.
    const Rect left{solid.x - 4, middle.y, where.x - 2 - (solid.x - 4), middle.h};
    const Rect taller = applied.Bounds(left, Dark);
    if (taller.Empty() || std::abs(taller.Bottom() - solid.Bottom()) > 3 ||
        std::abs(taller.h - 3 * inch) > 6) {
        Fail("the solid is not 3 inches high: its left part is " + taller.Text() + ", it was " +
                 solid.Text(),
             applied);
        return;
    }
    // Done closes the palette.
    ClickAt(client.x + 164, client.y + 283);
    Rest();
    const Shot edited = AtRest();

    // The solid selected whole by a box, then the wizard, confirmed as it opens.
    PickFromFlyOut(ToolButtons(edited), kSelectTool, kPlainSelect);
    const Rect box = edited.Bounds(middle, Dark);
    AtRest();
    X().Drag(box.x - 20, box.y - 20, box.Right() + 20, box.Bottom() + 20);
    Barrier();
    const Shot chosen = AtRest();
    Choose(kWindow, kDrawingViewsRow);
    const Shot palette = AtRest();
    const Rect views = chosen.Changed(palette, area);
    ASSERT_TRUE(views.h > 100 && views.w < 80) << "the drawing views palette in " << views.Text();
    ClickAt(views.CentreX(), views.y + 12 + 12);
    ASSERT_TRUE(Await("the wizard's dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    Key("Return");
    Rect border;
    ASSERT_TRUE(
        Await("the sheet's border", [&](const Shot& s) { return SheetBorder(s, &border); }));
    const Shot sheet = Settled();
    Keep("the wizard's sheet", sheet);

    // At the sheet's scale of 1 the border is 17 inches wide. Its left half holds the Top view
    // above the Front view: two bands of rows with ink.
    const double sheetInch = border.w / 17.0;
    const Rect half{border.x + 4, border.y + 4, border.w / 2 - 4, border.h - 8};
    std::vector<std::pair<int, int>> bands;
    for (int y = half.y; y < half.Bottom(); ++y) {
        if (sheet.Count({half.x, y, half.w, 1}, Dark) == 0) continue;
        if (bands.empty() || y > bands.back().second + 10)
            bands.push_back({y, y});
        else
            bands.back().second = y;
    }
    if (bands.size() != 2) {
        Fail("not two views in the sheet's left half but " + std::to_string(bands.size()), sheet);
        return;
    }
    const Rect top =
        sheet.Bounds({half.x, bands[0].first, half.w, bands[0].second - bands[0].first + 1}, Dark);
    const Rect front =
        sheet.Bounds({half.x, bands[1].first, half.w, bands[1].second - bands[1].first + 1}, Dark);
    const Rect right = sheet.Bounds(
        {half.Right(), front.y - 4, border.Right() - 4 - half.Right(), front.h + 8}, Dark);
    // The Front view: the block 4 inches long and now 3 high, below the Top view and as long.
    EXPECT_NEAR(front.w, 4 * sheetInch, 4) << "the Front view " << front.Text();
    EXPECT_NEAR(front.h, 3 * sheetInch, 4) << "the Front view " << front.Text();
    EXPECT_NEAR(front.x, top.x, 3) << "the Front view " << front.Text() << " below " << top.Text();
    EXPECT_NEAR(front.w, top.w, 3) << "the Front view " << front.Text() << " below " << top.Text();
    // The Right view beside it: 3 inches deep and as high.
    EXPECT_NEAR(right.w, 3 * sheetInch, 4) << "the Right view " << right.Text();
    EXPECT_NEAR(right.h, front.h, 3) << "the Right view " << right.Text();
    // Both show their outlines drawn whole, and the hole, hidden inside the block, is left out:
    // no line of it inside their outlines.
    for (const Rect& v : {front, right}) {
        const int x0 = v.x + 1, y0 = v.y + 1, x1 = v.Right() - 2, y1 = v.Bottom() - 2;
        EXPECT_GT(InkAlong(sheet, x0, y0, x1, y0), 0.95) << "the top edge of " << v.Text();
        EXPECT_GT(InkAlong(sheet, x0, y1, x1, y1), 0.95) << "the bottom edge of " << v.Text();
        EXPECT_GT(InkAlong(sheet, x0, y0, x0, y1), 0.95) << "the left edge of " << v.Text();
        EXPECT_GT(InkAlong(sheet, x1, y0, x1, y1), 0.95) << "the right edge of " << v.Text();
        EXPECT_TRUE(Blank(sheet, v.Inset(5))) << "a line inside the view " << v.Text();
    }
    // From above the hole shows, with the blend's rim round it on the top face.
    const int cx = top.CentreX(), cy = top.CentreY();
    EXPECT_GT(InkOnCircle(sheet, cx, cy, int(0.75 * sheetInch + 0.5)), 0.9) << "the hole";
    EXPECT_GT(InkOnCircle(sheet, cx, cy, int(0.95 * sheetInch + 0.5)), 0.9) << "the blend's rim";
}

} // namespace
