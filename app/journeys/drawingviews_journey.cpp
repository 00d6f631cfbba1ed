// Drawing views as a person sees them: a block's view shaded opens showing the block's faces
// in grey inside its frame, with no edge drawn through them, and keeps them when a click enters
// the view; a drawing of a block's view with a detail taken from it
// opens showing the block's edges, the detail circle and its letter in the view and the detail's
// own frame beside it; a click inside the block's view enters it, which puts the frame's handles
// and its corner tab round it, as they looked when the kept picture was taken, and a click on
// the sheet below leaves it without a handle left behind. The drawing
// wizard lays two blocks out on its sheet with everything inside the sheet's border, the title
// inside the title block and the views clear of it.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>

namespace {

class DrawingViewsJourney : public Journey {
protected:
    // Window: Tools, Mesh, Surfaces, Solids, View Tools, Drawing Views.
    static constexpr int kDrawingViewsRow = 5;
};

TEST_F(DrawingViewsJourney, AClickEntersTheBlocksViewAndShowsItsHandlesBesideTheDetail) {
    Launch({std::string(QM_JOURNEY_DATA) + "/drawingviews.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes and the trackball, clear of the pointer's readout at the bottom right.
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(Await("the two views", [&](const Shot& s) { return s.Count(canvas, Dark) > 300; }));
    const Shot before = Settled();
    const Rect ink = before.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // The block's view is the left one; its frame's top-left corner is the ink's. An entered
    // view's handles and corner tab are red.
    const Rect corner{ink.x - 6, ink.y - 6, 30, 20};
    auto red = [](uint32_t c) { return Coloured(c) && Red(c) > 0xC0; };
    const int cornerRed = before.Count(corner, red);
    ClickAt(ink.x + 40, ink.y + 40);
    Rest();
    ASSERT_TRUE(Await("the handles and the corner tab of the entered view",
                      [&](const Shot& s) { return s.Count(corner, red) > cornerRed + 10; }));
    const Shot entered = Settled();
    // The entered frame, drawn red, and the detail's frame beside it.
    const Rect frame = entered.Bounds(canvas, red);
    ASSERT_FALSE(frame.Empty());
    EXPECT_GT(frame.w, 100) << frame.Text();
    const int x0 = std::min(frame.x, ink.x) - 8, y0 = std::min(frame.y, ink.y) - 8;
    const int x1 = std::max(frame.Right(), ink.Right()) + 8;
    const int y1 = std::max(frame.Bottom(), ink.Bottom()) + 8;
    const Rect around{x0, y0, x1 - x0, y1 - y0};
    EXPECT_TRUE(LooksLikeGolden(entered.Crop(around), "drawingviews.png"));
    // A click on the empty sheet below the views leaves the view: its handles go with its
    // red frame, none is left behind in black.
    const Rect handle{frame.Right() - 7, frame.Bottom() - 7, 8, 8};
    const int handleDark = before.Count(handle, Dark);
    ClickAt(frame.x + 10, std::min(area.y + area.h - 30, y1 + 60));
    Rest();
    ASSERT_TRUE(
        Await("the view left", [&](const Shot& s) { return s.Count(corner, red) <= cornerRed; }));
    const Shot left = Settled();
    EXPECT_LE(left.Count(handle, Dark), handleDark + 2) << handle.Text();
}

// The grey of a shaded face: neither coloured, nor the white sheet, nor a black edge.
bool Shade(uint32_t c) {
    const int hi = std::max({Red(c), Green(c), Blue(c)});
    return !Coloured(c, 12) && hi >= 0x40 && hi <= 0xD8;
}

TEST_F(DrawingViewsJourney, AShadedViewShowsTheBlocksFacesInsideItsFrame) {
    Launch({std::string(QM_JOURNEY_DATA) + "/shadedview.vq3"});
    const Rect area = DrawingArea(X().Grab());
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(
        Await("the shaded block", [&](const Shot& s) { return s.Count(canvas, Shade) > 3000; }));
    const Shot shown = Settled();
    Keep("the shaded view", shown);
    const Rect body = shown.Bounds(canvas, Shade);
    ASSERT_FALSE(body.Empty());
    // Faces fill most of their box, in more than one brightness (three faces to the light),
    // and no edge, least of all a hidden one, is drawn through them.
    auto faces = [&](const Shot& s, int* bands, int* dark) {
        int n = 0;
        for (int y = body.y; y < body.Bottom(); ++y)
            for (int x = body.x; x < body.Right(); ++x) {
                const uint32_t c = s.At(x, y);
                if (Shade(c)) {
                    ++n;
                    ++bands[std::min(std::max({Red(c), Green(c), Blue(c)}) / 32, 7)];
                } else if (std::max({Red(c), Green(c), Blue(c)}) < 0x30) {
                    ++*dark;
                }
            }
        return n;
    };
    int bands[8] = {}, dark = 0;
    const int n = faces(shown, bands, &dark);
    EXPECT_GT(n, body.w * body.h * 45 / 100) << body.Text();
    EXPECT_GE(std::count_if(std::begin(bands), std::end(bands), [&](int b) { return b > n / 10; }),
              2);
    EXPECT_LT(dark, 100) << "edges over the faces";
    // Its dotted frame lies round the faces: nothing of them outside it.
    const Rect above{body.x, std::max(canvas.y, body.y - 40), body.w,
                     std::min(36, body.y - canvas.y)};
    EXPECT_EQ(shown.Count(above, Shade), 0) << above.Text();
    // A click on the block enters the view: its handles come, the faces stay.
    auto red = [](uint32_t c) { return Coloured(c) && Red(c) > 0xC0; };
    const int redBefore = shown.Count(canvas, red);
    ClickAt(body.CentreX(), body.CentreY());
    Rest();
    ASSERT_TRUE(Await("the entered view's handles",
                      [&](const Shot& s) { return s.Count(canvas, red) > redBefore + 40; }));
    const Shot entered = Settled();
    int after[8] = {}, darkAfter = 0;
    EXPECT_GT(faces(entered, after, &darkAfter), n * 9 / 10);
    EXPECT_LT(darkAfter, 100);
}

TEST_F(DrawingViewsJourney, TheWizardsSheetHoldsItsTitleAndViewsInsideItsBorder) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    const Rect area = DrawingArea(X().Grab());
    const Rect drawing{area.x + 180, area.y + 10, area.w * 8 / 10 - 180, area.h * 85 / 100};
    ASSERT_TRUE(Await("the blocks", [&](const Shot& s) { return s.Count(drawing, Dark) > 300; }));
    // Everything selected by a box, then the wizard, confirmed as it opens.
    const Shot shown = Settled();
    const Rect blocks = shown.Bounds(drawing, Dark);
    PickTool(kSelectTool);
    AtRest();
    X().Drag(blocks.x - 20, blocks.y - 20, blocks.Right() + 20, blocks.Bottom() + 20);
    Barrier();
    const Shot selected = AtRest();
    // Window > Drawing Views shows the palette whose first button is the wizard.
    Choose(kWindow, kDrawingViewsRow);
    const Shot palette = AtRest();
    const Rect opened = selected.Changed(palette, {0, 22, X().Bounds().w, area.Bottom() - 22});
    ASSERT_TRUE(opened.h > 100 && opened.w < 80)
        << "the drawing views palette in " << opened.Text();
    // Its buttons, 24 pixels high, below its title strip: the first is Model To Sheet.
    ClickAt(opened.CentreX(), opened.y + 12 + 12);
    ASSERT_TRUE(Await("the wizard's dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    Key("Return");
    // The sheet, zoomed to fill the window: its border's top and bottom are the rows of ink
    // that reach across most of the window.
    Rect border;
    ASSERT_TRUE(
        Await("the sheet's border", [&](const Shot& s) { return SheetBorder(s, &border); }));
    const Shot sheet = Settled();
    Keep("the wizard's sheet", sheet);
    // Nothing lies outside the border (the palettes at the window's left left out).
    const Rect a = DrawingArea(sheet).Inset(4);
    const Rect outside[] = {{border.x, a.y, border.w, border.y - a.y},
                            {border.x, border.Bottom(), border.w, a.Bottom() - border.Bottom()},
                            {border.Right(), a.y, a.Right() - border.Right(), a.h}};
    for (const Rect& r : outside)
        EXPECT_TRUE(Blank(sheet, r)) << "ink outside the sheet in " << r.Text();
    // The title block is the border's lower right 6 x 2 of its 17 x 11 inches: the title shows
    // in its lower row, and just above the block no view reaches down.
    const double inch = border.w / 17.0;
    const int tbLeft = border.x + int(11 * inch), tbTop = border.Bottom() - int(2 * inch);
    const Rect titleRow{tbLeft + 4, tbTop + int(inch) + 4, border.Right() - tbLeft - 8,
                        int(inch) - 8};
    EXPECT_GT(sheet.Count(titleRow, Dark), 30) << "the title in the title block";
    const Rect above{tbLeft + 4, tbTop - int(0.4 * inch), border.Right() - tbLeft - 8,
                     int(0.4 * inch) - 3};
    EXPECT_TRUE(Blank(sheet, above)) << "a view reaching the title block";
}

} // namespace
