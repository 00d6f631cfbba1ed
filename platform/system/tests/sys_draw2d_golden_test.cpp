// A fixed scene of every 2D primitive drawn into an off-screen world and compared pixel for
// pixel with the committed image tests/golden/draw2d_scene.png. After a deliberate change of
// the drawing, run the test once with QM_UPDATE_GOLDEN=1 to write the image anew, look at it,
// and commit it.

#include "draw2d_fixture.h"

#include "platform/system/sys_fonts.h"
#include "platform/system/sys_screenshot.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every coordinate in DrawScene is written for this size, and a committed image of another size
// fails before its pixels are compared.
constexpr int kSceneWidth = 320;
constexpr int kSceneHeight = 240;

// The update run writes to this path and the comparing run reads from it, so both always mean the
// same file.
std::string GoldenPath() {
    return std::string(QM_MACFILES_TEST_DIR) + "/golden/draw2d_scene.png";
}

// A 6 x 6 picture of four coloured quarters.
PicHandle QuarterPicture() {
    std::vector<unsigned char> rgba(6 * 6 * 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            unsigned char* p = &rgba[(y * 6 + x) * 4];
            p[0] = x < 3 ? 230 : 20;
            p[1] = y < 3 ? 180 : 60;
            // Blue is 40 where both tests agree and 220 where they differ: (230, 180, 40) top
            // left, (20, 180, 220) top right, (230, 60, 220) bottom left and (20, 60, 40) bottom
            // right. No two quarters are alike, so a flipped or turned picture shows.
            p[2] = (x < 3) == (y < 3) ? 40 : 220;
            p[3] = 255;
        }
    CGImageRef image = CreateCGImageFromRGBABitmap(6, 6, rgba.data());
    Rect frame;
    frame.right = 6;
    frame.bottom = 6;
    const PicHandle picture = SYS_PictureFromImage(image, frame);
    // The picture outlives the image it was made from. The caller owns the returned handle and
    // gives it back with SYS_KillPicture, as DrawScene does.
    SYS_ReleaseImage(image);
    return picture;
}

