#pragma once
// A journey: the real program started as a separate process on the X display, driven only by X
// input and judged only by what the X server shows, the files it writes, its log and its exit
// status. The screen's layout (menu bar, palettes, drawing window, strips) is learnt from the
// pixels; nothing here knows the program's insides.

#include "app/journeys/xscreen.h"
#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How long a journey waits for anything the program should show: generous, since the machine
// may be busy with many builds; a wait ends as soon as the screen shows what it waits for.
inline constexpr std::chrono::milliseconds kPatience{45000};

// The shot against golden/<name>: within 3 a channel on all but 0.5 % of its pixels. With
// QM_UPDATE_GOLDEN set the picture is written instead: look at it, then commit it.
::testing::AssertionResult LooksLikeGolden(const Shot& shot, const std::string& name);

// A pull-down menu as drawn: its box and its item rows (separators left out), top to bottom.
struct Menu {
    int title = -1;
    Rect box;
    std::vector<Rect> rows;
    Shot shot; // the menu as first shown, before the pointer moved over any row
};

// The menu bar's titles, left to right, as the drawn menu bar shows them.
enum MenuTitle {
    kAppMenu,
    kFile,
    kEdit,
    kLayout,
    kView,
    kPlanes,
    kPen,
    kText,
    kDimension,
    kVerify,
    kWindow,
    kHelp
};

// A segment as the screen shows it.
struct Segment {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rect Around(int margin) const {
        return {std::min(x0, x1) - margin, std::min(y0, y1) - margin,
                std::abs(x1 - x0) + 2 * margin + 1, std::abs(y1 - y0) + 2 * margin + 1};
    }
};
// A circle as the screen shows it.
struct Circle {
    int cx = 0, cy = 0, r = 0;
};

// The tools palette's column, top to bottom.
enum Tool { kSelectTool = 0, kLineTool = 1, kArcTool = 2, kCircleTool = 3 };

// What a shape looks like on the screen.
// The share of points along the segment (ends left out) with a dark pixel within `radius`.
double InkAlong(const Shot& shot, int x0, int y0, int x1, int y1, int radius = 2);
// The mean number of dark pixels across a mostly horizontal segment, at points along it.
double Thickness(const Shot& shot, int x0, int y0, int x1, int y1);
// The share of points of a circle with a dark pixel within `radius`.
double InkOnCircle(const Shot& shot, int cx, int cy, int r, int radius = 2);
// Whether r holds no dark pixel at all.
bool Blank(const Shot& shot, const Rect& r);
// The quick bar's fields as white boxes along one row of the strips below the drawing, left to
// right; empty until the row with the most of them shows at least `count`.
std::vector<Rect> QuickBarFields(const Shot& s, const Rect& strips, std::size_t count);
// A dark pixel within `radius` of (x, y), nearest first; false when there is none.
bool DarkNear(const Shot& shot, int x, int y, int radius, int* fx, int* fy);
// The longest run of dark pixels along any row of r: a model's edges run level seen straight
// from above or the front, rarely in the Isometric view.
int LongestLevelRun(const Shot& shot, const Rect& r);

// While it lives, the program started finds no renderer (POV-Ray where none is).
class NoRenderer {
public:
    NoRenderer() { setenv("QM_POVRAY", "/nonexistent/povray", 1); }
    ~NoRenderer() { unsetenv("QM_POVRAY"); }
    NoRenderer(const NoRenderer&) = delete;
    NoRenderer& operator=(const NoRenderer&) = delete;
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program: started with these arguments in the scratch folder, waited for until its
    // menu bar and (unless told otherwise) a drawing window are on the screen; the pointer then
    // rests over the drawing.
    void Launch(const std::vector<std::string>& args = {}, bool drawing = true);
    // Waits for the program to end by itself; its exit status, or -1 when it did not end.
    int WaitForExit(std::chrono::milliseconds timeout = kPatience);
    bool Running();
    // Ends the program if it still runs: a quit request, then a kill.
    void Stop();
    // The program's own log of this run.
    std::string AppLog() const;
    // The running program's process id, -1 when it does not run.
    pid_t Pid() const { return pid_; }

