// The attribute tables: colours, line fonts, pen widths and arrows, both directions.

#include "model/exchange/lanrek/lktables.h"

#include <gtest/gtest.h>

TEST(LkTables, ColoursFromPalette) {
    // Positions 64 and 200 lie past the palette and give black, the same as position 0.
    struct Case {
        int position;
        unsigned char r, g, b;
    } cases[] = {{0, 0, 0, 0},        {1, 255, 0, 0}, {6, 255, 0, 155}, {7, 255, 255, 255},
                 {23, 127, 127, 127}, {200, 0, 0, 0}, {64, 0, 0, 0}};
    for (const Case& c : cases) {
        unsigned char rgb[3];
        lkColorRGB(c.position, rgb);
        EXPECT_EQ(rgb[0], c.r) << c.position;
        EXPECT_EQ(rgb[1], c.g) << c.position;
        EXPECT_EQ(rgb[2], c.b) << c.position;
    }
}

TEST(LkTables, ColourIndexes) {
    const unsigned char magenta[3] = {255, 0, 255}, red[3] = {255, 0, 0}, odd[3] = {1, 2, 3};
    // Pure magenta is not a palette colour, as position 6 is 255, 0, 155, yet it is mapped to 6. A
    // colour that matches nothing, such as 1, 2, 3, gives 0.
    EXPECT_EQ(lkColorIndex(magenta), 6);
    EXPECT_EQ(lkColorIndex(red), 1);
    EXPECT_EQ(lkColorIndex(odd), 0);
    // Every position whose colour is not an earlier position's comes back as itself.
    for (int p = 0; p < 64; ++p) {
        unsigned char rgb[3];
        lkColorRGB(p, rgb);
        const int back = lkColorIndex(rgb);
        unsigned char again[3];
        lkColorRGB(back, again);
        // When two positions share a colour the lower one is returned, so the index may differ
        // from p but must not exceed it and must give the same colour.
        EXPECT_TRUE(back <= p && again[0] == rgb[0] && again[1] == rgb[1] && again[2] == rgb[2])
            << p;
    }
}

TEST(LkTables, FontsAndWidths) {
    EXPECT_EQ(lkFontIndex("DASHED"), 5);
    // Names match by exact case. An unknown, empty or null name gives index 0.
    EXPECT_EQ(lkFontIndex("dashed"), 0);
    EXPECT_EQ(lkFontIndex(""), 0);
    EXPECT_EQ(lkFontIndex(nullptr), 0);
    EXPECT_STREQ(lkFontName(12), "STITCH");
    // Past the last font the name is null, which a caller has to test before using it.
    EXPECT_EQ(lkFontName(13), nullptr);
    EXPECT_EQ(lkWidthIndex(-0.016f, false), 3);
    EXPECT_EQ(lkWidthIndex(-0.5f / 25.4f, true), 3);
    // The flag selects the table to search: 0.016 is the inch width number 3 but is no millimetre
    // width, so it gives 0.
    EXPECT_EQ(lkWidthIndex(-0.016f, true), 0);
    EXPECT_EQ(lkWidthIndex(0.3f, false), 0);
    for (int i = 0; i < LK_WIDTH_COUNT; ++i)
        EXPECT_EQ(lkWidthIndex(lkWidthInch(i), false), i);
}

TEST(LkTables, Arrows) {
    EXPECT_EQ(lkArrowKind(2), 1);
    EXPECT_EQ(lkArrowKind(8), 7);
    EXPECT_EQ(lkArrowKind(1), 0);
    // The size depends on the style: style 2 shrinks 0.25 to 0.2, and style 8 turns 0.2 into 0.45.
    EXPECT_FLOAT_EQ(lkArrowSize(2, 0.25f), 0.2f);
    EXPECT_FLOAT_EQ(lkArrowSize(8, 0.2f), 0.45f);
    // Kind 2 becomes style 3 with the length 0.2 * 1.25 = 0.25 and the width 0.1. The unknown kind
    // 9 falls back to style 1 with the same factor.
    const lkPenArrow a = lkArrowFromLegacy(2, 0.2f);
    EXPECT_EQ(a.style, 3);
    EXPECT_FLOAT_EQ(a.length, 0.25f);
    EXPECT_FLOAT_EQ(a.width, 0.1f);
    const lkPenArrow b = lkArrowFromLegacy(9, 1.0f);
    EXPECT_EQ(b.style, 1);
    EXPECT_FLOAT_EQ(b.length, 1.25f);
    // Styles 3, 7 and 8 come back with their length.
    for (int style : {3, 7, 8}) {
        const lkPenArrow back = lkArrowFromLegacy(lkArrowKind(style), lkArrowSize(style, 0.3f));
        EXPECT_EQ(back.style, style);
        EXPECT_NEAR(back.length, 0.3f, 1e-6);
    }
}
