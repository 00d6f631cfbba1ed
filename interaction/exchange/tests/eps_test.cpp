// The EPS writer's primitives, fonts, patterns and bounding box, rendered by ghostscript.

#include "foundation/basics/replacefile.h"
#include "foundation/basics/testing/scratchdir.h"
#include "interaction/exchange/postscript_save.h"
#include "model/exchange/postscript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shell returns non-zero when gs cannot be run, so a machine without ghostscript skips the
// rendering test instead of failing it.
bool HaveGhostscript() {
    return std::system("gs --version >/dev/null 2>&1") == 0;
}

// Writes the header of a 0..10 x 0..5 drawing, the prolog and what paint writes, then renders
// the file with ghostscript; the file's text.
std::string Render(const std::function<void()>& paint, int* gsStatus) {
    // In the program's own folder, removed when it ends.
    static ScratchDir scratch("qm_eps_");
    // The folder lasts as long as the program, so each call overwrites the same test.eps; compare
    // returned texts, not paths.
    const std::string path = scratch.File("test.eps");
    {
        // The block ends the writer's life before ghostscript and Read open the path.
        FILE_ReplacingFile out(path);
        out.Write(PS_HeaderFor(0, 0, 10, 5, 10, 10));
        ps_fill_header(out);
        // The primitives write to this shared pointer and scale by this shared mapping. The scale
        // of 10 matches the 10, 10 given to the header, so the point (9, 4) lands at 90, 40,
        // inside the declared box.
        PS_File = &out;
        PS_Mapping().sx = PS_Mapping().sy = 10;
        paint();
        // Both globals go back before out is destroyed: a leftover PS_File would dangle, and a
        // leftover scale would reach later drawings.
        PS_File = nullptr;
        PS_Mapping() = PS_ViewMapping{};
        out.Printf("showpage\n%%%%EOF\n");
        EXPECT_TRUE(out.Commit());
    }
    // A null gsStatus skips the rendering, so a test that only inspects the text runs without
    // ghostscript.
    if (gsStatus)
        *gsStatus = std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage " +
                                 path + " >/dev/null 2>&1")
                                    .c_str());
    return Read(path);
}

TEST(EpsFonts, FamiliesSelectTheStandardFonts) {
    struct Case {
        const char* family;
        short style;
        const char* font;
    } cases[] = {{"Arial", 3, "Helvetica-BoldOblique"},
                 {"Geneva", 0, "Helvetica"},
                 {"Times New Roman", 1, "Times-Bold"},
                 {"Courier New", 2, "Courier-Oblique"},
                 {"Symbol", 0, "Symbol"},
                 {nullptr, 0, "Helvetica"},
                 {"Times", 7, "Times-BoldItalic"}};
    // In the table style 1 picks bold and 2 the slanted face, so 3 gives both; 7 adds a bit that
    // leaves the name unchanged. A null family falls back to Helvetica.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family ? c.family : "null");
        EXPECT_STREQ(PS_FontName(c.family, c.style), c.font);
    }
}