// Draws into the current port. Colour, pen, font and clip stay set from one call to the next, so
// moving or adding a line can change the pixels of everything after it.
void DrawScene(short sans) {
    G2D_rect(1, 0, 0, kSceneWidth, kSceneHeight, 0);

    // Pens: widths, patterns and modes.
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_pendrawmode(1, 1, 1);
    G2D_line2d(4, 4, 100, 4);
    G2D_line2d(4, 8, 100, 30);
    G2D_pendrawmode(1, 4, 1);
    G2D_setRGBcolor(RGB8(200, 0, 0));
    G2D_line2d(4, 14, 60, 40);
    G2D_pendrawmode(1, 2, 1002);
    G2D_setRGBcolor(RGB8(0, 0, 160));
    G2D_line2d(70, 40, 110, 10);
    G2D_pendrawmode(1, 1, 1);
    G2D_StripLine(4, 46, 100, 46, 0);
    G2D_StripLine(4, 50, 100, 60, 0);
    G2D_StripLine(104, 4, 110, 60, 0);
    G2D_setRGBcolor(RGB8(0, 120, 0));
    G2D_box(114, 4, 150, 30);
    G2D_SetPenPattern(-3);
    G2D_pendrawmode(10, 3, 13);
    G2D_line2d(114, 36, 150, 60);
    G2D_SetPenPattern(-2);

    // Rectangles of every kind.
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(RGB8(90, 40, 150));
    G2D_rect(2, 160, 4, 190, 24, 0);
    G2D_rect(4, 194, 4, 224, 24, 11);
    G2D_rect(10, 228, 4, 258, 24, 19);
    G2D_pendrawmode(1, 2, 1);
    G2D_rect(5, 262, 4, 292, 24, 0);
    G2D_rect(6, 160, 28, 200, 52, 23);
    G2D_rect(8, 204, 28, 244, 52, 14);
    G2D_rect(2, 248, 28, 292, 52, 0);
    // White on the plain ground would leave no trace, so this one lies inside the painted
    // rectangle before it.
    G2D_rect(7, 256, 34, 284, 46, 0);
    G2D_rect(9, 296, 4, 316, 52, 0);
    // The band of kind 9 is two pixels wide and leaves columns 298 to 313 free, so this rectangle
    // at 300 to 311 stays clear of it.
    G2D_rect(3, 300, 20, 312, 36, 0);

    // Ovals and arcs.
    G2D_setRGBcolor(RGB8(0, 140, 160));
    G2D_pendrawmode(1, 1, 1);
    G2D_oval(2, 4, 66, 44, 96, 0);
    G2D_oval(4, 48, 66, 88, 96, 3);
    G2D_pendrawmode(1, 3, 1);
    G2D_oval(5, 92, 66, 132, 96, 0);
    // Crosses the first two ovals, so the image also records how this kind combines with paint
    // already there.
    G2D_oval(3, 20, 74, 70, 88, 0);
    kvoPoint start;
    // Straight above the centre of the box, so the arc begins at 12 o'clock; a positive angle runs
    // clockwise.
    start.x = 156;
    start.y = 66;
    G2D_setRGBcolor(RGB8(220, 110, 0));
    G2D_pendrawmode(1, 2, 1);
    G2D_Arc(136, 66, 176, 106, start, 135.0);
    start.x = 200;
    // This point lies below the box, whose bottom is 96. It gives only the direction of the start,
    // here 6 o'clock, and the negative angle runs the other way round.
    start.y = 120;
    G2D_Arc(180, 66, 220, 96, start, -120.0);

    // Polygons and triangles.
    const short xs[5] = {230, 270, 260, 236, 224};
    const short ys[5] = {62, 70, 100, 104, 84};
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_DrawPoly(0, 5, xs, ys, 1);
    const short xs2[4] = {276, 316, 276, 316};
    const short ys2[4] = {62, 62, 102, 102};
    // The points go top left, top right, bottom left, bottom right, so the outline crosses itself
    // at (296, 82).
    G2D_DrawPoly(24, 4, xs2, ys2, 10);
    // The first polygon moved ten pixels to the right; it shares ys and overlaps that polygon.
    const short xs3[5] = {240, 280, 270, 246, 234};
    G2D_DrawPoly(0, 5, xs3, ys, 2);
    G2D_DrawTriangle(RGB8(250, 200, 0), 4, 150, 40, 110, 70, 146);

    // Pixels, plus signs and highlighted points.
    for (short i = 0; i < 40; ++i)
        for (short j = 0; j < 10; ++j)
            G2D_setpixel(static_cast<short>(80 + i), static_cast<short>(112 + j), i * 6, j * 25,
                         255 - i * 6);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_showpnt(130, 116);
    G2D_hilite_pt(144, 116, 1);
    G2D_hilite_pt(156, 116, 2);

    // Snap glyphs, small and large.
    const unsigned char small[10] = {3, 3, 0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18};
    // The first two bytes are the hot spot (3, 3), so the top left of the glyph lands at (173,
    // 115).
    G2D_SnapPtDraw(176, 118, small, 1);
    // The top bit of the first byte marks the large form, 12 wide and 6 high. A row takes (12 +
    // 15) / 8 = 3 bytes, the third being padding, and the bits form a hollow frame.
    const unsigned char large[4 + 3 * 6] = {0x80 | 5, 2,    12,   6,    0xFF, 0xF0, 0,    0x80,
                                            0x10,     0,    0x80, 0x10, 0,    0x80, 0x10, 0,
                                            0x80,     0x10, 0,    0xFF, 0xF0, 0};
    G2D_SnapPtDraw(196, 116, large, 1);

    // Text in styles, numbers and inverted text.
    G2D_setRGBcolor(RGB8(20, 20, 20));
    SYS_SetFont(sans, 12, 0);
    // The two escapes are Mac Roman bytes, a bullet and an e with an acute accent.
    G2D_writes(4, 176, "Plain text \xA5 caf\x8E");
    SYS_SetFont(sans, 12, 1);
    G2D_writes(4, 192, "Bold");
    SYS_SetFont(sans, 12, 2);
    G2D_writes(50, 192, "Italic");
    SYS_SetFont(sans, 12, 4);
    G2D_writes(100, 192, "Under");
    SYS_SetFont(sans, 16, 0);
    G2D_setRGBcolor(RGB8(0, 80, 200));
    G2D_writei(4, 214, 42, 5);
    G2D_writer(60, 214, 3.14159, 7, 3);
    gPromptFont = sans;
    G2D_setRGBcolor(RGB8(0, 0, 0));
    // A black ground under the text, so that its inversion is seen on dark pixels.
    G2D_rect(2, 150, 160, 230, 200, 0);
    G2D_DrawTextXOR(156, 184, "XOR text", 1);

    // Pictures, images and icons.
    const PicHandle picture = QuarterPicture();
    SYS_SetPictureResource(700, picture);
    // The three calls name one picture by its number, by the negated number and by its handle.
    G2D_drawpicture(1, 240, 110, 270, 140, 700, 0);
    G2D_drawpicture(1, 276, 110, 316, 150, -700, 0);
    G2D_drawpicture(19, 240, 150, 270, 180, picture, 0);
    std::vector<unsigned char> rgba(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        rgba[i * 4] = static_cast<unsigned char>(i * 4);
        rgba[i * 4 + 1] = 100;
        rgba[i * 4 + 2] = static_cast<unsigned char>(255 - i * 4);
    }
    CGImageRef image = CreateCGImageFromRGBABitmap(8, 8, rgba.data());
    G2D_DrawCGImage(277, 160, 317, 180, image);
    kvoRect box;
    box.left = 276;
    box.top = 190;
    box.right = 316;
    box.bottom = 236;
    // The box is 40 x 46 and the image square, so the golden file also records how an icon is
    // fitted.
    G2D_DrawIcon(box, image);
    SYS_ReleaseImage(image);
    // The number is cleared first; otherwise 700 would still name a picture that has been killed.
    SYS_SetPictureResource(700, 0);
    SYS_KillPicture(picture);

    // Clipping: a fill cut to a rectangle.
    G2D_WinClip(200, 206, 262, 236);
    G2D_setRGBcolor(RGB8(160, 0, 80));
    G2D_oval(2, 214, 200, 300, 250, 0);
    G2D_WinClip(0, 0, kSceneWidth, kSceneHeight);
}

