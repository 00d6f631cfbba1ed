// The quick bar's typed values: what a tool loads, how the fields read back, Return and the
// work-plane modes. The bar has no status window here, so a field's text stands for what the
// user typed into its box.
#include "interaction/ui/quickbar/quickbar.h"

#include "foundation/base/entedithooks.h"
#include "foundation/units/units.h"
#include "model/entities/cplane.h"
#include "model/entities/testing/workplane.h"
#include "model/entities/tests/edit_fixture.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_textedit.h"
#include "platform/ui/menubar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the tool's callback was last handed. The starting values 255 and -1 match neither the field
// index nor the Return code the tests expect, so a callback that never ran cannot pass for one
// that did.
struct Received {
    std::vector<std::string> values;
    unsigned char changed = 255;
    short how = -1;
    int calls = 0;
};
// The callback type carries no context argument, so Callback reaches the running test's record
// through this pointer. It is null outside a QuickBar test, and Callback then records nothing; the
// QuickBarShown tests pass the same callback and rely on that.
Received* gReceived = nullptr;

// Stands in for a tool. The number of valid rows is not passed in, so it is read from gQBar, which
// must therefore point at the bar under test. The texts are copied into strings so that a test can
// read them after ReturnKey has returned.
void Callback(char values[][255], unsigned char const*, unsigned char changed, short how) {
    if (!gReceived) return;
    ++gReceived->calls;
    gReceived->values.clear();
    for (int i = 0; i < gQBar->fieldCount; ++i)
        gReceived->values.emplace_back(values[i]);
    gReceived->changed = changed;
    gReceived->how = how;
}

class QuickBar : public EditTest {
protected:
    // The bar has to exist before any test calls Load, because its constructor installs the hooks
    // behind QBAR_Load and QBAR_Activate. cp is pointed at the fixture's own plane, so work-plane
    // commands change plane_ and the tests can inspect it.
    void SetUp() override {
        EditTest::SetUp();
        bar_ = std::make_unique<QuickBarClass>();
        gQBar = bar_.get();
        gReceived = &received_;
        cp = &plane_;
        AnswerBoxes(1);
    }
    // The globals that point into the fixture are cleared before its members go. The unit type is
    // put back to 1 because the millimetre test sets it to 4 in the shared preferences, which
    // would change the lengths shown in later tests.
    void TearDown() override {
        gReceived = nullptr;
        cp = nullptr;
        bar_.reset();
        prefs->m_units->m_unitType = 1;
        EditTest::TearDown();
    }
    // Loads first and activates second, with no field disabled. The field count comes from types
    // alone, so values must be at least as long, and the label array limits a load to 20 rows. The
    // labels stay empty, since these tests look only at values.
    void Load(std::vector<unsigned char> types, std::vector<double> values) {
        char labels[20][255] = {};
        QBAR_Load(static_cast<unsigned char>(types.size()), labels, values.data(), types.data());
        QBAR_Activate(Callback, 0);
    }
    // Plays the user typing. The text must be in place before HandleEdit, which is how the bar
    // learns that the field changed and that its text now outranks the stored value.
    void Type(short i, const char* text) {
        std::snprintf(bar_->texts[i], sizeof bar_->texts[i], "%s", text);
        bar_->HandleEdit(10500 + i);
    }
    // Reads texts directly, which works only because this fixture has no status window; with
    // controls present the boxes hold the text.
    std::string Shown(short i) const { return bar_->texts[i]; }

    std::unique_ptr<QuickBarClass> bar_;
    Received received_;
    // The current plane, as cp points here. Making a plane current leaves cp alone and gives
    // plane_ that plane's identity, so the tests compare entityId and not addresses.
    CPClass plane_;
};

