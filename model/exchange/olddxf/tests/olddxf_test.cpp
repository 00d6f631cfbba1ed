// The older translator's tables and small rules: the colour palette and the colour numbers both
// ways, layer names, text codes and escapes, dimension text, the bulge arc's middle, the
// records' allocation and the DXF line reader of the file callbacks.
#include "interaction/exchange/olddxf/olddxf.h"
#include "model/exchange/olddxf/adtoolkit.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Samples the palette instead of listing it whole. Among the samples an odd entry is the paler
// partner of the even one before it: 10 is 255, 0, 0 and 11 is 255, 128, 128; 22 is 166, 41, 0 and
// 23 is 166, 104, 83.
TEST(OldDxfTables, ColourMapHoldsThePartsExamples) {
    struct Case {
        int entry;
        int r, g, b;
    } const cases[] = {
        {0, 0, 0, 0},        {1, 255, 0, 0},      {7, 255, 255, 255}, {9, 192, 192, 192},
        {10, 255, 0, 0},     {11, 255, 128, 128}, {12, 166, 0, 0},    {16, 76, 0, 0},
        {21, 255, 159, 128}, {22, 166, 41, 0},    {23, 166, 104, 83}, {60, 191, 255, 0},
        {245, 128, 64, 80},  {249, 38, 19, 24},   {250, 84, 84, 84},  {255, 255, 255, 255},
    };
    // The palette is a global table that this call fills, so it has to run before the entries are
    // read.
    dxfread_BuildColorMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const RGB8& p = autocad_color_map[c.entry];
        EXPECT_EQ(int(p.red), c.r);
        EXPECT_EQ(int(p.green), c.g);
        EXPECT_EQ(int(p.blue), c.b);
    }
}

// Compares pairs of calls instead of fixed colours: 300 must give what 255 gives, and -12 what 12
// gives.
TEST(OldDxfTables, ColourNumbersPastThePaletteAndNegativeOnesUseTheirEntry) {
    const RGB8 above = dxfread_ConvertACADColor(300), last = dxfread_ConvertACADColor(255);
    EXPECT_EQ(above.red, last.red);
    const RGB8 off = dxfread_ConvertACADColor(-12), on = dxfread_ConvertACADColor(12);
    EXPECT_EQ(off.red, on.red);
    EXPECT_EQ(off.green, on.green);
}

TEST(OldDxfTables, TheBackgroundColourIsDrawnInTheForegroundColour) {
    // Preferences are created only if none exist, and only then removed at the end, so a set made
    // by other code survives this test.
    const bool made = !prefs;
    if (made) PREFS_Init();
    ASSERT_TRUE(prefs && prefs->m_color);
    kvoColorPrefsGroup& c = *prefs->m_color;
    const RGB8 background = c.GetBackground(), foreground = c.GetForeground();
    c.SetBackground(RGB8{255, 255, 0}); // colour number 2
    c.SetForeground(RGB8{10, 20, 30});
    // Both conversions happen while the changed colours are in force. The old ones are put back
    // before the expectations, which look only at the copies.
    const RGB8 two = dxfread_ConvertACADColor(2), three = dxfread_ConvertACADColor(3);
    c.SetBackground(background);
    c.SetForeground(foreground);
    if (made) PREFS_CleanUp();
    EXPECT_EQ(int(two.red), 10);
    EXPECT_EQ(int(two.green), 20);
    EXPECT_EQ(int(two.blue), 30);
    EXPECT_EQ(int(three.green), 255) << "other colours are their palette entry";
    EXPECT_EQ(int(three.red), 0);
}

// The position in the array is the DXF number and the value is the drawing's index: 1, red, gives
// 2, and 5, blue, gives 3. A layer that is off carries a negative number in DXF, so the sign must
// not change the result.
TEST(OldDxfTables, LayerColourNumbersMapToTheDrawingsFirstEight) {
    const int expected[8] = {0, 2, 8, 4, 5, 3, 7, 1};
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(int(dxfread_LayerColorIndex(short(v))), expected[v]);
        EXPECT_EQ(int(dxfread_LayerColorIndex(short(-v))), expected[v]);
    }
}

