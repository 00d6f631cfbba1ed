// The File menu's printing commands run in the application: the drawing tiled onto PDF pages
// (checked by rendering the written file), the page range, page setup, print layout, the
// window's picture and the refusal while a drawing view is shown, and the printed list of
// shortcuts.

#include "app/tests/running_app.h"

#include "display/views/viewrepaint.h"
#include "interaction/dialogs/drawsizedlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/menuhelp.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_windows.h"
#include "platform/system/testing/pdf_pixels.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;

// Menu positions of the File menu's print items (separators count).
constexpr short kPrintLayoutRow = 16, kPageSetupRow = 17, kPrintRow = 18, kPrintWindowRow = 19;

class Printing : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        // The views draw the drawing's entities once their repaint is installed.
        onStarted = [] { VIEW_InstallServices(); };
        SYS_ResetPrinting();
        pdf = root + "docs/out.pdf";
        SysPrintDestination file;
        file.pdfPath = pdf;
        SYS_SetPrintDestination(file);
        SYS_PrintDialogResponder().print = [this](SysPrintSettings& s) {
            s.first = first;
            s.last = last;
            return short(1);
        };
        SYS_PrintDialogResponder().pageSetup = [this](SysPageFormat& f,
                                                      const SysPrintDestination&) {
            f.orientation = orientation;
            return short(1);
        };
    }
    void TearDown() override {
        SYS_PrintDialogResponder() = {};
        DLG_DrawSizeResponderSlot() = nullptr;
        SYS_ResetPrinting();
        RunningApp::TearDown();
    }
    static void Line(double x0, double y0, double x1, double y1) {
        thelist->Insert(new LineClass(Pt3D(x0, y0, 0), Pt3D(x1, y1, 0)));
    }

    std::string pdf;
    short first = 1, last = 9999;
    short orientation = kSysPortrait;
};

// Letter paper with quarter-inch margins: a model unit is an inch on paper at scale 1, the
// printable area's lower-left corner is the page settings' origin.
constexpr double kMargin = 18, kPaperHeight = 792;
double PaperX(double x) {
    return kMargin + 72 * x;
}
double PaperY(double y) {
    return kPaperHeight - kMargin - 72 * y;
}

TEST_F(Printing, TheDrawingIsTiledColumnByColumnOntoPdfPages) {
    Step([this] {
        // Two pages side by side: a mark on each, the second 8 inches further right.
        globals->m_pageProps->SetWidth(16);
        Line(1, 1, 3, 1);
        Line(9, 2, 11, 2);
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0));
    EXPECT_EQ(page.pages, 2);
    EXPECT_TRUE(page.InkNear(PaperX(2), PaperY(1), 1));
    EXPECT_FALSE(page.InkNear(PaperX(2), PaperY(2), 1));
    EXPECT_FALSE(page.InkNear(PaperX(4), PaperY(1), 1));
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 1));
    EXPECT_TRUE(page.InkNear(PaperX(2), PaperY(2), 1));
    EXPECT_FALSE(page.InkNear(PaperX(2), PaperY(1), 1));
    EXPECT_TRUE(boxes.empty());
}

// What a PDF reader gets out of the printed file: its text, or its pictures' list (two header
// rows, then a row a picture).
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Printed to a PDF file, a drawing's lines and texts are vectors and text, as its PDF export is:
// the words can be found in the document, which holds no picture of the page.
TEST_F(Printing, APrintedDrawingsTextIsTextAndItsLinesAreNoPicture) {
    Step([this] {
        Line(1, 1, 5, 1);
        Line(1, 1, 4, 3);
        thelist->Insert(new TextClass(Pt3D(1, 5, 0), "PLATE 120"));
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(Output("pdftotext '" + pdf + "' -").find("PLATE 120"), std::string::npos)
        << "the text is not text";
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0));
    EXPECT_TRUE(page.InkNear(PaperX(3), PaperY(1), 1));
    EXPECT_FALSE(page.InkNear(PaperX(3), PaperY(1.5), 1));
    EXPECT_TRUE(boxes.empty());
}

