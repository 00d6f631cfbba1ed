// Entity drawing onto PDF pages: pens, dashes, texts and their fonts, polygons, the calling order
// and the alerts; the page content is read back from the written file.

#include "model/exchange/pdf/pdfwriter.h"

#include "foundation/base/kvolist.h"
#include "foundation/basics/testing/scratchdir.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/pict.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/enttypes.h"
#include "model/exchange/pdf/pdfdoc.h"
#include "model/exchange/pdf/testing/pdftools.h"
#include "platform/system/sys_alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kvoPdf::PDFWriter;

// Gives each test a scratch folder, a one-page round trip through the writer, and a record of the
// alerts raised. Tests draw with Page, compare its returned text with PDF operators, and may then
// let ExpectReadable check the file that is still on disk.
class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The responder answers 1 to every message box and keeps "title: message", so a test can
        // compare alerts as text and no dialog has to be answered.
        DLG_MessageBoxResponderSlot() = [this](const char* message, const char* title, short) {
            alerts.push_back(std::string(title) + ": " + message);
            return short(1);
        };
    }
    // The slot outlives the fixture while the responder holds this, so leaving it set would let a
    // later alert write into a destroyed object.
    void TearDown() override { DLG_MessageBoxResponderSlot() = nullptr; }

    // The content stream of a one-page document holding what draw puts on it; load runs before
    // the page.
    std::string Page(const std::function<void(PDFWriter&)>& draw,
                     const std::function<void(PDFWriter&)>& load = nullptr) {
        // Every call uses the same name, so a second Page in one test replaces the first document,
        // and ExpectReadable sees the latest one.
        const std::string path = dir.File("page.pdf");
        PDFWriter w;
        EXPECT_TRUE(w.BeginDocument(path));
        // Images have to be loaded between BeginDocument and BeginPage; draw runs too late for
        // that.
        if (load) load(w);
        // A letter page, 8.5 by 11 inches at 72 points each. With these arguments a model unit
        // becomes 72 points and the origin stays put, so model (1, 2) is expected at 72 144
        // throughout the tests.
        w.BeginPage(612, 792, 1, 0, 0, 0, 0, 0, 0);
        draw(w);
        w.EndPage();
        EXPECT_TRUE(w.EndDocument());
        // Read after EndDocument, when the file is complete. The tests look for plain operators,
        // so the page stream has to be written uncompressed.
        const std::string doc = pdftest::ReadFile(path);
        // The first stream that is no image: images come before the pages.
        size_t from = doc.find(">>\nstream\n");
        // A stream belongs to an image when the nearest "/XObject" before it comes after the
        // nearest " obj\n", that is, inside the same object. The npos test is needed because npos
        // is the largest size_t: in a file without images the first comparison would hold and the
        // page's own stream would be skipped.
        while (from != std::string::npos &&
               doc.rfind("/XObject", from) > doc.rfind(" obj\n", from) &&
               doc.rfind("/XObject", from) != std::string::npos)
            from = doc.find(">>\nstream\n", from + 1);
        // An empty result makes searches for expected operators fail in the calling test, though
        // counts expected to be zero would still match.
        if (from == std::string::npos) return "";
        // Ten is the length of ">>\nstream\n", so the text begins with the first byte of the
        // content.
        from += 10;
        return doc.substr(from, doc.find("endstream", from) - from);
    }
    // The last page's document passes qpdf's check.
    void ExpectReadable() {
        // Without qpdf on the machine the check is passed over, so the tests still run there.
        if (!pdftest::Have("qpdf")) return;
        auto [rc, out] = pdftest::Shell("qpdf --check '" + dir.File("page.pdf") + "'");
        EXPECT_EQ(rc, 0) << out;
    }
    static std::unique_ptr<LineClass> Line(Pt3D a, Pt3D b) {
        return std::make_unique<LineClass>(a, b);
    }
    // Counts plain substrings, moving on one character after each hit, so overlapping matches
    // count too. Callers include the newline, and for moves and lines the leading space, to match
    // operators and not parts of other words.
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    ScratchDir dir{"qm_pdfwriter_"};
    // In the order raised, each as "title: message".
    std::vector<std::string> alerts;
};

