/*
 * Draws one primitive or a few at a time into the fixture's small off-screen port and checks exact
 * pixels, the port's fields and the returned values. The tests steer the drawing through shared
 * state: the application's fields, the render options, the 3D flag and several globals. A test
 * that changes one of these midway puts it back before the checks that depend on it. Most
 * expectations are written out as numbers, while the last two tests work out the whole surface
 * with PaintedByHand and compare it with what the drawing code made.
 */
#include "draw2d_fixture.h"

#include "foundation/basics/testing/scratchdir.h"
#include "model/filemgr/appfolders.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_fontreg.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

RGB8 Fore(SysWindow* port) {
    // The port keeps 16 bits a channel, a byte times 257, so the division is exact: 65535 gives
    // 255 and 32896 gives 128.
    const unsigned short* c = port->port.foreColor;
    return RGB8(static_cast<unsigned char>(c[0] / 257), static_cast<unsigned char>(c[1] / 257),
                static_cast<unsigned char>(c[2] / 257));
}

bool PatternIs(const Pattern& p, const Pattern& q) {
    for (int i = 0; i < 8; ++i)
        if (p.pat[i] != q.pat[i]) return false;
    return true;
}

// Gives 0 when the font is missing; tests that measure or compare text skip themselves then.
short DejaVuSans() {
    return SYS_GetFontNumber("DejaVu Sans");
}

// A colour table built with no colour file to read.
class ScratchTable {
public:
    ScratchTable() {
        const ScratchDir none("qm_draw2d_no_colours_");
        // The folders have to be diverted before the table is built, because its constructor is
        // what would look for a colour file.
        FILE_OverrideBaseFolders(none.Path(), none.Path(), none.Path());
        table_ = std::make_unique<RGBTableClass>();
        FILE_OverrideBaseFolders("", "", "");
        // The drawing code finds the table through this global, while the object here keeps
        // ownership. Two of these alive at once would overwrite each other's pointer.
        rgbTable = table_.get();
    }
    // The body runs before table_ is destroyed, so the global never points at a freed table. It
    // also gives later tests the state without a table that ColourTableIndices starts from.
    ~ScratchTable() { rgbTable = nullptr; }

private:
    std::unique_ptr<RGBTableClass> table_;
};

using Draw2D = Draw2DTest;

TEST_F(Draw2D, FramedRectangleTouchesExactlyItsNormalisedPixels) {
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    const auto before = Snapshot();
    // The corners come in the wrong order, (20, 30) before (10, 15). Sorted they span 10 to 20 and
    // 15 to 30, and since right and bottom are excluded the last pixels are 19 and 29.
    G2D_rect(5, 20, 30, 10, 15, 0);
    const Box b = Changed(before);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 15);
    EXPECT_EQ(b.right, 19);
    EXPECT_EQ(b.bottom, 29);
    EXPECT_EQ(Pixel(10, 15), 0x000000u);
    EXPECT_EQ(Pixel(19, 29), 0x000000u);
    EXPECT_EQ(Pixel(15, 29), 0x000000u);
    EXPECT_EQ(Pixel(11, 16), 0xFFFFFFu) << "a frame, not a fill";
}

TEST_F(Draw2D, RectangleKinds) {
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    struct Case {
        short kind;
        short pattern;
        uint32_t at00, at10; // pixels (0, 0) and (1, 0) of the 8 x 8 rectangle at (8, 8)
    };
    const Case cases[] = {
        {2, 0, 0x000000, 0x000000},  // paint with the pen
        {4, 3, 0x000000, 0xFFFFFF},  // fill with the grey pattern: 1 bits black
        {10, 3, 0x000000, 0xFFFFFF}, // the same
        {7, 0, 0xFFFFFF, 0xFFFFFF},  // white
        {3, 0, 0x000000, 0x000000},  // invert white
        {0, 0, 0xFFFFFF, 0xFFFFFF},  // nothing
        {-1, 0, 0xFFFFFF, 0xFFFFFF}, {11, 0, 0xFFFFFF, 0xFFFFFF},
        {4, 40, 0xFFFFFF, 0xFFFFFF}, // a pattern outside the table draws nothing
    };
    for (const Case& c : cases) {
        // Each case starts from white; the kind that inverts turns black only because of that.
        G2D_rect(7, 0, 0, kWidth, kHeight, 0);
        // Patterns are anchored to the port and repeat every 8 pixels. With its corner at (8, 8)
        // the rectangle therefore shows the first bit of the pattern's first row at that corner.
        G2D_rect(c.kind, 8, 8, 16, 16, c.pattern);
        EXPECT_EQ(Pixel(8, 8), c.at00) << "kind " << c.kind;
        EXPECT_EQ(Pixel(9, 8), c.at10) << "kind " << c.kind;
        EXPECT_EQ(Pixel(16, 16), 0xFFFFFFu) << "right and bottom edges excluded, kind " << c.kind;
    }
    // Erasing takes the background colour.
    G2D_rect(2, 8, 8, 16, 16, 0);
    // Only red goes to 0 while green and blue stay full, which makes the erased pixel 0x00FFFF.
    world->backColor[0] = 0;
    G2D_rect(1, 8, 8, 16, 16, 0);
    EXPECT_EQ(Pixel(12, 12), 0x00FFFFu);
    world->backColor[0] = 65535;

    // The rounded fill leaves the corners; the band of kind 9 inverts each pixel once, also
    // where its sides meet in a small rectangle.
    G2D_rect(7, 0, 0, kWidth, kHeight, 0);
    G2D_rect(6, 0, 0, 20, 20, 1);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(10, 0), 0x000000u);
    EXPECT_EQ(Pixel(10, 10), 0x000000u);
    G2D_rect(7, 0, 0, kWidth, kHeight, 0);
    // The band is two pixels wide, so in a square of three the left side covers columns 30 and 31
    // and the right side 31 and 32. Were the sides inverted one by one, column 31 would flip twice
    // and come out white.
    G2D_rect(9, 30, 30, 33, 33, 0);
    for (int y = 30; y < 33; ++y)
        for (int x = 30; x < 33; ++x)
            EXPECT_EQ(Pixel(x, y), 0x000000u) << x << "," << y;
    G2D_rect(9, 0, 0, 10, 10, 0);
    EXPECT_EQ(Pixel(1, 1), 0x000000u);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(8, 5), 0x000000u);
}

