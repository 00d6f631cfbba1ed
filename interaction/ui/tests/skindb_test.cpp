/*
 * Checks how skin pictures are read from BMP files, recoloured and cached, by writing tiny files
 * with known pixels and reading the results back. Most tests write a file with WriteSkin, build a
 * picture under an id and a second number with CreateSkinPict, fetch it with Entry and compare
 * pixels through Px. The last two call the file loader directly and bypass the cache. The cache is
 * one shared object, so the fixture empties it around each test, and the base folders must be
 * redirected to the scratch folder before a skin path is built.
 */
#include "foundation/basics/testing/scratchdir.h"
#include "interaction/ui/skindb.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/skinfiles.h"
#include "platform/system/sys_images.h"
#include "platform/system/testing/headless_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Both statics are set on the first call only, so the folders are redirected once and the scratch
// folder lives until the program ends.
const ScratchDir& Folders() {
    static ScratchDir dir("qm-skins-test-");
    static const bool set = [] {
        FILE_OverrideBaseFolders(dir.File("user/"), dir.File("all/"), dir.File("app/"));
        return true;
    }();
    (void)set;
    return dir;
}

// Writes the low byte first, as BMP requires, whatever the machine's own byte order: 54 becomes
// 54, 0, 0, 0.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A 24-bit BMP of the skin folder "bmp" named "<id>.bmp", pixel (x, y) from colour(x, y).
std::string WriteSkin(long id, int w, int h, const std::function<RGB8(int, int)>& colour) {
    const std::string path = FILE_BuildResSkinsFile(std::to_string(id) + ".bmp", 5);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // BMP rows are padded to a multiple of 4 bytes. A width of 2 has 48 bits, and (48 + 31) / 32 *
    // 4 gives 8 bytes for 6 bytes of colour.
    const int row = ((w * 24 + 31) / 32) * 4;
    std::string data;
    data += "BM";
    // 54 is the size of the two headers, 14 and 40 bytes, and so also the offset of the pixels.
    Put32(data, static_cast<uint32_t>(54 + row * h));
    Put32(data, 0);
    Put32(data, 54);
    Put32(data, 40);
    Put32(data, static_cast<uint32_t>(w));
    Put32(data, static_cast<uint32_t>(h));
    Put16(data, 1);
    Put16(data, 24);
    // Zero compression means plain pixels; the other five fields may be zero for such a file.
    for (int i = 0; i < 6; ++i)
        Put32(data, 0);
    // A positive height means the bottom row is stored first, so the loop runs from the last row
    // up.
    for (int y = h - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < w; ++x) {
            const RGB8 c = colour(x, y);
            // BMP stores blue, green, red.
            line.push_back(static_cast<char>(c.blue));
            line.push_back(static_cast<char>(c.green));
            line.push_back(static_cast<char>(c.red));
        }
        line.resize(static_cast<size_t>(row), '\0');
        data += line;
    }
    // The unnamed stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

// Pixels are held row by row from the top, with red in the lowest byte. The colour 0x0000C8 passed
// below is therefore red 200.
RGB8 Px(const _BitmapImage& img, int x, int y) {
    const uint32_t p = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
    return RGB8(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
}

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folders();
        SYSTEST_StartHeadlessScreen();
        SKIN_DB().Reset();
    }
    void TearDown() override {
        // The cache lets go of its pictures while the window manager and the backend are still
        // there.
        SKIN_DB().Reset();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }
    // Builds a skin of one colour with the reference colour (100, 100, 100), background
    // coefficients 0.5, foreground 0.5, a constant colour source of red 200.
    const _BitmapImage* Recolour(long id, RGB8 colour, bool separate = false, int h = 3) {
        // The whole picture has one colour, so any pixel shows which rule was applied.
        WriteSkin(id, 2, h, [&](int, int) { return colour; });
        EXPECT_EQ(SKIN_DB().CreateSkinPict(id, 0, 1, 0x0000C8, RGB8(100, 100, 100), separate,
                                           separate, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 5, false, 0, 0),
                  1);
        return SKIN_DB().Entry(id, 0);
    }
};

