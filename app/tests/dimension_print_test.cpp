// Dimensions printed by File > Print into a PDF file: the TrueType texts of their items are on
// the page where they stand on the drawing.

#include "app/tests/running_app.h"

#include "modeling/cad_entities/misc/text.h"
#include "modeling/dimensions/ndim.h"
#include "modeling/display/viewrepaint.h"
#include "modeling/macfiles/sys_printing.h"
#include "modeling/macfiles/testing/pdf_pixels.h"

#include <string>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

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
    // A text-only dimension of one fixed TrueType text at a point of the page (inches).
    static void Dimension(double x, double y, char const* text) {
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
    std::string pdf;
};

// Letter paper with quarter-inch margins: a model inch is an inch on paper at scale 1.
constexpr double kMargin = 18, kPaperHeight = 792;

TEST_F(DimensionPrint, TheirTextsArePrintedWhereTheyStand) {
    struct Case {
        double x, y;
        char const* text;
    };
    const Case cases[] = {{1, 1, "2.5"},
                          {1, 2, ".500"},
                          {4, 1, "\xB1.005"},
                          {4, 2, "45\xA1 30'"},
                          {1, 4,
                           "1'\xD1"
                           "6.00\""}};
    Step([this, &cases] {
        for (Case const& c : cases)
            Dimension(c.x, c.y, c.text);
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &page, 0)) << "no PDF file was written";
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        const double px = kMargin + 72 * c.x, py = kPaperHeight - kMargin - 72 * c.y;
        // The text stands right of and above its anchor, a quarter inch high.
        EXPECT_TRUE(page.InkNear(px + 8, py - 8, 7));
        EXPECT_FALSE(page.InkNear(px - 20, py + 20, 6)) << "nothing below left of it";
    }
}

} // namespace