TEST_F(Draw2D, InvertingTwiceRestoresEveryPixel) {
    // A background of colours and patterns.
    G2D_setRGBcolor(RGB8(30, 90, 160));
    G2D_rect(4, 0, 0, kWidth, kHeight, 24);
    G2D_setRGBcolor(RGB8(200, 40, 10));
    G2D_oval(2, 5, 5, 50, 40, 0);
    // Taken after the background is painted, since this is the state that two passes must bring
    // back.
    const auto before = Snapshot();
    const short sans = DejaVuSans();
    // The lambda sets its own pen modes, so the second pass starts with the same pen as the first.
    // The shapes overlap freely: what matters is that each flips the same pixels in both passes.
    auto drawAll = [&] {
        G2D_pendrawmode(2, 3, 1);
        G2D_line2d(2, 2, 60, 30);
        G2D_line2d(60, 2, 3, 44);
        G2D_box(4, 4, 40, 30);
        G2D_rect(2, 20, 10, 35, 25, 0);
        G2D_rect(5, 12, 8, 44, 40, 0);
        G2D_oval(2, 30, 20, 60, 46, 0);
        G2D_oval(5, 1, 1, 30, 30, 0);
        kvoPoint top;
        top.x = 30;
        top.y = 0;
        G2D_Arc(10, 5, 50, 45, top, 200);
        const short xs[5] = {5, 40, 60, 30, 10};
        const short ys[5] = {40, 2, 30, 46, 20};
        G2D_DrawPoly(0, 5, xs, ys, 2);
        G2D_showpnt(30, 30);
        G2D_hilite_pt(15, 15, 2);
        G2D_rect(3, 0, 0, 10, 10, 0);
        G2D_rect(9, 3, 3, 50, 44, 0);
        G2D_StripLine(0, 20, 63, 20, 0);
        // Back to a width of one for the slanted strip line; the level one before it runs with the
        // pen of width three.
        G2D_pendrawmode(2, 1, 1);
        G2D_StripLine(5, 0, 60, 47, 0);
        // Without the font the test still runs, because inverting twice must restore the surface
        // whatever glyphs are drawn.
        if (sans) gPromptFont = sans;
        G2D_DrawTextXOR(4, 30, "XOR text", 1);
        G2D_DrawTextXOR(4, 42, "Quillmark", 0);
    };
    drawAll();
    // Without this check the test would also pass if nothing had been drawn at all.
    EXPECT_GE(Changed(before).left, 0) << "the first pass changes the surface";
    drawAll();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Draw2D, PenModesPatternsAndWidths) {
    // Mode 2 inverts and pattern 0 is white. The width of 3 asked for is not kept.
    G2D_pendrawmode(2, 3, 0);
    EXPECT_EQ(world->port.penMode, patXor);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatWhite));
    EXPECT_EQ(world->port.penSize, 1) << "inverting with white forces the width 1";
    EXPECT_EQ(gPenWidth, 1);
    EXPECT_EQ(fields.penMode, 2);
    G2D_pendrawmode(-2, 2, 1002);
    // The mode is stored as one byte, so -2 becomes 256 - 2 = 254, or 0xFE.
    EXPECT_EQ(fields.penMode, 0xFE) << "the low byte of the mode";
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatterns[8]));
    G2D_pendrawmode(10, 2, 1000);
    EXPECT_EQ(world->port.penMode, patOr);
    // Pattern numbers from 1000 on are not plain offsets into the table: 1000 gives entry 26, 1002
    // entry 8 and 1003 entry 27.
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatterns[26]));
    G2D_pendrawmode(1, 2, 1003);
    EXPECT_EQ(world->port.penMode, patCopy);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatterns[27]));
    G2D_pendrawmode(1, 2, 500);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatterns[27])) << "outside the table: kept";

    fields.printing = 1;
    fields.printerScale = 1.0f;
    G2D_pendrawmode(1, 3, 1);
    EXPECT_EQ(world->port.penSize, 2) << "3 x 1.0 x 0.5 = 1.5 rounds to 2";
    fields.printerScale = 3.0f;
    G2D_pendrawmode(1, 3, 1);
    // 3 x 3.0 x 0.5 = 4.5 rounds up to 5.
    EXPECT_EQ(world->port.penSize, 5);
    fields.printerScale = 0.1f;
    G2D_pendrawmode(1, 3, 1);
    // 3 x 0.1 x 0.5 = 0.15 would round to 0, a pen that draws nothing.
    EXPECT_EQ(world->port.penSize, 1) << "at least 1";
    fields.printing = 0;

    // G2D_PenWidth returns the width that was set before the call, so a caller can put it back: 1
    // here, then 7 below.
    EXPECT_EQ(G2D_PenWidth(7), 1);
    EXPECT_EQ(world->port.penSize, 7);
    fields.draw3D = 1;
    EXPECT_EQ(G2D_PenWidth(4), 7);
    // With the 3D flag up the new width goes to gPenWidth only, and the port keeps its 7.
    EXPECT_EQ(world->port.penSize, 7) << "the 3D layer draws the lines";
    G2D_pendrawmode(2, 9, 1);
    // G2D_pendrawmode changes nothing in this state: the width stays at 4 and does not become 9.
    EXPECT_EQ(gPenWidth, 4);
    fields.draw3D = 0;

    G2D_SetPenPattern(-3);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatGrey));
    G2D_SetPenPattern(-2);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatBlack));
    // Set to black first so that the reset to white can be seen, which happens even when the
    // pattern number is refused.
    world->port.bkPat = gPatBlack;
    // The table ends at entry 39, so 40 is the first number refused.
    G2D_SetPenPattern(40);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatBlack)) << "refused";
    EXPECT_TRUE(PatternIs(world->port.bkPat, gPatWhite)) << "the background is white anyway";
    G2D_SetPenPattern(5);
    EXPECT_TRUE(PatternIs(world->port.penPat, gPatterns[5]));
    EXPECT_TRUE(PatternIs(gPatterns[0], gPatterns[1]));
    EXPECT_TRUE(PatternIs(gPatterns[39], Pattern()));
}

