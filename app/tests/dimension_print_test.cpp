// Dimensions printed by File > Print into a PDF file: the TrueType texts of their items are on
// the page where they stand on the drawing. Exported by File > Export "*.PDF", the page carries
// them as text that PDF readers extract.

#include "app/tests/filter_dialog_app.h"
#include "app/tests/running_app.h"

#include "display/views/viewrepaint.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"
#include "model/exchange/pdf/testing/pdftools.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_printing.h"
#include "platform/system/testing/pdf_pixels.h"

#include <string>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// A text-only dimension of one fixed TrueType text at a point of the page (inches).
void Dimension(double x, double y, char const* text) {
    auto* d = new DimenClass();
    d->m_flags.SetSubType(kDimSubTextOnly);
    const Pt3D at(x, y, 0);
    d->AssignPts(&at, 1);
    d->SetFont(globals->TextFontType());
    d->SetText(text);
    d->GetTextPtr(kDimTextValue)->m_pts[0] = at;
    thelist->Insert(d);
    d->Regen();
}

// The dimensions' texts as the user types them (Mac Roman) and what PDF readers give back of
// them, the apostrophe and the em dash included.
struct Typed {
    double x, y;
    char const* text;
    char const* utf8;
};
const Typed kTexts[] = {{1, 1, "2.5", "2.5"},
                        {1, 2, ".500", ".500"},
                        {4, 1, "\xB1.005", "\xC2\xB1.005"},
                        {4, 2, "45\xA1 30'", "45\xC2\xB0 30'"},
                        {1, 4,
                         "1'\xD1"
                         "6.00\"",
                         "1'\xE2\x80\x94"
                         "6.00\""}};

class DimensionPrint : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        onStarted = [] { VIEW_InstallServices(); };
        SYS_ResetPrinting();
        pdf = root + "docs/dims.pdf";
        SysPrintDestination file;
        file.pdfPath = pdf;
        SYS_SetPrintDestination(file);
        SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    }
    void TearDown() override {
        SYS_PrintDialogResponder() = {};
        SYS_ResetPrinting();
        RunningApp::TearDown();
    }
    std::string pdf;
};

// Letter paper with quarter-inch margins: a model inch is an inch on paper at scale 1.
constexpr double kMargin = 18, kPaperHeight = 792;

TEST_F(DimensionPrint, TheirTextsArePrintedWhereTheyStand) {
    Step([this] {
        for (Typed const& c : kTexts)
            Dimension(c.x, c.y, c.text);
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0)) << "no PDF file was written";
    for (Typed const& c : kTexts) {
        SCOPED_TRACE(c.text);
        const double px = kMargin + 72 * c.x, py = kPaperHeight - kMargin - 72 * c.y;
        // The text stands right of and above its anchor, a quarter inch high.
        EXPECT_TRUE(page.InkNear(px + 8, py - 8, 7));
        EXPECT_FALSE(page.InkNear(px - 20, py + 20, 6)) << "nothing below left of it";
    }
}

// Records what the export asks to open instead of starting a viewer.
class NoViewer : public SysLauncher {
public:
    long Spawn(const std::vector<std::string>&) override { return -1; }
    bool Running(long) override { return false; }
};

class DimensionPdfExport : public FilterDialogApp {
protected:
    void SetUp() override {
        FilterDialogApp::SetUp();
        SYS_SetLauncher(&viewer);
    }
    void TearDown() override {
        SYS_SetLauncher(nullptr);
        FilterDialogApp::TearDown();
    }
    NoViewer viewer;
};

TEST_F(DimensionPdfExport, TheExportedPageCarriesTheirTexts) {
    if (!pdftest::Have("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    script.waitForSteps = true;
    const std::string pdf = root + "docs/dims-export.pdf";
    Step([] {
        for (Typed const& c : kTexts)
            Dimension(c.x, c.y, c.text);
    });
    Through(10, "*.PDF", pdf);
    Step([&] {
        auto [rc, text] = pdftest::Shell("pdftotext '" + pdf + "' -");
        ASSERT_EQ(rc, 0) << "no readable PDF file was written";
        for (Typed const& c : kTexts)
            EXPECT_NE(text.find(c.utf8), std::string::npos) << c.utf8 << " in:\n" << text;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
