// The palettes as a person meets them: the Window menu names and opens each one with its icons,
// a held tool opens its fly-out, and palettes float above the drawing window.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class PalettesJourney : public Journey {
protected:
    // Where the screen changed between two pictures, below the menu bar and above the strips.
    Rect ChangedWindow(const Shot& before, const Shot& after) const {
        const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
        return before.Changed(after, area);
    }
    // Chooses a row of the Window menu and waits, with the pointer back at rest, until the
    // screen is still.
    Shot ChooseWindowRow(int row) {
        Choose(kWindow, row);
        return AtRest();
    }
};

// One row of the Window menu that shows and hides a palette, by its place in the menu.
class PaletteRowJourney : public PalettesJourney, public ::testing::WithParamInterface<int> {};

TEST_P(PaletteRowJourney, TheRowOpensItsPaletteWithItsIconsChecksItselfAndClosesItAgain) {
    const int row = GetParam();
    Launch();
    const Shot before = AtRest();
    {
        // A greyed row's palette is not built yet: it is not chosen.
        const Menu menu = OpenMenu(kWindow);
        ASSERT_LT(row, static_cast<int>(menu.rows.size()));
        const bool greyed = RowHasText(menu.shot, menu, menu.rows[row]) &&
                            !RowEnabled(menu.shot, menu, menu.rows[row]);
        CloseMenu(menu);
        AtRest();
        if (greyed) GTEST_SKIP() << "the row is greyed";
    }
    Shot after = ChooseWindowRow(row);
    Rect where = ChangedWindow(before, after);
    // A palette that was shown leaves the plain ground behind it (the drawing's white or the
    // desktop) when the row hides it, its icons and title gone; the next choice shows it again.
    const bool wasShown = !where.Empty() && before.Count(where, Dark) > after.Count(where, Dark);
    if (wasShown) {
        const Shot hidden = after;
        after = ChooseWindowRow(row);
        where = ChangedWindow(hidden, after);
    }
    if (where.Empty()) {
        Fail("the row opened no palette", after);
        return;
    }
    // A palette of tools shows an icon on every button; the show/hide palette is a list of its
    // commands' names.
    const std::vector<Rect> buttons = PaletteButtons(after, where);
    if (buttons.empty() && after.Count(where.Inset(14), Dark) < 40)
        Fail("the palette in " + where.Text() + " shows neither icons nor text", after);
    for (const Rect& b : buttons)
        if (!HasIcon(after, b)) {
            Fail("the palette's button at " + b.Text() + " has no icon", after);
            break;
        }
    // The row is checked while its palette shows.
    const Menu menu = OpenMenu(kWindow);
    const Rect r = menu.rows[row];
    EXPECT_GT(menu.shot.Count({menu.box.x + 3, r.y + 2, 15, r.h - 4}, Dark), 0)
        << "the row is not checked while its palette shows";
    CloseMenu(menu);
    AtRest();
    if (wasShown) return;
    // Hidden again, the drawing shows where the palette was.
    const Shot closed = ChooseWindowRow(row);
    if (!ChangedWindow(closed, before).Empty()) {
        Keep("before the palette opened", before);
        Fail("hiding the palette left the screen changed", closed);
    }
}

// The Window menu's rows 0 to 7 (tools, meshes, surfaces, solids, views, sheet tools, assembly,
// lights), 8 (show/hide, which opens the second group), 9 (snap filters, a column of named boxes)
// and 14 (symbols) show and hide palettes.
std::string RowName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Tools",      "Meshes",   "Surfaces", "Solids",  "Views",
                                         "SheetTools", "Assembly", "Lights",   "ShowHide"};
    if (info.param == 9) return "SnapFilters";
    return info.param == 14 ? "Symbols" : kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Rows, PaletteRowJourney,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14), RowName);

