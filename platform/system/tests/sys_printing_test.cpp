// The printing session over the "PDF file" destination and a scripted queue: metrics, page
// ranges, the brackets, what the written document shows, and failures that keep what was there.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/system/sys_beep.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_lazylib.h"
#include "platform/system/sys_pdf.h"
#include "platform/system/sys_printdialogs.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/testing/pdf_pixels.h"
#include "platform/system/tests/dialog_fixture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A queue that a test names: what it answers and what it was sent.
struct FakeQueue {
    static inline int resolution = 1200;
    static inline bool accept = true;
    static inline std::vector<std::string> sent; // the documents' first bytes
    static std::vector<SysPrintDestination> List() {
        SysPrintDestination d;
        d.name = "office";
        d.pdfFile = false;
        return {d};
    }
    static std::vector<SysPaper> Papers(const std::string&) {
        SysPaper a4;
        a4.name = "iso_a4_210x297mm";
        a4.width = 595.28;
        a4.height = 841.89;
        a4.left = a4.right = 12;
        a4.top = a4.bottom = 24;
        return {a4};
    }
    static int Resolution(const std::string&) { return resolution; }
    static bool Send(const std::string&, const std::string& pdf, const std::string&,
                     std::string* error) {
        if (!accept) {
            *error = "client-error-not-possible";
            return false;
        }
        std::ifstream in(pdf, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        sent.push_back(head);
        return true;
    }
};

const SysPrintQueues kFakeQueues{FakeQueue::List, FakeQueue::Papers, FakeQueue::Resolution,
                                 FakeQueue::Send};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Printing : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SYS_SetPrintQueues(&kFakeQueues);
        SYS_ResetPrinting();
        SYS_PrintDialogResponder() = {};
        FakeQueue::resolution = 1200;
        FakeQueue::accept = true;
        FakeQueue::sent.clear();
        pdf = scratch.File("out.pdf");
        SysPrintDestination d;
        d.pdfPath = pdf;
        d.name = kSysPdfFileDestination;
        SYS_SetPrintDestination(d);
        SYS_SetEventSource(&script);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            boxes.push_back(text);
            return short(1);
        };
    }
    void TearDown() override {
        SYS_LazyLibraryRefusal() = nullptr;
        DLG_MessageBoxResponderSlot() = nullptr;
        SYS_SetEventSource(nullptr);
        SYS_ResetPrinting();
        SYS_PrintDialogResponder() = {};
        SYS_SetPrintQueues(nullptr);
        DialogTest::TearDown();
    }

    // The files of the scratch folder other than those named.
    std::vector<std::string> Files() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(scratch.Path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    void Click(short id) {
        ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(SYS_FrontPrintDialog(), id));
        ASSERT_NE(c, nullptr);
        const short x =
            static_cast<short>(c->window->content.left + (c->native.left + c->native.right) / 2);
        const short y =
            static_cast<short>(c->window->content.top + (c->native.top + c->native.bottom) / 2);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void Type(short id, const std::string& text) {
        Click(id);
        script.Key('a', kModCmd);
        for (char ch : text)
            script.Key(static_cast<unsigned char>(ch));
    }

    ScratchDir scratch{"printing"};
    ScriptQueue script;
    std::string pdf;
    std::vector<std::string> boxes;
    unsigned dev = 0;
};

TEST_F(Printing, QueryOnlyOpensWithoutBeepingAndEndsWithoutAJob) {
    SysPrintDestination gone;
    gone.name = "gone";
    gone.pdfFile = false;
    SYS_SetPrintDestination(gone);
    FakeQueue::resolution = 0; // the queue does not answer
    const long beeps = SYS_BeepCount();
    EXPECT_EQ(SYS_PrnDocBegin("@query"), 1);
    EXPECT_TRUE(SYS_PrinterOpen());
    EXPECT_EQ(SYS_BeepCount(), beeps);
    EXPECT_FLOAT_EQ(fields.printerScale, 300.0f / 72.0f);
    EXPECT_EQ(SYS_CurrentPrintJob(), nullptr);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 0), 0);
    EXPECT_FALSE(SYS_PrinterOpen());
    EXPECT_TRUE(FakeQueue::sent.empty());
    // Outside the query the same silence is an error that is heard.
    SYS_PrintDialogResponder().pageSetup = [](SysPageFormat&, const SysPrintDestination&) {
        return short(1);
    };
    EXPECT_EQ(SYS_SetUpPage(dev), 1);
    EXPECT_GT(SYS_BeepCount(), beeps);
}