TEST_F(SkinTest, PixelsTakeTheBackgroundTheForegroundOrNoRule) {
    struct Case {
        const char* name;
        RGB8 in;
        RGB8 want;
    };
    const RGB8 background(100, 0, 0); // the constant colour at half
    // Three outcomes appear. Within 5 of the reference in each channel a pixel takes the
    // background; light greys and light blues are multiplied by the foreground 0.5, cut down to
    // whole numbers (201 gives 100); the rest stay as they are. White and the marker colour also
    // take the background when no separator is asked for.
    const Case cases[] = {
        {"reference + (5, -5, 0)", RGB8(105, 95, 100), background},
        {"reference + (6, 0, 0)", RGB8(106, 100, 100), RGB8(106, 100, 100)},
        {"grey (200, 201, 200) is tinted", RGB8(200, 201, 200), RGB8(100, 100, 100)},
        {"(200, 204, 200) is no grey", RGB8(200, 204, 200), RGB8(200, 204, 200)},
        {"(25, 25, 25) is below the grey limit", RGB8(25, 25, 25), RGB8(25, 25, 25)},
        {"light blue is tinted", RGB8(160, 200, 254), RGB8(80, 100, 127)},
        {"the marker colour", RGB8(60, 66, 190), background},
        {"white", RGB8(255, 255, 255), background},
    };
    long id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id for each case gives it its own file and cache entry.
        const _BitmapImage* img = Recolour(++id, c.in);
        ASSERT_NE(img, nullptr);
        const RGB8 got = Px(*img, 0, 0);
        EXPECT_EQ(got.red, c.want.red);
        EXPECT_EQ(got.green, c.want.green);
        EXPECT_EQ(got.blue, c.want.blue);
    }
}

// The picture is three rows high, so y = 2 is the bottom row; there white becomes the background
// (100, 0, 0).
TEST_F(SkinTest, WithBothSeparatorsWhiteStaysExceptOnTheBottomRow) {
    const _BitmapImage* img = Recolour(40, RGB8(255, 255, 255), true);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(Px(*img, 1, 0).red, 255);
    EXPECT_EQ(Px(*img, 1, 0).green, 255);
    EXPECT_EQ(Px(*img, 1, 2).red, 100);
    EXPECT_EQ(Px(*img, 1, 2).green, 0);
}

// Each target pixel reads the source at x and y limited to 15. Pixel (20, 3) reads (15, 3), which
// is red 150 and green 30.
TEST_F(SkinTest, ASmallSkinRepeatsItsLastColumnAndRow) {
    WriteSkin(50, 16, 16, [](int x, int y) { return RGB8(x * 10, y * 10, 0); });
    ASSERT_EQ(SKIN_DB().CreateSkinPict(50, 1, 0, 0, RGB8(0, 0, 255), false, false, 1, 1, 1, 1, 1, 1,
                                       5, false, 24, 20),
              1);
    const _BitmapImage* img = SKIN_DB().Entry(50, 1);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->width, 24);
    ASSERT_EQ(img->height, 20);
    EXPECT_EQ(Px(*img, 23, 19).red, 150);
    EXPECT_EQ(Px(*img, 23, 19).green, 150);
    EXPECT_EQ(Px(*img, 20, 3).red, 150);
    EXPECT_EQ(Px(*img, 20, 3).green, 30);
    EXPECT_EQ(Px(*img, 4, 18).red, 40);
    EXPECT_EQ(Px(*img, 4, 18).green, 150);
    // A picture counts as created only under the exact pair of numbers: 50 with 2 is unknown
    // although 50 with 1 exists.
    EXPECT_TRUE(G2D_IsPictureSkinCreated(50, 1));
    EXPECT_FALSE(G2D_IsPictureSkinCreated(50, 2));
}