class Golden : public Draw2DTest {};

TEST_F(Golden, EveryPrimitiveMatchesTheCommittedImage) {
    const short sans = SYS_GetFontNumber("DejaVu Sans");
    // Other glyphs would change the pixels, so a machine without the font skips the comparison.
    if (!sans) GTEST_SKIP() << "DejaVu Sans is not installed";
    GWorldPtr scene = SYS_MakeOffscreen(kSceneWidth, kSceneHeight);
    ASSERT_NE(scene, nullptr);
    DrawScene(sans);
    // Cairo may still hold back drawing; it has to reach the surface before the pixels are read
    // directly.
    cairo_surface_flush(scene->surface);

    // Only the presence of the variable counts, so a value of 0 also rewrites the image.
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_EQ(cairo_surface_write_to_png(scene->surface, GoldenPath().c_str()),
                  CAIRO_STATUS_SUCCESS);
        // Disposed of here because GTEST_SKIP returns from the test. The run is reported as
        // skipped, since nothing was compared.
        SYS_DisposeGWorld(scene);
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(GoldenPath().c_str(), &golden, &gw, &gh)) << GoldenPath();
    // Both sizes must hold before the loop, which indexes golden by the scene's coordinates.
    ASSERT_EQ(gw, kSceneWidth);
    ASSERT_EQ(gh, kSceneHeight);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x) {
            const uint32_t drawn = PixelOf(scene, x, y);
            // The mask drops the top byte of the file's pixel, so only the three colour channels
            // are compared.
            if (drawn != (golden[size_t(y) * gw + x] & 0xFFFFFFu)) {
                // Only the first mismatch is kept, the leftmost one in the topmost differing row.
                if (!differing++) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    EXPECT_EQ(differing, 0) << "first difference at (" << firstX << ", " << firstY << ")";
    SYS_DisposeGWorld(scene);
}

TEST_F(Golden, TheSceneIsTheSameEveryTime) {
    const short sans = SYS_GetFontNumber("DejaVu Sans");
    if (!sans) GTEST_SKIP() << "DejaVu Sans is not installed";
    std::vector<uint32_t> first;
    // Both passes run in one process, so state that the first leaves behind and that alters the
    // drawing makes the second differ. No golden file is needed.
    for (int pass = 0; pass < 2; ++pass) {
        GWorldPtr scene = SYS_MakeOffscreen(kSceneWidth, kSceneHeight);
        DrawScene(sans);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kSceneHeight; ++y)
            for (int x = 0; x < kSceneWidth; ++x)
                pixels.push_back(PixelOf(scene, x, y));
        if (pass == 0)
            first = pixels;
        else
            EXPECT_EQ(pixels, first);
        SYS_DisposeGWorld(scene);
    }
}

} // namespace
