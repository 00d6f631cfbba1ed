// Keys and typed values as a person gives them: Escape in a tool beside a palette that refills
// itself, and lengths, angles and sizes typed into the quick bar with and without a click into
// its fields first, measured in what is drawn (the drawing shows 72 pixels to the inch).
#include "app/journeys/journey.h"

#include "app/journeys/cputicks.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kPixelsPerInch = 72;
// Pen > Cross Hatch..., and the dimension tool's place in the tools palette.
constexpr int kCrossHatchRow = 10, kDimensionTool = 8, kPolygonTool = 5;
// Window > Quillmark Explorer; File > Save As....
constexpr int kExplorerRow = 11;
// File > Print Window...; View > Render Options....
constexpr int kPrintWindowRow = 14, kRenderOptionsRow = 29;
// View > Surface Analysis > Curvature Settings....
constexpr int kCurvatureRow = 1;
// The Window menu's Solids row; the Solids palette's primitives and their cylinder.
constexpr int kSolidsRow = 3, kPrimitives = 0, kCylinder = 3;
// The line tool's fields, the circle's and the two-centre cylinder's.
constexpr int kLineFields = 8, kLength = 6, kAngle = 7;
constexpr int kCircleFields = 4, kDiameter = 3;
constexpr int kCylinderFields = 7, kCylX = 0, kCylDiameter = 6;

// What a step drew: where the screen changed near its start, and its farthest point from there.
struct Drawn {
    Rect changed;
    double length = 0, angle = 0; // pixels; degrees counterclockwise from the right
};

class InputJourney : public Journey {
protected:
    // A triple click in quick-bar field i (of a bar of `count` fields) selects its text.
    void SelectField(int count, int i) {
        const Rect strips = LowerStrips(X().Grab());
        std::vector<Rect> fields;
        ASSERT_TRUE(
            Await("the quick bar's " + std::to_string(count) + " fields", [&](const Shot& s) {
                fields = QuickBarFields(s, strips, static_cast<std::size_t>(count));
                return !fields.empty();
            }));
        for (int k = 0; k < 3; ++k)
            ClickAt(fields[i].CentreX(), fields[i].y);
    }
    // Return, and the drawing in r changing once the tool has taken it: the pointer stays
    // where it is until then, since a rubber band follows it.
    void Enter(const Rect& r, const std::string& what) {
        const Shot before = Settled();
        Key("Return");
        Await("the drawing after Return: " + what,
              [&](const Shot& s) { return !s.SameAs(before, r); });
    }
    static Rect Around(int x, int y, int reach) {
        return {x - reach, y - reach, 2 * reach + 1, 2 * reach + 1};
    }
    // What changed on the canvas within `reach` pixels of (x, y) since `before`, the pointer at
    // rest; empty when nothing changed.
    Drawn Since(const Shot& before, int x, int y, int reach, const std::string& what) {
        const Rect canvas = Canvas(before);
        const Rect near =
            Rect{x - reach, y - reach, 2 * reach + 1, 2 * reach + 1}.Intersect(canvas);
        Rest();
        Shot after;
        if (!Await(
                what, [&](const Shot& s) { return !s.SameAs(before, near); }, &after))
            return {};
        after = Settled();
        Drawn d;
        d.changed = before.Changed(after, near);
        for (int py = d.changed.y; py < d.changed.Bottom(); ++py)
            for (int px = d.changed.x; px < d.changed.Right(); ++px) {
                if (after.At(px, py) == before.At(px, py) || !Dark(after.At(px, py))) continue;
                const double r = std::hypot(px - x, py - y);
                if (r <= d.length) continue;
                d.length = r;
                d.angle = std::atan2(double(y - py), double(px - x)) * 180 / M_PI;
            }
        Keep(what, after);
        return d;
    }
};