TEST_F(SkinTest, ThePressEffectMovesTheMiddleDownOneRow) {
    // Row y has red 10 * (y + 1); row 1 also holds one black pixel in column 0.
    WriteSkin(60, 2, 5, [](int x, int y) {
        return (y == 1 && x == 0) ? RGB8(0, 0, 0) : RGB8(10 * (y + 1), 0, 0);
    });
    ASSERT_EQ(SKIN_DB().CreateSkinPict(60, 3, 1, 0x00C8C8C8, RGB8(0, 0, 255), true, true, 1, 1, 1,
                                       1, 1, 1, 5, true, 0, 0),
              1);
    const _BitmapImage* img = SKIN_DB().Entry(60, 3);
    ASSERT_NE(img, nullptr);
    // The source rows are 10, 20, 30, 40, 50. Rows 2 and 3 take the source rows above them, 20 and
    // 30; the first two rows and the last stay, and 40 disappears.
    const int want[5] = {10, 20, 20, 30, 50};
    for (int y = 0; y < 5; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Px(*img, 1, y).red, want[y]);
    }
    EXPECT_EQ(Px(*img, 0, 1).red, 200) << "a dark pixel of row 1 takes the colour source";
    // The shift copies row 1 from before its dark pixel was replaced, so the black one arrives
    // here and not the 200.
    EXPECT_EQ(Px(*img, 0, 2).red, 0) << "row 2 keeps the source row as it was";
}