// For the eight basic colours the index decides before the colour does: index 1 with black gives
// 7, while index 42 with nearly the same black is matched by colour and gives entry 0. A colour
// with no near entry gives 7, and so does a layer whose index is not one of the eight.
TEST(OldDxfTables, WriterColourNumbers) {
    struct Case {
        int index;
        RGB8 colour;
        int entity, layer;
    } const cases[] = {
        {0, {0, 0, 0}, 0, 0},
        {1, {0, 0, 0}, 7, 7},
        {2, {255, 0, 0}, 1, 1},
        {3, {0, 0, 255}, 5, 5},
        {4, {0, 255, 0}, 3, 3},
        {5, {0, 255, 255}, 4, 4},
        {7, {255, 0, 255}, 6, 6},
        {8, {255, 255, 0}, 2, 2},
        // Not one of the eight: the first palette entry within 2 on each channel.
        {40, {166, 42, 1}, 22, 7},
        {41, {164, 105, 82}, 23, 7},
        {42, {1, 2, 2}, 0, 7},
        {43, {10, 200, 90}, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(dxfwrite_EntityColorNumber(c.index, c.colour), c.entity);
        EXPECT_EQ(dxfwrite_LayerColorNumber(c.index), c.layer);
    }
}

// The replacement works byte by byte, so "d\xa5.e" gets two underscores, one for the high byte and
// one for the period. An empty name stays empty.
TEST(OldDxfTables, LayerNamesKeepOnlyTheirSafeCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"Walls", "Walls"}, {"a b/c", "a_b_c"}, {"$x-1_Z", "$x-1_Z"}, {"d\xa5.e", "d__e"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(dxfwrite_LayerName(c.in), c.out);
    }
}