TEST_F(Draw2D, ThickLinesHangBelowAndRightOfThePen) {
    G2D_pendrawmode(1, 3, 1);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    const auto before = Snapshot();
    // The pen's top left corner visits columns 10 to 20 on row 10 and covers three pixels each
    // way, so the paint ends at column 22 and row 12.
    G2D_line2d(10, 10, 20, 10);
    const Box b = Changed(before);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 22);
    EXPECT_EQ(b.bottom, 12);
    G2D_MoveTo(30, 30);
    // Changing the pen after G2D_MoveTo keeps the position, and the line still starts at (30, 30).
    G2D_pendrawmode(1, 1, 1);
    G2D_LineTo(33, 40);
    EXPECT_EQ(world->port.penLoc.h, 33);
    EXPECT_EQ(Pixel(30, 30), 0x000000u);
    EXPECT_EQ(Pixel(33, 40), 0x000000u) << "both ends are drawn";
}

TEST_F(Draw2D, ColourMappingForScreensAndPrinting) {
    struct Case {
        bool options;
        short depth;
        unsigned char printing;
        RGB8 in, shown;
    };
    // On a one-bit screen a single channel of 120 is enough for black, although the mean of (120,
    // 200, 200) is 173; with all channels at 121 the colour turns white. In printing only exact
    // white is turned to black, so (254, 255, 255) passes. Without render options (200, 10, 10)
    // becomes black while (255, 10, 10) is kept.
    const Case cases[] = {
        {true, 32, 0, RGB8(120, 200, 200), RGB8(120, 200, 200)},
        {true, 1, 0, RGB8(120, 200, 200), RGB8(0, 0, 0)},
        {true, 1, 0, RGB8(121, 121, 121), RGB8(255, 255, 255)},
        {true, 32, 1, RGB8(255, 255, 255), RGB8(0, 0, 0)},
        {true, 32, 1, RGB8(254, 255, 255), RGB8(254, 255, 255)},
        {false, 32, 0, RGB8(200, 10, 10), RGB8(0, 0, 0)},
        {false, 32, 0, RGB8(255, 10, 10), RGB8(255, 10, 10)},
    };
    for (const Case& c : cases) {
        RenderOptionsExist = c.options;
        RenderOptions.pixelDepth = c.depth;
        fields.printing = c.printing;
        EXPECT_EQ(G2D_setRGBcolor(c.in), 0);
        EXPECT_TRUE(Fore(world) == c.shown)
            << int(c.in.red) << "," << int(c.in.green) << " depth " << c.depth;
    }
    // The checks below need the full-colour screen again.
    RenderOptionsExist = true;
    RenderOptions.pixelDepth = 32;
    fields.printing = 0;

    // While a 3D view is drawn the colour goes to the 3D layer.
    G2D_setRGBcolor(RGB8(1, 1, 1));
    fields.draw3D = 1;
    // The flag alone is not enough: the result is 1 only once the 3D layer has been started and
    // has taken the colour.
    EXPECT_EQ(G2D_setRGBcolor(RGB8(9, 8, 7)), 0) << "no 3D layer yet";
    ASSERT_TRUE(Start3D());
    EXPECT_EQ(G2D_setRGBcolor(RGB8(9, 8, 7)), 1);
    EXPECT_TRUE(SYS_3DLastColor() == RGB8(9, 8, 7));
    // The port keeps the colour set before the flag went up.
    EXPECT_TRUE(Fore(world) == RGB8(1, 1, 1));
    fields.draw3D = 0;

    // A triangle takes its colour as it is, even on a one-bit screen.
    RenderOptions.pixelDepth = 1;
    G2D_DrawTriangle(RGB8(10, 20, 30), 2, 2, 20, 2, 2, 20);
    EXPECT_EQ(Pixel(4, 4), 0x0A141Eu);
    // The long side runs where x + y = 22, so (19, 19) lies well outside and (4, 4) inside.
    EXPECT_EQ(Pixel(19, 19), 0xFFFFFFu);
    RenderOptions.pixelDepth = 32;
}

TEST_F(Draw2D, ColourTableIndices) {
    EXPECT_EQ(G2D_setcolor(1), 0);
    EXPECT_TRUE(Fore(world) == RGB8(255, 255, 255)) << "white before the table exists";
    // Installed for the rest of the test; the two checks above need the global to be null.
    ScratchTable table;
    G2D_setcolor(2);
    EXPECT_TRUE(Fore(world) == RGB8(255, 0, 0));
    fields.printing = 1;
    // Entry 1 is white, which would not show on paper, so the black of entry 0 is taken.
    G2D_setcolor(1);
    EXPECT_TRUE(Fore(world) == RGB8(0, 0, 0)) << "white prints as entry 0";
    fields.printing = 0;
    RenderOptions.pixelDepth = 1;
    G2D_setcolor(7);
    EXPECT_TRUE(Fore(world) == RGB8(0, 0, 0)) << "magenta is black on one bit";
    G2D_setcolor(8);
    EXPECT_TRUE(Fore(world) == RGB8(0, 0, 0));
    G2D_setcolor(1);
    EXPECT_TRUE(Fore(world) == RGB8(255, 255, 255));
    RenderOptions.pixelDepth = 32;
    RenderOptionsExist = false;
    G2D_setcolor(2);
    EXPECT_TRUE(Fore(world) == RGB8(0, 0, 0)) << "without render options only white stays";
    RenderOptionsExist = true;
    fields.draw3D = 1;
    ASSERT_TRUE(Start3D());
    // As with G2D_setRGBcolor, 1 means that the 3D layer took the colour, here entry 4, green.
    EXPECT_EQ(G2D_setcolor(4), 1);
    EXPECT_TRUE(SYS_3DLastColor() == RGB8(0, 255, 0));
    fields.draw3D = 0;
}