// Two rows leave no middle to move, so both keep their own values.
TEST_F(SkinTest, ThePressEffectOnTooShortAPictureIsLeftOut) {
    WriteSkin(61, 4, 2, [](int, int y) { return RGB8(10 * (y + 1), 0, 0); });
    ASSERT_EQ(SKIN_DB().CreateSkinPict(61, 3, 0, 0, RGB8(0, 0, 255), true, true, 1, 1, 1, 1, 1, 1,
                                       5, true, 4, 2),
              1);
    const _BitmapImage* img = SKIN_DB().Entry(61, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(Px(*img, 0, 0).red, 10);
    EXPECT_EQ(Px(*img, 0, 1).red, 20);
}

TEST_F(SkinTest, RebuildingReplacesTheEntryAndResetEmptiesTheCache) {
    Recolour(70, RGB8(1, 2, 3));
    Recolour(70, RGB8(4, 5, 6));
    // The second build uses the same id and number and takes the place of the first, so the count
    // stays 1 and the new red 4 is found.
    EXPECT_EQ(SKIN_DB().Count(), 1u);
    EXPECT_EQ(Px(*SKIN_DB().Entry(70, 0), 0, 0).red, 4);
    G2D_RemoveAllPictureSkins();
    EXPECT_EQ(SKIN_DB().Count(), 0u);
    EXPECT_EQ(SKIN_DB().CreateSkinPict(70, 0, 9, 0, RGB8(0, 0, 0), false, false, 1, 1, 1, 1, 1, 1,
                                       5, false, 0, 0),
              0)
        << "an unknown colour source";
}

TEST_F(SkinTest, DamagedOrOversizedSkinsFallBackToThePlainPicture) {
    const uint32_t plain[4] = {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF};
    const PicHandle resource = SYS_PictureFromPixels(2, 2, plain);
    SYS_SetPictureResource(80, resource);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // The damage works on header offsets: width from byte 18, height from 22, bits per pixel at
    // 28. Three bytes of 0x7F make a size of 8355711, and 20 bytes end inside the second header.
    const Case cases[] = {
        {"huge width", [](std::string& d) { d[18] = d[19] = d[20] = 0x7F; }},
        {"huge height", [](std::string& d) { d[22] = d[23] = d[24] = 0x7F; }},
        {"header only", [](std::string& d) { d.resize(20); }},
        {"no pixel size", [](std::string& d) { d[28] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteSkin(80, 4, 4, [](int, int) { return RGB8(9, 9, 9); });
        std::string data;
        {
            std::ifstream in(path, std::ios::binary);
            data.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(data);
        // Truncation matters for the case that shortened the data, or old bytes would remain
        // behind it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
        ASSERT_EQ(SKIN_DB().CreateSkinPict(80, 0, 0, 0, RGB8(0, 0, 0), false, false, 1, 1, 1, 1, 1,
                                           1, 5, false, 24, 20),
                  1);
        const _BitmapImage* img = SKIN_DB().Entry(80, 0);
        ASSERT_NE(img, nullptr);
        // The entry borrows the resource's handle and holds no pixels of its own. The requested 24
        // x 20 is not applied to it.
        EXPECT_EQ(img->picture, resource) << "the plain picture, unchanged";
        EXPECT_TRUE(img->pixels.empty());
    }
    std::filesystem::remove(FILE_BuildResSkinsFile("80.bmp", 5));
    SYS_SetPictureResource(80, 0);
    // Emptying the cache before the check proves that the picture still belongs to the test, which
    // releases it just below.
    SKIN_DB().Reset();
    EXPECT_TRUE(SYS_IsPicture(resource)) << "the cache never releases a resource's picture";
    SYS_KillPicture(resource);
    EXPECT_EQ(SKIN_DB().CreateSkinPict(81, 0, 0, 0, RGB8(0, 0, 0), false, false, 1, 1, 1, 1, 1, 1,
                                       5, false, 0, 0),
              0)
        << "no skin file and no picture";
}

} // namespace

namespace {

// A skin cut short keeps the rows it holds; the rest are black.
TEST_F(SkinTest, ASkinCutShortKeepsTheRowsItHolds) {
    const std::string path = WriteSkin(91, 4, 4, [](int, int) { return RGB8(9, 9, 9); });
    // A row of 4 pixels takes 12 bytes without padding, so after the 54 header bytes there is one
    // full row and 6 bytes, two pixels, of the next. In picture terms that is y = 3 complete and x
    // = 0 and 1 of y = 2.
    std::filesystem::resize_file(path, 54 + 12 + 6); // the bottom row and half the next
    _BitmapImage img;
    // A short file still loads with result 1 and its full height.
    ASSERT_EQ(SKIN_DB().Load_BitmapImage(path.c_str(), img), 1);
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(Px(img, 3, 3).red, 9) << "the bottom row";
    EXPECT_EQ(Px(img, 1, 2).red, 9);
    EXPECT_EQ(Px(img, 3, 2).red, 0);
    EXPECT_EQ(Px(img, 0, 0).red, 0);
    // An image loaded directly is not in the cache, so Reset would not free it.
    img.Clear();
    std::filesystem::remove(path);
}

// A run-length BMP skin is read by our own decoder: a 2 x 2 RLE8 file whose last row ends with
// an end of line before the end of the bitmap (a form the image library refuses).
TEST_F(SkinTest, RunLengthSkinsReadThroughOurOwnDecoder) {
    std::string d = "BM";
    const unsigned char body[] = {
        0,  0, 0,   0, 0,  0,   0, 0, 62, 0, 0, 0,             // size, hot spot, offset
        40, 0, 0,   0, 2,  0,   0, 0, 2,  0, 0, 0, 1, 0, 8, 0, // info: 2 x 2, 8 bits
        1,  0, 0,   0, 10, 0,   0, 0, 0,  0, 0, 0, 0, 0, 0, 0, // RLE8
        2,  0, 0,   0, 0,  0,   0, 0,                          // two colours
        0,  0, 255, 0, 0,  255, 0, 0,                          // red, green (BGRx)
        2,  0, 0,   0, 2,  1,   0, 0, 0,  1};                  // rows bottom-up, EOL, EOB
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    d.append(reinterpret_cast<const char*>(body), sizeof body);
    const std::string path = FILE_BuildResSkinsFile("90.bmp", 5);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << d;
    _BitmapImage img;
    ASSERT_EQ(SKIN_DB().Load_BitmapImage(path.c_str(), img), 1);
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(Px(img, 0, 0).green, 255) << "the top row is the file's last";
    EXPECT_EQ(Px(img, 1, 1).red, 255);
    img.Clear();
    std::filesystem::remove(path);
}

} // namespace
