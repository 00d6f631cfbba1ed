// The PDF document writer: numbering, cross-reference offsets, attachments, fonts, locale and the
// old file kept on failure; qpdf and poppler read what it writes when they are installed.

#include "model/exchange/pdf/pdfdoc.h"

#include "model/exchange/pdf/testing/pdftools.h"

#include "foundation/basics/replacefile.h"
#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using namespace kvoPdf;

using pdftest::Have;
using pdftest::Shell;
const auto Read = pdftest::ReadFile;

// The xref entries (offset of object k at [k-1]), /Size and /Root of a written file.
struct Parsed {
    std::vector<long long> offsets;
    int size = -1;
    int root = -1;
};

// Reads the file as a reader would, from the end: the last startxref gives the offset of the
// table, and the entries follow its header. Without a startxref the result keeps its empty list
// and the -1 values, so comparisons with an expected size or root fail.
Parsed Parse(const std::string& doc) {
    Parsed p;
    const size_t startxref = doc.rfind("startxref\n");
    if (startxref == std::string::npos) return p;
    // "startxref" and its line feed are 10 characters, so the number begins 10 bytes further on;
    // stoll stops at the end of its digits.
    const long long x = std::stoll(doc.substr(startxref + 10));
    std::istringstream in(doc.substr(size_t(x)));
    std::string word;
    int first = 0, count = 0;
    in >> word >> first >> count;
    std::string entry;
    // Takes the rest of the "0 9" header line, line feed included. Without it each 20-byte read
    // below would start too early and cut the offsets in the wrong place.
    std::getline(in, entry);
    for (int k = 0; k < count; ++k) {
        // Cleared for each entry: when the table ends early the buffer holds zero bytes, on which
        // stoll throws, instead of the previous entry's digits.
        entry.assign(20, '\0');
        in.read(entry.data(), 20);
        // Entry 0 is the free one and is left out, which puts object k at index k - 1. The first
        // 10 of the 20 bytes are the offset.
        if (k > 0) p.offsets.push_back(std::stoll(entry.substr(0, 10)));
    }
    std::smatch m;
    // Takes the first match in the whole document. The parameters of an attachment also hold a
    // /Size and stand earlier, so this is the table's size only in a document without attachments.
    if (std::regex_search(doc, m, std::regex("/Size (\\d+)"))) p.size = std::stoi(m[1]);
    if (std::regex_search(doc, m, std::regex("/Root (\\d+) 0 R"))) p.root = std::stoi(m[1]);
    return p;
}

// The writer's functions share one global document state, pdf, so each test has to leave it closed
// for the next. The files of a test live in its own scratch folder.
class PdfDoc : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT has left a test halfway. The write probe is global and is
    // removed here too, or later tests would fail to write; the open document is given up while
    // dir, a member, still exists.
    void TearDown() override {
        FILE_ReplacingWriteProbe() = nullptr;
        abort_document();
    }
    // A small file to attach and a stand-in for a JPEG (the writer copies its bytes unread).
    std::string Payload(const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Each offset of the table points at the first byte of "N 0 obj" of its object.
    static void ExpectOffsetsPointAtObjects(const std::string& doc, const Parsed& p) {
        for (size_t k = 0; k < p.offsets.size(); ++k) {
            const std::string head = std::to_string(k + 1) + " 0 obj\n";
            // Stays before the comparison, because compare throws when the position is beyond the
            // end of the string. A failure leaves only this helper, and the test goes on.
            ASSERT_LT(size_t(p.offsets[k]), doc.size());
            EXPECT_EQ(doc.compare(size_t(p.offsets[k]), head.size(), head), 0)
                << "object " << k + 1 << " at " << p.offsets[k];
        }
    }
    ScratchDir dir{"qm_pdfdoc_"};
};