    XScreen& X() const { return *screen_; }
    const ScratchDir& Scratch() const { return *scratch_; }

    // Waits until `done` holds for the screen; on a timeout the test fails naming `what`, and
    // the screen is kept as a PNG. The last picture comes back through `last`.
    bool Await(const std::string& what, const std::function<bool(const Shot&)>& done,
               Shot* last = nullptr, std::chrono::milliseconds timeout = kPatience);
    // The screen once it has stopped changing for a moment (the program has caught up).
    Shot Settled(std::chrono::milliseconds quiet = std::chrono::milliseconds(600));
    // Keeps a picture in the test's output folder, numbered in order.
    void Keep(const std::string& name, const Shot& shot);
    // Fails the test with a message and keeps the screen.
    void Fail(const std::string& what, const Shot& shot);

    // The layout, from a picture of the screen.
    std::vector<Rect> MenuTitles(const Shot& shot) const;
    // The drawing window's title strip: the widest active title strip.
    Rect DrawingTitle(const Shot& shot) const;
    // The white inside of the drawing window (palettes over it not taken out).
    Rect DrawingArea(const Shot& shot) const;
    // The part of the drawing area clear of palettes, where journeys draw.
    Rect Canvas(const Shot& shot) const;
    // The strips below the drawing window (quick bar and status), whose readouts follow the
    // pointer.
    Rect LowerStrips(const Shot& shot) const;
    // The Edit Object palette's inside, from where the screen changed when it came up: its
    // frame is as wide on the sides as below.
    static Rect PaletteClient(const Rect& where);
    // Window > Edit Object's key pressed over `selected`: the palette's inside (its frame in
    // *frame), or an empty rectangle once the failure is told. A palette left shown by an
    // earlier run came back at start-up: the key hides it, and once more shows it.
    Rect OpenEditObject(const Shot& selected, Rect* frame = nullptr);
    // Edit Object opened over `selected`, its page (`what`) awaited until its top band holds
    // more than `dark` dark pixels, `text` typed over the field `fieldY` below the palette's
    // inside, and Apply clicked: the palette's inside, or an empty rectangle once the failure is
    // told.
    Rect ApplyOnEditPage(const Shot& selected, const char* what, int dark, int fieldY,
                         const std::string& text, Rect* frame = nullptr);
    // File > Import, the format list's row `rows` below its first, OK, then the scratch
    // folder's first file chosen and opened: the open dialog's box, or an empty rectangle once
    // the failure is told.
    Rect ImportFirstFile(int rows);
    // Whether the screen shows a sheet zoomed to fill the window with no dialog over it; its
    // border, whose top and bottom are the rows of ink reaching across most of the drawing
    // area, in *border.
    bool SheetBorder(const Shot& s, Rect* border) const;
    // The palette a Window row opens: where the screen changed, between the menu bar and the
    // strips below the drawing; the screen with it shown in *shown.
    Rect OpenPalette(int row, Shot* shown);
    // A tool of the Solids palette (Window menu) chosen from its family's fly-out, and the quick
    // bar's `fields` fields once they show (none, the failure told, when they do not).
    std::vector<Rect> ChooseSolidsTool(int family, int tool, std::size_t fields);
    // The bevelled buttons of palettes inside r, left to right and top to bottom.
    std::vector<Rect> PaletteButtons(const Shot& shot, const Rect& r) const;
    // The buttons of the tools palette (the column at the screen's left).
    std::vector<Rect> ToolButtons(const Shot& shot) const;
    // Whether a button shows an icon (pixels other than its face and bevel).
    static bool HasIcon(const Shot& shot, const Rect& button);

