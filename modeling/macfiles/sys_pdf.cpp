/*
 * Renders the first page of a PDF held in memory, through Poppler and cairo, either into an
 * existing bitmap context or into a new image. Both functions open the bytes through Document,
 * whose null page stands for every way of failing: no data, unreadable data or no pages.
 */
#include "modeling/macfiles/sys_pdf.h"

#include <cairo.h>
#include <cmath>
#include <poppler.h>

namespace {

// A document over the caller's bytes: the bytes object keeps them referenced while the
// document uses them and is let go with the document.
struct Document {
    GBytes* bytes = nullptr;
    PopplerDocument* doc = nullptr;
    PopplerPage* page = nullptr;

    Document(const unsigned char* data, size_t size) {
        if (!data || size == 0) return;
        // The bytes are not copied, so the caller's data must stay in place as long as the
        // Document lives.
        bytes = g_bytes_new_static(data, size);
        GError* error = nullptr;
        doc = poppler_document_new_from_bytes(bytes, nullptr, &error);
        // The error's details are dropped; the failure shows as a null doc.
        if (error) g_error_free(error);
        if (doc && poppler_document_get_n_pages(doc) > 0) page = poppler_document_get_page(doc, 0);
    }
    // Released in the reverse order of creation; each member may be null after a failed opening.
    ~Document() {
        if (page) g_object_unref(page);
        if (doc) g_object_unref(doc);
        if (bytes) g_bytes_unref(bytes);
    }
    Document(Document const&) = delete;
    Document& operator=(Document const&) = delete;
};

} // namespace

bool Q2D_DrawPDFDataToContext(CGContextRef context, const unsigned char* pdfData, size_t size,
                              CGRect* rect) {
    Document d(pdfData, size);
    if (!d.page) return false;
    double width = 0, height = 0;
    poppler_page_get_size(d.page, &width, &height);
    // The page size is reported even when the context has no cairo surface to draw on, and the
    // result is then still true.
    if (rect) *rect = CGRect{0, 0, width, height};
    if (cairo_t* cr = SYS_BitmapCairo(context)) {
        cairo_save(cr);
        poppler_page_render(d.page, cr);
        cairo_restore(cr);
        SYS_BitmapSync(context);
    }
    return true;
}

bool Q2D_DrawPDFDataToCGImage(CGImageRef* image, const unsigned char* pdfData, size_t size,
                              CGRect* rect) {
    if (!image) return false;
    Document d(pdfData, size);
    if (!d.page) return false;
    double width = 0, height = 0;
    poppler_page_get_size(d.page, &width, &height);
    if (rect) *rect = CGRect{0, 0, width, height};
    // Rounded up so that no edge is cut: a page of 595.3 by 841.9 becomes 596 by 842 pixels.
    const double w = std::ceil(width), h = std::ceil(height);
    // Written as a negated test so that NaN sizes fail too, and placed before the conversion to
    // int. The rectangle has already been filled in by then.
    if (!(w >= 1 && h >= 1 && w * h <= double(kMaxBitmapPixels))) return false;
    CGImageRef made = SYS_NewImage(int(w), int(h));
    if (!made) return false;
    cairo_t* cr = cairo_create(SYS_ImageSurface(made));
    poppler_page_render(d.page, cr);
    cairo_destroy(cr);
    // Pending drawing must reach the surface before the image is handed over; the caller's image
    // is set only on success.
    cairo_surface_flush(SYS_ImageSurface(made));
    *image = made;
    return true;
}
