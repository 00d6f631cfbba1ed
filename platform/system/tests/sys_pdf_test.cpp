/*
 * Draws a small PDF made in memory by Cairo through the platform's two PDF calls, one that makes a
 * new image and one that draws into a given context, and checks single pixels of the result. The
 * sample is built so that a wrong page, scale or row order changes a size or a pixel that is
 * looked at. The last tests cover input that can't be drawn: the calls must answer false and leave
 * the caller's variables as they were, whether the data is bad or the library is absent.
 */
#include "platform/system/sys_pdf.h"

#include "platform/system/sys_lazylib.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <string>
#include <vector>

namespace {

// Cairo delivers the document in pieces, and each is added at the end of the vector behind
// closure. That vector has to live until the surface is finished.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A PDF document of one page of 100 x 50 points with a black square at (10, 10), 10 points on
// a side, and a second page that is never drawn.
std::vector<unsigned char> SamplePDF() {
    std::vector<unsigned char> bytes;
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(Collect, &bytes, 100, 50);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 10, 10, 10, 10);
    cairo_fill(cr);
    cairo_show_page(cr);
    // The new size holds for the page that follows, so it is set after the first page was shown
    // and before anything is drawn on the second. A reader that took the wrong page would report
    // 300 x 300 and find it all black.
    cairo_pdf_surface_set_size(s, 300, 300);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the document through Collect; before this, bytes is incomplete.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    return bytes;
}

// The stride is in bytes, so the row is added before the cast to 32-bit pixels. The value is ARGB
// with alpha in the top byte.
uint32_t At(CGImageRef image, int x, int y) {
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x];
}

TEST(PdfPages, FirstPageIntoAnImage) {
    const std::vector<unsigned char> pdf = SamplePDF();
    ASSERT_GT(pdf.size(), 100u);
    CGImageRef image = nullptr;
    CGRect box;
    ASSERT_TRUE(Q2D_DrawPDFDataToCGImage(&image, pdf.data(), pdf.size(), &box));
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 50);
    int w = 0, h = 0;
    SYS_GetCGImageSizes(image, &w, &h);
    EXPECT_EQ(w, 100) << "one pixel a point, page 1's size";
    EXPECT_EQ(h, 50);
    EXPECT_EQ(At(image, 15, 15), 0xFF000000u) << "the mark, rows from the top";
    EXPECT_EQ(At(image, 10, 10), 0xFF000000u);
    EXPECT_EQ(At(image, 25, 15) >> 24, 0u) << "transparent where the page draws nothing";
    EXPECT_EQ(At(image, 15, 40) >> 24, 0u);
    SYS_ReleaseImage(image);
}

TEST(PdfPages, MeasuringAndDrawingIntoAContext) {
    const std::vector<unsigned char> pdf = SamplePDF();
    CGRect box;
    // Without a context the call only measures: it fills in the box and draws nothing.
    ASSERT_TRUE(Q2D_DrawPDFDataToContext(nullptr, pdf.data(), pdf.size(), &box));
    EXPECT_EQ(box.width, 100);

    // A bitmap context from an image: the page is drawn into it and its buffer follows.
    CGImageRef white = SYS_NewImage(40, 40);
    cairo_t* cr = cairo_create(SYS_ImageSurface(white));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    GRAPHICSDRAWINGHANDLE* handle = nullptr;
    CGContextRef context = nullptr;
    ASSERT_EQ(CreateCGContextFromCGImageRef(&context, &handle, white, "", 4), 0);
    ASSERT_TRUE(Q2D_DrawPDFDataToContext(context, pdf.data(), pdf.size(), nullptr));
    // Four bytes a pixel and 40 pixels a row put (12, 12) at byte (12 * 40 + 12) * 4 = 1968,
    // inside the square. The pixel at (30, 30) further down is outside it and keeps the white
    // painted before.
    const unsigned char* p = handle->buffer + (12 * 40 + 12) * 4;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[3], 255);
    const unsigned char* q = handle->buffer + (30 * 40 + 30) * 4;
    EXPECT_EQ(q[0], 255);
    ReleaseGraphDrawHandle(&handle);
    SYS_ReleaseImage(white);
}

TEST(PdfPages, DataThatIsNoPdfChangesNothing) {
    const unsigned char junk[] = "%PDF-1.4 this is not a document";
    // A pointer that is never followed, only compared. Like the width of 7, it would show any
    // write to the results of a failed call.
    CGImageRef image = reinterpret_cast<CGImageRef>(0x1);
    CGRect box;
    box.width = 7;
    EXPECT_FALSE(Q2D_DrawPDFDataToCGImage(&image, junk, sizeof junk, &box));
    EXPECT_EQ(image, reinterpret_cast<CGImageRef>(0x1));
    EXPECT_EQ(box.width, 7);
    EXPECT_FALSE(Q2D_DrawPDFDataToContext(nullptr, nullptr, 0, &box));
    std::vector<unsigned char> cut = SamplePDF();
    // A third of the document lacks the end, where a PDF keeps its table of objects.
    cut.resize(cut.size() / 3);
    image = nullptr;
    const bool drawn = Q2D_DrawPDFDataToCGImage(&image, cut.data(), cut.size(), &box);
    if (drawn) SYS_ReleaseImage(image); // poppler may recover what it can; it must not crash
    EXPECT_FALSE(Q2D_DrawPDFDataToCGImage(nullptr, cut.data(), cut.size(), &box));
}

// Poppler is opened at the first page drawn; missing, no page is drawn, as for damaged data.
TEST(PdfPages, AMissingLibraryDrawsNothingUntilItIsThere) {
    const std::vector<unsigned char> pdf = SamplePDF();
    SYS_LazyLibraryRefusal() = [](const char* soname) {
        return std::string(soname).rfind("libpoppler-glib.so.", 0) == 0;
    };
    CGImageRef image = nullptr;
    CGRect box{};
    EXPECT_FALSE(Q2D_DrawPDFDataToCGImage(&image, pdf.data(), pdf.size(), &box));
    EXPECT_EQ(image, nullptr);
    SYS_LazyLibraryRefusal() = nullptr;
    // The same call with the same data now succeeds, so the earlier refusal was not kept.
    ASSERT_TRUE(Q2D_DrawPDFDataToCGImage(&image, pdf.data(), pdf.size(), &box));
    EXPECT_EQ(box.width, 100);
    SYS_ReleaseImage(image);
}

} // namespace