// Window > Attributes opens the bill-of-materials palette with its templates and buttons, checks
// its row while it shows, and the row hides it again.
TEST_F(PalettesJourney, TheAttributesRowOpensTheBillOfMaterialsPaletteAndClosesItAgain) {
    constexpr int kAttributesRow = 17; // rows counted without the separators
    Launch();
    const Shot before = AtRest();
    {
        const Menu menu = OpenMenu(kWindow);
        ASSERT_LT(kAttributesRow, static_cast<int>(menu.rows.size()));
        EXPECT_TRUE(RowEnabled(menu.shot, menu, menu.rows[kAttributesRow]));
        CloseMenu(menu);
        AtRest();
    }
    const Shot shown = ChooseWindowRow(kAttributesRow);
    const Rect where = ChangedWindow(before, shown);
    if (where.Empty()) {
        Fail("Attributes opened no palette", shown);
        return;
    }
    // Its template list and button captions are text.
    if (shown.Count(where.Inset(14), Dark) < 40)
        Fail("the palette in " + where.Text() + " shows no text", shown);
    const Menu menu = OpenMenu(kWindow);
    const Rect r = menu.rows[kAttributesRow];
    EXPECT_GT(menu.shot.Count({menu.box.x + 3, r.y + 2, 15, r.h - 4}, Dark), 0)
        << "the row is not checked while its palette shows";
    CloseMenu(menu);
    AtRest();
    const Shot closed = ChooseWindowRow(kAttributesRow);
    if (!ChangedWindow(closed, before).Empty()) {
        Keep("before the palette opened", before);
        Fail("hiding the palette left the screen changed", closed);
    }
}

// Window > Equations opens the equations palette over an empty drawing: a name typed into the
// grid's empty row makes a variable, and an expression typed for it shows its value beside it.
TEST_F(PalettesJourney, TheEquationsRowOpensTheGridAndATypedVariableShowsItsValue) {
    constexpr int kEquationsRow = 16; // rows counted without the separators
    Launch();
    const Shot before = AtRest();
    const Shot shown = ChooseWindowRow(kEquationsRow);
    const Rect where = ChangedWindow(before, shown);
    if (where.w < 280 || where.h < 300) {
        Fail("Equations opened no palette of its size: " + where.Text(), shown);
        return;
    }
    // The palette's client area is its lower 290 by 325; the grid starts 44 below its top, and
    // its columns are the name (5 to 65), the value (65 to 125) and the expression.
    const int left = where.Right() - 290, top = where.Bottom() - 325;
    const int row = top + 44 + 10;
    const Rect valueCell{left + 67, top + 46, 56, 17};
    const Rect nameCell{left + 7, top + 46, 56, 17};
    if (shown.Count(nameCell, Dark) > 0 || shown.Count(valueCell, Dark) > 0) {
        Fail("the empty drawing's grid shows a row", shown);
        return;
    }
    ClickAt(left + 5 + 30, row);
    AtRest();
    Type("w");
    Key("Return");
    const Shot named = AtRest();
    if (named.Count(nameCell, Dark) < 5) {
        Fail("the typed name is not in the grid's first row", named);
        return;
    }
    ClickAt(left + 5 + 160, row);
    AtRest();
    Type("2*3");
    Key("Return");
    const Shot valued = AtRest();
    // The value column shows 6.00 where the new row showed nothing.
    if (valued.Count(valueCell, Dark) < 10) {
        Keep("with the name typed", named);
        Fail("the value of the typed expression does not show", valued);
    }
    const Menu menu = OpenMenu(kWindow);
    const Rect r = menu.rows[kEquationsRow];
    EXPECT_GT(menu.shot.Count({menu.box.x + 3, r.y + 2, 15, r.h - 4}, Dark), 0)
        << "the row is not checked while its palette shows";
    CloseMenu(menu);
    AtRest();
}