TEST_F(Draw2D, NestedColourBracketsRestoreTheirOwnColours) {
    const RGB8 x(1, 2, 3), a(10, 10, 10), b(20, 20, 20);
    G2D_setRGBcolor(x);
    // Copies, because a push may change the colour it is given; a and b stay as they were for the
    // checks.
    RGB8 ca = a, cb = b;
    G2D_pushRGBcolor(&ca);
    EXPECT_TRUE(Fore(world) == a);
    G2D_pushRGBcolor(&cb);
    EXPECT_TRUE(Fore(world) == b);
    G2D_popRGBcolor();
    EXPECT_TRUE(Fore(world) == a) << "the inner bracket gives back the outer one's colour";
    G2D_popRGBcolor();
    EXPECT_TRUE(Fore(world) == x);
    // One pop more than there were pushes: callers that lose count do no harm to the current
    // colour.
    G2D_popRGBcolor();
    EXPECT_TRUE(Fore(world) == x) << "an empty list changes nothing";

    // The colour pushed is mapped in place for a one-bit screen.
    RenderOptions.pixelDepth = 1;
    // All three channels lie above 120, so on one bit the colour becomes white.
    RGB8 light(200, 200, 130);
    G2D_pushRGBcolor(&light);
    EXPECT_TRUE(light == RGB8(255, 255, 255));
    // A null colour still opens a bracket and needs its own pop; the white pushed before it stays
    // current through both calls.
    G2D_pushRGBcolor(nullptr);
    G2D_popRGBcolor();
    EXPECT_TRUE(Fore(world) == RGB8(255, 255, 255));
    // The depth goes back before the last pop, so that x, whose channels are all dark, is not
    // compared as a one-bit colour.
    RenderOptions.pixelDepth = 32;
    G2D_popRGBcolor();
    EXPECT_TRUE(Fore(world) == x);
}

TEST_F(Draw2D, ShadeColoursAndTheBackgroundCopy) {
    RGB8 out;
    // The result points at one shared record that the next call overwrites. A caller that needs
    // the colour for longer must copy it or pass a place for it, as out does here.
    RGB8* record = G2D_GetShadeColor(8, &out);
    EXPECT_TRUE(out == RGB8(216, 216, 242));
    EXPECT_TRUE(*record == out);
    EXPECT_EQ(G2D_GetShadeColor(0, nullptr), record) << "one record, overwritten";
    EXPECT_TRUE(*record == RGB8(128, 128, 128));
    // All of these numbers give black, the negative one and the one far too large included.
    for (short n : {short(2), short(3), short(9), short(200), short(-1)})
        EXPECT_TRUE(*G2D_GetShadeColor(n, nullptr) == RGB8(0, 0, 0)) << n;
    EXPECT_TRUE(G2D_SetGlobalBGColor(RGB8(4, 5, 6)) == RGB8(4, 5, 6));
}

TEST_F(Draw2D, ColourPickerAnswers) {
    // Static because the responder below captures nothing and so cannot reach a local variable.
    static unsigned short seen[3];
    short index = -1;
    RGB8 colour(255, 0, 0);
    EXPECT_EQ(G2D_PickColor(&index, &colour, 0, 0), 0) << "no picker: cancelled";
    SYS_SetColorPickerResponder(
        [](const char*, const unsigned short start[3], unsigned short picked[3]) {
            for (int i = 0; i < 3; ++i)
                seen[i] = start[i];
            picked[0] = 0;
            // 32896 is 128 x 257, so the channel comes back as exactly 128.
            picked[1] = 32896;
            picked[2] = 65535;
            return true;
        });
    EXPECT_EQ(G2D_PickColor(&index, &colour, 0, 0), 1);
    EXPECT_EQ(seen[0], 65535);
    // With index at -1 the picker starts from the colour passed in, and the green of (255, 0, 0)
    // is 0.
    EXPECT_EQ(seen[1], 0);
    EXPECT_TRUE(colour == RGB8(0, 128, 255));
    EXPECT_EQ(index, -1) << "the index is never changed";
    index = 3;
    G2D_PickColor(&index, &colour, 0, 0);
    // The colour is now (0, 128, 255), so a start from it would have given 32896 here.
    EXPECT_EQ(seen[1], 65535) << "a table index starts from white";
    SYS_SetColorPickerResponder(
        [](const char*, const unsigned short*, unsigned short*) { return false; });
    colour = RGB8(1, 2, 3);
    EXPECT_EQ(G2D_PickColor(&index, &colour, 0, 0), 0);
    // A cancelled pick leaves the caller's colour alone.
    EXPECT_TRUE(colour == RGB8(1, 2, 3));
    EXPECT_EQ(WM_GetPort(), world) << "the port is kept";
    // The responder is global, and one left in place would answer for later tests.
    SYS_SetColorPickerResponder(nullptr);
}