// The parser rewrites the buffer in place and returns the style. Codes work in either case, %%065
// becomes the character with code 65, "A", and %%u yields style 4 with no text of its own. The \C
// code loses only its two characters, so its argument stays: "\C1;red" leaves "1;red".
TEST(OldDxfTables, ReaderTextCodes) {
    struct Case {
        const char* in;
        const char* out;
        int style;
    } const cases[] = {
        {"10%%d", "10\xa1", 0},
        {"%%C5 %%p1",
         "\xa5"
         "5 \xb1"
         "1",
         0},
        {"100%%%", "100%", 0},
        {"%%065BC", "ABC", 0},
        {"%%uTitle", "Title", 4},
        {"{\\Farial|b0;Words}", "Words", 0},
        {"a\\Lb", "ab", 0},
        {"\\C1;red", "1;red", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // A fresh writable copy for each case, since literals cannot be edited; an input must fit
        // in 64 bytes with its terminator.
        char buf[64] = {};
        std::strcpy(buf, c.in);
        EXPECT_EQ(int(dxfread_ParseText(buf)), c.style);
        EXPECT_STREQ(buf, c.out);
    }
}

// The underline prefix depends on the whole style value: 4 adds %%u, but 5, which contains the
// same bit, does not.
TEST(OldDxfTables, WriterTextEscapes) {
    struct Case {
        const char* in;
        unsigned char style;
        const char* out;
    } const cases[] = {
        {"45\xa1", 0, "45%%D"},
        {"\xa5"
         "10",
         0, "%%C10"},
        {"\xb1"
         "1",
         0, "%%P1"},
        // Other characters stay the program's: the toolkit writes them in the file's code page.
        {"a\xc8", 0, "a\xc8"},
        {"Under", 4, "%%uUnder"},
        {"Under", 5, "Under"},
        {"plain", 0, "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(dxfwrite_TextString(c.in, c.style), c.out);
    }
}

// Only the first # becomes <>, and a text that is nothing but # becomes empty. The replacement is
// one character longer than the mark, so the buffer needs a spare byte.
TEST(OldDxfTables, DimensionTextMarksTheMeasuredValue) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"#", ""}, {"about # mm", "about <> mm"}, {"# and #", "<> and #"}, {"fixed", "fixed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buf[64] = {};
        std::strcpy(buf, c.in);
        dxfwrite_GetDimText(buf);
        EXPECT_STREQ(buf, c.out);
    }
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees,
// counter-clockwise when positive. The arc's height is bulge times half the chord, 1 * 0.5, which
// from (0, 0) to (1, 0) falls below the chord at (0.5, -0.5).
TEST(OldDxfTables, BulgeOfOneIsAHalfCircleBelowTheChord) {
    const Pt3D m = dxfread_BulgeMiddle(1.0, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_DOUBLE_EQ(m.x, 0.5);
    EXPECT_DOUBLE_EQ(m.y, -0.5);
}

TEST(OldDxfRecords, RecordsAreZeroFilledAndTagged) {
    for (size_t size :
         {kAdHeaderSize, kAdEntHeaderSize, kAdEntitySize, kAdTableSize, kAdXDataSize}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<unsigned char*>(AD_Alloc(size, kAdAllocTag));
        // Stops the test here on null, before the comparison would read through the pointer.
        ASSERT_NE(p, nullptr);
        std::vector<unsigned char> zero(size, 0);
        EXPECT_EQ(std::memcmp(p, zero.data(), size), 0);
        AD_Free(p);
    }
}

// Reads every line the callback gives for the bytes, with a buffer of the length.
std::vector<std::string> Lines(const std::string& bytes, int length) {
    // A temporary file is opened in binary mode, so the CR and LF bytes under test reach the
    // callback unchanged.
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    std::vector<std::string> out;
    // At least two bytes even for length 0, and filled with x, so a missing terminator shows up in
    // the line.
    std::vector<char> buf(size_t(length > 0 ? length : 1) + 1, 'x');
    while (char* line = odior_fgetdxfline(buf.data(), length, f))
        out.emplace_back(line);
    std::fclose(f);
    return out;
}

// The first byte of a CR LF or LF CR pair stays on the line and the second is swallowed. Two equal
// bytes are no pair: "0\r\rA\n" gives "0\r", then "\r", then "A\n".
TEST(OldDxfCallbacks, DxfLinesKeepTheirEndAndConsumeItsPair) {
    struct Case {
        const char* name;
        std::string bytes;
        int length;
        std::vector<std::string> lines;
    } const cases[] = {
        {"CR LF pair", "0\r\nSECTION\r\n", 80, {"0\r", "SECTION\r"}},
        {"LF CR pair", "0\n\rEOF\n", 80, {"0\n", "EOF\n"}},
        {"lone LF, next byte put back", "0\nA\n", 80, {"0\n", "A\n"}},
        {"two CRs are two lines", "0\r\rA\n", 80, {"0\r", "\r", "A\n"}},
        {"the last byte before the end gives way", "AB", 80, {"A"}},
        {"a full buffer ends the line", "ABCDEF\n", 3, {"AB", "DE", "\n"}},
        {"no room", "AB\n", 0, {}},
        {"empty file", "", 80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.bytes, c.length), c.lines);
    }
}

TEST(OldDxfCallbacks, LengthKeepsThePositionAndVirtualMemoryCopiesTheLowBits) {
    std::FILE* f = std::tmpfile();
    std::fputs("0123456789", f);
    // Starts away from both ends, so a length query that left the position at the start or the end
    // would be noticed by the next two checks.
    std::fseek(f, 3, SEEK_SET);
    EXPECT_EQ(odior_flength(f), 10);
    EXPECT_EQ(odior_ftell(f), 3);
    EXPECT_EQ(odior_fgetc(f), '3');
    std::fclose(f);
    char a[4] = {}, b[4] = {'w', 'x', 'y', 'z'};
    // Of 0x10003 only the low 16 bits count, so 3 bytes are copied from b to a and a[3] keeps its
    // zero.
    EXPECT_EQ(odvm_readbytes(a, b, 0x10003), 1);
    EXPECT_EQ(std::string(a, 3), "wxy");
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(odvm_init(), 1);
    EXPECT_DOUBLE_EQ(od_atof("2.5e1"), 25.0);
}

} // namespace
