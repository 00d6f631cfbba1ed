// The Colors, Grid, Copying and Select pages of File > Preferences in the running application:
// colours picked through the scripted colour picker, what the drawing window shows after OK, and
// a restart that keeps every page's values.

#include "app/tests/prefs_app.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/skindb.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/preferences/skinprefs.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_screenshot.h"
#include "platform/views/renderoptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The returned text holds one rule per line. Further libraries would be added as more lines in the
// same string.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// The picker's responder is a plain function pointer and cannot capture anything, so the colour to
// answer with is passed through this variable.
RGB8 g_pick;

// The colour picker's user: accepts g_pick.
bool PickScripted(const char*, const unsigned short[3], unsigned short picked[3]) {
    // Multiplying by 257 spreads 8 bits over 16 so that the ends match: 255 becomes 65535 and 30
    // becomes 7710, whose high byte is 30 again. The colour therefore comes back unchanged whether
    // it is reduced by a shift or by division.
    picked[0] = static_cast<unsigned short>(g_pick.red * 257);
    picked[1] = static_cast<unsigned short>(g_pick.green * 257);
    picked[2] = static_cast<unsigned short>(g_pick.blue * 257);
    return true;
}

// This is one window's picture, packed in rows of w pixels with red in bits 16 to 23 and blue in
// the lowest byte.
struct Shot {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // There is no range check, so the tests first assert a minimum size or skip coordinates
    // outside the picture. The top byte is ignored: 0xFF004080 reads as 0, 64, 128.
    RGB8 At(int x, int y) const {
        const uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
        return RGB8((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
    long Count(RGB8 c) const {
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += At(x, y) == c;
        return n;
    }
};

// The tolerance is inclusive and applies to each channel on its own, so differences in two
// channels do not add up.
bool Close(RGB8 a, RGB8 b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// Comparing colours as text makes a failed check print both values. The form is also the one the
// preferences file uses, as in "30,30,30".
std::string Str(RGB8 c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// The fixture adds a colour picker that answers by itself, so no step waits for a user. Helpers
// that call Step only queue work, and nothing happens until Run().
class PrefGroupsApp : public PrefsApp {
protected:
    void SetUp() override {
        PrefsApp::SetUp();
        SYS_SetColorPickerResponder(&PickScripted);
    }
    void TearDown() override {
        // The responder is not tied to the fixture object, so it would otherwise stay installed
        // after this test. It is removed in the reverse order of SetUp, before the base class
        // tears down.
        SYS_SetColorPickerResponder(nullptr);
        PrefsApp::TearDown();
    }
    // This takes the presented picture of the whole current window, so the tests use curDrawView's
    // bounds where they need the edges of the view inside it.
    static Shot Shown() {
        Shot s;
        s.px = PresentedShot(CurrentId(), &s.w, &s.h);
        return s;
    }
    // Opens the dialog on a page.
    void OpenPage(const char* page) {
        // The page is selected in its own step, after the dialog has been opened. Only the pointer
        // to the page name is captured, so the name must live until Run() ends, as a string
        // literal does.
        OpenPreferences();
        Step([page] {
            kvoPrefsDlgC* d = Dialog();
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->Pages()->SetCurItem(page), 1) << page;
        });
    }
    // A colour button clicked with the picker answering colour.
    void PickWith(unsigned button, RGB8 colour) {
        // The colour is set inside the step and not when the step is queued. Otherwise two calls
        // in a row would both answer with the later colour.
        Step([this, button, colour] {
            g_pick = colour;
            Click(button);
        });
    }
};

TEST_F(PrefGroupsApp, TheBackgroundAndItsGradientShowInTheViewAfterOK) {
    script.waitForSteps = true;
    OpenPage("Colors");
    PickWith(kvoColorPrefsPage::kBackground, RGB8(30, 30, 30));
    Step([this] { Click(kvoIdOK); });
    Step([] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Str(prefs->m_color->GetBackground()), "30,30,30");
    });
    // The pixels are read one step after the preference values, which gives the window a turn to
    // repaint after OK.
    Step([] {
        const Shot s = Shown();
        ASSERT_GT(s.w, 100);
        EXPECT_EQ(Str(s.At(s.w / 2, s.h / 2)), "30,30,30") << "the view clears to the background";
        // More than half of the window must have the colour, so a lucky hit at the centre is not
        // enough. The cast to long comes first so that the product is worked out in that type.
        EXPECT_GT(s.Count(RGB8(30, 30, 30)), long(s.w) * s.h / 2);
    });
    // The gradient from the background at the top to the second colour at the bottom.
    OpenPage("Colors");
    Step([this] { Click(kvoColorPrefsPage::kGradient); });
    PickWith(kvoColorPrefsPage::kBackground2, RGB8(0, 64, 128));
    Step([this] { Click(kvoIdOK); });
    Step([this] {
        EXPECT_EQ(prefs->m_color->IsGradientEnabled(), 1);
        EXPECT_EQ(Str(prefs->m_color->m_background2), "0,64,128");
        const Shot s = Shown();
        ASSERT_GT(s.h, 100);
        // SMaxY lies one past the last row. The samples are taken one row inside each end, where
        // the blend has barely begun: over 400 rows, blue goes from 30 to 128 and changes by about
        // 0.25 per row, well inside the tolerance of 3.
        const int top = curDrawView->SMinY, bottom = curDrawView->SMaxY - 1;
        const int x = s.w / 2 + 37;
        EXPECT_TRUE(Close(s.At(x, top + 1), RGB8(30, 30, 30), 3)) << Str(s.At(x, top + 1));
        EXPECT_TRUE(Close(s.At(x, bottom - 1), RGB8(0, 64, 128), 3)) << Str(s.At(x, bottom - 1));
        // The saved values are read back outside the application. The answer lists each key with
        // its value in the order asked, separated by single spaces.
        EXPECT_EQ(ParsedByPython("Colors.Background Colors.Background2 Colors.Enable_Gradient"),
                  "Colors.Background=30,30,30 Colors.Background2=0,64,128 "
                  "Colors.Enable_Gradient=TRUE");
    });
    EXPECT_EQ(Run(), 0);

    // The second Run() starts the application again, and this callback checks what it loaded. The
    // colours can only come from the stored preferences, since this run sets nothing.
    onStarted = [] {
        EXPECT_EQ(Str(prefs->m_color->GetBackground()), "30,30,30");
        EXPECT_EQ(prefs->m_color->IsGradientEnabled(), 1);
    };
    Step([] {});
    EXPECT_EQ(Run(), 0);
}

// A kept gradient is behind a wireframe view from its first paint, and Apply with the dialog
// still open shows a new background at once.
TEST_F(PrefGroupsApp, AKeptGradientShowsFromTheStartAndApplyRedrawsTheViewAtOnce) {
    // The preferences file has to exist before Run(), because the first paint is what this test
    // looks at. Binary mode keeps the line ends exactly as written.
    std::filesystem::create_directories(root + "user/Environ");
    std::ofstream(UserFile(), std::ios::binary)
        << "[Colors]\r\nBackground=30,30,30\r\nBackground2=0,64,128\r\n"
           "Enable_Gradient=TRUE\r\nPrefsGroupVersion=1.0.0\r\n";
    script.waitForSteps = true;
    // Besides both ends, the middle row must differ from each by more than 6 in some channel.
    // Between (30, 30, 30) and (0, 64, 128) it is about (15, 47, 79), so red alone is 15 away from
    // either end. A view cleared to one colour, or split into two bands, fails here.
    auto rows = [](RGB8 top, RGB8 bottom) {
        const Shot s = Shown();
        ASSERT_GT(s.h, 100);
        const int x = s.w / 2 + 37;
        const int t = curDrawView->SMinY + 1, b = curDrawView->SMaxY - 2;
        const int mid = (t + b) / 2;
        EXPECT_TRUE(Close(s.At(x, t), top, 3)) << "top row " << Str(s.At(x, t));
        EXPECT_TRUE(Close(s.At(x, b), bottom, 3)) << "bottom row " << Str(s.At(x, b));
        const RGB8 m = s.At(x, mid);
        EXPECT_FALSE(Close(m, top, 6) || Close(m, bottom, 6)) << "no blend midway " << Str(m);
    };
    Step([rows] {
        EXPECT_EQ(RenderOptions.staticMode, 1) << "a wireframe view";
        rows(RGB8(30, 30, 30), RGB8(0, 64, 128));
    });
    OpenPage("Colors");
    // Only the top colour is changed, so after Apply the bottom row must still have the second
    // colour from the file.
    PickWith(kvoColorPrefsPage::kBackground, RGB8(200, 40, 40));
    Step([this] { Click(kvoPrefsDlgC::kApply); });
    Step([rows] {
        ASSERT_NE(Dialog(), nullptr) << "Apply keeps the dialog open";
        rows(RGB8(200, 40, 40), RGB8(0, 64, 128));
    });
    // The colours have been checked by now, so Cancel only serves to close the dialog before the
    // run ends.
    Step([this] { Click(kvoIdCancel); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrefGroupsApp, ASelectedLinesMarksTakeTheSelectionColour) {
    script.waitForSteps = true;
    OpenPage("Select");
    PickWith(kvoSelectPrefsPage::kColor, RGB8(0, 255, 0));
    Step([this] { Click(kvoIdOK); });
    Step([] { EXPECT_EQ(Str(prefs->m_select->m_selectColor), "0,255,0"); });
    // A line drawn with the line tool stays selected.
    PickTool(1);
    Step([this] {
        // Selected objects show by the selection colour rather than by end marks.
        PREFS_DisplayPrefs().m_selectByColor = 1;
        // Without the grid snap the line runs along y = 100 between the two clicks, where the
        // pixel check below expects it.
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        ClickLocal(100, 100);
        ClickLocal(300, 100);
    });
    Step([] {
        const Shot s = Shown();
        ASSERT_GT(s.w, 300);
        // Along the line, away from its end marks.
        long green = 0, red = 0;
        // The window is seven rows high to allow for small shifts, and 101 columns wide, 50 pixels
        // from either end of the line. Asking for more than 90 green pixels means the line must be
        // green almost without a gap.
        for (int y = 97; y <= 103; ++y)
            for (int x = 150; x <= 250; ++x) {
                green += Close(s.At(x, y), RGB8(0, 255, 0), 40);
                red += Close(s.At(x, y), RGB8(255, 0, 0), 40);
            }
        EXPECT_GT(green, 90) << "the selected line is green";
        EXPECT_EQ(red, 0) << "nothing is drawn in the old red";
        // The setting was changed directly and not through the dialog, so it is put back by hand.
        PREFS_DisplayPrefs().m_selectByColor = 0;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrefGroupsApp, TheGridPageSetsSpacingAndDivisionsAndTheMenuShowsTheGrid) {
    script.waitForSteps = true;
    OpenPage("Grid");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        // The entries include values outside their ranges, which OK must correct instead of
        // refusing. The spacing of 0.5 is divided by the corrected divisions: -5 becomes 5 and
        // gives a snap of 0.1, while 0 becomes 1 and gives 0.5. The sizes are held between 1 and
        // 9999, so 0 becomes 1 and 12000 becomes 9999.
        d->SetControlText(kvoGridPrefsPage::kGridX, "0.5");
        d->SetControlText(kvoGridPrefsPage::kGridY, "0.5");
        d->SetControlText(kvoGridPrefsPage::kDivX, "-5");
        d->SetControlText(kvoGridPrefsPage::kDivY, "0");
        d->SetControlText(kvoGridPrefsPage::kSizeX, "0");
        d->SetControlText(kvoGridPrefsPage::kSizeY, "12000");
        Click(kvoIdOK);
    });
    Step([] {
        const kvoGridPrefsGroup& g = *prefs->m_grid;
        EXPECT_DOUBLE_EQ(g.GridDX, 0.5);
        EXPECT_DOUBLE_EQ(g.SnapDX, 0.1) << "-5 divisions count as 5";
        EXPECT_DOUBLE_EQ(g.SnapDY, 0.5) << "0 divisions count as 1";
        EXPECT_EQ(g.SizeX, 1);
        EXPECT_EQ(g.SizeY, 9999);
        // Changing the spacing does not turn the grid on. The menu command in the next step does
        // that, so it must start from hidden.
        EXPECT_EQ(g.QryShowGrid(), 0);
    });
    // The command of menu 133 item 117, as the menus and the keys run it.
    Step([] { instream_options(kPlanesMenu, 117); });
    Step([this] {
        EXPECT_EQ(prefs->m_grid->QryShowGrid(), 1);
        EXPECT_EQ(ParsedByPython("Grid.SizeX Grid.SizeY"), "Grid.SizeX=1 Grid.SizeY=9999");
        // The answer starts with "Grid.GridDX=", which is 12 characters long, and the number
        // follows. It is parsed instead of compared as text because a double can be written in
        // more than one way.
        EXPECT_EQ(std::stod(ParsedByPython("Grid.GridDX").substr(12)), 0.5);
        EXPECT_NEAR(std::stod(ParsedByPython("Grid.SnapDX").substr(12)), 0.1, 1e-12);
        // Major lines every half inch at the view's scale, in the grid colour.
        const Shot s = Shown();
        ASSERT_GT(s.w, 100);
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The positions of the grid lines are computed with the view's own transform, so the test
        // does not depend on the zoom. The distance between model x = 0 and x = 0.5 gives the step
        // in pixels.
        curview->ModToWin(0, 0, 0, &x0, &y0);
        curview->ModToWin(0.5, 0, 0, &x1, &y1);
        const int step = std::abs(x1 - x0);
        ASSERT_GE(step, 7);
        const RGB8 colour = prefs->m_grid->GridColor;
        long onMajor = 0;
        // Three columns of 41 pixels are examined, 123 in all, and more than 60 must have the grid
        // colour. Columns outside the picture are skipped because At does not check its range. Two
        // columns still offer 82 pixels, but one alone could not pass.
        for (int k = -1; k <= 1; ++k) {
            const int x = x0 + k * step;
            if (x < 0 || x >= s.w) continue;
            for (int dy = -20; dy <= 20; ++dy)
                onMajor += Close(s.At(x, y0 + dy), colour, 8);
        }
        EXPECT_GT(onMajor, 60) << "major lines at 0 and one half inch either side";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrefGroupsApp, CopyingAndEveryPageHoldAfterARestart) {
    script.waitForSteps = true;
    OpenPage("Copying");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        // This click turns the confirmation on, which is checked as m_confirmMove being 1 after
        // OK.
        Click(kvoCopyingPrefsPage::kConfirm);
        auto* percent =
            dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoCopyingPrefsPage::kPercent));
        ASSERT_NE(percent, nullptr);
        ASSERT_EQ(percent->SetCurItem("200%"), 1);
        // Setting the item from code is followed by a change event sent by hand, so that the page
        // handles the choice as if a user had made it.
        kvoEvent change(0xE00, 0, percent);
        d->DispatchEvent(kvoCopyingPrefsPage::kPercent, change);
        d->SetControlText(kvoCopyingPrefsPage::kMinLength, "1");
        Click(kvoCopyingPrefsPage::kMode2);
        Click(kvoIdOK);
    });
    Step([] {
        const kvoCopyingPrefsGroup& c = *prefs->m_copying;
        EXPECT_EQ(c.m_confirmMove, 1);
        EXPECT_EQ(c.m_movePercent, 200);
        EXPECT_EQ(c.m_minLength, 1.0);
        EXPECT_EQ(c.m_solidDragCopyMode, 2);
    });
    EXPECT_EQ(Run(), 0);

    onStarted = [] {
        EXPECT_EQ(prefs->m_copying->m_confirmMove, 1);
        EXPECT_EQ(prefs->m_copying->m_movePercent, 200);
        EXPECT_EQ(prefs->m_copying->m_solidDragCopyMode, 2);
    };
    Step([this] {
        EXPECT_EQ(ParsedByPython("Copying.ConfirmMove Copying.MovePercent"),
                  "Copying.ConfirmMove=1 Copying.MovePercent=200");
        // The prefix "Copying.MinLength=" is 18 characters long, so the rest is the number.
        EXPECT_EQ(std::stod(ParsedByPython("Copying.MinLength").substr(18)), 1.0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrefGroupsApp, DisplayAndDraftingPagesReachNewObjectsAndTheSnapEngine) {
    script.waitForSteps = true;
    OpenPage("Display");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        // One set of controls serves several kinds of object, and the text typed belongs to the
        // kind chosen at that moment. Each change of kind is therefore dispatched before any text
        // is set. The surface values have to survive the switch to solids, which is checked after
        // OK.
        auto* kind = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoDisplayPrefsPage::kObjType));
        ASSERT_NE(kind, nullptr);
        // Surfaces: iso lines 3 and 3; a negative count leaves the count.
        ASSERT_EQ(kind->SetCurItem(1u), 1);
        kvoEvent change(0xE00, 0, kind);
        d->DispatchEvent(kvoDisplayPrefsPage::kObjType, change);
        d->SetControlText(kvoDisplayPrefsPage::kIsoU, "3");
        d->SetControlText(kvoDisplayPrefsPage::kIsoV, "3");
        // Solids: edges in the foreground colour; iso U typed negative.
        ASSERT_EQ(kind->SetCurItem(2u), 1);
        kvoEvent again(0xE00, 0, kind);
        d->DispatchEvent(kvoDisplayPrefsPage::kObjType, again);
        d->SetControlText(kvoDisplayPrefsPage::kIsoU, "-4");
        auto* edge = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoDisplayPrefsPage::kEdgeMode));
        ASSERT_NE(edge, nullptr);
        unsigned index = 0;
        // The entry is found by the value attached to it and not by its text or position, and the
        // call writes the position into index.
        ASSERT_EQ(edge->GetItemByUserData(0, index, 0xFFFFFFFFu), 1);
        edge->SetCurItem(index);
        Click(kvoIdOK);
    });
    Step([] {
        const kvoDisplayPrefsGroup& g = PREFS_DisplayPrefs();
        // Type 15 must show the counts typed for surfaces and type 4 those typed for solids, where
        // -4 ends up as 0. The colour (9, 9, 9) passed to EdgeColorOf is the fallback that should
        // not be used, so getting it back would show that the edge mode was not applied.
        EXPECT_EQ(g.GetETypeIsoU(15, 0), 3);
        EXPECT_EQ(g.GetETypeIsoV(15, 0), 3);
        EXPECT_EQ(g.GetETypeIsoU(4, 0), 0) << "a negative count is no count";
        EXPECT_EQ(Str(g.EdgeColorOf(4, RGB8(9, 9, 9), 4)), Str(prefs->m_color->GetForeground()));
    });
    OpenPage("Drafting Assistant");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        // The percentage is stored as a fraction, so 25 becomes 0.25, and the hit radius of 300 is
        // limited to 255. The creation list splits at the semicolon into two angles. The alignment
        // list holds a word, so the whole list is dropped and the former angles remain, with 90 as
        // the second.
        d->SetControlText(kvoDraftAsstPrefsPage::kPercent, "25");
        d->SetControlText(kvoDraftAsstPrefsPage::kCreationAngles, "30;60");
        d->SetControlText(kvoDraftAsstPrefsPage::kAlignAngles, "0;abc");
        d->SetControlText(kvoDraftAsstPrefsPage::kHitRadius, "300");
        Click(kvoIdOK);
    });
    Step([] {
        ASSERT_NE(SmartCursor, nullptr);
        EXPECT_DOUBLE_EQ(SmartCursor->percentStep, 0.25);
        ASSERT_EQ(SmartCursor->align.creationAngleCount, 2);
        EXPECT_EQ(SmartCursor->align.creationAngles[0], 30);
        EXPECT_EQ(SmartCursor->align.creationAngles[1], 60);
        ASSERT_EQ(SmartCursor->align.alignAngleCount, 2) << "a list with a word that is no "
                                                            "angle is refused";
        EXPECT_EQ(SmartCursor->align.alignAngles[1], 90);
        EXPECT_EQ(SmartCursor->pickRadius, 255);
    });
    OpenPage("Drafting Assistant");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        std::string many;
        // This builds the 15 angles 0, 5, 10 up to 70 without a semicolon at the end. The first
        // ten are kept, so the last one is 9 * 5 = 45.
        for (int i = 0; i < 15; ++i)
            many += std::to_string(i * 5) + (i < 14 ? ";" : "");
        d->SetControlText(kvoDraftAsstPrefsPage::kAlignAngles, many.c_str());
        Click(kvoIdOK);
    });
    Step([] {
        ASSERT_EQ(SmartCursor->align.alignAngleCount, 10) << "ten angles are kept";
        EXPECT_EQ(SmartCursor->align.alignAngles[9], 45);
    });
    EXPECT_EQ(Run(), 0);

    // After the restart both pages' values must be back, and the drafting values must also have
    // reached SmartCursor, not just the preferences.
    onStarted = [] {
        EXPECT_EQ(PREFS_DisplayPrefs().GetETypeIsoU(15, 0), 3);
        EXPECT_DOUBLE_EQ(SmartCursor->percentStep, 0.25);
        EXPECT_EQ(SmartCursor->align.creationAngleCount, 2);
        EXPECT_EQ(SmartCursor->align.alignAngleCount, 10);
    };
    Step([] {});
    EXPECT_EQ(Run(), 0);
}