TEST_F(Printing, ThePdfDestinationDrawsAt600DotsAndPrintsEveryPageOfItsRange) {
    SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    EXPECT_EQ(SYS_SetUpPrint(dev), 1);
    EXPECT_FLOAT_EQ(fields.printerScale, 600.0f / 72.0f);
    EXPECT_NEAR(fields.printerScale, 8.333333, 1e-6);
    int x = 0, y = 0;
    EXPECT_EQ(SYS_PrnQryDotsPerInch(dev, x, y), 1);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 600);
    short first = 0, last = 0;
    EXPECT_EQ(SYS_PrnQryPageRange(dev, first, last), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 9999);
    for (short page : {short(1), short(500), short(9999)})
        EXPECT_EQ(SYS_PrnPageInRange(dev, page), 1) << page;
    for (short page : {short(0), short(-3)})
        EXPECT_EQ(SYS_PrnPageInRange(dev, page), 0) << page;
    // Letter with quarter-inch margins: the paper reaches a quarter inch beyond the printable
    // area's origin.
    int top = 0, bottom = 0, left = 0, right = 0;
    EXPECT_EQ(SYS_PrnQryPhysicalPage(dev, top, bottom, left, right), 1);
    EXPECT_EQ(top, -150);
    EXPECT_EQ(left, -150);
    EXPECT_EQ(right, 8 * 600 + 150);
    EXPECT_EQ(bottom, 10 * 600 + 450);
    EXPECT_EQ(SYS_PrnQryUsablePage(dev, top, bottom, left, right), 1);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 8 * 600);
    EXPECT_EQ(bottom, 10 * 600 + 300);
}

TEST_F(Printing, APrintedRectangleLandsAtItsPlaceOnThePaper) {
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    EXPECT_EQ(WM_GetPort(), SYS_PrinterPort());
    // One inch from the printable corner, half an inch wide, in dots.
    G2D_rect(2, 600, 600, 900, 900, 0);
    // A vector mark through the page's Cairo context, two inches in.
    cairo_t* cr = SYS_CurrentPrintJob()->Cairo();
    cairo_rectangle(cr, 1200, 1200, 300, 300);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 1);
    EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});

    const std::string data = ReadAll(pdf);
    CGImageRef image = nullptr;
    CGRect box{};
    ASSERT_TRUE(Q2D_DrawPDFDataToCGImage(
        &image, reinterpret_cast<const unsigned char*>(data.data()), data.size(), &box));
    EXPECT_EQ(static_cast<int>(box.width), 612);
    EXPECT_EQ(static_cast<int>(box.height), 792);
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    auto ink = [&](int px, int py) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            py * cairo_image_surface_get_stride(s));
        const uint32_t v = row[px];
        return (v >> 24) > 0x80 && (v & 0xFFFFFF) < 0x404040;
    };
    // The quarter-inch margin plus one inch, then plus two inches, in points.
    EXPECT_TRUE(ink(18 + 72 + 18, 18 + 72 + 18));
    EXPECT_FALSE(ink(18 + 72 - 4, 18 + 72 + 18));
    EXPECT_FALSE(ink(18 + 108 + 4, 18 + 72 + 18));
    EXPECT_TRUE(ink(18 + 144 + 18, 18 + 144 + 18));
    EXPECT_FALSE(ink(300, 500));
    SYS_ReleaseImage(image);
}

