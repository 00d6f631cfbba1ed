// The menu commands that act on the drawing, as a person meets them: Edit's Select All, Chain
// Select, Show Points, Change Direction and Selectable Points on drawn lines, the questions and
// reports of Change Layer, Simplify and Remove Links; Layout's stacking order, layer steps,
// isolated layer and set-up wizard on two crossing lines; View's axis and grid; Verify's angle
// and distance dialogs; Edit > Regenerate All on a dimension whose line moved.
#include "app/journeys/journey.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Rows of the menus, separators not counted.
constexpr int kSelectAllRow = 6, kChainSelectRow = 7, kSelectablePointsRow = 8;
constexpr int kChangeDirectionRow = 9, kChangeLayerRow = 11, kSimplifyRow = 13;
constexpr int kShowPointsRow = 14, kRegenerateRow = 15, kRemoveLinksRow = 16;
constexpr int kArrangeRow = 5, kWizardRow = 8;
constexpr int kShowAxisRow = 26, kShowGridRow = 27;
constexpr int kAngleRow = 1, kDistanceRow = 2;
// Arrange's rows: forward, to front, backward, to back.
constexpr int kToFrontRow = 1, kToBackRow = 3;

bool Reddish(uint32_t c) {
    return Red(c) > 180 && Green(c) < 90 && Blue(c) < 90;
}
bool Bluish(uint32_t c) {
    return Blue(c) > 180 && Red(c) < 90 && Green(c) < 90;
}

// The line a colour's pixels in r lie on: their middle and their main direction.
struct Fit {
    double x = 0, y = 0, dx = 0, dy = 0;
    bool found = false;
};
Fit FitLine(const Shot& s, const Rect& r, bool (*match)(uint32_t)) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (match(s.At(x, y))) {
                n += 1;
                sx += x;
                sy += y;
                sxx += double(x) * x;
                syy += double(y) * y;
                sxy += double(x) * y;
            }
    Fit f;
    if (n < 20) return f;
    f.x = sx / n;
    f.y = sy / n;
    const double a = sxx / n - f.x * f.x, b = sxy / n - f.x * f.y, c = syy / n - f.y * f.y;
    const double angle = 0.5 * std::atan2(2 * b, a - c);
    f.dx = std::cos(angle);
    f.dy = std::sin(angle);
    f.found = true;
    return f;
}

// Which line the screen shows on top where the red and the blue line cross: 'r', 'b', or '?'
// when the crossing cannot be told.
char OnTop(const Shot& s, const Rect& area) {
    const Fit red = FitLine(s, area, Reddish), blue = FitLine(s, area, Bluish);
    if (!red.found || !blue.found) return '?';
    const double det = red.dx * -blue.dy + blue.dx * red.dy;
    if (std::fabs(det) < 0.2) return '?';
    const double t = ((blue.x - red.x) * -blue.dy + blue.dx * (blue.y - red.y)) / det;
    const int cx = int(std::lround(red.x + t * red.dx)), cy = int(std::lround(red.y + t * red.dy));
    const Rect crossing{cx - 1, cy - 1, 3, 3};
    const int r = s.Count(crossing, Reddish), b = s.Count(crossing, Bluish);
    return r > b ? 'r' : b > r ? 'b' : '?';
}