TEST_F(Draw2D, NumbersAreFormattedIntoTheirWidth) {
    const short sans = DejaVuSans();
    if (!sans) GTEST_SKIP() << "DejaVu Sans is not installed";
    G2D_setRGBcolor(RGB8(0, 0, 0));
    // The formatted string cannot be seen from outside, so each number is compared as pixels with
    // the text it should equal. Clearing and setting the font anew gives both sides the same
    // start.
    auto pixelsOf = [&](auto draw) {
        G2D_rect(7, 0, 0, kWidth, kHeight, 0);
        SYS_SetFont(sans, 12, 0);
        draw();
        return Snapshot();
    };
    EXPECT_EQ(pixelsOf([] { G2D_writei(0, 20, 42, 5); }),
              pixelsOf([] { G2D_writes(0, 20, "   42"); }));
    // A width too small for the number cuts off no digits: five are drawn although two were asked
    // for.
    EXPECT_EQ(pixelsOf([] { G2D_writei(0, 20, 40000, 2); }),
              pixelsOf([] { G2D_writes(0, 20, "40000"); }));
    EXPECT_EQ(pixelsOf([] { G2D_writer(0, 20, 3.14159, 6, 2); }),
              pixelsOf([] { G2D_writes(0, 20, "  3.14"); }));
    // Shows that null text differs from a drawn digit, so the equal snapshots above do not come
    // from text that never reached the surface.
    EXPECT_NE(pixelsOf([] { G2D_writes(0, 20, "1"); }),
              pixelsOf([] { G2D_writes(0, 20, nullptr); }));
    fields.draw3D = 1;
    // Null text draws nothing, so equal snapshots mean that the digit drew nothing either.
    EXPECT_EQ(pixelsOf([] { G2D_writes(0, 20, "1"); }),
              pixelsOf([] { G2D_writes(0, 20, nullptr); }))
        << "no 2D text while a 3D view is drawn";
    fields.draw3D = 0;
}

TEST_F(Draw2D, TextWidthsFontsAndSizes) {
    const short sans = DejaVuSans();
    if (!sans) GTEST_SKIP() << "DejaVu Sans is not installed";
    SYS_SetFont(sans, 12, 0);
    // Longer than the limit, so that measuring it shows the cut.
    const std::string text(300, 'm');
    EXPECT_EQ(G2D_getstrwidth(text.c_str(), nullptr),
              G2D_getstrwidth(text.substr(0, 254).c_str(), nullptr))
        << "texts are cut to 254 characters";
    short height = 0;
    const short plain = G2D_getstrwidth("Width", &height);
    EXPECT_GT(plain, 20);
    EXPECT_GT(height, 10);
    EXPECT_EQ(G2D_getstrwidth(nullptr, nullptr), 0);
    SYS_SetFont(sans, 24, 0);
    // Doubling the size need not double the width exactly, so only a growth of more than half is
    // asked for.
    EXPECT_GT(G2D_getstrwidth("Width", nullptr), plain * 3 / 2);
    // 64 + 256 = 320 does not fit a byte, and its low byte is 64.
    SYS_SetFont(sans, 12, 64 | 256);
    EXPECT_EQ(world->port.txFace, 64) << "the low byte of the style";
    // The word has five characters, hence plain + 5.
    EXPECT_EQ(G2D_getstrwidth("Width", nullptr), plain + 5) << "extended: a pixel a character";
    SYS_SetFont(32000, 30, 1);
    EXPECT_EQ(world->port.txSize, 12) << "the stroke font changes nothing";
    EXPECT_EQ(world->port.txFace, 64);

    fields.printing = 1;
    fields.printerScale = 2.5f;
    SYS_SetFont(sans, 9, 0);
    // 9 x 2.5 = 22.5 is cut to 22, unlike the printed pen width, which is rounded.
    EXPECT_EQ(world->port.txSize, 22) << "9 x 2.5 truncated";
    fields.printing = 0;
    SYS_SetAppState(nullptr);
    // The style still takes effect without the state, while the size of 40 is ignored and the 22
    // from the printing step stays.
    SYS_SetFont(sans, 40, 1);
    EXPECT_EQ(world->port.txSize, 22) << "no size without the application state";
    EXPECT_EQ(world->port.txFace, 1);
    // The steps below set fields and expect them to be used, so the state must be back in place.
    SYS_SetAppState(&refs);

    TextData td;
    td.fontId = sans;
    td.pixelSize = 18;
    td.style = 0;
    // This overload selects the font of td before it measures and does not put the old one back,
    // which is why the plain call after it gives the same width.
    const short selected = G2D_getstrwidth(td, "Width", &height);
    EXPECT_EQ(selected, G2D_getstrwidth("Width", nullptr));
    EXPECT_EQ(height, 18);
    EXPECT_EQ(world->port.txSize, 18) << "the text data's font stays selected";

    fields.textFont = sans;
    fields.textSize = 14;
    fields.textStyle = 2;
    // Font, size and style are taken from the application's fields; setting the fields alone does
    // not touch the port.
    G2D_setcurfont();
    EXPECT_EQ(world->port.txSize, 14);
    EXPECT_EQ(world->port.txFace, 2);

    short ascent = 0, descent = 0;
    SYS_CurFontInfo(&ascent, &descent);
    EXPECT_GT(ascent, 9);
    EXPECT_GT(descent, 1);
}

TEST_F(Draw2D, KeptGlyphsDrawAsFreshOnesAndGoWithTheFonts) {
    const short sans = DejaVuSans();
    if (!sans) GTEST_SKIP() << "DejaVu Sans is not installed";
    G2D_setRGBcolor(RGB8(0, 0, 0));
    struct Case {
        short size;
        short style;
        short mode;
    } cases[] = {{12, 0, srcOr}, {24, 0, srcOr}, {12, 1, srcOr}, {9, 2, srcXor}, {12, 0, srcXor}};
    // Draws one case and measures the same text, so a kept glyph must match a fresh one in its
    // pixels as well as in its width and height.
    auto pixelsOf = [&](const Case& c) {
        G2D_rect(7, 0, 0, kWidth, kHeight, 0);
        SYS_SetFont(sans, c.size, c.style);
        world->port.txMode = c.mode;
        G2D_writes(2, 30, "Qg\xc5");
        // The text mode belongs to the port and outlives the call, so it goes back before the next
        // case.
        world->port.txMode = srcOr;
        short h = 0;
        const short w = G2D_getstrwidth("Qg\xc5", &h);
        return std::make_pair(Snapshot(), std::make_pair(w, h));
    };
    SYS_ResetFontFamilies();
    EXPECT_EQ(sys2d::GlyphCacheSize(), 0u) << "a font reset empties the cache";
    std::vector<std::pair<std::vector<uint32_t>, std::pair<short, short>>> cold;
    for (const Case& c : cases) {
        // Emptied inside the loop, because the cases share a face and sometimes a size, and a
        // glyph kept from an earlier case would not count as fresh.
        SYS_ResetFontFamilies(); // every case from an empty cache
        cold.push_back(pixelsOf(c));
    }
    // Makes sure that glyphs are kept at all; otherwise the comparison below would prove nothing
    // about the cache.
    EXPECT_GT(sys2d::GlyphCacheSize(), 0u);
    // Warm, in an order where every size follows another size of the same face.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i) {
            // The first round goes through the cases from 0 to 4 and the second from 4 to 0, so
            // cases meet the cache after different neighbours.
            const size_t k = round ? std::size(cases) - 1 - i : i;
            SCOPED_TRACE(testing::Message() << "size " << cases[k].size << " style "
                                            << cases[k].style << " mode " << cases[k].mode);
            EXPECT_EQ(pixelsOf(cases[k]), cold[k]);
        }
    SYS_InitFonts();
    EXPECT_EQ(sys2d::GlyphCacheSize(), 0u) << "reloading the fonts empties the cache";
}