// Window > Selection Filter opens the palette of types, layers and colours, every row
// highlighted: Clear All leaves no row highlighted, Select All brings them all back, and the row
// hides the palette again.
TEST_F(PalettesJourney, TheSelectionFilterRowOpensListsThatClearAllAndSelectAllChange) {
    constexpr int kSelectionFilterRow = 13; // rows counted without the separators
    Launch();
    const Shot before = AtRest();
    const Shot shown = ChooseWindowRow(kSelectionFilterRow);
    const Rect where = ChangedWindow(before, shown);
    if (where.w < 380 || where.h < 140) {
        Fail("Selection Filter opened no palette of its size: " + where.Text(), shown);
        return;
    }
    // The client area is the palette's lower 380 by 140; the type list lies in the first column
    // and the buttons along the bottom right.
    const int left = where.Right() - 380, top = where.Bottom() - 140;
    const Rect types{left + 12, top + 18, 60, 90};
    // A highlighted row is blue behind its name.
    const auto highlight = [](uint32_t c) {
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        return b > 150 && r < 120 && g < 170;
    };
    if (shown.Count(types, highlight) < 800) {
        Fail("the type list shows no highlighted rows", shown);
        return;
    }
    ClickAt(left + 380 - 39, top + 130); // Clear All
    const Shot cleared = AtRest();
    if (cleared.Count(types, highlight) > 150 || cleared.Count(types, Dark) < 40) {
        Fail("Clear All left rows highlighted or the names gone: " +
                 std::to_string(cleared.Count(types, highlight)) + " highlighted, " +
                 std::to_string(cleared.Count(types, Dark)) + " dark in " + types.Text() + " of " +
                 where.Text(),
             cleared);
        return;
    }
    ClickAt(left + 380 - 113, top + 130); // Select All
    const Shot all = AtRest();
    if (!all.SameAs(shown, types)) {
        Keep("as it opened", shown);
        Fail("Select All did not highlight every row again", all);
    }
    const Menu menu = OpenMenu(kWindow);
    const Rect r = menu.rows[kSelectionFilterRow];
    EXPECT_GT(menu.shot.Count({menu.box.x + 3, r.y + 2, 15, r.h - 4}, Dark), 0)
        << "the row is not checked while its palette shows";
    CloseMenu(menu);
    AtRest();
    const Shot closed = ChooseWindowRow(kSelectionFilterRow);
    if (!ChangedWindow(closed, before).Empty()) {
        Keep("before the palette opened", before);
        Fail("hiding the palette left the screen changed", closed);
    }
}

// Window > Hide All Palettes takes the tools and an open equations palette off the screen, and
// choosing it again brings both back where they were.
TEST_F(PalettesJourney, HideAllPalettesTakesAnOpenPaletteAwayAndBringsItBack) {
    constexpr int kEquationsRow = 16, kHideAllRow = 18; // rows counted without the separators
    Launch();
    const Shot before = AtRest();
    const Shot shown = ChooseWindowRow(kEquationsRow);
    const Rect where = ChangedWindow(before, shown);
    if (where.w < 280 || where.h < 300) {
        Fail("Equations opened no palette of its size: " + where.Text(), shown);
        return;
    }
    const std::vector<Rect> tools = ToolButtons(shown);
    ASSERT_FALSE(tools.empty());
    const Rect toolColumn{tools.front().x, tools.front().y, tools.back().Right() - tools.front().x,
                          tools.back().Bottom() - tools.front().y};
    const Shot hidden = ChooseWindowRow(kHideAllRow);
    if (!hidden.SameAs(before, where)) {
        Keep("with the equations palette", shown);
        Fail("the equations palette stayed on the screen when all palettes were hidden", hidden);
        return;
    }
    if (!ToolButtons(hidden).empty()) {
        Fail("the tools palette stayed on the screen", hidden);
        return;
    }
    const Shot back = ChooseWindowRow(kHideAllRow);
    if (!back.SameAs(shown, where) || !back.SameAs(shown, toolColumn)) {
        Keep("as it was", shown);
        Fail("the palettes did not come back as they were", back);
    }
}

