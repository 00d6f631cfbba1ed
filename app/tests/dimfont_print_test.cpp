// The dimension font's digits and signs as the screen and the paper show them, against the
// font's strokes drawn here from the font file itself: every stroke of every glyph is inked, and
// nothing is inked away from the strokes.

#include "app/tests/running_app.h"

#include "display/views/rendermodes.h"
#include "display/views/viewrepaint.h"
#include "model/annotations/text.h"
#include "model/dimensions/dimenstruct.h"
#include "model/dimensions/ndim.h"
#include "platform/system/sys_printing.h"
#include "platform/system/testing/pdf_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every digit, the degree, plus-minus and diameter signs (Mac Roman).
constexpr char kSigns[] = "0123456789\xA1\xB1\xAF";
constexpr double kHeight = 0.5; // inches

// A straight stroke of a glyph in text heights from its origin.
struct Stroke {
    double x0, y0, x1, y1;
};
struct Glyph {
    double advance = 0;
    std::vector<Stroke> strokes;
};

// The font file read on its own terms: a code and its advance, the count of strokes, then per
// stroke its point count and kind and the points; lines starting with '#' are remarks.
std::map<int, Glyph> ReadFont(std::string const& path) {
    std::ifstream in(path);
    std::stringstream numbers;
    for (std::string line; std::getline(in, line);)
        if (line.empty() || line[0] != '#') numbers << line << '\n';
    std::map<int, Glyph> font;
    int code = 0, count = 0;
    double advance = 0;
    while (numbers >> code >> advance >> count) {
        Glyph& g = font[code];
        g.advance = advance;
        for (int k = 0; k < count; ++k) {
            int n = 0, kind = 0;
            numbers >> n >> kind;
            std::vector<double> v(size_t(2 * n));
            for (double& d : v)
                numbers >> d;
            for (int i = 0; i + 1 < n; ++i)
                g.strokes.push_back({v[size_t(2 * i)], v[size_t(2 * i + 1)], v[size_t(2 * i + 2)],
                                     v[size_t(2 * i + 3)]});
        }
    }
    return font;
}

// Where a text stands: its origin, axes and height, and its characters.
struct Frame {
    Pt3D origin, x, normal;
    double height = 0;
    std::string text;
    explicit Frame(TextClass const& t)
        : origin(t.m_pts[0]), x(t.m_xAxis), normal(t.m_normal), height(double(t.m_height)),
          text(t.m_text) {}
    Frame() = default;
};

// The strokes of each character of a text in drawing coordinates, laid out along the text's own
// frame one advance after the other.
std::vector<std::vector<std::pair<Pt3D, Pt3D>>> Expected(Frame const& t,
                                                         std::map<int, Glyph> const& font) {
    Pt3D x = t.x, n = t.normal;
    x.normalize();
    n.normalize();
    const Pt3D y = n ^ x;
    const double h = t.height;
    std::vector<std::vector<std::pair<Pt3D, Pt3D>>> out;
    double at = 0;
    for (const char* c = t.text.c_str(); *c; ++c) {
        auto g = font.find(static_cast<unsigned char>(*c));
        out.emplace_back();
        if (g == font.end()) continue;
        for (Stroke const& s : g->second.strokes)
            out.back().push_back({t.origin + x * ((at + s.x0) * h) + y * (s.y0 * h),
                                  t.origin + x * ((at + s.x1) * h) + y * (s.y1 * h)});
        at += g->second.advance;
    }
    return out;
}

// How a picture of the glyphs matches their strokes: the share of points along the strokes
// with ink within reach, and the share of inked pixels near the glyph farther than that from
// every stroke.
struct Match {
    double covered = 0, stray = 0;
};
Match Compare(std::vector<std::pair<double, double>> const& strokes,
              std::function<bool(int, int)> const& ink, double reach) {
    std::vector<std::pair<double, double>> along;
    double lx = 1e9, ly = 1e9, hx = -1e9, hy = -1e9;
    for (size_t i = 0; i + 1 < strokes.size(); i += 2) {
        auto [ax, ay] = strokes[i];
        auto [bx, by] = strokes[i + 1];
        const int steps = std::max(1, int(std::hypot(bx - ax, by - ay)));
        for (int k = 0; k <= steps; ++k)
            along.emplace_back(ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps);
        lx = std::min({lx, ax, bx}), hx = std::max({hx, ax, bx});
        ly = std::min({ly, ay, by}), hy = std::max({hy, ay, by});
    }
    Match m;
    if (along.empty()) return m;
    auto inkNear = [&](double px, double py) {
        for (int dy = -int(reach); dy <= int(reach); ++dy)
            for (int dx = -int(reach); dx <= int(reach); ++dx)
                if (ink(int(std::lround(px)) + dx, int(std::lround(py)) + dy)) return true;
        return false;
    };
    long covered = 0;
    for (auto [px, py] : along)
        covered += inkNear(px, py);
    m.covered = double(covered) / double(along.size());
    long inked = 0, stray = 0;
    const int margin = int(reach) + 3;
    for (int py = int(ly) - margin; py <= int(hy) + margin; ++py)
        for (int px = int(lx) - margin; px <= int(hx) + margin; ++px) {
            if (!ink(px, py)) continue;
            ++inked;
            double best = 1e9;
            for (auto [qx, qy] : along)
                best = std::min(best, std::hypot(qx - px, qy - py));
            stray += best > reach + 1.5;
        }
    m.stray = inked ? double(stray) / double(inked) : 0;
    return m;
}

