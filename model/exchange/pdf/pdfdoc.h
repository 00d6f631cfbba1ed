#pragma once
// The byte-level PDF 1.4 writer: one document at a time through the process-wide state `pdf`.
// Object numbers follow a fixed order of kinds (attachments, images, pages, the fonts the pages
// show, encodings, catalog, outline, page tree, page objects), so early objects can refer to late
// ones. Numbers
// always print with a period, whatever the process locale; the locale is never changed.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class FILE_ReplacingFile;

namespace kvoPdf {

constexpr double PdfDpi = 72.0; // points per inch

struct PdfPageRec {
    double width = 0;
    double height = 0;
    int imageCount = 0;
    std::vector<int> imageIds; // placement order, duplicates kept
    std::vector<int> fonts;    // the font resources its texts use, ascending
};

struct PdfDocState {
    std::unique_ptr<FILE_ReplacingFile> file;
    std::vector<int64_t> offsets; // offsets[k]: where object k+1 starts
    std::vector<PdfPageRec> pages;
    int64_t curOffset = 0;
    int64_t streamStart = 0;
    int64_t streamEnd = 0;
    int objCount = 0;
    int pageCount = 0;
    int attachCount = 0;
    int imageCount = 0;
    std::string fontName = "F1";
    int fontNumber = 1; // the resource fontName names
    double fontSize = 20.0;
    int encoding = 0;
    PdfDocState();
    ~PdfDocState();
};

extern PdfDocState pdf;

// Document. The target is replaced only by a whole document: end_document answers 1 when the file
// was written and committed, 0 otherwise (the old file kept); abort_document drops the document.
int begin_document(const std::string& path);
int end_document();
void abort_document();
// Whether no write has failed so far.
bool document_good();
// Why the last begin_document or end_document failed: the file and the system's words ("/x.pdf:
// No such file or directory"); empty after a success.
std::string const& last_error();

void begin_page(double width, double height);
void end_page();

void moveto(double x, double y);
void lineto(double x, double y);
void curveto(double x1, double y1, double x2, double y2, double x3, double y3);
void rectangle(double x, double y, double width, double height);
void stroke();
void fillstroke();
void save();
void restore();
void setcolor(double r, double g, double b);
void setfillcolor(double r, double g, double b);
void setlinewidth(double width);
void setdash(int on, int off);
void resetdash();
void translate_xy(double x, double y);
void rotate_xy(double c, double s);
void show_xy(const std::string& text, double x, double y);
void draw_image(int imageId, int width, int height, int x, int y);

// Before the first page; attachments before images. -1: the input could not be opened;
// attach_file -2: compression failed, and nothing was written.
int load_image(const std::string& path, int width, int height);
int attach_file(const std::string& path, const std::string& key, const std::string& fileName,
                const std::string& date);
// Deflate (zlib format) of the whole source into destination, 16,384 bytes at a time.
// 0, -1 on a read error, or the library's error code.
int _decode(std::FILE* source, std::string& destination, int level);

// Fonts (pdffonts.cpp).
void setfont(int code, double size);
std::string GetFontNameAt(int index);
void SetEncoding(int setting);
// The font resources the pages' texts use, ascending.
std::vector<int> UsedFonts();
// One object for each font of `used` (a standard face, so that none needs embedding), from
// object base + 1 on, then the two encodings.
void _write_font_definitions(std::vector<int> const& used, int base);

// Locale-free number texts: "%f" (six decimals) and "%.3f".
std::string FormatF(double v);
std::string FormatF3(double v);

namespace detail {
// Appends to the file and to curOffset; records where the next object starts.
void put(const std::string& text);
void record();
} // namespace detail

} // namespace kvoPdf