// A right-click on a palette dialog's title opens its flip menu; "collapse to the right" there
// rolls the palette up against its right edge once the pointer goes into the drawing, and the
// pointer back over it unrolls it.
TEST_F(PalettesJourney, TheFlipMenuOfAPaletteDialogCollapsesItToTheRight) {
    constexpr int kSnapFiltersRow = 9; // rows counted without the separators
    constexpr int kMenuItem = 18, kMenuSeparator = 8;
    Launch();
    const Shot before = AtRest();
    const Shot shown = ChooseWindowRow(kSnapFiltersRow);
    const Rect where = ChangedWindow(before, shown);
    if (where.w < 80 || where.h < 120) {
        Fail("Snap Filters opened no palette: " + where.Text(), shown);
        return;
    }
    const int tx = where.x + where.w / 2, ty = where.y + 5;
    MoveTo(tx, ty);
    X().Click(tx, ty, 3);
    const Rect below{tx, ty + 2, 160, 140};
    Shot menu;
    if (!Await(
            "the flip menu beside the pointer",
            [&](const Shot& s) { return !s.SameAs(shown, below) && s.Count(below, Dark) > 40; },
            &menu))
        return;
    const Rect box = shown.Changed(menu, below);
    // Flip across, flip down, a separator, then collapse to the top and to the right.
    const int right = box.y + 2 + 3 * kMenuItem + kMenuSeparator + kMenuItem / 2;
    ClickAt(box.x + 30, right);
    Rest();
    const Rect left{where.x, where.y + 20, where.w - 40, where.h - 30};
    Await("the palette rolled up against its right edge",
          [&](const Shot& s) { return s.Count(left, Dark) < shown.Count(left, Dark) / 4; });
    MoveTo(where.Right() - 10, where.y + where.h / 2);
    Await("the palette unrolled under the pointer",
          [&](const Shot& s) { return s.Count(left, Dark) > shown.Count(left, Dark) / 2; });
}

// The symbols palette's New Symbol row starts editing a new definition: the exit button's
// picture shows at the drawing's lower right, and a click on it ends the edit and takes it away.
TEST_F(PalettesJourney, TheSymbolsPalettesNewRowShowsTheExitButtonThatEndsTheEdit) {
    constexpr int kSymbolsRow = 14;
    Launch();
    const Shot before = AtRest();
    const Shot shown = ChooseWindowRow(kSymbolsRow);
    const Rect where = ChangedWindow(before, shown);
    if (where.Empty()) {
        Fail("the symbols row opened no palette", shown);
        return;
    }
    // Its rows are lines of text: the bands of dark pixels between its frames (the title runs
    // down its left side); New Symbol is the third.
    std::vector<std::pair<int, int>> bands;
    for (int y = where.y; y < where.Bottom(); ++y) {
        const bool ink = shown.Count({where.x + 20, y, where.w - 34, 1}, Dark) > 0;
        if (ink && (bands.empty() || bands.back().second < y - 1))
            bands.push_back({y, y});
        else if (ink)
            bands.back().second = y;
    }
    // Frames are a pixel or two high; a line of text is more.
    std::erase_if(bands, [](const std::pair<int, int>& b) { return b.second - b.first < 4; });
    if (bands.size() != 5) {
        Fail("the palette in " + where.Text() + " does not show five rows", shown);
        return;
    }
    const auto& newRow = bands[2];
    ClickAt(where.CentreX(), (newRow.first + newRow.second) / 2);
    const auto blue = [](uint32_t c) {
        return Blue(c) > 140 && Red(c) < 70 && Green(c) > 60 && Green(c) < 120;
    };
    const Shot editing = AtRest();
    const Rect area = DrawingArea(editing);
    // The lower right corner, down to the scroll bar.
    const Rect corner =
        Rect{area.Right() - 160, area.Bottom() - 160, 200, 240}.Intersect(X().Bounds());
    if (editing.Count(corner, blue) < 40) {
        Fail("no exit button in " + corner.Text() + " while a symbol is edited", editing);
        return;
    }
    const Rect arrow = editing.Bounds(corner, blue);
    ClickAt(arrow.CentreX(), arrow.CentreY());
    const Shot ended = AtRest();
    if (ended.Count(corner, blue) > 0) {
        Keep("while editing", editing);
        Fail("the exit button stayed after its click", ended);
    }
}