// Object numbers for one page without text: 1 the page's stream, 2 its length, 3 and 4 the
// encodings, 5 the catalog, 6 the outlines, 7 the page tree, 8 the page. With the free entry that
// makes a /Size of 9.
TEST_F(PdfDoc, OneEmptyPageFollowsTheFixedNumbering) {
    const std::string path = dir.File("empty.pdf");
    ASSERT_EQ(begin_document(path), 1);
    begin_page(612, 792);
    end_page();
    ASSERT_EQ(end_document(), 1);
    const std::string doc = Read(path);
    const Parsed p = Parse(doc);
    EXPECT_EQ(doc.substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(p.offsets.size(), 8u) << "9 entries with the free one";
    EXPECT_EQ(p.size, 9);
    EXPECT_EQ(p.root, 5);
    ExpectOffsetsPointAtObjects(doc, p);
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty stream", "1 0 obj\n<< /Length 2 0 R>>\nstream\nendstream\nendobj\n2 0 obj\n0\n"},
        {"encodings", "3 0 obj\n<</Type/Encoding\n/Differences[\n168/afii10023\n"},
        {"western",
         "4 0 obj\n<</Type/Encoding\n/BaseEncoding/MacRomanEncoding\n/Differences[196/Adieresis\n"},
        {"catalog", "5 0 obj\n<< /Type/Catalog\n/Outlines 6 0 R\n/Pages 7 0 R\n"},
        {"page tree", "7 0 obj\n<< /Type/Pages\n/Kids [\n8 0 R\n]\n/Count 1\n"},
        {"page", "/Resources <</ProcSet [/PDF]\n>>\n/MediaBox [0 0 612.000000 792.000000]\n"
                 "/Contents 1 0 R\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(doc.find(c.text), std::string::npos);
    }
    EXPECT_EQ(doc.find("/Font"), std::string::npos) << "a page without text declares no font";
    EXPECT_EQ(doc.substr(doc.size() - 6), "\n%%EOF") << "no line feed after the end mark";
}

// Only the fonts the texts use are declared, once each and in the order of their resources,
// each page listing its own: Arial and Courier New on the first page, Arial again on the second.
TEST_F(PdfDoc, TheFontsTheTextsUseAreDeclaredOnceAndEachPageListsItsOwn) {
    const std::string path = dir.File("fonts.pdf");
    ASSERT_EQ(begin_document(path), 1);
    begin_page(200, 100);
    // The higher resource is used first on purpose: F5 still becomes object 5 and F35 object 6, so
    // objects go by resource number and not by first use.
    setfont(73, 10); // Courier New Bold, F35
    show_xy("mono", 1, 1);
    setfont(8, 10); // Arial, F5
    show_xy("sans", 1, 20);
    show_xy("again", 1, 40);
    end_page();
    begin_page(200, 100);
    // No setfont here: the font chosen on the first page stays in force, and the second page must
    // list F5 although it never selected it.
    show_xy("second page", 1, 1);
    end_page();
    ASSERT_EQ(end_document(), 1);
    const std::string doc = Read(path);
    const Parsed p = Parse(doc);
    ExpectOffsetsPointAtObjects(doc, p);
    // Two pages (4 objects), two fonts, two encodings, then the catalog.
    EXPECT_EQ(p.root, 9);
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"Arial", "5 0 obj\n<< /Type/Font\n/Subtype/Type1\n/BaseFont/Helvetica\n/FirstChar 31\n"},
        {"Courier New Bold", "6 0 obj\n<< /Type/Font\n/Subtype/Type1\n/BaseFont/Courier-Bold\n"},
        {"first page", "/Font << /F5 5 0 R\n/F35 6 0 R\n>>\n>>\n/MediaBox"},
        {"second page", "/Font << /F5 5 0 R\n>>\n>>\n/MediaBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(doc.find(c.text), std::string::npos);
    }
    size_t fonts = 0;
    // The line feed in the pattern keeps longer type names that begin with Font out of the count.
    for (size_t at = doc.find("/Type/Font\n"); at != std::string::npos;
         at = doc.find("/Type/Font\n", at + 1))
        ++fonts;
    EXPECT_EQ(fonts, 2u);
    EXPECT_EQ(doc.find("FontDescriptor"), std::string::npos) << "standard faces need none";
}