// A hatched plate and two filled rectangles beside it, one solid and one patterned, printed to
// a PDF file: the document holds no picture of the page (a fill pattern is a picture of its
// 8 x 8 cells), the hatch and the patterned fill ink their places in part, the solid fill whole.
TEST_F(Printing, APrintedHatchedPlateAndFilledShapesHoldNoPictureOfThePage) {
    Step([this] {
        const struct Fill {
            double y;
            unsigned char pattern;
        } fills[] = {{1, 1}, {3, 11}};
        for (const Fill& f : fills) {
            auto* poly = new PolyClass();
            poly->m_flags.SetSubType(POLY_RECT_2PT);
            const Pt3D corners[2] = {Pt3D(6, f.y, 0), Pt3D(7, f.y + 1, 0)};
            poly->AssignPts(corners, 2);
            poly->m_fillPattern = f.pattern;
            poly->Regen();
            thelist->Insert(poly);
        }
        const Pt3D c[4] = {Pt3D(1, 1, 0), Pt3D(5, 1, 0), Pt3D(5, 4, 0), Pt3D(1, 4, 0)};
        std::vector<EntData*> sides;
        for (int i = 0; i < 4; ++i) {
            sides.push_back(new LineClass(c[i], c[(i + 1) % 4]));
            thelist->Insert(sides.back());
        }
        gSelect->DeSelect(1);
        for (EntData* e : sides)
            gSelect->SelectOne(e, 0, 1, 0);
        // Pen > Hatch Selection.
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        gSelect->DeSelect(1);
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    for (SysTestPdfPicture const& p : SYSTEST_PdfPictures(pdf)) {
        ASSERT_GE(p.width, 0) << p.row;
        EXPECT_LE(std::max(p.width, p.height), 8) << "a picture of the page: " << p.row;
    }
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0));
    int inked = 0, all = 0;
    for (double y = PaperY(3.5); y < PaperY(1.5); y += 0.5)
        for (double x = PaperX(1.5); x < PaperX(4.5); x += 0.5, ++all)
            inked += page.Ink(x, y);
    EXPECT_GT(inked, all / 50) << "no hatch";
    EXPECT_LT(inked, all / 2) << "the plate filled";
    // The share of inked pixels over the middle half inch of a filled rectangle, fine enough to
    // tell a pattern's dots apart.
    SysTestPdfPage fine;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 16, &fine, 0));
    auto share = [&](double y) {
        int n = 0, of = 0;
        for (double py = PaperY(y + 0.75); py < PaperY(y + 0.25); py += 0.125)
            for (double px = PaperX(6.25); px < PaperX(6.75); px += 0.125, ++of)
                n += fine.Ink(px, py);
        return double(n) / of;
    };
    EXPECT_GT(share(1), 0.99) << "the solid fill";
    EXPECT_GT(share(3), 0.05) << "the patterned fill";
    EXPECT_LT(share(3), 0.7) << "the patterned fill";
    EXPECT_TRUE(page.InkNear(PaperX(3), PaperY(1), 1)) << "the plate's side";
    EXPECT_TRUE(boxes.empty());
}

// A shaded block printed to a PDF file: its faces are the triangles of their shading, as paths,
// so the document holds no picture of the page, the block is inked in its shade, and nothing of
// the screen (the status window's memory box, drawn as the block is faceted) lands on the paper.
TEST_F(Printing, APrintedShadedBlockIsPathsAndNoPictureOfThePage) {
    const unsigned char mode = RenderOptions.staticMode;
    Step([this] {
        auto* block = new BlockClass(Pt3D(1, 1, 0), 3, 2, 1);
        thelist->Insert(block);
        block->Regen();
        block->Color(RGB8(200, 40, 40));
        RenderOptions.staticMode = 3;
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    RenderOptions.staticMode = mode;
    for (SysTestPdfPicture const& p : SYSTEST_PdfPictures(pdf))
        ADD_FAILURE() << "a picture: " << p.row;
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 1, &page, 0));
    int shaded = 0, other = 0;
    for (uint32_t c : page.pixels) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if (r > g + 60 && std::abs(g - b) < 12)
            ++shaded;
        else if (r + g + b < 3 * 0xF0)
            ++other;
    }
    EXPECT_GT(shaded, 72 * 72) << "less than a square inch of the block's shade";
    // The block's outline is all the ink it may leave beside its shade.
    EXPECT_LT(other, shaded / 20) << "ink that is not the block's";
    EXPECT_FALSE(page.InkNear(kMargin + 18, kMargin + 18, 18)) << "a mark at the page's top left";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Printing, PagesOutsideTheRangeAreCountedButNotPrinted) {
    first = last = 2;
    Step([this] {
        globals->m_pageProps->SetWidth(16);
        Line(9, 2, 11, 2);
        menuBar->Action(129, kPrintRow);
    });
    ASSERT_EQ(Run(), 0);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0));
    EXPECT_EQ(page.pages, 1);
    EXPECT_TRUE(page.InkNear(PaperX(2), PaperY(2), 1));
}

