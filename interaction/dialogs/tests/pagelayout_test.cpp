// The page layout: page pitch and counts with their slack, margins, the fit branches, the
// sheet and scale lookups of "DrawSize.ini" (also damaged ones), and the Print Layout dialog's
// dominance, overlap caps, scale matching and Cancel.

#include "interaction/dialogs/drawsizedlg.h"
#include "interaction/dialogs/pagelayout.h"

#include "foundation/basics/testing/scratchdir.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/globals/globals.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_printing.h"

#include <fstream>

namespace {

// A 600 dpi printer whose printable area is w x h inches with a sheet margin of m inches.
void Printer(double w, double h, double m = 0.25) {
    // The printable area starts at 0, 0, so the sheet's top and left edges are negative. For 7.5
    // by 8 inches with a margin of 0.25, the printable right edge is 4500 dots, and the sheet runs
    // from -150 to 4650 across, which is 8 inches.
    DRAWSIZE_XDotsPerInch = DRAWSIZE_YDotsPerInch = 600;
    DRAWSIZE_UsableTop = DRAWSIZE_UsableLeft = 0;
    DRAWSIZE_UsableRight = static_cast<int32_t>(w * 600);
    DRAWSIZE_UsableBottom = static_cast<int32_t>(h * 600);
    DRAWSIZE_PhysicalTop = DRAWSIZE_PhysicalLeft = static_cast<int32_t>(-m * 600);
    DRAWSIZE_PhysicalRight = static_cast<int32_t>((w + m) * 600);
    DRAWSIZE_PhysicalBottom = static_cast<int32_t>((h + m) * 600);
}

// Names lead to codes, and each sheet's own section holds its size. The order of the scales
// matters, because tests expect list positions: "1:1" is 1, "1:2" is 2 and "2:1" is 4, with the
// unreadable "Odd" still taking place 3. "Broken" has an unreadable width and no height.
const char* const kIni = "[_EnglishDrawingSizes]\n"
                         "A Size=2\n"
                         "A Size Landscape=200\n"
                         "Broken=3\n"
                         "[_MetricDrawingSizes]\n"
                         "A4=2\n"
                         "[_DrawingScales]\n"
                         "1:1=1\n"
                         "1:2=0.5\n"
                         "Odd=not a number\n"
                         "2:1=2\n"
                         "[A Size]\n"
                         "Width=8.5\n"
                         "Height=11\n"
                         "[A Size Landscape]\n"
                         "Width=11\n"
                         "Height=8.5\n"
                         "[Broken]\n"
                         "Width=wide\n"
                         "[A4]\n"
                         "Width=210\n"
                         "Height=297\n";

// Points the shared globals at this fixture's own page settings and gives the layout functions a
// known printer and ini file. The globals pointer and the ini path are reset after each test,
// because the objects behind them go away with the fixture.
class PageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        globals = &g;
        g.m_pageProps = &page;
        Printer(7.5, 8);
        const std::string path = dir.File("DrawSize.ini");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before its path is handed over.
        std::ofstream(path) << kIni;
        DRAWSIZE_SetIniPath(path);
    }
    void TearDown() override {
        DRAWSIZE_SetIniPath("");
        globals = nullptr;
    }
    ScratchDir dir{"qm-pagelayout-"};
    GlobalClass g;
    DrawSizeProps page;
};

TEST_F(PageLayout, PitchIsPrintableLessOverlapOverScale) {
    // The overlap is taken off before dividing by the scale: (8 - 0.5) / 2 gives the pitch of 3.75
    // and (7.5 - 0.5) / 2 gives 3.5.
    struct Case {
        double overlap, scale, height, width;
    } const cases[] = {{0, 1, 8, 7.5}, {0.5, 1, 7.5, 7}, {0.5, 2, 3.75, 3.5}, {0, 0.5, 16, 15}};
    for (const Case& c : cases) {
        double h = 0, w = 0;
        EXPECT_EQ(DRAWSIZE_CalcPageHtWd(h, w, c.overlap, c.scale), 1);
        EXPECT_DOUBLE_EQ(h, c.height);
        EXPECT_DOUBLE_EQ(w, c.width);
    }
    // Negative overlap and a scale not above 0 are the page settings'.
    page.overlap = 0.5;
    // With these settings the call below, which passes -1 and 0, must give the same 3.75 as the
    // explicit 0.5 and 2 in the table.
    page.scale = 2;
    double h = 0, w = 0;
    EXPECT_EQ(DRAWSIZE_CalcPageHtWd(h, w, -1, 0), 1);
    EXPECT_DOUBLE_EQ(h, 3.75);
    // An overlap as large as the page leaves no pitch.
    EXPECT_EQ(DRAWSIZE_CalcPageHtWd(h, w, 8, 1), 0);
}