// What a PDF reader makes of a printed page: its text, and its pictures' list (a header of two
// rows and a row per picture).
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Lines and texts printed to a PDF file stay vectors and text: the document holds the words and no
// picture of the page, and the lines are where they were drawn.
TEST_F(Printing, PrintedLinesAndTextsAreVectorsAndTextInTheDocument) {
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    G2D_setcolor(0);
    G2D_pendrawmode(1, 1, 1);
    G2D_PenWidth(12); // a point wide
    // One inch down, from one inch to five inches across, then a slanted line and a text.
    G2D_line2d(600, 600, 3000, 600);
    G2D_line2d(600, 1800, 2400, 2400);
    SYS_SetFont(0, 100, 0);
    G2D_writes(600, 1200, "PLATE 120 x 80");
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 1);

    EXPECT_NE(Output("pdftotext '" + pdf + "' -").find("PLATE 120 x 80"), std::string::npos)
        << "the text is not text";
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;

    const std::string data = ReadAll(pdf);
    CGImageRef image = nullptr;
    CGRect box{};
    ASSERT_TRUE(Q2D_DrawPDFDataToCGImage(
        &image, reinterpret_cast<const unsigned char*>(data.data()), data.size(), &box));
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    auto ink = [&](int px, int py) {
        for (int dy = -1; dy <= 1; ++dy) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                cairo_image_surface_get_data(s) + (py + dy) * cairo_image_surface_get_stride(s));
            const uint32_t v = row[px];
            if ((v >> 24) > 0x40 && (v & 0xFFFFFF) < 0xA0A0A0) return true;
        }
        return false;
    };
    // The quarter-inch margin plus an inch, in points: the level line runs from 90 to 378.
    EXPECT_TRUE(ink(18 + 144, 18 + 72));
    EXPECT_FALSE(ink(18 + 144, 18 + 72 + 8));
    EXPECT_FALSE(ink(18 + 72 + 300, 18 + 72));
    SYS_ReleaseImage(image);
}

// Fills, polygons, patterned and exclusive-or lines and pictures printed to a PDF file are paths
// and images of their own in the document: it holds the one picture drawn, at its own 16 x 12
// pixels, and no picture of the page; each shape inks its place, a hatch only in part, and an
// exclusive-or line is in the pen's colour.
TEST_F(Printing, PrintedFillsPolygonsPatternsAndPicturesArePathsAndTheirOwnImages) {
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    // The page's ground, as a repaint clears it first: it stays with the pixels.
    G2D_rect(1, -10, -10, 30000, 30000, 0);
    G2D_setcolor(0);
    G2D_pendrawmode(1, 1, 1);
    // In dots, an inch apart: a filled rectangle, a hatched one, an oval, a triangle, a
    // hatched triangle.
    G2D_rect(2, 600, 600, 1200, 1200, 0);
    G2D_rect(4, 1800, 600, 2400, 1200, 14);
    G2D_oval(2, 3000, 600, 3600, 1200, 0);
    const short xs[3] = {600, 1200, 600}, ys[3] = {1800, 1800, 2400};
    G2D_DrawPoly(1, 3, xs, ys, 1);
    const short hx[3] = {1800, 2400, 1800};
    G2D_DrawPoly(11, 3, hx, ys, 1);
    // An exclusive-or line and a dotted one, a point wide.
    G2D_pendrawmode(2, 1, 1);
    G2D_PenWidth(12);
    G2D_line2d(600, 3000, 2400, 3000);
    G2D_pendrawmode(1, 1, 1000);
    G2D_PenWidth(12);
    G2D_line2d(600, 3600, 2400, 3600);
    // A picture of 16 x 12 pixels, all black, over an inch by three quarters.
    std::vector<unsigned char> black(16 * 12 * 4, 0);
    CGImageRef picture = CreateCGImageFromRGBABitmap(16, 12, black.data());
    ASSERT_NE(picture, nullptr);
    G2D_DrawCGImage(3001, 1800, 3601, 2250, picture);
    SYS_ReleaseImage(picture);
    // A quarter of a circle an inch across, from its top clockwise, a point wide.
    G2D_pendrawmode(1, 1, 1);
    G2D_PenWidth(12);
    kvoPoint top;
    top.x = 4500;
    top.y = 600;
    G2D_Arc(4200, 600, 4800, 1200, top, 90);
    // A shaded triangle, over the ground.
    G2D_DrawTriangle(RGB8(0, 0, 0), 3000, 3000, 3600, 3000, 3000, 3600);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 1);

    // The pictures' list: two header rows, then page, number, type, width and height a row. A
    // fill pattern is a picture of its 8 x 8 cells; the dots left are kept over their inked box.
    int pictures = 0, cells = 0, dots = 0;
    for (SysTestPdfPicture const& p : SYSTEST_PdfPictures(pdf)) {
        ASSERT_GE(p.width, 0) << p.row;
        if (p.width == 16 && p.height == 12)
            ++pictures;
        else if (p.width == 8 && p.height == 8)
            ++cells;
        else if (p.width <= 600 && p.height <= 600)
            ++dots;
        else
            ADD_FAILURE() << "a picture not drawn: " << p.row;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_LE(cells, 3);
    EXPECT_EQ(dots, 0) << "the page's dots";

    SysTestPdfPage shown;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 8, &shown, 0));
    // Points on the paper of a dot of the page: the quarter-inch margin, then 72 a 600 dots.
    auto at = [](int dots) { return 18 + dots * 72.0 / 600; };
    // The share of inked pixels over a square of 20 points about a place.
    auto inked = [&](int x, int y) {
        int n = 0, all = 0;
        for (double dy = -10; dy < 10; dy += 0.5)
            for (double dx = -10; dx < 10; dx += 0.5, ++all)
                n += shown.Ink(at(x) + dx, at(y) + dy);
        return double(n) / all;
    };
    const struct Case {
        const char* what;
        int x, y;
        double least, most;
    } cases[] = {
        {"the filled rectangle", 900, 900, 0.99, 1.0},
        {"the hatched rectangle", 2100, 900, 0.1, 0.7},
        {"the oval", 3300, 900, 0.99, 1.0},
        {"the triangle", 750, 1950, 0.99, 1.0},
        {"the hatched triangle", 1950, 1950, 0.05, 0.7},
        {"the picture", 3300, 2025, 0.99, 1.0},
        {"the shaded triangle", 3150, 3150, 0.99, 1.0},
        {"between them", 1500, 1500, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double share = inked(c.x, c.y);
        EXPECT_GE(share, c.least);
        EXPECT_LE(share, c.most);
    }
    EXPECT_TRUE(shown.Ink(at(1500), at(3000) + 0.5)) << "the exclusive-or line";
    // The arc's middle, 45 degrees right of its top, and the quarter opposite it.
    const double r45 = (300 - 6) * std::sqrt(0.5);
    EXPECT_TRUE(shown.InkNear(at(4500) + r45 * 72 / 600, at(900) - r45 * 72 / 600, 0.5))
        << "the arc";
    EXPECT_FALSE(shown.InkNear(at(4500) - r45 * 72 / 600, at(900) + r45 * 72 / 600, 3))
        << "the arc's opposite quarter";
    int marks = 0;
    for (int x = 600; x < 2400; x += 6)
        marks += shown.Ink(at(x), at(3600) + 0.5);
    EXPECT_GT(marks, 40) << "the dotted line";
    EXPECT_LT(marks, 260) << "the dotted line";
}