// One inch shows as 25.4, and typing 25.4 returns "1". The untouched third of an inch is 8.4666...
// mm, shown in fewer than 8 characters. Parsing even "8.46667" back would give about 0.33333346,
// far outside the 1e-15 tolerance, so the result must come from the stored value.
TEST_F(QuickBar, LengthsShowInDisplayUnitsAndComeBackInInches) {
    prefs->m_units->m_unitType = 4;
    ASSERT_DOUBLE_EQ(UNIT_ConvertTo(1.0, -1), 25.4) << "millimetres";
    Load({QB_LENGTH, QB_LENGTH}, {1.0, 1.0 / 3.0});
    EXPECT_DOUBLE_EQ(std::stod(Shown(0)), 25.4);
    EXPECT_LT(Shown(1).size(), 8u) << "shown at the display precision";
    Type(0, "25.4");
    bar_->ReturnKey(0);
    ASSERT_EQ(received_.calls, 1);
    EXPECT_EQ(received_.values[0], "1");
    EXPECT_GT(received_.values[1].size(), 15u) << "untouched: full precision";
    EXPECT_NEAR(std::stod(received_.values[1]), 1.0 / 3.0, 1e-15);
    EXPECT_EQ(received_.changed, 0);
    EXPECT_EQ(received_.how, 0);
}

// Return refreshes the Edit Object palette, whether or not the values could be read.
TEST_F(QuickBar, ReturnRefreshesTheEditObjectPalette) {
    // Static because the hook takes a lambda without captures, which can reach only static
    // storage. The separate assignment restarts the count if the test is run repeatedly in one
    // process.
    static int updates = 0;
    updates = 0;
    DLG_EntEditHooks().update = [](short) { ++updates; };
    Load({QB_NUMBER}, {1});
    Type(0, "4");
    bar_->ReturnKey(0);
    EXPECT_EQ(updates, 1);
    // An unfinished expression makes Return fail, yet the count must still go from 1 to 2.
    Type(0, "4*");
    bar_->ReturnKey(0);
    EXPECT_EQ(updates, 2);
    // The hooks outlive the test, so the lambda is taken out again.
    DLG_EntEditHooks().update = nullptr;
}

// The comma case shows that "2,5" is read as the decimal 2.5 and not as two values. The unfinished
// "2*" must raise exactly one alert quoting the typed text, and the tool must not be called, even
// though the second field is valid.
TEST_F(QuickBar, ExpressionsAreEvaluatedAndBadOnesStopReturn) {
    Load({QB_NUMBER, QB_NUMBER}, {0, 0});
    struct Case {
        const char* typed;
        int calls;
        const char* value;
    } cases[] = {{"2*3", 1, "6"}, {"1+1", 1, "2"}, {"2,5", 1, "2.5"}, {"2*", 0, nullptr}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from a clean record, so the expected counts are per case. Assigning to
        // received_ keeps the object in place, and gReceived stays valid.
        received_ = Received();
        boxes_.clear();
        Type(0, c.typed);
        bar_->ReturnKey(0);
        EXPECT_EQ(received_.calls, c.calls);
        if (c.value) {
            EXPECT_EQ(received_.values[0], c.value);
            EXPECT_TRUE(boxes_.empty());
        } else {
            ASSERT_EQ(boxes_.size(), 1u) << "one alert, the callback not called";
            EXPECT_NE(boxes_[0].text.find("2*\r\rat"), std::string::npos) << boxes_[0].text;
        }
    }
}

