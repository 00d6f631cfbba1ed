// The PDF document writer: header, page streams, images, attached files, catalog, page tree,
// cross-reference table and trailer, all through one replacing output file.

#include "model/exchange/pdf/pdfdoc.h"

#include "foundation/basics/replacefile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <zlib.h>

namespace kvoPdf {

// Defined here, where the output file's class is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
PdfDocState::PdfDocState() = default;
PdfDocState::~PdfDocState() = default;

PdfDocState pdf;

namespace {

// PDF numbers have neither an exponent form nor a spelling for infinity or NaN, so the output is
// in fixed notation and non-finite values become 0. std::to_chars ignores the locale.
std::string Fixed(double v, int decimals) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // The text did not fit: 1e100, for example, needs 101 digits before the period. Such a value
    // is written as 0.
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string I(long long v) {
    return std::to_string(v);
}

constexpr size_t kChunk = 16384;

} // namespace

std::string FormatF(double v) {
    return Fixed(v, 6);
}
std::string FormatF3(double v) {
    return Fixed(v, 3);
}

namespace detail {

// Every byte of the document has to pass through here, because curOffset is what the
// cross-reference table is built from. With no open file it does nothing, so drawing calls outside
// a document have no effect on the output.
void put(const std::string& text) {
    if (!pdf.file) return;
    pdf.file->Write(text);
    pdf.curOffset += int64_t(text.size());
}

// Called once after each finished object, so objCount is always the number the next object will
// get. The first call follows the 9-byte header, which makes objCount 1 and puts object 1 at
// offset 9.
void record() {
    pdf.offsets.push_back(pdf.curOffset);
    pdf.objCount += 1;
}

} // namespace detail

using detail::put;
using detail::record;

namespace {
std::string lastError;
} // namespace

std::string const& last_error() {
    return lastError;
}

int begin_document(const std::string& path) {
    lastError.clear();
    // Drops a document that is still open; its target is not replaced.
    pdf.file.reset();
    pdf.offsets.clear();
    pdf.pages.clear();
    pdf.curOffset = pdf.streamStart = pdf.streamEnd = 0;
    pdf.objCount = pdf.pageCount = pdf.attachCount = pdf.imageCount = 0;
    pdf.fontName = "F1";
    pdf.fontNumber = 1;
    pdf.fontSize = 20.0;
    pdf.encoding = 0;
    // Kept in a local until it proves good, so after a failure pdf.file is null and later writes
    // are ignored.
    auto file = std::make_unique<FILE_ReplacingFile>(path);
    if (!file->Good()) {
        lastError = path + ": " + file->Reason();
        return -1;
    }
    pdf.file = std::move(file);
    put("%PDF-1.4\n");
    record();
    return 1;
}

bool document_good() {
    return pdf.file && pdf.file->Good();
}

void abort_document() {
    pdf.file.reset();
}

// The stream's length is unknown until the page ends, so it is given as a reference to the next
// object, which end_page writes. No other object may be written between the two calls.
void begin_page(double width, double height) {
    PdfPageRec page;
    page.width = width;
    page.height = height;
    pdf.pages.push_back(std::move(page));
    put(I(pdf.objCount) + " 0 obj\n<< /Length " + I(pdf.objCount + 1) + " 0 R>>\nstream\n");
    pdf.streamStart = pdf.curOffset;
}

void end_page() {
    pdf.pageCount += 1;
    // Taken before the endstream keyword, so the length covers just the page's operators.
    pdf.streamEnd = pdf.curOffset;
    put("endstream\nendobj\n");
    record();
    put(I(pdf.objCount) + " 0 obj\n" + I(pdf.streamEnd - pdf.streamStart) + "\nendobj\n");
    record();
}

void moveto(double x, double y) {
    put(FormatF(x) + " " + FormatF(y) + " m\n");
}
void lineto(double x, double y) {
    put(FormatF(x) + " " + FormatF(y) + " l\n");
}
void curveto(double x1, double y1, double x2, double y2, double x3, double y3) {
    put(FormatF(x1) + " " + FormatF(y1) + " " + FormatF(x2) + " " + FormatF(y2) + " " +
        FormatF(x3) + " " + FormatF(y3) + " c\n");
}
void rectangle(double x, double y, double width, double height) {
    put(FormatF(x) + " " + FormatF(y) + " " + FormatF(width) + " " + FormatF(height) + " re\n");
}
void stroke() {
    put("S\n");
}
void fillstroke() {
    put("B\n");
}
void save() {
    put("q\n");
}
void restore() {
    put("Q\n");
}
// RG sets the stroking colour and rg the filling colour.
void setcolor(double r, double g, double b) {
    const std::string rgb = FormatF(r) + " " + FormatF(g) + " " + FormatF(b);
    put(rgb + " RG\n" + rgb + " rg\n");
}
void setfillcolor(double r, double g, double b) {
    put(FormatF(r) + " " + FormatF(g) + " " + FormatF(b) + " rg\n");
}
void setlinewidth(double width) {
    put(FormatF(width) + " w\n");
}
void setdash(int on, int off) {
    put("[" + I(on) + " " + I(off) + "] 0 d\n");
}
void resetdash() {
    put("[] 0 d\n");
}
void translate_xy(double x, double y) {
    put("1 0 0 1 " + FormatF(x) + " " + FormatF(y) + " cm\n");
}
// Takes the cosine and sine, not an angle. With c = 0 and s = 1 the point (1, 0) goes to (0, 1), a
// counter-clockwise quarter turn.
void rotate_xy(double c, double s) {
    put(FormatF(c) + " " + FormatF(s) + " " + FormatF(-s) + " " + FormatF(c) + " 0 0 cm\n");
}
void show_xy(const std::string& text, double x, double y) {
    // The page declares the fonts its texts use, and no other.
    if (!pdf.pages.empty()) {
        // The list stays sorted without duplicates: with fonts 3 and 9 present, 5 is inserted
        // between them and a second 9 changes nothing.
        std::vector<int>& fonts = pdf.pages.back().fonts;
        const auto at = std::lower_bound(fonts.begin(), fonts.end(), pdf.fontNumber);
        if (at == fonts.end() || *at != pdf.fontNumber) fonts.insert(at, pdf.fontNumber);
    }
    put("BT\n/" + pdf.fontName + " " + FormatF(pdf.fontSize) + " Tf\n" + FormatF3(x) + " " +
        FormatF3(y) + " Td\n(" + text + ") Tj\nET\n");
}
void draw_image(int imageId, int width, int height, int x, int y) {
    if (pdf.pages.empty()) return;
    PdfPageRec& page = pdf.pages.back();
    page.imageIds.push_back(imageId);
    page.imageCount = int(page.imageIds.size());
    // An image fills the unit square, so the matrix scales it to its size and moves it to its
    // place; q and Q keep that matrix from the operators that follow. The resource name carries
    // the object number that load_image returned.
    put("q\n" + I(width) + " 0 0 " + I(height) + " " + I(x) + " " + I(y) + " cm\n/Im" + I(imageId) +
        " Do\nQ\n");
}

// Reads the whole file before writing, so a read error leaves the document and its numbering
// untouched. The bytes go in as they are under DCTDecode, so the file must be an RGB JPEG of the
// given size. The result is the image's object number, for draw_image.
int load_image(const std::string& path, int width, int height) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return -1;
    std::string bytes;
    char buf[kChunk];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        bytes.append(buf, n);
    const bool readFailed = std::ferror(in);
    std::fclose(in);
    if (readFailed) return -1;
    pdf.imageCount += 1;
    const int N = pdf.objCount;
    put(I(N) + " 0 obj\n<</Type/XObject\n/Subtype/Image\n/Width " + I(width) + "\n/Height " +
        I(height) + "\n/ColorSpace/DeviceRGB\n/BitsPerComponent 8\n/Length " + I(N + 1) +
        " 0 R\n/Filter/DCTDecode\n>>\nstream\n");
    put(bytes);
    put("\nendstream\nendobj\n");
    record();
    put(I(pdf.objCount) + " 0 obj\n" + I(int64_t(bytes.size())) + "\nendobj\n");
    record();
    return N;
}