TEST_F(PageLayout, CountsKeepTheSlackAndReportRaisedCounts) {
    // The overlap comes off the width once before the division: (14.5 - 0.5) / 7 is exactly two
    // columns. An excess of 0.0005 over two pages is ignored, while 0.01 starts a third. A width
    // below the overlap is raised to one column, and the result 0 reports that.
    struct Case {
        const char* name;
        double width, overlap;
        int cols;
        short result;
    } const cases[] = {
        {"two exact pages", 15.0, 0, 2, 1},   {"inside the slack", 15.0005, 0, 2, 1},
        {"beyond the slack", 15.01, 0, 3, 1}, {"with an overlap", 14.5, 0.5, 2, 1},
        {"one page", 7.5, 0, 1, 1},           {"smaller than the overlap", 0.2, 0.5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rows = -1, cols = -1;
        double ph = 0, pw = 0;
        // The scale of 2 affects the returned pitch but not the count: the width of 15 is in paper
        // inches and is still two pages of 7.5, although the pitch comes back as 3.75.
        EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, &ph, &pw, c.width, 8, c.overlap, 2), c.result);
        EXPECT_EQ(cols, c.cols);
        EXPECT_DOUBLE_EQ(pw, (7.5 - c.overlap) / 2) << "the pitch in drawing units";
    }
    // The overlap and scale are passed in full, yet the call is still refused when there are no
    // page settings.
    g.m_pageProps = nullptr;
    int rows = -1, cols = -1;
    EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 100, 30, 0, 1), 0);
    EXPECT_EQ(rows, -1) << "no page settings: nothing written";
    EXPECT_EQ(cols, -1);
}

TEST_F(PageLayout, NoPrinterLeavesEveryOutputAlone) {
    // No dots per inch is how these functions see a missing printer. The outputs start at values
    // that no calculation here would give, so a write would be noticed.
    DRAWSIZE_XDotsPerInch = DRAWSIZE_YDotsPerInch = 0;
    double a = -7, b = -7, c = -7, d = -7;
    int rows = -1, cols = -1;
    EXPECT_EQ(DRAWSIZE_CalcPageHtWd(a, b, 0, 1), 0);
    EXPECT_EQ(DRAWSIZE_CalcPhysicalPageHtWd(a, b, 1), 0);
    EXPECT_EQ(DRAWSIZE_CalcPageMargins(a, b, c, d, 1), 0);
    EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 10, 10, 0, 1), 0);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(d, -7);
    EXPECT_EQ(rows, -1);
}

TEST_F(PageLayout, SheetAndMarginsInDrawingUnits) {
    double h = 0, w = 0, top = 0, left = 0, bottom = 0, right = 0;
    // The sheet is the printable area plus both margins, over the scale: (8 + 0.5) / 0.5 is 17 and
    // (7.5 + 0.5) / 0.5 is 16. Each margin is 0.25 / 0.5.
    EXPECT_EQ(DRAWSIZE_CalcPhysicalPageHtWd(h, w, 0.5), 1);
    EXPECT_DOUBLE_EQ(h, 17);
    EXPECT_DOUBLE_EQ(w, 16);
    EXPECT_EQ(DRAWSIZE_CalcPageMargins(top, left, bottom, right, 0.5), 1);
    for (double m : {top, left, bottom, right})
        EXPECT_DOUBLE_EQ(m, 0.5);
}