// Each face is declared as the standard face of its kind, weight and slant; the picture fonts
// keep their built-in encodings.
TEST_F(PdfDoc, EveryFaceStandsAsTheStandardFaceOfItsKind) {
    struct Case {
        int font;
        const char* face;
    } cases[] = {
        {5, "Helvetica"},         {7, "Helvetica-BoldOblique"},
        {62, "Helvetica-Bold"},   {136, "Helvetica-Oblique"},
        {55, "Helvetica"},        {1, "Helvetica"},
        {109, "Times-Roman"},     {113, "Times-Italic"},
        {111, "Times-Bold"},      {51, "Times-Roman"},
        {54, "Times-BoldItalic"}, {131, "Times-Roman"},
        {41, "Courier"},          {36, "Courier-BoldOblique"},
        {81, "Courier"},          {102, "Symbol"},
        {158, "ZapfDingbats"},    {161, "ZapfDingbats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        const std::string path = dir.File("face.pdf");
        ASSERT_EQ(begin_document(path), 1);
        begin_page(10, 10);
        // Sets the face directly, since setfont takes a font code and maps it to a face. The
        // number and the resource name describe the same font and are set together, 5 with "F5".
        pdf.fontNumber = c.font;
        pdf.fontName = "F" + std::to_string(c.font);
        show_xy("x", 0, 0);
        end_page();
        ASSERT_EQ(end_document(), 1);
        const std::string doc = Read(path);
        // The only page takes objects 1 and 2, so its only font is object 3.
        const size_t at = doc.find("3 0 obj\n<< /Type/Font\n/Subtype/Type1\n/BaseFont/");
        ASSERT_NE(at, std::string::npos);
        const size_t name = doc.find("/BaseFont/", at) + 10;
        EXPECT_EQ(doc.substr(name, doc.find('\n', name) - name), c.face);
        const bool symbolic =
            std::string(c.face) == "Symbol" || std::string(c.face) == "ZapfDingbats";
        // Ends the search at the font's own dictionary. The encoding objects come right after it
        // and contain /Encoding themselves, which would make a picture font look encoded.
        const size_t close = doc.find(">>\nendobj", at);
        EXPECT_EQ(doc.substr(at, close - at).find("/Encoding") == std::string::npos, symbolic);
    }
}

// The attachment takes objects 1 to 4, the image 5 and its byte count 6, the page's stream and
// length 7 and 8, the encodings 9 and 10, which leaves 11 for the catalog.
TEST_F(PdfDoc, AttachmentAndImageComeFirstAndEveryOffsetStillHolds) {
    // 40013 bytes, nearly all alike, so the compressed length differs clearly from the plain one
    // and the /Size check cannot pass with the wrong count. The different tail shows whether the
    // end of the file arrived.
    const std::string content = std::string(40000, 'x') + "drawing bytes";
    const std::string attachment = Payload("drawing.qm", content);
    const std::string jpegBytes = "\xFF\xD8 not really a picture \xFF\xD9";
    const std::string jpeg = Payload("pic.jpg", jpegBytes);
    const std::string path = dir.File("both.pdf");
    ASSERT_EQ(begin_document(path), 1);
    ASSERT_EQ(attach_file(attachment, "drawing.qm", "drawing.qm", "20261230120000"), 0);
    const int image = load_image(jpeg, 2, 2);
    // load_image returns the image's object number, which also names its resource, Im5. It is 5
    // because the attachment was written first.
    EXPECT_EQ(image, 5);
    begin_page(100, 100);
    draw_image(image, 10, 10, 0, 0);
    draw_image(image, 10, 10, 20, 20);
    end_page();
    ASSERT_EQ(end_document(), 1);
    const std::string doc = Read(path);
    const Parsed p = Parse(doc);
    ExpectOffsetsPointAtObjects(doc, p);
    EXPECT_EQ(p.root, 2 * (1 + 1 + 2) + 3) << "no text: no font before the encodings";
    EXPECT_NE(doc.find("/Names[(drawing.qm) 2 0 R]"), std::string::npos);
    EXPECT_NE(doc.find("/Params<</Size " + std::to_string(content.size()) + "\n"),
              std::string::npos)
        << "the size is the uncompressed byte count";
    EXPECT_NE(doc.find("/Length 6 0 R\n/Filter/DCTDecode"), std::string::npos);
    EXPECT_NE(doc.find("6 0 obj\n" + std::to_string(jpegBytes.size()) + "\nendobj\n"),
              std::string::npos)
        << "the JPEG's byte count";
    EXPECT_NE(doc.find("/XObject <<\n/Im5 5 0 R\n/Im5 5 0 R\n>>"), std::string::npos)
        << "each placement listed";
    EXPECT_NE(doc.find("/Contents 7 0 R"), std::string::npos);
    EXPECT_NE(doc.find("/Kids[\n1 0 R\n]"), std::string::npos);

    // The embedded stream inflates back to the file.
    const size_t start = doc.find("stream\n", doc.find("3 0 obj\n")) + 7;
    const size_t end = doc.find("\nendstream", start);
    // Exactly as large as the original: a stream that inflates to more makes uncompress return
    // Z_BUF_ERROR, and one that inflates to less fails the comparison below.
    std::string back(content.size(), '\0');
    uLongf backLen = uLongf(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backLen,
                         reinterpret_cast<const Bytef*>(doc.data() + start), uLong(end - start)),
              Z_OK);
    EXPECT_EQ(back.substr(0, backLen), content);
}

