#include "platform/system/sys_pdf.h"

#include "foundation/applog/msglog.h"
#include "platform/system/sys_lazylib.h"

#include <cairo.h>
#include <cmath>
#include <poppler.h>

namespace {

// Poppler is opened at the first PDF page drawn: linked, it and the libraries it brings would
// be loaded and bound at every start of the program.
#define QM_PDF_FUNCTIONS(X)                                                                        \
    X(g_bytes_new_static)                                                                          \
    X(g_bytes_unref)                                                                               \
    X(g_error_free)                                                                                \
    X(g_object_unref)                                                                              \
    X(poppler_document_get_n_pages)                                                                \
    X(poppler_document_get_page)                                                                   \
    X(poppler_document_new_from_bytes)                                                             \
    X(poppler_page_get_size)                                                                       \
    X(poppler_page_render)

struct PopplerFunctions {
#define QM_PDF_SLOT(f) decltype(&::f) f = nullptr;
    QM_PDF_FUNCTIONS(QM_PDF_SLOT)
#undef QM_PDF_SLOT
};

PopplerFunctions gPoppler;

PopplerFunctions const& Poppler() {
    return gPoppler;
}

// Opens Poppler at the first use (again after a failure); false, with the problem in the log,
// when it is missing: no page is drawn, as for damaged data.
bool PopplerReady() {
    static SysLazyLibrary lib({"libpoppler-glib.so.8"});
    std::string problem;
    if (lib.Bind(
            {
#define QM_PDF_ENTRY(f) {#f, reinterpret_cast<void**>(&gPoppler.f)},
                QM_PDF_FUNCTIONS(QM_PDF_ENTRY)
#undef QM_PDF_ENTRY
            },
            &problem))
        return true;
    problem = "The PDF library (Poppler) could not be loaded: " + problem;
    MSGLOG_AddWarningMsg(problem.c_str(), __FILE__, __LINE__);
    return false;
}

// A document over the caller's bytes: the bytes object keeps them referenced while the
// document uses them and is let go with the document.
struct Document {
    GBytes* bytes = nullptr;
    PopplerDocument* doc = nullptr;
    PopplerPage* page = nullptr;

    Document(const unsigned char* data, size_t size) {
        if (!data || size == 0 || !PopplerReady()) return;
        bytes = Poppler().g_bytes_new_static(data, size);
        GError* error = nullptr;
        doc = Poppler().poppler_document_new_from_bytes(bytes, nullptr, &error);
        if (error) Poppler().g_error_free(error);
        if (doc && Poppler().poppler_document_get_n_pages(doc) > 0)
            page = Poppler().poppler_document_get_page(doc, 0);
    }
    ~Document() {
        if (page) Poppler().g_object_unref(page);
        if (doc) Poppler().g_object_unref(doc);
        if (bytes) Poppler().g_bytes_unref(bytes);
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
    Poppler().poppler_page_get_size(d.page, &width, &height);
    if (rect) *rect = CGRect{0, 0, width, height};
    if (cairo_t* cr = SYS_BitmapCairo(context)) {
        cairo_save(cr);
        Poppler().poppler_page_render(d.page, cr);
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
    Poppler().poppler_page_get_size(d.page, &width, &height);
    if (rect) *rect = CGRect{0, 0, width, height};
    const double w = std::ceil(width), h = std::ceil(height);
    if (!(w >= 1 && h >= 1 && w * h <= double(kMaxBitmapPixels))) return false;
    CGImageRef made = SYS_NewImage(int(w), int(h));
    if (!made) return false;
    cairo_t* cr = cairo_create(SYS_ImageSurface(made));
    Poppler().poppler_page_render(d.page, cr);
    cairo_destroy(cr);
    cairo_surface_flush(SYS_ImageSurface(made));
    *image = made;
    return true;
}