TEST_F(PageLayout, FitTakesTheLimitingSideAndCentresTheOther) {
    // The box enlarged 2 % a side: 0..10 becomes -0.2..10.2.
    double scale = 0;
    // The z of 5 is there to be left alone; x and y are overwritten by a successful fit.
    Pt3D origin(9, 9, 5);
    // A wide box in a tall area: the width limits.
    ASSERT_EQ(_CalcFitToAreaScale(scale, origin, 10.4, 20, Pt3D(0, 0, 0), Pt3D(10, 5, 0)), 1);
    // The enlarged box is 10.4 by 5.2, so the width allows a scale of 1 and the height about 3.8;
    // the smaller wins.
    EXPECT_DOUBLE_EQ(scale, 1);
    EXPECT_NEAR(origin.x, -0.2, 1e-12);
    // The height left over, 20 - 5.2, is split evenly above and below the box, so the origin drops
    // by half of it.
    EXPECT_NEAR(origin.y, -0.1 - 0.5 * (20 - 5.2), 1e-12);
    EXPECT_EQ(origin.z, 5) << "z is not written";
    // Equal ratios take the height branch: y on the enlarged box's edge, x centred.
    ASSERT_EQ(_CalcFitToAreaScale(scale, origin, 10.4, 10.4, Pt3D(0, 0, 0), Pt3D(10, 10, 0)), 1);
    EXPECT_DOUBLE_EQ(scale, 1);
    EXPECT_NEAR(origin.y, -0.2, 1e-12);
    EXPECT_NEAR(origin.x, -0.2, 1e-12);
    // A horizontal line cannot be fitted.
    scale = 3;
    // Without height there is no ratio to compute, so the fit returns 0 and the scale keeps its
    // earlier 3.
    EXPECT_EQ(_CalcFitToAreaScale(scale, origin, 10, 10, Pt3D(0, 1, 0), Pt3D(10, 1, 0)), 0);
    EXPECT_EQ(scale, 3);
}

TEST_F(PageLayout, SheetsByCodeAndRotation) {
    double w = 0, h = 0;
    // The last two arguments ask for the turned sheet and for the metric list. Turned, code 2 is
    // looked up as 200; in the metric list the same code 2 is "A4".
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(2, w, h, 0, 0), 1);
    EXPECT_DOUBLE_EQ(w, 8.5);
    EXPECT_DOUBLE_EQ(h, 11);
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(2, w, h, 1, 0), 1) << "code 200";
    EXPECT_DOUBLE_EQ(w, 11);
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(2, w, h, 0, 1), 1);
    EXPECT_NEAR(w, 210 / 25.4, 1e-9) << "metric sheets are millimetres";
    EXPECT_NEAR(h, 297 / 25.4, 1e-9);
    // Set to a value that no sheet has, so that an untouched output can be told from one written
    // as 0.
    w = h = -1;
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(9, w, h, 0, 0), 0);
    EXPECT_EQ(w, -1) << "no such sheet: untouched";
    // Code 1: the current size, turned when asked.
    page.width = -8;
    // The negative width is a stored size whose sign is only a mark, so 8 is used. Turning then
    // swaps the sides, and 10.5 becomes the width.
    page.height = 10.5;
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(1, w, h, 1, 0), 1);
    EXPECT_DOUBLE_EQ(w, 10.5);
    EXPECT_DOUBLE_EQ(h, 8);
    // A damaged sheet reads 0 and matches nothing real.
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(3, w, h, 0, 0), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(DRAWSIZE_MatchSheet(8.5, 11, false), "A Size");
    // The size may differ by about a thousandth of an inch: 11.0009 still finds the sheet, 11.0011
    // does not.
    EXPECT_EQ(DRAWSIZE_MatchSheet(8.5, 11.0011, false), "");
    EXPECT_EQ(DRAWSIZE_MatchSheet(8.5, 11.0009, false), "A Size");
}

