// File > Print Layout in the running application on a PDF-file destination whose printable page
// is 7.5 x 8 inches: typed rows and overlap lay the drawing out, OK marks it changed, and
// File > Print writes exactly the laid-out pages (checked with qpdf, pdfinfo and pdftoppm). A
// page-dominated layout keeps its page counts when the page format changes.

#include "app/tests/running_app.h"

#include "display/views/viewrepaint.h"
#include "interaction/dialogs/drawsizedlg.h"
#include "interaction/ui/mbar.h"
#include "model/curves/line.h"
#include "platform/system/sys_printing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;

// Menu positions of the File menu's print items (separators count).
constexpr short kPrintLayoutRow = 16, kPageSetupRow = 17, kPrintRow = 18;

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, p))
            out += buffer;
        const int status = pclose(p);
        if (status != 0) out += "\n[exit " + std::to_string(status) + "]";
    }
    return out;
}

// The share of dark pixels of a band of rows of a PGM picture.
double DarkShare(const std::string& pgm, int top, int bottom) {
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    if (magic != "P5" || !in || top < 0 || bottom > h) return -1;
    long dark = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x, ++all)
            if (pixels[static_cast<std::size_t>(y) * w + x] < 128) ++dark;
    return all ? double(dark) / all : 0;
}

class PrintLayout : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        onStarted = [] { VIEW_InstallServices(); };
        SYS_ResetPrinting();
        pdf = root + "docs/layout.pdf";
        SysPrintDestination file;
        file.pdfPath = pdf;
        SYS_SetPrintDestination(file);
        SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
        // Letter paper with margins that leave 7.5 x 8 printable inches.
        SYS_PrintDialogResponder().pageSetup = [this](SysPageFormat& f,
                                                      const SysPrintDestination&) {
            f.paper.width = 612;
            f.paper.height = 792;
            f.paper.left = f.paper.right = 36;
            f.paper.top = f.paper.bottom = 108;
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

    std::string pdf;
    short orientation = kSysPortrait;
};

TEST_F(PrintLayout, TypedRowsLayTheDrawingOutAndPrintTilesExactlyThosePages) {
    double height = 0, width = 0;
    int rows = 0, cols = 0;
    Step([&] {
        menuBar->Action(129, kPageSetupRow);
        // A long horizontal line crossing the first two columns at the height of the first row.
        thelist->Insert(new LineClass(Pt3D(1, 2, 0), Pt3D(13, 2, 0)));
        DLG_DrawSizeResponderSlot() = [&](kvoDrawSizeDlgC& d) {
            d.Choose(kvoDrawSizeDlgC::kSetupMode, 2); // pages
            d.Type(kvoDrawSizeDlgC::kOverlap, "0.5");
            d.Type(kvoDrawSizeDlgC::kRows, "3");
            d.Type(kvoDrawSizeDlgC::kCols, "2");
            height = d.Height();
            width = d.Width();
            rows = d.Rows();
            cols = d.Cols();
            return short(1);
        };
        EXPECT_EQ(globals->m_fileChanged, 0);
        menuBar->Action(129, kPrintLayoutRow);
        EXPECT_EQ(globals->m_fileChanged, 1) << "OK marks the drawing changed";
        menuBar->Action(129, kPrintRow);
        answers.push_back(2); // do not save on quitting
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_DOUBLE_EQ(height, 22.5) << "three pitches of 8 - 0.5";
    EXPECT_DOUBLE_EQ(width, 14);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 2);

    ASSERT_TRUE(fs::exists(pdf));
    const std::string check = Shell("qpdf --check '" + pdf + "'");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), rows * cols) << info;
    // Pages go column by column: page 4 is the second column's first row, where the line goes
    // on; page 2 (the first column's second row) stays blank.
    const std::string stem = root + "docs/page";
    for (int p : {1, 2, 4}) {
        const std::string n = std::to_string(p);
        Shell("pdftoppm -gray -r 36 -f " + n + " -l " + n + " -singlefile '" + pdf + "' '" + stem +
              n + "'");
    }
    // At 36 dpi the printable area starts 1.5 inches (54 pixels) down; the line sits 2 inches
    // above the printable bottom (8 inches): 1.5 + 6 = 7.5 inches, row 270.
    EXPECT_GT(DarkShare(stem + "1.pgm", 266, 275), 0.01) << "the first tile holds the line";
    EXPECT_GT(DarkShare(stem + "4.pgm", 266, 275), 0.005) << "the second column goes on";
    EXPECT_EQ(DarkShare(stem + "2.pgm", 0, 396), 0.0) << "the second row is empty";
}

TEST_F(PrintLayout, PageDominatedCountsSurviveAPageFormatChange) {
    Step([&] {
        menuBar->Action(129, kPageSetupRow);
        DrawSizeProps& page = *globals->m_pageProps;
        page.setupMode = 2;
        page.overlap = 0;
        page.height = -2 * 8.0; // two rows
        page.width = -3 * 7.5;  // three columns
        orientation = kSysLandscape;
        menuBar->Action(129, kPageSetupRow);
        // The turned page prints 8 x 7.5: the same 2 x 3 pages of the new pitch.
        EXPECT_DOUBLE_EQ(page.height, -2 * 7.5);
        EXPECT_DOUBLE_EQ(page.width, -3 * 8.0);
        // A typed size is kept; only its counts follow.
        page.height = 20;
        page.width = 20;
        orientation = kSysPortrait;
        menuBar->Action(129, kPageSetupRow);
        EXPECT_DOUBLE_EQ(page.height, 20);
        EXPECT_DOUBLE_EQ(page.width, 20);
        int rows = 0, cols = 0;
        EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 0, 0, -1, 0), 1);
        EXPECT_EQ(rows, 3);
        EXPECT_EQ(cols, 3);
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