// The triangles of a shaded view and single pixels printed to a PDF file are paths: the
// document holds no picture, each triangle shows its colour up to the edges it shares with its
// neighbours (no pale seam between them), and each pixel is one dot of its own colour.
TEST_F(Printing, PrintedShadedTrianglesAndSinglePixelsAreShapesOfTheirOwnColours) {
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    G2D_rect(1, -10, -10, 30000, 30000, 0);
    // A square an inch wide of four triangles about its middle, as a shaded face is drawn.
    const RGB8 shades[4] = {RGB8(200, 40, 40), RGB8(40, 160, 40), RGB8(40, 40, 200),
                            RGB8(180, 180, 40)};
    const short cx = 900, cy = 900;
    const short corners[5][2] = {{600, 600}, {1200, 600}, {1200, 1200}, {600, 1200}, {600, 600}};
    for (int i = 0; i < 4; ++i)
        G2D_DrawTriangle(shades[i], cx, cy, corners[i][0], corners[i][1], corners[i + 1][0],
                         corners[i + 1][1]);
    // Single pixels a dot apart, and a block of them side by side as a rendered patch.
    for (short i = 0; i < 10; ++i)
        G2D_setpixel(static_cast<short>(1800 + 2 * i), 600, i * 25, 0, 255 - i * 25);
    for (short y = 0; y < 40; ++y)
        for (short x = 0; x < 40; ++x)
            G2D_setpixel(static_cast<short>(1800 + x), static_cast<short>(700 + y), 60 + x * 4,
                         60 + y * 4, 120);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 1);

    for (SysTestPdfPicture const& p : SYSTEST_PdfPictures(pdf))
        ADD_FAILURE() << "a picture: " << p.row;

    // Rendered at the printer's own 600 dots an inch, a dot of the page is one pixel.
    SysTestPdfPage shown;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 600.0 / 72.0, &shown, 0));
    const int margin = 150; // the quarter-inch margin, in dots
    auto at = [&](int x, int y) {
        return RGB8((shown.pixels[size_t(margin + y) * shown.width + margin + x] >> 16) & 0xFF,
                    (shown.pixels[size_t(margin + y) * shown.width + margin + x] >> 8) & 0xFF,
                    shown.pixels[size_t(margin + y) * shown.width + margin + x] & 0xFF);
    };
    auto near = [](RGB8 a, RGB8 b, int by) {
        return std::abs(a.red - b.red) <= by && std::abs(a.green - b.green) <= by &&
               std::abs(a.blue - b.blue) <= by;
    };
    auto light = [](RGB8 c) { return c.red + c.green + c.blue; };
    const struct Case {
        const char* what;
        int x, y;
        RGB8 colour;
    } cases[] = {
        {"the upper triangle", 900, 700, shades[0]},
        {"the right triangle", 1100, 900, shades[1]},
        {"the lower triangle", 900, 1100, shades[2]},
        {"the left triangle", 700, 900, shades[3]},
        {"the first pixel", 1800, 600, RGB8(0, 0, 255)},
        {"the last pixel", 1818, 600, RGB8(225, 0, 30)},
        {"between two pixels", 1801, 600, RGB8(255, 255, 255)},
        {"the patch's first pixel", 1800, 700, RGB8(60, 60, 120)},
        {"the patch's middle", 1820, 720, RGB8(140, 140, 120)},
        {"the patch's last pixel", 1839, 739, RGB8(216, 216, 120)},
        {"beside the patch", 1840, 720, RGB8(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RGB8 seen = at(c.x, c.y);
        EXPECT_TRUE(near(seen, c.colour, 6))
            << int(seen.red) << " " << int(seen.green) << " " << int(seen.blue);
    }
    // Along the diagonals two triangles meet: each pixel no paler than the paler of the two.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int limit = std::max(light(shades[i]), light(shades[(i + 3) % 4])) + 12;
        for (int t = 20; t < 280; t += 7) {
            const int x = cx + (corners[i][0] - cx) * t / 300;
            const int y = cy + (corners[i][1] - cy) * t / 300;
            EXPECT_LE(light(at(x, y)), limit) << "a pale seam at " << x << ", " << y;
        }
    }
    // The patch, pixel by pixel, has no pale line between its dots.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 39; ++x)
            if (!near(at(1800 + x, 700 + y), RGB8(60 + x * 4, 60 + y * 4, 120), 6)) {
                ADD_FAILURE() << "the patch at " << x << ", " << y;
                return;
            }
}