TEST_F(Printing, TheLastColumnStopsAtTheDrawingsEdge) {
    Step([this] {
        // 12 inches wide: the second column holds 4 inches of drawing and nothing after them.
        globals->m_pageProps->SetWidth(12);
        Line(8.5, 1, 15, 1);
        menuBar->Action(129, kPrintRow);
    });
    ASSERT_EQ(Run(), 0);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 1));
    EXPECT_TRUE(page.InkNear(PaperX(2), PaperY(1), 1));
    EXPECT_FALSE(page.InkNear(PaperX(5), PaperY(1), 1));
}

TEST_F(Printing, PageSetupTurnsTheDrawingsPageAndPrintLayoutMarksItChanged) {
    orientation = kSysReverseLandscape;
    Step([this] {
        menuBar->Action(129, kPageSetupRow);
        EXPECT_TRUE(globals->m_pageProps->IsPrintLandscape());
        EXPECT_EQ(SYS_IsPrintLandscape(), 1);
        // A one-page layout becomes the turned printable page.
        EXPECT_DOUBLE_EQ(globals->m_pageProps->width, -10.5);
        EXPECT_DOUBLE_EQ(globals->m_pageProps->height, -8);
        EXPECT_FALSE(SYS_PrinterOpen());

        EXPECT_EQ(globals->m_fileChanged, 0);
        DLG_DrawSizeResponderSlot() = [](kvoDrawSizeDlgC&) { return short(0); };
        menuBar->Action(129, kPrintLayoutRow);
        EXPECT_EQ(globals->m_fileChanged, 0);
        DLG_DrawSizeResponderSlot() = [](kvoDrawSizeDlgC& d) {
            d.Type(kvoDrawSizeDlgC::kScale, "2");
            return short(1);
        };
        menuBar->Action(129, kPrintLayoutRow);
        EXPECT_EQ(globals->m_fileChanged, 1);
        EXPECT_EQ(globals->m_pageProps->GetScale(), 2);
        answers.push_back(2); // do not save on quitting
    });
    ASSERT_EQ(Run(), 0);
}