double AngleOff(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// After the line's first click the person types its length (and angle) with the pointer still
// over the drawing, or after a triple click into a field; Return draws it. Handles stand a few
// pixels out from a selected line's ends.
TEST_F(InputJourney, LengthsAndAnglesTypedIntoTheQuickBarDrawTheLine) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    struct Case {
        const char* what;
        int x, y, dx, dy; // the first click, and where the pointer goes next
        int field;        // the field clicked into first, or -1
        std::vector<std::string> keys;
        double inches, angle; // the angle < -999: the pointer's direction
    };
    const double pointer = -1000;
    const Case cases[] = {
        {"1.25 typed over the drawing", 80, 80, 150, 80, -1, {"1.25"}, 1.25, pointer},
        {"2.5 typed over the drawing", 80, 200, 150, 80, -1, {"2.5"}, 2.5, pointer},
        {"10 typed over the drawing", 40, 460, 200, 0, -1, {"10"}, 10, pointer},
        {"2, Tab, 90", 500, 250, 150, 80, -1, {"2", "Tab", "90"}, 2, 90},
        {"1.5 into the clicked Length field", 650, 80, 150, 80, kLength, {"1.5"}, 1.5, pointer},
        {"180 into the clicked Angle field, Shift+Tab, 2",
         900,
         300,
         50,
         80,
         kAngle,
         {"180", "shift+Tab", "2"},
         2,
         180},
    };
    ASSERT_GT(canvas.w, 900);
    ASSERT_GT(canvas.h, 520);
    PickTool(kLineTool);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shot before = AtRest();
        const int x = canvas.x + c.x, y = canvas.y + c.y;
        ClickAt(x, y);
        MoveTo(x + c.dx, y + c.dy);
        if (c.field >= 0) SelectField(kLineFields, c.field);
        for (const std::string& k : c.keys)
            k == "Tab" || k == "shift+Tab" ? Key(k) : Type(k);
        const int reach = int(c.inches * kPixelsPerInch) + 40;
        Enter(Around(x, y, reach), c.what);
        const Drawn d = Since(before, x, y, reach, c.what);
        // The selected line's end handles stand out past its ends.
        EXPECT_NEAR(d.length, c.inches * kPixelsPerInch, 10) << "the line's length in pixels";
        // Where the pointer went the rubber band's end lands on the grid; on its way to a field
        // it drags the rubber band along.
        if (c.angle < -999 && c.field < 0) {
            const double want = std::atan2(double(-c.dy), double(c.dx)) * 180 / M_PI;
            EXPECT_LT(AngleOff(d.angle, want), 10) << "the line points at " << d.angle;
        } else if (c.angle > -999) {
            EXPECT_LT(AngleOff(d.angle, c.angle), 2) << "the line points at " << d.angle;
        }
    }
}

// What is typed while the pointer rests on a palette still goes to the tool. After the line's
// first click, with the pointer on the trackball, the tools palette or the design explorer
// (straight from the click, or after the rubber band followed it), the length typed and Return
// make the line that long; after the rectangle's first click, its two sides typed with Tab
// between them make the rectangle that size.
TEST_F(InputJourney, ValuesTypedWithThePointerOnAPaletteMakeTheLineAndTheRectangle) {
    Launch();
    const Shot start = AtRest();
    const Rect canvas = Canvas(start);
    const Rect ball = TrackBallRows(start);
    ASSERT_GT(ball.w, 60) << "no trackball on the screen";
    const std::vector<Rect> tools = ToolButtons(start);
    ASSERT_GT(tools.size(), static_cast<std::size_t>(kPolygonTool));
    Choose(kWindow, kExplorerRow);
    const Shot shown = AtRest();
    const Rect explorer = start.Changed(shown, {0, 22, X().Bounds().w, LowerStrips(start).y - 22});
    ASSERT_GT(explorer.w, 150) << "the explorer did not open: " << explorer.Text();
    // The explorer's object tree clicked, as a person looking at it would.
    ClickAt(explorer.CentreX(), explorer.y + 80);
    struct Case {
        const char* what;
        int tool;
        int x, y;      // the first click, in the canvas
        bool straight; // the pointer goes from the click straight onto the palette
        int px, py;    // where it rests while typing, on the screen
        std::vector<std::string> keys;
        double w, h; // inches; h 0 for a line
    };
    const Rect lowest = tools.back();
    // The first clicks right of the explorer, which stands in the canvas's left part.
    const int left = explorer.Right() + 60 - canvas.x;
    const Case cases[] = {
        {"a line typed on the trackball",
         kLineTool,
         left,
         80,
         false,
         ball.CentreX(),
         ball.CentreY(),
         {"3"},
         3,
         0},
        {"a line typed on the trackball, straight from the click",
         kLineTool,
         left,
         160,
         true,
         ball.CentreX(),
         ball.CentreY(),
         {"2"},
         2,
         0},
        {"a line typed on the tools palette",
         kLineTool,
         left,
         240,
         true,
         lowest.CentreX(),
         lowest.CentreY(),
         {"2.5"},
         2.5,
         0},
        {"a line typed on the design explorer",
         kLineTool,
         left,
         320,
         true,
         explorer.CentreX(),
         explorer.y + 80,
         {"1.5"},
         1.5,
         0},
        {"a rectangle typed on the design explorer",
         kPolygonTool,
         left,
         420,
         true,
         explorer.CentreX(),
         explorer.y + 80,
         {"2", "Tab", "1"},
         2,
         1},
    };
    ASSERT_LT(left + 4 * kPixelsPerInch, canvas.w) << "no room right of the explorer";
    int tool = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tool != tool) PickTool(tool = c.tool);
        const Shot before = AtRest();
        const int x = canvas.x + c.x, y = canvas.y + c.y;
        ClickAt(x, y);
        if (!c.straight) {
            MoveTo(x + 100, y - 10);
            Settled();
        }
        MoveTo(c.px, c.py);
        Settled();
        for (const std::string& k : c.keys)
            k == "Tab" ? Key(k) : Type(k);
        const int reach = int(std::max(c.w, c.h) * kPixelsPerInch) + 40;
        Enter(Around(x, y, reach), c.what);
        const Drawn d = Since(before, x, y, reach, c.what);
        if (c.h == 0) {
            EXPECT_NEAR(d.length, c.w * kPixelsPerInch, 10) << "the line's length in pixels";
        } else {
            EXPECT_NEAR(d.changed.w, c.w * kPixelsPerInch, 10) << d.changed.Text();
            EXPECT_NEAR(d.changed.h, c.h * kPixelsPerInch, 10) << d.changed.Text();
        }
    }
}