// The plane's origin is (10, 0, 0), its x axis is world y and its normal is world z, so its y axis
// is (0, 0, 1) x (0, 1, 0) = (-1, 0, 0). The point (12, 3, 0) lies (2, 3, 0) from the origin,
// which gives x = 3 and y = -2. Return must convert back to 12, 3, 0.
TEST_F(QuickBar, APointTripleRoundTripsThroughWorkPlaneCoordinates) {
    CP_TestFrame(plane_, Pt3D(10, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    // Set before Load, because the shown texts are formed in the mode in force at that time.
    bar_->cplMode = 2;
    Load({QB_POINT_X, QB_POINT_Y, QB_POINT_Z}, {12, 3, 0});
    EXPECT_DOUBLE_EQ(std::stod(Shown(0)), 3) << "along the plane's x axis (world y)";
    EXPECT_DOUBLE_EQ(std::stod(Shown(1)), -2);
    bar_->ReturnKey(0);
    ASSERT_EQ(received_.calls, 1);
    EXPECT_EQ(received_.values[0], "12");
    EXPECT_EQ(received_.values[1], "3");
    EXPECT_EQ(received_.values[2], "0");
}

// The X and Y fields have no Z after them, so they cannot be converted as a point. The whole
// Return fails: the valid number in field 0 is not delivered either.
TEST_F(QuickBar, APointFieldOutsideATripleFailsReturn) {
    Load({QB_NUMBER, QB_POINT_X, QB_POINT_Y}, {1, 2, 3});
    bar_->ReturnKey(0);
    EXPECT_EQ(received_.calls, 0);
    EXPECT_EQ(boxes_.size(), 1u) << "said, not silent";
}

// The first Tab opens the current field without moving on; only later ones step. With three
// fields, Shift-Tab goes from 0 to 2 and the next Tab from 2 back to 0.
TEST_F(QuickBar, TabMovesTheEditedFieldAndShiftTabWraps) {
    Load({QB_NUMBER, QB_NUMBER, QB_NUMBER}, {1, 2, 3});
    bar_->TabKey();
    EXPECT_EQ(bar_->editing[0], 1) << "the current field first";
    // The shift state is global and is read during TabKey, so it is set for this one call and
    // cleared at once; otherwise the next Tab would also go backwards.
    globals->m_shiftKey = 5;
    bar_->TabKey();
    globals->m_shiftKey = 0;
    EXPECT_EQ(bar_->editing[0], 0);
    EXPECT_EQ(bar_->editing[2], 1) << "Shift-Tab from field 0 reaches the last";
    bar_->TabKey();
    EXPECT_EQ(bar_->editing[0], 1) << "Tab wraps to the first";
}

// The typed digit replaces the loaded 1 in field 0, leaving "7" and not "17". A letter is refused
// even while the bar is active, so it can still go to the prompt line.
TEST_F(QuickBar, DigitsStartTypingOnlyWhileTheBarIsActive) {
    char digit = '7';
    QBAR_Activate(nullptr, 0);
    EXPECT_EQ(QBAR_CheckStatusLine(&digit), 0) << "inactive: the prompt line gets it";
    Load({QB_NUMBER, QB_NUMBER}, {1, 2});
    EXPECT_EQ(QBAR_CheckStatusLine(&digit), 1);
    EXPECT_EQ(Shown(0), "7");
    char letter = 'x';
    EXPECT_EQ(QBAR_CheckStatusLine(&letter), 0);
}

// The default names run from "01" to "99". With all of them present the call must fail with a
// message, and must not fall back on reusing an existing plane.
TEST_F(QuickBar, ANewPlaneIsRefusedWhenEveryDefaultNameIsTaken) {
    std::vector<CPClass*> named;
    for (int i = 1; i <= 99; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d", i);
        named.push_back(cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1));
    }
    // The first named plane and the current plane get different frames, so an overwrite of "01"
    // would show up as a changed location.
    CP_TestFrame(*named[0], Pt3D(5, 5, 5), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    CP_TestFrame(plane_, Pt3D(-1, -1, -1), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(QBAR_NewPlaneFromCurrent(), nullptr);
    EXPECT_TRUE(named[0]->CurLoc() == Pt3D(5, 5, 5)) << "the first named plane is kept";
    EXPECT_FALSE(promptState.text.empty() && promptState.count == 0);

    // The plane leaves the list before it is deleted, or the next name search would follow a
    // dangling pointer. That frees "99" alone, so it is the one name the next call can pick.
    list_->Remove(named[98]);
    delete named[98];
    CPClass* made = QBAR_NewPlaneFromCurrent();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->StoredName(), "99");
    EXPECT_TRUE(made->CurLoc() == Pt3D(-1, -1, -1));
    EXPECT_EQ(plane_.m_flags.entityId, made->m_flags.entityId) << "made current";
    EXPECT_EQ(bar_->cplMode, 2) << "a named plane: work-plane coordinates";
}

// What the plane pop-up offered ("*" before a ticked item, "-" a separator), and the position
// to choose.
std::vector<std::string> gOffered;
short gChoose = 0;

// Takes the place of the user at the pop-up: it records the labels and answers with gChoose. Menu
// positions count from 1 while gOffered counts from 0, so position 4 is gOffered[3].
short ChooseAt(kvoPopupMenu& menu) {
    gOffered.clear();
    for (short pos = 1; pos <= menu.CountItems(); ++pos) {
        char label[256];
        menu.GetString(pos, label, sizeof label);
        const kvoMenuItem* item = menu.Menu()->ItemAt(pos);
        gOffered.push_back((item && item->IsChecked() ? "*" : "") + std::string(label));
    }
    return gChoose;
}

// With Alpha and Beta the menu has seven items: world, separator, Alpha, Beta, separator, new
// plane, show-or-hide. The cases depend on their order, as each starts from the plane the one
// before made current: Beta is ticked in the second case because the first chose position 4.
TEST_F(QuickBar, ThePlanePopupListsThePlanesAndMakesTheChosenOneCurrent) {
    CPClass* alpha = cp_FindAnyWorkPln("Alpha", CP_KIND_NAMED, 0, 1);
    CPClass* beta = cp_FindAnyWorkPln("Beta", CP_KIND_NAMED, 0, 1);
    ASSERT_TRUE(alpha && beta);
    CP_SetWorkPlane(alpha, 1);
    QBAR_planeMenuChooser = &ChooseAt;
    // The menu: the world plane, a separator and the named planes, a separator, the new-plane
    // and the show-or-hide items.
    struct Case {
        short position;
        CPClass* current; // null: a new plane
        unsigned char mode;
        const char* ticked;
    } cases[] = {
        {4, beta, 2, "*Alpha"},
        {1, nullptr, 1, "*Beta"},
        {6, nullptr, 2, nullptr},
        {2, nullptr, 2, nullptr}, // a separator changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        gChoose = c.position;
        const long before = plane_.m_flags.entityId;
        const unsigned char kindBefore = plane_.Kind();
        // The answer is 1 even when a separator is chosen: it says that the press landed on the
        // icon, not that the plane changed.
        EXPECT_EQ(bar_->ChkCplModeXY(30, 10, 0), 1);
        ASSERT_GE(gOffered.size(), 7u);
        EXPECT_EQ(gOffered[1], "-");
        // Counted from the end because the number of named planes grows during the test; with
        // seven items this is index 4, the fifth position.
        EXPECT_EQ(gOffered[gOffered.size() - 3], "-");
        if (c.ticked) {
            EXPECT_NE(std::find(gOffered.begin(), gOffered.end(), c.ticked), gOffered.end());
        }
        EXPECT_EQ(bar_->cplMode, c.mode);
        if (c.position == 1) {
            EXPECT_EQ(plane_.Kind(), CP_KIND_WORLD);
        } else if (c.current) {
            EXPECT_EQ(plane_.m_flags.entityId, c.current->m_flags.entityId);
        } else if (c.position == 6) {
            EXPECT_EQ(gOffered[0][0], '*') << "the world plane ticked while current";
            EXPECT_EQ(plane_.Kind(), CP_KIND_NAMED);
            EXPECT_NE(plane_.m_flags.entityId, before) << "a new named plane is current";
        } else {
            EXPECT_EQ(plane_.m_flags.entityId, before);
            EXPECT_EQ(plane_.Kind(), kindBefore);
        }
    }
    // The list was recorded when the last case opened the menu, after the third had added a plane,
    // hence eight items and not seven.
    EXPECT_EQ(gOffered.size(), 8u) << "the new plane is listed";
    EXPECT_EQ(bar_->ChkCplModeXY(22, 10, 0), 0) << "between the two icons";
    EXPECT_EQ(bar_->ChkCplModeXY(30, 0, 0), 0) << "on the bar's top edge";
    // The chooser is global; left set, it would go on answering for the menu in later tests.
    QBAR_planeMenuChooser = nullptr;
}

// The bar in a status window of its own, so that what it draws can be read back.
class QuickBarShown : public EditTest {
protected:
    // Fonts and pens come before anything is drawn, and StatusWindowId must be set before the bar
    // is built, because the constructor makes its controls only when there is a status window.
    void SetUp() override {
        EditTest::SetUp();
        SYS_InitFonts();
        G2D_initpatterns(); // the pens, as at start-up
        ASSERT_NE(WINDOW_Create(0, 520, 700, 562, kWinStatus, nullptr, &status_), 0);
        StatusWindowId = status_;
        bar_ = std::make_unique<QuickBarClass>();
        gQBar = bar_.get();
    }
    // The bar goes first, while the window holding its controls still exists.
    void TearDown() override {
        bar_.reset();
        StatusWindowId = -1;
        WINDOW_Destroy(status_);
        EditTest::TearDown();
    }
    // Every field is a number with the value 1.5, so layouts differ only through their labels. An
    // empty list activates with a null callback, which empties the bar.
    void Show(std::vector<const char*> const& names) {
        char labels[20][255] = {};
        std::vector<double> values(names.size(), 1.5);
        std::vector<unsigned char> types(names.size(), QB_NUMBER);
        for (size_t i = 0; i < names.size(); ++i)
            std::snprintf(labels[i], sizeof labels[i], "%s", names[i]);
        QBAR_Load(static_cast<unsigned char>(names.size()), labels, values.data(), types.data());
        QBAR_Activate(names.empty() ? nullptr : Callback, 0);
    }
    // The status window's pixel at a local point (0x00RRGGBB), or 1 when unreadable.
    uint32_t At(int x, int y) {
        // Local coordinates are shifted by the port's origin and rows are stride pixels apart. The
        // failure value 1 equals none of the colours the tests look for, so an unreadable window
        // fails a check instead of matching it.
        SysWindow* port = SYS_WindowOfId(status_);
        SysPortPixels px;
        if (!WM_BeginPixels(port, &px)) return 1;
        const uint32_t c = px.data[size_t(y + px.originY) * px.stride + x + px.originX];
        WM_EndPixels(port);
        return c & 0xFFFFFF;
    }
    // How many pixels of a box's rectangle are black and how many the disabled grey.
    void Ink(long box, long* black, long* grey) {
        *black = *grey = 0;
        // The assertion leaves only this helper, not the calling test; both counts are already
        // zero by then.
        SysTextBox* b = SYS_TextBox(box);
        ASSERT_NE(b, nullptr);
        for (int y = b->view.top; y < b->view.bottom; ++y)
            for (int x = b->view.left + 1; x < b->view.right - 1; ++x) {
                const uint32_t c = At(x, y);
                *black += c == 0;
                *grey += c == 0x808080;
            }
    }
    // Dark pixels of the bar's row from x on.
    long DarkFrom(int x0) {
        SysWindow* port = SYS_WindowOfId(status_);
        SysPortPixels px;
        long dark = 0;
        // -1 fails both kinds of check made on the result, "greater than 0" and "equal to 0".
        if (!WM_BeginPixels(port, &px)) return -1;
        const int right = port->content.right - port->content.left - 17;
        for (int y = bar_->top + 1; y <= bar_->top + bar_->height; ++y)
            for (int x = x0; x < right; ++x) {
                const uint32_t c = px.data[size_t(y + px.originY) * px.stride + x + px.originX];
                // A pixel is dark when its channels average below 160. The bar's own grey 0xC0C0C0
                // sums to 576 and does not count, while the disabled grey 0x808080 sums to 384,
                // under 480, and does.
                dark += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 160;
            }
        WM_EndPixels(port);
        return dark;
    }
    short status_ = -1;
    std::unique_ptr<QuickBarClass> bar_;
};

// A reload draws the bar afresh: fields that moved, narrowed or went leave nothing behind.
TEST_F(QuickBarShown, AReloadLeavesNothingOfTheFieldsBefore) {
    struct Case {
        const char* name;
        std::vector<const char*> before, after;
    } const cases[] = {{"emptied", {"Length", "Angle", "Sweep"}, {}},
                       {"fewer and shorter labels", {"Length", "Angle", "Sweep"}, {"X"}},
                       {"a longer first label pushes the rest", {"X", "Y"}, {"Diameter", "Y"}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.before);
        EXPECT_GT(DarkFrom(bar_->left), 0) << "the fields are shown";
        Show(c.after);
        // Past the last field of the new layout the bar is empty.
        int end = bar_->left;
        // Finds the right edge of the last box, plus a margin of 3 pixels. Fields without a box
        // are skipped, and with no fields at all the scan starts at the bar's left end.
        for (size_t i = 0; i < c.after.size(); ++i)
            if (SysTextBox* box = SYS_TextBox(bar_->edits[i]))
                end = std::max<int>(end, box->view.right + 3);
        EXPECT_EQ(DarkFrom(end), 0);
    }
}

// More fields than the bar holds: the scroll buttons show, each greyed while it cannot scroll
// further (the left one at the first field, the right one once the last field shows).
TEST_F(QuickBarShown, AScrollButtonIsGreyedWhileItsEndShows) {
    Show({"Centre X", "Centre Y", "Centre Z", "Axis X", "Axis Y", "Axis Z", "Diameter", "Height",
          "Draft angle", "Wall thickness"});
    // A premise of the test: if all ten fields fitted, nothing could scroll and the checks below
    // would mean nothing.
    ASSERT_FALSE(bar_->shown[9]) << "the bar must be too narrow for all ten fields";
    struct Step {
        const char* what;
        short toLeft; // -1: no scroll, the bar as activated
        unsigned char first;
        bool leftOn, rightOn;
    };
    // The steps build on each other. Scrolling left at field 0 must leave firstField at 0, and one
    // scroll right makes it 1, where both arrows can act.
    const Step steps[] = {{"as activated", -1, 0, false, true},
                          {"a click on the greyed left button", 1, 0, false, true},
                          {"one to the right", 0, 1, true, true}};
    long black = 0, grey = 0;
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.toLeft >= 0) bar_->Scroll(step.toLeft);
        EXPECT_EQ(bar_->firstField, step.first);
        Ink(bar_->leftButton, &black, &grey);
        EXPECT_EQ(black > 0, step.leftOn) << "left arrow: " << black << " black, " << grey;
        EXPECT_EQ(grey > 0, !step.leftOn);
        Ink(bar_->rightButton, &black, &grey);
        EXPECT_EQ(black > 0, step.rightOn) << "right arrow: " << black << " black, " << grey;
        EXPECT_EQ(grey > 0, !step.rightOn);
    }
    // Right until the last field shows, then once more against the end.
    for (int k = 0; k < 10 && !bar_->shown[9]; ++k)
        bar_->Scroll(0);
    ASSERT_TRUE(bar_->shown[9]);
    const unsigned char last = bar_->firstField;
    // The first pass checks the state on arrival at the end; the second scrolls once more and
    // expects the same first field and the same arrows.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k ? "a click on the greyed right button" : "the last field shows");
        if (k) bar_->Scroll(0);
        EXPECT_EQ(bar_->firstField, last);
        Ink(bar_->leftButton, &black, &grey);
        EXPECT_GT(black, 0) << "left arrow";
        Ink(bar_->rightButton, &black, &grey);
        EXPECT_EQ(black, 0) << "right arrow";
        EXPECT_GT(grey, 0) << "right arrow";
    }
    while (bar_->firstField > 0)
        bar_->Scroll(1);
    Ink(bar_->leftButton, &black, &grey);
    EXPECT_EQ(black, 0) << "back at the first field the left arrow is greyed";
    Ink(bar_->rightButton, &black, &grey);
    EXPECT_GT(black, 0) << "and the right one is not";
}