// Four quarters: red top left, green top right, blue bottom left, yellow bottom right.
const RGB8 kQuarters[4] = {RGB8(220, 20, 20), RGB8(20, 200, 20), RGB8(20, 20, 220),
                           RGB8(230, 210, 10)};

// The function returns void because ASSERT_TRUE leaves it with a plain return.
void WriteQuarters(const std::string& path) {
    const int w = 64, h = 48;
    std::vector<uint32_t> argb(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The lower half adds 2 and the right half adds 1 to the index. Pixel (40, 10) gives
            // 1, green at the top right, and pixel (40, 30) gives 3, yellow at the bottom right.
            const RGB8 c = kQuarters[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            argb[size_t(y) * w + x] =
                0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
        }
    ASSERT_TRUE(SYS_WritePNG(path.c_str(), argb.data(), w, h));
}

// A picture of the user's textures folder, chosen on the Colors page, fills the view behind the
// drawing, the right way up; it is kept for the next start.
TEST_F(PrefGroupsApp, APictureChosenOnTheColorsPageFillsTheViewAndIsKept) {
    // The picture is in the folder before the application starts, so the page can list it by file
    // name.
    std::filesystem::create_directories(root + "user/PhotoRender/Textures");
    WriteQuarters(root + "user/PhotoRender/Textures/Quarters.png");
    script.waitForSteps = true;
    OpenPage("Colors");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        auto* list = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoColorPrefsPage::kPictures));
        ASSERT_NE(list, nullptr);
        // The file is chosen first and the picture switched on afterwards, so the click loads the
        // chosen file.
        ASSERT_EQ(list->SetCurItem("Quarters.png"), 1);
        Click(kvoColorPrefsPage::kPicture);
    });
    Step([this] {
        // The page's state and preview are checked while the dialog is still open, before OK
        // stores anything.
        auto* page = dynamic_cast<kvoColorPrefsPage*>(Dialog()->Pages()->PageMgr().ActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_picture, 1);
        EXPECT_EQ(page->m_pictureName, "Quarters.png");
        ASSERT_NE(page->m_previewPicture, nullptr) << "the preview shows the picture";
        Click(kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(boxes.empty()) << "no message for a picture that loads";
        ASSERT_NE(prefs->m_color->GetBackgroundImage(), nullptr);
        const Shot s = Shown();
        const int l = curDrawView->SMinX, r = curDrawView->SMaxX, t = curDrawView->SMinY,
                  b = curDrawView->SMaxY;
        ASSERT_GT(r - l, 100);
        // The samples are the centres of the four quarters. For q = 2 the column is q % 2 = 0 and
        // the row is q / 2 = 1, the bottom left, which must be blue. A picture drawn upside down
        // would swap indices 0 and 2 and fail. The tolerance of 12 allows for scaling.
        const int xs[2] = {l + (r - l) / 4, l + 3 * (r - l) / 4};
        const int ys[2] = {t + (b - t) / 4, t + 3 * (b - t) / 4};
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(Close(s.At(xs[q % 2], ys[q / 2]), kQuarters[q], 12))
                << "quarter " << q << ": " << Str(s.At(xs[q % 2], ys[q / 2]));
        // These two keys contain spaces, so they are quoted in the query to stay whole.
        EXPECT_EQ(ParsedByPython("'Colors.Enable Background Image' 'Colors.Background Image'"),
                  "Colors.Enable Background Image=TRUE Colors.Background Image=Quarters.png");
    });
    EXPECT_EQ(Run(), 0);

    onStarted = [] {
        EXPECT_EQ(prefs->m_color->GetEnableBgImage(), 1);
        EXPECT_EQ(prefs->m_color->m_bgImageName, "Quarters.png");
        EXPECT_NE(prefs->m_color->GetBackgroundImage(), nullptr) << "loaded at start";
    };
    // Nothing opens the dialog in this run, so the red quarter can only come from the picture
    // loaded at start.
    Step([] {
        const Shot s = Shown();
        const int x = curDrawView->SMinX + (curDrawView->SMaxX - curDrawView->SMinX) / 4;
        const int y = curDrawView->SMinY + (curDrawView->SMaxY - curDrawView->SMinY) / 4;
        EXPECT_TRUE(Close(s.At(x, y), kQuarters[0], 12))
            << "shown from the start: " << Str(s.At(x, y));
    });
    EXPECT_EQ(Run(), 0);
}