// A circle by its centre and a cylinder by the quick bar alone, their sizes and places typed
// with the pointer over the drawing or after a triple click into a field. The drawing looks
// straight down: a standing cylinder shows as the circle of its ends.
TEST_F(InputJourney, SizesAndPlacesTypedIntoTheQuickBarMakeTheCircleAndTheCylinder) {
    Launch();
    const Rect canvas = Canvas(AtRest());
    PickTool(kCircleTool);
    struct CircleCase {
        const char* what;
        int x, y, field;
        const char* keys;
        double diameter;
    };
    const CircleCase circles[] = {
        {"diameter 2 typed over the drawing", 150, 150, -1, "2", 2},
        {"diameter 1.5 into the clicked Diameter field", 400, 150, kDiameter, "1.5", 1.5},
    };
    for (const CircleCase& c : circles) {
        SCOPED_TRACE(c.what);
        const Shot before = AtRest();
        const int x = canvas.x + c.x, y = canvas.y + c.y;
        ClickAt(x, y);
        MoveTo(x + 30, y + 20);
        if (c.field >= 0) SelectField(kCircleFields, c.field);
        Type(c.keys);
        const int reach = int(c.diameter * kPixelsPerInch);
        Enter(Around(x, y, reach), c.what);
        const Drawn d = Since(before, x, y, reach, c.what);
        EXPECT_NEAR(d.changed.w, c.diameter * kPixelsPerInch, 10) << d.changed.Text();
        EXPECT_NEAR(d.changed.h, c.diameter * kPixelsPerInch, 10) << d.changed.Text();
        // The centre clicked lands on the grid.
        EXPECT_NEAR(d.changed.CentreX(), x, 10) << "about the centre clicked";
        EXPECT_NEAR(d.changed.CentreY(), y, 10) << "about the centre clicked";
    }

    // The cylinder by the centres of its ends takes its whole input from the bar: a diameter
    // of 1 at the work plane's origin, then the same cylinder moved to x 3 and y 1 by typing
    // into X and, after Tab, into Y.
    const Shot drawn = AtRest();
    Choose(kWindow, kSolidsRow);
    const Shot shown = AtRest();
    const Rect palette = drawn.Changed(shown, {0, 22, X().Bounds().w, LowerStrips(drawn).y - 22});
    ASSERT_FALSE(palette.Empty()) << "the Solids palette did not open";
    Journey::PickFromFlyOut(PaletteButtons(shown, palette), kPrimitives, kCylinder);
    const Rect area = DrawingArea(shown);
    Shot before = AtRest();
    SelectField(kCylinderFields, kCylDiameter);
    Type("1");
    Enter(area, "a cylinder one inch across");
    Rest();
    Shot made = Settled();
    // Left of the pointer at rest, whose snap mark comes and goes.
    const Rect first = before.Changed(made, {area.x, area.y, PointerX() - 30 - area.x, area.h});
    Keep("the first cylinder", made);
    EXPECT_NEAR(first.w, kPixelsPerInch, 10) << first.Text();
    EXPECT_NEAR(first.h, kPixelsPerInch, 10) << first.Text();

    before = made;
    SelectField(kCylinderFields, kCylX);
    Type("3");
    Key("Tab");
    Type("1");
    Enter(area, "the cylinder moved");
    Rest();
    made = Settled();
    Keep("the cylinder moved", made);
    const int ox = first.CentreX(), oy = first.CentreY();
    const int nx = ox + int(3 * kPixelsPerInch), ny = oy - int(kPixelsPerInch);
    const Rect there = made.Bounds(Around(nx, ny, 60), Dark);
    EXPECT_NEAR(there.CentreX(), nx, 6) << there.Text();
    EXPECT_NEAR(there.CentreY(), ny, 6) << there.Text();
    EXPECT_NEAR(there.w, kPixelsPerInch, 10) << "the diameter stays " << there.Text();
}