// Three kinds of width: a positive one is scaled, 100 giving 2 points; zero becomes a 0.002 point
// hairline; a negative one is a size in model units, so -0.5 gives 0.5 * 72 = 36 points. Colour
// bytes are divided by 255, so 128 is written as 0.501961, and the pen colour sets both stroke
// (RG) and fill (rg).
TEST_F(PdfWriterTest, PensGiveWidthsAndColours) {
    struct Case {
        float width;
        RGB8 colour;
        const char* expected;
    } cases[] = {
        {0, {0, 0, 0}, "0.000000 0.000000 0.000000 RG\n0.000000 0.000000 0.000000 rg\n0.002000 w"},
        {100,
         {255, 128, 0},
         "1.000000 0.501961 0.000000 RG\n1.000000 0.501961 0.000000 rg\n"
         "2.000000 w"},
        {-0.5f, {0, 0, 255}, "0.000000 0.000000 1.000000 rg\n36.000000 w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto line = Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        line->m_flags.pen.SetWidth(c.width);
        line->Color(c.colour);
        const std::string page =
            Page([&](PDFWriter& w) { EXPECT_EQ(w.DrawEntity(line.get()), 1); });
        EXPECT_NE(page.find(c.expected), std::string::npos) << page;
        // The path stands between q and Q, so pen settings made for one entity do not leak into
        // the next.
        EXPECT_NE(page.find("q\n0.000000 0.000000 m\n72.000000 72.000000 l\nS\nQ\n"),
                  std::string::npos)
            << page;
    }
}

// Positive entries draw and negative ones skip. The first case shows 0.1 coming out as 5 points,
// so a period is 10 points and 100 points hold ten dashes. There are eleven moves: the start and
// one after each gap.
TEST_F(PdfWriterTest, DashListsCutTheSegment) {
    // At the same 50 points per unit, tiny has a period of 1e-7 points, below the 1e-6 limit. Fine
    // has 1e-5 points, which passes that limit but would need ten million repeats over 100 points.
    // The two lists therefore reach different limits.
    const double dash[2] = {0.1, -0.1}, tiny[2] = {1e-9, -1e-9}, fine[2] = {1e-7, -1e-7};
    ASSERT_TRUE(LFM_AddFont("PdfDash", "", 2, dash));
    // The font just added is the last in the table. The cases reach the next two as dashed + 1 and
    // dashed + 2, so the three AddFont calls must stay in this order with nothing added between
    // them.
    const long dashed = LFM_GetTableSize() - 1;
    ASSERT_TRUE(LFM_AddFont("PdfTiny", "", 2, tiny));
    ASSERT_TRUE(LFM_AddFont("PdfFine", "", 2, fine));
    struct Case {
        const char* what;
        long style;
        size_t lines;
        size_t moves;
    } cases[] = {
        {"5-point dashes over 100 points", dashed, 10, 11},
        {"a list summing to at most 1e-6 is a lone move", dashed + 1, 0, 1},
        {"more than 100,000 repeats is a lone move", dashed + 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 100 / 72 units make the line exactly 100 points long, which keeps the dash counts whole.
        auto line = Line(Pt3D(0, 0, 0), Pt3D(100.0 / 72, 0, 0));
        // The pen takes the table index as one byte, so the added fonts must have indices below
        // 256.
        line->m_flags.pen.SetLineStyle((unsigned char)c.style);
        const std::string page = Page([&](PDFWriter& w) { w.DrawEntity(line.get()); });
        EXPECT_EQ(Count(page, " l\n"), c.lines) << page;
        EXPECT_EQ(Count(page, " m\n"), c.moves) << page;
        if (c.lines) {
            // The first dash ends at 5 and is stroked before the move to 10, so each dash is a
            // path of its own.
            EXPECT_NE(page.find("5.000000 0.000000 l\nS\n10.000000 0.000000 m\n"),
                      std::string::npos);
        }
    }
}

// Input bytes are Mac Roman, output bytes the Windows Western code page: the sharp s goes from A7
// to DF, the degree sign from A1 to B0, the euro from DB to 80. Parentheses and backslashes get a
// backslash in front, since they delimit or escape inside a PDF string.
TEST_F(PdfWriterTest, TextsAreEscapedAndWrittenInTheWesternCodes) {
    struct Case {
        const char* typed; // Mac Roman
        const char* shown;
    } cases[] = {
        {"a(b)c\\d", "a\\(b\\)c\\\\d"},
        {"Ma\xA7 20\xA1", "Ma\xDF 20\xB0"},
        {"\x80\x8A\x83\x8E\x85\x9A\x86\x9F", "\xC4\xE4\xC9\xE9\xD6\xF6\xDC\xFC"},
        {"\xC7\xC8\xE3\xD2\xD3\xDB\xB1\xA5", "\xAB\xBB\x84\x93\x94\x80\xB1\xD8"},
        {"plain ASCII", "plain ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(PDFWriter::_pdf_text(c.typed), c.shown);
    }
    // Each parenthesis becomes two characters. After 127 of them 254 are written, still under 255,
    // so one more pair goes in whole and the length is 256. A buffer for this text must allow for
    // that extra character.
    EXPECT_EQ(PDFWriter::_pdf_text(std::string(300, '(').c_str()).size(), 256u)
        << "stops once 255 are written, never splitting an escape";
}

// The style is not simply added to a family's base code: for Arial 0, 1, 2 and 3 give 8, 9, 11 and
// 10. An unknown family still gets a usable font, here code 316 for style 1.
TEST_F(PdfWriterTest, FamiliesAndStylesChooseFonts) {
    struct Case {
        const char* family;
        unsigned char style;
        int code;
    } cases[] = {{"Arial", 2, 11},    {"Arial", 0, 8},   {"Arial", 1, 9},         {"Arial", 3, 10},
                 {"Nowhere", 1, 316}, {"Times", 0, 256}, {"ZapfDingbats", 3, 398}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(PDFWriter::_font_code(c.family, c.style), c.code);
    }
    // setfont works on the shared kvoPdf::pdf state and needs no open document here. It turns the
    // code into a page font name whose number differs from the code: 11 selects F8 and 316 selects
    // F137.
    kvoPdf::setfont(PDFWriter::_font_code("Arial", 2), 10);
    EXPECT_EQ(kvoPdf::pdf.fontName, "F8");
    kvoPdf::setfont(PDFWriter::_font_code("Nowhere", 1), 10);
    EXPECT_EQ(kvoPdf::pdf.fontName, "F137");
}

// Unrotated text carries its position in Td. Rotated text first moves the origin to the position
// and then turns the axes, so Td is 0 0; keeping the position in Td as well would apply it twice.
// At 90 degrees the matrix is cos 0, sin 1, -sin -1, cos 0.
TEST_F(PdfWriterTest, TextAnglesRotateAboutThePosition) {
    struct Case {
        float angle;
        const char* expected;
    } cases[] = {
        {0, "BT\n/F"},
        {90, "1 0 0 1 72.000000 144.000000 cm\n0.000000 1.000000 -1.000000 0.000000 0 0 cm\nBT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TextClass text(Pt3D(1, 2, 0), "Hi");
        // Half a unit high, so the font size must come out as 0.5 * 72 = 36.
        text.SetHeight(0.5f, 1);
        text.SetAngle(c.angle);
        const std::string page = Page([&](PDFWriter& w) { EXPECT_EQ(w.DrawEntity(&text), 1); });
        EXPECT_NE(page.find(c.expected), std::string::npos) << page;
        EXPECT_NE(page.find(" 36.000000 Tf\n"), std::string::npos) << "half an inch" << page;
        EXPECT_NE(
            page.find(c.angle == 0 ? "72.000 144.000 Td\n(Hi) Tj" : "0.000 0.000 Td\n(Hi) Tj"),
            std::string::npos)
            << page;
    }
}

// The cubic pieces (moveto, then curveto triples) of the page's first stroked path.
std::vector<Pt3D> CurvePath(const std::string& page) {
    // Reads the stream as PDF does, operands before their operator. Numbers pile up until a word
    // that is not a number arrives; that word uses the last few and then clears the pile. The
    // result has 1 + 3n points for n pieces.
    std::vector<Pt3D> out;
    std::istringstream in(page);
    std::vector<double> numbers;
    for (std::string word; in >> word;) {
        if (word == "m" && numbers.size() >= 2) {
            // Each moveto starts the list afresh, so earlier moves that were never stroked leave
            // nothing behind.
            out.assign(1, Pt3D(numbers[numbers.size() - 2], numbers.back(), 0));
        } else if (word == "c" && numbers.size() >= 6 && !out.empty()) {
            // The last six operands are three points: two controls and the end of the piece.
            for (size_t k = numbers.size() - 6; k < numbers.size(); k += 2)
                out.push_back(Pt3D(numbers[k], numbers[k + 1], 0));
        } else if (word == "S" && !out.empty()) {
            // Stops at the first stroke after a moveto, so later paths on the page are not mixed
            // in.
            break;
        }
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // A word counts as a number only when strtod consumes all of it. Operators therefore land
        // in the else branch and drop the operands they have used.
        if (end && *end == '\0' && end != word.c_str())
            numbers.push_back(v);
        else
            numbers.clear();
    }
    return out;
}

// The point at s of piece k of a cubic path.
Pt3D OnPiece(const std::vector<Pt3D>& p, size_t k, double s) {
    // Neighbouring pieces share a point: piece k starts at index 3k, which is also the end of
    // piece k - 1. The caller must keep 3k + 3 inside the list.
    const Pt3D &a = p[3 * k], &b = p[3 * k + 1], &c = p[3 * k + 2], &d = p[3 * k + 3];
    const double r = 1 - s;
    auto at = [&](double u, double v, double w, double x) {
        // The cubic Bernstein weights; s = 0 gives the first point and s = 1 the last.
        return r * r * r * u + 3 * r * r * s * v + 3 * r * s * s * w + s * s * s * x;
    };
    return Pt3D(at(a.x, b.x, c.x, d.x), at(a.y, b.y, c.y, d.y), 0);
}

TEST_F(PdfWriterTest, CurvesAreWrittenAsTheirOwnCubicPieces) {
    // Arcs and ellipses in pieces of a quarter turn at most, with the controls of the usual
    // cubic arc; a cubic B-spline as exactly its Bezier segments; a rational or quintic one
    // within a twentieth of a point. Every piece lies on its curve.
    Pt3D ctrl[7];
    // Sine heights make the control polygon wavy, so the splines bend both ways and are not close
    // to a line or an arc.
    for (int k = 0; k < 7; ++k)
        ctrl[k] = Pt3D(1 + 0.5 * k, 2 + std::sin(k * 1.3), 0);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CurveClass>()> make;
        size_t pieces;    // 0: at least one, within the tolerance
        double tolerance; // points, on the page
    };
    // Piece counts follow from the quarter-turn limit: 30 to 300 degrees is 270, so 3 pieces; 100
    // degrees needs 2; 20 to 200 is 180, so 2. The error of a cubic quarter arc grows with its
    // radius, so the tolerance is 2.8e-4 times the radius in points, such as 2 * 72 = 144. The
    // cubic spline has 7 - 3 = 4 spans, hence 4 pieces.
    const Case cases[] = {
        {"arc of 270 degrees",
         [] {
             return std::make_unique<CircleClass>(Pt3D(4, 4, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2,
                                                  30, 300);
         },
         3, 2.8e-4 * 144},
        {"full circle", [] { return std::make_unique<CircleClass>(Pt3D(4, 4, 0), 1.5); }, 4,
         2.8e-4 * 108},
        {"arc about the downward normal",
         [] {
             return std::make_unique<CircleClass>(Pt3D(4, 4, 0), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 1,
                                                  0, 100);
         },
         2, 2.8e-4 * 72},
        {"elliptical arc",
         [] {
             return std::make_unique<EllipseClass>(Pt3D(4, 4, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3,
                                                   0.5, 20, 200, 2);
         },
         2, 2.8e-4 * 216},
        {"cubic B-spline",
         [&] {
             auto b = std::make_unique<BSplClass>(ctrl, 7, 3);
             b->Regen();
             return b;
         },
         4, 1e-5},
        {"quintic B-spline",
         [&] {
             kvoList points(sizeof(Pt3D), 8), knots(sizeof(double), 16);
             for (int k = 0; k < 7; ++k)
                 points.Add(&ctrl[k]);
             // Seven control points of degree five need 7 + 5 + 1 = 13 knots. Six equal knots at
             // either end clamp the curve to its end points, and the one at 0.5 leaves two spans.
             for (double v : {0., 0., 0., 0., 0., 0., 0.5, 1., 1., 1., 1., 1., 1.})
                 knots.Add(&v);
             auto b = std::make_unique<BSplClass>(short(5), &points, nullptr, &knots);
             b->Regen();
             return b;
         },
         0, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveClass> curve = c.make();
        const std::string page =
            Page([&](PDFWriter& w) { EXPECT_EQ(w.DrawEntity(curve.get()), 1); });
        const std::vector<Pt3D> path = CurvePath(page);
        // Four points are the least that make one piece. Stopping here also keeps the subtraction
        // below from wrapping around on an empty path.
        ASSERT_GE(path.size(), 4u) << page;
        ASSERT_EQ((path.size() - 1) % 3, 0u);
        const size_t pieces = (path.size() - 1) / 3;
        if (c.pieces) {
            EXPECT_EQ(pieces, c.pieces);
        }
        // Each piece's points lie on the curve (page points are 72 to the inch).
        double worst = 0;
        for (size_t k = 0; k < pieces; ++k)
            for (double s : {0.0, 0.2, 0.5, 0.8, 1.0}) {
                const Pt3D q = OnPiece(path, k, s);
                Pt3D foot;
                double t = 0;
                // The curve is in model units, so the page point is divided by 72 before the
                // projection, and its foot is scaled back to measure the gap in points.
                curve->ProjectPoint(0, Pt3D(q.x / 72, q.y / 72, 0), &foot, nullptr, &t);
                worst = std::max(worst, std::hypot(72 * foot.x - q.x, 72 * foot.y - q.y));
            }
        EXPECT_LT(worst, c.tolerance);
        ExpectReadable();
    }
}

// Pattern 0 strokes the outline; pattern 1 sets the fill colour and ends the path with B, which
// fills and strokes. The corners are written as given, with no line back to the first one.
TEST_F(PdfWriterTest, FilledPolygonsFillAndFramedOnesStroke) {
    for (unsigned char pattern : {0, 1}) {
        SCOPED_TRACE(int(pattern));
        PolyClass poly;
        poly.m_flags.subtype = POLY_ARBITRARY;
        const Pt3D corners[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        poly.AssignPts(corners, 3);
        poly.m_fillPattern = pattern;
        poly.m_fillColor = RGB8{0, 255, 0};
        const std::string page = Page([&](PDFWriter& w) { EXPECT_EQ(w.DrawEntity(&poly), 1); });
        const bool filled = pattern != 0;
        // The fill colour must stand directly before the moveto, so the pen's own rg, written
        // earlier, is not mistaken for it.
        EXPECT_EQ(page.find("0.000000 1.000000 0.000000 rg\n0.000000 0.000000 m") !=
                      std::string::npos,
                  filled)
            << page;
        EXPECT_NE(
            page.find(filled ? "0.000000 72.000000 l\nB\nQ\n" : "0.000000 72.000000 l\nS\nQ\n"),
            std::string::npos)
            << page;
    }
}

// Display points are taken in pairs, each pair a separate stroked line. Five points give two
// segments, and DrawEntity returns that number; a hatch with no points returns 0 and writes no
// path.
TEST_F(PdfWriterTest, HatchesStrokeEachDisplaySegment) {
    HatchClass hatch;
    int drawn = -1;
    std::string page = Page([&](PDFWriter& w) { drawn = w.DrawEntity(&hatch); });
    EXPECT_EQ(drawn, 0) << "no display segments";
    EXPECT_EQ(Count(page, " m\n"), 0u);
    const Pt3D segments[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0),
                             Pt3D(5, 5, 0)};
    ASSERT_TRUE(hatch.AssignDPts(segments, 0, 5));
    page = Page([&](PDFWriter& w) { drawn = w.DrawEntity(&hatch); });
    EXPECT_EQ(drawn, 2) << "the odd last point is no segment";
    EXPECT_NE(page.find("0.000000 72.000000 m\n72.000000 72.000000 l\nS\n"), std::string::npos)
        << page;
    EXPECT_EQ(Count(page, "S\n"), 2u);
    EXPECT_EQ(Count(page, "q\n"), Count(page, "Q\n"));
    ExpectReadable();
}

// The text goes through the same escaping and recoding as a text entity, so A1 becomes B0 and the
// parentheses get backslashes.
TEST_F(PdfWriterTest, DimensionTextsArePdfText) {
    DimenClass dimension;
    dimension.m_flags.SetSubType(kDimSubTextOnly);
    const Pt3D at(1, 1, 0);
    dimension.AssignPts(&at, 1);
    // The text is placed at (1, 2), away from the dimension's own point (1, 1), so a Td of 72 144
    // shows that the text's position is the one used.
    dimension.SetTextStr(0, "25.40 (\xA1)")->m_pts[0] = Pt3D(1, 2, 0);
    int drawn = 0;
    const std::string page = Page([&](PDFWriter& w) { drawn = w.DrawEntity(&dimension); });
    EXPECT_EQ(drawn, 1);
    EXPECT_NE(page.find("(25.40 \\(\xB0\\)) Tj"), std::string::npos) << page;
    EXPECT_NE(page.find("72.000 144.000 Td"), std::string::npos) << page;
    ASSERT_NE(dimension.GetTextPtr(0), nullptr) << "the dimension keeps its text";
    ExpectReadable();
    if (pdftest::Have("pdftotext")) {
        auto [rc, text] = pdftest::Shell("pdftotext '" + dir.File("page.pdf") + "' -");
        // pdftotext prints UTF-8, so the degree sign comes back as C2 B0. This shows that the
        // font's encoding agrees with the byte written, which the raw stream cannot show.
        EXPECT_NE(text.find("25.40 (\xC2\xB0)"), std::string::npos) << text;
    }
}

// The writer asks for an outline once per shown end, passing the line's points with the end in
// question first. For the far end the points arrive reversed, so the callback can always build the
// head at pts[0].
TEST_F(PdfWriterTest, ArrowheadsFollowThePensShownEnds) {
    struct Case {
        const char* what;
        bool start, end, closed;
        size_t heads;
    } cases[] = {
        {"none", false, false, true, 0},
        {"start", true, false, true, 1},
        {"end", false, true, true, 1},
        {"both: in order, then reversed", true, true, true, 2},
        {"an open head is a polyline", true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto line = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        // Red keeps the line's own colours apart from the black fill of closed heads, which is
        // counted below.
        line->Color(RGB8{255, 0, 0});
        line->m_flags.pen.ShowArrowStart(c.start ? 1 : 0).ShowArrowEnd(c.end ? 1 : 0);
        std::vector<std::pair<Pt3D, Pt3D>> asked;
        const std::string page = Page([&](PDFWriter& w) {
            w.SetArrowOutline([&](long& count, Pt3D* pts, long room, pwLineFont*, short& closed) {
                // The arguments work both ways: count is 2 on entry and the outline's size on
                // return, and pts is overwritten in place. Room is its capacity, so it must hold
                // the three points written here. A failed ASSERT leaves the callback, not the
                // test.
                ASSERT_EQ(count, 2);
                ASSERT_GE(room, 3);
                asked.emplace_back(pts[0], pts[1]);
                // A head at the first point, one tenth of an inch.
                const Pt3D tip = pts[0];
                pts[0] = tip;
                pts[1] = Pt3D(tip.x + 0.1, tip.y + 0.05, 0);
                pts[2] = Pt3D(tip.x + 0.1, tip.y - 0.05, 0);
                count = 3;
                closed = c.closed ? 1 : 0;
            });
            w.DrawEntity(line.get());
        });
        // Must stop the test on a mismatch, because the next checks index asked.
        ASSERT_EQ(asked.size(), c.heads);
        if (c.heads == 2) {
            EXPECT_DOUBLE_EQ(asked[0].first.x, 0);
            EXPECT_DOUBLE_EQ(asked[1].first.x, 2);
        }
        // A filled head: black fill, closed back to its tip, filled and stroked.
        EXPECT_EQ(Count(page, "0.000000 0.000000 0.000000 rg\n"), c.closed ? c.heads : 0u);
        EXPECT_EQ(Count(page, "B\n"), c.closed ? c.heads : 0u);
        // The line itself accounts for one S. Open heads are stroked and add one each, while
        // closed ones end in B and add none.
        EXPECT_EQ(Count(page, "S\n"), c.closed ? 1u : 1u + c.heads) << page;
        EXPECT_EQ(Count(page, "q\n"), Count(page, "Q\n"));
        ExpectReadable();
    }
}

// The loaded picture is drawn and the other reports -1, because an image has to be registered
// before the page begins.
TEST_F(PdfWriterTest, PicturesAreJpegImagesOnTheirCorners) {
    // Two inches by one: corners lower left, upper right, upper left, lower right.
    const Pt3D corners[] = {Pt3D(1, 1, 0), Pt3D(3, 2, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 0)};
    PictClass red(255, 0, 0);
    red.AssignPts(corners, 4);
    PictClass unloaded(0, 0, 255);
    unloaded.AssignPts(corners, 4);
    int drawn = 0, missing = 0;
    const std::string page = Page(
        [&](PDFWriter& w) {
            drawn = w.DrawEntity(&red);
            missing = w.DrawEntity(&unloaded);
        },
        [&](PDFWriter& w) { w.LoadImagesFromList({&red}); });
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(missing, -1) << "a picture without an image draws nothing";
    // Placed on the picture's lower left corner, as wide and high as its corners.
    EXPECT_NE(page.find("144 0 0 72 72 72 cm\n/Im"), std::string::npos) << page;
    const std::string path = dir.File("page.pdf");
    EXPECT_NE(pdftest::ReadFile(path).find("/Filter/DCTDecode"), std::string::npos);
    if (pdftest::Have("pdfimages")) {
        auto [rc, list] = pdftest::Shell("pdfimages -list '" + path + "'");
        // The columns are width, height, colour space, components, bits per component and
        // encoding. The spacing is that of pdfimages, so it is part of the match.
        EXPECT_NE(list.find("256   256  rgb     3   8  jpeg"), std::string::npos) << list;
    }
    ExpectReadable();
}

// The modes differ in which services they call and whose colour wins. Wire curves take the body's
// blue, not their own red. Modes 4 and 7 ask for hidden-line mode 7 and stroke in the yellow from
// edgeColor. Mode 8 keeps the green of the line it is given. Mode 4 draws facets first asked of
// facets as well as visible edges.
TEST_F(PdfWriterTest, RenderModesDecideHowBodiesAreDrawn) {
    struct Case {
        unsigned char mode;
        bool surface;
        size_t facets;    // filled facets
        short visible;    // hidden-line mode asked for, 0 none
        bool wire;        // the display curve lists
        const char* edge; // stroke colour of the curves drawn
    } cases[] = {
        {1, false, 0, 0, true, "0.000000 0.000000 1.000000 RG"},
        {3, false, 1, 0, false, nullptr},
        {5, true, 1, 0, false, nullptr},
        {4, false, 1, 7, false, "1.000000 1.000000 0.000000 RG"},
        {6, true, 1, 0, false, nullptr},
        {7, false, 0, 7, false, "1.000000 1.000000 0.000000 RG"},
        {8, true, 0, 8, false, "0.000000 1.000000 0.000000 RG"},
        {12, true, 0, 0, true, "0.000000 0.000000 1.000000 RG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.surface ? " surface" : " solid"));
        // A stand-in body: the writer goes by the entity type alone.
        auto body = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        body->m_flags.type = c.surface ? ENT_ASURF : ENT_SOLID;
        body->Color(RGB8{0, 0, 255});
        auto wire = Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        wire->Color(RGB8{255, 0, 0});
        // Stays 0 when the visible service is not called, which is how the cases write "none".
        short asked = 0;
        bool wired = false;
        kvoPdf::PdfSolidServices services;
        services.facets = [](EntData*, std::vector<kvoPdf::PdfFacet>& out) {
            kvoPdf::PdfFacet f;
            f.p[1] = Pt3D(1, 0, 0);
            f.p[2] = Pt3D(0, 1, 0);
            f.r = f.g = f.b = 0.25;
            out.push_back(f);
            return true;
        };
        services.visible = [&](EntData*, short mode, std::vector<EntData*>& out) {
            asked = mode;
            // This line is allocated for the caller and the test does not free it, whereas the
            // wire service lends a curve that the test still owns.
            auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
            line->Color(RGB8{0, 255, 0});
            out.push_back(line);
        };
        services.wire = [&](EntData*, std::vector<EntData*>& out) {
            wired = true;
            out.push_back(wire.get());
        };
        services.edgeColor = [](RGB8) { return RGB8{255, 255, 0}; };
        const std::string page = Page([&](PDFWriter& w) {
            w.SetRenderMode(c.mode);
            w.SetSolidServices(services);
            w.DrawEntity(body.get());
        });
        // A facet is one path ended by B, filled and stroked, so counting B counts facets; the
        // curves end in S.
        EXPECT_EQ(Count(page, "B\n"), c.facets) << page;
        EXPECT_EQ(Count(page, "0.250000 0.250000 0.250000 RG\n"), c.facets) << "the lit colour";
        EXPECT_EQ(asked, c.visible);
        EXPECT_EQ(wired, c.wire);
        if (c.edge) {
            EXPECT_NE(page.find(c.edge), std::string::npos) << page;
        }
        EXPECT_EQ(wire->Color(), (RGB8{255, 0, 0})) << "the curve's own colour back";
        EXPECT_EQ(Count(page, "q\n"), Count(page, "Q\n")) << "a balanced graphics state";
    }
}

// The return value counts the surfaces drawn, not the mesh, and both are written in the mesh's
// blue although their own colour was never set.
TEST_F(PdfWriterTest, MeshFacetsAreDrawnAsSurfacesInTheMeshPen) {
    auto mesh = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    mesh->m_flags.type = ENT_MESH;
    mesh->Color(RGB8{0, 0, 255});
    size_t made = 0;
    kvoPdf::PdfSolidServices services;
    // A non-planar quadrilateral: two triangles, each its own surface (stand-ins here).
    services.meshSurfaces = [&](EntData*, std::vector<EntData*>& out) {
        for (int i = 0; i < 2; ++i)
            out.push_back(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, i)));
        made = out.size();
    };
    int drawn = 0;
    const std::string page = Page([&](PDFWriter& w) {
        w.SetSolidServices(services);
        drawn = w.DrawEntity(mesh.get());
    });
    EXPECT_EQ(made, 2u);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(Count(page, "0.000000 0.000000 1.000000 RG\n"), 2u) << "the mesh's pen";
}

// Misuse is reported by std::logic_error and not by an alert. The texts are compared to the
// letter, spelling and trailing spaces included. DrawEntity is given null on purpose: the order
// check has to come before the entity is touched.
TEST_F(PdfWriterTest, CallsOutOfOrderRaiseTheirTexts) {
    struct Case {
        const char* text;
        std::function<void(PDFWriter&)> misuse;
    } cases[] = {
        {"Exception: BeginPage() must be called after BeginDocument() and before EndPage()",
         [](PDFWriter& w) { w.BeginPage(1, 1, 1, 0, 0, 0, 0, 0, 0); }},
        {"Exception: EndPage() must be called after BeginPage()",
         [](PDFWriter& w) { w.EndPage(); }},
        {"Exception: DrawEntity() must be called after BeginPage() and before EndPage()",
         [](PDFWriter& w) { w.DrawEntity(nullptr); }},
        {"Exception: AttachFile() must be called after BeginDocument() and before LoadImage() or "
         "BeginPage()",
         [](PDFWriter& w) { w.AttachFile("x", "x", "x"); }},
        {"Exception: EndDocument() must be called after BeginDocument() and at least one of "
         "BeginPage() EndPage() ",
         [](PDFWriter& w) { w.EndDocument(); }},
        {"Exception: BeginDocument cannot be called twise. First you need to call the "
         "EndDocument() function",
         [this](PDFWriter& w) {
             w.BeginDocument(dir.File("a.pdf"));
             w.BeginDocument(dir.File("b.pdf"));
         }},
        {"Exception: EndDocument() must be called after at least one pair of BeginPage() and "
         "EndPage()",
         [this](PDFWriter& w) {
             w.BeginDocument(dir.File("c.pdf"));
             w.EndDocument();
         }},
        {"Exception: LoadImage() must be called after BeginDocument() and before BeginPage()",
         [](PDFWriter& w) { w.LoadImage("x.jpg", 1, 1, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new writer per case, so each starts with no document open and no case inherits the
        // state of another.
        PDFWriter w;
        try {
            c.misuse(w);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // The document was begun but had no page, so EndDocument threw and the file is missing or
    // empty.
    EXPECT_FALSE(pdftest::ReadFile(dir.File("c.pdf")).size()) << "a refused end writes nothing";
}

// Failures of the file system, unlike calls out of order, return false and raise an alert with the
// path in it.
TEST_F(PdfWriterTest, UnwritableTargetsAndMissingAttachmentsAreAlerts) {
    PDFWriter bad;
    EXPECT_FALSE(bad.BeginDocument(dir.File("no/such/folder/x.pdf")));
    // Checked before indexing. The list keeps growing through the test, so the attachment's alert
    // is the second entry.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Error creating PDF file: The PDF file could not be written: " +
                             dir.File("no/such/folder/x.pdf") + ": No such file or directory");

    const std::string path = dir.File("attach.pdf");
    PDFWriter w;
    ASSERT_TRUE(w.BeginDocument(path));
    // Called between BeginDocument and BeginPage, as the order rules demand, so the false comes
    // from the absent file.
    EXPECT_FALSE(w.AttachFile(dir.File("gone.qm").c_str(), "gone.qm", ""));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "Can't load file: Can't load file: '" + dir.File("gone.qm") + "'");
    // The failed attachment must not spoil the document: with one blank page, the least
    // EndDocument accepts, it still has to be written and pass qpdf.
    w.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0);
    w.EndPage();
    ASSERT_TRUE(w.EndDocument());
    if (pdftest::Have("qpdf")) {
        auto [rc, out] = pdftest::Shell("qpdf --check '" + path + "'");
        EXPECT_EQ(rc, 0) << out;
    }
}

} // namespace