class CommandsJourney : public Journey {
protected:
    // A marked line is drawn thicker; measured over its middle half, clear of the lines that
    // meet it at its ends.
    static double MiddleThickness(const Shot& s, const Segment& l) {
        return Thickness(s, l.x0 + (l.x1 - l.x0) / 4, l.y0 + (l.y1 - l.y0) / 4,
                         l.x1 - (l.x1 - l.x0) / 4, l.y1 - (l.y1 - l.y0) / 4);
    }
    bool Plain(const Shot& s, const Segment& l) const {
        return InkAlong(s, l.x0, l.y0, l.x1, l.y1) == 1.0 && MiddleThickness(s, l) < 1.5;
    }
    bool Highlighted(const Shot& s, const Segment& l) const {
        return InkAlong(s, l.x0, l.y0, l.x1, l.y1) == 1.0 && MiddleThickness(s, l) >= 1.8;
    }
    // Whether the check-mark column of an open menu's row holds a mark.
    static bool RowChecked(const Menu& menu, int row) {
        const Rect r = menu.rows[row];
        return menu.shot.Count({menu.box.x + 3, r.y + 2, 15, r.h - 4}, Dark) > 0;
    }
    bool Enabled(int title, int row) {
        const Menu menu = OpenMenu(title);
        const bool on = RowEnabled(menu.shot, menu, menu.rows[row]);
        CloseMenu(menu);
        AtRest();
        return on;
    }
    bool Checked(int title, int row) {
        const Menu menu = OpenMenu(title);
        const bool on = RowChecked(menu, row);
        CloseMenu(menu);
        AtRest();
        return on;
    }
    // A row of a sub-menu, which opens beside its row of the menu.
    void ChooseInSubMenu(int title, int row, int subRow) {
        const Menu menu = OpenMenu(title);
        ASSERT_LT(row, static_cast<int>(menu.rows.size()));
        const Rect r = menu.rows[row];
        MoveTo(r.x + 40, r.CentreY());
        ASSERT_TRUE(Await("the sub-menu beside its row", [&](const Shot& s) {
            return s.Count({menu.box.Right() + 2, r.y, 60, r.h}, Dark) > 10;
        }));
        MoveTo(menu.box.Right() + 40, r.CentreY());
        ClickAt(menu.box.Right() + 40, r.y + subRow * r.h + r.h / 2);
        Rest();
    }
    // A modal box comes up, and Return or Escape takes it away again.
    void ExpectBox(const std::string& what, const std::string& key) {
        Shot up;
        if (!Await(
                what, [&](const Shot& s) { return !ModalBox(s).Empty(); }, &up))
            return;
        Key(key);
        Await(what + " to go", [&](const Shot& s) { return ModalBox(s).Empty(); });
    }
};

// Select All marks every line, Chain Select runs from one line along the one it meets, Show
// Points leaves a line's points shown once it is let go, and Change Direction shows the line's
// new direction.
TEST_F(CommandsJourney, TheEditCommandsMarkTheLinesTheyActOn) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment first = DrawLine(canvas.x + 80, canvas.y + 80, 200, 40);
    const Segment second = DrawLine(first.x1, first.y1, 160, 60);
    const Segment apart = DrawLine(canvas.x + 80, canvas.y + 320, 200, 0);
    PickTool(kSelectTool);
    ClickAt(canvas.Right() - 60, canvas.y + 40);
    Rest();
    ASSERT_TRUE(Await("the lines plain", [&](const Shot& s) {
        return Plain(s, first) && Plain(s, second) && Plain(s, apart);
    }));

    Choose(kEdit, kSelectAllRow);
    Rest();
    Await("Select All to mark every line", [&](const Shot& s) {
        return Highlighted(s, first) && Highlighted(s, second) && Highlighted(s, apart);
    });

    ClickAt(canvas.Right() - 60, canvas.y + 40);
    ClickAt((first.x0 + first.x1) / 2, (first.y0 + first.y1) / 2);
    Rest();
    ASSERT_TRUE(Await("the first line alone marked", [&](const Shot& s) {
        return Highlighted(s, first) && Plain(s, second) && Plain(s, apart);
    }));
    Choose(kEdit, kChainSelectRow);
    Rest();
    Await("Chain Select to mark the line that meets it and no other", [&](const Shot& s) {
        return Highlighted(s, first) && Highlighted(s, second) && Plain(s, apart);
    });

    // Show Points on the line apart: let go, its ends show its points where a plain line shows
    // none.
    ClickAt(canvas.Right() - 60, canvas.y + 40);
    const Shot plain = AtRest();
    ClickAt((apart.x0 + apart.x1) / 2, apart.y0);
    Rest();
    Choose(kEdit, kShowPointsRow);
    ClickAt(canvas.Right() - 60, canvas.y + 40);
    const Shot shown = AtRest();
    const Rect ends[] = {{apart.x0 - 4, apart.y0 - 4, 9, 9}, {apart.x1 - 4, apart.y1 - 4, 9, 9}};
    for (const Rect& end : ends)
        if (shown.Count(end, Dark) <= plain.Count(end, Dark)) {
            Keep("before Show Points", plain);
            Fail("the line's point at " + end.Text() + " does not show once it is let go", shown);
        }

    // Change Direction draws the line's direction over it.
    ClickAt((first.x0 + first.x1) / 2, (first.y0 + first.y1) / 2);
    const Shot selected = AtRest();
    Choose(kEdit, kChangeDirectionRow);
    const Shot turned = AtRest();
    if (turned.SameAs(selected, first.Around(20))) Fail("no direction shows on the line", turned);
}