TEST_F(Printing, FailuresAnswerZeroAndKeepTheFileThatWasThere) {
    std::ofstream(pdf) << "old";
    const long beeps = SYS_BeepCount();
    // Abandoned: nothing replaces the old file, no temporary stays.
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    G2D_rect(2, 10, 10, 40, 40, 0);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 0), 0);
    EXPECT_EQ(ReadAll(pdf), "old");
    EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
    // A folder that does not exist: the begin fails, beeps and says 0.
    SysPrintDestination nowhere;
    nowhere.pdfPath = scratch.File("missing/out.pdf");
    SYS_SetPrintDestination(nowhere);
    EXPECT_EQ(SYS_PrnDocBegin(nullptr), 0);
    EXPECT_EQ(SYS_PrnPageBegin(dev), 0);
    EXPECT_GT(SYS_BeepCount(), beeps);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 0);
    // A queue that refuses the job: 0, and the spooled document is gone.
    SysPrintDestination office = SYS_PrintDestinations()[1];
    SYS_SetPrintDestination(office);
    FakeQueue::accept = false;
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 0);
    FakeQueue::accept = true;
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 1);
    EXPECT_EQ(FakeQueue::sent, std::vector<std::string>{"%PDF-"});
}

// CUPS is opened when a printer is first asked for; missing, only the PDF file is offered and a
// queue's job fails without leaving its spooled document behind.
TEST_F(Printing, WithoutThePrintingLibraryOnlyThePdfFileIsOffered) {
    SYS_SetPrintQueues(nullptr);
    SYS_LazyLibraryRefusal() = [](const char* soname) {
        return std::string(soname) == "libcups.so.2";
    };
    const std::vector<SysPrintDestination> offered = SYS_PrintDestinations();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].name, kSysPdfFileDestination);
    SysPrintDestination office;
    office.name = "office";
    office.pdfFile = false;
    EXPECT_EQ(SYS_PrintResolution(office), 0);
    const std::vector<SysPaper> papers = SYS_PrintPapers(office);
    ASSERT_FALSE(papers.empty());
    EXPECT_EQ(papers[0].name, SYS_PrintPapers(offered[0])[0].name) << "the common papers";
    SYS_SetPrintDestination(office);
    ASSERT_EQ(SYS_PrnDocBegin(nullptr), 1);
    ASSERT_EQ(SYS_PrnPageBegin(dev), 1);
    EXPECT_EQ(SYS_PrnPageEnd(dev, 0), 1);
    EXPECT_EQ(SYS_PrnDocEnd(dev, 1), 0);
    EXPECT_EQ(Files(), std::vector<std::string>{});
    SYS_LazyLibraryRefusal() = nullptr;
}