TEST_F(PalettesJourney, PressingAndHoldingAToolOpensItsFlyOut) {
    Launch();
    const Shot before = Settled();
    const std::vector<Rect> tools = ToolButtons(before);
    ASSERT_GT(tools.size(), 2u);
    // The line tool: its family has more than one tool.
    const Rect line = tools[1];
    X().Move(line.CentreX(), line.CentreY());
    X().Press();
    const Rect beside{line.Right() + 2, line.y - 40, 400, line.h + 80};
    const bool opened = Await("a fly-out beside the held tool", [&](const Shot& s) {
        const std::vector<Rect> flyout = PaletteButtons(s, beside);
        if (flyout.size() < 2) return false;
        for (const Rect& b : flyout)
            if (!HasIcon(s, b)) return false;
        return true;
    });
    // Let go where it was pressed: the tool stays, and the fly-out goes.
    X().Release();
    if (opened)
        Await("the fly-out to close when the button is let go",
              [&](const Shot& s) { return s.SameAs(before, beside); });
}

// The surface palette's creation button, held, offers every tool of its family: nine buttons,
// the tube and the branched surface among them, each with its picture.
TEST_F(PalettesJourney, TheHeldCreationButtonOffersEverySurfaceCreationTool) {
    constexpr int kSurfacesRow = 2, kCreationItem = 1, kCreationTools = 9;
    Launch();
    const Shot start = AtRest();
    Shot shown = ChooseWindowRow(kSurfacesRow);
    Rect where = ChangedWindow(start, shown);
    // A palette shown at start is hidden by the first choice: the second shows it.
    if (!where.Empty() && start.Count(where, Dark) > shown.Count(where, Dark)) {
        const Shot hidden = shown;
        shown = ChooseWindowRow(kSurfacesRow);
        where = ChangedWindow(hidden, shown);
    }
    ASSERT_FALSE(where.Empty()) << "the Surfaces row opened no palette";
    const std::vector<Rect> families = PaletteButtons(shown, where);
    ASSERT_GT(families.size(), size_t(kCreationItem)) << "the surface palette shows no buttons";
    const Rect creation = families[kCreationItem];
    X().Move(creation.CentreX(), creation.CentreY());
    X().Press();
    // The fly-out's row stands level with the held button (the trackball's own buttons lie
    // close above and below it).
    const Rect beside{creation.Right() - 4, creation.y - 6, kCreationTools * 30 + 60,
                      creation.h + 12};
    size_t seen = 0;
    Await("a fly-out of " + std::to_string(kCreationTools) + " tools with their pictures",
          [&](const Shot& s) {
              const std::vector<Rect> flyout = PaletteButtons(s, beside);
              seen = flyout.size();
              if (flyout.size() != size_t(kCreationTools)) return false;
              for (const Rect& b : flyout)
                  if (!HasIcon(s, b)) return false;
              return true;
          });
    X().Release();
    EXPECT_EQ(seen, size_t(kCreationTools));
}

TEST_F(PalettesJourney, AClickOnTheDrawingsTitleLeavesEveryPaletteVisible) {
    Launch();
    // The views palette opens over the drawing window, beside the tools and the trackball.
    const Shot start = Settled();
    const Shot withViews = ChooseWindowRow(4);
    ASSERT_FALSE(ChangedWindow(start, withViews).Empty()) << "the views palette did not open";
    const Rect title = DrawingTitle(withViews);
    ASSERT_FALSE(title.Empty());
    ClickAt(title.x + title.w * 3 / 4, title.CentreY());
    const Shot after = AtRest();
    // Everything but the title strip itself stays as it was: no palette went under the window.
    const Rect below{0, title.Bottom() + 1, X().Bounds().w,
                     LowerStrips(after).y - title.Bottom() - 1};
    int count = 0;
    const Rect changed = withViews.Changed(after, below, &count);
    if (!changed.Empty()) {
        Keep("before the click", withViews);
        Fail("the click on the title changed " + std::to_string(count) + " pixels in " +
                 changed.Text(),
             after);
    }
}