// A damaged picture file, and one the folder no longer holds: a message says so and the view
// keeps its plain background.
TEST_F(PrefGroupsApp, ADamagedOrMissingPictureIsToldAndTheViewKeepsItsBackground) {
    std::filesystem::create_directories(root + "user/PhotoRender/Textures");
    // The file begins with the eight signature bytes of a PNG, but ordinary text follows instead
    // of chunks. It looks like a picture at first and fails only when it is decoded.
    std::ofstream(root + "user/PhotoRender/Textures/Broken.png", std::ios::binary)
        << "\x89PNG\r\n\x1a\n not a picture at all";
    std::filesystem::create_directories(root + "user/Environ");
    // Gone.png is named here but never written to the folder, so the picture is switched on with
    // nothing to load.
    std::ofstream(UserFile(), std::ios::binary)
        << "[Colors]\r\nBackground=30,30,30\r\nEnable_Gradient=FALSE\r\n"
           "Enable Background Image=TRUE\r\nBackground Image=Gone.png\r\n"
           "PrefsGroupVersion=1.0.0\r\n";
    script.waitForSteps = true;
    Step([] {
        EXPECT_EQ(prefs->m_color->GetBackgroundImage(), nullptr);
        // The status records why there is no image, which a null image pointer alone would not
        // tell.
        EXPECT_EQ(prefs->m_color->m_bgImageStatus, kvoColorPrefsGroup::kBgMissing);
        const Shot s = Shown();
        EXPECT_EQ(Str(s.At(s.w / 2, s.h / 2)), "30,30,30");
    });
    OpenPage("Colors");
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        auto* list = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoColorPrefsPage::kPictures));
        ASSERT_NE(list, nullptr);
        char shown[64] = {};
        list->GetCurItem(shown, sizeof shown);
        EXPECT_STREQ(shown, "Gone.png") << "the kept name stays the choice";
        ASSERT_EQ(list->SetCurItem("Broken.png"), 1);
        // Off and on again takes the chosen file.
        Click(kvoColorPrefsPage::kPicture);
    });
    // This is the second of the two clicks and switches the picture on again, now with Broken.png
    // as the choice. It has a step to itself so that the first click is fully handled.
    Step([this] { Click(kvoColorPrefsPage::kPicture); });
    Step([this] { Click(kvoIdOK); });
    Step([this] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(prefs->m_color->m_bgImageName, "Broken.png");
        EXPECT_EQ(prefs->m_color->GetBackgroundImage(), nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        // Only the part with the file name and the reason is searched for, so the rest of the
        // message can change without breaking the test.
        EXPECT_NE(boxes[0].text.find("\"Broken.png\" cannot be read"), std::string::npos)
            << boxes[0].text;
        const Shot s = Shown();
        EXPECT_EQ(Str(s.At(s.w / 2, s.h / 2)), "30,30,30") << "the plain background";
    });
    EXPECT_EQ(Run(), 0);
}

