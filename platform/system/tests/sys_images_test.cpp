/*
 * Checks image files, picture resources, colour planes, picture blocks and offscreen drawing
 * against pixel values worked out by hand. Most tests start from a small gradient image, where a
 * pixel's colour tells its column and row, so a shift, a flip or a wrong scale shows up as a wrong
 * colour. Planes travel as separate red, green and blue byte blocks, with lengths whose sign tells
 * packed from raw data. Tests on the drawing fixture share its current port, so the order of
 * making, copying and disposing worlds matters. Pictures, images and planes are released by hand,
 * and entries set in the resource table are cleared again.
 */
#include "draw2d_fixture.h"

#include "foundation/base/safemalloc.h"
#include "foundation/basics/testing/scratchdir.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_screenshot.h"
#include "platform/ui/btnface.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Copies test bytes into a block from SafeMalloc, so that library code gets memory from the same
// allocator it would meet in the program. Pair it with FreePlane, not with free or delete.
unsigned char* Plane(std::vector<unsigned char> const& bytes) {
    auto* p = reinterpret_cast<unsigned char*>(SafeMalloc(long(bytes.size()), 0));
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

void FreePlane(unsigned char* p) {
    SafeFree(reinterpret_cast<long*>(p));
}

// An image of width x height whose pixel (x, y) is (x * 10, y * 10, 200).
CGImageRef Gradient(int width, int height) {
    // Colour steps are cut to one byte, so from column 26 on red wraps: 26 * 10 = 260 is stored as
    // 4. Neighbours in a row still differ, which the packing test at width 30 counts on.
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x * 10);
            p[1] = static_cast<unsigned char>(y * 10);
            p[2] = 200;
            p[3] = 0; // ignored: the image is opaque
        }
    return CreateCGImageFromRGBABitmap(width, height, rgba.data());
}

// Returns the pixel as cairo holds it, 0xAARRGGBB in a native 32-bit word. The flush must come
// before the direct read, and the row offset is added in bytes before the cast because the stride
// is a byte count that may include padding.
uint32_t ImagePixel(CGImageRef image, int x, int y) {
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x];
}