// Palettes opened one after another from the Window menu (meshes, views, drawing views,
// assembly, sketch) open side by side: none covers one opened before it.
TEST_F(PalettesJourney, PalettesOpenedOneAfterAnotherCoverNoneOpenedBefore) {
    Launch();
    Shot before = AtRest();
    // Below the prompt, where the palettes stand (the prompt may tell of a palette's tool).
    const Rect title = DrawingTitle(before);
    ASSERT_FALSE(title.Empty());
    const Rect area{0, title.y, X().Bounds().w, LowerStrips(before).y - title.y};
    std::vector<Rect> opened;
    for (int row : {1, 4, 5, 6, 15}) {
        const Shot after = ChooseWindowRow(row);
        const Rect where = before.Changed(after, area);
        if (where.Empty()) {
            Fail("Window row " + std::to_string(row) + " opened no palette", after);
            return;
        }
        for (const Rect& other : opened)
            if (!where.Intersect(other).Empty()) {
                Keep("before row " + std::to_string(row), before);
                Fail("the palette of row " + std::to_string(row) + " at " + where.Text() +
                         " covers one opened before at " + other.Text(),
                     after);
            }
        opened.push_back(where);
        before = after;
    }
}

// The trackball's strip names the view the drawing shows: View > Isometric changes it and its
// ball's axes, and Ctrl+1 brings back the Top view's strip.
TEST_F(PalettesJourney, TheTrackBallNamesTheViewTheDrawingShows) {
    Launch();
    const Shot start = AtRest();
    const Rect sphere = TrackBallRows(start);
    if (sphere.w < 60 || sphere.h < 30) {
        Fail("no trackball ball on the screen", start);
        return;
    }
    // Those rows are the ball's middle; the strip with the view's name lies 53 pixels below its
    // centre, as the palette draws it.
    const int centre = sphere.y + sphere.h / 2;
    const Rect strip{sphere.x - 8, centre + 51, sphere.w + 16, 20};
    const Rect turning{sphere.x, centre - 45, sphere.w, 90};
    Choose(kView, 7); // Isometric
    Shot iso;
    if (!Await(
            "the trackball to name and turn to the Isometric view",
            [&](const Shot& s) { return !s.SameAs(start, strip) && !s.SameAs(start, turning); },
            &iso)) {
        Keep("the Top view", start);
        return;
    }
    Key("ctrl+1");
    Rest();
    Shot top;
    if (!Await(
            "the trackball's strip to name the Top view again",
            [&](const Shot& s) { return s.SameAs(start, strip); }, &top))
        Keep("Isometric", iso);
}

// The zoom box and Window > Tile keep the drawing window's title strip below the prompt and
// its frame right of the palettes' column, where the window stood at start-up.
TEST_F(PalettesJourney, TheZoomBoxAndTileKeepTheDrawingsTitleInSight) {
    Launch();
    const Shot start = AtRest();
    const Rect title = DrawingTitle(start);
    ASSERT_FALSE(title.Empty());
    auto inSight = [&](const Shot& s) {
        const Rect t = DrawingTitle(s);
        return !t.Empty() && t.y >= title.y && t.x >= title.x;
    };
    // The zoom box stands 6 pixels in from the strip's right end; the zoomed window keeps a margin
    // below the prompt, so its strip comes a few pixels lower.
    ClickAt(title.Right() - 10, title.y + 5);
    Rest();
    if (!Await("the zoomed drawing's title strip just below the prompt",
               [&](const Shot& s) { return inSight(s) && DrawingTitle(s).y > title.y; }))
        return;
    constexpr int kTileRow = 20; // rows counted without the separators
    Choose(kWindow, kTileRow);
    Rest();
    Await("the tiled drawing's title strip clear of the palettes", inSight);
}

} // namespace
