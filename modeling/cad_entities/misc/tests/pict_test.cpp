/*
 * Checks pictures at the pixel level, first in the image they hold and then in an offscreen port
 * they are drawn to. The loading test writes its own small PNG, so it needs no stored data. The
 * drawing test points the global current view at a local one and has to clear it before returning.
 */
#include "modeling/cad_entities/misc/pict.h"

#include "modeling/display/testing/pixelview.h"
#include "modeling/macfiles/sys_offscreen.h"
#include "modeling/macfiles/sys_winmgr.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <string>
#include <unistd.h>

namespace {

// Flushing completes pending cairo drawing before the memory is read directly. The stride counts
// bytes, so the row offset is added before the cast to 32-bit pixels.
uint32_t ImagePixel(CGImageRef image, int x, int y) {
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
}

// The port's origin is added to both coordinates, and the mask drops the top byte so that only the
// colour is compared. A port that gives no pixels reads as 0, which matches none of the colours
// expected below.
uint32_t PortPixel(SysWindow* port, int x, int y) {
    SysPortPixels px;
    if (!WM_BeginPixels(port, &px)) return 0;
    return px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFF;
}

// A 4 x 2 PNG: the left half red, the right half blue.
std::string WritePNG() {
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const std::string path = ::testing::TempDir() + "pict_" + std::to_string(getpid()) + ".png";
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 2, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

TEST(PictLeastForm, LoadsImagesAndReportsFailures) {
    const std::string path = WritePNG();
    PictClass p(path.c_str());
    // Stops the test on failure, because the lines below read pixels from an image that would be
    // null.
    ASSERT_FALSE(p.LoadError());
    int w = 0, h = 0;
    SYS_GetCGImageSizes(p.Image(), &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // Pixels are alpha, red, green, blue from the top byte down, so opaque red is FF FF 00 00.
    EXPECT_EQ(ImagePixel(p.Image(), 0, 1), 0xFFFF0000u);
    EXPECT_EQ(ImagePixel(p.Image(), 3, 0), 0xFF0000FFu) << "rows are not flipped";
    EXPECT_EQ(p.m_flags.type, ENT_PICT);
    EXPECT_EQ(p.GetNumDefPts(), 4) << "a picture of a file sits on its four corners";

    PictClass copy(p);
    EXPECT_EQ(copy.Image(), p.Image()) << "the copy shares the image";
    EXPECT_FALSE(copy.LoadError());
    unlink(path.c_str());

    PictClass missing("/nonexistent/picture.png");
    EXPECT_TRUE(missing.LoadError());
    EXPECT_EQ(missing.Image(), nullptr);

    PictClass plain(10, 20, 30);
    EXPECT_FALSE(plain.LoadError());
    // 10, 20, 30 are 0A, 14, 1E in hexadecimal, below an alpha of FF.
    EXPECT_EQ(ImagePixel(plain.Image(), 0, 0), 0xFF0A141Eu);
    EXPECT_EQ(PictClass::SetGlTexture(&plain, nullptr, nullptr), 1) << "it has pixels";
}

TEST(PictLeastForm, DrawsIntoTheBoxOfItsPointsInTheView) {
    WM_Reset();
    GWorldPtr world = SYS_MakeOffscreen(40, 30);
    ASSERT_NE(world, nullptr);
    TestPixelView view;
    curview = &view;
    PictClass plain(0, 200, 0);
    // The view maps model x, y onto window pixels one to one, y downwards.
    short x = 0, y = 0;
    view.ModToWin(0, 0, 0, &x, &y);
    // Corners that show at pixels (5, 6) and (15, 12): a whole y shows on row 399 - y.
    const Pt3D corners[2] = {Pt3D(5, 393, 0), Pt3D(15, 387, 0)};
    // Model y 393 lands on row 399 - 393 = 6 and 387 on row 12.
    plain.AssignPts(corners, 2);
    plain.Draw(1);
    EXPECT_EQ(PortPixel(world, 5, 6), 0x00C800u);
    // The right and bottom edges are exclusive: the box from (5, 6) to (15, 12) paints columns 5
    // to 14 and rows 6 to 11, so column 15 stays white.
    EXPECT_EQ(PortPixel(world, 14, 11), 0x00C800u);
    EXPECT_EQ(PortPixel(world, 15, 11), 0xFFFFFFu);
    EXPECT_EQ(PortPixel(world, 4, 6), 0xFFFFFFu);
    plain.Draw(7);
    // The view is a local, so the global must not keep pointing at it after the test.
    curview = nullptr;
    SYS_DisposeGWorld(world);
}

} // namespace