// A skin named by the user's preferences recolours the tools palette: its buttons stand on the
// skin's toolbar colour.
TEST_F(PrefGroupsApp, TheSkinNamedInThePreferencesRecoloursTheToolsPalette) {
    std::filesystem::create_directories(root + "user/Environ/Skins");
    // The skin's name in the preferences is the name of its file without the extension, so Orchid
    // leads to Orchid.ini. SkinType=1 takes the plain colour from SkinRGB and needs no bitmap.
    std::ofstream(root + "user/Environ/Skins/Orchid.ini", std::ios::binary)
        << "[Main options]\r\nTlbBorderColor=200,40,160\r\nTLB_ITEM_VERT.Enable=TRUE\r\n"
           "[TLB_ITEM_VERT]\r\nSkinType=1\r\nSkinRGB=200,40,160\r\n";
    std::ofstream(UserFile(), std::ios::binary | std::ios::app) << "[Skins]\r\nSkinName=Orchid\r\n";
    script.waitForSteps = true;
    Step([] {
        EXPECT_EQ(PREFS_SkinPrefs().m_curSkinName, "Orchid");
        EXPECT_TRUE(IsSkinEnabled(kSkinTlbItemVert));
        ASSERT_NE(tools_popup, nullptr);
        Shot s;
        s.px = PresentedShot(tools_popup->GetWindowID(), &s.w, &s.h);
        ASSERT_GT(s.w, 10);
        // The 1300 pixels are a total over the whole palette, not a count for each button.
        EXPECT_GT(s.Count(RGB8(200, 40, 160)), 13 * 100) << "every button takes the colour";
    });
    EXPECT_EQ(Run(), 0);
    // The skin settings are globals that outlive Run(), so they return to their defaults here.
    // Without this the next test in the same process could start with this skin.
    PREFS_SkinPrefs() = kvoSkinPrefsGroup();
    PREFS_SkinGroup() = kvoSkinGroup();
}

