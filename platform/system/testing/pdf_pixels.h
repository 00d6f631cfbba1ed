#pragma once
// A PDF file's first page rendered by poppler at a chosen number of pixels a point, for tests
// that check where printed marks landed. Link platform_system_pdf.

#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct SysTestPdfPage {
    int pages = 0;                // of the document
    int width = 0, height = 0;    // pixels
    double scale = 1.0;           // pixels a point
    std::vector<uint32_t> pixels; // 0xRRGGBB on white

    // Whether the pixel at (x, y) points from the paper's top-left is visibly darker than the
    // paper (a hairline of one printer dot renders light grey).
    bool Ink(double x, double y) const {
        const int px = static_cast<int>(std::lround(x * scale));
        const int py = static_cast<int>(std::lround(y * scale));
        if (px < 0 || py < 0 || px >= width || py >= height) return false;
        const uint32_t v = pixels[static_cast<size_t>(py) * width + px];
        return ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 3 * 0xE0;
    }
    // Whether any pixel within r points of (x, y) has ink.
    bool InkNear(double x, double y, double r) const {
        for (double dy = -r; dy <= r; dy += 1.0 / scale)
            for (double dx = -r; dx <= r; dx += 1.0 / scale)
                if (Ink(x + dx, y + dy)) return true;
        return false;
    }
};

// Renders page index (from 0); false when the file is no PDF document with that page.
inline bool SYSTEST_RenderPdf(const std::string& path, double scale, SysTestPdfPage* out,
                              int index = 0) {
    std::ifstream in(path, std::ios::binary);
    const std::string data(std::istreambuf_iterator<char>(in), {});
    if (data.empty()) return false;
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    g_bytes_unref(bytes);
    if (!doc) return false;
    out->pages = poppler_document_get_n_pages(doc);
    PopplerPage* page =
        index >= 0 && index < out->pages ? poppler_document_get_page(doc, index) : nullptr;
    if (!page) {
        g_object_unref(doc);
        return false;
    }
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    out->scale = scale;
    out->width = static_cast<int>(std::ceil(w * scale));
    out->height = static_cast<int>(std::ceil(h * scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, out->width, out->height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    const unsigned char* data8 = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x)
            out->pixels[static_cast<size_t>(y) * out->width + x] =
                reinterpret_cast<const uint32_t*>(data8 + y * stride)[x] & 0xFFFFFF;
    cairo_surface_destroy(s);
    g_object_unref(page);
    g_object_unref(doc);
    return true;
}

// A picture pdfimages lists in a PDF file: its row, and its size (-1 where the row does not read).
struct SysTestPdfPicture {
    std::string row;
    int width = -1, height = -1;
};

// The pictures pdfimages lists for the file, a row each (its two header rows left out).
inline std::vector<SysTestPdfPicture> SYSTEST_PdfPictures(const std::string& path) {
    std::vector<SysTestPdfPicture> out;
    FILE* p = popen(("pdfimages -list '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char line[512];
    for (int row = 0; std::fgets(line, sizeof line, p); ++row) {
        if (row < 2) continue;
        SysTestPdfPicture picture;
        picture.row = line;
        if (!picture.row.empty() && picture.row.back() == '\n') picture.row.pop_back();
        int page = 0, number = 0, w = 0, h = 0;
        char type[16] = {};
        if (std::sscanf(line, "%d %d %15s %d %d", &page, &number, type, &w, &h) == 5)
            picture.width = w, picture.height = h;
        out.push_back(picture);
    }
    pclose(p);
    return out;
}