TEST(EpsHeader, TheBoxIsTheWidenedScaledExtents) {
    // Each extent grows by a tenth of its size at both ends: the width of 10 gives -1 to 11, the
    // height of 5 gives -0.5 to 5.5.
    const std::string h = PS_HeaderFor(0, 0, 10, 5, 1, 1);
    EXPECT_NE(h.find("%%HiResBoundingBox:  -1.000000 -0.500000 11.000000 5.500000\n"),
              std::string::npos)
        << h;
    EXPECT_NE(h.find("%%BoundingBox:  -1 0 11 5\n"), std::string::npos);
    // Searching backwards from position 0 can match only there, so the signature has to be the
    // file's first bytes.
    EXPECT_EQ(h.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    const size_t date = h.find("%%CreationDate: ");
    ASSERT_NE(date, std::string::npos);
    EXPECT_NE(h.find("\n%%EndComments\n\n", date), std::string::npos);
}

TEST(EpsPrimitives, PathsFillsAndTextsRenderInGhostscript) {
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript is not installed";
    int status = -1;
    const std::string text = Render(
        [] {
            const Pt3D line[3] = {Pt3D(1, 1, 0), Pt3D(9, 1, 0), Pt3D(9, 4, 0)};
            PS_Draw(3, line);
            const DPt3D square[4] = {DPt3D(2, 2, 0), DPt3D(3, 2, 0), DPt3D(3, 3, 0),
                                     DPt3D(2, 3, 0)};
            PS_DrawPoly(RGB8(0, 0, 255), 1, 4, square);
            PS_DrawPoly(RGB8(0, 0, 0), 4, 4, square);
            PS_DrawPoly(RGB8(0, 0, 0), 4, 2, square);
            PS_DrawTriangle(RGB8(255, 0, 0), 5.0, 2.0, 6.0, 2.0, 5.5, 3.0);
            PS_Circle(Pt3D(7, 3, 0), 1, 0, 360);
            PS_SetFont("Courier", 12, 0);
            // Unescaped, the first parenthesis would close the PostScript string and showpage
            // would run as an operator.
            PS_DrawText(RGB8(0, 0, 0), 20, 30, "a) (b\\ showpage");
            PS_DrawText(RGB8(0, 0, 0), 20, 30, "");
        },
        &status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find(" 10.000000 10.000000 moveto\n 90.000000 10.000000 lineto\n"),
              std::string::npos)
        << "view points scaled, not shifted nor mirrored";
    EXPECT_NE(text.find("0.000 0.000 1.000 setrgbcolor\nfill\n"), std::string::npos);
    EXPECT_NE(text.find("pat4 8 1 72 300 32 div div setpattern\nfill\n"), std::string::npos);
    EXPECT_NE(text.find("1.000 0.000 0.000 setrgbcolor\nfill stroke\n"), std::string::npos);
    // The centre (7, 3) and the radius 1 are scaled by 10; the angles are not.
    EXPECT_NE(text.find(" 70.000000 30.000000 10.000000 0.000000 360.000000 arc\n"),
              std::string::npos);
    EXPECT_NE(text.find("/Courier findfont 12 scalefont setfont\n"), std::string::npos);
    EXPECT_NE(text.find("(a\\) \\(b\\\\ showpage) show\n"), std::string::npos)
        << "the text cannot end its string";
    size_t shows = 0;
    for (size_t at = text.find(") show"); at != std::string::npos; at = text.find(") show", at + 1))
        ++shows;
    EXPECT_EQ(shows, 1u) << "an empty text writes nothing";
    size_t fills = 0;
    // The newline on each side leaves out the triangle's "fill stroke", so only the solid and the
    // patterned square count.
    for (size_t at = text.find("\nfill\n"); at != std::string::npos;
         at = text.find("\nfill\n", at + 1))
        ++fills;
    EXPECT_EQ(fills, 2u) << "a polygon of two points writes nothing";
}

TEST(EpsPrimitives, ThePrologDefinesFortyPatternsOfThirtyCharacters) {
    const std::string text = Render([] {}, nullptr);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "/pat" + std::to_string(i);
        // The trailing space keeps /pat1 from matching /pat10.
        const size_t at = text.find("\n" + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        // The distance includes one newline, so the line itself has 29 characters: for /pat28, 7
        // for the name and space, 18 for the bracketed digits and 4 for " def". A one-digit name
        // needs one more character elsewhere in its line.
        EXPECT_EQ(text.find('\n', at + 1) - at, 30u) << name;
    }
    EXPECT_NE(text.find("\n/pat28 <0102040810204080> def\n"), std::string::npos);
    EXPECT_NE(text.find("/setpattern {"), std::string::npos);
}

TEST(EpsPrimitives, NothingIsWrittenWithoutAnOpenFile) {
    // This holds because Render clears the pointer before it returns.
    ASSERT_EQ(PS_File, nullptr);
    const Pt3D line[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    PS_Draw(2, line);
    PS_Circle(Pt3D(0, 0, 0), 1, 0, 360);
    PS_DrawText(RGB8(0, 0, 0), 1, 1, "x");
    SUCCEED();
}

} // namespace