// Under the bar, right of the status window's layer buttons, a groove: a line in shade colour 0
// over one in shade colour 1, drawn again with the icons on every repaint of the window.
TEST_F(QuickBarShown, AGrooveRunsUnderTheBar) {
    RGB8 dark, light;
    G2D_GetShadeColor(0, &dark);
    G2D_GetShadeColor(1, &light);
    // Packed as red, green, blue from the high byte down, the layout At returns.
    const uint32_t want[2] = {uint32_t(dark.red) << 16 | uint32_t(dark.green) << 8 | dark.blue,
                              uint32_t(light.red) << 16 | uint32_t(light.green) << 8 | light.blue};
    const int y = bar_->top + bar_->height + 2, right = bar_->left + bar_->width;
    struct Case {
        const char* what;
        short full;
    } const cases[] = {{"the bar drawn whole", 1}, {"the icons only", 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Something else over the groove first, as the status window's own drawing may leave.
        SYS_SetCurrentWindow(status_, 0);
        G2D_setRGBcolor(RGB8(0, 0, 255));
        // Paints both groove rows blue from the window's left edge, so a row that Draw fails to
        // repaint is caught, and so is a groove starting too far left: x = 299 must stay blue
        // while x = 300 is repainted.
        G2D_rect(2, 0, static_cast<short>(y), static_cast<short>(right + 1),
                 static_cast<short>(y + 2), 0);
        bar_->Draw(c.full);
        for (int row = 0; row < 2; ++row)
            for (int x : {300, 450, right - 1})
                EXPECT_EQ(At(x, y + row), want[row]) << "row " << row << " at x " << x;
        EXPECT_EQ(At(299, y), 0x0000FFu) << "the layer buttons' side is left as it was";
    }
    Show({"Length", "Angle"});
    EXPECT_EQ(At(bar_->left + bar_->width - 1, 5), 0xC0C0C0u) << "the bar's band is grey";
}

// A field the tool lists as disabled shows its value, but neither a click into its box or on
// its label nor Tab puts it in edit state: Tab passes over it both ways.
TEST_F(QuickBarShown, ADisabledFieldCannotBeEdited) {
    Show({"X", "Y", "Z"});
    const int disabled[] = {1};
    // Activating again with a list locks field 1 without a reload; the boxes made by Show are then
    // looked up through edits.
    QBAR_Activate(Callback, disabled, 1, 0);
    SysTextBox* box = SYS_TextBox(bar_->edits[1]);
    ASSERT_NE(box, nullptr);
    short kind = 0;
    EXPECT_EQ(bar_->MacTextEdit(short(box->view.left + 3), short(box->view.top + 3), &kind), -1)
        << "a click in the disabled box finds no box to edit";
    SysTextBox* open = SYS_TextBox(bar_->edits[2]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(bar_->MacTextEdit(short(open->view.left + 3), short(open->view.top + 3), &kind),
              bar_->edits[2]);
    EXPECT_EQ(kind, kBoxField) << "the other boxes take clicks";
    bar_->SetCurrentEdit(bar_->labels[1]);
    for (short i = 0; i < 3; ++i)
        EXPECT_EQ(bar_->editing[i], 0) << "a click on the disabled field's label edits nothing";
    // No field is in edit state yet, so this Tab opens field 0, the current one. The next must go
    // from 0 to 2, and Shift-Tab from 2 back to 0.
    bar_->TabKey();
    ASSERT_EQ(bar_->editing[0], 1);
    bar_->TabKey();
    EXPECT_EQ(bar_->editing[1], 0);
    EXPECT_EQ(bar_->editing[2], 1) << "Tab passes over the disabled field";
    globals->m_shiftKey = 5;
    bar_->TabKey();
    globals->m_shiftKey = 0;
    EXPECT_EQ(bar_->editing[1], 0);
    EXPECT_EQ(bar_->editing[0], 1) << "and so does Shift-Tab";
    QBAR_Activate(Callback, 0);
    // Ends the edit in field 0, so that the first Tab opens that field again and the second
    // reaches field 1.
    bar_->SetCurrentEdit(static_cast<long>(-1));
    bar_->TabKey();
    bar_->TabKey();
    EXPECT_EQ(bar_->editing[1], 1) << "activated again without the list, the field is editable";
}

} // namespace