TEST_F(PageLayout, ScalesMatchWithinATenThousandth) {
    // Position 0 means no listed scale. 0.50009 and 0.49991 are both within 0.0001 of 0.5 and find
    // entry 2, while 0.50011 is just outside.
    struct Case {
        double scale;
        int position;
    } const cases[] = {{1, 1}, {0.5, 2}, {0.50009, 2}, {0.50011, 0}, {0.49991, 2}, {2, 4}, {3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ds_MapScaleToDDNdx(c.scale), c.position) << c.scale;
    EXPECT_EQ(DRAWSIZE_ScaleValue("Odd"), 1) << "an unreadable scale counts as 1";
    // The unreadable scale is listed too; dropping it would shift "2:1" from position 4.
    EXPECT_EQ(DRAWSIZE_ScaleNames().size(), 4u);
    // Without a file nothing matches and nothing is listed.
    DRAWSIZE_SetIniPath(dir.File("missing.ini"));
    EXPECT_EQ(ds_MapScaleToDDNdx(1), 0);
    EXPECT_TRUE(DRAWSIZE_SheetNames(false).empty());
}

// Uses the same printer and ini file as the calculation tests, but on top of the dialog fixture,
// whose SetUp runs first and whose TearDown runs last. The dialog works directly on the page
// member, so the tests can compare its settings with the controls after each edit.
class PrintLayoutDlg : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        globals = &g;
        g.m_pageProps = &page;
        Printer(7.5, 8);
        const std::string path = dir.File("DrawSize.ini");
        std::ofstream(path) << kIni;
        DRAWSIZE_SetIniPath(path);
    }
    void TearDown() override {
        DRAWSIZE_SetIniPath("");
        globals = nullptr;
        DialogTest::TearDown();
    }
    static void Show(kvoDrawSizeDlgC& d) {
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    }
    // Starts from -99 so that a field which yields no number cannot match an expected size.
    static double Number(kvoDrawSizeDlgC& d, unsigned id) {
        double v = -99;
        d.FindCtl(id)->GetText(&v);
        return v;
    }
    // Asks the dialog's control whether it is visible, and also gives false for an id the dialog
    // does not have.
    static bool Shown(kvoDrawSizeDlgC& d, unsigned id) {
        kvoControl* c = d.FindCtl(id);
        return c && c->IsVisible();
    }
    static bool Enabled(kvoDrawSizeDlgC& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    ScratchDir dir{"qm-printlayout-"};
    GlobalClass g;
    DrawSizeProps page;
};

TEST_F(PrintLayoutDlg, TypedRowsMakeTheHeightAndTypedHeightMakesTheRows) {
    page.setupMode = 3;
    page.overlap = 0.5;
    kvoDrawSizeDlgC d(page, 0, 1);
    Show(d);
    d.Type(kvoDrawSizeDlgC::kRows, "3");
    EXPECT_TRUE(d.RowsDominate());
    EXPECT_DOUBLE_EQ(d.Height(), 22.5) << "three pitches of 7.5";
    // The sign records which value leads: negative when the height follows from the rows, positive
    // when it was typed.
    EXPECT_DOUBLE_EQ(page.height, -22.5) << "applied, row-dominated";
    d.Type(kvoDrawSizeDlgC::kRows, "1");
    // One page overlaps nothing, so the full 8 inches count and not the pitch of 7.5.
    EXPECT_DOUBLE_EQ(d.Height(), 8) << "one row uses the whole printable height";
    d.Type(kvoDrawSizeDlgC::kHeight, "20");
    EXPECT_FALSE(d.RowsDominate());
    // Less the overlap, 19.5 over a pitch of 7.5 is 2.6 pages, which needs three rows.
    EXPECT_EQ(d.Rows(), 3);
    EXPECT_DOUBLE_EQ(page.height, 20);
    EXPECT_TRUE(Enabled(d, kvoDrawSizeDlgC::kHeightLabel));
    EXPECT_FALSE(Enabled(d, kvoDrawSizeDlgC::kRowsLabel));
    d.Type(kvoDrawSizeDlgC::kRows, "2.7");
    // A fraction is cut off, not rounded. That is why 0.5 below becomes 0 rows, which is not valid
    // and disables OK.
    EXPECT_EQ(d.Rows(), 2);
    // Earlier edits may have drawn previews already, so the count is compared with its value just
    // before the paint event.
    const long previews = d.Previews();
    kvoEventDlg paint(260);
    kvoDialog::SysDispatchEvent(&d, 0, paint);
    EXPECT_GT(d.Previews(), previews) << "the dialog's repaint draws the preview";
    d.Type(kvoDrawSizeDlgC::kRows, "0.5");
    EXPECT_EQ(d.Rows(), 0);
    EXPECT_FALSE(d.DataIsValid());
    EXPECT_FALSE(Enabled(d, kvoIdOK));
}