TEST_F(Draw2D, PlusSignsAndHighlightedPoints) {
    G2D_setRGBcolor(RGB8(0, 0, 0));
    const auto before = Snapshot();
    // The sign is two crossing bars, each six pixels long and two thick: columns 17 to 22 and rows
    // 17 to 22, meeting in the square from 19 to 20.
    G2D_showpnt(20, 20);
    EXPECT_EQ(Pixel(17, 19), 0x000000u);
    EXPECT_EQ(Pixel(22, 20), 0x000000u);
    EXPECT_EQ(Pixel(19, 17), 0x000000u);
    EXPECT_EQ(Pixel(20, 22), 0x000000u);
    EXPECT_EQ(Pixel(19, 19), 0xFFFFFFu) << "the centre is inverted twice";
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(17, 17), 0xFFFFFFu);
    // The sign is drawn by inversion, so the same call takes it away again.
    G2D_showpnt(20, 20);
    EXPECT_EQ(Snapshot(), before);

    G2D_pendrawmode(1, 1, 1);
    G2D_hilite_pt(10, 10, 1);
    const Box b = Changed(before);
    EXPECT_EQ(b.left, 8);
    EXPECT_EQ(b.right, 11);
    // Size 0 draws the same mark as size 1, so this call removes the one above.
    G2D_hilite_pt(10, 10, 0);
    EXPECT_EQ(Snapshot(), before);
    // A size that is not known draws nothing.
    G2D_hilite_pt(10, 10, 7);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Draw2D, SnapGlyphsSmallAndLarge) {
    G2D_setRGBcolor(RGB8(0, 0, 0));
    const auto before = Snapshot();
    // Small: hot spot (3, 4), an X.
    const unsigned char small[10] = {3, 4, 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    // The hot spot lands on (20, 20), so the glyph starts at (20 - 3, 20 - 4) = (17, 16). Its
    // first row, 0x81, sets columns 17 and 24 only.
    G2D_SnapPtDraw(20, 20, small, 2);
    EXPECT_EQ(Pixel(17, 16), 0x000000u) << "the top-left pixel";
    EXPECT_EQ(Pixel(24, 23), 0x000000u);
    EXPECT_EQ(Pixel(18, 16), 0xFFFFFFu);
    G2D_SnapPtDraw(20, 20, small, 2);
    EXPECT_EQ(Snapshot(), before);
    // Large: 16 wide, rows of (16 + 15) / 8 = 3 bytes.
    const unsigned char large[4 + 6] = {0x80 | 0, 0, 16, 2, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00};
    G2D_SnapPtDraw(30, 30, large, 1);
    EXPECT_EQ(Pixel(30, 30), 0x000000u);
    EXPECT_EQ(Pixel(45, 30), 0x000000u);
    // With rows of two bytes the second row would begin at the 0x00 and this pixel would stay
    // white.
    EXPECT_EQ(Pixel(30, 31), 0x000000u);
    EXPECT_EQ(Pixel(31, 31), 0xFFFFFFu) << "the second row starts at byte 3";
    // For the large form 0 and 1 draw the same pixels, so the second call undoes the first.
    G2D_SnapPtDraw(30, 30, large, 0);
    EXPECT_EQ(Snapshot(), before);
    // A null glyph is accepted and draws nothing.
    G2D_SnapPtDraw(30, 30, nullptr, 1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Draw2D, ArcsPolygonsPixelsAndClipping) {
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    const auto before = Snapshot();
    kvoPoint top;
    top.x = 25;
    // Straight above the centre (25, 25) and far outside the box: the start point gives only a
    // direction and need not lie on the oval.
    top.y = -50;
    G2D_Arc(10, 10, 40, 40, top, 89.6); // a quarter from 12 o'clock clockwise
    const Box b = Changed(before);
    EXPECT_GE(b.left, 24);
    EXPECT_LE(b.bottom, 26);
    EXPECT_EQ(b.right, 39);
    EXPECT_EQ(b.top, 10);

    G2D_rect(7, 0, 0, kWidth, kHeight, 0);
    const short xs[3] = {0, 30, 0};
    const short ys[3] = {0, 0, 30};
    // The pattern is anchored to the port, not to the polygon, so the bit at (2, 2) can be read
    // straight from the pattern.
    G2D_DrawPoly(3, 3, xs, ys, 1);
    EXPECT_EQ(Pixel(2, 2), 0x000000u) << "grey pattern: (2, 2) is a 1 bit";
    EXPECT_EQ(Pixel(3, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(29, 29), 0xFFFFFFu);
    const auto filled = Snapshot();
    // Three calls that must draw nothing: too few points, a null array and an unknown last
    // argument.
    G2D_DrawPoly(3, 2, xs, ys, 1);
    G2D_DrawPoly(3, 3, nullptr, ys, 1);
    G2D_DrawPoly(3, 3, xs, ys, 5);
    EXPECT_EQ(Snapshot(), filled);
    G2D_DrawPoly(0, 3, xs, ys, 0);
    EXPECT_EQ(Pixel(12, 4), 0x000000u) << "pattern 20's first row: bits 0 and 4";

    // 300 is cut to 255 and -4 raised to 0, which gives 0x01FF00.
    EXPECT_EQ(G2D_setpixel(50, 40, 1, 300, -4), 1);
    EXPECT_EQ(Pixel(50, 40), 0x01FF00u) << "channels kept within 0 to 255";
    SYS_SetAppState(nullptr);
    // The result is 1 although nothing is drawn, so it does not tell whether the pixel was set.
    EXPECT_EQ(G2D_setpixel(51, 40, 9, 9, 9), 1);
    EXPECT_EQ(Pixel(51, 40), 0xFFFFFFu) << "nothing without the application state";
    SYS_SetAppState(&refs);

    G2D_rect(7, 0, 0, kWidth, kHeight, 0);
    // Sorted, the corners leave columns 10 to 39 and rows 10 to 29 open, right and bottom excluded
    // as for rectangles.
    G2D_WinClip(40, 30, 10, 10); // corners in any order
    G2D_rect(2, 0, 0, kWidth, kHeight, 0);
    EXPECT_EQ(Pixel(10, 10), 0x000000u);
    EXPECT_EQ(Pixel(39, 29), 0x000000u);
    EXPECT_EQ(Pixel(40, 29), 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 20), 0xFFFFFFu);
}

TEST_F(Draw2D, ShapesWaitWhileA3DViewIsDrawn) {
    const auto before = Snapshot();
    // The flag alone holds the shapes back; no 3D layer is started in this test.
    fields.draw3D = 1;
    G2D_rect(2, 0, 0, 10, 10, 0);
    G2D_oval(2, 0, 0, 10, 10, 0);
    const short xs[3] = {0, 30, 0};
    const short ys[3] = {0, 0, 30};
    G2D_DrawPoly(1, 3, xs, ys, 1);
    G2D_DrawTriangle(RGB8(0, 0, 0), 0, 0, 9, 0, 0, 9);
    kvoPoint p;
    G2D_Arc(0, 0, 20, 20, p, 180);
    EXPECT_EQ(Snapshot(), before);
    fields.draw3D = 0;
}

// The pixels a pen paints, worked out pixel by pixel: a paint applied once to every pixel of
// covered inside clip, from the port's pixels before.
std::vector<uint32_t> PaintedByHand(const std::vector<uint32_t>& before,
                                    const std::vector<uint8_t>& covered, const RasterRect& clip,
                                    const RasterPaint& paint, int width) {
    std::vector<uint32_t> out = before;
    // Mixes c over d channel by channel with a weight of a out of 255. Adding 127 rounds to the
    // nearest value, and full coverage gives c exactly: (255 x c + 127) / 255 = c.
    auto blend = [](uint32_t d, uint32_t c, unsigned a) {
        uint32_t o = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t dc = (d >> shift) & 0xFF, cc = (c >> shift) & 0xFF;
            o |= ((cc * a + dc * (255u - a) + 127u) / 255u) << shift;
        }
        return o;
    };
    for (size_t i = 0; i < out.size(); ++i) {
        const int x = int(i) % width, y = int(i) / width;
        const unsigned a = covered[i];
        if (!a || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
        // The highest bit of a row is its leftmost pixel. The pattern repeats from the port's
        // origin, so x = 9 reads bit 6, just as x = 1 does.
        const bool on = (paint.pattern.pat[y & 7] >> (7 - (x & 7))) & 1;
        uint32_t& d = out[i];
        if (paint.kind == RasterPaint::Invert || paint.mode == patXor) {
            // Inverting knows no half tones: coverage of 128 or more flips the pixel and less
            // leaves it alone. The kind Invert ignores the pattern, while patXor flips only where
            // its bit is 1.
            if ((on || paint.kind == RasterPaint::Invert) && a >= 128) d ^= 0xFFFFFF;
        } else if (paint.mode == patOr) {
            // Or and Bic leave pixels under a 0 bit untouched; they differ in the colour laid
            // under a 1 bit, foreground or background.
            if (on) d = blend(d, paint.fore, a);
        } else if (paint.mode == patBic) {
            if (on) d = blend(d, paint.back, a);
        } else {
            // Copy paints every covered pixel, with the background colour under the 0 bits.
            d = blend(d, on ? paint.fore : paint.back, a);
        }
    }
    return out;
}

// A background of colours and a pattern over the whole port, so that every mode shows.
void Background() {
    // Leaves its own foreground colour behind, so callers set theirs afterwards.
    G2D_setRGBcolor(RGB8(30, 90, 160));
    G2D_rect(4, 0, 0, 64, 48, 24);
    G2D_setRGBcolor(RGB8(200, 40, 10));
    G2D_oval(2, 5, 5, 50, 40, 0);
}

TEST_F(Draw2D, LinesPaintTheUnionOfTheirPenPositionsOnce) {
    struct Case {
        short mode, width, pattern;
        short clip[4]; // all 0: the whole port
    };
    const Case cases[] = {
        {1, 1, 1, {0, 0, 0, 0}},     {1, 1, 1002, {0, 0, 0, 0}},     {1, 3, 13, {0, 0, 0, 0}},
        {10, 2, 11, {0, 0, 0, 0}},   {2, 1, 1, {0, 0, 0, 0}},        {2, 4, 1, {0, 0, 0, 0}},
        {-2, 5, 1003, {0, 0, 0, 0}}, {1, 2, 3, {7, 5, 41, 30}},      {2, 3, 1, {13, 9, 50, 40}},
        {1, 1, 0, {0, 0, 0, 0}},     {10, 6, 1001, {0, 11, 64, 12}},
    };
    // A fixed seed gives the same lines in every run, so the line number in a failure message can
    // be found again.
    uint32_t seed = 12345;
    auto next = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        // Both bounds can occur. The lowest eight bits are dropped because in a generator of this
        // kind they repeat after a short cycle.
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " width " << c.width << " pattern "
                                        << c.pattern << " clip " << c.clip[0]);
        // The case before may have left a narrow clip, which would keep the background from
        // covering the port.
        G2D_WinClip(0, 0, kWidth, kHeight);
        Background();
        G2D_setRGBcolor(RGB8(10, 150, 60));
        G2D_pendrawmode(c.mode, c.width, c.pattern);
        RasterRect clip{0, 0, kWidth, kHeight};
        if (c.clip[2] > 0) {
            G2D_WinClip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
            // The expected clip must not reach past the port, whatever the case asks for.
            clip = RAS_Intersect(clip, RasterRect{c.clip[0], c.clip[1], c.clip[2], c.clip[3]});
        }
        // Read back from the port, because G2D_pendrawmode can set another width than the one
        // asked for.
        const int pen = world->port.penSize;
        for (int k = 0; k < 60; ++k) {
            // Short and long, in every direction, often reaching past the port.
            const int x1 = next(-20, kWidth + 20), y1 = next(-20, kHeight + 20);
            // Every third line runs between two random points; the others end at most 9 pixels
            // from their start in each direction.
            const int x2 = k % 3 ? x1 + next(-9, 9) : next(-20, kWidth + 20);
            const int y2 = k % 3 ? y1 + next(-9, 9) : next(-20, kHeight + 20);
            std::vector<uint8_t> covered(size_t(kWidth) * kHeight, 0);
            const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
            const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
            // A whole-number Bresenham walk that includes both end points. At each position the
            // pen's square is marked, not painted, so a pixel under several positions counts once
            // and an inverting pen flips it once.
            for (int x = x1, y = y1, err = dx + dy;;) {
                for (int py = y; py < y + pen; ++py)
                    for (int px = x; px < x + pen; ++px)
                        if (px >= 0 && px < kWidth && py >= 0 && py < kHeight)
                            covered[size_t(py) * kWidth + px] = 255;
                if (x == x2 && y == y2) break;
                // Taken before err changes, since both tests must use the same value; when both
                // hold, the step is diagonal. From (0, 0) to (4, 2) the walk visits (1, 1), (2, 1)
                // and (3, 2) on its way.
                const int e2 = 2 * err;
                if (e2 >= dy) err += dy, x += sx;
                if (e2 <= dx) err += dx, y += sy;
            }
            // Worked out before the line is drawn, from the surface the earlier lines left. The
            // paint comes from the pen through RAS_PenPaint, so this test checks coverage and
            // blending, not how pen settings become a paint.
            const std::vector<uint32_t> expected =
                PaintedByHand(Snapshot(), covered, clip, RAS_PenPaint(world), kWidth);
            G2D_line2d(short(x1), short(y1), short(x2), short(y2));
            ASSERT_EQ(Snapshot(), expected)
                << "line " << k << ": " << x1 << "," << y1 << " to " << x2 << "," << y2;
        }
    }
    G2D_WinClip(0, 0, kWidth, kHeight);
}