TEST_F(Printing, ThePrintWindowItemPrintsOnePageAndADrawingViewRefusesPrinting) {
    Step([this] {
        Line(1, 1, 3, 1);
        menuBar->Action(129, kPrintWindowRow);
        SysTestPdfPage page;
        EXPECT_TRUE(SYSTEST_RenderPdf(pdf, 1, &page, 0));
        EXPECT_EQ(page.pages, 1);
        fs::remove(pdf);
        globals->m_auxViewState = 1;
        menuBar->Action(129, kPrintRow);
        globals->m_auxViewState = 0;
        EXPECT_FALSE(fs::exists(pdf));
        EXPECT_FALSE(SYS_PrinterOpen());
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Printing of MTS is temporary unavailable in this build");
    EXPECT_EQ(boxes[0].title, "Error");
}

TEST_F(Printing, PrintWindowFromTheMenuScalesThePictureByAWholeFactorCentred) {
    PrnWindowLayout layout;
    short lineX = 0, lineY = 0;
    Step([&] {
        Line(1, 1, 3, 1);
        curDrawView->ModToWin(Pt3D(2, 1, 0), &lineX, &lineY);
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(globals->m_curWindow, &w, &h);
        ASSERT_GT(w, 17);
        ASSERT_GT(h, 40);
        PickFromMenu(script, 129, kPrintWindowRow);
        // Letter paper less quarter-inch margins at the destination's resolution.
        const int dots = 600;
        layout = SYS_PrnWindowLayout(w, h, (612 - 36) * dots / 72, (792 - 36) * dots / 72);
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_NE(SYS_PageFormat(), nullptr);
    ASSERT_EQ(SYS_PageFormat()->xdpi, 600);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 2, &page, 0));
    EXPECT_EQ(page.pages, 1);
    ASSERT_GE(layout.k, 1);
    const double dot = 72.0 / 600;
    auto X = [&](double dx) { return kMargin + dx * dot; };
    auto Y = [&](double dy) { return kMargin + dy * dot; };
    // The line lands where the window showed it, scaled by k from the picture's corner.
    EXPECT_TRUE(page.InkNear(X(layout.x0 + (lineX + 0.5) * layout.k),
                             Y(layout.y0 + (lineY + 0.5) * layout.k), 1.5));
    EXPECT_FALSE(page.InkNear(X(layout.x0 + (lineX + 0.5) * layout.k),
                              Y(layout.y0 + (lineY + 40.5) * layout.k), 1.5));
    // Nothing outside the picture: the page around it stays white.
    for (double y = kMargin + 2; y < 792 - kMargin - 2; y += 4) {
        EXPECT_FALSE(page.Ink(X(layout.x0) - 3, y)) << y;
        EXPECT_FALSE(page.Ink(X(layout.x0 + layout.dstW) + 3, y)) << y;
    }
    for (double x = kMargin + 2; x < 612 - kMargin - 2; x += 4) {
        EXPECT_FALSE(page.Ink(x, Y(layout.y0) - 3)) << x;
        EXPECT_FALSE(page.Ink(x, Y(layout.y0 + layout.dstH) + 3)) << x;
    }
    EXPECT_TRUE(boxes.empty());
}

// The rows of the page that carry ink in the strip of the printed list's first letters,
// counted as separate runs: one per printed line.
int InkRunsInFirstLetters(const SysTestPdfPage& page) {
    int runs = 0;
    bool inRun = false;
    for (double y = 0; y < 792; y += 1.0 / page.scale) {
        bool ink = false;
        for (double x = 28; x < 31 && !ink; x += 1.0 / page.scale)
            ink = page.Ink(x, y);
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

TEST_F(Printing, TheShortcutListPrintsOnlyKeyedCommandsUnlessAllAreAsked) {
    int keyedPages = 0, keyedRuns = 0, allRuns = 0;
    Step([&] {
        ASSERT_EQ(KB_Print(0), 1);
        SysTestPdfPage page;
        // Fine enough that the stems of an F and of an L on the next line stay apart.
        ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0));
        keyedPages = page.pages;
        keyedRuns = InkRunsInFirstLetters(page);
        ASSERT_EQ(KB_Print(1), 1);
        ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 2, &page, 0));
        allRuns = InkRunsInFirstLetters(page);
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(KB_PrintEntries(0).size(), 16u);
    EXPECT_EQ(keyedPages, 1);
    EXPECT_EQ(keyedRuns, 1 + 16) << "the header and the 16 keyed commands";
    EXPECT_GT(allRuns, 1 + 40) << "every command fills the first column";
}

TEST_F(Printing, PrintWindowOnWhitePrintsAColouredBackgroundWhiteAndPutsItBack) {
    const RGB8 grey{128, 128, 128};
    bool printed = false;
    RGB8 after{};
    Step([&] {
        prefs->m_color->m_background = grey;
        G2D_SetBackGroundColor(globals->m_curWindow, grey);
        printed = SYS_PrnWindow(0);
        after = prefs->m_color->m_background;
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(after == grey) << "the background is put back";
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 1, &page, 0));
    EXPECT_FALSE(page.Ink(306, 396)) << "the middle of the picture prints white";
}

// A pen's weight prints as wide as it is, whatever the printer's resolution: a weight is a width
// on paper, and a width of pixels prints as that many half points.
TEST_F(Printing, PrintedLinesAreAsWideAsTheirPens) {
    constexpr double kMm = 1 / 25.4;
    const struct Case {
        const char* pen;
        float width; // below 0 a weight in inches, else pixels
        double mm;   // on paper
    } cases[] = {
        {"a 0.5 mm weight", float(-0.5 * kMm), 0.5},
        {"a 2 mm weight", float(-2 * kMm), 2.0},
        {"the hairline, one pixel", 1, 0.5 / 72 * 25.4},
        {"two pixels", 2, 1.0 / 72 * 25.4},
    };
    Step([&] {
        double y = 1;
        for (const Case& c : cases) {
            auto* line = new LineClass(Pt3D(1, y, 0), Pt3D(5, y, 0));
            line->m_flags.pen.SetWidth(c.width);
            thelist->Insert(line);
            y += 1;
        }
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    constexpr double kPixelsAPoint = 20;
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, kPixelsAPoint, &page, 0));
    double y = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        // The inked pixels across the line's middle; its edges, smoothed, ink one more or less.
        int inked = 0;
        for (double py = PaperY(y) - 8; py < PaperY(y) + 8; py += 1 / kPixelsAPoint)
            inked += page.Ink(PaperX(3), py);
        EXPECT_NEAR(inked / kPixelsAPoint / 72 * 25.4, c.mm, 0.05);
        y += 1;
    }
    EXPECT_TRUE(boxes.empty());
}

} // namespace