// Compresses, in spite of its name. Output is appended to destination, which may hold a partial
// result after an error.
int _decode(std::FILE* source, std::string& destination, int level) {
    z_stream strm{};
    int ret = deflateInit(&strm, level);
    if (ret != Z_OK) return ret;
    unsigned char in[kChunk];
    unsigned char out[kChunk];
    int flush = Z_NO_FLUSH;
    do {
        strm.avail_in = uInt(std::fread(in, 1, kChunk, source));
        if (std::ferror(source)) {
            deflateEnd(&strm);
            return -1;
        }
        // An empty source reaches the end on its first read and still yields a complete zlib
        // stream.
        flush = std::feof(source) ? Z_FINISH : Z_NO_FLUSH;
        strm.next_in = in;
        // A full output buffer means deflate may hold more, so it is called again until it leaves
        // room; only then may the input buffer be refilled.
        do {
            strm.avail_out = kChunk;
            strm.next_out = out;
            ret = deflate(&strm, flush);
            if (ret == Z_STREAM_ERROR) {
                deflateEnd(&strm);
                return -1;
            }
            destination.append(reinterpret_cast<const char*>(out), kChunk - strm.avail_out);
        } while (strm.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&strm);
    return 0;
}

int attach_file(const std::string& path, const std::string& key, const std::string& fileName,
                const std::string& date) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return -1;
    // Compressed first, so a failure writes nothing and the document stays whole.
    std::string packed;
    const int rc = _decode(in, packed, -1);
    // The whole source has been read by now, so the position is its uncompressed size. It must be
    // asked for before the file is closed.
    const long long size = rc == 0 ? std::ftell(in) : -1;
    std::fclose(in);
    if (rc != 0 || size < 0) return -2;
    pdf.attachCount += 1;
    // An attachment takes four objects: a name tree leaf, the file specification, the compressed
    // stream and that stream's length. Attachments come first, so number k, from 0, starts at
    // object 4k + 1, which end_document relies on.
    const int A = pdf.objCount;
    put(I(A) + " 0 obj\n<<\n/Limits[(" + key + ")(" + key + ")]\n/Names[(" + key + ") " + I(A + 1) +
        " 0 R]>>\nendobj\n");
    record();
    put(I(A + 1) + " 0 obj\n<<\n/F(" + fileName + ")\n/EF<</F " + I(A + 2) +
        " 0 R>>\n/Type/Filespec\n>>\nendobj\n");
    record();
    put(I(A + 2) + " 0 obj\n<</Length " + I(A + 3) + " 0 R\n/Filter/FlateDecode\n/Params<</Size " +
        I(size) + "\n/ModDate (D:" + date + ")>>\n/Type/EmbeddedFile>>\nstream\n");
    put(packed);
    put("\nendstream\nendobj\n");
    record();
    put(I(A + 3) + " 0 obj\n" + I(int64_t(packed.size())) + "\nendobj\n");
    record();
    return 0;
}

