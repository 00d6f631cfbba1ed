// A filleted boolean solid made taller as a person does it, then laid out by the drawing wizard:
// a block less a cylinder, the hole's top rim blended, seen from the front. A face of the block
// picked with the select tool's faces-and-edges form (the pick list's first row), Ctrl+I, a
// thickness of 3 typed on the block page and applied: no alert comes up and the solid stands 3
// inches high, the blend following the top. The wizard's sheet then shows the taller block in its
// Front and Right views, their outlines whole and the hidden hole dashed, from above the hole
// with the blend's rim round it, and an isometric view besides.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The select tool's fly-out: the plain form and the one that picks faces and edges.
constexpr int kPlainSelect = 0, kDeepSelect = 2;
// Window: Tools, Mesh, Surfaces, Solids, View Tools, Drawing Views.
constexpr int kDrawingViewsRow = 5;

class WizardViewsJourney : public Journey {
protected:
    // What the wizard's sheet shows: its border, an inch of it, its left half and there the two
    // bands of rows with ink (the Top view above the Front view).
    struct Sheet {
        Shot shot;
        Rect border, half;
        double inch = 0;
        std::vector<std::pair<int, int>> bands;
    };
    // The model inside `box` selected whole by a box around it, then the drawing wizard from the
    // Drawing Views palette, confirmed as it opens: false once the failure is told.
    bool LayOut(const Rect& box, Sheet* out) {
        const Shot bare = AtRest();
        const Rect area{0, 22, X().Bounds().w, LowerStrips(bare).y - 22};
        X().Drag(box.x - 20, box.y - 20, box.Right() + 20, box.Bottom() + 20);
        Barrier();
        const Shot chosen = AtRest();
        Choose(kWindow, kDrawingViewsRow);
        const Shot palette = AtRest();
        const Rect views = chosen.Changed(palette, area);
        if (!(views.h > 100 && views.w < 80)) {
            Fail("no drawing views palette in " + views.Text(), palette);
            return false;
        }
        ClickAt(views.CentreX(), views.y + 12 + 12);
        if (!Await("the wizard's dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }))
            return false;
        Key("Return");
        if (!Await("the sheet's border",
                   [&](const Shot& s) { return SheetBorder(s, &out->border); }))
            return false;
        // At the sheet's scale of 1 the border is 17 inches wide.
        out->inch = out->border.w / 17.0;
        out->half = {out->border.x + 4, out->border.y + 4, out->border.w / 2 - 4,
                     out->border.h - 8};
        const auto twoViews = [&](const Shot& s) {
            out->bands.clear();
            for (int y = out->half.y; y < out->half.Bottom(); ++y) {
                if (s.Count({out->half.x, y, out->half.w, 1}, Dark) == 0) continue;
                if (out->bands.empty() || y > out->bands.back().second + 10)
                    out->bands.push_back({y, y});
                else
                    out->bands.back().second = y;
            }
            return out->bands.size() == 2 && ModalBox(s).Empty();
        };
        if (!Await("the Top and Front views in the sheet's left half", twoViews, &out->shot))
            return false;
        out->shot = Settled();
        if (!twoViews(out->shot)) {
            Fail("not two views in the sheet's left half but " + std::to_string(out->bands.size()),
                 out->shot);
            return false;
        }
        return true;
    }
};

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
    Sheet laid;
    if (!LayOut(edited.Bounds(middle, Dark), &laid)) return;
    const Shot& sheet = laid.shot;
    const Rect& border = laid.border;
    const double sheetInch = laid.inch;
    const Rect& half = laid.half;
    const std::vector<std::pair<int, int>>& bands = laid.bands;
    Keep("the wizard's sheet", sheet);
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
    // Both show their outlines drawn whole, and the hole, hidden inside the block, dashed: its
    // two sides 0.75 inch either side of the middle, ink along them with gaps.
    for (const Rect& v : {front, right}) {
        const int x0 = v.x + 1, y0 = v.y + 1, x1 = v.Right() - 2, y1 = v.Bottom() - 2;
        EXPECT_GT(InkAlong(sheet, x0, y0, x1, y0), 0.95) << "the top edge of " << v.Text();
        EXPECT_GT(InkAlong(sheet, x0, y1, x1, y1), 0.95) << "the bottom edge of " << v.Text();
        EXPECT_GT(InkAlong(sheet, x0, y0, x0, y1), 0.95) << "the left edge of " << v.Text();
        EXPECT_GT(InkAlong(sheet, x1, y0, x1, y1), 0.95) << "the right edge of " << v.Text();
        for (int side : {-1, 1}) {
            const int x = v.CentreX() + side * int(0.75 * sheetInch + 0.5);
            const double ink = InkAlong(sheet, x, v.y + v.h / 4, x, y1 - 4, 1);
            EXPECT_GT(ink, 0.3) << "the hidden side of the hole in " << v.Text();
            EXPECT_LT(ink, 0.95) << "dashed, the hidden side of the hole in " << v.Text();
        }
    }
    // Above the Right view the isometric one shows the block.
    const Rect iso{half.Right(), top.y - 4, border.Right() - 4 - half.Right(), top.h + 8};
    EXPECT_GT(sheet.Count(iso, Dark), 400) << "the isometric view in " << iso.Text();
    // From above the hole shows, with the blend's rim round it on the top face.
    const int cx = top.CentreX(), cy = top.CentreY();
    EXPECT_GT(InkOnCircle(sheet, cx, cy, int(0.75 * sheetInch + 0.5)), 0.9) << "the hole";
    EXPECT_GT(InkOnCircle(sheet, cx, cy, int(0.95 * sheetInch + 0.5)), 0.9) << "the blend's rim";
}

// A block with one upright edge blended, laid out by the wizard: from above its outline with
// the round corner and nothing else round it, from the front the blend's far edge dashed, and
// an isometric view besides.
TEST_F(WizardViewsJourney, ABlocksBlendedUprightEdgeIsDrawnRoundFromAboveAndDashedFromTheFront) {
    const std::string file = Scratch().File("filletedblock.vq3");
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/filletedblock.vq3", file);
    Launch({file});
    const Shot start = AtRest();
    const Rect canvas = DrawingArea(start);
    const Rect middle{canvas.x + 200, canvas.y + 20, canvas.w - 400, canvas.h - 150};
    const Rect solid = start.Bounds(middle, Dark);
    ASSERT_GT(solid.w, 100) << "the 4 x 3 block seen from above: " << solid.Text();
    Sheet laid;
    if (!LayOut(solid, &laid)) return;
    const Shot& sheet = laid.shot;
    Keep("the wizard's sheet", sheet);
    const double inch = laid.inch;
    const Rect top = sheet.Bounds({laid.half.x, laid.bands[0].first, laid.half.w,
                                   laid.bands[0].second - laid.bands[0].first + 1},
                                  Dark);
    const Rect front = sheet.Bounds({laid.half.x, laid.bands[1].first, laid.half.w,
                                     laid.bands[1].second - laid.bands[1].first + 1},
                                    Dark);
    // From above: the 4 x 3 outline; its corner at the blend is cut off round (no ink at the
    // sharp corner, ink along the quarter circle of radius 0.5).
    EXPECT_NEAR(top.w, 4 * inch, 4) << "the Top view " << top.Text();
    EXPECT_NEAR(top.h, 3 * inch, 4) << "the Top view " << top.Text();
    const int r = int(0.5 * inch + 0.5);
    EXPECT_TRUE(Blank(sheet, {top.Right() - 4, top.y, 4, 4})) << "the sharp corner is gone";
    const int cx = top.Right() - 1 - r, cy = top.y + r;
    int onArc = 0;
    for (int k = 1; k < 8; ++k) {
        const double a = k * 3.14159265 / 16;
        int fx = 0, fy = 0;
        if (DarkNear(sheet, cx + int(r * std::cos(a) + 0.5), cy - int(r * std::sin(a) + 0.5), 2,
                     &fx, &fy))
            ++onArc;
    }
    EXPECT_GE(onArc, 6) << "the blend's quarter circle";
    // Nothing below the block between the two views: no stray arc or line.
    EXPECT_TRUE(
        Blank(sheet, {laid.half.x, top.Bottom() + 3, laid.half.w, front.y - top.Bottom() - 6}))
        << "a line between the Top and Front views";
    // From the front: 4 x 2, the blend's far edge 0.5 inch in from the right, dashed.
    EXPECT_NEAR(front.w, 4 * inch, 4) << "the Front view " << front.Text();
    EXPECT_NEAR(front.h, 2 * inch, 4) << "the Front view " << front.Text();
    const int x = front.Right() - 1 - r;
    const double ink = InkAlong(sheet, x, front.y + 4, x, front.Bottom() - 4, 1);
    EXPECT_GT(ink, 0.3) << "the blend's far edge in " << front.Text();
    EXPECT_LT(ink, 0.95) << "dashed, the blend's far edge in " << front.Text();
    // The isometric view above the Right one.
    const Rect iso{laid.half.Right(), top.y - 4, laid.border.Right() - 4 - laid.half.Right(),
                   top.h + 8};
    EXPECT_GT(sheet.Count(iso, Dark), 300) << "the isometric view in " << iso.Text();
}

} // namespace