// A text-only dimension of the signs in the dimension font at a point (inches); its text.
TextClass* SignsDimension(Pt3D const& at) {
    auto* d = new DimenClass();
    d->m_flags.SetSubType(kDimSubTextOnly);
    d->AssignPts(&at, 1);
    d->SetFont(kDimStrokeFontId);
    d->SetText(kSigns);
    d->TextHeight(kHeight, 1);
    TextClass* t = d->GetTextPtr(kDimTextValue);
    t->m_pts[0] = at;
    thelist->Insert(d);
    d->Regen();
    return t;
}

void ExpectEachGlyphAsItsStrokes(Frame const& t,
                                 std::function<std::pair<double, double>(Pt3D const&)> place,
                                 std::function<bool(int, int)> const& ink, double reach) {
    const std::map<int, Glyph> font = ReadFont(std::string(QM_APP_DATA) + "Environ/plotter.txt");
    const auto expected = Expected(t, font);
    ASSERT_EQ(expected.size(), std::strlen(kSigns));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string("character ") + std::to_string(i) + " (code " +
                     std::to_string(static_cast<unsigned char>(kSigns[i])) + ")");
        ASSERT_FALSE(expected[i].empty()) << "the font has the glyph";
        std::vector<std::pair<double, double>> strokes;
        for (auto const& [a, b] : expected[i]) {
            strokes.push_back(place(a));
            strokes.push_back(place(b));
        }
        const Match m = Compare(strokes, ink, reach);
        EXPECT_GT(m.covered, 0.95) << "every stroke is drawn";
        EXPECT_LT(m.stray, 0.03) << "nothing is drawn away from the strokes";
    }
}

class DimensionFont : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        onStarted = [] { VIEW_InstallServices(); };
    }
};

TEST_F(DimensionFont, TheScreenShowsEachDigitAndSignAsItsStrokes) {
    Step([] {
        // In the window's width: its middle is the drawing's origin.
        TextClass* t = SignsDimension(Pt3D(-3, 1, 0));
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->IsStroke());
        curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        ASSERT_TRUE(port && WM_BeginPixels(port, &px));
        const int w = curDrawView->SMaxX - curDrawView->SMinX;
        const int h = curDrawView->SMaxY - curDrawView->SMinY;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                                 0xFFFFFF);
        WM_EndPixels(port);
        auto ink = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            const uint32_t c = pixels[size_t(y) * size_t(w) + size_t(x)];
            return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0xA0;
        };
        auto place = [](Pt3D const& p) {
            short x = 0, y = 0;
            curview->ModToWin(p, &x, &y);
            return std::pair<double, double>(x, y);
        };
        ExpectEachGlyphAsItsStrokes(Frame(*t), place, ink, 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

class DimensionFontPrint : public DimensionFont {
protected:
    void SetUp() override {
        DimensionFont::SetUp();
        SYS_ResetPrinting();
        pdf = root + "docs/signs.pdf";
        SysPrintDestination file;
        file.pdfPath = pdf;
        SYS_SetPrintDestination(file);
        SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    }
    void TearDown() override {
        SYS_PrintDialogResponder() = {};
        SYS_ResetPrinting();
        DimensionFont::TearDown();
    }
    std::string pdf;
};

// Letter paper with quarter-inch margins: a model inch is an inch on paper at scale 1.
constexpr double kMargin = 18, kPaperHeight = 792, kPixelsAPoint = 4;

TEST_F(DimensionFontPrint, ThePaperShowsEachDigitAndSignAsItsStrokes) {
    Frame frame;
    Step([&] {
        TextClass* t = SignsDimension(Pt3D(1, 1, 0));
        ASSERT_NE(t, nullptr);
        frame = Frame(*t);
        script.PostKeyDown('p', 0, kModCmd);
        script.PostKeyUp('p', 0, kModCmd);
    });
    ASSERT_EQ(Run(), 0);
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, kPixelsAPoint, &page, 0)) << "no PDF file was written";
    auto place = [](Pt3D const& p) {
        return std::pair<double, double>((kMargin + 72 * p.x) * kPixelsAPoint,
                                         (kPaperHeight - kMargin - 72 * p.y) * kPixelsAPoint);
    };
    auto ink = [&](int x, int y) { return page.Ink(x / kPixelsAPoint, y / kPixelsAPoint); };
    ExpectEachGlyphAsItsStrokes(frame, place, ink, 3);
}

} // namespace