    // Menus.
    Menu OpenMenu(int title);
    // Opens a menu by a click on its title and waits until its frame shows; no rows yet.
    Menu DropDown(int title);
    // Learns the rows' pitch and their labels' place from the highlight under the pointer on
    // an open menu's first enabled row; false when the menu shows none.
    bool LearnRows(const Menu& menu);
    // The first row of pixels in [from, to) with ink where an open menu's labels stand; -1.
    static int FirstInkRow(const Menu& menu, int from, int to);
    // Closes an open menu with Esc.
    void CloseMenu(const Menu& menu);
    // Picks the row'th item (0 first, separators not counted) of an open menu, or of the menu
    // it opens first, and waits for the menu to close.
    void Pick(const Menu& menu, int row);
    void Choose(int title, int row) { Pick(OpenMenu(title), row); }
    // File > Save As..., and whether its dialog came up.
    bool OpenSaveAs();
    // Whether the row holds text at its label's place, and whether it is drawn enabled.
    static bool RowHasText(const Shot& shot, const Menu& menu, const Rect& row);
    static bool RowEnabled(const Shot& shot, const Menu& menu, const Rect& row);

    // Input that waits for the program to have taken it: the pointer goes elsewhere in the
    // canvas and back, and the readouts below the drawing follow both moves. A pointer that is
    // not over the drawing is first brought to its resting place.
    void Barrier();
    // The screen once the pointer rests in the canvas's lower right corner, where journeys draw
    // nothing, and the program has caught up.
    Shot AtRest();
    void Rest() { MoveTo(restX_, restY_); }
    // The pointer's last position as this journey set it.
    int PointerX() const { return pointerX_; }
    int PointerY() const { return pointerY_; }
    void MoveTo(int x, int y);
    void ClickAt(int x, int y, int button = 1);
    void Key(const std::string& combination) { screen_->Key(combination); }
    void Type(const std::string& text) { screen_->Type(text); }
    // Replaces a field's text: a click into it, its text taken away, the new text typed.
    void Retype(int x, int y, const std::string& text);

    // A tool from the tools palette by its place in the column.
    void PickTool(int index);
    // Presses a family of a palette (its buttons), holds it until its fly-out shows, and lets go
    // over the fly-out's tool.
    void PickFromFlyOut(const std::vector<Rect>& palette, int family, int tool);

    // Draws a line with the line tool by two clicks at (x, y) and (x + dx, y + dy), going down
    // and to the right, and finds it on the screen (its ends land on the grid).
    Segment DrawLine(int x, int y, int dx, int dy);
    // The four sides of a square from (x0, y0) down and to the right, drawn with the line tool.
    void DrawSquare(int x0, int y0, int side);
    // What stands in that square boxed with the select tool from 30 pixels around it, then
    // Pen > Hatch Selection.
    void HatchTheSquare(int x0, int y0, int side);
    // A square of 240 pixels, 100 right of and 80 below the canvas's corner, drawn and hatched
    // (DrawSquare, HatchTheSquare) in a program just launched; `inside` is the square 15 pixels
    // in from its sides, where `Hatched` tells the hatch's lines.
    struct HatchedSquare {
        int x0 = 0, y0 = 0, side = 240;
        Rect inside;
        bool Hatched(const Shot& s) const {
            return s.Count(inside, Dark) > inside.w * inside.h / 40;
        }
    };
    HatchedSquare DrawHatchedSquare();
    // Draws a circle with the circle tool by its centre and a point of it, and finds it.
    Circle DrawCircle(int x, int y, int radius);
    // Whether a line going down and to the right shows its selection handles: the square at each
    // end makes a column of dark pixels where a bare line has one or two.
    static bool EndHandles(const Shot& shot, const Rect& ink);
    // The trackball's ball: the rows of the screen's left third holding many pixels of its
    // shaded blue (neither the strips' blue nor the axes), which are its middle; empty when
    // none shows.
    Rect TrackBallRows(const Shot& shot) const;
    // A modal box (an alert or a dialog) over the drawing; empty when there is none.
    Rect ModalBox(const Shot& shot) const;

    // View > Redraw (Ctrl+R) leaves the screen as it was: what the screen showed after `step`
    // was the drawing's true state.
    void ExpectRedrawChangesNothing(const std::string& step);

private:
    std::string OutputFolder() const;
    pid_t pid_ = -1;
    int status_ = -1;
    int kept_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    int restX_ = 0, restY_ = 0;
    // Every menu's rows, as LearnRows measured them.
    int pitch_ = 0, textOffset_ = 0;
    std::unique_ptr<XScreen> screen_;
    std::unique_ptr<ScratchDir> scratch_;
};
