/*
 * Checks CBmpRead against bitmap files built byte by byte and against files written by
 * ImageMagick. In the first kind a test fills in a Bmp, Encode lays it out as a file image, Write
 * stores it in a shared scratch folder, and the reader loads it from there by path. At then
 * fetches single pixels and Str turns them into text for the comparison. The tests cover row
 * order, pixel formats, run-length data that points outside the image, and refused files. The last
 * test needs the convert command and is skipped without it.
 */
#include "foundation/basics/testing/scratchdir.h"
#include "model/exchange/bmpread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// In the program's own folder, removed when it ends.
std::string Temp(std::string const& name) {
    // All tests of the program share this one folder, so two files of the same name would
    // overwrite each other.
    static ScratchDir scratch("qm_bmpread_");
    return scratch.File(name);
}

std::string Write(std::string const& name, Bytes const& bytes) {
    const std::string path = Temp(name);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12.
void Put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
// Low byte first too; a negative height cast to uint32_t keeps its two's complement bits, so -2
// becomes FE FF FF FF.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A description of one BMP file, by default a single uncompressed 24-bit pixel. Encode checks
// nothing, which lets the tests write headers that contradict the pixels or break the format.
struct Bmp {
    int32_t width = 1, height = 1;
    unsigned bits = 24, compression = 0, planes = 1, headerSize = 40;
    std::vector<uint32_t> table; // 0x00RRGGBB
    std::vector<uint32_t> masks; // bit fields: after a 40-byte header, else inside it
    Bytes pixels;
    long offsetExtra = 0; // moves the stored pixel offset
    Bytes Encode() const {
        Bytes b = {'B', 'M'};
        // Colour table entries take 4 bytes after a 40-byte header or one of 108 and more, and 3
        // bytes after the 12-byte core header.
        const uint32_t entry = headerSize == 40 || headerSize >= 108 ? 4 : 3;
        const uint32_t after = headerSize == 40 ? uint32_t(masks.size()) * 4 : 0;
        // The 14 is the file header. For the 5-6-5 case with three masks and no table this gives
        // 14 + 40 + 12 = 66; offsetExtra shifts only the number stored, not the pixels.
        const uint32_t offset =
            14 + headerSize + after + uint32_t(table.size()) * entry + offsetExtra;
        Put32(b, offset + uint32_t(pixels.size()));
        Put32(b, 0);
        Put32(b, offset);
        Put32(b, headerSize);
        // The core header holds just its own size and four 16-bit fields, 12 bytes in all, so it
        // has no place for a compression or a negative height.
        if (headerSize == 12) {
            Put16(b, unsigned(width)), Put16(b, unsigned(height)), Put16(b, planes), Put16(b, bits);
        } else {
            Put32(b, uint32_t(width)), Put32(b, uint32_t(height)), Put16(b, planes), Put16(b, bits);
            Put32(b, compression), Put32(b, uint32_t(pixels.size()));
            Put32(b, 2835), Put32(b, 2835), Put32(b, 0), Put32(b, 0);
            // The fields so far fill 40 bytes; longer headers are padded with zeros to their full
            // size, 68 of them for version 4. The masks below overwrite some of these, so the
            // padding must be there first.
            for (unsigned i = 40; i < headerSize; ++i)
                b.push_back(0);
            for (size_t i = 0; i < masks.size(); ++i) {
                if (headerSize == 40) {
                    Put32(b, masks[i]);
                } else {
                    // Masks start right after the first 40 header bytes, at file offset 54, so the
                    // fourth one, for alpha, lands at 66.
                    for (int k = 0; k < 4; ++k)
                        b[14 + 40 + 4 * i + size_t(k)] = uint8_t(masks[i] >> (8 * k));
                }
            }
        }
        for (uint32_t c : table) {
            // Blue goes first, then green and red: 0x102030 is stored as 30 20 10.
            b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
            if (entry == 4) b.push_back(0);
        }
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// The four starting values differ from one another, so a component the reader never sets stands
// out in a failure message.
struct Rgba {
    unsigned char r = 1, g = 2, b = 3, a = 4;
    bool operator==(Rgba const& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A failed read is reported with its position but does not stop the test.
Rgba At(CBmpRead const& bmp, unsigned long x, unsigned long y) {
    Rgba c;
    EXPECT_EQ(bmp.GetRGBA(x, y, c.r, c.g, c.b, c.a), 1) << x << "," << y;
    return c;
}

// to_string promotes the bytes to int, so they appear as numbers and not as characters.
std::string Str(Rgba c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

CBmpRead Decode(std::string const& name, Bmp const& bmp) {
    return CBmpRead(Write(name, bmp.Encode()).c_str());
}

} // namespace

TEST(BmpRead, TwentyFourBitRowsArePaddedAndStoredBottomUp) {
    Bmp b;
    b.width = 3, b.height = 2;
    // File row 0 is the bottom row: 9 bytes of pixels and 3 of padding each.
    b.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0};
    CBmpRead bmp = Decode("24.bmp", b);
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(bmp.Width(), 3u);
    EXPECT_EQ(bmp.Height(), 2u);
    EXPECT_EQ(bmp.Planes(), 3);
    // Image row 0 is the top, which is the second row in the file; its first pixel is stored 10,
    // 20, 30 as blue, green, red. 24-bit pixels carry no alpha, so 255 is expected.
    EXPECT_EQ(Str(At(bmp, 0, 0)), "30,20,10,255");
    EXPECT_EQ(Str(At(bmp, 2, 1)), "9,8,7,255");
    unsigned char r = 11, g = 12, bl = 13;
    // Column 3 and row 2 are the first ones outside a 3 by 2 image. Both calls must return 0 and
    // leave the outputs at 11 + 12 + 13 = 36.
    EXPECT_EQ(bmp.GetRGB(3, 0, r, g, bl), 0);
    EXPECT_EQ(bmp.GetRGB(0, 2, r, g, bl), 0);
    EXPECT_EQ(r + g + bl, 36) << "outputs untouched outside the image";

    // A negative height is a top-down file.
    b.height = -2;
    CBmpRead down = Decode("24down.bmp", b);
    ASSERT_TRUE(down.Valid());
    EXPECT_EQ(down.Height(), 2u);
    // The bytes are the same as before, but now the first file row is the top one, so 1, 2, 3 is
    // read at the origin.
    EXPECT_EQ(Str(At(down, 0, 0)), "3,2,1,255");
}

TEST(BmpRead, PixelFormats) {
    struct Case {
        const char* what;
        Bmp bmp;
        unsigned short planes;
        std::vector<std::string> pixels; // row 0 first
    };
    // Entry i has i in all three components, so 200 is 0xC8C8C8. A table with only greys is what
    // makes the reader report one plane.
    std::vector<uint32_t> greys(256);
    for (uint32_t i = 0; i < 256; ++i)
        greys[i] = i * 0x010101u;
    auto make = [](int w, int h, unsigned bits, std::vector<uint32_t> table, Bytes px,
                   unsigned compression = 0, unsigned headerSize = 40) {
        Bmp b;
        b.width = w, b.height = h, b.bits = bits, b.table = std::move(table);
        b.pixels = std::move(px), b.compression = compression, b.headerSize = headerSize;
        return b;
    };
    auto withMasks = [](Bmp b, std::vector<uint32_t> masks) {
        b.masks = std::move(masks);
        return b;
    };
    // Indices 0 to 3 stand for black, red, green and blue in the cases below.
    const std::vector<uint32_t> rgb4 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Plain 5-5-5 pixels are expected to be shifted up only, so 0x7FFF gives 31 * 8 = 248, while
    // 5-6-5 bit fields reach the full 255. The fourth byte of 32-bit pixels counts as alpha once
    // one of them is non-zero, so a 0 beside a 9 stays 0, but a lone 0 means opaque. With bit
    // fields, a missing alpha mask gives 255 and the 77 is ignored. In the 1-bit case 0xA0 is
    // 10100000, and the ninth pixel comes from the top bit of 0x80.
    const Case cases[] = {
        {"8-bit all-grey table: one plane",
         make(2, 1, 8, greys, {7, 200, 0, 0}),
         1,
         {"7,7,7,255", "200,200,200,255"}},
        {"32-bit keeps its alpha",
         make(2, 1, 32, {}, {1, 2, 3, 9, 4, 5, 6, 0}),
         4,
         {"3,2,1,9", "6,5,4,0"}},
        {"32-bit with reserved zero bytes is opaque",
         make(1, 1, 32, {}, {1, 2, 3, 0}),
         4,
         {"3,2,1,255"}},
        {"16-bit 5-5-5",
         make(2, 1, 16, {}, {0xFF, 0x7F, 0x1F, 0x7C}),
         3,
         {"248,248,248,255", "248,0,248,255"}},
        {"1-bit indices, most significant first",
         make(9, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0x80, 0, 0}),
         3,
         {"255,255,255,255", "0,0,0,255", "255,255,255,255", "0,0,0,255", "0,0,0,255", "0,0,0,255",
          "0,0,0,255", "0,0,0,255", "255,255,255,255"}},
        {"4-bit indices; one beyond the table read is black",
         make(3, 1, 4, rgb4, {0x12, 0x90, 0, 0}),
         3,
         {"255,0,0,255", "0,255,0,255", "0,0,0,255"}},
        {"core header with three-byte table entries",
         make(2, 1, 8, {0x102030, 0x405060, 0x708090}, {2, 1, 0, 0}, 0, 12),
         3,
         {"112,128,144,255", "64,80,96,255"}},
        // RLE4: a run of 3 from 0x12, then an absolute run of 3 (2 bytes, no padding), end.
        {"RLE4 runs and an unpadded absolute run",
         make(6, 1, 4, rgb4, {3, 0x12, 0, 3, 0x32, 0x10, 0, 1}, 2),
         3,
         {"255,0,0,255", "0,255,0,255", "255,0,0,255", "0,0,255,255", "0,255,0,255",
          "255,0,0,255"}},
        // RLE8: an absolute run of 3 (3 bytes and one padding byte), then a run of 1.
        {"RLE8 absolute run with its padding byte",
         make(4, 1, 8, rgb4, {0, 3, 1, 2, 3, 0xEE, 1, 2, 0, 1}, 1),
         3,
         {"255,0,0,255", "0,255,0,255", "0,0,255,255", "0,255,0,255"}},
        {"version 4 header: 32-bit bit fields with alpha",
         withMasks(make(2, 1, 32, {}, {1, 2, 3, 9, 4, 5, 6, 0}, 3, 108),
                   {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
         4,
         {"3,2,1,9", "6,5,4,0"}},
        {"version 5 header: bytes red, green, blue, unused",
         withMasks(make(1, 1, 32, {}, {1, 2, 3, 77}, 3, 124), {0xFF, 0xFF00, 0xFF0000}),
         4,
         {"1,2,3,255"}},
        {"info header, 5-6-5 bit fields after it",
         withMasks(make(3, 1, 16, {}, {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07, 0, 0}, 3, 40),
                   {0xF800, 0x07E0, 0x001F}),
         3,
         {"255,255,255,255", "255,0,0,255", "0,255,0,255"}},
        // RLE8 over two rows: end of line, then a delta of (1, 0) on the top row.
        {"RLE8 end of line and delta",
         make(2, 2, 8, rgb4, {2, 1, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1}, 1),
         3,
         {"0,0,0,255", "0,0,255,255", "255,0,0,255", "255,0,0,255"}},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CBmpRead bmp = Decode("fmt" + std::to_string(n++) + ".bmp", c.bmp);
        // A fatal failure leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE(bmp.Valid());
        EXPECT_EQ(bmp.Planes(), c.planes);
        // The expected list runs along the rows from the top: in a 2 by 2 image i = 2 is column 0
        // of row 1.
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(Str(At(bmp, i % bmp.Width(), i / bmp.Width())), c.pixels[i]) << i;
    }
}

// The stream starts on the bottom row. The run of 255 fills its two pixels with white and the rest
// must be discarded; the delta of 200, 200 then leaves the image, so nothing after it may show.
TEST(BmpRead, RunsAndDeltasNeverWriteOutsideTheImage) {
    Bmp b;
    b.width = 2, b.height = 2, b.bits = 8, b.compression = 1, b.table = {0, 0xFFFFFF};
    // A run longer than the row, a delta far beyond the image, an absolute run past the end.
    b.pixels = {255, 1, 0, 2, 200, 200, 0, 200, 1, 1, 1, 1, 1, 1};
    // With the six above this makes 206 data bytes, enough for the absolute run of 200, so it is
    // the position and not the end of the file that has to stop the writes.
    for (int i = 0; i < 200; ++i)
        b.pixels.push_back(1);
    CBmpRead bmp = Decode("wild.bmp", b);
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(Str(At(bmp, 0, 1)), "255,255,255,255");
    EXPECT_EQ(Str(At(bmp, 1, 1)), "255,255,255,255");
    EXPECT_EQ(Str(At(bmp, 0, 0)), "0,0,0,255") << "rows never reached stay black";
}

// One reader goes through all the bad files, and after each refusal it must still show the pixel
// loaded at the start.
TEST(BmpRead, RefusedFilesLeaveThePreviousImage) {
    Bmp good;
    good.width = 1, good.height = 1, good.pixels = {1, 2, 3, 0};
    CBmpRead bmp = Decode("good.bmp", good);
    ASSERT_TRUE(bmp.Valid());
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case is the good file with its description changed just where the case says, so that
    // the refusal can be put down to that change.
    auto with = [&](auto change) {
        Bmp b = good;
        change(b);
        return b.Encode();
    };
    Bytes notBm = good.Encode();
    notBm[0] = 'X';
    Bytes truncated = good.Encode();
    // 30 bytes hold the 14-byte file header and only 16 of the 40 bytes that follow.
    truncated.resize(30);
    // The sizes sit beyond chosen limits. An extra offset of 1028 bytes makes room for 257 table
    // entries of 4 bytes. A width of 2^15 by a height of 2^14 at 3 bytes a pixel is 3 * 2^29
    // bytes. In the indexed case 2^25 * 3 is about 100 million indices, below 2^28, but three
    // colour bytes for each make about 302 million, above it. Only the headers claim these sizes;
    // the files stay small.
    const Case cases[] = {
        {"no BM", notBm},
        {"truncated header", truncated},
        {"header longer than 64", with([](Bmp& b) { b.headerSize = 68; })},
        {"more than 256 table entries", with([](Bmp& b) { b.offsetExtra = 1028; })},
        {"zero width", with([](Bmp& b) { b.width = 0; })},
        {"zero height", with([](Bmp& b) { b.height = 0; })},
        {"negative width", with([](Bmp& b) { b.width = -4; })},
        {"two planes", with([](Bmp& b) { b.planes = 2; })},
        {"an unknown bit count", with([](Bmp& b) { b.bits = 12; })},
        {"a buffer beyond 2^28 bytes", with([](Bmp& b) { b.width = 1 << 15, b.height = 1 << 14; })},
        {"indices that fit but whose colours would not", with([](Bmp& b) {
             b.bits = 8, b.width = 1 << 25, b.height = 3;
             b.table = {0x102030, 0x405060, 0x708090};
         })},
        {"a size that overflows",
         with([](Bmp& b) { b.width = 0x7FFFFFFF, b.height = 0x7FFFFFFF; })},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bmp.LoadImageFile(Write("bad" + std::to_string(n++) + ".bmp", c.bytes).c_str()),
                  0);
        EXPECT_EQ(bmp.Width(), 1u);
        EXPECT_EQ(Str(At(bmp, 0, 0)), "3,2,1,255");
    }
    // A path that cannot be opened counts as a failure, whereas a null path is reported as
    // success; a reader built from null has no image.
    EXPECT_EQ(bmp.LoadImageFile(Temp("missing.bmp").c_str()), 0);
    EXPECT_EQ(bmp.LoadImageFile(nullptr), 1) << "a null path changes nothing";
    EXPECT_EQ(CBmpRead(nullptr).Valid(), false);
}

// ImageMagick writes the fixtures and decodes them as the reference.
TEST(BmpRead, DecodesAsImageMagickDoes) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    const std::string src = Temp("src.png");
    // The fixed seed repeats the same picture on each run. The odd width of 13 forces row padding:
    // 39 bytes grow to 40 at 24 bits, 13 to 16 at 8 bits, and 2 to 4 at 1 bit.
    ASSERT_EQ(std::system(("convert -seed 4 -size 13x7 plasma: " + src).c_str()), 0);
    struct Case {
        const char* name;
        const char* options;
        unsigned short bits;
        unsigned short planes;
        const char* format = "BMP3"; // "BMP" is ImageMagick's default, the version 5 header
    };
    const Case cases[] = {
        {"rle8", "-type Palette -colors 60 -compress RLE", 8, 3},
        {"rgb24", "-type TrueColor", 24, 3},
        {"rgba32", "-alpha set -channel A -fx 0.3+0.05*i +channel -define bmp3:alpha=true", 32, 4},
        {"mono1", "-monochrome -type Bilevel", 1, 3},
        {"pal4", "-type Palette -colors 12 -compress None", 4, 3},
        {"grey8", "-colorspace Gray -colors 200 -type Palette", 8, 1},
        {"v5_rgba32_bitfields", "-alpha set -channel A -fx 0.3+0.05*i +channel", 32, 4, "BMP"},
        {"v5_rgb24", "-type TrueColor", 24, 3, "BMP"},
        {"v5_rgb565_bitfields", "-define bmp:subtype=RGB565", 16, 3, "BMP"},
        {"v5_pal8", "-type Palette -colors 60 -compress None", 8, 3, "BMP"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bmpPath = Temp(std::string(c.name) + ".bmp");
        const std::string raw = Temp(std::string(c.name) + ".rgba");
        ASSERT_EQ(
            std::system(
                ("convert " + src + " " + c.options + " " + c.format + ":" + bmpPath).c_str()),
            0);
        // The reference is headerless: four bytes a pixel, red, green, blue, alpha, rows from the
        // top.
        ASSERT_EQ(std::system(("convert " + bmpPath + " -depth 8 rgba:" + raw).c_str()), 0);
        std::ifstream in(raw, std::ios::binary);
        const Bytes expected{std::istreambuf_iterator<char>(in), {}};
        CBmpRead bmp(bmpPath.c_str());
        ASSERT_TRUE(bmp.Valid());
        // Confirms that convert wrote the bit depth this case is meant to cover, since its options
        // do not state it outright.
        EXPECT_EQ(Bitmap_Head.bitCount, c.bits);
        EXPECT_EQ(bmp.Planes(), c.planes);
        // For 13 by 7 pixels this is 364 bytes. It is fatal because the loop below indexes
        // expected without further checks.
        ASSERT_EQ(expected.size(), bmp.Width() * bmp.Height() * 4);
        int wrong = 0;
        for (unsigned long y = 0; y < bmp.Height(); ++y)
            for (unsigned long x = 0; x < bmp.Width(); ++x) {
                const unsigned char* e = &expected[(y * bmp.Width() + x) * 4];
                const Rgba got = At(bmp, x, y);
                // Alpha is compared with the reference only for four-plane images; the others must
                // give 255. wrong++ runs only on a mismatch, so the total stays exact while just
                // the first three are printed.
                if (!(got == Rgba{e[0], e[1], e[2], c.planes == 4 ? e[3] : (unsigned char)255}) &&
                    wrong++ < 3)
                    ADD_FAILURE() << x << "," << y << ": " << Str(got) << " vs " << int(e[0]) << ","
                                  << int(e[1]) << "," << int(e[2]) << "," << int(e[3]);
            }
        EXPECT_EQ(wrong, 0);
    }
}