TEST_F(PdfDoc, OperatorsPrintPeriodsAndLeaveTheLocaleAlone) {
    const char* had = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = had ? had : "C";
    const char* comma = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!comma) comma = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // The name of whatever locale is in force now, also when neither locale with a decimal comma
    // exists and nothing was changed.
    const std::string active = std::setlocale(LC_ALL, nullptr);
    const std::string path = dir.File("ops.pdf");
    ASSERT_EQ(begin_document(path), 1);
    begin_page(10, 10);
    moveto(1.5, -2.25);
    lineto(3, 4);
    curveto(1, 2, 3, 4, 5, 6.125);
    rectangle(0, 0, 2, 3);
    setcolor(1, 0, 0.5);
    setlinewidth(0.002);
    setdash(3, 5);
    stroke();
    resetdash();
    rotate_xy(0.5, 0.25);
    setfont(10, 12.5);
    show_xy("Hi", 1.25, 2.5);
    end_page();
    ASSERT_EQ(end_document(), 1);
    // Compared before the next line restores the saved locale, which would hide a change made by
    // the writer.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), active) << "the locale is left as it was";
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) std::printf("no locale with a decimal comma here: periods checked in C\n");
    const std::string doc = Read(path);
    // Coordinates, colours and widths have six decimals, the text position three, the dash lengths
    // none. One setcolor sets both stroke (RG) and fill (rg). rotate_xy(a, b) becomes the matrix a
    // b -b a, with the values as given: 0.5 and 0.25 are not scaled to unit length.
    EXPECT_NE(doc.find("stream\n1.500000 -2.250000 m\n3.000000 4.000000 l\n"
                       "1.000000 2.000000 3.000000 4.000000 5.000000 6.125000 c\n"
                       "0.000000 0.000000 2.000000 3.000000 re\n"
                       "1.000000 0.000000 0.500000 RG\n1.000000 0.000000 0.500000 rg\n"
                       "0.002000 w\n[3 5] 0 d\nS\n[] 0 d\n"
                       "0.500000 0.250000 -0.250000 0.500000 0 0 cm\n"
                       "BT\n/F7 12.500000 Tf\n1.250 2.500 Td\n(Hi) Tj\nET\nendstream"),
              std::string::npos);
}

TEST_F(PdfDoc, FailuresKeepTheOldFileAndWriteNothingHalf) {
    const std::string path = dir.File("keep.pdf");
    std::ofstream(path) << "old";
    // A write that fails on the way: the document is not committed.
    ASSERT_EQ(begin_document(path), 1);
    begin_page(10, 10);
    // Refuses every write from here on, after the document and the page were begun normally, so
    // the failure falls in the middle of the document.
    FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    moveto(1, 1);
    end_page();
    EXPECT_FALSE(document_good());
    EXPECT_EQ(end_document(), 0);
    // Removed before the next begin_document, which has to be able to write again.
    FILE_ReplacingWriteProbe() = nullptr;
    EXPECT_EQ(Read(path), "old");

    // A folder that does not exist cannot take the file.
    EXPECT_EQ(begin_document(dir.File("missing/folder/x.pdf")), -1);

    // Missing inputs write nothing and count nothing.
    ASSERT_EQ(begin_document(path), 1);
    // Both the offset and the counts matter: later cross-reference entries are built on curOffset,
    // and object numbers on how many attachments and images there are. A failed call that moved
    // either would shift everything written after it.
    const long long before = pdf.curOffset;
    EXPECT_EQ(attach_file(dir.File("absent.qm"), "a", "a", "20260101000000"), -1);
    EXPECT_EQ(load_image(dir.File("absent.jpg"), 1, 1), -1);
    EXPECT_EQ(pdf.curOffset, before);
    EXPECT_EQ(pdf.attachCount + pdf.imageCount, 0);
    abort_document();
    EXPECT_EQ(Read(path), "old") << "an abandoned document never replaces the file";
}