int end_document() {
    if (!pdf.file) return 0;
    const int P = pdf.pageCount, Im = pdf.imageCount, A = pdf.attachCount;
    // The last object number before the fonts: two for each page and image, four for each
    // attachment. With 2 pages, 1 image and 1 attachment K is 10; 3 fonts then take 11 to 13, the
    // encodings 14 and 15, the catalog 16, the outline 17, the page tree 18 and the pages 19 and
    // 20.
    const int K = 2 * (P + Im + 2 * A);
    const std::vector<int> used = UsedFonts();
    _write_font_definitions(used, K);
    // The catalog follows the fonts and the two encodings.
    const int C = K + int(used.size()) + 3;
    auto fontObject = [&](int font) {
        // A font's place in the sorted list gives its object number, in the order
        // _write_font_definitions uses.
        return K + 1 + int(std::lower_bound(used.begin(), used.end(), font) - used.begin());
    };

    std::string catalog = I(C) + " 0 obj\n<< /Type/Catalog\n/Outlines " + I(C + 1) +
                          " 0 R\n/Pages " + I(C + 2) + " 0 R\n/PageLayout/SinglePage\n";
    if (A > 0) {
        catalog += "/PageMode/UseAttachments\n/Names <</EmbeddedFiles <</Kids[\n";
        for (int k = 0; k < A; ++k)
            catalog += I(4 * k + 1) + " 0 R\n";
        catalog += "]>>>>\n";
    }
    put(catalog + ">>\nendobj\n");
    record();
    put(I(C + 1) + " 0 obj\n<< /Type/Outlines\n/Count 0\n>>\nendobj\n");
    record();
    std::string tree = I(C + 2) + " 0 obj\n<< /Type/Pages\n/Kids [\n";
    for (int i = 0; i < P; ++i)
        tree += I(C + 3 + i) + " 0 R\n";
    put(tree + "]\n/Count " + I(P) + "\n>>\nendobj\n");
    record();

    // pageCount counts ended pages and the vector begun ones, so both bounds are checked.
    for (int i = 0; i < P && i < int(pdf.pages.size()); ++i) {
        const PdfPageRec& page = pdf.pages[size_t(i)];
        std::string obj = I(pdf.objCount) + " 0 obj\n<</Type/Page\n/Parent " + I(C + 2) +
                          " 0 R\n/Resources <</ProcSet [/PDF]\n";
        if (!page.fonts.empty()) {
            obj += "/Font << ";
            for (int font : page.fonts)
                obj += "/F" + I(font) + " " + I(fontObject(font)) + " 0 R\n";
            obj += ">>\n";
        }
        if (!page.imageIds.empty()) {
            obj += "/XObject <<\n";
            for (int id : page.imageIds)
                obj += "/Im" + I(id) + " " + I(id) + " 0 R\n";
            obj += ">>\n";
        }
        // The contents objects follow the attachments and images in pairs: with 1 of each, pages 0
        // and 1 have theirs at 7 and 9.
        obj += ">>\n/MediaBox [0 0 " + FormatF(page.width) + " " + FormatF(page.height) +
               "]\n/Contents " + I(2 * (Im + 2 * A + i) + 1) + " 0 R\n>>\nendobj\n";
        put(obj);
        record();
    }

    const int64_t xref = pdf.curOffset;
    std::string table = "xref\n0 " + I(pdf.objCount) + "\n0000000000 65535 f \n";
    // objCount is one more than the last object's number, and the final offset marks the table
    // itself, so it gets no entry. The format fixes each entry at 20 bytes, including the space
    // before the line end.
    for (int k = 0; k + 1 < pdf.objCount; ++k) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(pdf.offsets[size_t(k)]));
        table += entry;
    }
    put(table);
    put("trailer\n<< /Size " + I(pdf.objCount) + "\n/Root " + I(C) + " 0 R\n>>\nstartxref\n" +
        I(xref) + "\n%%EOF");
    const bool ok = pdf.file->Commit();
    // Target and reason must be read before the file object is released.
    lastError = ok ? std::string() : pdf.file->Target() + ": " + pdf.file->Reason();
    pdf.file.reset();
    return ok ? 1 : 0;
}

} // namespace kvoPdf