// Escape in the dimension tool while the Cross Hatch palette is open: the tool ends, the program
// goes on answering (a line drawn next shows) and the drawing keeps what it had.
TEST_F(InputJourney, EscapeInTheDimensionToolBesideTheCrossHatchPaletteKeepsTheProgramAnswering) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment first = DrawLine(canvas.x + 80, canvas.y + 80, 216, 72);
    const Shot before = AtRest();
    Choose(kPen, kCrossHatchRow);
    Shot opened;
    ASSERT_TRUE(Await(
        "the Cross Hatch palette", [&](const Shot& s) { return !s.SameAs(before, s.Area()); },
        &opened));
    opened = AtRest();
    PickTool(kDimensionTool);
    AtRest();
    Key("Escape");
    // A frozen program draws nothing more. The palette stands in the middle of the drawing.
    const Segment next = DrawLine(canvas.x + 450, canvas.y + 40, 216, 72);
    EXPECT_GT(InkAlong(X().Grab(), next.x0, next.y0, next.x1, next.y1), 0.95);
    EXPECT_EQ(InkAlong(Settled(), first.x0, first.y0, first.x1, first.y1), 1.0)
        << "the first line is still there";
}

// Menu shortcuts with the pointer resting over the design explorer while a layer's name is open
// for editing there: Ctrl+Z and Ctrl+Y take a line back and give it again, Ctrl+S asks where to
// save, as they do over the drawing.
TEST_F(InputJourney, MenuShortcutsWorkWithThePointerOverTheExplorer) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment line = DrawLine(canvas.x + 80, canvas.y + 80, 216, 72);
    PickTool(kSelectTool);
    const Shot before = AtRest();
    Choose(kWindow, kExplorerRow);
    const Shot shown = AtRest();
    const Rect palette = before.Changed(shown, {0, 22, X().Bounds().w, LowerStrips(before).y - 22});
    ASSERT_GT(palette.w, 150) << "the explorer did not open: " << palette.Text();
    ASSERT_GT(palette.h, 150) << "the explorer did not open: " << palette.Text();
    ASSERT_TRUE(palette.Intersect(line.Around(4)).Empty()) << "the explorer covers the line";
    // The Layers tab, and a click on the first layer's name, which opens it for editing.
    ClickAt(palette.x + 94, palette.y + 21);
    AtRest();
    ClickAt(palette.x + 91, palette.y + 40);
    Keep("a layer's name being edited", Settled());
    Key("ctrl+z");
    EXPECT_TRUE(Await("Ctrl+Z over the explorer to take the line back",
                      [&](const Shot& s) { return Blank(s, line.Around(3)); }));
    Key("ctrl+y");
    EXPECT_TRUE(Await("Ctrl+Y over the explorer to give the line again", [&](const Shot& s) {
        return InkAlong(s, line.x0, line.y0, line.x1, line.y1) > 0.9;
    }));
    Key("ctrl+s");
    EXPECT_TRUE(Await("Ctrl+S over the explorer to open the Save dialog",
                      [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    Key("Escape");
    EXPECT_TRUE(Await("Escape to close the Save dialog",
                      [&](const Shot& s) { return ModalBox(s).Empty(); }));
}

// Save As with a folder path typed before the name: a folder that is not there is named in a
// message and the dialog stays, one that is there takes the drawing.
TEST_F(InputJourney, SaveAsTakesATypedPathIntoAFolderThatIsThere) {
    std::filesystem::create_directory(Scratch().File("plans"));
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 216, 72);
    PickTool(kSelectTool);
    const Shot unnamed = AtRest();
    ASSERT_TRUE(OpenSaveAs());
    Type("drafts/first");
    const Shot typed = Settled();
    const Rect area = DrawingArea(typed);
    Key("Return");
    // Refused, it used to beep and show nothing.
    EXPECT_TRUE(Await("a message that there is no such folder",
                      [&](const Shot& s) { return !s.SameAs(typed, area); }));
    Keep("the refusal", Settled());
    Key("Return");
    EXPECT_TRUE(Await("the message gone, the save dialog as it was",
                      [&](const Shot& s) { return s.SameAs(typed, area); }));
    Key("ctrl+a");
    Type("plans/first");
    Key("Return");
    EXPECT_TRUE(
        Await("the save dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const std::string path = Scratch().File("plans/first.vq3");
    EXPECT_TRUE(Await("the drawing written into the folder typed", [&](const Shot&) {
        std::error_code ec;
        return std::filesystem::file_size(path, ec) > 0 && !ec;
    })) << path;
    const Shot named = AtRest();
    const Rect strip = DrawingTitle(named);
    EXPECT_FALSE(named.SameAs(unnamed, strip)) << "the title still shows the old name";
}

// File > Print Window... asks where the picture goes, as Print does, and Escape there prints
// nothing and puts the screen back.
TEST_F(InputJourney, PrintWindowAsksWhereThePictureGoes) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 216, 72);
    PickTool(kSelectTool);
    const Shot before = AtRest();
    Choose(kFile, kPrintWindowRow);
    Shot asked;
    ASSERT_TRUE(Await(
        "the print dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &asked));
    Keep("the print dialog", Settled());
    Key("Escape");
    EXPECT_TRUE(Await("Escape to close the print dialog",
                      [&](const Shot& s) { return ModalBox(s).Empty(); }));
    EXPECT_TRUE(AtRest().SameAs(before, DrawingArea(before))) << "the drawing as it was";
}

// Print Window onto a PDF file that is already there asks before replacing it, as Save does:
// Cancel keeps the file and the print dialog, Replace writes the picture over it.
TEST_F(InputJourney, PrintWindowAsksBeforeReplacingAPdf) {
    namespace fs = std::filesystem;
    const std::string drawing = Scratch().Path() + "plate.vq3";
    const std::string pdf = Scratch().Path() + "plate.pdf";
    fs::copy_file(std::string(QM_JOURNEY_DATA) + "/commands.vq3", drawing);
    std::ofstream(pdf) << "an earlier print";
    auto text = [&] {
        std::ifstream in(pdf);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    Launch({drawing});
    Rest();
    Choose(kFile, kPrintWindowRow);
    Shot dialog;
    ASSERT_TRUE(Await(
        "the print dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &dialog));
    dialog = Settled();
    const Rect box = ModalBox(dialog);
    Keep("the print dialog", dialog);
    Key("Return");
    Shot asked;
    ASSERT_TRUE(Await(
        "the question whether to replace plate.pdf",
        [&](const Shot& s) { return !s.SameAs(dialog, box) && !ModalBox(s).Empty(); }, &asked));
    Keep("asked whether to replace", Settled());
    EXPECT_EQ(text(), "an earlier print") << "nothing written before the answer";
    Key("Escape");
    EXPECT_TRUE(Await("Cancel to go back to the print dialog",
                      [&](const Shot& s) { return s.SameAs(dialog, box); }));
    EXPECT_EQ(text(), "an earlier print") << "Cancel keeps the file";
    Key("Return");
    ASSERT_TRUE(Await("the question again", [&](const Shot& s) {
        return !s.SameAs(dialog, box) && !ModalBox(s).Empty();
    }));
    Settled();
    Key("Return");
    EXPECT_TRUE(Await("Replace to print", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const bool written = Await("the picture written over plate.pdf",
                               [&](const Shot&) { return text().rfind("%PDF", 0) == 0; });
    EXPECT_TRUE(written) << text().substr(0, 20);
}

// The snap mark ("grid") follows the pointer over the drawing and goes when the pointer leaves
// it, for the strips below or for the desktop beside the palettes.
TEST_F(InputJourney, TheSnapMarkGoesWhenThePointerLeavesTheDrawing) {
    Launch();
    const Shot start = AtRest();
    const Rect canvas = Canvas(start);
    const Rect strips = LowerStrips(start);
    struct Case {
        const char* where;
        int x, y;
    } cases[] = {
        {"the strips below the drawing", canvas.CentreX(), strips.y + strips.h / 2},
        {"the desktop beside the palettes", 10, strips.y - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Shot clean = AtRest();
        const int px = canvas.x + 200, py = canvas.y + 150;
        const Rect near = Around(px, py, 40);
        MoveTo(px, py);
        ASSERT_TRUE(Await("the snap mark at the pointer",
                          [&](const Shot& s) { return !s.SameAs(clean, near); }));
        MoveTo(c.x, c.y);
        EXPECT_TRUE(Await(std::string("the snap mark gone with the pointer over ") + c.where,
                          [&](const Shot& s) { return s.SameAs(clean, near); }));
    }
}

// The Open and Save dialogs left open wait for the person: the program uses next to no processor
// time meanwhile.
TEST_F(InputJourney, AnOpenOrSaveDialogLeftOpenIdles) {
    Launch();
    // Something to save.
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 216, 72);
    AtRest();
    for (const char* keys : {"ctrl+o", "ctrl+s"}) {
        SCOPED_TRACE(keys);
        Key(keys);
        ASSERT_TRUE(Await("the file dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
        Settled();
        constexpr int kSeconds = 3;
        const long before = CpuTicks(Pid());
        ASSERT_GE(before, 0);
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        const long after = CpuTicks(Pid());
        const double share = double(after - before) / double(sysconf(_SC_CLK_TCK) * kSeconds);
        EXPECT_LT(share, 0.1) << "of a core with the dialog open: " << share * 100 << " %";
        Key("Escape");
        ASSERT_TRUE(
            Await("the file dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    }
}

// View > Render Options...: short clicks on the Static mode pop-up, at the lower edge of its
// box, open its rows over it and close them again; neither picks a row, so the mode shown stays.
TEST_F(InputJourney, ShortClicksOnAPopUpPickNoRow) {
    Launch();
    Choose(kView, kRenderOptionsRow);
    Rest();
    ASSERT_TRUE(
        Await("the Shade Options dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Shot shown = Settled();
    const Rect box = ModalBox(shown);
    // The pop-up's box: its text and arrow at the dialog's upper middle; pressed low in it.
    const Rect popup{box.x + 125, box.y + 8, 150, 17};
    const int x = popup.x + 40, y = popup.Bottom() - 2;
    const Rect below{popup.x, popup.Bottom() + 30, popup.w, 60};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClickAt(x, y);
        EXPECT_TRUE(Await("the pop-up's rows open under the pointer",
                          [&](const Shot& s) { return !s.SameAs(shown, below); }));
        ClickAt(x, y);
        EXPECT_TRUE(Await("the rows closed by a click on the box",
                          [&](const Shot& s) { return s.SameAs(shown, below); }));
        EXPECT_TRUE(Settled().SameAs(shown, popup)) << "the pop-up still shows its mode";
    }
    Key("Escape");
    Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); });
}

// Where a window that opened shows: the longest runs of columns, then of rows, in which more
// than a few pixels changed; a thin line elsewhere (a scroll bar drawn inactive) is no part of it.
Rect OpenedBox(const Shot& before, const Shot& after, const Rect& area) {
    const Rect all = before.Changed(after, area);
    if (all.Empty()) return all;
    auto longest = [](int from, int to, const std::function<bool(int)>& busy) {
        int best = from, bestLen = 0;
        for (int i = from, run = 0; i < to; ++i) {
            run = busy(i) ? run + 1 : 0;
            if (run > bestLen) bestLen = run, best = i - run + 1;
        }
        return std::pair<int, int>{best, bestLen};
    };
    auto changed = [&](const Rect& r) {
        int n = 0;
        before.Changed(after, r, &n);
        return n > 3;
    };
    const auto [x, w] = longest(all.x, all.Right(), [&](int c) {
        return changed({c, all.y, 1, all.h});
    });
    const auto [y, h] = longest(all.y, all.Bottom(), [&](int r) { return changed({x, r, w, 1}); });
    return {x, y, w, h};
}

// Palettes opened one after another (the design explorer, the Cross Hatch palette, the
// curvature plot) each come up clear of those already on the screen and wholly on it.
TEST_F(InputJourney, PalettesOpenClearOfOneAnotherAndOnTheScreen) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    std::vector<Rect> opened;
    auto open = [&](const std::string& what, const std::function<void()>& choose) {
        const Shot before = AtRest();
        choose();
        Rest();
        Shot after;
        EXPECT_TRUE(Await(what, [&](const Shot& s) { return !s.SameAs(before, s.Area()); }));
        after = AtRest();
        const Rect strips = LowerStrips(before);
        const Rect shown = OpenedBox(before, after, {0, 22, X().Bounds().w, strips.y - 22});
        Keep(what, after);
        EXPECT_FALSE(shown.Empty()) << what;
        // Wholly on the screen, its title strip ends inside the frame, short of the screen's
        // edges; cut off there, the strip would run into them.
        const int stripY = shown.y + 4;
        const uint32_t strip = after.At(shown.CentreX(), stripY);
        EXPECT_NE(after.At(shown.Right() - 1, stripY), strip) << what << " runs off the screen";
        EXPECT_NE(after.At(shown.x, stripY), strip) << what << " runs off the screen";
        for (const Rect& other : opened)
            EXPECT_TRUE(shown.Intersect(other).Empty())
                << what << " at " << shown.Text() << " covers " << other.Text();
        opened.push_back(shown);
    };
    open("the explorer", [&] { Choose(kWindow, kExplorerRow); });
    open("the Cross Hatch palette", [&] { Choose(kPen, kCrossHatchRow); });
    open("the curvature plot", [&] {
        const Menu view = OpenMenu(kView);
        ASSERT_GE(view.rows.size(), 3u);
        const Rect last = view.rows[view.rows.size() - 3];
        MoveTo(last.x + 40, last.CentreY());
        ASSERT_TRUE(Await("the surface analysis submenu", [&](const Shot& s) {
            return s.Count({view.box.Right() + 2, last.y, 60, last.h}, Dark) > 10;
        }));
        MoveTo(view.box.Right() + 40, last.CentreY());
        ClickAt(view.box.Right() + 40, last.y + kCurvatureRow * last.h + last.h / 2);
    });
}

// The Save dialog's list over a folder of more files than it shows: the wheel scrolls it, and
// the typed beginning of a name picks that file in it, as in the Open dialog.
TEST_F(InputJourney, TheSaveListScrollsWithTheWheelAndFollowsTheTypedName) {
    for (int i = 10; i < 50; ++i)
        std::ofstream(Scratch().File("part" + std::to_string(i) + ".txt")) << "x";
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 216, 72);
    PickTool(kSelectTool);
    AtRest();
    ASSERT_TRUE(OpenSaveAs());
    const Shot opened = Settled();
    const Rect box = ModalBox(opened);
    // The list: below the folder's name, above the name field.
    const Rect list{box.x + 20, box.y + 36, box.w - 40, 230};
    const auto selected = [&](const Shot& s) {
        return s.Count(list, [](uint32_t c) { return Coloured(c, 60); });
    };
    ASSERT_EQ(selected(opened), 0) << "no row chosen yet";
    MoveTo(list.CentreX(), list.CentreY());
    for (int notch = 0; notch < 2; ++notch)
        X().Click(list.CentreX(), list.CentreY(), 5);
    EXPECT_TRUE(Await("the wheel to scroll the list",
                      [&](const Shot& s) { return !s.SameAs(opened, list); }));
    Keep("scrolled", Settled());
    Type("part4");
    EXPECT_TRUE(Await("the typed beginning to pick a row in the list",
                      [&](const Shot& s) { return selected(s) > 200; }));
    Keep("picked", Settled());
    Key("Escape");
    EXPECT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
}

} // namespace