TEST_F(Printing, TheQueuesResolutionIsCappedAndItsPaperComesFirst) {
    SYS_SetPrintDestination(SYS_PrintDestinations()[1]);
    ASSERT_EQ(SYS_PrnDocBegin("@"), 1);
    int x = 0, y = 0;
    SYS_PrnQryDotsPerInch(dev, x, y);
    EXPECT_EQ(x, 600);
    ASSERT_NE(SYS_PageFormat(), nullptr);
    EXPECT_EQ(SYS_PageFormat()->paper.name, "iso_a4_210x297mm");
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryPhysicalPage(dev, top, bottom, left, right);
    EXPECT_EQ(top, -200);
    EXPECT_EQ(left, -100);
    SYS_PrnDocEnd(dev, 0);
}

TEST_F(Printing, OrientationFollowsThePageSetup) {
    EXPECT_EQ(SYS_SetPrintLandscape(1), 0); // no page format yet
    EXPECT_EQ(SYS_IsPrintLandscape(), 0);
    struct Case {
        short orientation;
        short landscape;
    } cases[] = {
        {kSysPortrait, 0}, {kSysLandscape, 1}, {kSysReverseLandscape, 1}, {kSysReversePortrait, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        SYS_PrintDialogResponder().pageSetup = [&](SysPageFormat& f, const SysPrintDestination&) {
            f.orientation = c.orientation;
            return short(1);
        };
        EXPECT_EQ(SYS_SetUpPage(dev), 1);
        EXPECT_FALSE(SYS_PrinterOpen());
        EXPECT_EQ(SYS_IsPrintLandscape(), c.landscape);
    }
    // A landscape page is the paper turned: wider than tall.
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_SetPrintLandscape(1);
    SYS_PrnQryUsablePage(dev, top, bottom, left, right);
    EXPECT_GT(right, bottom);
    SYS_PrintDialogResponder().pageSetup = [](SysPageFormat&, const SysPrintDestination&) {
        return short(0);
    };
    EXPECT_EQ(SYS_SetUpPage(dev), 0);
    EXPECT_EQ(SYS_IsPrintLandscape(), 1);
}

TEST_F(Printing, ThePrintDialogTakesTheTypedFileAndRange) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        short accepted;
        short first, last;
        size_t boxes;
    } cases[] = {{"range", "2", "5", 1, 2, 5, 0},
                 {"to the end", "3", "", 1, 3, 9999, 0},
                 {"backwards refused", "5", "2", 0, 1, 9999, 1},
                 {"not a number", "x", "", 0, 1, 9999, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SYS_ResetPrinting();
        const std::string target = scratch.File(std::string(c.name) + ".pdf");
        script.whenOpen = [&] {
            Type(kPrintDlgFile, target);
            Type(kPrintDlgFrom, c.from);
            Type(kPrintDlgTo, c.to);
            Click(kPrintDlgConfirm);
            // A refused entry leaves the dialog open: Escape ends it.
            script.Key(27);
        };
        SysPrintDestination d;
        d.pdfPath = pdf;
        SYS_SetPrintDestination(d);
        EXPECT_EQ(SYS_SetUpPrint(dev), c.accepted);
        script.Flush();
        EXPECT_EQ(boxes.size(), c.boxes);
        short first = 0, last = 0;
        EXPECT_EQ(SYS_PrnQryPageRange(dev, first, last), c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(SYS_PrintDestination().pdfPath, target);
        EXPECT_EQ(SYS_PrnPageInRange(dev, static_cast<short>(c.first - 1)), 0);
        EXPECT_EQ(SYS_PrnPageInRange(dev, c.first), 1);
    }
}

} // namespace