// The Graphite skin the installation ships: the tools palette's buttons are made from the
// shipped skin bitmaps, their faces in the slate of the skin's own bitmap and their glyphs kept.
TEST_F(PrefGroupsApp, TheShippedSkinDrawsTheButtonsFromItsBitmaps) {
    std::filesystem::create_directories(root + "user/Environ");
    std::ofstream(UserFile(), std::ios::binary) << "[Skins]\r\nSkinName=Graphite\r\n";
    script.waitForSteps = true;
    Step([] {
        EXPECT_EQ(PREFS_SkinPrefs().m_curSkinName, "Graphite");
        ASSERT_TRUE(IsSkinEnabled(kSkinTlbItemVert));
        // Type 3 is the kind that takes its faces from a bitmap, the same one the Hollow skin asks
        // for in the last test.
        EXPECT_EQ(GetSkinTypeParameters(kSkinTlbItemVert).sourceType, 3);
        ASSERT_NE(tools_popup, nullptr);
        Shot s;
        s.px = PresentedShot(tools_popup->GetWindowID(), &s.w, &s.h);
        ASSERT_GT(s.w, 10);
        // The faces: the bitmap's slate rows (120 - 2y, 132 - 2y, 150 - 2y).
        long slate = 0, plainFace = 0, glyph = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const RGB8 c = s.At(x, y);
                // The row number cancels out when the channels are compared: green is always red +
                // 12 and blue red + 30. Row 10, for example, is (100, 112, 130). The limits on red
                // accept rows 0 to 25, from 120 down to 70.
                slate +=
                    c.green == c.red + 12 && c.blue == c.red + 30 && c.red <= 120 && c.red >= 70;
                plainFace += c == RGB8(214, 214, 226);
                glyph += c == RGB8(0, 0, 160);
            }
        EXPECT_GT(slate, 13 * 300) << "the faces come from the skin's bitmap";
        EXPECT_EQ(plainFace, 0) << "no button is drawn plain";
        EXPECT_GT(glyph, 100) << "the glyphs keep their colour";
        // The Trim button's picture (207), made one pixel larger than the button, stands on its
        // button pixel for pixel: not scaled, which would blur its one-pixel glyph away.
        const _BitmapImage* trim = SKIN_DB().Entry(207, 1);
        ASSERT_NE(trim, nullptr);
        // The one-pixel difference is what the next check depends on: a picture of exactly the
        // button's size would look the same scaled or not.
        ASSERT_EQ(trim->width, tools_popup->GetButtonWidth() + 1);
        int exact = 0;
        // The position of the Trim button is not assumed. Every button is compared with the
        // picture, and exactly one may match.
        for (short i = 0; i < tools_popup->GetNumItems(); ++i) {
            short x = 0, y = 0;
            tools_popup->GetItemPos(i, &x, &y);
            // This counts equal pixels, leaving out the last row and column. For a picture of 25
            // by 25, 24 * 24 = 576 pixels are compared and at least 568 must be equal.
            int same = 0;
            // The last column and row lie under the next button.
            for (int py = 0; py + 1 < trim->height; ++py)
                for (int px = 0; px + 1 < trim->width; ++px) {
                    // The skin's bitmap keeps red in the lowest byte, the reverse of a Shot, so it
                    // is unpacked here by hand. Using the order of Shot::At would swap red and
                    // blue.
                    const uint32_t p = trim->pixels[size_t(py) * size_t(trim->width) + size_t(px)];
                    // Item positions are counted from a point two pixels inside the presented
                    // picture, hence the added 2 in both directions.
                    same += s.At(x + 2 + px, y + 2 + py) ==
                            RGB8(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
                }
            // All but the fly-out mark drawn over the corner.
            exact += same >= (trim->width - 1) * (trim->height - 1) - 8;
        }
        EXPECT_EQ(exact, 1) << "the Trim button shows its skin picture as made";
    });
    EXPECT_EQ(Run(), 0);
    PREFS_SkinPrefs() = kvoSkinPrefsGroup();
    PREFS_SkinGroup() = kvoSkinGroup();
}

