// The PDF export's page fitting and units.

#include "interaction/exchange/filefilter_pdf.h"

#include <gtest/gtest.h>

namespace {

// Gives all four margins one value. The numbers stay in the caller's unit, since PDF_FitPage takes
// the factor that turns them into points.
PageSize Sized(double w, double h, double margin) {
    PageSize s;
    s.width = w;
    s.height = h;
    s.marginTop = s.marginBottom = s.marginLeft = s.marginRight = margin;
    s.useDefault = false;
    return s;
}

// The letter case, traced: 612 less two margins of 36 leaves 540 points, and 540 / 1440 gives the
// scale 0.375. The drawing is then 270 high, so (792 - 270) / 2 = 261 centres it. A fitted page
// instead grows by the pen, 720 + 2 = 722, and shifts the drawing by half of it.
TEST(PdfPageFit, PagesFitTheirDrawings) {
    const PageSize letter = Sized(8.5, 11, 0.5);
    PageSize fittedWithMargins;
    fittedWithMargins.marginLeft = fittedWithMargins.marginRight = 10;
    struct Case {
        const char* what;
        double MW, MH;
        const PageSize* size;
        double factor, pen;
        PdfPageFit expected;
    } cases[] = {
        {"10 x 5 inches fitted, pen 2", 720, 360, nullptr, 1, 2, {722, 362, 1, 1, 1}},
        {"letter with half-inch margins, drawing twice as wide as high",
         1440,
         720,
         &letter,
         72,
         0,
         {612, 792, 0.375, 0, 261, 36, 36, 36, 36}},
        {"300 inches wide fitted",
         21600,
         720,
         nullptr,
         1,
         2,
         {14400, 720 * 14400 / 21602.0 + 2, 14400 / 21602.0, 1, 1}},
        {"below the least page side", 1, 1, nullptr, 1, 0, {3, 3, 1, 1, 1}},
        {"fitted pages keep their margins",
         100,
         50,
         &fittedWithMargins,
         1,
         0,
         {120, 50, 1, 0, 0, 0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfPageFit fit = PDF_FitPage(c.MW, c.MH, c.size, c.factor, c.pen);
        EXPECT_NEAR(fit.width, c.expected.width, 1e-9);
        EXPECT_NEAR(fit.height, c.expected.height, 1e-9);
        // An error in the scale is multiplied by the drawing's size, up to 21600 points here, so
        // it is held tighter than the lengths.
        EXPECT_NEAR(fit.scale, c.expected.scale, 1e-12);
        EXPECT_NEAR(fit.shiftX, c.expected.shiftX, 1e-9);
        EXPECT_NEAR(fit.shiftY, c.expected.shiftY, 1e-9);
        EXPECT_NEAR(fit.top, c.expected.top, 1e-9);
        EXPECT_NEAR(fit.left, c.expected.left, 1e-9);
        EXPECT_NEAR(fit.right, c.expected.right, 1e-9);
    }
}

TEST(PdfPageFit, UnitsConvertToPoints) {
    EXPECT_EQ(PDF_UnitFactor(kPdfPoints), 1.0);
    EXPECT_EQ(PDF_UnitFactor(kPdfInches), 72.0);
    // 72 / 25.4 has no exact binary form, hence the comparison within rounding.
    EXPECT_DOUBLE_EQ(PDF_UnitFactor(kPdfMillimetres) * 25.4, 72.0);
    EXPECT_EQ(PDF_UnitFactor(7), 1.0) << "an unknown unit counts as points";
}

} // namespace