// Selectable Points takes its check mark off and puts it back; Change Layer, Simplify and Remove
// Links each come up with their dialog or message.
TEST_F(CommandsJourney, TheEditCommandsAskAndTell) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment line = DrawLine(canvas.x + 80, canvas.y + 80, 200, 40);
    EXPECT_TRUE(Checked(kEdit, kSelectablePointsRow)) << "points are selectable at first";
    Choose(kEdit, kSelectablePointsRow);
    AtRest();
    EXPECT_FALSE(Checked(kEdit, kSelectablePointsRow));
    Choose(kEdit, kSelectablePointsRow);
    AtRest();
    EXPECT_TRUE(Checked(kEdit, kSelectablePointsRow));

    PickTool(kSelectTool);
    ClickAt((line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
    Rest();
    ASSERT_TRUE(Await("the line marked", [&](const Shot& s) { return Highlighted(s, line); }));
    Choose(kEdit, kChangeLayerRow);
    ExpectBox("Change Layer's layer dialog", "Escape");
    Choose(kEdit, kSimplifyRow);
    ExpectBox("Simplify's report", "Return");
    Choose(kEdit, kRemoveLinksRow);
    ExpectBox("Remove Links' question", "Escape");
}

// On a red line crossed by a blue one: Move to Back and Move to Front on the blue one; Next
// Layer shows only the blue one's layer, Previous Layer only the red one's, and Isolate Layer
// keeps the layer chosen in its dialog alone, the work layer as it comes; the set-up wizard comes
// up on what is selected.
TEST_F(CommandsJourney, TheLayoutCommandsChangeWhatIsDrawnOverWhat) {
    Launch({std::string(QM_JOURNEY_DATA) + "/commands.vq3"});
    Shot start;
    ASSERT_TRUE(Await(
        "the red and the blue line",
        [&](const Shot& s) {
            const Rect area = DrawingArea(s);
            return s.Count(area, Reddish) > 200 && s.Count(area, Bluish) > 200;
        },
        &start));
    start = AtRest();
    // Clear of the palettes (the trackball's axes are red and blue too).
    const Rect area = Canvas(start);
    const Rect blue = start.Bounds(area, Bluish);

    // The blue line is drawn after the red one, over it where they cross.
    if (OnTop(start, area) != 'b') Fail("the blue line is not over the red one at first", start);

    PickTool(kSelectTool);
    // The blue line near its upper left end, clear of the red one, to the back and to the
    // front again: both lines stay drawn, the red one over the blue one, then under it.
    for (int subRow : {kToBackRow, kToFrontRow}) {
        ClickAt(blue.x + blue.w / 8, blue.y + blue.h / 8);
        AtRest();
        ChooseInSubMenu(kLayout, kArrangeRow, subRow);
        ClickAt(area.Right() - 40, area.y + 40);
        const Shot after = AtRest();
        EXPECT_GT(after.Count(area, Reddish), 200);
        EXPECT_GT(after.Count(area, Bluish), 200);
        const char top = subRow == kToBackRow ? 'r' : 'b';
        if (OnTop(after, area) != top)
            Fail(std::string("the ") + (top == 'r' ? "red" : "blue") +
                     " line is not over the other where they cross",
                 after);
    }

    Key("ctrl+0");
    Await("Next Layer to show only the blue line's layer", [&](const Shot& s) {
        return s.Count(area, Reddish) == 0 && s.Count(area, Bluish) > 200;
    });
    Key("ctrl+9");
    Await("Previous Layer to show only the red line's layer", [&](const Shot& s) {
        return s.Count(area, Bluish) == 0 && s.Count(area, Reddish) > 200;
    });
    Key("ctrl+a");
    AtRest();
    Choose(kLayout, kWizardRow);
    ExpectBox("the set-up wizard's dialog", "Escape");

    Key("ctrl+7");
    Shot dialog;
    ASSERT_TRUE(Await(
        "Isolate Layer's dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &dialog));
    Key("Return");
    // The dialog starts from the work layer, the red line's since Previous Layer.
    Await("the work layer kept alone", [&](const Shot& s) {
        return ModalBox(s).Empty() && s.Count(area, Bluish) == 0 && s.Count(area, Reddish) > 200;
    });
}

// View > Show Axis draws the world axes and takes them away; Show Grid the same with the grid.
TEST_F(CommandsJourney, ShowAxisAndShowGridDrawAndTakeAwayWhatTheyName) {
    Launch();
    const Shot before = AtRest();
    const Rect area = DrawingArea(before);
    for (int row : {kShowAxisRow, kShowGridRow}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(Checked(kView, row));
        Choose(kView, row);
        const Shot on = AtRest();
        if (on.SameAs(before, area)) Fail("nothing new in the drawing", on);
        EXPECT_TRUE(Checked(kView, row));
        Choose(kView, row);
        const Shot off = AtRest();
        if (!off.SameAs(before, area)) {
            Keep("before", before);
            Fail("the drawing is not as it was", off);
        }
    }
}

// Verify > Angle and Verify > Distance come up with their dialogs, whose values follow the
// points clicked in the drawing.
TEST_F(CommandsJourney, TheAngleAndDistanceDialogsTakeTheirPointsFromTheDrawing) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    struct Case {
        const char* what;
        int row, clicks;
    };
    for (const Case& c : {Case{"angle", kAngleRow, 3}, Case{"distance", kDistanceRow, 2}}) {
        SCOPED_TRACE(c.what);
        Choose(kVerify, c.row);
        Shot up;
        if (!Await(
                "its dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &up))
            return;
        const Rect box = ModalBox(up);
        const int xs[] = {canvas.x + 100, canvas.x + 300, canvas.x + 300};
        const int ys[] = {canvas.y + 300, canvas.y + 300, canvas.y + 120};
        for (int i = 0; i < c.clicks; ++i)
            ClickAt(xs[i], ys[i]);
        Rest();
        Await("its values to follow the clicks", [&](const Shot& s) { return !s.SameAs(up, box); });
        Key("Escape");
        Await("the dialog to go", [&](const Shot& s) { return ModalBox(s).Empty(); });
    }
}

// With "AutoRegen" off, a line dragged along itself leaves the dimension linked to its ends
// where it was, and Edit > Regenerate All comes on; chosen, it brings the dimension to the
// line's new ends and goes grey again.
TEST_F(CommandsJourney, RegenerateAllBringsTheDimensionOfAnEditedLineUpToDate) {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string environ = std::string(data ? data : "") + "/quillmark/Environ/";
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "vq3Prefs.ini", std::ios::binary)
        << "[General]\r\nAutoRegen=FALSE\r\nPrefsGroupVersion=1.0.0\r\n";
    Launch({std::string(QM_JOURNEY_DATA) + "/lineardim.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // The line runs 4 inches right of the origin, in the middle of the window, the dimension
    // above it.
    const Rect canvas{area.x + area.w / 2 - 60, area.y + 20, std::min(480, area.w / 2 + 40),
                      area.h * 6 / 10};
    ASSERT_TRUE(Await("the line and its dimension",
                      [&](const Shot& s) { return s.Count(canvas, Dark) > 100; }));
    const Shot before = Settled();
    const Rect ink = before.Bounds(canvas, Dark);
    ASSERT_GT(ink.h, 10) << ink.Text();
    EXPECT_FALSE(Enabled(kEdit, kRegenerateRow)) << "nothing is due";
    // The dimension's row, clear of the line at the foot of the ink.
    const Rect dimension{ink.x - 4, ink.y, ink.w + 8, ink.h / 2};
    const Rect dimensionWas = before.Bounds(dimension, Dark);

    PickTool(kSelectTool);
    const int lineY = ink.Bottom() - 1, step = ink.w / 4;
    ClickAt(ink.x + ink.w / 2, lineY);
    Rest();
    Settled();
    X().Drag(ink.Right() - 1, lineY, ink.Right() - 1 - step, lineY);
    Rest();
    ClickAt(area.Right() - 60, area.y + 40);
    Rest();
    const Shot dragged = Settled();
    Keep("the line dragged", dragged);
    const Rect dimensionDragged = dragged.Bounds(dimension, Dark);
    EXPECT_NEAR(dimensionDragged.Right(), dimensionWas.Right(), 2)
        << "the dimension waits for the regeneration";
    ASSERT_TRUE(Enabled(kEdit, kRegenerateRow)) << "a regeneration is due";

    Choose(kEdit, kRegenerateRow);
    Rest();
    Shot regenerated;
    if (!Await(
            "the dimension at the line's new ends",
            [&](const Shot& s) {
                return std::abs(s.Bounds(dimension, Dark).Right() -
                                (dimensionWas.Right() - step)) <= 3;
            },
            &regenerated))
        Keep("before", before);
    EXPECT_FALSE(Enabled(kEdit, kRegenerateRow)) << "nothing is due any more";
}

} // namespace