// A skin whose colour bitmap is missing: its buttons fall back to the toolbar colour with their
// plain pictures.
TEST_F(PrefGroupsApp, ASkinWithAMissingBitmapFallsBackToTheToolbarColour) {
    std::filesystem::create_directories(root + "user/Environ/Skins");
    // Missing.bmp is named but never written, so the skin is enabled and yet has no bitmap to draw
    // from. TlbBorderColor is the colour it must fall back to.
    std::ofstream(root + "user/Environ/Skins/Hollow.ini", std::ios::binary)
        << "[Main options]\r\nTlbBorderColor=10,120,90\r\nTLB_ITEM_VERT.Enable=TRUE\r\n"
           "[TLB_ITEM_VERT]\r\nSkinType=3\r\nSkinBmpFileName=Missing.bmp\r\n";
    std::ofstream(UserFile(), std::ios::binary) << "[Skins]\r\nSkinName=Hollow\r\n";
    script.waitForSteps = true;
    Step([] {
        EXPECT_EQ(PREFS_SkinPrefs().m_curSkinName, "Hollow");
        ASSERT_NE(tools_popup, nullptr);
        Shot s;
        s.px = PresentedShot(tools_popup->GetWindowID(), &s.w, &s.h);
        ASSERT_GT(s.w, 10);
        // Both counts are needed: the first shows that the skin's own colour is still used, and
        // the second that the buttons kept their ordinary pictures instead of being left blank.
        EXPECT_GT(s.Count(RGB8(10, 120, 90)), 13 * 20) << "the toolbar colour";
        EXPECT_GT(s.Count(RGB8(214, 214, 226)), 13 * 300) << "the plain pictures";
    });
    EXPECT_EQ(Run(), 0);
    // The same two globals are reset as after the other skin tests, once Run() has returned and
    // the application no longer uses them.
    PREFS_SkinPrefs() = kvoSkinPrefsGroup();
    PREFS_SkinGroup() = kvoSkinGroup();
}

} // namespace