TEST_F(PrintLayoutDlg, OverlapIsCappedAndReadAsAnExpression) {
    page.setupMode = 3;
    kvoDrawSizeDlgC d(page, 0, 1);
    Show(d);
    d.Type(kvoDrawSizeDlgC::kOverlap, "1");
    // The cap is applied to the settings and also written back to the field, so what is shown is
    // what is used.
    EXPECT_DOUBLE_EQ(page.overlap, 0.75);
    EXPECT_DOUBLE_EQ(Number(d, kvoDrawSizeDlgC::kOverlap), 0.75);
    d.Type(kvoDrawSizeDlgC::kOverlap, "1/4");
    EXPECT_DOUBLE_EQ(page.overlap, 0.25);
    d.Type(kvoDrawSizeDlgC::kOverlap, "what");
    // Text that does not evaluate is stored as -1, and OK stays disabled while it is there.
    EXPECT_EQ(page.overlap, -1);
    EXPECT_FALSE(Enabled(d, kvoIdOK));
}

TEST_F(PrintLayoutDlg, SheetChoiceClearsDominanceAndTypedSizeSelectsTheSheet) {
    page.setupMode = 3;
    kvoDrawSizeDlgC d(page, 0, 1);
    Show(d);
    // Item 0 is the custom entry, so the sheets start at 1 and the landscape sheet is item 2. Its
    // 11 by 8.5 inches exceed the printable 7.5 by 8 both ways, hence two columns and two rows.
    d.Choose(kvoDrawSizeDlgC::kSheet, 2); // "A Size Landscape"
    EXPECT_FALSE(d.RowsDominate());
    EXPECT_FALSE(d.ColsDominate());
    EXPECT_DOUBLE_EQ(d.Width(), 11);
    EXPECT_EQ(d.Cols(), 2);
    EXPECT_EQ(d.Rows(), 2);
    EXPECT_EQ(page.drawSizeNumber, 200);
    d.Type(kvoDrawSizeDlgC::kWidth, "8.5");
    // The sheet is found only now: after the first edit the size is 8.5 by 8.5, which the list
    // does not have.
    d.Type(kvoDrawSizeDlgC::kHeight, "11");
    auto* sheets = static_cast<kvoDropDownControl*>(d.FindCtl(kvoDrawSizeDlgC::kSheet));
    char name[64] = {};
    unsigned index = 0;
    sheets->GetCurItem(&index, name, sizeof name);
    EXPECT_STREQ(name, "A Size");
    d.Type(kvoDrawSizeDlgC::kWidth, "9");
    sheets->GetCurItem(&index, name, sizeof name);
    EXPECT_EQ(index, 0u) << "the custom item";
}

TEST_F(PrintLayoutDlg, OnePageModeAndScalesSnapOnlyWhenChosen) {
    page.setupMode = 3;
    page.width = 12;
    page.height = -16;
    // Within 0.0001 of the listed 0.5, so opening the dialog replaces it with the listed value,
    // while typing the same number later keeps it.
    page.scale = 0.50005;
    kvoDrawSizeDlgC d(page, 0, 1);
    Show(d);
    d.Choose(kvoDrawSizeDlgC::kSetupMode, 0);
    EXPECT_EQ(page.setupMode, 0);
    EXPECT_EQ(d.Rows(), 1);
    EXPECT_EQ(d.Cols(), 1);
    // The size is in paper inches, so the scale of 0.5 does not double it. Both signs are negative
    // because the size follows from the page count.
    EXPECT_DOUBLE_EQ(page.height, -8) << "exactly one printable page";
    EXPECT_DOUBLE_EQ(page.width, -7.5);
    EXPECT_DOUBLE_EQ(page.scale, 0.5) << "opening snaps to the listed scale";
    d.Type(kvoDrawSizeDlgC::kScale, "0.50005");
    EXPECT_DOUBLE_EQ(page.scale, 0.50005) << "typed scales are kept";
    auto* scales = static_cast<kvoDropDownControl*>(d.FindCtl(kvoDrawSizeDlgC::kScaleList));
    unsigned index = 0;
    char name[32] = {};
    scales->GetCurItem(&index, name, sizeof name);
    // The list still points to "1:2" although the exact typed value is kept.
    EXPECT_EQ(index, 2u);
    d.Type(kvoDrawSizeDlgC::kScale, "0");
    EXPECT_FALSE(d.DataIsValid());
}