// Computes the check sum PNG chunks carry, bit by bit with the lowest bit first. It starts from
// all ones and is inverted at the end; leaving out either step gives a value a PNG reader rejects.
uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The mask 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// An image file is read into its own pixels; one whose header names more pixels than are
// allowed, or than its file could code, is refused, with no pixels, before they are allocated.
TEST(ImageFiles, AreReadAndOversizedHeadersRefused) {
    // The process id keeps test runs that go on at the same time from overwriting each other's
    // file.
    const std::string path = ::testing::TempDir() + "imagefile-" + std::to_string(getpid());
    const uint32_t argb[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                              0xFFFFFFFFu, 0xFF000000u, 0xFF102030u};
    ASSERT_TRUE(SYS_WritePNG(path.c_str(), argb, 3, 2));
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_EQ(SYS_ReadImageFile(path.c_str(), &w, &h, &pixels), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(pixels.size(), 6u);
    // Writing takes 0xAARRGGBB but reading gives red in the low byte and a zero top byte, so
    // 0xFF102030 comes back as 0x00302010.
    EXPECT_EQ(pixels[0], 0x000000FFu) << "red in the lowest byte";
    EXPECT_EQ(pixels[5], 0x00302010u);

    // The same file with its header's size raised (and its check sum made good again).
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A PNG starts with 8 signature bytes and a 4-byte chunk length, which puts the chunk's type
    // at 12, the width at 16 and the height at 20. The assertion guards the fixed offsets patched
    // below.
    ASSERT_EQ(png.compare(12, 4, "IHDR"), 0);
    for (int at : {16, 20}) {
        const unsigned char big[4] = {0x00, 0x00, 0x9C, 0x40}; // 40000
        std::memcpy(&png[size_t(at)], big, 4);
    }
    // The sum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and is stored right
    // after them at 29, high byte first. With a stale sum the file could be refused as corrupt,
    // and the size limit would go untested.
    const uint32_t crc = Crc32(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17);
    for (int k = 0; k < 4; ++k)
        png[size_t(29 + k)] = static_cast<char>(crc >> (24 - 8 * k));
    std::ofstream(path, std::ios::binary) << png;
    // Four stale entries are put in first, so the empty check proves that a refusal clears the
    // caller's vector.
    pixels.assign(4, 1u);
    EXPECT_EQ(SYS_ReadImageFile(path.c_str(), &w, &h, &pixels), 0);
    EXPECT_TRUE(pixels.empty());
    // Only the file goes; the path string is still used below as the stem of the TIFF and GIF
    // names.
    std::remove(path.c_str());

    // A 122-byte TIFF naming 8000 x 8000 pixels, far more than its bytes could code.
    const uint32_t tags[][4] = {{256, 4, 1, 8000}, {257, 4, 1, 8000}, {258, 3, 1, 8},
                                {259, 3, 1, 1},    {262, 3, 1, 1},    {273, 4, 1, 8},
                                {277, 3, 1, 1},    {278, 4, 1, 8000}, {279, 4, 1, 64000000}};
    // The explicit length 8 is needed because the header contains zero bytes, at which a plain C
    // string would end.
    std::string tiff("II*\0\x08\0\0\0", 8);
    // Appends the low bytes of v, lowest first, as the "II" byte order asks. A short value can
    // therefore be written as 4 bytes: 8 becomes 08 00 00 00, and its first two bytes still read
    // as 8.
    auto put = [&tiff](uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            tiff += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    // The size adds up as 8 header bytes, 2 for the entry count, 9 entries of 12 and 4 for the
    // closing zero: 122. A row added to the table needs this 9 raised too.
    put(9, 2);
    for (const auto& t : tags) {
        put(t[0], 2);
        put(t[1], 2);
        put(t[2], 4);
        put(t[3], 4);
    }
    put(0, 4);
    const std::string tiffPath = path + ".tif";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read on the next line.
    std::ofstream(tiffPath, std::ios::binary) << tiff;
    EXPECT_EQ(SYS_ReadImageFile(tiffPath.c_str(), &w, &h, &pixels), 0);
    EXPECT_TRUE(pixels.empty());
    std::remove(tiffPath.c_str());

    // A 46-byte GIF whose first frame names 65535 x 12287 pixels: its decoder cannot tell the
    // size without decoding, so the header is read here.
    const unsigned char gif[] = {'G',  'I',  'F',  '8',  '9', 'a',  6,    0,    4,    0,    0xF1, 0,
                                 0x1A, 0,    0,    0,    0,   0,    0,    0,    0,    0,    0,    0,
                                 0,    0x2C, 0,    0,    0,   0xFF, 0xFF, 0xFF, 0xFF, 0x2F, 0,    0,
                                 7,    0x0D, 0x1F, 0xA9, 0,   0x21, 0,    0x0B, 0,    0x3B};
    const std::string gifPath = path + ".gif";
    std::ofstream(gifPath, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    // The header check is asked directly as well as through the reader, so a refusal by the reader
    // alone would not satisfy the test.
    EXPECT_FALSE(SYS_ImageHeaderFits(gifPath.c_str(), "GIF"));
    EXPECT_EQ(SYS_ReadImageFile(gifPath.c_str(), &w, &h, &pixels), 0);
    std::remove(gifPath.c_str());
}

// The "<id>.png" files of a folder become picture resources; one that does not decode leaves the
// resource of its id as it was, and names that are not ids are passed over.
TEST(PictureResources, AreTheFolderFilesAndADamagedOneKeepsTheOld) {
    ScratchDir dir("qm_pictres_");
    const uint32_t argb[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                              0xFFFFFFFFu, 0xFF000000u, 0xFF102030u};
    ASSERT_TRUE(SYS_WritePNG(dir.File("7001.png").c_str(), argb, 3, 2));
    ASSERT_TRUE(SYS_WritePNG(dir.File("7003.png").c_str(), argb, 2, 3));
    ASSERT_TRUE(SYS_WritePNG(dir.File("x7004.png").c_str(), argb, 3, 2));
    // 40000 is a number but does not fit the short that holds an id, whose largest value is 32767,
    // so this name counts as no id.
    ASSERT_TRUE(SYS_WritePNG(dir.File("40000.png").c_str(), argb, 3, 2));
    // The text opens with the true PNG signature, so looking at the first bytes is not enough to
    // find the damage; decoding has to fail.
    std::ofstream(dir.File("7002.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n damaged";
    const uint32_t old[1] = {0x00112233u};
    const PicHandle kept = SYS_PictureFromPixels(1, 1, old);
    ASSERT_NE(kept, 0);
    SYS_SetPictureResource(7002, kept);
    const PicHandle replaced = SYS_PictureFromPixels(1, 1, old);
    SYS_SetPictureResource(7003, replaced);

    // The count is 3 although 7002 is damaged: it covers files whose names are ids, not files that
    // decoded.
    EXPECT_EQ(SYS_LoadPictureResources(dir.Path().c_str()), 3);
    struct Case {
        short id;
        int32_t width, height;
    } const cases[] = {{7001, 3, 2}, {7002, 1, 1}, {7003, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int32_t w = 0, h = 0;
        std::vector<uint32_t> pixels;
        // The size tells which picture the id holds: 3 x 2 and 2 x 3 come from files, while 1 x 1
        // is the older picture kept under 7002.
        ASSERT_EQ(SYS_PictureToPixels(SYS_GetPicture(c.id), &w, &h, &pixels), 1);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    EXPECT_EQ(SYS_GetPicture(7002), kept);
    EXPECT_FALSE(SYS_IsPicture(replaced)) << "the picture a new file replaced is freed";
    EXPECT_EQ(SYS_GetPicture(7004), 0);
    // What the program sets itself stands over a file not yet decoded.
    ASSERT_EQ(SYS_LoadPictureResources(dir.Path().c_str()), 3);
    // No fetch may come between the reload and this call, since the case under test is a file
    // still waiting to be decoded. Setting 0 must also stop that file from turning up later.
    SYS_SetPictureResource(7001, 0);
    EXPECT_EQ(SYS_GetPicture(7001), 0);
    for (short id : {7002, 7003}) {
        // The handle is fetched before the entry is cleared, because afterwards the id no longer
        // leads to the picture.
        if (const PicHandle p = SYS_GetPicture(id)) SYS_KillPicture(p);
        SYS_SetPictureResource(id, 0);
    }
}

TEST(RunLength, PackingAndItsLimits) {
    struct Case {
        std::vector<unsigned char> in;
        int32_t length;
        std::vector<unsigned char> out;
    };
    // A positive length means (count, value) pairs, a negative one raw bytes. Counts stop at 255,
    // so 600 equal bytes become 255 + 255 + 90. Packing is used when it is no longer than the
    // input: {4, 4, 4, 9} gives 4 bytes for 4 and is packed, while {1, 2, 3} would need 6 and
    // stays raw.
    const Case cases[] = {
        {std::vector<unsigned char>(600, 7), 6, {255, 7, 255, 7, 90, 7}},
        {{1, 2, 3}, -3, {1, 2, 3}},
        {{1, 1}, 2, {2, 1}},
        {{5}, -1, {5}},
        {{4, 4, 4, 9}, 4, {3, 4, 1, 9}},
    };
    for (const Case& c : cases) {
        int32_t length = 0;
        unsigned char* out = RunLengthEncode(Plane(c.in), int32_t(c.in.size()), &length);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::vector<unsigned char>(out, out + c.out.size()), c.out);
        FreePlane(out);
    }
    // Starts at 5 so that the zero checked below must have been written by the call.
    int32_t length = 5;
    EXPECT_EQ(RunLengthEncode(nullptr, 0, &length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(ColourPlanes, ImagesRoundTripThroughPackedPlanes) {
    CGImageRef image = Gradient(30, 20);
    ASSERT_NE(image, nullptr);
    unsigned char *r = nullptr, *g = nullptr, *b = nullptr;
    int32_t rl = 0, gl = 0, bl = 0;
    ASSERT_EQ(SYS_CGImageRefToRGB(&image, &r, &g, &b, &rl, &gl, &bl, nullptr, true), 1);
    EXPECT_EQ(rl, -600) << "a new value every pixel: raw";
    // Green is constant along a row and changes between rows, so runs of 30 equal bytes are there
    // to be packed. Blue needs the three runs 255, 255 and 90, two bytes each.
    EXPECT_GT(gl, 0) << "rows of one value pack";
    EXPECT_EQ(bl, 2 * 3) << "600 equal bytes";
    CGImageRef back = nullptr;
    ASSERT_EQ(SYS_RGBToCGImageRef(r, g, b, rl, gl, bl, 30, 20, &back, 0, true), 1);
    for (int y = 0; y < 20; y += 7)
        for (int x = 0; x < 30; x += 9)
            EXPECT_EQ(ImagePixel(back, x, y), ImagePixel(image, x, y)) << x << "," << y;
    SYS_ReleaseImage(back);

    // Unpacked planes carry width x height bytes.
    FreePlane(r);
    FreePlane(g);
    FreePlane(b);
    ASSERT_EQ(SYS_CGImageRefToRGB(&image, &r, &g, &b, &rl, &gl, &bl, nullptr, false), 1);
    // With packing off the length is plain and positive. The sign carries meaning only when the
    // last argument is true, so the same flag must be passed in both directions.
    EXPECT_EQ(rl, 600);
    ASSERT_EQ(SYS_RGBToCGImageRef(r, g, b, rl, gl, bl, 30, 20, &back, 0, false), 1);
    EXPECT_EQ(ImagePixel(back, 29, 19), ImagePixel(image, 29, 19));
    SYS_ReleaseImage(back);
    FreePlane(r);
    FreePlane(g);
    FreePlane(b);
    SYS_ReleaseImage(image);
    CGImageRef none = nullptr;
    EXPECT_EQ(SYS_CGImageRefToRGB(&none, &r, &g, &b, &rl, &gl, &bl, nullptr, true), 0);
}

TEST(ColourPlanes, DamagedPlanesNeverReadOrWritePastTheirEnds) {
    // A run longer than the image, an odd length, a raw plane longer than the image and one
    // shorter: the image gets what fits, the rest stays black.
    const unsigned char r[3] = {250, 9, 77};
    const unsigned char g[5] = {1, 2, 3, 4, 5};
    const unsigned char b[2] = {6, 6};
    CGImageRef image = nullptr;
    // Four pixels are wanted. Red's run of 250 is cut to four 9s and the lone 77 ignored; green
    // gives 1, 2, 3, 4 and drops 5; blue gives 6, 6 and then zeros. Pixel (1, 1) is thus 9, 4, 0.
    ASSERT_EQ(SYS_RGBToCGImageRef(r, g, b, 3, -5, -2, 2, 2, &image, 0, true), 1);
    EXPECT_EQ(ImagePixel(image, 0, 0), 0xFF090106u);
    EXPECT_EQ(ImagePixel(image, 1, 0), 0xFF090206u);
    EXPECT_EQ(ImagePixel(image, 1, 1), 0xFF090400u);
    SYS_ReleaseImage(image);
    image = nullptr;
    ASSERT_EQ(SYS_RGBToCGImageRef(nullptr, nullptr, nullptr, 0, 0, 0, 1, 1, &image, 0, true), 1);
    EXPECT_EQ(ImagePixel(image, 0, 0), 0xFF000000u);
    SYS_ReleaseImage(image);

    // Sizes that overflow or are not positive are refused before anything is allocated.
    CGImageRef untouched = nullptr;
    // The last pair multiplies to exactly 2^32, which is 0 in 32 bits, so a product checked only
    // after wrapping would look harmless. 70000 x 70000 is about 4.9 billion and wraps as well.
    for (auto [w, h] : {std::pair{70000, 70000}, {0, 5}, {-3, 4}, {1 << 20, 1 << 12}})
        EXPECT_EQ(SYS_RGBToCGImageRef(r, g, b, 3, -5, -2, w, h, &untouched, 0, true), 0);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(SYS_RGBToCGImageRef(r, g, b, 3, -5, -2, 2, 2, nullptr, 0, true), 0);
    PicHandle picture = 0;
    int32_t size = 0;
    EXPECT_EQ(SYS_RGBToPict(r, g, b, 3, -5, -2, 70000, 3, &picture, &size, true), 0);
    // The frame is one less than the planes each way, so 1 x 1 planes would give a frame of 0 x 0.
    EXPECT_EQ(SYS_RGBToPict(r, g, b, 3, -5, -2, 1, 1, &picture, &size, true), 0)
        << "a picture of no pixels";
    EXPECT_EQ(picture, 0);
}

TEST(ColourPlanes, PicturesAreOnePixelLargerThanTheirFrame) {
    WM_Reset();
    CGImageRef image = Gradient(20, 10);
    Rect frame;
    frame.bottom = 10;
    frame.right = 20;
    PicHandle picture = SYS_PictureFromImage(image, frame);
    ASSERT_TRUE(SYS_IsPicture(picture));
    unsigned char *r = nullptr, *g = nullptr, *b = nullptr;
    int32_t rl = 0, gl = 0, bl = 0;
    ASSERT_EQ(SYS_PictToRGB(&picture, &r, &g, &b, &rl, &gl, &bl, nullptr, false), 1);
    // A frame of 20 x 10 is rendered with its far edges included, giving 21 columns and 11 rows.
    EXPECT_EQ(rl, 21 * 11);
    EXPECT_EQ(gl, 21 * 11);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(b[0], 200);

    // Back to a picture: its frame is one pixel smaller than the planes.
    PicHandle rebuilt = 0;
    int32_t size = 0;
    ASSERT_EQ(SYS_RGBToPict(r, g, b, rl, gl, bl, 21, 11, &rebuilt, &size, false), 1);
    Rect f2;
    ASSERT_TRUE(SYS_GetPictureFrame(rebuilt, &f2));
    EXPECT_EQ(f2.right, 20);
    EXPECT_EQ(f2.bottom, 10);
    size_t bytes = 0;
    SYS_PictureData(rebuilt, &bytes);
    EXPECT_EQ(size_t(size), bytes);
    FreePlane(r);
    FreePlane(g);
    FreePlane(b);

    // The stored frame follows the true bounds.
    Rect huge;
    huge.bottom = 32000;
    huge.right = 32000;
    // Only the stored frame is falsified here; the recorded bounds stay 20 x 10, and the call that
    // follows takes the frame back from them.
    SYS_SetPictureFrame(picture, huge);
    PreparePicHandleForiMac(picture);
    SYS_GetPictureFrame(picture, &huge);
    EXPECT_EQ(huge.right, 20);
    EXPECT_EQ(huge.bottom, 10);

    // A picture recorded over bounds too large to render is refused before anything is
    // allocated, and no alert is shown for it.
    size_t blockSize = 0;
    const unsigned char* data = SYS_PictureData(picture, &blockSize);
    // The block is copied because the pointer leads into the picture's own data. Four 16-bit
    // fields of the copy are then set to 0x7FFF, or 32767, high byte first.
    std::vector<unsigned char> block(data, data + blockSize);
    for (size_t at : {size_t(6), size_t(8), size_t(18), size_t(20)}) {
        block[at] = 0x7F;
        block[at + 1] = 0xFF;
    }
    PicHandle large = SYS_NewPicture(block.data(), block.size());
    // The altered block is still accepted as a picture, so the refusal below comes from the
    // rendering step and not from loading.
    ASSERT_TRUE(SYS_IsPicture(large));
    int alerts = 0;
    // The responder captures a local counter by reference, so the slot has to be emptied before
    // the test returns. It answers 1, which keeps an unexpected alert from waiting for a user.
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short) {
        ++alerts;
        return short(1);
    };
    // The old planes were freed above; nulling the pointers lets the check show that a refused
    // call hands out no block.
    r = g = b = nullptr;
    EXPECT_EQ(SYS_PictToRGB(&large, &r, &g, &b, &rl, &gl, &bl, nullptr, true), 0);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(alerts, 0);
    SYS_KillPicture(picture);
    EXPECT_FALSE(SYS_IsPicture(picture));
    EXPECT_EQ(SYS_PictToRGB(&picture, &r, &g, &b, &rl, &gl, &bl, nullptr, true), 0);
    DLG_MessageBoxResponderSlot() = nullptr;
    SYS_KillPicture(large);
    SYS_KillPicture(rebuilt);
    SYS_ReleaseImage(image);
}

TEST(Pictures, DamagedBlocksAreNotPictures) {
    CGImageRef image = Gradient(3, 2);
    Rect frame;
    frame.right = 3;
    frame.bottom = 2;
    PicHandle picture = SYS_PictureFromImage(image, frame);
    size_t size = 0;
    const unsigned char* data = SYS_PictureData(picture, &size);
    // Taking a copy lets the bytes outlive the picture, which is killed below before they are
    // loaded again.
    std::vector<unsigned char> block(data, data + size);
    EXPECT_NE(SYS_NewPicture(block.data(), block.size()), 0);
    EXPECT_EQ(SYS_NewPicture(block.data(), block.size() - 1), 0) << "the raster runs short";
    EXPECT_EQ(SYS_NewPicture(block.data(), 12), 0);
    std::vector<unsigned char> wrongTag = block;
    wrongTag[10] = 'X';
    EXPECT_EQ(SYS_NewPicture(wrongTag.data(), wrongTag.size()), 0);
    std::vector<unsigned char> huge = block;
    // The field is stored high byte first, so this one byte raises the width to at least
    // 0x7F000000 while the raster behind it stays as small as before.
    huge[22] = 0x7F; // a width of about 2^31
    EXPECT_EQ(SYS_NewPicture(huge.data(), huge.size()), 0);
    EXPECT_EQ(SYS_NewPicture(nullptr, 100), 0);
    // Handles are checked: a killed picture's handle names nothing, also after reuse.
    SYS_KillPicture(picture);
    const PicHandle reused = SYS_NewPicture(block.data(), block.size());
    EXPECT_NE(reused, picture);
    EXPECT_FALSE(SYS_IsPicture(picture));
    EXPECT_GT(reused, 0);
    SYS_ReleaseImage(image);
}

using Offscreen = Draw2DTest;

TEST_F(Offscreen, WorldsAreCopiedBackScaled) {
    G2D_setRGBcolor(RGB8(0, 0, 255));
    G2D_rect(2, 0, 0, kWidth, kHeight, 0);
    // Making a world also makes it the current port and remembers the one before, so the drawing
    // that follows lands in the new world.
    GWorldPtr inner = SYS_MakeOffscreen(4, 4);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(WM_GetPort(), inner);
    EXPECT_EQ(PixelOf(inner, 0, 0), 0xFFFFFFu) << "a new world is white";
    G2D_setRGBcolor(RGB8(255, 0, 0));
    G2D_rect(2, 0, 0, 2, 2, 0);
    // Copies 4 x 4 to 8 x 8 at (10, 10), then restores the remembered port and disposes of the
    // world. Doubled, the red 2 x 2 corner covers 10 to 13 and the white 14 to 17, while 18 still
    // shows the blue background.
    EXPECT_EQ(SYS_StretchBltGWorld(inner, 10, 10, 4, 4, 8, 8), 1);
    EXPECT_EQ(WM_GetPort(), world);
    EXPECT_FALSE(WM_IsPort(inner)) << "the world is gone";
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(13, 13), 0xFF0000u);
    EXPECT_EQ(Pixel(14, 14), 0xFFFFFFu);
    EXPECT_EQ(Pixel(17, 17), 0xFFFFFFu);
    EXPECT_EQ(Pixel(18, 18), 0x0000FFu);
    // Blue was the colour set on this port at the start, so the copy resets the colours rather
    // than restoring them.
    EXPECT_EQ(world->port.foreColor[0], 0) << "black on white again";
    EXPECT_EQ(world->backColor[0], 65535);

    // The saved port is gone: the world is kept.
    GWorldPtr a = SYS_MakeOffscreen(4, 4);
    GWorldPtr b = SYS_MakeOffscreen(4, 4);
    SYS_DisposeGWorld(a);
    EXPECT_EQ(SYS_StretchBltGWorld(b, 0, 0, 4, 4, 4, 4), 0);
    EXPECT_TRUE(WM_IsPort(b));
    SYS_DisposeGWorld(b);
    EXPECT_EQ(SYS_MakeOffscreen(0, 5), nullptr);

    Rect r;
    // With no picture the size comes from the last two arguments, and the rectangle's far edges
    // are one less than them.
    GWorldPtr pw = PictGWorld(0, &r, 21, 11);
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(pw->content.right, 20);
    SYS_DisposeGWorld(pw);
}

TEST_F(Offscreen, PaletteButtonsAreCopiedWithoutTheirWhite) {
    G2D_setRGBcolor(RGB8(0, 200, 0));
    G2D_rect(2, 0, 0, kWidth, kHeight, 0);
    // The face is drawn at (0, 0, x2 - x1, y2 - y1) of the buffer and copied to (x1, y1).
    SYS_DrawButton(5, 5, 25, 25, 0);
    EXPECT_EQ(WM_GetPort(), world);
    EXPECT_EQ(Pixel(5, 5), 0x000000u) << "the frame";
    EXPECT_EQ(Pixel(6, 6), 0x00C800u)
        << "white pixels of the button (its light edge) leave the port";
    EXPECT_EQ(Pixel(14, 14), 0xC0C0C0u) << "the face";
    SYS_DrawButton(30, 30, 50, 50, 10);
    EXPECT_EQ(Pixel(40, 40), 0x808080u) << "the buffer is reused; a pressed face is darker";
}

TEST_F(Offscreen, ImagesIntoThePort) {
    CGImageRef image = Gradient(4, 4);
    // The rectangle 11 to 15 fills columns 10 to 13, while rows are not shifted. Image pixel (3,
    // 3), coloured 30, 30, 200 or 0x1E1EC8, therefore lands at (13, 13), and column 14 stays
    // white.
    G2D_DrawCGImage(11, 10, 15, 14, image);
    EXPECT_EQ(Pixel(10, 10), 0x0000C8u) << "one pixel left of the rectangle";
    EXPECT_EQ(Pixel(13, 13), 0x1E1EC8u);
    EXPECT_EQ(Pixel(14, 10), 0xFFFFFFu);
    G2D_DrawCGImage(30, 30, 38, 38, image);
    EXPECT_EQ(Pixel(29, 30), 0x0000C8u);
    EXPECT_EQ(Pixel(36, 37), 0x1E1EC8u) << "scaled to twice its size";
    // An empty rectangle and a null image must simply return; there is nothing to compare
    // afterwards.
    G2D_DrawCGImage(0, 0, 0, 10, image);
    G2D_DrawCGImage(0, 0, 10, 10, nullptr);

    kvoRect box;
    box.left = 40;
    box.top = 0;
    box.right = 50;
    box.bottom = 10;
    // A 4 x 4 image in a 10 x 10 box leaves (10 - 4) / 2 = 3 on each side, so it fills 43 to 46
    // across and 3 to 6 down. The one-pixel shift to the left does not apply here.
    G2D_DrawIcon(box, image);
    EXPECT_EQ(Pixel(43, 3), 0x0000C8u) << "centred at its own size";
    EXPECT_EQ(Pixel(46, 6), 0x1E1EC8u);
    EXPECT_EQ(Pixel(47, 7), 0xFFFFFFu);

    GRAPHICSDRAWINGHANDLE* handle = nullptr;
    CGContextRef context = nullptr;
    // Success is 0 for this call, unlike the neighbouring SYS_ calls that return 1.
    ASSERT_EQ(CreateCGContextFromCGImageRef(&context, &handle, image, "kCGColorSpaceGenericRGB", 4),
              0);
    EXPECT_EQ(SYS_BitmapWidth(context), 4);
    // Rows are 4 pixels of 4 bytes without padding, red first. The alpha of 255 at offset 3 comes
    // from the image being opaque, as the gradient's own fourth byte is 0.
    EXPECT_EQ(handle->buffer[(1 * 4 + 2) * 4 + 0], 20) << "red of pixel (2, 1)";
    EXPECT_EQ(handle->buffer[(1 * 4 + 2) * 4 + 1], 10);
    EXPECT_EQ(handle->buffer[(1 * 4 + 2) * 4 + 3], 255);
    ReleaseGraphDrawHandle(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(CreateCGContextFromCGImageRef(&context, &handle, nullptr, "", 4), 0);
    SYS_ReleaseImage(image);
}

TEST_F(Offscreen, PicturesIntoBoxes) {
    CGImageRef image = Gradient(4, 4);
    Rect frame;
    frame.right = 4;
    frame.bottom = 4;
    const PicHandle picture = SYS_PictureFromImage(image, frame);
    SYS_SetPictureResource(500, picture);
    G2D_drawpicture(1, 0, 0, 8, 8, 500, 0);
    EXPECT_EQ(Pixel(0, 0), 0x0000C8u);
    EXPECT_EQ(Pixel(7, 7), 0x1E1EC8u) << "scaled into the box";
    // A negative id names the same resource but asks for its own size: 4 pixels in a box of 10
    // start 3 in, at (23, 23).
    G2D_drawpicture(1, 20, 20, 30, 30, -500, 0);
    EXPECT_EQ(Pixel(23, 23), 0x0000C8u) << "centred at its own size";
    EXPECT_EQ(Pixel(22, 22), 0xFFFFFFu);
    G2D_drawpicture(3, 40, 0, 43, 3, 500, 1);
    EXPECT_EQ(Pixel(42, 2), 0x1E1EC8u) << "kind 3: too large, so scaled into the box";
    // Through an image: stretched to the box's corner and one row lower.
    G2D_rect(7, 0, 0, kWidth, kHeight, 0);
    // This kind takes the picture's handle itself instead of a resource id. The picture starts at
    // 2, its centred place in a box of 8, and is stretched to column 7 and row 8, so 4 x 4 pixels
    // become 6 x 6.
    G2D_drawpicture(19, 0, 0, 8, 8, picture, 0);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(2, 3), 0x0000C8u) << "centred (2, 2), one row lower";
    EXPECT_EQ(Pixel(7, 8), 0x1E1EC8u);
    // The whole port is compared, so a stray pixel anywhere fails. An id of 0, ids with no picture
    // and kind 5 with a good id must each draw nothing.
    const auto before = Snapshot();
    G2D_drawpicture(1, 0, 0, 8, 8, 0, 0);
    G2D_drawpicture(1, 0, 0, 8, 8, 777, 0);
    G2D_drawpicture(2, 0, 0, 8, 8, 12345, 0);
    G2D_drawpicture(5, 0, 0, 8, 8, 500, 0);
    EXPECT_EQ(Snapshot(), before);
    // The table entry is cleared before the picture is killed, so the table does not hold a dead
    // handle.
    SYS_SetPictureResource(500, 0);
    SYS_KillPicture(picture);
    SYS_ReleaseImage(image);
}

} // namespace
