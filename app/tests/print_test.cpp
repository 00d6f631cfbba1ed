// The File menu's printing commands run in the application: the drawing tiled onto PDF pages
// (checked by rendering the written file), the page range, page setup, print layout, the
// window's picture and the refusal while a drawing view is shown.

#include "app/tests/running_app.h"

#include "modeling/cad_entities/curves/line.h"
#include "modeling/dialogs/drawsizedlg.h"
#include "modeling/display/viewrepaint.h"
#include "modeling/macfiles/sys_printing.h"
#include "modeling/macfiles/testing/pdf_pixels.h"
#include "modeling/ui/mbar.h"

#include <filesystem>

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
    const long notified = DRAWSIZE_SetupPageNotifyCount();
    Step([this, notified] {
        menuBar->Action(129, kPageSetupRow);
        EXPECT_TRUE(globals->m_pageProps->IsPrintLandscape());
        EXPECT_EQ(SYS_IsPrintLandscape(), 1);
        EXPECT_EQ(DRAWSIZE_SetupPageNotifyCount(), notified + 1);
        EXPECT_FALSE(SYS_PrinterOpen());

        EXPECT_EQ(globals->m_fileChanged, 0);
        DLG_DrawSizeResponderSlot() = [](DrawSizeProps&) { return short(0); };
        menuBar->Action(129, kPrintLayoutRow);
        EXPECT_EQ(globals->m_fileChanged, 0);
        DLG_DrawSizeResponderSlot() = [](DrawSizeProps& p) {
            p.SetScale(2);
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

} // namespace