// One page (a new window's layout) shows the page's size in the drawing size box, not to be
// typed; the drawing size mode takes typing again and offers the sheets.
TEST_F(PrintLayoutDlg, OnePageShowsItsSizeAndTheDrawingSizeModeTakesTyping) {
    // Negative sizes mark values that follow from the page; the fields below must show them
    // without the sign.
    page.setupMode = 0;
    page.width = -7.5;
    page.height = -8;
    kvoDrawSizeDlgC d(page, 0, 1);
    Show(d);
    struct Case {
        unsigned id;
        double shown;
    };
    for (const Case& c : {Case{kvoDrawSizeDlgC::kWidth, 7.5}, Case{kvoDrawSizeDlgC::kHeight, 8}}) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(Shown(d, c.id));
        EXPECT_DOUBLE_EQ(Number(d, c.id), c.shown);
        EXPECT_FALSE(Enabled(d, c.id)) << "it follows from the page";
    }
    EXPECT_FALSE(Shown(d, kvoDrawSizeDlgC::kSheet));
    EXPECT_FALSE(Shown(d, kvoDrawSizeDlgC::kRows));
    d.Choose(kvoDrawSizeDlgC::kSetupMode, 1);
    EXPECT_TRUE(Shown(d, kvoDrawSizeDlgC::kSheet));
    EXPECT_TRUE(Enabled(d, kvoDrawSizeDlgC::kWidth));
    EXPECT_TRUE(Enabled(d, kvoDrawSizeDlgC::kHeight));
    d.Type(kvoDrawSizeDlgC::kWidth, "9");
    // The positive value shows that the typed width now leads instead of the column count.
    EXPECT_DOUBLE_EQ(page.width, 9);
}

TEST_F(PrintLayoutDlg, CancelRestoresTheSettings) {
    page.setupMode = 3;
    page.width = 12;
    page.height = -16;
    // A copy is needed because the dialog writes each edit straight into page while it is open.
    const DrawSizeProps before = page;
    // Changes several settings and then answers 0, the Cancel result, so Manage has to undo edits
    // that were already applied.
    DLG_DrawSizeResponderSlot() = [](kvoDrawSizeDlgC& d) {
        d.Type(kvoDrawSizeDlgC::kRows, "3");
        d.Type(kvoDrawSizeDlgC::kOverlap, "0.5");
        d.Type(kvoDrawSizeDlgC::kScale, "2");
        d.Click(kvoDrawSizeDlgC::kPageBreaks);
        return short(0);
    };
    // Manage asks the printer first; a test page format answers that.
    SYS_PrintDialogResponder().pageSetup = [](SysPageFormat&, const SysPrintDestination&) {
        return short(1);
    };
    SysPrintDestination file;
    file.pdfPath = dir.File("out.pdf");
    SYS_SetPrintDestination(file);
    // Runs the page setup once while the test responder is in place, so a page format is ready
    // when Manage asks for it. The responder is removed right after.
    SYS_SetUpPage(0);
    SYS_PrintDialogResponder() = {};
    {
        // The dialog is gone before the settings are compared, so a late write from its destructor
        // would be noticed too.
        kvoDrawSizeDlgC d(page, 0, 1);
        EXPECT_EQ(d.Manage(), 0);
    }
    DLG_DrawSizeResponderSlot() = nullptr;
    // Drops the PDF destination and the page format, which would otherwise carry over into later
    // tests.
    SYS_ResetPrinting();
    EXPECT_EQ(page.width, before.width);
    EXPECT_EQ(page.height, before.height);
    EXPECT_EQ(page.overlap, before.overlap);
    EXPECT_EQ(page.scale, before.scale);
    EXPECT_EQ(page.showPageBreaks, before.showPageBreaks);
}

} // namespace