// A code is family index x 4 + slot: 73 is 18 x 4 + 1, the second slot of Courier New. The last
// valid code is 399, 99 x 4 + 3; 400 and negative codes fall back to F1. Slots of one family may
// share a face, as codes 0 and 3 do.
TEST_F(PdfDoc, FontCodesSelectTheirFaces) {
    struct Case {
        int code;
        const char* font;
    } cases[] = {{10, "F7"},    {73, "F35"},   {76, "F41"},   {256, "F109"}, {257, "F106"},
                 {278, "F122"}, {279, "F121"}, {316, "F137"}, {400, "F1"},   {-3, "F1"},
                 {0, "F1"},     {3, "F1"},     {8, "F5"},     {34, "F18"},   {35, "F19"},
                 {399, "F161"}, {64, "F134"},  {67, "F32"},   {262, "F109"}, {318, "F135"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Only selects the font in the shared state, so no document has to be open.
        setfont(c.code, 9);
        EXPECT_EQ(pdf.fontName, c.font);
    }
    EXPECT_EQ(GetFontNameAt(0), "Algerian");
    EXPECT_EQ(GetFontNameAt(66), "Times New Roman");
    EXPECT_EQ(GetFontNameAt(99), "ZapfDingbats");
    // The table holds 100 names, 0 to 99; an index outside it gives an empty string.
    EXPECT_EQ(GetFontNameAt(100), "");
    EXPECT_EQ(GetFontNameAt(-1), "");
}

// One page and two fonts take objects 1 to 4, so the encodings are 5 and 6. Setting 1 refers to
// object 5, setting 2 to object 6, and 0 or an unknown number such as 7 to the built-in Mac Roman
// encoding.
TEST_F(PdfDoc, TheEncodingInForceAtTheEndAppliesToEveryFont) {
    struct Case {
        int setting;
        const char* line;
    } cases[] = {{0, "/Encoding /MacRomanEncoding\n"},
                 {2, "/Encoding 6 0 R\n"},
                 {1, "/Encoding 5 0 R\n"},
                 {7, "/Encoding /MacRomanEncoding\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const std::string path = dir.File("enc.pdf");
        ASSERT_EQ(begin_document(path), 1);
        // The texts are shown under another setting than the final one. A font that took its
        // encoding when it was used would then carry the wrong line for settings 0, 1 and 2.
        SetEncoding(c.setting == 0 ? 2 : 0);
        begin_page(10, 10);
        setfont(8, 10);
        show_xy("a", 0, 0);
        setfont(10, 10);
        show_xy("b", 0, 0);
        end_page();
        SetEncoding(c.setting);
        ASSERT_EQ(end_document(), 1);
        const std::string doc = Read(path);
        size_t count = 0;
        for (size_t at = doc.find(c.line); at != std::string::npos; at = doc.find(c.line, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << "both fonts";
        // Both encoding objects are written whatever the setting, even when no font refers to
        // them, which keeps the numbering of the objects after them fixed.
        EXPECT_NE(doc.find("5 0 obj\n<</Type/Encoding"), std::string::npos);
        EXPECT_NE(doc.find("6 0 obj\n<</Type/Encoding"), std::string::npos);
        EXPECT_NE(doc.find("/afii10097\n176/degree\n"), std::string::npos);
    }
}

TEST_F(PdfDoc, EveryFontCarriesTheWidthsOfItsFace) {
    const std::string path = dir.File("widths.pdf");
    ASSERT_EQ(begin_document(path), 1);
    begin_page(10, 10);
    // A text in every font, so that every font is declared.
    for (int j = 1; j <= 161; ++j) {
        pdf.fontNumber = j;
        pdf.fontName = "F" + std::to_string(j);
        show_xy("x", 0, 0);
    }
    end_page();
    ASSERT_EQ(end_document(), 1);
    const std::string doc = Read(path);
    // The widths of font j, from its object K + j (K = 2 here).
    auto widths = [&](int j) {
        std::vector<int> out;
        // The leading line feed ties the number to the start of a line, so that "3 0 obj" cannot
        // match the end of "13 0 obj".
        const size_t obj = doc.find("\n" + std::to_string(2 + j) + " 0 obj\n");
        const size_t at = doc.find("/Widths [", obj);
        // "/Widths [" is 9 characters; the text from there up to the closing bracket holds only
        // the numbers.
        std::istringstream in(doc.substr(at + 9, doc.find(']', at) - at - 9));
        for (int v; in >> v;)
            out.push_back(v);
        return out;
    };
    // Widths run from character 31, the declared /FirstChar, to 255, which makes 225 of them.
    for (int j = 1; j <= 161; ++j)
        ASSERT_EQ(widths(j).size(), 225u) << "font " << j;
    struct Case {
        const char* what;
        int font;
        // Unsigned because of code 223: as a negative char it would give an index before the start
        // of the widths.
        unsigned char code;
        int width;
    } cases[] = {
        {"Arial A", 5, 'A', 667},
        {"Arial sharp s", 5, 223, 611},
        {"Helvetica A", 137, 'A', 667},
        {"Times-Roman A", 109, 'A', 722},
        {"Times New Roman i", 110, 'i', 278},
        {"Courier M", 41, 'M', 600},
        {"Courier New i", 34, 'i', 600},
        {"Arial-Bold a", 6, 'a', 556},
        {"a face without its own metrics", 1, 'A', 667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list starts at character 31, so 'A' (65) is at index 34 and code 223 at index 192.
        EXPECT_EQ(widths(c.font)[size_t(c.code - 31)], c.width);
    }
}

// Only qpdf is required; each other reader adds its check when it is installed.
TEST_F(PdfDoc, ReadersAcceptWhatIsWritten) {
    if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    const std::string attachment = Payload("part.qm", "a drawing's bytes\n");
    const std::string path = dir.File("oracle.pdf");
    ASSERT_EQ(begin_document(path), 1);
    ASSERT_EQ(attach_file(attachment, "part.qm", "part.qm", "20261230120000"), 0);
    for (int page = 0; page < 2; ++page) {
        // The pages are 100 and 101 points high, so the size that pdfinfo reports below can only
        // be the second page's.
        begin_page(200, 100 + page);
        setcolor(1, 0, 0);
        setdash(4, 2);
        moveto(10, 10);
        lineto(190, 90);
        stroke();
        setfont(8, 12);
        show_xy("Page text", 20, 40);
        end_page();
    }
    ASSERT_EQ(end_document(), 1);
    auto [rc, out] = Shell("qpdf --check '" + path + "'");
    EXPECT_EQ(rc, 0) << out;
    // Checked besides the exit status so that a failure names the warning in its output.
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    if (Have("mutool")) {
        // mutool replaces %d with the page number and so draws each page into its own file.
        auto [mrc, mout] = Shell("mutool draw -o '" + dir.File("m%d.png") + "' '" + path + "'");
        EXPECT_EQ(mrc, 0) << mout;
        EXPECT_EQ(mout.find("error"), std::string::npos) << mout;
    }
    if (Have("pdftotext")) {
        // Limited to page 2, because both pages carry the same text and the first alone would
        // satisfy the search. The final dash sends the text to standard output, where Shell
        // collects it.
        auto [trc, text] = Shell("pdftotext -f 2 -l 2 '" + path + "' -");
        EXPECT_NE(text.find("Page text"), std::string::npos) << text;
    }
    if (Have("pdfdetach")) {
        const std::string saved = dir.File("back.qm");
        // Extracts the first attachment to a new file, so the comparison covers the bytes a reader
        // gets back and not only the entry in the name list.
        auto [drc, dout] = Shell("pdfdetach -save 1 -o '" + saved + "' '" + path + "'");
        EXPECT_EQ(Read(saved), "a drawing's bytes\n") << dout;
    }
    if (Have("pdfinfo")) {
        auto [irc, info] = Shell("pdfinfo -f 1 -l 2 '" + path + "'");
        EXPECT_NE(info.find("Page    2 size:  200 x 101 pts"), std::string::npos) << info;
    }
}

} // namespace