TEST_F(Draw2D, MasksPaintPartialCoverageAndRunsByEveryMode) {
    // Runs of full coverage broken by partial and empty pixels, cut by the port's edges.
    const RasterRect bounds{-3, 2, kWidth + 4, 9};
    RasterMask mask(bounds);
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x) {
            // k runs from 0 to 15: up to 8 is full coverage, 9 and 10 are empty, and 11 to 15 give
            // 116, 132, 148, 164 and 180. These lie on both sides of 128, the limit for inverting.
            const int k = (x * 7 + y * 3) & 15;
            mask.Cover(x, y, k < 9 ? 255 : k < 11 ? 0 : uint8_t(k * 16 - 60));
        }
    // Copied once for all the cases, so painting must leave the mask as it was. The rows above and
    // below its bounds are read too and must count as empty.
    std::vector<uint8_t> covered(size_t(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            covered[size_t(y) * kWidth + x] = mask.At(x, y);
    struct Case {
        RasterPaint::Kind kind;
        short mode;
        uint8_t pattern[8];
    };
    // The last case inverts with an empty pattern and must still flip pixels, because that kind
    // does not look at the pattern.
    const Case cases[] = {
        {RasterPaint::Fill, patCopy, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {RasterPaint::Fill, patCopy, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {RasterPaint::Fill, patCopy, {0x88, 0x44, 0x22, 0x11, 0xFF, 0x00, 0xAA, 0x55}},
        {RasterPaint::Fill, patOr, {0x88, 0x44, 0x22, 0x11, 0xFF, 0x00, 0xAA, 0x55}},
        {RasterPaint::Fill, patBic, {0xFF, 0xFF, 0x0F, 0x0F, 0xFF, 0x00, 0xAA, 0x55}},
        {RasterPaint::Fill, patXor, {0xFF, 0xC3, 0x0F, 0x0F, 0xFF, 0x00, 0xAA, 0x55}},
        {RasterPaint::Invert, patCopy, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode << " pattern "
                                        << int(c.pattern[2]));
        // Painted anew for each case, so one wrong result does not spoil the next.
        Background();
        RasterPaint paint;
        paint.kind = c.kind;
        paint.mode = c.mode;
        std::copy(c.pattern, c.pattern + 8, paint.pattern.pat);
        // The colours go straight into the paint, so neither the port's colours nor the mapping
        // for screens and printing plays a part.
        paint.fore = 0x10C020;
        paint.back = 0xE0E0A0;
        const std::vector<uint32_t> expected =
            PaintedByHand(Snapshot(), covered, RasterRect{0, 0, kWidth, kHeight}, paint, kWidth);
        RAS_Paint(world, mask, paint);
        EXPECT_EQ(Snapshot(), expected);
    }
}

} // namespace
